#include "parties/frmCustomerEntry.h"

#include "parties/Customers.h"
#include "reports/Reports.h"
#include "shell/toolkit/EntryWindow.h"
#include "shell/toolkit/FormattedEdit.h"
#include "shell/toolkit/IdCombo.h"
#include "shell/MainMod.h"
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

const QString kTable = QStringLiteral("Customer");
const QString kApostrophe = QStringLiteral("'");

frmCustomerEntry::OrderHandBack& orderHandBack()
{
    static frmCustomerEntry::OrderHandBack handBack;
    return handBack;
}

}  // namespace

frmCustomerEntry::OrderHandBack frmCustomerEntry::setOrderHandBack(OrderHandBack handBack)
{
    OrderHandBack previous = std::move(orderHandBack());
    orderHandBack() = std::move(handBack);
    return previous;
}

frmCustomerEntry::frmCustomerEntry()
    : RecordWindow({.permission = QStringLiteral("Customer Entry"),
                    .required = QStringLiteral("Name and Terms are required."),
                    .noun = QStringLiteral("customer"),
                    .deleteQuestion = QStringLiteral("Are you sure you want to delete this customer?"),
                    .cannotDelete = QStringLiteral("Cannot delete the select customer because they are used in one or "
                                                   "more transactions.")})
{
    setWindowTitle(QStringLiteral("Customer Entry/Edit"));
    using shell::formats::Phone;

    // ---- The selector, the billing and shipping frames, the frame below, the buttons ----
    auto* selector = new QHBoxLayout;
    m_form.addRow(selector, {shell::listBox("Select Customer:", cmbCustomer, "cmbCustomer").kept().stretch(1).wide(3600)});

    auto* billing = new QGroupBox(QStringLiteral("Billing Information"), this);
    auto* billingGrid = new QGridLayout(billing);
    m_form.addRows(billingGrid, {
        shell::idLabel(lblID),
        shell::textBox("Customer", txtName, "txtName").wide(3600),
        shell::textBox("Address 1", txtAddress1, "txtAddress1", 50),
        shell::textBox("Address 2", txtAddress2, "txtAddress2", 50),
        shell::textBox("City", txtCity, "txtCity", 50),
        shell::listBox("State", cmbState, "cmbState"),
        shell::textBox("Zip", txtZip, "txtZip", 50),
        shell::textBox("Contact", txtContact, "txtContact", 50),
        shell::formattedBox("Phone 1", txtPhone1, "txtPhone1", Phone, 50),
        shell::formattedBox("Phone 2", txtPhone2, "txtPhone2", Phone, 50),
        shell::formattedBox("Cell", txtCell, "txtCell", Phone, 50),
        shell::formattedBox("Fax", txtFax, "txtFax", Phone, 50),
        shell::textBox("Email", txtEmail, "txtEmail", 100),
    });

    // The width check names the shipping boxes "Shipping ...".
    auto* shipping = new QGroupBox(QStringLiteral("Shipping Information"), this);
    auto* shippingGrid = new QGridLayout(shipping);
    m_form.addRows(shippingGrid, {
        shell::checkBox("Same as Billing", chkSameShip, "chkSameShip").kept().at(0, 1),
        shell::textBox("Ship To", txtShipTo, "txtShipTo", 50).wide(3600),
        shell::textBox("Address 1", txtShipAddress1, "txtShipAddress1", 50).checkedAs("Shipping Address 1"),
        shell::textBox("Address 2", txtShipAddress2, "txtShipAddress2", 50).checkedAs("Shipping Address 2"),
        shell::textBox("City", txtShipCity, "txtShipCity", 50).checkedAs("Shipping City"),
        shell::listBox("State", cmbShipState, "cmbShipState").checkedAs("Shipping State"),
        shell::textBox("Zip", txtShipZip, "txtShipZip", 50).checkedAs("Shipping Zip"),
        shell::textBox("Contact", txtShipContact, "txtShipContact", 50).checkedAs("Shipping Contact"),
        shell::formattedBox("Phone 1", txtShipPhone1, "txtShipPhone1", Phone, 50).checkedAs("Shipping Phone 1"),
        shell::formattedBox("Phone 2", txtShipPhone2, "txtShipPhone2", Phone, 50).checkedAs("Shipping Phone 2"),
        shell::formattedBox("Cell", txtShipCell, "txtShipCell", Phone, 50).checkedAs("Shipping Cell"),
        shell::formattedBox("Fax", txtShipFax, "txtShipFax", Phone, 50).checkedAs("Shipping Fax"),
        shell::textBox("Email", txtShipEmail, "txtShipEmail", 50).checkedAs("Shipping Email"),
    });
    for (QGridLayout* grid : {billingGrid, shippingGrid})
        grid->setRowStretch(grid->rowCount(), 1);

    auto* other = new QGroupBox(this);
    auto* otherGrid = new QGridLayout(other);
    m_form.addRows(otherGrid, {
        shell::textBox("Tax ID", txtTaxID, "txtTaxID", 50).at(0, 1),
        shell::listBox("Terms", cmbTerms, "cmbTerms").at(1, 1),
        shell::listBox("Sales Rep", cmbSalesRep, "cmbSalesRep").at(2, 1),
        shell::checkBox("Taxable", chkTaxable, "chkTaxable").at(0, 2),
        shell::checkBox("Inactive", chkInactive, "chkInactive").at(1, 2),
        shell::notesBox("Notes", txtNotes, "txtNotes", 900).at(0, 4, 3, 1),
    });
    otherGrid->setColumnStretch(4, 1);

    auto* frames = new QHBoxLayout;
    frames->addWidget(billing);
    frames->addWidget(shipping);

    auto* buttons = new QHBoxLayout;
    m_form.addRow(buttons, {deleteButton(), shell::button("Print", btnPrint, "btnPrint"), newButton(), saveButton(),
                            exitButton()});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(selector);
    layout->addLayout(frames);
    layout->addWidget(other);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_form.setTabOrder();
    setRecordControls(cmbCustomer, txtName);

    // ---- Events ----
    txtName->installEventFilter(this);
    connect(chkSameShip, &QCheckBox::toggled, this, &frmCustomerEntry::chkSameShip_Click);
    for (QLineEdit* box : {txtContact, txtShipContact})
        connect(box, &QLineEdit::textChanged, this, [this, box] { txtContact_Change(box); });
    shell::onClick(btnPrint, this, &frmCustomerEntry::btnPrint_Click);
}

// ---- Opening and closing ----

void frmCustomerEntry::bindLists()
{
    const QStringList states = parties::stateList(MainMod::g_Connection);
    shell::fillList(cmbState, states);
    shell::fillList(cmbShipState, states);
    shell::fillList(cmbTerms, parties::termsList(MainMod::g_Connection));
    shell::fillList(cmbSalesRep, parties::salesRepList(MainMod::g_Connection));
}

void frmCustomerEntry::Form_Unload()
{
    MainMod::g_AddingCustomerFromOrder = false;
}

void frmCustomerEntry::BindCustomers()
{
    shell::fillList(cmbCustomer, parties::customerList(MainMod::g_Connection));
}

frmCustomerEntry* frmCustomerEntry::OpenAndBindCustomers()
{
    frmCustomerEntry* window = shell::openWindow<frmCustomerEntry>();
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
    const std::optional<parties::Customer> found = parties::loadCustomer(MainMod::g_Connection, id);
    if (!found)
        return;  // deleted at another workstation since the list was filled
    const parties::Customer& c = *found;
    lblID->setText(QString::number(c.id));
    const QList<QPair<QLineEdit*, QString>> texts = {
        {txtName, c.name},           {txtAddress1, c.address1},         {txtAddress2, c.address2},
        {txtCity, c.city},           {txtZip, c.zip},                   {txtContact, c.contact},
        {txtPhone1, c.phone1},       {txtPhone2, c.phone2},             {txtCell, c.cell},
        {txtFax, c.fax},             {txtEmail, c.email},               {txtShipTo, c.shipTo},
        {txtShipAddress1, c.shipAddress1}, {txtShipAddress2, c.shipAddress2}, {txtShipCity, c.shipCity},
        {txtShipZip, c.shipZip},     {txtShipContact, c.shipContact},   {txtShipPhone1, c.shipPhone1},
        {txtShipPhone2, c.shipPhone2}, {txtShipCell, c.shipCell},       {txtShipFax, c.shipFax},
        {txtShipEmail, c.shipEmail}, {txtTaxID, c.taxId},
    };
    for (const auto& [box, text] : texts)
        box->setText(text);
    txtNotes->setPlainText(c.notes);
    // A stored choice that its list does not hold shows no choice.
    for (const auto& [combo, text] : {std::pair {cmbState, c.state}, std::pair {cmbShipState, c.shipState}})
        if (text.isEmpty())
            combo->setListIndex(-1);
        else
            combo->selectText(text);
    cmbTerms->setListIndex(c.termsId > 0 ? cmbTerms->IndexOfId(c.termsId) : -1);
    cmbSalesRep->setListIndex(c.salesRepId > 0 ? cmbSalesRep->IndexOfId(c.salesRepId) : -1);
    chkTaxable->setChecked(c.taxable);
    chkInactive->setChecked(c.inactive);
}

// ---- "Same as Billing" ----

void frmCustomerEntry::chkSameShip_Click()
{
    if (chkSameShip->isChecked())
        CopyBillingToShipping();
    else
        ClearShipping();
}

void frmCustomerEntry::CopyBillingToShipping()
{
    txtShipTo->setText(txtName->text());
    txtShipAddress1->setText(txtAddress1->text());
    txtShipAddress2->setText(txtAddress2->text());
    txtShipCity->setText(txtCity->text());
    cmbShipState->setListIndex(cmbState->ListIndex());
    txtShipZip->setText(txtZip->text());
    txtShipContact->setText(txtContact->text());
    txtShipPhone1->setText(txtPhone1->text());
    txtShipPhone2->setText(txtPhone2->text());
    txtShipCell->setText(txtCell->text());
    txtShipFax->setText(txtFax->text());
    txtShipEmail->setText(txtEmail->text());
}

void frmCustomerEntry::ClearShipping()
{
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtShipTo, txtShipAddress1, txtShipAddress2, txtShipCity, txtShipZip, txtShipContact,
                           txtShipPhone1, txtShipPhone2, txtShipCell, txtShipFax, txtShipEmail})
        box->clear();
    cmbShipState->setListIndex(-1);
}

// ---- The apostrophe rules ----

// Every change of a contact box, typed or set by the window: an apostrophe takes the last
// character away, and that change comes back here, until none is left.
void frmCustomerEntry::txtContact_Change(QLineEdit* box)
{
    if (!box->text().contains(kApostrophe))
        return;
    shell::MsgBox(QStringLiteral("You cannot use apostrophe."), QStringLiteral("Invalid Input"));
    box->setText(box->text().chopped(1));
}

// Before each key typed into the name box takes effect.
void frmCustomerEntry::txtName_KeyPress()
{
    if (!txtName->text().contains(kApostrophe))
        return;
    shell::MsgBox(QStringLiteral("You cannot use apostrophe in customer names"), QStringLiteral("Invalid Input"));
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

bool frmCustomerEntry::requiredGiven() const
{
    return !txtName->text().isEmpty() && cmbTerms->ListIndex() >= 0;
}

shell::Saved frmCustomerEntry::saveRecord()
{
    parties::Customer c;
    c.id = lblID->text().toLongLong();
    c.name = txtName->text();
    c.address1 = txtAddress1->text();
    c.address2 = txtAddress2->text();
    c.city = txtCity->text();
    c.state = cmbState->Text();
    c.zip = txtZip->text();
    c.contact = txtContact->text();
    c.phone1 = txtPhone1->text();
    c.phone2 = txtPhone2->text();
    c.cell = txtCell->text();
    c.fax = txtFax->text();
    c.email = txtEmail->text();
    c.shipTo = txtShipTo->text();
    c.shipAddress1 = txtShipAddress1->text();
    c.shipAddress2 = txtShipAddress2->text();
    c.shipCity = txtShipCity->text();
    c.shipZip = txtShipZip->text();
    c.shipState = cmbShipState->Text();
    c.shipContact = txtShipContact->text();
    c.shipPhone1 = txtShipPhone1->text();
    c.shipPhone2 = txtShipPhone2->text();
    c.shipCell = txtShipCell->text();
    c.shipFax = txtShipFax->text();
    c.shipEmail = txtShipEmail->text();
    c.taxId = txtTaxID->text();
    c.termsId = cmbTerms->CurrentId();
    c.salesRepId = cmbSalesRep->CurrentId();  // 0 when none is chosen
    c.taxable = chkTaxable->isChecked();
    c.inactive = chkInactive->isChecked();
    c.notes = txtNotes->toPlainText();
    if (!shell::CheckWidths(kTable, parties::textValues(c), m_form.labels()))
        return shell::Saved::Refused;
    // A row gone at another workstation since it was loaded: nothing is written, and the
    // window then holds the customer as a new one, so the user decides.
    return parties::saveCustomer(MainMod::g_Connection, c, MainMod::g_UserName) == parties::SaveResult::Missing
               ? shell::Saved::Missing
               : shell::Saved::Written;
}

void frmCustomerEntry::afterSave()
{
    if (MainMod::g_AddingCustomerFromOrder) {
        if (orderHandBack())
            orderHandBack()(txtName->text().trimmed());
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
