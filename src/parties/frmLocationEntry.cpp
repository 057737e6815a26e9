#include "parties/frmLocationEntry.h"

#include "parties/Customers.h"
#include "parties/Locations.h"
#include "schema/Schema.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/IdCombo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmLocationEntry::frmLocationEntry()
    : RecordWindow({.caption = QStringLiteral("Location Entry/Edit"),
                    .permission = QStringLiteral("Location Entry"),
                    .required = QStringLiteral("Name is Required."),
                    .noun = QStringLiteral("location"),
                    .showsUnnamed = true})
{
    // The boxes set no limit of their own and select nothing on entry; typing stops at the
    // width of the column.
    const schema::Table* table = schema::findTable(QStringLiteral("Location"));
    const auto columnWidth = [table](const char* column) { return table->column(QLatin1String(column))->width; };
    m_form.setSelectAll(false);

    // ---- The selector, the frame, the buttons; a client area of 4890 x 3810 twips ----
    // Each box shows its column of the location; a stored state that the list does not hold
    // shows no choice, and a save keeps it.
    using L = parties::Location;
    QHBoxLayout* selector = m_form.row({toolkit::listBox("Select Location:", cmbName, "cmbName").kept().stretch(1)});

    auto* frame = new QGroupBox(QStringLiteral("Location Information"), this);
    auto* form = new QFormLayout(frame);
    form->setVerticalSpacing(2);
    m_form.addRows(form, {
        toolkit::idLabel(lblID).wide(0),
        toolkit::textBox("Name", txtName, "txtName", columnWidth("Name")).required().shows(&L::name),
        toolkit::textBox("Address 1", "txtAddress1", columnWidth("Address1")).shows(&L::address1),
        toolkit::textBox("Address 2", "txtAddress2", columnWidth("Address2")).shows(&L::address2),
        toolkit::textBox("City", "txtCity", columnWidth("City")).shows(&L::city),
        toolkit::listBox("State", cmbState, "cmbState").shows(&L::state),
        toolkit::textBox("Zip", "txtZip", columnWidth("Zip")).shows(&L::zip),
    });

    QHBoxLayout* buttons = m_form.row({newButton(), saveButton(), exitButton()}, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(selector);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    setFixedSize(toolkit::twipsToPixelsX(4890), toolkit::twipsToPixelsY(3810));
    m_form.setTabOrder();
    setDefaultButton(btnSave);
    setRecordControls(cmbName, txtName);
}

// ---- Opening, loading a location ----

void frmLocationEntry::bindRecords()
{
    toolkit::fillList(cmbName, parties::locationList(MainMod::g_Connection));
}

void frmLocationEntry::bindLists()
{
    toolkit::fillList(cmbState, parties::stateList(MainMod::g_Connection));
}

void frmLocationEntry::showRecord(qint64 id)
{
    showLoaded(parties::loadLocation(MainMod::g_Connection, id));
}

// ---- Save ----

toolkit::Saved frmLocationEntry::saveRecord()
{
    parties::Location l = shownRecord<parties::Location>();
    if (!toolkit::CheckWidths(QStringLiteral("Location"), parties::textValues(l), m_form.labels()))
        return toolkit::Saved::Refused;
    return savedAs(parties::saveLocation(MainMod::g_Connection, l));
}
