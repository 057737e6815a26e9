#include "parties/frmVendorEntry.h"

#include "parties/Customers.h"
#include "parties/Vendors.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hook.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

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
    using text::formats::Phone;

    // ---- The selector, the frame in two columns, the buttons at the bottom right ----
    // Each box shows its column of the vendor.
    using V = parties::Vendor;
    QHBoxLayout* selector = m_form.row({toolkit::listBox("Select Vendor:", cmbVendor, "cmbVendor").kept().stretch(1).wide(3600)});

    auto* frame = new QGroupBox(QStringLiteral("Vendor Information"), this);
    auto* grid = new QGridLayout(frame);
    m_form.addRows(grid, {
        toolkit::idLabel(lblID),
        toolkit::textBox("Vendor", txtName, "txtName", 50).required().shows(&V::name),
        toolkit::textBox("Address1", "txtAddress1", 50).shows(&V::address1),
        toolkit::textBox("Address2", "txtAddress2", 50).shows(&V::address2),
        toolkit::textBox("City", "txtCity", 50).shows(&V::city),
        toolkit::inRow("State/Zip", {toolkit::listBox(nullptr, cmbState, "cmbState").checkedAs("State").stretch(1).shows(&V::state),
                                   toolkit::textBox(nullptr, "txtZip", 50).checkedAs("Zip").stretch(1).shows(&V::zip)}),
        toolkit::textBox("Country", "txtCountry", 50).shows(&V::country),
        toolkit::listBox("Terms", cmbTerms, "cmbTerms").shows(&V::termsId),
        toolkit::checkBox("Inactive", "chkInactive").shows(&V::inactive),
        toolkit::textBox("Contact", "txtContact", 50).at(0, 3).shows(&V::contact),
        toolkit::formattedBox("Phone 1", "txtPhone1", Phone, 50).at(1, 3).shows(&V::phone1),
        toolkit::formattedBox("Phone 2", "txtPhone2", Phone, 50).at(2, 3).shows(&V::phone2),
        toolkit::formattedBox("Cell", "txtCell", Phone, 50).at(3, 3).shows(&V::cell),
        toolkit::formattedBox("Fax", "txtFax", Phone, 50).at(4, 3).shows(&V::fax),
        toolkit::textBox("Email", "txtEmail", 50).at(5, 3).shows(&V::email),
        toolkit::textBox("Website", "txtWebsite", 50).at(6, 3).shows(&V::website),
        toolkit::notesBox("Notes", txtNotes, "txtNotes", 1200).at(8, 2, 2, 2).captionAt(7, 2, Qt::AlignTop).shows(&V::notes),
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
    if (!toolkit::CheckWidths(QStringLiteral("Vendor"), parties::textValues(v), m_form.labels()))
        return toolkit::Saved::Refused;
    // A row gone outside the program since it was loaded: nothing is written, and the window
    // then holds the vendor as a new one, so the user decides.
    if (parties::saveVendor(MainMod::g_Connection, v, MainMod::g_UserName) == parties::SaveResult::Missing)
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
