// The order navigator's printouts: each condition alone and together, the status names and
// the order-number pattern as bound values, whole days, and one row per line or shipment.
#include "DocumentFixture.h"

#include "reports/Documents.h"
#include "reports/ReportFrame.h"
#include "sales/OrderSearch.h"

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Five orders that differ in customer, number, date, status and rep, with helpers that run a
// printout and reduce it to the order IDs of its rows.
class OrderSearchTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (IsSkipped())
            return;
        rep1 = insertRow(QStringLiteral("User"), {{"Name", "Rita"}, {"Username", "rita"}, {"SalesRep", 1}});
        rep2 = insertRow(QStringLiteral("User"), {{"Name", "Sam"}, {"Username", "sam"}, {"SalesRep", 1}});
        acme = insertRow(QStringLiteral("Customer"), {{"Name", "Acme"}});
        bell = insertRow(QStringLiteral("Customer"), {{"Name", "bell"}});
        // Orders a and d share customer and number, so only their IDs can separate them. By date d
        // would come first, which shows that the date does not decide.
        a = order(acme, "PO-11", QDateTime(QDate(2026, 3, 1), QTime(10, 0)), "Open", rep1);
        // The late hour on 5 March checks that a range ending that day covers all of it; order c
        // sits at midnight of the same day.
        b = order(bell, "X_1", QDateTime(QDate(2026, 3, 5), QTime(15, 30)), "Void", rep2);
        // Has no customer, so it drops out if the printout's statement joins customers strictly.
        c = order(QVariant(), "Z%9", QDateTime(QDate(2026, 3, 5), QTime(0, 0)), "Fully Shipped", rep1);
        d = order(acme, "PO-11", QDateTime(QDate(2026, 2, 1), QTime(9, 0)), "Partially Shipped", rep2);
        // Its status is outside the four the search knows, and it has no rep: it must appear when
        // no condition is set and cannot be reached by its status name.
        e = order(bell, "L1", QDateTime(QDate(2026, 1, 1), QTime(9, 0)), "Legacy", QVariant());
        for (int row : {2, 1})
            insertKeyless(QStringLiteral("OrderItems"), {{"OrderID", a}, {"Row", row}, {"ItemName", "Line"}, {"Quantity", row}});
        insertKeyless(QStringLiteral("OrderItems"), {{"OrderID", c}, {"Row", 1}, {"ItemName", "Only"}, {"Quantity", 1}});
        // Three shipments against two lines give order a a different number of rows in the short
        // and the long form.
        for (int i = 0; i < 3; ++i)
            shipments << insertRow(QStringLiteral("Shipment"), {{"OrderID", a}, {"TrackNumber", QStringLiteral("T%1").arg(i)}});
    }

    // Customer and rep are variants so that an order can be stored without them.
    qint64 order(const QVariant& customer, const char* number, const QDateTime& date, const char* status, const QVariant& rep)
    {
        return insertRow(QStringLiteral("Orders"), {{"CustomerID", customer}, {"OrderNumber", number}, {"OrderDate", date},
                                                    {"Status", status}, {"SalesRepID", rep}, {"Total", 10.0}});
    }

    // The order IDs of the printout's rows, in their order.
    QList<qint64> longRows(const QString& customer, const QString& number, const QString& statuses, int useDates,
                           const QDate& from, const QDate& to, const QString& rep)
    {
        reports::PrintOrderSearchLong(customer, number, statuses, useDates, from, to, rep);
        // The long form carries the order ID at position 13 and has one row per order line, so an
        // ID repeats for an order with several lines.
        return ids(13, QStringLiteral("crptSalesOrderNavReport"));
    }

    QList<qint64> shortRows(const QString& customer, const QString& number, const QString& statuses, int useDates,
                            const QDate& from, const QDate& to, const QString& rep)
    {
        reports::PrintOrderSearchShort(customer, number, statuses, useDates, from, to, rep);
        // Here the order ID comes first, and an ID repeats once per shipment.
        return ids(0, QStringLiteral("crptSalesOrderNavShortReport"));
    }

    QList<qint64> ids(int position, const QString& definition)
    {
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : messages.last().text.toStdString());
        QList<qint64> out;
        // The definition's name is checked before any value is read: the two forms keep the order
        // ID at different positions, so a wrong report would yield wrong numbers rather than an
        // obvious failure.
        if (!shownReport() || shownReport()->name() != definition) {
            ADD_FAILURE() << "not shown: " << definition.toStdString();
            return out;
        }
        for (const auto& row : shownReport()->rows())
            out << db::toId(row.value(position));
        return out;
    }

    qint64 rep1 = 0, rep2 = 0, acme = 0, bell = 0, a = 0, b = 0, c = 0, d = 0, e = 0;
    QList<qint64> shipments;
    // A null date, passed wherever the date condition is off.
    const QDate none;
};

}  // namespace

TEST_P(OrderSearchTest, WithoutConditionsEveryOrderInCustomerThenNumberOrderTheOneWithoutACustomerFirst)
{
    // Six rows: one for c, two for the lines of a, and one each for d, e and b, which have no
    // lines. Within bell, L1 comes before X_1.
    EXPECT_EQ(longRows("", "", "", 0, none, none, ""), (QList<qint64> {c, a, a, d, e, b}))
        << "no customer first; Acme's two PO-11 apart by ID, lines together; bell without regard to case";
    const auto& rows = shownReport()->rows();
    EXPECT_EQ(db::toId(rows[1].value(14)), 1) << "lines by number";
    EXPECT_EQ(db::toId(rows[2].value(14)), 2);
    EXPECT_TRUE(rows[3].value(14).isNull()) << "an order without lines: one row, empty line columns";
    EXPECT_TRUE(rows[0].value(1).isNull()) << "no customer name";
    EXPECT_TRUE(pdfText(shownReport()->pages()).contains(QStringLiteral("Oak Furniture"))) << "the short header";

    // Seven rows, since a now counts three times, once per shipment. Its rows are therefore at 1
    // to 3, which the loop below relies on.
    EXPECT_EQ(shortRows("", "", "", 0, none, none, ""), (QList<qint64> {c, a, a, a, d, e, b}));
    const auto& shortRowsShown = shownReport()->rows();
    QList<qint64> shipmentIds;
    for (int i = 1; i <= 3; ++i)
        shipmentIds << db::toId(shortRowsShown[i].value(19));
    EXPECT_EQ(shipmentIds, shipments) << "the second ID is the shipment's";
    EXPECT_TRUE(shortRowsShown[0].value(19).isNull()) << "an order without shipments: empty shipment columns";
    QStringList shown = shownReport()->pages()[0].textsOf(QStringLiteral("fldShipmentID"));
    // Orders without shipments can leave blank texts on the page. A null string equals an empty
    // one, so this removes them and keeps the three real IDs.
    shown.removeAll(QString());
    EXPECT_EQ(shown, (QStringList {QString::number(shipments[0]), QString::number(shipments[1]), QString::number(shipments[2])}))
        << "the layout shows the shipment's ID, not the order's";
}

TEST_P(OrderSearchTest, EachConditionAloneAndTogether)
{
    const QString acmeId = QString::number(acme), rep1Id = QString::number(rep1);
    // Customer and rep are given as text and the statuses as one quoted, comma-separated list, the
    // form in which the printouts take them.
    struct Case {
        const char* what;
        QString customer, number, statuses;
        int useDates;
        QDate from, to;
        QString rep;
        QList<qint64> orders;  // distinct, in order
    };
    const QDate march1(2026, 3, 1), march5(2026, 3, 5);
    // From 1 to 5 March, c, a and b match; d is from February and e from January. The doubled
    // quotes make one single status name, Open' OR '1'='1, which no order has. Text that is no
    // customer ID finds nothing instead of dropping the condition. In the last case a fails on the
    // rep alone, which leaves d.
    const QList<Case> cases {
        {"customer", acmeId, "", "", 0, none, none, "", {a, d}},
        {"unknown customer text", "x1", "", "", 0, none, none, "", {}},
        {"one status", "", "", "'Void'", 0, none, none, "", {b}},
        {"two statuses", "", "", "'Open','Fully Shipped'", 0, none, none, "", {c, a}},
        {"a status outside the four", "", "", "'Legacy'", 0, none, none, "", {}},
        {"a quote in a status name", "", "", "'Open'' OR ''1''=''1'", 0, none, none, "", {}},
        {"dates: whole days, the last included", "", "", "", 1, march1, march5, "", {c, a, b}},
        {"one day", "", "", "", 1, march5, march5, "", {c, b}},
        {"from after to", "", "", "", 1, march5, march1, "", {}},
        {"date flag 2 applies none", "", "", "", 2, march5, march5, "", {c, a, d, e, b}},
        {"order number anywhere, any case", "", "o-1", "", 0, none, none, "", {a, d}},
        {"a percent sign matches any run", "", "P%1", "", 0, none, none, "", {a, d}},
        {"an underscore matches one character", "", "X_", "", 0, none, none, "", {b}},
        {"sales rep", "", "", "", 0, none, none, rep1Id, {c, a}},
        {"together", acmeId, "po", "'Open','Partially Shipped'", 1, QDate(2026, 2, 1), march1, QString::number(rep2), {d}},
    };
    for (const Case& k : cases) {
        QList<qint64> got = longRows(k.customer, k.number, k.statuses, k.useDates, k.from, k.to, k.rep);
        // Removes adjacent repeats only, which is enough because an order's rows stand together.
        // An order split across the list would remain twice and fail the comparison.
        got.erase(std::unique(got.begin(), got.end()), got.end());
        EXPECT_EQ(got, k.orders) << k.what;
        QList<qint64> shortGot = shortRows(k.customer, k.number, k.statuses, k.useDates, k.from, k.to, k.rep);
        shortGot.erase(std::unique(shortGot.begin(), shortGot.end()), shortGot.end());
        EXPECT_EQ(shortGot, k.orders) << k.what << " (short)";
    }
}

// Runs the same criteria through the navigator's search and both printouts, so the two cannot
// drift apart in what they select.
TEST_P(OrderSearchTest, ThePrintoutsListTheOrdersOfTheNavigatorsSearch)
{
    struct Case {
        sales::OrderCriteria criteria;
        QString statusText;
    };
    sales::OrderCriteria all, byCustomer, byStatus, byDates, byNumber, byRep;
    byCustomer.customerId = acme;
    byStatus.statuses = {QStringLiteral("Open"), QStringLiteral("Void")};
    byDates.useDates = true;
    byDates.from = QDate(2026, 3, 1);
    byDates.to = QDate(2026, 3, 5);
    // The underscore stands for any one character before a 1, so PO-11, X_1 and L1 match and Z%9
    // does not.
    byNumber.orderNumber = QStringLiteral("_1");
    byRep.salesRepId = rep2;
    for (const sales::OrderCriteria& c : {all, byCustomer, byStatus, byDates, byNumber, byRep}) {
        QList<qint64> grid;
        for (const QStringList& row : sales::searchOrders(conn(), c))
            grid << row.value(0).toLongLong();
        // An ID of 0 means no condition in the criteria; the printouts express the same with an
        // empty text.
        const QString customer = c.customerId ? QString::number(c.customerId) : QString();
        const QString rep = c.salesRepId ? QString::number(c.salesRepId) : QString();
        for (const bool longForm : {true, false}) {
            QList<qint64> printed = longForm ? longRows(customer, c.orderNumber, sales::statusListText(c.statuses),
                                                        c.useDates ? 1 : 0, c.from, c.to, rep)
                                             : shortRows(customer, c.orderNumber, sales::statusListText(c.statuses),
                                                         c.useDates ? 1 : 0, c.from, c.to, rep);
            printed.erase(std::unique(printed.begin(), printed.end()), printed.end());
            // Only the set of orders is compared, not the order of rows. The grid keeps its
            // repeats, so an order listed twice there would fail.
            QList<qint64> sortedGrid = grid;
            std::sort(sortedGrid.begin(), sortedGrid.end());
            std::sort(printed.begin(), printed.end());
            EXPECT_EQ(printed, sortedGrid) << (longForm ? "long" : "short");
        }
    }
}

// The short printout writes the requested ship date as every other date of the reports.
TEST_P(OrderSearchTest, TheShortPrintoutWritesTheRequestedDateAsADate)
{
    // None of the fixture's orders has a requested date, so it is set here for a alone.
    db::exec(conn(), QStringLiteral("UPDATE Orders SET RequestedShipDate = ? WHERE ID = ?"), {QDate(2026, 3, 20), a});
    shortRows(QString::number(acme), QString(), QString(), 0, none, none, QString());
    // All texts of the page are joined, so the check does not depend on which object prints the
    // date.
    const QStringList texts = shownReport()->pages()[0].texts();
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("03/20/2026"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("2026-03-20")));
}

// The short printout's rows carry two IDs, the order's first and the shipment's last; the
// orders are grouped by the order's: one heading per order, however many shipments it has (a
// has three) and whether it has any (the others have none).
TEST_P(OrderSearchTest, TheShortPrintoutHeadsEachOrderOnce)
{
    shortRows(QString(), QString(), QString(), 0, none, none, QString());
    QStringList headings;
    // Collected over every page, so a heading repeated after a page break would be counted too.
    for (const reportengine::Page& page : shownReport()->pages().list)
        headings << page.textsOf(QStringLiteral("grpOrderNumber"));
    // Seven rows give five headings. The two PO-11 next to each other belong to a and d; grouping
    // by number instead of ID would merge them into one.
    EXPECT_EQ(headings.join(QLatin1Char('|')).toStdString(), "Z%9|PO-11|PO-11|L1|X_1");
}

// An order number searched with a backslash finds the number holding it, on both engines.
TEST_P(OrderSearchTest, ABackslashInTheOrderNumberMeansItself)
{
    const qint64 slashed = order(acme, "A\\7", QDateTime(QDate(2026, 3, 2), QTime(9, 0)), "Open", rep1);
    // The decoy: if the backslash were taken as an escape character, the search for A\7 would find
    // this order and miss the other.
    order(acme, "A7", QDateTime(QDate(2026, 3, 2), QTime(9, 0)), "Open", rep1);
    sales::OrderCriteria byNumber;
    byNumber.orderNumber = QStringLiteral("A\\7");
    QList<qint64> grid;
    for (const QStringList& row : sales::searchOrders(conn(), byNumber))
        grid << row.value(0).toLongLong();
    EXPECT_EQ(grid, QList<qint64> {slashed});
    EXPECT_EQ(shortRows(QString(), byNumber.orderNumber, QString(), 0, none, none, QString()), QList<qint64> {slashed});
}

INSTANTIATE_DB_TEST(OrderSearchTest);

namespace {
// Adds no rows of its own; the test inserts all it needs.
class ItemOpenOrdersTest : public DocumentTest {};
}  // namespace

TEST_P(ItemOpenOrdersTest, TheItemsLinesStillOpenVoidOrdersIncludedUnderItsName)
{
    const qint64 item = insertRow(QStringLiteral("Item"), {{"Name", "Oak Chair"}});
    const qint64 other = insertRow(QStringLiteral("Item"), {{"Name", "Pine Chair"}});
    const qint64 acme = insertRow(QStringLiteral("Customer"), {{"Name", "Acme"}});
    const qint64 rep = insertRow(QStringLiteral("User"), {{"Name", "Rita"}, {"Username", "rita"}});
    QList<qint64> orders;
    // All four orders share customer, rep and number, so only the status and the lines below can
    // make a difference.
    for (const char* status : {"Open", "Void", "Fully Shipped", "Open"})
        orders << insertRow(QStringLiteral("Orders"),
                            {{"Status", status}, {"CustomerID", acme}, {"SalesRepID", rep}, {"OrderNumber", "C-1"}});
    const auto line = [&](qint64 order, int row, qint64 itemId, double qty, const QVariant& shipped) {
        // Every line is named Oak Chair, even the one of the other item, so the report can only
        // tell them apart by item ID.
        insertKeyless(QStringLiteral("OrderItems"), {{"OrderID", order}, {"Row", row}, {"ItemID", itemId},
                                                     {"ItemName", "Oak Chair"}, {"Quantity", qty}, {"Shipped", shipped}});
    };
    line(orders[0], 1, item, 5, 2);          // 3 open
    line(orders[0], 2, other, 5, 0);         // another item
    line(orders[1], 1, item, 4, 0);          // void order: listed
    line(orders[2], 1, item, 2, 2);          // nothing open
    line(orders[3], 1, item, 6, QVariant()); // shipped empty: not listed
    // Shares its order with the line above that is left out, so lines are judged one by one. Being
    // listed at -2 means the test is for a quantity other than zero, not above it.
    line(orders[3], 2, item, 1, 3);          // over-shipped: -2 open, listed

    reports::ShowItemOpenOrders(item, QStringLiteral("Oak Chair"));
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptItemNavSOReport"));
    QStringList got;
    // Each row is reduced to order ID, open quantity and rep name, for example 5 ordered less 2
    // shipped gives 3 for the first order.
    for (const auto& row : shownReport()->rows())
        got << QStringLiteral("%1:%2:%3").arg(db::toId(row[0])).arg(db::toNumber(row[5])).arg(row[16].toString());
    EXPECT_EQ(got, (QStringList {QStringLiteral("%1:3:Rita").arg(orders[0]), QStringLiteral("%1:4:Rita").arg(orders[1]),
                                 QStringLiteral("%1:-2:Rita").arg(orders[3])}));
    const reportengine::Page& page = shownReport()->pages()[0];
    EXPECT_EQ(page.textsOf(QStringLiteral("ItemText")), QStringList {"Oak Chair"});
    EXPECT_EQ(page.textsOf(reportengine::headerObject::CompanyName), QStringList {"Oak Furniture"}) << "the listing header";

    // An ID beyond the two items inserted here: the report still opens, with no rows and without a
    // message.
    reports::ShowItemOpenOrders(other + 100, QStringLiteral("None"));
    EXPECT_EQ(shownReport()->rows().size(), 0);
    EXPECT_TRUE(messages.empty());
}

// A parameterized suite runs only once it is instantiated, so this second fixture needs its own
// line.
INSTANTIATE_DB_TEST(ItemOpenOrdersTest);
