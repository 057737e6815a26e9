#include "shipping/frmReceivePayment.h"

#include "parties/Customers.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Numbers.h"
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

namespace {

const QString kZero = QStringLiteral("0");

// The value of a money box: the number its text reads as, thousands separators included; text
// that is no number counts as 0.
double value(const QLineEdit* box)
{
    return shell::numberOrZero(box->text());
}

}  // namespace

frmReceivePayment::frmReceivePayment()
{
    setWindowTitle(QStringLiteral("Receive Payment"));
    using shell::namedControl;
    const auto moneyBox = [this](const char* name) {
        auto* box = namedControl<shell::FormattedEdit>(this, name);
        box->setDisplayFormat(shell::formats::Money);
        box->setAlignment(Qt::AlignRight);
        return box;
    };

    cmbCustomer = namedControl<shell::IdCombo>(this, "cmbCustomer");
    cmbInvoice = namedControl<shell::IdCombo>(this, "cmbInvoice");
    dtDate = shell::newDatePicker(this, "dtDate");
    cmbPaymentMethod = namedControl<QComboBox>(this, "cmbPaymentMethod");
    cmbPaymentMethod->setEditable(true);
    cmbPaymentMethod->setInsertPolicy(QComboBox::NoInsert);
    cmbPaymentMethod->setCompleter(nullptr);
    txtCheckNumber = namedControl<QLineEdit>(this, "txtCheckNumber");
    shell::setTypingLimit(txtCheckNumber, 50);
    txtInvoiceBalance = moneyBox("txtInvoiceBalance");
    txtAdjustments = moneyBox("txtAdjustments");
    txtPaymentAmount = moneyBox("txtPaymentAmount");
    txtNewBalance = moneyBox("txtNewBalance");
    btnSave = shell::commandButton(this, "Save", "btnSave");
    btnExit = shell::commandButton(this, "Exit", "btnExit");

    auto* left = new QGridLayout;
    shell::addLabelledRow(left, QStringLiteral("Customer"), cmbCustomer);
    shell::addLabelledRow(left, QStringLiteral("Invoice"), cmbInvoice);
    shell::addLabelledRow(left, QStringLiteral("Date"), dtDate);
    shell::addLabelledRow(left, QStringLiteral("Type"), cmbPaymentMethod);
    shell::addLabelledRow(left, QStringLiteral("Check #"), txtCheckNumber);
    auto* right = new QGridLayout;
    shell::addLabelledRow(right, QStringLiteral("Invoice Balance"), txtInvoiceBalance);
    shell::addLabelledRow(right, QStringLiteral("Adjustment"), txtAdjustments);
    shell::addLabelledRow(right, QStringLiteral("Payment Amount"), txtPaymentAmount);
    shell::addLabelledRow(right, QStringLiteral("New Balance"), txtNewBalance);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    right->addLayout(buttons, right->rowCount(), 0, 1, 2);
    right->setRowStretch(right->rowCount(), 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addSpacing(shell::twipsToPixelsX(300));
    layout->addLayout(right);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    cmbCustomer->setMinimumWidth(shell::twipsToPixelsX(2175));
    for (QWidget* w : std::initializer_list<QWidget*> {cmbInvoice, dtDate, cmbPaymentMethod, txtCheckNumber, txtInvoiceBalance,
                                                       txtAdjustments, txtPaymentAmount, txtNewBalance})
        w->setMinimumWidth(shell::twipsToPixelsX(1335));

    shell::setTabOrder({cmbCustomer, cmbInvoice, dtDate, cmbPaymentMethod, txtCheckNumber, txtInvoiceBalance, txtAdjustments,
                        txtPaymentAmount, txtNewBalance, btnSave, btnExit});
    for (QLineEdit* box : {static_cast<QLineEdit*>(txtAdjustments), static_cast<QLineEdit*>(txtPaymentAmount), txtCheckNumber})
        shell::setSelectAllOnFocus(box);
    txtAdjustments->installEventFilter(this);
    txtPaymentAmount->installEventFilter(this);
    MainMod::attachTypeAhead(cmbCustomer);
    MainMod::attachTypeAhead(cmbInvoice);

    connect(cmbCustomer, &shell::IdCombo::Click, this, [this] { shell::RunGuarded([this] { cmbCustomer_Click(); }); });
    connect(cmbInvoice, &shell::IdCombo::Click, this, [this] { shell::RunGuarded([this] { cmbInvoice_Click(); }); });
    connect(cmbPaymentMethod, qOverload<int>(&QComboBox::activated), this, &frmReceivePayment::cmbPaymentMethod_Click);
    cmbPaymentMethod->installEventFilter(this);
    cmbPaymentMethod->lineEdit()->installEventFilter(this);
    connect(btnSave, &QPushButton::clicked, this, [this] { shell::RunGuarded([this] { btnSave_Click(); }); });
    connect(btnExit, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmReceivePayment::Form_Load()
{
    moveToTopLeft();
    txtInvoiceBalance->setEnabled(false);
    txtNewBalance->setEnabled(false);
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtInvoiceBalance, txtAdjustments, txtPaymentAmount, txtNewBalance})
        box->setText(kZero);
    txtCheckNumber->setEnabled(false);
    cmbInvoice->setEnabled(false);
    shell::RunGuarded([this] {
        shell::Hourglass hourglass;
        shell::fillList(cmbCustomer, parties::customerList(MainMod::g_Connection));
        cmbPaymentMethod->clear();
        cmbPaymentMethod->addItems(shipping::paymentTypes(MainMod::g_Connection));
        cmbPaymentMethod->setCurrentIndex(-1);
    });
    dtDate->setDate(QDate::currentDate());
    setFixedBorder();
}

// ---- Choices ----

void frmReceivePayment::cmbCustomer_Click()
{
    ClearInvoiceAndPayment();
    if (cmbCustomer->Text().isEmpty())
        return;
    cmbInvoice->setEnabled(true);
    shell::fillList(cmbInvoice, shipping::customerInvoices(MainMod::g_Connection, cmbCustomer->CurrentId()));
}

void frmReceivePayment::cmbInvoice_Click()
{
    ClearPayment();
    if (cmbInvoice->Text().isEmpty())
        return;
    txtInvoiceBalance->setText(
        shell::plainNumber(shipping::invoiceBalance(MainMod::g_Connection, cmbInvoice->Text().toLongLong())));
    ApplyTermsDiscount();
    UpdateNewBalance();
}

void frmReceivePayment::cmbPaymentMethod_Click(int index)
{
    if (m_enterOnTypedMethod)
        return;
    setCheckNumberUsable(cmbPaymentMethod->itemText(index) == QStringLiteral("Check"));
}

void frmReceivePayment::setCheckNumberUsable(bool usable)
{
    if (!usable)
        txtCheckNumber->clear();
    txtCheckNumber->setEnabled(usable);
}

void frmReceivePayment::ClearPayment()
{
    cmbPaymentMethod->setCurrentIndex(-1);
    cmbPaymentMethod->setEditText(QString());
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
    const std::optional<double> discount = shipping::proposedDiscount(
        MainMod::g_Connection, cmbInvoice->Text().toLongLong(), value(txtInvoiceBalance), dtDate->date());
    if (discount)
        txtAdjustments->setText(shell::formatNumber(*discount, shell::formats::Amount));
}

void frmReceivePayment::UpdateNewBalance()
{
    const double paid = shell::roundHalfEven(value(txtPaymentAmount) + value(txtAdjustments), 2);
    txtNewBalance->setText(shell::formatNumber(value(txtInvoiceBalance) - paid, shell::formats::Amount));
}

void frmReceivePayment::txtAmount_LostFocus(shell::FormattedEdit* box)
{
    if (shell::readsAsNumber(box->text()))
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
            const QScopedValueRollback typed(m_enterOnTypedMethod, true);
            QCoreApplication::sendEvent(watched, event);
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && (watched == txtAdjustments || watched == txtPaymentAmount)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            txtAmount_LostFocus(static_cast<shell::FormattedEdit*>(watched));
    }
    return ChildWindow::eventFilter(watched, event);
}

// ---- Save ----

void frmReceivePayment::btnSave_Click()
{
    if (!shell::CheckPermission(QStringLiteral("Receive Payment"), shell::Refusal::Save))
        return;
    if (cmbCustomer->Text().isEmpty() || cmbInvoice->Text().isEmpty() || cmbPaymentMethod->currentText().isEmpty() ||
        cmbInvoice->ListIndex() < 0) {
        shell::MsgBox(QStringLiteral("You must select a Customer, Invoice, and Payment Type"), QStringLiteral("Required Fields"));
        return;
    }
    if (txtPaymentAmount->text() == kZero && txtAdjustments->text() == kZero) {
        shell::MsgBox(QStringLiteral("You must enter a payment or adjustment amount."),
                      QStringLiteral("Invalid Payment/Adjustment Amount"));
        return;
    }
    shipping::Payment p;
    p.invoiceId = cmbInvoice->Text().toLongLong();
    p.customerId = cmbCustomer->CurrentId();
    p.date = dtDate->date();
    p.amount = value(txtPaymentAmount);
    p.adjustment = value(txtAdjustments);
    p.method = cmbPaymentMethod->currentText();
    p.checkNumber = txtCheckNumber->text();
    if (!shell::CheckWidths(QStringLiteral("Payments"), shipping::textValues(p),
                            {{QStringLiteral("Method"), QStringLiteral("Type")}, {QStringLiteral("CheckNum"), QStringLiteral("Check #")}}))
        return;
    if (!shell::CheckNumbers(QStringLiteral("Payments"),
                             {{QStringLiteral("Amount"), p.amount}, {QStringLiteral("Adjustment"), p.adjustment}},
                             {{QStringLiteral("Amount"), QStringLiteral("Payment Amount")},
                              {QStringLiteral("Adjustment"), QStringLiteral("Adjustment")}}))
        return;
    bool saved = false;
    {
        shell::Hourglass hourglass;
        saved = shipping::savePayment(MainMod::g_Connection, p, MainMod::g_UserName);
    }
    if (!saved) {
        shell::MsgBox(QStringLiteral("This invoice has been deleted at another workstation, so the payment was not saved."),
                      QStringLiteral("Invoice Not Found"), shell::Buttons::Ok, shell::Icon::Exclamation);
        return;
    }
    ClearInvoiceAndPayment();
    cmbCustomer->setListIndex(-1);
}
