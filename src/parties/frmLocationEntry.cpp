#include "parties/frmLocationEntry.h"

#include "parties/AddressControls.h"
#include "parties/Customers.h"
#include "parties/Locations.h"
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

namespace parties {

frmLocationEntry::frmLocationEntry()
    : RecordWindow({.caption = QStringLiteral("Location Entry/Edit"),
                    .permission = QStringLiteral("Location Entry"),
                    .required = QStringLiteral("Name is Required."),
                    .noun = QStringLiteral("location"),
                    .showsUnnamed = true})
{
    // The boxes select nothing on entry; typing stops at the width of the column. Each control
    // attached to its field of the location's description (parties::locationFields); a stored
    // state that the list does not hold shows no choice, and a save keeps it.
    m_form.describe(parties::locationFields());
    m_form.setSelectAll(false);
    const toolkit::ControlTable& address = parties::addressControls();

    // ---- The selector, the frame, the buttons; a client area of 4890 x 3810 twips ----
    QHBoxLayout* selector = m_form.row({toolkit::listBox("Select Location:", cmbName, "cmbName").keptOnClear().stretch(1)});

    auto* frame = new QGroupBox(QStringLiteral("Location Information"), this);
    auto* form = new QFormLayout(frame);
    form->setVerticalSpacing(2);
    m_form.addRows(form, {
        toolkit::idLabel(lblID).wide(0),
        toolkit::textBox("Name", txtName, "txtName").column("Name").required(),
        address.field("Address1"),
        address.field("Address2"),
        address.field("City"),
        address.field("State", cmbState),
        address.field("Zip"),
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
    if (!widthsFit(parties::locationFields(), l))
        return toolkit::Saved::Refused;
    return savedAs(parties::saveLocation(MainMod::g_Connection, l));
}

}  // namespace parties
