// The payment window: the invoice list, the balance, the proposed discount, the amount boxes
// and the save with the order's status, on both engines.
#include "ShippingFixture.h"

#include "shipping/Payments.h"
#include "shipping/frmReceivePayment.h"
#include "text/Numbers.h"
#include "support/NumberCases.h"

#include <QComboBox>

using namespace shippingtest;

class ReceivePaymentTest : public ShippingFixture {
protected:
    void SetUp() override
    {
        ShippingFixture::SetUp();
        if (IsSkipped())
            return;
        for (const char* type : {"Check", "Cash", "Wire"})
            db::exec(conn(), s("INSERT INTO PaymentType (PaymentType) VALUES (?)"), {s(type)});
        order = addOrder(acme, s("P-1"), {{1, "Bolt", 2, 10}});
        shipment = addShipment(order, 0, 0, {{1, 1}});
        // Net 30 copied in: 10 discount days at 2 %.
        invoice = insertRow(s("Invoice"), {{"ShipmentID", shipment}, {"OrderID", order}, {"CustomerID", acme},
                                           {"InvoiceDate", QDate(2025, 4, 1)}, {"Total", 61728.5},
                                           {"TermDiscountDays", 10}, {"TermDiscount", 2.0}});
        other = insertRow(s("Invoice"), {{"ShipmentID", shipment}, {"OrderID", order}, {"CustomerID", acme},
                                         {"InvoiceDate", QDate(2025, 4, 1)}, {"Total", 100.0}});
        w = toolkit::openWindow<shipping::frmReceivePayment>();
        ASSERT_TRUE(w);
    }

    template <class T>
    T* at(const char* name) const
    {
        T* found = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QString boxText(const char* name) const { return at<QLineEdit>(name)->text(); }
    void pick(qint64 customer, qint64 invoiceNumber, const QDate& date) const
    {
        at<QDateEdit>("dtDate")->setDate(date);
        auto* customers = at<toolkit::IdCombo>("cmbCustomer");
        customers->setListIndex(customers->IndexOfId(customer));
        at<toolkit::IdCombo>("cmbInvoice")->selectText(QString::number(invoiceNumber));
    }
    void pickMethod(const char* method) const
    {
        auto* combo = at<QComboBox>("cmbPaymentMethod");
        const int index = combo->findText(s(method));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void typeAndLeave(const char* name, const QString& text) const
    {
        QLineEdit* box = at<QLineEdit>(name);
        box->setFocus();
        box->setText(text);
        at<QDateEdit>("dtDate")->setFocus();
        QCoreApplication::processEvents();
    }
    void save() const { QTest::mouseClick(at<QPushButton>("btnSave"), Qt::LeftButton); }

    qint64 order = 0, shipment = 0, invoice = 0, other = 0;
    shipping::frmReceivePayment* w = nullptr;
};

TEST_P(ReceivePaymentTest, OpensWithEveryCustomerAndNothingChosen)
{
    EXPECT_EQ(w->windowTitle(), s("Receive Payment"));
    auto* customers = at<toolkit::IdCombo>("cmbCustomer");
    EXPECT_EQ(customers->ListCount(), 3) << "inactive customers are offered";
    EXPECT_EQ(customers->List(2), s("Dormant LLC"));
    EXPECT_EQ(customers->ListIndex(), -1);
    EXPECT_FALSE(at<toolkit::IdCombo>("cmbInvoice")->isEnabled());
    EXPECT_FALSE(at<QLineEdit>("txtCheckNumber")->isEnabled());
    EXPECT_FALSE(at<QLineEdit>("txtInvoiceBalance")->isEnabled());
    EXPECT_FALSE(at<QLineEdit>("txtNewBalance")->isEnabled());
    for (const char* name : {"txtInvoiceBalance", "txtAdjustments", "txtPaymentAmount", "txtNewBalance"})
        EXPECT_EQ(boxText(name), s("0")) << name;
    EXPECT_EQ(at<QComboBox>("cmbPaymentMethod")->count(), 3);
    EXPECT_EQ(at<QComboBox>("cmbPaymentMethod")->itemText(0), s("Cash"));
    EXPECT_EQ(at<QDateEdit>("dtDate")->date(), QDate::currentDate());

    // A customer without invoices: the list is enabled and empty, and Save asks for a choice.
    at<toolkit::IdCombo>("cmbCustomer")->setListIndex(1);
    EXPECT_TRUE(at<toolkit::IdCombo>("cmbInvoice")->isEnabled());
    EXPECT_EQ(at<toolkit::IdCombo>("cmbInvoice")->ListCount(), 0);
    save();
    testsupport::expectOneMessage(messages, s("You must select a Customer, Invoice, and Payment Type"), s("Required Fields"),
                                  toolkit::Icon::None);
}

TEST_P(ReceivePaymentTest, TheBalanceAndTheDiscountProposal)
{
    insertRow(s("Payments"), {{"InvoiceID", other}, {"Amount", 30.0}, {"Adjustment", 0.5}});
    insertRow(s("Payments"), {{"InvoiceID", other}, {"Amount", 10.0}, {"Adjustment", db::nullNumber()}});

    // The last day of the discount period: proposed, rounded to cents; 61728.5 x 2 % = 1234.57.
    pick(acme, invoice, QDate(2025, 4, 11));
    EXPECT_EQ(at<toolkit::IdCombo>("cmbInvoice")->List(0), QString::number(invoice));
    EXPECT_EQ(boxText("txtInvoiceBalance"), s("61728.5"));
    EXPECT_EQ(boxText("txtAdjustments"), s("1,234.57"));
    EXPECT_EQ(boxText("txtNewBalance"), s("60,493.93"));
    EXPECT_EQ(at<toolkit::FormattedEdit>("txtNewBalance")->shownText(), s("$60,493.93"));

    // The day after: no proposal. Before the invoice date: proposed.
    pick(acme, invoice, QDate(2025, 4, 12));
    EXPECT_EQ(boxText("txtAdjustments"), s("0"));
    EXPECT_EQ(boxText("txtNewBalance"), s("61,728.50"));
    pick(acme, invoice, QDate(2025, 3, 1));
    EXPECT_EQ(boxText("txtAdjustments"), s("1,234.57"));

    // Earlier payments come off the balance; no discount days, no proposal.
    pick(acme, other, QDate(2025, 4, 2));
    EXPECT_EQ(boxText("txtInvoiceBalance"), s("59.5"));
    EXPECT_EQ(boxText("txtAdjustments"), s("0"));

    // The amount boxes: a valid leave recomputes, letters become "0" and keep the balance.
    typeAndLeave("txtPaymentAmount", s("70"));
    EXPECT_EQ(boxText("txtNewBalance"), s("-10.50"));
    EXPECT_EQ(at<toolkit::FormattedEdit>("txtNewBalance")->shownText(), s("($10.50)"));
    typeAndLeave("txtAdjustments", s("1,000.25"));
    EXPECT_EQ(boxText("txtNewBalance"), s("-1,010.75"));
    typeAndLeave("txtPaymentAmount", s("abc"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(boxText("txtPaymentAmount"), s("0"));
    EXPECT_EQ(boxText("txtNewBalance"), s("-1,010.75"));

    // A proposal of exactly half a cent goes up; the new balance takes it off.
    const qint64 half = insertRow(s("Invoice"), {{"ShipmentID", shipment}, {"OrderID", order}, {"CustomerID", acme},
                                                 {"InvoiceDate", QDate(2025, 4, 1)}, {"Total", 12.5},
                                                 {"TermDiscountDays", 10}, {"TermDiscount", 1.0}});
    at<toolkit::IdCombo>("cmbCustomer")->setListIndex(-1);
    pick(acme, half, QDate(2025, 4, 2));
    EXPECT_EQ(boxText("txtAdjustments"), s("0.13"));
    EXPECT_EQ(boxText("txtNewBalance"), s("12.37"));

    // The functions themselves.
    EXPECT_DOUBLE_EQ(shipping::invoiceBalance(conn(), other), 59.5);
    EXPECT_DOUBLE_EQ(shipping::invoiceBalance(conn(), 9999), 0.0);
    EXPECT_FALSE(shipping::proposedDiscount(conn(), 9999, 10, QDate(2025, 4, 1)));
}

// A discount percent the terms window no longer takes, kept from before on an invoice, proposes
// no adjustment: never more than the balance, never a write-off.
TEST_P(ReceivePaymentTest, AStoredDiscountOutsideItsRangeProposesNothing)
{
    const struct {
        double percent;
        const char* proposed;
    } cases[] = {{1000, "0"}, {-5, "0"}, {100.5, "0"}, {100, "100.00"}, {0, "0.00"}, {2.5, "2.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        const qint64 id = insertRow(s("Invoice"), {{"ShipmentID", shipment}, {"OrderID", order}, {"CustomerID", acme},
                                                   {"InvoiceDate", QDate(2025, 4, 1)}, {"Total", 100.0},
                                                   {"TermDiscountDays", 10}, {"TermDiscount", c.percent}});
        at<toolkit::IdCombo>("cmbCustomer")->setListIndex(-1);
        pick(acme, id, QDate(2025, 4, 2));
        EXPECT_EQ(boxText("txtInvoiceBalance"), s("100"));
        EXPECT_EQ(boxText("txtAdjustments"), s(c.proposed));
        EXPECT_LE(text::readRegionalNumber(boxText("txtAdjustments")).value_or(0), 100.0);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_P(ReceivePaymentTest, OnlyAPickedCheckOpensTheCheckNumber)
{
    pick(acme, other, QDate(2025, 4, 2));
    auto* method = at<QComboBox>("cmbPaymentMethod");
    QLineEdit* check = at<QLineEdit>("txtCheckNumber");
    method->lineEdit()->setFocus();
    QTest::keyClicks(method->lineEdit(), s("Check"));
    EXPECT_EQ(method->currentText(), s("Check"));
    EXPECT_FALSE(check->isEnabled()) << "typed, not picked";
    QTest::keyClick(method, Qt::Key_Return);
    EXPECT_EQ(method->currentText(), s("Check"));
    EXPECT_FALSE(check->isEnabled()) << "Enter on a typed method is typing, not a pick";
    pickMethod("Check");
    EXPECT_TRUE(check->isEnabled());
    check->setText(s("1001"));
    pickMethod("Cash");
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(check->text(), QString());
    pickMethod("Check");
    check->setText(s("1002"));
    at<toolkit::IdCombo>("cmbInvoice")->setListIndex(0);  // another choice clears the method and the number
    EXPECT_EQ(method->currentText(), QString());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(check->text(), QString());
}

TEST_P(ReceivePaymentTest, SaveChecksInOrderThenStoresOneRowAndTheOrderStatus)
{
    const QDate day(2025, 4, 20);
    // No permission: refused before anything else.
    const qint64 clerk = addUser(s("clerk"));
    signIn(clerk, s("clerk"));
    save();
    testsupport::expectOneMessage(messages, s("You do not have permission to save this record."), s("Invalid Permission"),
                                  toolkit::Icon::Exclamation);
    grant(clerk, s("Receive Payment"));
    messages.clear();

    pick(acme, other, day);
    save();
    testsupport::expectOneMessage(messages, s("You must select a Customer, Invoice, and Payment Type"), s("Required Fields"),
                                  toolkit::Icon::None);
    messages.clear();
    at<QComboBox>("cmbPaymentMethod")->setEditText(s("Barter"));
    save();
    testsupport::expectOneMessage(messages, s("You must enter a payment or adjustment amount."),
                                  s("Invalid Payment/Adjustment Amount"), toolkit::Icon::None);
    messages.clear();
    at<QComboBox>("cmbPaymentMethod")->setEditText(QString(51, QLatin1Char('m')));
    typeAndLeave("txtPaymentAmount", s("0.00"));
    save();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Invalid Entry")) << "a method longer than its column";
    EXPECT_EQ(count(s("Payments")), 0);
    messages.clear();

    // "0.00" passes; a typed method is stored as typed; an empty check number is NULL.
    at<QComboBox>("cmbPaymentMethod")->setEditText(s("Barter"));
    db::exec(conn(), s("UPDATE Orders SET Status = 'Void' WHERE ID = ?"), {order});
    save();
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(count(s("Payments")), 1);
    const QVariantMap p = row(s("SELECT * FROM Payments"));
    EXPECT_EQ(db::toId(p["invoiceid"]), other);
    EXPECT_EQ(db::toId(p["customerid"]), acme);
    EXPECT_EQ(db::toDate(p["entereddate"]), day);
    EXPECT_DOUBLE_EQ(db::toNumber(p["amount"]), 0);
    EXPECT_DOUBLE_EQ(db::toNumber(p["adjustment"]), 0);
    EXPECT_EQ(db::toText(p["method"]), s("Barter"));
    EXPECT_TRUE(p["checknum"].isNull());
    EXPECT_EQ(db::toText(p["enteredby"]), s("clerk"));
    EXPECT_EQ(status(order), s("Partially Shipped")) << "recalculated through the invoice";

    // Everything but the date is cleared; the window stays.
    EXPECT_EQ(at<toolkit::IdCombo>("cmbCustomer")->ListIndex(), -1);
    EXPECT_EQ(at<toolkit::IdCombo>("cmbInvoice")->ListCount(), 0);
    EXPECT_EQ(at<QComboBox>("cmbPaymentMethod")->currentText(), QString());
    EXPECT_EQ(boxText("txtPaymentAmount"), s("0"));
    EXPECT_EQ(at<QDateEdit>("dtDate")->date(), day);
    EXPECT_TRUE(toolkit::findWindow<shipping::frmReceivePayment>());

    // A check with its number, above the balance.
    pick(acme, other, day);
    pickMethod("Check");
    at<QLineEdit>("txtCheckNumber")->setText(s("7781"));
    typeAndLeave("txtPaymentAmount", s("1,250.40"));
    save();
    EXPECT_TRUE(messages.empty());
    const QVariantMap q = row(s("SELECT * FROM Payments ORDER BY ID DESC"));
    EXPECT_DOUBLE_EQ(db::toNumber(q["amount"]), 1250.40);
    EXPECT_EQ(db::toText(q["checknum"]), s("7781"));

    // An invoice deleted elsewhere since it was chosen: refused, nothing stored, boxes kept.
    pick(acme, other, day);
    pickMethod("Cash");
    typeAndLeave("txtPaymentAmount", s("5"));
    db::exec(conn(), s("DELETE FROM Invoice WHERE ID = ?"), {other});
    save();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Invoice Not Found"));
    EXPECT_EQ(count(s("Payments")), 2);
    EXPECT_EQ(boxText("txtPaymentAmount"), s("5"));
}

// The amount boxes read as every number box does: what the table refuses becomes "0" on
// leaving, without a message, and the new balance stays; a number the amount columns cannot
// hold is refused by the save with the box's name.
TEST_P(ReceivePaymentTest, AmountBoxesReadOneWayAndTheirColumnsRange)
{
    pick(acme, other, QDate(2025, 4, 2));
    pickMethod("Cash");
    for (const char* name : {"txtPaymentAmount", "txtAdjustments"}) {
        for (const char* text : {"$100", "(5)", "1,234.5", "2,5", "-.25", "12,345.5"}) {
            SCOPED_TRACE(std::string(name) + " " + text);
            typeAndLeave("txtPaymentAmount", s("0"));
            typeAndLeave("txtAdjustments", s("0"));
            typeAndLeave(name, s(text));
            const std::optional<double> reading = testsupport::typedReading(s(text));
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(boxText(name), reading ? s(text) : s("0"));
            EXPECT_EQ(boxText("txtNewBalance"), text::formatNumber(100 - reading.value_or(0), text::formats::Amount));
        }
    }
    typeAndLeave("txtAdjustments", s("0"));
    typeAndLeave("txtPaymentAmount", s("9999999999999999999"));
    save();
    testsupport::expectOneMessage(
        messages, s("Payment Amount is out of range: it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999."),
        s("Invalid Entry"), toolkit::Icon::Exclamation);
    messages.clear();
    typeAndLeave("txtPaymentAmount", s("1"));
    typeAndLeave("txtAdjustments", s("-1,000,000,000,000,000"));
    save();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(s("Adjustment is out of range"))) << messages.last().text.toStdString();
    EXPECT_EQ(count(s("Payments")), 0);

    messages.clear();
    typeAndLeave("txtAdjustments", s("1,000"));
    save();
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    const QVariantMap p = row(s("SELECT * FROM Payments"));
    EXPECT_DOUBLE_EQ(db::toNumber(p["amount"]), 1);
    EXPECT_DOUBLE_EQ(db::toNumber(p["adjustment"]), 1000);
}

TEST_P(ReceivePaymentTest, AFailureRollsThePaymentBack)
{
    pick(acme, other, QDate(2025, 4, 2));
    pickMethod("Cash");
    typeAndLeave("txtPaymentAmount", s("5"));
    const QStringList before = snapshot();
    // Fail the status update after the payment row was written.
    db::setStatementHook([](const QString& sql) {
        if (sql.contains(s("UPDATE Orders")))
            throw db::DbError("injected failure");
    });
    save();
    db::setStatementHook({});
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(boxText("txtPaymentAmount"), s("5")) << "every box stays";
}

INSTANTIATE_DB_TEST(ReceivePaymentTest);
