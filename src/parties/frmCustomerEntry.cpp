#include "parties/frmCustomerEntry.h"

#include "parties/Customers.h"
#include "parties/EntryMessages.h"
#include "reports/Reports.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "session/MainMod.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Numbers.h"
#include "toolkit/TypeAhead.h"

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
{
    setWindowTitle(QStringLiteral("Customer Entry/Edit"));

    const auto named = [](QWidget* control, const char* name) { control->setObjectName(QLatin1String(name)); };
    const auto textBox = [this, &named](const char* name, int limit) {
        auto* box = new QLineEdit(this);
        named(box, name);
        if (limit > 0)
            shell::setTypingLimit(box, limit);
        m_textBoxes << box;
        return box;
    };
    const auto phoneBox = [this, &named](const char* name) {
        auto* box = new shell::FormattedEdit(shell::formats::Phone, this);
        named(box, name);
        shell::setTypingLimit(box, 50);
        m_textBoxes << box;
        return box;
    };
    const auto list = [this, &named](const char* name) {
        auto* combo = new shell::IdCombo(this);
        named(combo, name);
        return combo;
    };
    const auto tickBox = [this, &named](const char* caption, const char* name) {
        auto* box = new QCheckBox(QLatin1String(caption), this);
        named(box, name);
        return box;
    };
    const auto button = [this, &named](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        named(b, name);
        b->setAutoDefault(false);
        return b;
    };

    cmbCustomer = list("cmbCustomer");
    lblID = new QLabel(this);
    named(lblID, "lblID");
    lblID->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblID->setMinimumWidth(shell::twipsToPixelsX(1200));

    txtName = textBox("txtName", 0);
    txtAddress1 = textBox("txtAddress1", 50);
    txtAddress2 = textBox("txtAddress2", 50);
    txtCity = textBox("txtCity", 50);
    cmbState = list("cmbState");
    txtZip = textBox("txtZip", 50);
    txtContact = textBox("txtContact", 50);
    txtPhone1 = phoneBox("txtPhone1");
    txtPhone2 = phoneBox("txtPhone2");
    txtCell = phoneBox("txtCell");
    txtFax = phoneBox("txtFax");
    txtEmail = textBox("txtEmail", 100);

    chkSameShip = tickBox("Same as Billing", "chkSameShip");
    txtShipTo = textBox("txtShipTo", 50);
    txtShipAddress1 = textBox("txtShipAddress1", 50);
    txtShipAddress2 = textBox("txtShipAddress2", 50);
    txtShipCity = textBox("txtShipCity", 50);
    cmbShipState = list("cmbShipState");
    txtShipZip = textBox("txtShipZip", 50);
    txtShipContact = textBox("txtShipContact", 50);
    txtShipPhone1 = phoneBox("txtShipPhone1");
    txtShipPhone2 = phoneBox("txtShipPhone2");
    txtShipCell = phoneBox("txtShipCell");
    txtShipFax = phoneBox("txtShipFax");
    txtShipEmail = textBox("txtShipEmail", 50);

    txtTaxID = textBox("txtTaxID", 50);
    cmbTerms = list("cmbTerms");
    cmbSalesRep = list("cmbSalesRep");
    chkTaxable = tickBox("Taxable", "chkTaxable");
    chkInactive = tickBox("Inactive", "chkInactive");
    txtNotes = new QPlainTextEdit(this);
    named(txtNotes, "txtNotes");
    txtNotes->setTabChangesFocus(true);
    txtNotes->setFixedHeight(shell::twipsToPixelsY(900));

    btnDelete = button("Delete", "btnDelete");
    btnPrint = button("Print", "btnPrint");
    btnNew = button("New", "btnNew");
    btnSave = button("Save", "btnSave");
    btnExit = button("Exit", "btnExit");

    // ---- Layout: the selector, the billing and shipping frames, the frame below, the buttons ----
    const auto label = [](const QString& caption, QWidget* parent) { return new QLabel(caption, parent); };
    const auto addRow = [&label](QGridLayout* grid, const QString& caption, QWidget* control) {
        const int row = grid->rowCount();
        grid->addWidget(label(caption, grid->parentWidget()), row, 0);
        grid->addWidget(control, row, 1);
    };

    auto* billing = new QGroupBox(QStringLiteral("Billing Information"), this);
    auto* billingGrid = new QGridLayout(billing);
    billingGrid->addWidget(label(QStringLiteral("ID"), billing), 0, 0);
    billingGrid->addWidget(lblID, 0, 1, Qt::AlignLeft);
    const QList<QPair<QString, QWidget*>> billingRows = {
        {QStringLiteral("Customer"), txtName}, {QStringLiteral("Address 1"), txtAddress1},
        {QStringLiteral("Address 2"), txtAddress2}, {QStringLiteral("City"), txtCity},
        {QStringLiteral("State"), cmbState}, {QStringLiteral("Zip"), txtZip},
        {QStringLiteral("Contact"), txtContact}, {QStringLiteral("Phone 1"), txtPhone1},
        {QStringLiteral("Phone 2"), txtPhone2}, {QStringLiteral("Cell"), txtCell},
        {QStringLiteral("Fax"), txtFax}, {QStringLiteral("Email"), txtEmail},
    };
    for (const auto& [caption, control] : billingRows)
        addRow(billingGrid, caption, control);

    auto* shipping = new QGroupBox(QStringLiteral("Shipping Information"), this);
    auto* shippingGrid = new QGridLayout(shipping);
    shippingGrid->addWidget(chkSameShip, 0, 1);
    const QList<QPair<QString, QWidget*>> shippingRows = {
        {QStringLiteral("Ship To"), txtShipTo}, {QStringLiteral("Address 1"), txtShipAddress1},
        {QStringLiteral("Address 2"), txtShipAddress2}, {QStringLiteral("City"), txtShipCity},
        {QStringLiteral("State"), cmbShipState}, {QStringLiteral("Zip"), txtShipZip},
        {QStringLiteral("Contact"), txtShipContact}, {QStringLiteral("Phone 1"), txtShipPhone1},
        {QStringLiteral("Phone 2"), txtShipPhone2}, {QStringLiteral("Cell"), txtShipCell},
        {QStringLiteral("Fax"), txtShipFax}, {QStringLiteral("Email"), txtShipEmail},
    };
    for (const auto& [caption, control] : shippingRows)
        addRow(shippingGrid, caption, control);
    for (QGridLayout* grid : {billingGrid, shippingGrid})
        grid->setRowStretch(grid->rowCount(), 1);

    auto* other = new QGroupBox(this);
    auto* otherGrid = new QGridLayout(other);
    otherGrid->addWidget(label(QStringLiteral("Tax ID"), other), 0, 0);
    otherGrid->addWidget(txtTaxID, 0, 1);
    otherGrid->addWidget(label(QStringLiteral("Terms"), other), 1, 0);
    otherGrid->addWidget(cmbTerms, 1, 1);
    otherGrid->addWidget(label(QStringLiteral("Sales Rep"), other), 2, 0);
    otherGrid->addWidget(cmbSalesRep, 2, 1);
    otherGrid->addWidget(chkTaxable, 0, 2);
    otherGrid->addWidget(chkInactive, 1, 2);
    otherGrid->addWidget(label(QStringLiteral("Notes"), other), 0, 3);
    otherGrid->addWidget(txtNotes, 0, 4, 3, 1);
    otherGrid->setColumnStretch(4, 1);

    auto* selector = new QHBoxLayout;
    selector->addWidget(label(QStringLiteral("Select Customer:"), this));
    selector->addWidget(cmbCustomer, 1);

    auto* frames = new QHBoxLayout;
    frames->addWidget(billing);
    frames->addWidget(shipping);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnDelete, btnPrint, btnNew, btnSave, btnExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(selector);
    layout->addLayout(frames);
    layout->addWidget(other);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* wide : std::initializer_list<QWidget*> {txtName, txtShipTo, cmbCustomer})
        wide->setMinimumWidth(shell::twipsToPixelsX(3600));

    // The names of the boxes in the width check of a save.
    for (const auto& [caption, control] : billingRows)
        m_labels.insert(control->objectName().mid(3), caption);
    for (const auto& [caption, control] : shippingRows)
        m_labels.insert(control->objectName().mid(3), caption == QStringLiteral("Ship To") ? caption
                                                                                        : QStringLiteral("Shipping ") + caption);
    m_labels.insert(QStringLiteral("TaxID"), QStringLiteral("Tax ID"));
    m_labels.insert(QStringLiteral("Notes"), QStringLiteral("Notes"));

    shell::setTabOrder({cmbCustomer, txtName, txtAddress1, txtAddress2, txtCity, cmbState, txtZip, txtContact,
                        txtPhone1, txtPhone2, txtCell, txtFax, txtEmail, chkSameShip, txtShipTo, txtShipAddress1,
                        txtShipAddress2, txtShipCity, cmbShipState, txtShipZip, txtShipContact, txtShipPhone1,
                        txtShipPhone2, txtShipCell, txtShipFax, txtShipEmail, txtTaxID, cmbTerms, cmbSalesRep,
                        chkTaxable, chkInactive, txtNotes, btnDelete, btnPrint, btnNew, btnSave, btnExit});

    // ---- Events ----
    for (QLineEdit* box : std::as_const(m_textBoxes))
        shell::setSelectAllOnFocus(box);
    txtName->installEventFilter(this);
    for (shell::IdCombo* combo : {cmbCustomer, cmbState, cmbShipState, cmbTerms, cmbSalesRep})
        MainMod::attachTypeAhead(combo);
    connect(cmbCustomer, &shell::IdCombo::Click, this, [this] { shell::RunGuarded([this] { cmbCustomer_Click(); }); });
    connect(chkSameShip, &QCheckBox::toggled, this, &frmCustomerEntry::chkSameShip_Click);
    for (QLineEdit* box : {txtContact, txtShipContact})
        connect(box, &QLineEdit::textChanged, this, [this, box] { txtContact_Change(box); });
    const auto onClick = [this](QPushButton* b, void (frmCustomerEntry::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { shell::RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnDelete, &frmCustomerEntry::btnDelete_Click);
    onClick(btnPrint, &frmCustomerEntry::btnPrint_Click);
    onClick(btnNew, &frmCustomerEntry::btnNew_Click);
    onClick(btnSave, &frmCustomerEntry::btnSave_Click);
    onClick(btnExit, &frmCustomerEntry::btnExit_Click);
}

// ---- Opening and closing ----

void frmCustomerEntry::Form_Load()
{
    shell::RunGuarded([this] {
        shell::Hourglass hourglass;
        BindCustomers();
        const QStringList states = parties::stateList(MainMod::g_Connection);
        shell::fillList(cmbState, states);
        shell::fillList(cmbShipState, states);
        shell::fillList(cmbTerms, parties::termsList(MainMod::g_Connection));
        shell::fillList(cmbSalesRep, parties::salesRepList(MainMod::g_Connection));
    });
    setFixedBorder();
    moveToTopLeft();
    cmbCustomer->setFocus();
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

void frmCustomerEntry::cmbCustomer_Click()
{
    FillForm();
}

void frmCustomerEntry::FillForm()
{
    if (cmbCustomer->Text().isEmpty())
        return;
    const std::optional<parties::Customer> found = parties::loadCustomer(MainMod::g_Connection, cmbCustomer->CurrentId());
    if (!found) {
        // Deleted at another workstation since the list was filled.
        clearFields();
        return;
    }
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

void frmCustomerEntry::clearFields()
{
    lblID->clear();
    for (QLineEdit* box : std::as_const(m_textBoxes))
        box->clear();
    txtNotes->clear();
    for (shell::IdCombo* combo : {cmbState, cmbShipState, cmbTerms, cmbSalesRep})
        combo->setListIndex(-1);
    chkTaxable->setChecked(false);
    chkInactive->setChecked(false);
}

void frmCustomerEntry::ClearForm()
{
    cmbCustomer->setListIndex(-1);
    clearFields();
    txtName->setFocus();
}

void frmCustomerEntry::btnNew_Click()
{
    ClearForm();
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
    for (QLineEdit* box : {txtShipTo, txtShipAddress1, txtShipAddress2, txtShipCity, txtShipZip, txtShipContact,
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

// ---- Save, Delete, Print, Exit ----

void frmCustomerEntry::btnSave_Click()
{
    if (!shell::CheckPermission(QStringLiteral("Customer Entry"), shell::Refusal::Save))
        return;
    if (txtName->text().isEmpty() || cmbTerms->ListIndex() < 0) {
        shell::MsgBox(QStringLiteral("Name and Terms are required."), QStringLiteral("Required Fields"));
        return;
    }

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
    if (!shell::CheckWidths(kTable, parties::textValues(c), m_labels))
        return;

    if (parties::saveCustomer(MainMod::g_Connection, c, MainMod::g_UserName) == parties::SaveResult::Missing) {
        // The row went at another workstation since it was loaded: nothing is written, and
        // the window now holds the customer as a new one, so the user decides.
        lblID->clear();
        BindCustomers();
        parties::ShowDeletedElsewhere(QStringLiteral("customer"));
        return;
    }

    if (MainMod::g_AddingCustomerFromOrder) {
        if (orderHandBack())
            orderHandBack()(c.name.trimmed());
        Unload();
        return;
    }
    clearFields();
    chkSameShip->setChecked(false);
    BindCustomers();
    cmbCustomer->setFocus();
}

void frmCustomerEntry::btnDelete_Click()
{
    if (lblID->text().isEmpty()) {
        ClearForm();
        return;
    }
    if (shell::MsgBox(QStringLiteral("Are you sure you want to delete this customer?"), QStringLiteral("Delete Confirmation"),
                      shell::Buttons::YesNo) != shell::Answer::Yes)
        return;
    if (!parties::deleteCustomer(MainMod::g_Connection, lblID->text().toLongLong())) {
        shell::MsgBox(QStringLiteral("Cannot delete the select customer because they are used in one or more transactions."),
                      QStringLiteral("Cannot Delete"));
        return;
    }
    ClearForm();
    BindCustomers();
    cmbCustomer->setFocus();
}

void frmCustomerEntry::btnPrint_Click()
{
    if (!lblID->text().isEmpty())
        Reports::ShowCustomerListing(true, lblID->text());
}

void frmCustomerEntry::btnExit_Click()
{
    Unload();
}
