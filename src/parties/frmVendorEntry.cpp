#include "parties/frmVendorEntry.h"

#include "parties/AddressControls.h"
#include "parties/Customers.h"
#include "parties/Vendors.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/Hook.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace parties {

namespace {

toolkit::Hook<void(const QString&)> purchaseOrderHandBack;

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
    // ---- The selector, the frame in two columns, the buttons at the bottom right ----
    // Each control attached to its field of the vendor's description (parties::vendorFields).
    m_form.describe(parties::vendorFields());
    const toolkit::ControlTable& address = parties::addressControls();
    const toolkit::ControlTable& contact = parties::contactControls();
    QHBoxLayout* selector = m_form.row({toolkit::listBox("Select Vendor:", cmbVendor, "cmbVendor").keptOnClear().stretch(1).wide(3600)});

    auto* frame = new QGroupBox(QStringLiteral("Vendor Information"), this);
    auto* grid = new QGridLayout(frame);
    m_form.addRows(grid, {
        toolkit::idLabel(lblID),
        toolkit::textBox("Vendor", txtName, "txtName").column("Name").required(),
        address.field("Address1").captioned("Address1"),
        address.field("Address2").captioned("Address2"),
        address.field("City"),
        toolkit::inRow("State/Zip", {address.field("State", cmbState).stretch(1), address.field("Zip").stretch(1)}),
        toolkit::textBox("Country", "txtCountry").column("Country"),
        toolkit::listBox("Terms", cmbTerms, "cmbTerms").column("TermsID"),
        toolkit::checkBox("Inactive", "chkInactive").column("Inactive"),
        contact.field("Contact").at(0, 3),
        contact.field("Phone1").at(1, 3),
        contact.field("Phone2").at(2, 3),
        contact.field("Cell").at(3, 3),
        contact.field("Fax").at(4, 3),
        contact.field("Email").at(5, 3),
        toolkit::textBox("Website", "txtWebsite").column("Website").at(6, 3),
        toolkit::notesBox("Notes", txtNotes, "txtNotes", 1200).column("Notes").at(8, 2, 2, 2).captionAt(7, 2, Qt::AlignTop),
    });
    grid->setColumnMinimumWidth(1, toolkit::twipsToPixelsX(3000));
    grid->setColumnMinimumWidth(3, toolkit::twipsToPixelsX(3000));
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
    toolkit::fillList(cmbTerms, parties::termsList(MainMod::g_Connection));
    toolkit::fillList(cmbState, parties::stateList(MainMod::g_Connection));
}

void frmVendorEntry::Form_Unload()
{
    MainMod::g_AddingVendorFromPO = false;
}

void frmVendorEntry::BindVendors()
{
    toolkit::fillList(cmbVendor, parties::vendorList(MainMod::g_Connection));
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

toolkit::Saved frmVendorEntry::saveRecord()
{
    parties::Vendor v = shownRecord<parties::Vendor>();  // no terms chosen reads 0
    if (!widthsFit(parties::vendorFields(), v))
        return toolkit::Saved::Refused;
    // A row gone outside the program since it was loaded: nothing is written, and the window
    // then holds the vendor as a new one, so the user decides.
    if (parties::saveVendor(MainMod::g_Connection, v, MainMod::g_UserName) == toolkit::SaveResult::Missing)
        return toolkit::Saved::Missing;
    lblID->setText(QString::number(v.id));
    return toolkit::Saved::Written;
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

}  // namespace parties
