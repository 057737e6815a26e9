#include "parties/frmCustomerEntry.h"

#include "parties/Customers.h"
#include "reports/Reports.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hook.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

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

const QString kTable = QStringLiteral("Customer");
const QString kApostrophe = QStringLiteral("'");

toolkit::Hook<void(const QString&)> orderHandBack;

}  // namespace

frmCustomerEntry::OrderHandBack frmCustomerEntry::setOrderHandBack(OrderHandBack handBack)
{
    return orderHandBack.set(std::move(handBack));
}

frmCustomerEntry::frmCustomerEntry()
    : RecordWindow({.caption = QStringLiteral("Customer Entry/Edit"),
                    .permission = QStringLiteral("Customer Entry"),
                    .required = QStringLiteral("Name and Terms are required."),
                    .noun = QStringLiteral("customer"),
                    .deleteQuestion = QStringLiteral("Are you sure you want to delete this customer?"),
                    .cannotDelete = QStringLiteral("Cannot delete the select customer because they are used in one or "
                                                   "more transactions.")})
{
    using text::formats::Phone;

    // ---- The selector, the billing and shipping frames, the frame below, the buttons ----
    // Each box shows its column of the customer. The width check names the shipping boxes
    // "Shipping ...".
    using C = parties::Customer;
    QHBoxLayout* selector = m_form.row({toolkit::listBox("Select Customer:", cmbCustomer, "cmbCustomer").kept().stretch(1).wide(3600)});

    auto* billing = new QGroupBox(QStringLiteral("Billing Information"), this);
    auto* billingGrid = new QGridLayout(billing);
    m_form.addRows(billingGrid, {
        toolkit::idLabel(lblID),
        toolkit::textBox("Customer", txtName, "txtName").wide(3600).required().shows(&C::name),
        toolkit::textBox("Address 1", txtAddress1, "txtAddress1", 50).shows(&C::address1),
        toolkit::textBox("Address 2", txtAddress2, "txtAddress2", 50).shows(&C::address2),
        toolkit::textBox("City", txtCity, "txtCity", 50).shows(&C::city),
        toolkit::listBox("State", cmbState, "cmbState").shows(&C::state),
        toolkit::textBox("Zip", txtZip, "txtZip", 50).shows(&C::zip),
        toolkit::textBox("Contact", txtContact, "txtContact", 50).shows(&C::contact),
        toolkit::formattedBox("Phone 1", txtPhone1, "txtPhone1", Phone, 50).shows(&C::phone1),
        toolkit::formattedBox("Phone 2", txtPhone2, "txtPhone2", Phone, 50).shows(&C::phone2),
        toolkit::formattedBox("Cell", txtCell, "txtCell", Phone, 50).shows(&C::cell),
        toolkit::formattedBox("Fax", txtFax, "txtFax", Phone, 50).shows(&C::fax),
        toolkit::textBox("Email", txtEmail, "txtEmail", 100).shows(&C::email),
    });

    auto* shipping = new QGroupBox(QStringLiteral("Shipping Information"), this);
    auto* shippingGrid = new QGridLayout(shipping);
    m_form.addRows(shippingGrid, {
        toolkit::checkBox("Same as Billing", chkSameShip, "chkSameShip").kept().at(0, 1),
        toolkit::textBox("Ship To", txtShipTo, "txtShipTo", 50).wide(3600).shows(&C::shipTo),
        toolkit::textBox("Address 1", txtShipAddress1, "txtShipAddress1", 50).checkedAs("Shipping Address 1").shows(&C::shipAddress1),
        toolkit::textBox("Address 2", txtShipAddress2, "txtShipAddress2", 50).checkedAs("Shipping Address 2").shows(&C::shipAddress2),
        toolkit::textBox("City", txtShipCity, "txtShipCity", 50).checkedAs("Shipping City").shows(&C::shipCity),
        toolkit::listBox("State", cmbShipState, "cmbShipState").checkedAs("Shipping State").shows(&C::shipState),
        toolkit::textBox("Zip", txtShipZip, "txtShipZip", 50).checkedAs("Shipping Zip").shows(&C::shipZip),
        toolkit::textBox("Contact", txtShipContact, "txtShipContact", 50).checkedAs("Shipping Contact").shows(&C::shipContact),
        toolkit::formattedBox("Phone 1", txtShipPhone1, "txtShipPhone1", Phone, 50).checkedAs("Shipping Phone 1").shows(&C::shipPhone1),
        toolkit::formattedBox("Phone 2", txtShipPhone2, "txtShipPhone2", Phone, 50).checkedAs("Shipping Phone 2").shows(&C::shipPhone2),
        toolkit::formattedBox("Cell", txtShipCell, "txtShipCell", Phone, 50).checkedAs("Shipping Cell").shows(&C::shipCell),
        toolkit::formattedBox("Fax", txtShipFax, "txtShipFax", Phone, 50).checkedAs("Shipping Fax").shows(&C::shipFax),
        toolkit::textBox("Email", txtShipEmail, "txtShipEmail", 50).checkedAs("Shipping Email").shows(&C::shipEmail),
    });
    for (QGridLayout* grid : {billingGrid, shippingGrid})
        grid->setRowStretch(grid->rowCount(), 1);

    auto* other = new QGroupBox(this);
    auto* otherGrid = new QGridLayout(other);
    m_form.addRows(otherGrid, {
        toolkit::textBox("Tax ID", "txtTaxID", 50).at(0, 1).shows(&C::taxId),
        toolkit::listBox("Terms", cmbTerms, "cmbTerms").at(1, 1).required().shows(&C::termsId),
        toolkit::listBox("Sales Rep", cmbSalesRep, "cmbSalesRep").at(2, 1).shows(&C::salesRepId),
        toolkit::checkBox("Taxable", "chkTaxable").at(0, 2).shows(&C::taxable),
        toolkit::checkBox("Inactive", "chkInactive").at(1, 2).shows(&C::inactive),
        toolkit::notesBox("Notes", txtNotes, "txtNotes", 900).at(0, 4, 3, 1).shows(&C::notes),
    });
    otherGrid->setColumnStretch(4, 1);

    auto* frames = new QHBoxLayout;
    frames->addWidget(billing);
    frames->addWidget(shipping);
    arrange({selector, frames, other,
             m_form.row({deleteButton(), toolkit::button("Print", btnPrint, "btnPrint"), newButton(), saveButton(), exitButton()})});
    setRecordControls(cmbCustomer, txtName);

    // ---- Events ----
    txtName->installEventFilter(this);
    connect(chkSameShip, &QCheckBox::toggled, this, &frmCustomerEntry::chkSameShip_Click);
    for (QLineEdit* box : {txtContact, txtShipContact})
        connect(box, &QLineEdit::textChanged, this, [this, box] { txtContact_Change(box); });
    toolkit::onClick(btnPrint, this, &frmCustomerEntry::btnPrint_Click);
}

// ---- Opening and closing ----

void frmCustomerEntry::bindLists()
{
    const QStringList states = parties::stateList(MainMod::g_Connection);
    toolkit::fillList(cmbState, states);
    toolkit::fillList(cmbShipState, states);
    toolkit::fillList(cmbTerms, parties::termsList(MainMod::g_Connection));
    toolkit::fillList(cmbSalesRep, parties::salesRepList(MainMod::g_Connection));
}

void frmCustomerEntry::Form_Unload()
{
    MainMod::g_AddingCustomerFromOrder = false;
}

void frmCustomerEntry::BindCustomers()
{
    toolkit::fillList(cmbCustomer, parties::customerList(MainMod::g_Connection));
}

frmCustomerEntry* frmCustomerEntry::OpenAndBindCustomers()
{
    frmCustomerEntry* window = toolkit::openWindow<frmCustomerEntry>();
    window->BindCustomers();
    return window;
}

bool frmCustomerEntry::setCustomerText(const QString& name)
{
    return cmbCustomer->selectText(name);
}

// ---- Loading a customer ----

void frmCustomerEntry::showRecord(qint64 id)
{
    // A customer deleted at another workstation since the list was filled shows nothing. A
    // stored choice that its list does not hold shows no choice.
    showLoaded(parties::loadCustomer(MainMod::g_Connection, id));
}

// ---- "Same as Billing" ----

void frmCustomerEntry::chkSameShip_Click()
{
    if (chkSameShip->isChecked())
        CopyBillingToShipping();
    else
        ClearShipping();
}

// Each shipping box beside the billing box it copies.
QList<QPair<QLineEdit*, QLineEdit*>> frmCustomerEntry::shippingBoxes() const
{
    return {{txtName, txtShipTo},       {txtAddress1, txtShipAddress1}, {txtAddress2, txtShipAddress2},
            {txtCity, txtShipCity},     {txtZip, txtShipZip},           {txtContact, txtShipContact},
            {txtPhone1, txtShipPhone1}, {txtPhone2, txtShipPhone2},     {txtCell, txtShipCell},
            {txtFax, txtShipFax},       {txtEmail, txtShipEmail}};
}

void frmCustomerEntry::CopyBillingToShipping()
{
    for (const auto& [billingBox, shippingBox] : shippingBoxes())
        shippingBox->setText(billingBox->text());
    cmbShipState->setListIndex(cmbState->ListIndex());
}

void frmCustomerEntry::ClearShipping()
{
    for (const auto& [billingBox, shippingBox] : shippingBoxes())
        shippingBox->clear();
    cmbShipState->setListIndex(-1);
}

// ---- The apostrophe rules ----

// Every change of a contact box, typed or set by the window: an apostrophe takes the last
// character away, and that change comes back here, until none is left.
void frmCustomerEntry::txtContact_Change(QLineEdit* box)
{
    if (!box->text().contains(kApostrophe))
        return;
    toolkit::MsgBox(QStringLiteral("You cannot use apostrophe."), QStringLiteral("Invalid Input"));
    box->setText(box->text().chopped(1));
}

// Before each key typed into the name box takes effect.
void frmCustomerEntry::txtName_KeyPress()
{
    if (!txtName->text().contains(kApostrophe))
        return;
    toolkit::MsgBox(QStringLiteral("You cannot use apostrophe in customer names"), QStringLiteral("Invalid Input"));
    txtName->setText(txtName->text().chopped(1));
}

bool frmCustomerEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtName && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            txtName_KeyPress();
    }
    return ChildWindow::eventFilter(watched, event);
}

// ---- Save, Delete, Print ----

toolkit::Saved frmCustomerEntry::saveRecord()
{
    parties::Customer c = shownRecord<parties::Customer>();  // a list without a choice reads 0
    if (!toolkit::CheckWidths(kTable, parties::textValues(c), m_form.labels()))
        return toolkit::Saved::Refused;
    // A row gone at another workstation since it was loaded: nothing is written, and the
    // window then holds the customer as a new one, so the user decides.
    return savedAs(parties::saveCustomer(MainMod::g_Connection, c, MainMod::g_UserName));
}

void frmCustomerEntry::afterSave()
{
    if (MainMod::g_AddingCustomerFromOrder) {
        orderHandBack(txtName->text().trimmed());
        Unload();
        return;
    }
    clearFields();
    chkSameShip->setChecked(false);
    BindCustomers();
    cmbCustomer->setFocus();
}

bool frmCustomerEntry::deleteRecord()
{
    return parties::deleteCustomer(MainMod::g_Connection, lblID->text().toLongLong());
}

void frmCustomerEntry::btnPrint_Click()
{
    if (!lblID->text().isEmpty())
        Reports::ShowCustomerListing(true, lblID->text());
}
