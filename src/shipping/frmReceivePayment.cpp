/*
 * Records one payment or adjustment against one invoice of a customer. The choices build on each
 * other: a customer fills the invoice list, and an invoice fills its balance, a proposed discount
 * and the new balance. Each choice first clears what depends on it, so no values of an earlier
 * customer or invoice remain. The amounts are held only in the text boxes, and every calculation
 * reads them back from there, which makes the order of the steps matter. Saving checks the
 * permission, the required choices, the amounts and the column limits before savePayment is
 * called, then empties the window for the next payment.
 */
#include "shipping/frmReceivePayment.h"

#include "parties/Customers.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"
#include "toolkit/TypeAhead.h"
#include "shipping/Payments.h"

#include <QComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shipping {

namespace {

// Serves both as the reset text of the amount boxes and as the text btnSave_Click compares with to
// find that nothing was entered, so both uses must keep the same value.
const QString kZero = QStringLiteral("0");

}  // namespace

frmReceivePayment::frmReceivePayment()
{
    setWindowTitle(QStringLiteral("Receive Payment"));
    using toolkit::namedControl;
    const auto moneyBox = [this](const char* name) {
        auto* box = namedControl<toolkit::FormattedEdit>(this, name);
        box->setDisplayFormat(text::formats::Money);
        box->setAlignment(Qt::AlignRight);
        return box;
    };

    cmbCustomer = namedControl<toolkit::IdCombo>(this, "cmbCustomer");
    cmbInvoice = namedControl<toolkit::IdCombo>(this, "cmbInvoice");
    dtDate = toolkit::newDatePicker(this, "dtDate");
    cmbPaymentMethod = namedControl<QComboBox>(this, "cmbPaymentMethod");
    // A method that is not in the list may be typed. NoInsert keeps it from being added to the
    // list, and without a completer the typed text is not extended to a similar entry.
    cmbPaymentMethod->setEditable(true);
    cmbPaymentMethod->setInsertPolicy(QComboBox::NoInsert);
    cmbPaymentMethod->setCompleter(nullptr);
    txtCheckNumber = namedControl<QLineEdit>(this, "txtCheckNumber");
    toolkit::setTypingLimit(txtCheckNumber, 50);
    txtInvoiceBalance = moneyBox("txtInvoiceBalance");
    txtAdjustments = moneyBox("txtAdjustments");
    txtPaymentAmount = moneyBox("txtPaymentAmount");
    txtNewBalance = moneyBox("txtNewBalance");
    btnSave = toolkit::commandButton(this, "Save", "btnSave");
    btnExit = toolkit::commandButton(this, "Exit", "btnExit");

    auto* left = new QGridLayout;
    toolkit::addLabelledRow(left, QStringLiteral("Customer"), cmbCustomer);
    toolkit::addLabelledRow(left, QStringLiteral("Invoice"), cmbInvoice);
    toolkit::addLabelledRow(left, QStringLiteral("Date"), dtDate);
    toolkit::addLabelledRow(left, QStringLiteral("Type"), cmbPaymentMethod);
    toolkit::addLabelledRow(left, QStringLiteral("Check #"), txtCheckNumber);
    auto* right = new QGridLayout;
    toolkit::addLabelledRow(right, QStringLiteral("Invoice Balance"), txtInvoiceBalance);
    toolkit::addLabelledRow(right, QStringLiteral("Adjustment"), txtAdjustments);
    toolkit::addLabelledRow(right, QStringLiteral("Payment Amount"), txtPaymentAmount);
    toolkit::addLabelledRow(right, QStringLiteral("New Balance"), txtNewBalance);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    // rowCount() is the first free row, so the buttons go below the labelled rows. Once they are
    // added it names the next, empty row, which takes the stretch and keeps the fields together at
    // the top.
    right->addLayout(buttons, right->rowCount(), 0, 1, 2);
    right->setRowStretch(right->rowCount(), 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addSpacing(toolkit::twipsToPixelsX(300));
    layout->addLayout(right);
    // The window takes the size its layout asks for and cannot be resized, so the minimum widths
    // set below decide how wide it becomes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    cmbCustomer->setMinimumWidth(toolkit::twipsToPixelsX(2175));
    for (QWidget* w : std::initializer_list<QWidget*> {cmbInvoice, dtDate, cmbPaymentMethod, txtCheckNumber, txtInvoiceBalance,
                                                       txtAdjustments, txtPaymentAmount, txtNewBalance})
        w->setMinimumWidth(toolkit::twipsToPixelsX(1335));

    toolkit::setTabOrder({cmbCustomer, cmbInvoice, dtDate, cmbPaymentMethod, txtCheckNumber, txtInvoiceBalance, txtAdjustments,
                        txtPaymentAmount, txtNewBalance, btnSave, btnExit});
    for (QLineEdit* box : {static_cast<QLineEdit*>(txtAdjustments), static_cast<QLineEdit*>(txtPaymentAmount), txtCheckNumber})
        toolkit::setSelectAllOnFocus(box);
    // The filter recalculates when the user leaves one of these two boxes. The two balance boxes
    // need none, as Form_Load disables them.
    txtAdjustments->installEventFilter(this);
    txtPaymentAmount->installEventFilter(this);
    toolkit::attachTypeAhead(cmbCustomer);
    toolkit::attachTypeAhead(cmbInvoice);

    connect(cmbCustomer, &toolkit::IdCombo::Click, this, [this] { toolkit::RunGuarded([this] { cmbCustomer_Click(); }); });
    connect(cmbInvoice, &toolkit::IdCombo::Click, this, [this] { toolkit::RunGuarded([this] { cmbInvoice_Click(); }); });
    connect(cmbPaymentMethod, qOverload<int>(&QComboBox::activated), this, &frmReceivePayment::cmbPaymentMethod_Click);
    // A key press can arrive at the combo box or at its inner line edit, so both are watched. The
    // line edit exists only because setEditable(true) was called earlier.
    cmbPaymentMethod->installEventFilter(this);
    cmbPaymentMethod->lineEdit()->installEventFilter(this);
    connect(btnSave, &QPushButton::clicked, this, [this] { toolkit::RunGuarded([this] { btnSave_Click(); }); });
    connect(btnExit, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmReceivePayment::Form_Load()
{
    moveToTopLeft();
    // Both balances are results, never input: one is read from the database, the other calculated
    // by UpdateNewBalance.
    txtInvoiceBalance->setEnabled(false);
    txtNewBalance->setEnabled(false);
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtInvoiceBalance, txtAdjustments, txtPaymentAmount, txtNewBalance})
        box->setText(kZero);
    // The check number opens with the method "Check", the invoice list with the choice of a
    // customer.
    txtCheckNumber->setEnabled(false);
    cmbInvoice->setEnabled(false);
    toolkit::RunGuarded([this] {
        toolkit::Hourglass hourglass;
        toolkit::fillList(cmbCustomer, parties::customerList(MainMod::g_Connection));
        cmbPaymentMethod->clear();
        cmbPaymentMethod->addItems(shipping::paymentTypes(MainMod::g_Connection));
        // Adding entries to an empty combo box selects the first one; taking that back makes the
        // user choose a method.
        cmbPaymentMethod->setCurrentIndex(-1);
    });
    dtDate->setDate(QDate::currentDate());
    setFixedBorder();
}

// ---- Choices ----

void frmReceivePayment::cmbCustomer_Click()
{
    // Clearing comes before the test for an empty customer, so emptying the box also removes the
    // old customer's invoices and amounts.
    ClearInvoiceAndPayment();
    if (cmbCustomer->Text().isEmpty())
        return;
    cmbInvoice->setEnabled(true);
    toolkit::fillList(cmbInvoice, shipping::customerInvoices(MainMod::g_Connection, cmbCustomer->CurrentId()));
}

void frmReceivePayment::cmbInvoice_Click()
{
    // Also sets the adjustment to zero, which ApplyTermsDiscount relies on when there is no
    // discount to propose.
    ClearPayment();
    if (cmbInvoice->Text().isEmpty())
        return;
    // The balance has to be in its box first, because the two calls below read it from there, and
    // the discount has to precede the new balance. With a balance of 100 and a proposed discount
    // of 2, the new balance comes to 98.
    txtInvoiceBalance->setText(
        text::plainNumber(shipping::invoiceBalance(MainMod::g_Connection, cmbInvoice->Text().toLongLong())));
    ApplyTermsDiscount();
    UpdateNewBalance();
}

void frmReceivePayment::cmbPaymentMethod_Click(int index)
{
    // Enter on typed text that matches an entry arrives here like a pick from the list. The flag
    // set in eventFilter tells the two apart, and the check number box then stays as it was.
    if (m_enterOnTypedMethod)
        return;
    setCheckNumberUsable(cmbPaymentMethod->itemText(index) == QStringLiteral("Check"));
}

void frmReceivePayment::setCheckNumberUsable(bool usable)
{
    // btnSave_Click stores the text of this box whatever the method is, so a number left in the
    // disabled box would be saved with the payment.
    if (!usable)
        txtCheckNumber->clear();
    txtCheckNumber->setEnabled(usable);
}

void frmReceivePayment::ClearPayment()
{
    // A typed method has no list index, so the text is emptied as well as the selection.
    cmbPaymentMethod->setCurrentIndex(-1);
    cmbPaymentMethod->setEditText(QString());
    // Setting the index in code does not emit activated, so cmbPaymentMethod_Click does not run
    // and the check number has to be reset here.
    setCheckNumberUsable(false);
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtInvoiceBalance, txtAdjustments, txtPaymentAmount, txtNewBalance})
        box->setText(kZero);
}

void frmReceivePayment::ClearInvoiceAndPayment()
{
    cmbInvoice->Clear();
    ClearPayment();
}

void frmReceivePayment::ApplyTermsDiscount()
{
    // The proposal rests on the balance shown and on the payment date as it stands when the
    // invoice is chosen.
    const std::optional<double> discount =
        shipping::proposedDiscount(MainMod::g_Connection, cmbInvoice->Text().toLongLong(),
                                   text::numberOrZero(txtInvoiceBalance->text()), dtDate->date());
    if (discount)
        txtAdjustments->setText(text::formatNumber(*discount, text::formats::Amount));
}

void frmReceivePayment::UpdateNewBalance()
{
    // Payment and adjustment are added first and rounded once, to cents, with halves going to the
    // even digit: a payment of 0.125 without an adjustment counts as 0.12, so a balance of 10
    // leaves 9.88. Text that is not a number counts as 0.
    const double paid = text::roundHalfEven(
        text::numberOrZero(txtPaymentAmount->text()) + text::numberOrZero(txtAdjustments->text()), 2);
    txtNewBalance->setText(
        text::formatNumber(text::numberOrZero(txtInvoiceBalance->text()) - paid, text::formats::Amount));
}

void frmReceivePayment::txtAmount_LostFocus(toolkit::FormattedEdit* box)
{
    if (text::readsAsNumber(box->text()))
        UpdateNewBalance();
    else
        box->setText(kZero);
}

bool frmReceivePayment::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the method box takes the typed text as it is; the combo box would choose the
    // entry it matches as if it were picked from the list. The key goes on as usual, marked.
    if (event->type() == QEvent::KeyPress && !m_enterOnTypedMethod &&
        (watched == cmbPaymentMethod || watched == cmbPaymentMethod->lineEdit())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Sending the event again enters this filter a second time; the flag makes that pass
            // skip this branch, so the key reaches its box. The flag gets its old value back when
            // the block is left.
            const QScopedValueRollback typed(m_enterOnTypedMethod, true);
            QCoreApplication::sendEvent(watched, event);
            // The key has already been delivered above; letting the first event through would
            // handle it twice.
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && (watched == txtAdjustments || watched == txtPaymentAmount)) {
        // Opening a context menu or switching to another window also takes the focus away, but the
        // user is not done with the box then, so a half-typed amount is left alone.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            txtAmount_LostFocus(static_cast<toolkit::FormattedEdit*>(watched));
    }
    return ChildWindow::eventFilter(watched, event);
}

// ---- Save ----

void frmReceivePayment::btnSave_Click()
{
    if (!toolkit::CheckPermission(QStringLiteral("Receive Payment"), toolkit::Refusal::Save))
        return;
    // The method may be typed freely, but the invoice must be an entry of the list, which holds
    // the invoices of the chosen customer. A number that was only typed has no list index and is
    // refused.
    if (cmbCustomer->Text().isEmpty() || cmbInvoice->Text().isEmpty() || cmbPaymentMethod->currentText().isEmpty() ||
        cmbInvoice->ListIndex() < 0) {
        toolkit::MsgBox(QStringLiteral("You must select a Customer, Invoice, and Payment Type"), QStringLiteral("Required Fields"));
        return;
    }
    // One amount is enough, so an adjustment can be saved without a payment.
    if (txtPaymentAmount->text() == kZero && txtAdjustments->text() == kZero) {
        toolkit::MsgBox(QStringLiteral("You must enter a payment or adjustment amount."),
                      QStringLiteral("Invalid Payment/Adjustment Amount"));
        return;
    }
    shipping::Payment p;
    p.invoiceId = cmbInvoice->Text().toLongLong();
    p.customerId = cmbCustomer->CurrentId();
    p.date = dtDate->date();
    p.amount = text::numberOrZero(txtPaymentAmount->text());
    p.adjustment = text::numberOrZero(txtAdjustments->text());
    p.method = cmbPaymentMethod->currentText();
    p.checkNumber = txtCheckNumber->text();
    // The pairs match column names with the labels on this window, since a user knows "Type" and
    // "Check #" rather than Method and CheckNum.
    if (!toolkit::CheckWidths(QStringLiteral("Payments"), shipping::textValues(p),
                            {{QStringLiteral("Method"), QStringLiteral("Type")}, {QStringLiteral("CheckNum"), QStringLiteral("Check #")}}))
        return;
    if (!toolkit::CheckNumbers(QStringLiteral("Payments"),
                             {{QStringLiteral("Amount"), p.amount}, {QStringLiteral("Adjustment"), p.adjustment}},
                             {{QStringLiteral("Amount"), QStringLiteral("Payment Amount")},
                              {QStringLiteral("Adjustment"), QStringLiteral("Adjustment")}}))
        return;
    // Declared outside the block so that it outlives the hourglass, which ends with the block and
    // is gone before a message is shown.
    bool saved = false;
    {
        toolkit::Hourglass hourglass;
        saved = shipping::savePayment(MainMod::g_Connection, p, MainMod::g_UserName);
    }
    // The entry stays on the window after this message; it is cleared only after a successful
    // save.
    if (!saved) {
        toolkit::MsgBox(QStringLiteral("This invoice has been deleted at another workstation, so the payment was not saved."),
                      QStringLiteral("Invoice Not Found"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        return;
    }
    // The date is not reset, so several payments of the same day can be entered one after another.
    ClearInvoiceAndPayment();
    cmbCustomer->setListIndex(-1);
}

}  // namespace shipping
