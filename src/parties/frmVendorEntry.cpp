#include "parties/frmVendorEntry.h"

#include "parties/Customers.h"
#include "parties/Vendors.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hook.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Numbers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

shell::Hook<void(const QString&)> purchaseOrderHandBack;

}  // namespace

frmVendorEntry::PurchaseOrderHandBack frmVendorEntry::setPurchaseOrderHandBack(PurchaseOrderHandBack handBack)
{
    return purchaseOrderHandBack.set(std::move(handBack));
}

frmVendorEntry::frmVendorEntry()
    : RecordWindow({.caption = QStringLiteral("Vendor Entry/Edit"),
                    .permission = QStringLiteral("Vendor Entry"),
                    .required = QStringLiteral("Name is Required."),
                    .noun = QStringLiteral("vendor")})
{
    using shell::formats::Phone;

    // ---- The selector, the frame in two columns, the buttons at the bottom right ----
    // Each box shows its column of the vendor.
    using V = parties::Vendor;
    QHBoxLayout* selector = m_form.row({shell::listBox("Select Vendor:", cmbVendor, "cmbVendor").kept().stretch(1).wide(3600)});

    auto* frame = new QGroupBox(QStringLiteral("Vendor Information"), this);
    auto* grid = new QGridLayout(frame);
    m_form.addRows(grid, {
        shell::idLabel(lblID),
        shell::textBox("Vendor", txtName, "txtName", 50).required().shows(&V::name),
        shell::textBox("Address1", "txtAddress1", 50).shows(&V::address1),
        shell::textBox("Address2", "txtAddress2", 50).shows(&V::address2),
        shell::textBox("City", "txtCity", 50).shows(&V::city),
        shell::inRow("State/Zip", {shell::listBox(nullptr, cmbState, "cmbState").checkedAs("State").stretch(1).shows(&V::state),
                                   shell::textBox(nullptr, "txtZip", 50).checkedAs("Zip").stretch(1).shows(&V::zip)}),
        shell::textBox("Country", "txtCountry", 50).shows(&V::country),
        shell::listBox("Terms", cmbTerms, "cmbTerms").shows(&V::termsId),
        shell::checkBox("Inactive", "chkInactive").shows(&V::inactive),
        shell::textBox("Contact", "txtContact", 50).at(0, 3).shows(&V::contact),
        shell::formattedBox("Phone 1", "txtPhone1", Phone, 50).at(1, 3).shows(&V::phone1),
        shell::formattedBox("Phone 2", "txtPhone2", Phone, 50).at(2, 3).shows(&V::phone2),
        shell::formattedBox("Cell", "txtCell", Phone, 50).at(3, 3).shows(&V::cell),
        shell::formattedBox("Fax", "txtFax", Phone, 50).at(4, 3).shows(&V::fax),
        shell::textBox("Email", "txtEmail", 50).at(5, 3).shows(&V::email),
        shell::textBox("Website", "txtWebsite", 50).at(6, 3).shows(&V::website),
        shell::notesBox("Notes", txtNotes, "txtNotes", 1200).at(8, 2, 2, 2).captionAt(7, 2, Qt::AlignTop).shows(&V::notes),
    });
    grid->setColumnMinimumWidth(1, shell::twipsToPixelsX(3000));
    grid->setColumnMinimumWidth(3, shell::twipsToPixelsX(3000));
    grid->setRowStretch(grid->rowCount(), 1);

    arrange({selector, frame, m_form.row({newButton(), saveButton(), exitButton()}, Qt::AlignRight)});
    setDefaultButton(btnSave);
    setRecordControls(cmbVendor, txtName);

    // Enter in the Notes box saves.
    txtNotes->installEventFilter(this);
}

// ---- Opening and closing ----

void frmVendorEntry::bindLists()
{
    shell::fillList(cmbTerms, parties::termsList(MainMod::g_Connection));
    shell::fillList(cmbState, parties::stateList(MainMod::g_Connection));
}

void frmVendorEntry::Form_Unload()
{
    MainMod::g_AddingVendorFromPO = false;
}

void frmVendorEntry::BindVendors()
{
    shell::fillList(cmbVendor, parties::vendorList(MainMod::g_Connection));
}

// ---- Loading a vendor ----

void frmVendorEntry::showRecord(qint64 id)
{
    // A vendor deleted outside the program since the list was filled shows nothing. A stored
    // state or term that its list does not hold shows no choice.
    showLoaded(parties::loadVendor(MainMod::g_Connection, id));
}

// ---- Enter in the Notes box saves; Ctrl+Enter starts a new line ----

bool frmVendorEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtNotes && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier)
                txtNotes->insertPlainText(QStringLiteral("\n"));
            else
                btnSave->click();
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

// ---- Save ----

shell::Saved frmVendorEntry::saveRecord()
{
    parties::Vendor v = shownRecord<parties::Vendor>();  // no terms chosen reads 0
    if (!shell::CheckWidths(QStringLiteral("Vendor"), parties::textValues(v), m_form.labels()))
        return shell::Saved::Refused;
    // A row gone outside the program since it was loaded: nothing is written, and the window
    // then holds the vendor as a new one, so the user decides.
    if (parties::saveVendor(MainMod::g_Connection, v, MainMod::g_UserName) == parties::SaveResult::Missing)
        return shell::Saved::Missing;
    lblID->setText(QString::number(v.id));
    return shell::Saved::Written;
}

// From the purchase order window the window goes on showing the saved vendor, so that the next
// save changes it.
void frmVendorEntry::afterSave()
{
    if (MainMod::g_AddingVendorFromPO)
        purchaseOrderHandBack(txtName->text().trimmed());
    else
        clearFields();
    BindVendors();
    cmbVendor->setFocus();
}
