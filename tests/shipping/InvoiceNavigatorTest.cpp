// The invoice navigator: the search criteria, the payments of an invoice, deleting a payment
// and previewing an invoice, on both engines.
#include "ShippingFixture.h"

#include "shipping/frmInvoiceNavigator.h"
#include "support/SlowFill.h"

#include <QGroupBox>

using namespace shippingtest;

class InvoiceNavigatorTest : public ShippingFixture {
protected:
    void SetUp() override
    {
        ShippingFixture::SetUp();
        if (IsSkipped())
            return;
        const qint64 order = addOrder(acme, s("I-1"), {{1, "Bolt", 2, 10}});
        const qint64 shipment = addShipment(order, 0, 0, {{1, 1}});
        const auto invoiceOf = [&](qint64 customer, const QDate& date, double total) {
            return insertRow(s("Invoice"), {{"ShipmentID", shipment}, {"OrderID", order}, {"CustomerID", customer},
                                            {"InvoiceDate", date}, {"DueDate", date.addDays(30)}, {"Subtotal", total},
                                            {"Freight", 0.0}, {"Miscellaneous", 0.0}, {"Tax", 0.0}, {"Total", total},
                                            {"TermsName", s("Net 30")}, {"MemoField", s("memo")}});
        };
        boltInvoice = invoiceOf(bolt, QDate(2025, 5, 1), 40);
        acmeLate = invoiceOf(acme, QDate(2025, 5, 20), 1234.5);
        acmeEarly = invoiceOf(acme, QDate(2025, 5, 2), 10);
        pay1 = insertRow(s("Payments"), {{"InvoiceID", acmeLate}, {"EnteredDate", QDate(2025, 6, 1)}, {"Amount", 100.0},
                                         {"Adjustment", 0.0}, {"Method", s("Check")}, {"CheckNum", s("55")},
                                         {"EnteredBy", s("amy")}});
        pay2 = insertRow(s("Payments"), {{"InvoiceID", acmeLate}, {"EnteredDate", QDate(2025, 6, 2)}, {"Amount", 5.0},
                                         {"Adjustment", 1.5}, {"Method", s("Cash")}});
        nav = toolkit::openWindow<shipping::frmInvoiceNavigator>();
        ASSERT_TRUE(nav);
    }

    template <class T>
    T* at(const char* name) const
    {
        T* found = nav->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    grid::FlexGrid* invoices() const { return at<grid::FlexGrid>("vsfgInvoices"); }
    grid::FlexGrid* payments() const { return at<grid::FlexGrid>("vsfgPayments"); }
    QStringList colTexts(grid::FlexGrid* g, int col) const
    {
        QStringList texts;
        for (int r = 1; r < g->Rows(); ++r)
            texts << g->TextMatrix(r, col);
        return texts;
    }
    void press(const char* name) const { QTest::mouseClick(at<QPushButton>(name), Qt::LeftButton); }
    QString id(qint64 v) const { return QString::number(v); }

    qint64 boltInvoice = 0, acmeLate = 0, acmeEarly = 0, pay1 = 0, pay2 = 0;
    shipping::frmInvoiceNavigator* nav = nullptr;
};

TEST_P(InvoiceNavigatorTest, CriteriaAloneAndTogether)
{
    EXPECT_EQ(nav->windowTitle(), s("Invoice Navigator"));
    EXPECT_EQ(invoices()->Rows(), 0);
    auto* numbers = at<toolkit::IdCombo>("cmbInvoice");
    EXPECT_EQ(numbers->List(0), id(acmeEarly)) << "highest number first";
    EXPECT_EQ(numbers->ListCount(), 3);

    const struct {
        const char* label;
        int customer;        // list index, -1 none
        qint64 invoice;      // 0 none
        bool dates;
        QDate from, to;
        QStringList expected;
    } cases[] = {
        {"none: by customer, then number", -1, 0, false, {}, {}, {id(acmeLate), id(acmeEarly), id(boltInvoice)}},
        {"customer", 1, 0, false, {}, {}, {id(boltInvoice)}},
        {"invoice number", -1, acmeEarly, false, {}, {}, {id(acmeEarly)}},
        {"customer and another customer's invoice", 1, acmeEarly, false, {}, {}, {}},
        {"both ends included", -1, 0, true, QDate(2025, 5, 1), QDate(2025, 5, 2), {id(acmeEarly), id(boltInvoice)}},
        {"one day", -1, 0, true, QDate(2025, 5, 20), QDate(2025, 5, 20), {id(acmeLate)}},
        {"start after end", -1, 0, true, QDate(2025, 5, 20), QDate(2025, 5, 1), {}},
        {"all together", 0, acmeLate, true, QDate(2025, 5, 1), QDate(2025, 5, 31), {id(acmeLate)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        at<toolkit::IdCombo>("cmbCustomer")->setListIndex(c.customer);
        if (c.invoice)
            numbers->selectText(id(c.invoice));
        else
            numbers->setListIndex(-1);
        at<QCheckBox>("chkDate")->setChecked(c.dates);
        if (c.dates) {
            at<QDateEdit>("dtStartDate")->setDate(c.from);
            at<QDateEdit>("dtEndDate")->setDate(c.to);
        }
        press("btnFind");
        EXPECT_EQ(colTexts(invoices(), 0), c.expected);
        EXPECT_EQ(payments()->Rows(), 0);
    }

    // The 13 columns with their formats.
    press("btnClear");
    press("btnFind");
    ASSERT_EQ(invoices()->Cols(), 13);
    EXPECT_EQ(invoices()->TextMatrix(0, 12), s("Memo"));
    EXPECT_EQ(invoices()->TextMatrix(1, 1), s("Acme Corp"));
    EXPECT_EQ(invoices()->DisplayText(1, 2), s("05/20/2025"));
    EXPECT_EQ(invoices()->DisplayText(1, 3), s("06/19/2025"));
    EXPECT_EQ(invoices()->DisplayText(1, 8), s("$1,234.5"));
    EXPECT_EQ(invoices()->TextMatrix(1, 9), s("Net 30"));
}

TEST_P(InvoiceNavigatorTest, ChoosingAnInvoiceListsItsPaymentsUnderItsCaption)
{
    press("btnFind");
    auto* frame = at<QGroupBox>("Frame3");
    EXPECT_EQ(frame->title(), s("Payments"));
    invoices()->setRow(1);
    EXPECT_EQ(frame->title(), s("Invoice %1 Payments").arg(acmeLate));
    ASSERT_EQ(payments()->Rows(), 3);
    EXPECT_EQ(colTexts(payments(), 0), (QStringList {id(pay1), id(pay2)}));
    EXPECT_EQ(payments()->DisplayText(1, 1), s("06/01/2025"));
    EXPECT_EQ(payments()->TextMatrix(1, 5), s("55"));
    EXPECT_EQ(payments()->TextMatrix(2, 5), QString());
    EXPECT_EQ(payments()->TextMatrix(1, 6), s("amy"));
    EXPECT_EQ(payments()->DisplayText(2, 3), s("$1.5"));

    // An invoice without payments: the header alone.
    invoices()->setRow(2);
    EXPECT_EQ(payments()->Rows(), 1);
    EXPECT_EQ(payments()->TextMatrix(0, 0), s("Payment ID"));
    EXPECT_EQ(payments()->TextMatrix(0, 6), s("Entered By"));

    // Clear empties both grids and keeps the caption.
    press("btnClear");
    EXPECT_EQ(invoices()->Rows(), 0);
    EXPECT_EQ(payments()->Rows(), 0);
    EXPECT_EQ(frame->title(), s("Invoice %1 Payments").arg(acmeEarly));
    EXPECT_FALSE(at<QCheckBox>("chkDate")->isChecked());
}

TEST_P(InvoiceNavigatorTest, AFillReadAPageAtATimeGivesTheRowsOfTheOneSearchStatement)
{
    // Customers without a name, with an empty one, one deleted and one in lower case, and an
    // invoice without a customer.
    const auto [nameless, empty, deleted, aardvark] = testsupport::addAwkwardParties(conn(), s("Customer"));
    const auto invoice = [this](const QVariant& customer) {
        insertRow(s("Invoice"), {{"CustomerID", customer}, {"InvoiceDate", QDate(2025, 5, 1)}});
    };
    for (const QVariant& customer : {QVariant(nameless), QVariant(empty), QVariant(deleted), QVariant(), QVariant(aardvark),
                                     QVariant(empty), QVariant(aardvark), QVariant(bolt)})
        invoice(customer);
    const QString oneStatement = s("SELECT i.ID, c.Name FROM Invoice i LEFT JOIN Customer c ON c.ID = i.CustomerID%1 "
                                   "ORDER BY LOWER(COALESCE(c.Name, '')), i.ID");

    testsupport::expectFillsOfOneStatement(conn(), *invoices(), [this] { press("btnFind"); }, {0, 1}, oneStatement,
                                          {
                                              {"customers of names of their own", [] {}, {}},
                                              {"a criterion",
                                               [this] {
                                                   at<QCheckBox>("chkDate")->setChecked(true);
                                                   at<QDateEdit>("dtStartDate")->setDate(QDate(2025, 5, 1));
                                                   at<QDateEdit>("dtEndDate")->setDate(QDate(2025, 5, 2));
                                               },
                                               s(" WHERE i.InvoiceDate >= '2025-05-01' AND i.InvoiceDate < '2025-05-03'")},
                                              {"two customers of one name",
                                               [&] {
                                                   at<QCheckBox>("chkDate")->setChecked(false);
                                                   const qint64 twin = insertRow(s("Customer"), {{"Name", s("ACME CORP")}});
                                                   invoice(twin);
                                                   invoice(acme);
                                               },
                                               {}},
                                          });
}

TEST_P(InvoiceNavigatorTest, DuringALongFillARowShowsItsPaymentsAndANewSearchOrClearLeavesOnlyItsResult)
{
    testsupport::SlowFill slow(1);
    press("btnFind");
    ASSERT_TRUE(invoices()->Filling());
    invoices()->setRow(1);
    EXPECT_EQ(colTexts(payments(), 0), (QStringList {id(pay1), id(pay2)}));
    testsupport::letFillEnd(invoices());
    EXPECT_EQ(colTexts(invoices(), 0), (QStringList {id(acmeLate), id(acmeEarly), id(boltInvoice)}));
    EXPECT_EQ(payments()->Rows(), 3);

    testsupport::clearAndFindAgainDuringFills(*invoices(), [this] { press("btnFind"); }, [this] { press("btnClear"); },
                                              [this] { at<toolkit::IdCombo>("cmbCustomer")->setListIndex(1); });
    EXPECT_EQ(colTexts(invoices(), 0), QStringList {id(boltInvoice)});
}

TEST_P(InvoiceNavigatorTest, DeletePaymentAsksPermissionSelectionAndConfirmation)
{
    const qint64 clerk = addUser(s("clerk"));
    signIn(clerk, s("clerk"));
    press("btnDeletePayment");
    testsupport::expectOneMessage(messages, s("You do not have permission to save this record."), s("Invalid Permission"),
                                  toolkit::Icon::Exclamation);
    grant(clerk, s("Delete Payments"));
    messages.clear();
    press("btnDeletePayment");
    testsupport::expectOneMessage(messages, s("No payment selected."), s("No Payment Selected"), toolkit::Icon::None);
    messages.clear();

    press("btnFind");
    invoices()->setRow(1);
    payments()->setRow(2);
    messages.answerNext(toolkit::Answer::No);
    press("btnDeletePayment");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("Are you sure you want to delete payment ID %1?").arg(pay2));
    EXPECT_EQ(messages.last().title, s("Delete Confirmation"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
    EXPECT_EQ(count(s("Payments")), 2);

    messages.answerNext(toolkit::Answer::Yes);
    press("btnDeletePayment");
    EXPECT_EQ(count(s("Payments")), 1);
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT ID FROM Payments"))), pay1);
    EXPECT_EQ(colTexts(payments(), 0), (QStringList {id(pay1), id(pay2)})) << "still listed until the grid is filled again";
    invoices()->setRow(2);
    invoices()->setRow(1);
    EXPECT_EQ(colTexts(payments(), 0), QStringList {id(pay1)});
}

TEST_P(InvoiceNavigatorTest, PrintInvoiceAsksPermissionThenSelectionThenPreviews)
{
    const qint64 clerk = addUser(s("clerk"));
    signIn(clerk, s("clerk"));
    press("btnPrintInvoice");
    testsupport::expectOneMessage(messages, s("You do not have permission to run this report."), s("Invalid Permission"),
                                  toolkit::Icon::Exclamation);
    grant(clerk, s("Invoice Report"));
    messages.clear();
    press("btnPrintInvoice");
    testsupport::expectOneMessage(messages, s("You must select an Invoice."), s("Invalid Selection"), toolkit::Icon::None);
    EXPECT_TRUE(documents.calls.empty());
    messages.clear();

    press("btnFind");
    invoices()->setRow(3);
    press("btnPrintInvoice");
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(documents.operations(), QStringList {s("PrintInvoice")});
    EXPECT_EQ(documents.calls[0].args, (QVariantList {id(boltInvoice), true, 1}));
}

INSTANTIATE_DB_TEST(InvoiceNavigatorTest);
