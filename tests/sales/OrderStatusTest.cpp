// The order status recalculation.
#include "support/OrderFixtures.h"
#include "sales/OrderStatus.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>

#include <cmath>

using namespace orderfixtures;
using testsupport::DbTest;

namespace {

// Runs sales::UpdateOrderStatus against rows in a test database and reads back what it left in
// Orders.Status and OrderItems.Shipped. writeOrder turns a list of line cases into order lines and
// shipments, and status and shipped fetch the result. Every line starts with a Shipped of 42, so a
// recalculation that did not happen shows up. Most tests also write a second order first and check
// at the end that the call did not reach it.
const QDate kDate(2023, 5, 10);

struct LineCase {
    QVariant quantity;         // ordered; may be NULL
    // An entry's index decides which shipment it goes into. An empty list writes no shipment line
    // for this line, while {0} writes one with quantity 0.
    QList<double> shipments;   // the line's quantity in each shipment
};

struct StatusCase {
    const char* name;
    QVariant startStatus;
    QList<LineCase> lines;
    const char* expected;
};

QVariant q(double v) { return v; }

class OrderStatusTest : public DbTest {
protected:
    // Writes an order with its lines (each with a stale Shipped) and its shipments.
    qint64 writeOrder(const QVariant& status, const QList<LineCase>& lines)
    {
        const qint64 orderID = addOrder(conn(), kDate, status);
        qsizetype shipments = 0;
        for (int i = 0; i < lines.size(); ++i) {
            addLine(conn(), orderID, i + 1, db::nullInt(), lines[i].quantity, q(42));
            // The longest list sets the number of shipments. The counter is a qsizetype because
            // std::max needs both arguments of one type.
            shipments = std::max(shipments, lines[i].shipments.size());
        }
        for (qsizetype s = 0; s < shipments; ++s) {
            const qint64 shipmentID = addShipment(conn(), orderID);
            for (int i = 0; i < lines.size(); ++i)
                if (s < lines[i].shipments.size())
                    addShipmentLine(conn(), shipmentID, orderID, i + 1, lines[i].shipments[s]);
        }
        return orderID;
    }

    QVariant status(qint64 orderID)
    {
        return db::scalar(conn(), QStringLiteral("SELECT Status FROM Orders WHERE ID = ?"), {orderID});
    }

    QList<double> shipped(qint64 orderID)
    {
        QList<double> out;
        // Sorting by Row keeps the result in step with the line cases, since writeOrder numbers
        // the rows from 1 in list order. An empty Shipped becomes NaN, which equals nothing and so
        // fails the comparisons.
        QSqlQuery r = db::exec(conn(), QStringLiteral("SELECT Shipped FROM OrderItems WHERE OrderID = ? ORDER BY Row"),
                               {orderID});
        while (r.next())
            out << stored(r.value(0)).value_or(std::nan(""));
        return out;
    }

    // Another order, written first, that no call of a test may touch.
    qint64 writeBystander() { return writeOrder(QStringLiteral("Open"), {{q(5), {5}}}); }

    void expectBystanderUntouched(qint64 id)
    {
        // This order has 5 of 5 shipped, so a recalculation would make it Fully Shipped with a
        // Shipped of 5. Open and 42 therefore show that none took place.
        EXPECT_EQ(status(id).toString(), QStringLiteral("Open"));
        EXPECT_EQ(shipped(id), QList<double>{42});
    }
};

TEST_P(OrderStatusTest, StatusFollowsTheShipmentsLineByLine)
{
    const QVariant null = db::nullNumber();
    const QString open = QStringLiteral("Open");
    // The rules behind the table: if every line's shipped sum equals its quantity, the order is
    // Fully Shipped, even with no lines or with zeros. Otherwise it is Open when every sum is 0,
    // and Partially Shipped in the rest, over-shipped and negative sums included. An empty
    // quantity counts as 0. Equality has a tolerance, since 0.1 + 0.2 is not exactly 0.3 in
    // binary, but 0.0001 short is still short. The start status has no say: Void is replaced too.
    const StatusCase cases[] = {
        {"no lines", open, {}, "Fully Shipped"},
        {"all quantities 0, nothing shipped", open, {{q(0), {}}, {q(0), {}}}, "Fully Shipped"},
        {"nothing shipped", open, {{q(5), {}}}, "Open"},
        {"a shipment line of quantity 0", open, {{q(5), {0}}}, "Open"},
        {"part shipped", open, {{q(5), {2}}}, "Partially Shipped"},
        {"shipped in two shipments", open, {{q(5), {2, 3}}, {q(1), {1}}}, "Fully Shipped"},
        {"one line done, one not begun", open, {{q(5), {5}}, {q(3), {}}}, "Partially Shipped"},
        {"over-shipped", open, {{q(5), {6}}}, "Partially Shipped"},
        {"over-shipped beside a done line", QStringLiteral("Fully Shipped"), {{q(5), {5}}, {q(2), {3}}},
         "Partially Shipped"},
        {"negative shipped sum", open, {{q(5), {-1}}}, "Partially Shipped"},
        {"shipments cancelling out", QStringLiteral("Partially Shipped"), {{q(5), {2, -2}}}, "Open"},
        {"2.5 against 2.5", open, {{q(2.5), {2.5}}}, "Fully Shipped"},
        {"0.3 against 0.1 + 0.2", open, {{q(0.3), {0.1, 0.2}}}, "Fully Shipped"},
        {"2.5 against 2.4999", open, {{q(2.5), {2.4999}}}, "Partially Shipped"},
        {"empty quantity, nothing shipped", open, {{null, {}}}, "Fully Shipped"},
        {"empty quantity, something shipped", open, {{null, {1}}}, "Partially Shipped"},
        {"a Void order fully shipped", QStringLiteral("Void"), {{q(5), {5}}}, "Fully Shipped"},
        {"a Void order never shipped", QStringLiteral("Void"), {{q(5), {}}}, "Open"},
        {"an order without a status", db::nullText(), {{q(5), {1}}}, "Partially Shipped"},
    };

    const qint64 bystander = writeBystander();
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 orderID = writeOrder(c.startStatus, c.lines);
        sales::UpdateOrderStatus(orderID);

        EXPECT_EQ(status(orderID).toString(), QString::fromLatin1(c.expected));
        QList<double> expectedShipped;
        // The expected Shipped is the plain sum over the shipments, whatever the status: {2, -2}
        // must replace the 42 with 0.
        for (const LineCase& line : c.lines) {
            double sum = 0;
            for (double s : line.shipments)
                sum += s;
            expectedShipped << sum;
        }
        const QList<double> actual = shipped(orderID);
        // Ends the test on a wrong row count, before the loop could index past the end of a list.
        ASSERT_EQ(actual.size(), expectedShipped.size());
        for (qsizetype i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expectedShipped[i], 1e-9) << "line " << i + 1;
    }
    expectBystanderUntouched(bystander);
}

TEST_P(OrderStatusTest, WithoutAnOrderIDTheOrderIsFoundThroughTheInvoice)
{
    const qint64 bystander = writeBystander();
    const qint64 orderID = writeOrder(QStringLiteral("Open"), {{q(4), {4}}, {q(2), {1}}});
    const qint64 shipmentID = db::toId(db::scalar(conn(), QStringLiteral("SELECT MIN(ID) FROM Shipment WHERE OrderID = ?"), {orderID}));
    const qint64 invoiceID = addInvoice(conn(), shipmentID, orderID);

    // An order ID of 0 makes the function take the order from the invoice.
    sales::UpdateOrderStatus(0, invoiceID);

    EXPECT_EQ(status(orderID).toString(), QStringLiteral("Partially Shipped"));
    EXPECT_EQ(shipped(orderID), (QList<double>{4, 1}));
    expectBystanderUntouched(bystander);
}

TEST_P(OrderStatusTest, AnInvoiceThatLeadsToNoOrderChangesNothing)
{
    const qint64 bystander = writeBystander();
    const qint64 orphan = addInvoice(conn(), 0, db::nullInt());

    sales::UpdateOrderStatus(0, orphan);
    sales::UpdateOrderStatus(0, orphan + 1000);  // no such invoice
    sales::UpdateOrderStatus(0, 0);

    expectBystanderUntouched(bystander);
}

TEST_P(OrderStatusTest, RunsOnTheConnectionItIsGiven)
{
    const qint64 orderID = writeOrder(QStringLiteral("Open"), {{q(3), {3}}});
    // A default-constructed QSqlDatabase is invalid, so a statement sent through the shared
    // connection would fail and leave the status at Open.
    MainMod::g_Connection = QSqlDatabase();  // the shared connection is not used
    sales::UpdateOrderStatus(orderID, 0, conn());
    EXPECT_EQ(status(orderID).toString(), QStringLiteral("Fully Shipped"));
}

INSTANTIATE_DB_TEST(OrderStatusTest);

}  // namespace
