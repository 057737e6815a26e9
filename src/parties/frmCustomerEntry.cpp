#include "parties/frmCustomerEntry.h"

#include "parties/AddressControls.h"
#include "parties/Customers.h"
#include "reports/Reports.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/Hook.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"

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

namespace parties {

namespace {

const QString kApostrophe = QStringLiteral("'");

// The shipping address and contact: the billing frame's controls under the Ship columns, which
// the width check names "Shipping Address 1" and so on.
const QString kShipping = QStringLiteral("Shipping ");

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
    // ---- The selector, the billing and shipping frames, the frame below, the buttons ----
    // Each control attached to its field of the customer's description (parties::customerFields).
    m_form.describe(parties::customerFields());
    QHBoxLayout* selector = m_form.row({toolkit::listBox("Select Customer:", cmbCustomer, "cmbCustomer").keptOnClear().stretch(1).wide(3600)});

    // The billing and the shipping frame alike: their first rows, then the address and the
    // contact, one field under another.
    const auto frame = [this](const char* caption, std::initializer_list<toolkit::Field> first, const QString& prefix,
                              const QString& checkedPrefix) {
        auto* box = new QGroupBox(QLatin1String(caption), this);
        auto* grid = new QGridLayout(box);
        m_form.addRows(grid, first);
        m_form.addRows(grid, parties::addressControls().prefixed(prefix, checkedPrefix).controls());
        m_form.addRows(grid, parties::contactControls().prefixed(prefix, checkedPrefix).controls());
        grid->setRowStretch(grid->rowCount(), 1);
        return box;
    };
    QGroupBox* billing = frame("Billing Information",
                               {toolkit::idLabel(lblID),
                                toolkit::textBox("Customer", txtName, "txtName").column("Name").withoutTypingLimit().wide(3600).required()},
                               QString(), QString());
    QGroupBox* shipping = frame("Shipping Information",
                                {toolkit::checkBox("Same as Billing", chkSameShip, "chkSameShip").keptOnClear().at(0, 1),
                                 toolkit::textBox("Ship To", "txtShipTo").column("ShipTo").wide(3600)},
                                parties::kShipColumns, kShipping);
    cmbState = m_form.control<toolkit::IdCombo>("State");
    cmbShipState = m_form.control<toolkit::IdCombo>("ShipState");
    txtContact = m_form.control<QLineEdit>("Contact");
    txtShipContact = m_form.control<QLineEdit>("ShipContact");

    auto* other = new QGroupBox(this);
    auto* otherGrid = new QGridLayout(other);
    m_form.addRows(otherGrid, {
        toolkit::textBox("Tax ID", "txtTaxID").column("TaxID").at(0, 1),
        toolkit::listBox("Terms", cmbTerms, "cmbTerms").column("TermsID").at(1, 1).required(),
        toolkit::listBox("Sales Rep", cmbSalesRep, "cmbSalesRep").column("SalesRepID").at(2, 1),
        toolkit::checkBox("Taxable", "chkTaxable").column("Taxable").at(0, 2),
        toolkit::checkBox("Inactive", "chkInactive").column("Inactive").at(1, 2),
        toolkit::notesBox("Notes", "txtNotes", 900).column("Notes").at(0, 4, 3, 1),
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

// Each shipping box beside the billing box it copies: the ship-to name beside the name, then
// the boxes of the two frames place by place (the states are lists).
QList<QPair<QLineEdit*, QLineEdit*>> frmCustomerEntry::shippingBoxes() const
{
    QList<QPair<QLineEdit*, QLineEdit*>> boxes = {{txtName, m_form.control<QLineEdit>("ShipTo")}};
    for (const QString& column : parties::addressFields().columns() + parties::contactFields().columns())
        if (auto* billing = qobject_cast<QLineEdit*>(m_form.control(column)))
            boxes.append(qMakePair(billing, m_form.control<QLineEdit>(parties::kShipColumns + column)));
    return boxes;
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
    if (!widthsFit(parties::customerFields(), c))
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
        reports::ShowCustomerListing(true, lblID->text());
}

}  // namespace parties
