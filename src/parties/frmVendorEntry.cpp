#include "parties/frmVendorEntry.h"

#include "parties/Customers.h"
#include "parties/Vendors.h"
#include "shell/MainMod.h"
#include "shell/toolkit/EntryWindow.h"
#include "shell/toolkit/FormattedEdit.h"
#include "shell/toolkit/IdCombo.h"
#include "shell/toolkit/MessageBox.h"
#include "shell/toolkit/Numbers.h"

#include <QCheckBox>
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

frmVendorEntry::PurchaseOrderHandBack& purchaseOrderHandBack()
{
    static frmVendorEntry::PurchaseOrderHandBack handBack;
    return handBack;
}

}  // namespace

frmVendorEntry::PurchaseOrderHandBack frmVendorEntry::setPurchaseOrderHandBack(PurchaseOrderHandBack handBack)
{
    PurchaseOrderHandBack previous = std::move(purchaseOrderHandBack());
    purchaseOrderHandBack() = std::move(handBack);
    return previous;
}

frmVendorEntry::frmVendorEntry()
    : RecordWindow({.permission = QStringLiteral("Vendor Entry"),
                    .required = QStringLiteral("Name is Required."),
                    .noun = QStringLiteral("vendor")})
{
    setWindowTitle(QStringLiteral("Vendor Entry/Edit"));
    using shell::formats::Phone;

    // ---- The selector, the frame in two columns, the buttons at the bottom right ----
    auto* selector = new QHBoxLayout;
    m_form.addRow(selector, {shell::listBox("Select Vendor:", cmbVendor, "cmbVendor").kept().stretch(1).wide(3600)});

    auto* frame = new QGroupBox(QStringLiteral("Vendor Information"), this);
    auto* grid = new QGridLayout(frame);
    m_form.addRows(grid, {
        shell::idLabel(lblID),
        shell::textBox("Vendor", txtName, "txtName", 50),
        shell::textBox("Address1", txtAddress1, "txtAddress1", 50),
        shell::textBox("Address2", txtAddress2, "txtAddress2", 50),
        shell::textBox("City", txtCity, "txtCity", 50),
        shell::inRow("State/Zip", {shell::listBox(nullptr, cmbState, "cmbState").checkedAs("State").stretch(1),
                                   shell::textBox(nullptr, txtZip, "txtZip", 50).checkedAs("Zip").stretch(1)}),
        shell::textBox("Country", txtCountry, "txtCountry", 50),
        shell::listBox("Terms", cmbTerms, "cmbTerms"),
        shell::checkBox("Inactive", chkInactive, "chkInactive"),
        shell::textBox("Contact", txtContact, "txtContact", 50).at(0, 3),
        shell::formattedBox("Phone 1", txtPhone1, "txtPhone1", Phone, 50).at(1, 3),
        shell::formattedBox("Phone 2", txtPhone2, "txtPhone2", Phone, 50).at(2, 3),
        shell::formattedBox("Cell", txtCell, "txtCell", Phone, 50).at(3, 3),
        shell::formattedBox("Fax", txtFax, "txtFax", Phone, 50).at(4, 3),
        shell::textBox("Email", txtEmail, "txtEmail", 50).at(5, 3),
        shell::textBox("Website", txtWebsite, "txtWebsite", 50).at(6, 3),
        shell::notesBox("Notes", txtNotes, "txtNotes", 1200).at(8, 2, 2, 2).captionAt(7, 2, Qt::AlignTop),
    });
    grid->setColumnMinimumWidth(1, shell::twipsToPixelsX(3000));
    grid->setColumnMinimumWidth(3, shell::twipsToPixelsX(3000));
    grid->setRowStretch(grid->rowCount(), 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_form.addRow(buttons, {newButton(), saveButton(), exitButton()});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(selector);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_form.setTabOrder();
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
    const std::optional<parties::Vendor> found = parties::loadVendor(MainMod::g_Connection, id);
    if (!found)
        return;  // deleted outside the program since the list was filled
    const parties::Vendor& v = *found;
    lblID->setText(QString::number(v.id));
    const QList<QPair<QLineEdit*, QString>> texts = {
        {txtName, v.name},         {txtAddress1, v.address1}, {txtAddress2, v.address2}, {txtCity, v.city},
        {txtZip, v.zip},           {txtCountry, v.country},   {txtContact, v.contact},   {txtPhone1, v.phone1},
        {txtPhone2, v.phone2},     {txtCell, v.cell},         {txtFax, v.fax},           {txtEmail, v.email},
        {txtWebsite, v.website},
    };
    for (const auto& [box, text] : texts)
        box->setText(text);
    txtNotes->setPlainText(v.notes);
    // A stored state or term that its list does not hold shows no choice.
    if (v.state.isEmpty())
        cmbState->setListIndex(-1);
    else
        cmbState->selectText(v.state);
    cmbTerms->setListIndex(v.termsId > 0 ? cmbTerms->IndexOfId(v.termsId) : -1);
    chkInactive->setChecked(v.inactive);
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

bool frmVendorEntry::requiredGiven() const
{
    return !txtName->text().isEmpty();
}

shell::Saved frmVendorEntry::saveRecord()
{
    parties::Vendor v;
    v.id = lblID->text().toLongLong();
    v.name = txtName->text();
    v.address1 = txtAddress1->text();
    v.address2 = txtAddress2->text();
    v.city = txtCity->text();
    v.state = cmbState->Text();
    v.zip = txtZip->text();
    v.country = txtCountry->text();
    v.contact = txtContact->text();
    v.phone1 = txtPhone1->text();
    v.phone2 = txtPhone2->text();
    v.cell = txtCell->text();
    v.fax = txtFax->text();
    v.email = txtEmail->text();
    v.website = txtWebsite->text();
    v.notes = txtNotes->toPlainText();
    v.termsId = cmbTerms->CurrentId();  // 0 when none is chosen
    v.inactive = chkInactive->isChecked();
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
    if (MainMod::g_AddingVendorFromPO) {
        if (purchaseOrderHandBack())
            purchaseOrderHandBack()(txtName->text().trimmed());
    } else {
        clearFields();
    }
    BindVendors();
    cmbVendor->setFocus();
}
