// The stock counter rebuild and the main window's command that runs it.
#include "support/OrderFixtures.h"
#include "inventory/InventoryRebuild.h"
#include "session/MainMod.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QSqlQuery>

#include <map>
#include <tuple>

using namespace orderfixtures;
using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

using Number = std::optional<double>;

// Every ItemLocation row by (item, location), and every order line's Shipped by (order, row).
struct Snapshot {
    // The tuple holds Quantity, SpokenFor and OnOrder in that order. Number is an optional, so an
    // empty figure and a stored 0 compare as different.
    std::map<std::pair<qint64, qint64>, std::tuple<Number, Number, Number>> counters;
    std::map<std::pair<qint64, int>, Number> shipped;
    // Counts the rows read, not the map's keys: a second row for the same item and location would
    // overwrite its map entry and show up only here.
    qsizetype counterRows = 0;
    // Compares all three members with exact doubles, so a single changed figure, a figure turned
    // from empty to 0, or an added row makes two snapshots differ.
    bool operator==(const Snapshot&) const = default;
};

// Every test starts from the documents and stale counters that buildFixture stores. A test then
// runs the rebuild and either checks the result against the fixed figures in expectRebuilt, or
// compares two snapshots to prove that nothing moved. A change to the fixture's numbers has to be
// carried into the tables of expectRebuilt.
class InventoryRebuildTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the base SetUp only ends that function, so it has to be asked for here
        // before the database is used.
        if (IsSkipped())
            return;
        buildFixture();
    }

    void TearDown() override
    {
        // grant and the Admin test change static members of MainMod, which would otherwise carry
        // over into the next test.
        MainMod::ResetGlobals();
        DbTest::TearDown();
    }

    // Three locations, three items. The sales side has orders before and after the cut-off,
    // of every status; the purchase side purchase orders of every status. Most stored figures
    // are stale or empty; location 3 has no counter rows at all.
    void buildFixture()
    {
        const QSqlDatabase c = conn();
        const QVariant nullQty = db::nullNumber();
        l1 = addLocation(c, QStringLiteral("Warehouse"));
        l2 = addLocation(c, QStringLiteral("Showroom"));
        l3 = addLocation(c, QStringLiteral("Overflow"));
        i1 = addItem(c, QStringLiteral("Oak table"));
        i2 = addItem(c, QStringLiteral("Oak chair"));
        i3 = addItem(c, QStringLiteral("Lamp"));

        // Before the cut-off: Shipped kept (7, not the 4 shipped), no spoken-for; an empty
        // Shipped still becomes 0.
        oldOrder = addOrder(c, QDate(2009, 12, 31), QStringLiteral("Open"), l1);
        // The last two arguments are the ordered quantity and the stored Shipped. Here 7 is stored
        // and 4 gets shipped below; a rebuild that ignored the cut-off would turn the 7 into 4.
        addLine(c, oldOrder, 1, i1, 10.0, 7.0);
        addLine(c, oldOrder, 2, i2, 3.0, nullQty);
        shipLine(oldOrder, 1, 4.0);

        // Dated on the cut-off itself: counts.
        cutOffOrder = addOrder(c, QDate(2010, 1, 1), QStringLiteral("Open"), l1);
        // This is the only line that counts for the first item at the warehouse: 10 - 3 = 7. The
        // other open lines of that item there belong to orders that are too old, void, undated,
        // deleted or without a status.
        addLine(c, cutOffOrder, 1, i1, 10.0, nullQty);  // shipped 3 -> 7 open
        addLine(c, cutOffOrder, 2, i2, 5.0, 2.0);       // nothing shipped -> 5 open
        addLine(c, cutOffOrder, 3, db::nullInt(), 3.0, 0.0);  // no item: counts nowhere
        shipLine(cutOffOrder, 1, 3.0);

        // At the showroom: an over-shipped line, a fractional one and one without a quantity.
        showroomOrder = addOrder(c, QDate(2015, 6, 1), QStringLiteral("Partially Shipped"), l2);
        addLine(c, showroomOrder, 1, i1, 4.0, 0.0);       // shipped 6 -> -2 open
        addLine(c, showroomOrder, 2, i2, 2.5, nullQty);   // shipped 1.25 -> 1.25 open
        // Row 3 is left out on purpose, so lines have to be matched by their stored row number and
        // not by their position. The missing quantity counts as 0, hence 0 - 1 = -1.
        addLine(c, showroomOrder, 4, i3, nullQty, nullQty);  // shipped 1 -> -1 open
        // Two shipments of the same line: the rebuild has to add them up, 2 + 4 = 6, and not take
        // just one of them.
        shipLine(showroomOrder, 1, 2.0);
        shipLine(showroomOrder, 1, 4.0);
        shipLine(showroomOrder, 2, 1.25);
        shipLine(showroomOrder, 4, 1.0);

        // Refreshed, but counted towards no counter.
        voidOrder = addOrder(c, QDate(2012, 3, 3), QStringLiteral("Void"), l1);
        // Shipped is brought up to 1, yet the 99 still open must not reach the warehouse counter.
        addLine(c, voidOrder, 1, i1, 100.0, 0.0);
        shipLine(voidOrder, 1, 1.0);
        noStatusOrder = addOrder(c, QDate(2012, 3, 4), db::nullText(), l1);
        // The stored 9 has no shipment behind it, so the rebuild sets it to 0 although the order
        // has no status.
        addLine(c, noStatusOrder, 1, i1, 50.0, 9.0);
        noLocationOrder = addOrder(c, QDate(2012, 3, 5), QStringLiteral("Open"), db::nullInt());
        addLine(c, noLocationOrder, 1, i1, 8.0, 0.0);
        // Open quantity at a location without a counter row: no row is made for it.
        overflowOrder = addOrder(c, QDate(2011, 1, 1), QStringLiteral("Open"), l3);
        addLine(c, overflowOrder, 1, i1, 9.0, 0.0);
        // An order without a date is not a recent one: its shipments are not summed and it
        // counts nowhere, but its empty Shipped becomes 0, as does that of a line whose order
        // is gone.
        undatedOrder = addOrder(c, QDate(2012, 3, 6), QStringLiteral("Open"), l1);
        // The order is created with a date like the others and loses it afterwards; only the empty
        // date sets it apart.
        db::exec(c, QStringLiteral("UPDATE Orders SET OrderDate = NULL WHERE ID = ?"), {undatedOrder});
        addLine(c, undatedOrder, 1, i1, 5.0, nullQty);
        shipLine(undatedOrder, 1, 2.0);
        goneOrder = addOrder(c, QDate(2012, 3, 7), QStringLiteral("Open"), l1);
        addLine(c, goneOrder, 1, i1, 6.0, nullQty);
        shipLine(goneOrder, 1, 1.0);
        // The order line outlives its order: expectRebuilt still looks it up and expects 0, not
        // the 1 that was shipped.
        db::exec(c, QStringLiteral("DELETE FROM Orders WHERE ID = ?"), {goneOrder});

        // Purchase orders of every status.
        const qint64 open = addPurchaseOrder(c, QStringLiteral("Open"), l1);
        // The last two arguments are the ordered and the received quantity, and the difference is
        // what counts as on order: 10 - 4 = 6.
        addPurchaseLine(c, open, 1, i1, 10.0, 4.0);      // 6
        addPurchaseLine(c, open, 2, i2, 3.0, nullQty);   // 3
        const qint64 closed = addPurchaseOrder(c, QStringLiteral("Closed"), l1);
        addPurchaseLine(c, closed, 1, i1, 5.0, 5.0);     // 0
        // A closed purchase order still counts with what was not received, so this line alone
        // gives the lamp its 2 on order at the warehouse.
        addPurchaseLine(c, closed, 2, i3, 4.0, 2.0);     // 2 still on order
        const qint64 voided = addPurchaseOrder(c, QStringLiteral("Void"), l1);
        addPurchaseLine(c, voided, 1, i1, 100.0, 0.0);
        const qint64 noStatus = addPurchaseOrder(c, db::nullText(), l1);
        addPurchaseLine(c, noStatus, 1, i1, 50.0, 0.0);
        const qint64 showroom = addPurchaseOrder(c, QStringLiteral("Open"), l2);
        addPurchaseLine(c, showroom, 1, i1, 2.0, 5.0);       // received beyond: -3
        addPurchaseLine(c, showroom, 2, i2, nullQty, 1.0);   // -1
        const qint64 overflow = addPurchaseOrder(c, QStringLiteral("Open"), l3);
        addPurchaseLine(c, overflow, 1, i1, 7.0, 0.0);

        // The counters as they stand: stale, empty, or right by chance.
        addItemLocation(c, i1, l1, 20.0, 999.0, nullQty);
        addItemLocation(c, i2, l1, nullQty, nullQty, 5.0);
        addItemLocation(c, i3, l1, 1.0, 7.0, 3.0);
        addItemLocation(c, i1, l2, 2.0, 0.0, 0.0);
        addItemLocation(c, i2, l2, 0.0, nullQty, nullQty);
        // No purchase line names the lamp at the showroom, so the 12 has to fall to 0. A rebuild
        // that updated only the counters with documents behind them would leave it.
        addItemLocation(c, i3, l2, 4.0, -1.0, 12.0);
    }

    // Makes a new shipment on each call, so two calls for the same line give two shipments to be
    // summed.
    void shipLine(qint64 orderID, int row, double qty)
    {
        addShipmentLine(conn(), addShipment(conn(), orderID), orderID, row, qty);
    }

    // Reads the tables afresh through the test's own connection. The queries pass through the
    // statement hook too, so tests that set a hook clear it before calling this.
    Snapshot snapshot()
    {
        Snapshot s;
        QSqlQuery r = db::exec(conn(), QStringLiteral("SELECT ItemID, LocationID, Quantity, SpokenFor, OnOrder FROM ItemLocation"));
        while (r.next()) {
            ++s.counterRows;
            s.counters[{db::toId(r.value(0)), db::toId(r.value(1))}] = {
                stored(r.value(2)), stored(r.value(3)), stored(r.value(4))};
        }
        QSqlQuery lines = db::exec(conn(), QStringLiteral("SELECT OrderID, Row, Shipped FROM OrderItems"));
        while (lines.next())
            s.shipped[{db::toId(lines.value(0)), lines.value(1).toInt()}] = stored(lines.value(2));
        return s;
    }

    // Checks the whole outcome for the fixture, counters first and then the Shipped figures.
    // Fractions such as 1.25 are exact in binary, so plain equality is enough.
    void expectRebuilt()
    {
        const Snapshot s = snapshot();
        struct Expected {
            qint64 item, location;
            double quantity, spokenFor, onOrder;
        };
        // Columns are item, location, Quantity, SpokenFor, OnOrder. For the first item at the
        // showroom, 4 ordered less 6 shipped gives -2, and 2 ordered less 5 received gives -3:
        // negative results are kept, not cut off at 0.
        const Expected expected[] = {
            {i1, l1, 20, 7, 6},    {i2, l1, 0, 5, 3},     {i3, l1, 1, 0, 2},
            {i1, l2, 2, -2, -3},   {i2, l2, 0, 1.25, -1}, {i3, l2, 4, -1, 0},
        };
        // Three items at two locations make six rows. The third location has open sales and
        // purchase lines but must not gain a row.
        EXPECT_EQ(s.counterRows, 6) << "rows were added or lost";
        for (const Expected& e : expected) {
            SCOPED_TRACE(testing::Message() << "item " << e.item << " at location " << e.location);
            const auto it = s.counters.find({e.item, e.location});
            // Leaves the function before the iterator is dereferenced when the row is missing.
            ASSERT_NE(it, s.counters.end());
            EXPECT_EQ(std::get<0>(it->second), Number(e.quantity));
            EXPECT_EQ(std::get<1>(it->second), Number(e.spokenFor));
            EXPECT_EQ(std::get<2>(it->second), Number(e.onOrder));
        }

        struct Line {
            qint64 order;
            int row;
            double shipped;
        };
        const Line lines[] = {
            {oldOrder, 1, 7},           {oldOrder, 2, 0},          {cutOffOrder, 1, 3},
            {cutOffOrder, 2, 0},        {cutOffOrder, 3, 0},       {showroomOrder, 1, 6},
            {showroomOrder, 2, 1.25},   {showroomOrder, 4, 1},     {voidOrder, 1, 1},
            {noStatusOrder, 1, 0},      {noLocationOrder, 1, 0},   {overflowOrder, 1, 0},
            {undatedOrder, 1, 0},       {goneOrder, 1, 0},
        };
        // Catches an order line that the table above does not mention, which the loop below would
        // never look at.
        EXPECT_EQ(s.shipped.size(), std::size(lines));
        for (const Line& l : lines) {
            SCOPED_TRACE(testing::Message() << "order " << l.order << " line " << l.row);
            const auto it = s.shipped.find({l.order, l.row});
            ASSERT_NE(it, s.shipped.end());
            EXPECT_EQ(it->second, Number(l.shipped));
        }
    }

    // Makes the current user an ordinary one with at most the named permission. An empty name
    // leaves the user without any, which is how the refusal is tested.
    void grant(const QString& permission)
    {
        MainMod::g_UserType = QStringLiteral("User");
        // "User" is quoted because it is a reserved word in PostgreSQL.
        MainMod::g_UserID = db::insertReturningId(conn(), QStringLiteral("INSERT INTO \"User\" (Username, Type) VALUES (?, ?)"),
                                                  {QStringLiteral("clerk"), QStringLiteral("User")});
        // The permission's ID is looked up by name, so a name that Permission does not hold
        // inserts no row and the user stays without the right.
        if (!permission.isEmpty())
            db::exec(conn(),
                     QStringLiteral("INSERT INTO UserPermission (UserID, PermissionID) "
                                    "SELECT ?, ID FROM Permission WHERE Name = ?"),
                     {MainMod::g_UserID, permission});
    }

    qint64 l1 = 0, l2 = 0, l3 = 0, i1 = 0, i2 = 0, i3 = 0;
    qint64 oldOrder = 0, cutOffOrder = 0, showroomOrder = 0, voidOrder = 0, noStatusOrder = 0, noLocationOrder = 0,
           overflowOrder = 0, undatedOrder = 0, goneOrder = 0;
};

const QString kConfirmation = QStringLiteral(
    "This will recalculate all On Order and Spoken For Numbers. This cannot be undone. Are you sure you want to continue?");

TEST_P(InventoryRebuildTest, RecomputesEveryFigureFromTheDocuments)
{
    inventory::RebuildInventoryNumbers();
    expectRebuilt();
}

TEST_P(InventoryRebuildTest, ASecondRunChangesNothing)
{
    inventory::RebuildInventoryNumbers();
    const Snapshot first = snapshot();
    // The second run goes through the overload that takes a connection, the first through the one
    // without, so both have to arrive at the same figures.
    inventory::RebuildInventoryNumbers(conn());
    EXPECT_TRUE(snapshot() == first);
}

// A caller's larger transaction holds the rebuild's work tables until it ends: a second
// rebuild within it starts clean all the same.
TEST_P(InventoryRebuildTest, RunsAgainWithinTheCallersTransaction)
{
    {
        db::Transaction outer(conn(), db::Transaction::Lock::Immediate);
        inventory::RebuildInventoryNumbers(conn());
        // Spoils the counters between the two runs, so the right figures at the end can only come
        // from the second one.
        db::exec(conn(), QStringLiteral("UPDATE ItemLocation SET SpokenFor = NULL, OnOrder = 99"));
        // The order before the cut-off is spared: its 7 is kept and cannot be worked out from the
        // shipments. Emptied, it would come back as 0 and expectRebuilt would fail.
        db::exec(conn(), QStringLiteral("UPDATE OrderItems SET Shipped = NULL WHERE OrderID <> ?"), {oldOrder});
        inventory::RebuildInventoryNumbers(conn());
        outer.commit();
    }
    expectRebuilt();
    // Runs once more after the outer transaction has ended, when the work tables it held are no
    // longer held.
    inventory::RebuildInventoryNumbers(conn());
    expectRebuilt();
}

TEST_P(InventoryRebuildTest, AFailureLeavesEveryFigureAsItWas)
{
    const Snapshot before = snapshot();
    // The purchase side cannot be read: the sales side, done before it, must not stay done.
    db::exec(conn(), QStringLiteral("DROP TABLE PurchaseOrderItems"));
    EXPECT_THROW(inventory::RebuildInventoryNumbers(), db::DbError);
    EXPECT_TRUE(snapshot() == before);
}

// Whichever statement fails, the rebuild changes nothing and the next run starts clean; only
// the planner's statistics, refreshed after the rebuild is done, may fail without harm.
TEST_P(InventoryRebuildTest, AFailureAtAnyStatementChangesNothing)
{
    const Snapshot before = snapshot();
    // Transaction commands and the PostgreSQL advisory lock are left out. The same filter serves
    // the recording run and the failing runs, so number n means the same statement in both.
    const auto counted = [](const QString& sql) {
        return !sql.startsWith(QLatin1String("BEGIN")) && !sql.startsWith(QLatin1String("COMMIT")) &&
               !sql.startsWith(QLatin1String("ROLLBACK")) && !sql.startsWith(QLatin1String("SELECT pg_advisory"));
    };
    QStringList statements;
    db::setStatementHook([&](const QString& sql) {
        if (counted(sql))
            statements << sql;
    });
    inventory::RebuildInventoryNumbers(conn());
    db::setStatementHook({});
    // Without this check, a hook that recorded nothing would let the loop below run zero times and
    // the test pass without proving anything.
    ASSERT_GE(statements.size(), 8);
    const Snapshot rebuilt = snapshot();
    // If the rebuild changed nothing, "unchanged after a failure" could not be told from
    // "rebuilt".
    ASSERT_FALSE(rebuilt == before);

    for (int failAt = 1; failAt <= statements.size(); ++failAt) {
        SCOPED_TRACE(statements.at(failAt - 1).left(60).toStdString());
        {
            // Back to the figures before the rebuild.
            db::Transaction undo(conn());
            // Needed after a round that went through, such as the one for the statistics, which
            // leaves the rebuilt figures behind. Updates are enough because the rebuild neither
            // adds nor removes rows.
            for (const auto& [key, shipped] : before.shipped)
                db::exec(conn(), QStringLiteral("UPDATE OrderItems SET Shipped = ? WHERE OrderID = ? AND Row = ?"),
                         {shipped ? QVariant(*shipped) : db::nullNumber(), key.first, key.second});
            for (const auto& [pair, counters] : before.counters) {
                const auto& [quantity, spokenFor, onOrder] = counters;
                db::exec(conn(),
                         QStringLiteral("UPDATE ItemLocation SET Quantity = ?, SpokenFor = ?, OnOrder = ? "
                                        "WHERE ItemID = ? AND LocationID = ?"),
                         {quantity ? QVariant(*quantity) : db::nullNumber(),
                          spokenFor ? QVariant(*spokenFor) : db::nullNumber(),
                          onOrder ? QVariant(*onOrder) : db::nullNumber(), pair.first, pair.second});
            }
            undo.commit();
        }
        ASSERT_TRUE(snapshot() == before);

        int seen = 0;
        db::setStatementHook([&](const QString& sql) {
            // The filter is tested first, so a statement it leaves out does not advance the count.
            if (counted(sql) && ++seen == failAt)
                throw db::DbError("injected failure");
        });
        const bool statistics = statements.at(failAt - 1).startsWith(QLatin1String("PRAGMA optimize"));
        if (statistics)
            EXPECT_NO_THROW(inventory::RebuildInventoryNumbers(conn()));
        else
            EXPECT_THROW(inventory::RebuildInventoryNumbers(conn()), db::DbError);
        // Cleared before the snapshot, whose queries would otherwise be counted, and before seen,
        // which the hook holds by reference, goes out of scope.
        db::setStatementHook({});
        EXPECT_TRUE(snapshot() == (statistics ? rebuilt : before)) << "failure at statement " << failAt;
    }
    inventory::RebuildInventoryNumbers(conn());
    EXPECT_TRUE(snapshot() == rebuilt);
}

TEST_P(InventoryRebuildTest, TheCommandAsksThePermissionFirst)
{
    grant(QString());
    const Snapshot before = snapshot();
    MessageRecorder messages;

    inventory::RebuildInventoryNumbersCommand();

    // One message means the refusal alone: a confirmation asked before or after it would make two.
    ASSERT_EQ(messages.count(), 1) << "the confirmation must not be asked";
    EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to view this screen."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Permission"));
    EXPECT_EQ(messages.last().icon, toolkit::Icon::Exclamation);
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::Ok);
    EXPECT_TRUE(snapshot() == before);
}

TEST_P(InventoryRebuildTest, TheCommandRunsOnlyOnYes)
{
    grant(QStringLiteral("Rebuild Inventory Numbers"));
    const Snapshot before = snapshot();
    MessageRecorder messages;

    // The answer is queued before the command, because the question is asked and answered while
    // the command runs.
    messages.answerNext(toolkit::Answer::No);
    inventory::RebuildInventoryNumbersCommand();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, kConfirmation);
    EXPECT_EQ(messages.last().title, QStringLiteral("Confirmation"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
    EXPECT_EQ(messages.last().icon, toolkit::Icon::None);
    EXPECT_TRUE(snapshot() == before);

    messages.answerNext(toolkit::Answer::Yes);
    inventory::RebuildInventoryNumbersCommand();
    // The recorder still holds the question answered with No, so the second question makes two; a
    // closing "done" message would make three.
    EXPECT_EQ(messages.count(), 2) << "the rebuild reports nothing";
    expectRebuilt();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass stays up";
}

TEST_P(InventoryRebuildTest, TheCommandPutsThePointerBackWhenTheRebuildFails)
{
    // An administrator gets as far as the question without a row in UserPermission, so no grant is
    // needed here.
    MainMod::g_UserType = QStringLiteral("Admin");
    db::exec(conn(), QStringLiteral("DROP TABLE PurchaseOrderItems"));
    MessageRecorder messages;
    messages.answerNext(toolkit::Answer::Yes);

    // The error passes through the command to the caller, so the wait cursor has to be taken down
    // on the way out and not only after a normal end.
    EXPECT_THROW(inventory::RebuildInventoryNumbersCommand(), db::DbError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A TEST_P suite runs only once it is instantiated; without this line none of the tests above
// would be executed.
INSTANTIATE_DB_TEST(InventoryRebuildTest);

}  // namespace
