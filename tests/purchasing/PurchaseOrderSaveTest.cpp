// The save of a purchase order as a business function: header, lines, receipts, closing
// check, landed cost, stock posting, scans, all or nothing; on both engines.
#include "PurchaseFixture.h"

#include "support/OpenedDocuments.h"

#include <QThread>

#include <atomic>
#include <thread>

using namespace purchasetest;
using purchasing::Line;
using purchasing::SaveInput;

// Drives purchasing::savePurchaseOrder against a real database and compares the stored rows with
// values worked out by hand or by a small model. A test usually stores an order and counters
// through the fixture, builds a SaveInput with newOrder() or opened(), edits the fields the user
// would have changed, saves, and reads the tables back as short texts. What a save takes back
// comes from the copy and deleted lines, and what it posts comes from the current lines, so a test
// must keep these lists consistent. Statement hooks count the SQL of a save or make it fail.
class PurchaseOrderSaveTest : public PurchaseFixture {
protected:
    SaveInput newOrder(const QList<Line>& lines, qint64 location) const
    {
        // address2 stays unset on purpose: the first test relies on it to see that an empty box is
        // stored as NULL.
        SaveInput in;
        in.vendorId = acme;
        in.locationId = location;
        in.poDate = QDate(2024, 5, 1);
        in.shipDate = QDate(2024, 5, 3);
        in.eta = s("Friday");
        in.trackNumber = s("1Z99");
        in.shipTo.address1 = s("1 Dock Rd");
        in.shipTo.city = s("Dallas");
        in.shipTo.state = s("TX");
        in.shipTo.zip = s("75201");
        in.memo = s("call first");
        in.freight = s("30");
        in.misc = s("5");
        in.lines = lines;
        // Totals are derived from the lines, freight and misc, so they are filled only once those
        // are set. A test that later changes the charges keeps the old order total unless it calls
        // fillTotals() again; total cubes depend on the lines alone.
        testsupport::fillTotals(in);
        in.userName = s("admin");
        in.today = QDate::currentDate();
        return in;
    }
    // An opened order: number, original location and lines as loaded.
    SaveInput opened(qint64 po, qint64 location, const QList<Line>& loaded) const
    {
        // The location given here serves as both the current and the original one. A test models a
        // move by changing only locationId afterwards.
        SaveInput in = newOrder(loaded, location);
        // poNumber and orgPO together mark the input as an existing order; newOrder() leaves both
        // empty, so saving its result again inserts another order.
        in.poNumber = in.orgPO = QString::number(po);
        in.status = s("Open");
        in.originalLocationId = QString::number(location);
        // copy is the state the save reverses and the base from which received changes are
        // measured. Tests replace lines but leave copy alone, otherwise the difference would
        // vanish.
        in.copy = loaded;
        return in;
    }
    // Uses the fixture's own connection. The test with two threads calls savePurchaseOrder()
    // directly, because each thread there needs a connection of its own.
    purchasing::SaveResult save(const SaveInput& in) { return purchasing::savePurchaseOrder(conn(), in); }

    // An opened order of `count` lines over ten items, each item on several lines, with a
    // receipt on most lines (some taken back), its last three stored lines (nothing received)
    // removed, moved from the main warehouse to the west yard, a scan of every fourth line
    // merged and the landed cost updated at 0.5 a cube. The items' counters at both places are
    // as varied as stored ones are: values, empty counters, no row.
    SaveInput manyLines(int count, QList<qint64>& items)
    {
        items = {widget, gadget, sprocket};
        // Starts from three fixture items and adds seven, k = 1 to 7, so the name with quotes,
        // backslash, umlaut and apostrophe goes to the last item. It is there to break any
        // statement that builds its texts without proper escaping.
        for (int k = 1; items.size() < 10; ++k)  // one name with what a text must escape
            items << addItem(k == 7 ? "Part \"7\" \\ Ärger's" : s("Part %1").arg(k).toUtf8().constData(), acme, "P", 1,
                             0.5 * k, k, 0);
        // The remainders by 2 and 3 are mixed so that the ten items combine differently. At home
        // an item has values (k % 3 == 0), a row with NULL counters (1) or no row (2); at the west
        // yard even items have 1/2 and odd ones have no row. Landed cost is NULL for even items
        // and 1 + k for odd ones.
        for (int k = 0; k < items.size(); ++k) {
            db::exec(conn(), s("UPDATE Item SET LandedCost = ? WHERE ID = ?"),
                     {k % 2 ? QVariant(1.0 + k) : db::nullNumber(), items[k]});
            if (k % 3 == 0)
                setCounters(items[k], home, 20 + k, 30 + k);
            else if (k % 3 == 1)
                setCounters(items[k], home, QVariant(), QVariant());
            if (k % 2 == 0)
                setCounters(items[k], west, 1, 2);
        }
        QList<Line> stored, saved;
        // The three lines beyond count exist only in the stored order and become the deleted ones.
        // Items repeat every ten lines, so a large count puts each item on several lines, while a
        // count of 4 uses each item once among the kept lines.
        for (int i = 0; i < count + 3; ++i) {
            const qint64 item = items[i % items.size()];
            const int loaded = i < count ? i % 3 : 0;  // a removed line has nothing received
            // Gives increases, no change and decreases. For i = 5 it goes from 2 to 3, for i = 7
            // from 1 to 1 + 3 - 3 = 1, and for i = 14 from 2 to 2 + 2 - 3 = 1. The floor at 0
            // catches cases such as i = 0. The highest value is 5, below the smallest quantity of
            // 10, so the closing check never closes the order.
            const int received = std::max(0, loaded + i % 4 - (i % 7 == 0 ? 3 : 0));
            stored << line(i + 1, name(item), item, QString::number(10 + i % 5), QString::number(loaded),
                           text::plainNumber(1 + (i % 8) * 0.25), text::plainNumber(0.5 * (i % 4)),
                           QString::number(1 + i % 3));
            saved << stored.last();
            // Only the received text differs between the stored and the saved line, so each
            // difference in the receipt history comes from this column.
            saved.last()[purchasing::ColReceived] = QString::number(received);
        }
        const qint64 po = storeOrder(acme, home, stored);
        for (int i = 0; i < count; i += 4)
            db::exec(conn(), s("INSERT INTO PurchaseOrderItemsBC (POID, ItemNumber, Item, Received) VALUES (?, ?, ?, 1)"),
                     {po, i + 1, items[i % items.size()]});
        // copy gets the first count lines and deleted the last three. Together they are the whole
        // stored order, which is what the take-back has to reverse.
        SaveInput in = opened(po, home, stored.mid(0, count));
        in.lines = saved.mid(0, count);
        in.deleted = stored.mid(count);
        in.locationId = west;
        in.misc = s("0");
        // Needed twice: the first call yields the total cubes from which the freight is derived,
        // the second brings the order total in line with that freight. With misc at 0, freight of
        // half the cubes gives exactly 0.5 a cube.
        testsupport::fillTotals(in);
        in.freight = text::plainNumber(text::numberOrZero(in.totalCubes) / 2);
        testsupport::fillTotals(in);
        in.updateLandedCost = true;
        in.scansLoaded = true;
        // The scans are read back from the table so that the input names the stored rows; the save
        // deletes what is listed here.
        in.scans = purchasing::readScans(conn(), po);
        return in;
    }
};

// A new order has nothing to take back, so only the posting side shows. A line adds its received
// quantity on hand and the rest on order: 5 ordered with 3 received gives 3/2. Amounts of zero are
// not logged, hence no on-hand entry for the widget.
TEST_P(PurchaseOrderSaveTest, ANewOrderIsStoredReceivedPostedAndLogged)
{
    const auto result = save(newOrder({line(1, s("Widget"), widget, s("10"), s("0"), s("2.5")),
                                       line(2, s("Gadget"), gadget, s("5"), s("3"), s("10"))},
                                      home));
    ASSERT_GT(result.poId, 0);
    EXPECT_EQ(result.receiptNumber, 1);
    EXPECT_FALSE(result.closed);

    const QVariantMap h = header(result.poId);
    EXPECT_EQ(h["status"].toString(), s("Open"));
    EXPECT_EQ(db::toDate(h["entereddate"]), QDate::currentDate());
    EXPECT_EQ(h["enteredby"].toString(), s("admin"));
    EXPECT_EQ(db::toId(h["vendorid"]), acme);
    EXPECT_EQ(db::toId(h["shiptolocationid"]), home);
    EXPECT_EQ(db::toDate(h["podate"]), QDate(2024, 5, 1));
    EXPECT_TRUE(h["shiptoaddress2"].isNull()) << "an empty box writes nothing";
    EXPECT_EQ(h["eta"].toString(), s("Friday"));
    // 10 x 2.5 + 5 x 10 = 75; with freight 30 and misc 5 the total is 110. The lines give no
    // cubes, and the expected 15 shows that they count as 1 each.
    EXPECT_EQ(db::toNumber(h["subtotal"]), 75);
    EXPECT_EQ(db::toNumber(h["total"]), 110);
    EXPECT_EQ(db::toNumber(h["totalcubes"]), 15);

    EXPECT_EQ(storedLines(result.poId),
              (QStringList {s("1 Widget 10 0 25 %1").arg(widget), s("2 Gadget 5 3 50 %1").arg(gadget)}));
    // Fields after the name are the received change, then that change times price, cubes and
    // weight each: 3, 3 x 10, 3 x 1, 3 x 2.
    EXPECT_EQ(receipts(result.poId), QStringList {s("#1 row2 Gadget 3 30 3 6")}) << "only the changed line";
    EXPECT_EQ(counters(widget, home), s("0/10"));
    EXPECT_EQ(counters(gadget, home), s("3/2"));
    const QString entry = s("Purchase Order %1 Entry").arg(result.poId);
    EXPECT_EQ(adjustments(), (QStringList {s("Widget@Main Warehouse order=10 ") + entry,
                                           s("Gadget@Main Warehouse hand=3 ") + entry,
                                           s("Gadget@Main Warehouse order=2 ") + entry}));
}

TEST_P(PurchaseOrderSaveTest, AnOpenedOrderIsTakenBackAsLoadedAndPostedAsSavedAtItsNewLocation)
{
    const QList<Line> stored = {line(1, s("Widget"), widget, s("10"), s("0"), s("2.5")),
                                line(2, s("Gadget"), gadget, s("5"), s("2"), s("10")),
                                line(3, s("Sprocket"), sprocket, s("4"), s("0"), s("1"))};
    const qint64 po = storeOrder(acme, home, stored);
    // Widget on hand starts at 1 although the order received none, so the result 1/0 shows that
    // the take-back subtracts the order's share and does not simply clear the row.
    setCounters(widget, home, 1, 10);
    setCounters(gadget, home, 2, 3);
    setCounters(gadget, west, QVariant(), QVariant());  // empty counters at the new location count as 0

    // Line 3 removed; line 1 received 4; the location moved to the west yard.
    SaveInput in = opened(po, home, stored.mid(0, 2));
    in.lines = {line(1, s("Widget"), widget, s("10"), s("4"), s("2.5")), stored[1]};
    // A removed line must be listed in deleted as well as left out of lines; its open quantity of
    // 4 is taken off through this list.
    in.deleted = {stored[2]};
    in.locationId = west;
    const auto result = save(in);
    EXPECT_EQ(result.poId, po);
    EXPECT_EQ(result.receiptNumber, 1);

    EXPECT_EQ(counters(widget, home), s("1/0"));
    EXPECT_EQ(counters(gadget, home), s("0/0"));
    EXPECT_EQ(counters(sprocket, home), s("none")) << "taking back adds no row";
    EXPECT_EQ(counters(widget, west), s("4/6"));
    EXPECT_EQ(counters(gadget, west), s("2/3"));
    const QString edit = s(" Purchase Order %1 Edit").arg(po);
    // The order of entries is part of the expectation. Taking back logs on order before on hand,
    // line by line with deleted lines last; posting logs on hand before on order. The sprocket is
    // logged even though it has no counter row to change.
    EXPECT_EQ(adjustments(), (QStringList {
                                 s("Widget@Main Warehouse order=-10") + edit, s("Gadget@Main Warehouse order=-3") + edit,
                                 s("Gadget@Main Warehouse hand=-2") + edit, s("Sprocket@Main Warehouse order=-4") + edit,
                                 s("Widget@West Yard hand=4") + edit, s("Widget@West Yard order=6") + edit,
                                 s("Gadget@West Yard hand=2") + edit, s("Gadget@West Yard order=3") + edit}));
    // The gadget moved too, but its received quantity is still 2, so a change of location alone
    // writes no receipt.
    EXPECT_EQ(receipts(po), QStringList {s("#1 row1 Widget 4 10 4 8")});
    EXPECT_EQ(storedLines(po).size(), 2);
}

// An unchanged save still goes through both halves, 4/6 down to 0/0 and up again, which leaves
// four log entries but no receipt. A void stops after the first half, so the counters end at 0/0.
TEST_P(PurchaseOrderSaveTest, SavingUnchangedLeavesTheCountersAndAVoidTakesEverythingBack)
{
    const QList<Line> stored = {line(1, s("Widget"), widget, s("10"), s("4"), s("2.5"))};
    const qint64 po = storeOrder(acme, home, stored);
    setCounters(widget, home, 4, 6);

    save(opened(po, home, stored));
    EXPECT_EQ(counters(widget, home), s("4/6"));
    EXPECT_EQ(adjustments().size(), 4) << "taken back and posted again, each logged";
    EXPECT_TRUE(receipts(po).isEmpty());

    // Built from the same stored lines, because the first save left the order as it was. Had it
    // changed anything, this copy would be out of date and would take back the wrong amounts.
    SaveInput voided = opened(po, home, stored);
    voided.status = s("Void");
    const auto result = save(voided);
    EXPECT_FALSE(result.closed);
    EXPECT_EQ(counters(widget, home), s("0/0"));
    EXPECT_EQ(adjustments().size(), 6) << "two take-back rows, nothing posted";
    EXPECT_EQ(header(po)["status"].toString(), s("Void"));
}

// Both lines must reach the same row: 1 + 0 on hand and 2 + 4 on order give 1/6. The second half
// covers NULL counters, which a take-back leaves NULL, whereas posting treats them as 0.
TEST_P(PurchaseOrderSaveTest, TwoLinesOfOneItemAddUpOnOneCounterRowAndEmptyCountersStayEmptyOnTakeBack)
{
    const auto first = save(newOrder({line(1, s("Widget"), widget, s("3"), s("1"), s("2.5")),
                                      line(2, s("Widget"), widget, s("4"), s("0"), s("2.5"))},
                                     west));
    EXPECT_EQ(counters(widget, west), s("1/6"));

    // A stored line whose item has NULL counters at the old location.
    const QList<Line> stored = {line(1, s("Nut"), nut, s("5"), s("2"), s("0.1"))};
    const qint64 po = storeOrder(bolt, home, stored);
    setCounters(nut, home, QVariant(), QVariant());
    SaveInput in = opened(po, home, stored);
    in.status = s("Void");
    save(in);
    EXPECT_EQ(counters(nut, home), s("null/null"));
    EXPECT_GT(first.poId, 0);
}

// The change is rounded, not the two quantities. 2 to 4.5 is 2.5 and becomes 2, 0 to 3.5 becomes
// 4, and 2 to 2.4 rounds to 0 and writes no receipt. A decrease is kept as a negative receipt.
TEST_P(PurchaseOrderSaveTest, AReceiptRecordsEachChangeRoundedHalfEvenAndNumbersReceiptsPerOrderAndDay)
{
    struct Case {
        const char* loaded;
        const char* saved;
        qint64 expected;
    };
    const Case cases[] = {{"2", "2.4", 0}, {"2", "4.5", 2}, {"0", "3.5", 4}, {"6", "1", -5}, {"0", "0", 0}};
    // Each case stores an order of its own, so the receipt number starts at 1 again every time.
    for (const Case& c : cases) {
        const QList<Line> stored = {line(1, s("Widget"), widget, s("10"), s(c.loaded), s("2"))};
        const qint64 po = storeOrder(acme, home, stored);
        SaveInput in = opened(po, home, stored);
        in.lines = {line(1, s("Widget"), widget, s("10"), s(c.saved), s("2"))};
        const auto result = save(in);
        if (c.expected == 0) {
            // Receipt number 0 tells the caller that no receipt was written.
            EXPECT_EQ(result.receiptNumber, 0) << c.saved;
            EXPECT_TRUE(receipts(po).isEmpty()) << c.saved;
        } else {
            EXPECT_EQ(receipts(po),
                      QStringList {s("#1 row1 Widget %1 %2 %1 %3").arg(c.expected).arg(c.expected * 2).arg(c.expected * 2)})
                << c.saved;
        }
    }

    // Two saves of one order on one day.
    const QList<Line> stored = {line(1, s("Widget"), widget, s("10"), s("0"), s("2"))};
    const qint64 po = storeOrder(acme, home, stored);
    SaveInput in = opened(po, home, stored);
    in.lines = {line(1, s("Widget"), widget, s("10"), s("3"), s("2"))};
    EXPECT_EQ(save(in).receiptNumber, 1);
    // The lines just saved become the new loaded state, as if the order had been opened again. The
    // second receipt is therefore 5 - 3 = 2, not 5.
    SaveInput again = opened(po, home, in.lines);
    again.lines = {line(1, s("Widget"), widget, s("10"), s("5"), s("2"))};
    EXPECT_EQ(save(again).receiptNumber, 2);
    EXPECT_EQ(receipts(po), (QStringList {s("#1 row1 Widget 3 6 3 6"), s("#2 row1 Widget 2 4 2 4")}));
}

// Quantity and received are compared as typed, so 10 against 10.0 leaves the order open although
// the numbers are equal. Only an open order can change its status here: a void one stays void when
// fully received, and a closed one stays closed with 4 of 10 received.
TEST_P(PurchaseOrderSaveTest, TheClosingCheckComparesTextsAndNeverReopens)
{
    struct Case {
        const char* status;
        const char* qty;
        const char* received;
        const char* stored;
    };
    const Case cases[] = {{"Open", "10", "10", "Closed"},
                          {"Open", "10", "10.0", "Open"},
                          {"Void", "10", "10", "Void"},
                          {"Closed", "10", "4", "Closed"}};
    for (const Case& c : cases) {
        const QList<Line> stored = {line(1, s("Widget"), widget, s("10"), s("0"), s("2"))};
        const qint64 po = storeOrder(acme, home, stored);
        SaveInput in = opened(po, home, stored);
        in.status = s(c.status);
        Line l = line(1, s("Widget"), widget, s("10"), s("0"), s("2"));
        // The texts are put straight into the columns so that the check meets exactly the
        // characters of the case.
        l[purchasing::ColQty] = s(c.qty);
        l[purchasing::ColReceived] = s(c.received);
        in.lines = {l};
        save(in);
        EXPECT_EQ(header(po)["status"].toString(), s(c.stored)) << c.status << " " << c.received;
    }
    // A new order received in full closes at once.
    EXPECT_TRUE(save(newOrder({line(1, s("Widget"), widget, s("2"), s("2"), s("1"))}, home)).closed);
}

// Covers the cost per cube shown in the question, the effect of answering no or yes, and an item
// that occurs on two lines. Total cubes come from the lines, but an item's share comes from the
// Cubes column of Item, so the two can differ.
TEST_P(PurchaseOrderSaveTest, LandedCostFollowsTheCostPerCube)
{
    struct Q {
        const char* freight;
        const char* misc;
        const char* cubes;
        const char* shown;
    };
    // (100 + 50) / 60 = 2.50 and 10 / 30 = 0.33. Cubes that are zero, negative or empty give 0.00
    // instead of a division, and the last case shows the thousands separator.
    const Q questions[] = {{"100", "50", "60", "2.50"}, {"10", "0", "30", "0.33"}, {"10", "0", "0", "0.00"},
                           {"10", "0", "-3", "0.00"},   {"abc", "5", "", "0.00"},  {"2469", "0", "2", "1,234.50"}};
    for (const Q& q : questions)
        EXPECT_EQ(purchasing::landedCostQuestion(purchasing::costPerCube(s(q.freight), s(q.misc), s(q.cubes))),
                  s("The cost per cube for this order is: %1. Click yes to update the \nlanded cost for each of the "
                    "items listed on this Purchase Order. \nClick No to NOT update the landed cost.")
                      .arg(s(q.shown)));

    db::exec(conn(), s("UPDATE Item SET Cubes = 4, LandedCost = 7 WHERE ID = ?"), {widget});
    db::exec(conn(), s("UPDATE Item SET Cubes = NULL, LandedCost = 3 WHERE ID = ?"), {gadget});
    // 2 x 15 + 1 x 30 gives the 60 cubes that the charges of 150 are divided by.
    SaveInput in = newOrder({line(1, s("Widget"), widget, s("2"), s("0"), s("10"), s("15")),
                             line(2, s("Gadget"), gadget, s("1"), s("0"), s("5"), s("30"))},
                            home);
    in.freight = s("100");
    in.misc = s("50");
    in.updateLandedCost = false;
    save(in);
    EXPECT_EQ(num(db::scalar(conn(), s("SELECT LandedCost FROM Item WHERE ID = ?"), {widget})), s("7")) << "No";

    in.updateLandedCost = true;
    // Saves a second new order from the same input, since it carries no order number. The widget
    // becomes 4 x 2.5 + 10 = 20 and its former 7 moves to LandedCostPrev.
    save(in);  // cost per cube 150 / 60 = 2.5
    QSqlQuery q = db::exec(conn(), s("SELECT LandedCost, LandedCostPrev FROM Item WHERE ID IN (?, ?) ORDER BY Name"),
                           {widget, gadget});
    // Sorted by name, so the first row is the gadget and the second the widget.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(num(q.value(0)), s("5")) << "an item without cubes: its price each";
    EXPECT_EQ(num(q.value(1)), s("3"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(num(q.value(0)), s("20"));
    EXPECT_EQ(num(q.value(1)), s("7"));

    // The same item on two lines: the later line wins, the earlier one's value is kept aside.
    SaveInput twice = newOrder({line(1, s("Widget"), widget, s("1"), s("0"), s("10"), s("10")),
                                line(2, s("Widget"), widget, s("1"), s("0"), s("1"), s("10"))},
                               home);
    twice.freight = s("20");
    twice.misc = s("0");
    twice.updateLandedCost = true;
    // 20 / (10 + 10) = 1. The first line gives 4 x 1 + 10 = 14, the second 4 x 1 + 1 = 5, so 14
    // ends up as the previous cost and the 20 from the save before is gone.
    save(twice);  // cost per cube 1
    q = db::exec(conn(), s("SELECT LandedCost, LandedCostPrev FROM Item WHERE ID = ?"), {widget});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(num(q.value(0)), s("5"));
    EXPECT_EQ(num(q.value(1)), s("14"));
}

// Each line's item costs its price each plus its share of the charges by its cubes; an item
// with no cubes recorded takes no share, and whatever it cost before moves aside.
TEST_P(PurchaseOrderSaveTest, AnItemsLandedCostIsItsPricePlusTheShareOfItsCubes)
{
    struct Case {
        QVariant cubes, before;
        const char* price;
        const char* landed;
        const char* previous;
    };
    const Case cases[] = {{QVariant(), 7.5, "6.4", "6.4", "7.5"},
                          {QVariant(), QVariant(), "6.4", "6.4", "null"},
                          {0, 3, "5", "5", "3"},
                          {4, 7, "10", "20", "7"},
                          {4, QVariant(), "0", "10", "null"}};
    for (const Case& c : cases) {
        // LandedCostPrev starts at 99, a value no case expects, so a previous cost that was not
        // written is noticed, also where NULL has to replace it.
        db::exec(conn(), s("UPDATE Item SET Cubes = ?, LandedCost = ?, LandedCostPrev = 99 WHERE ID = ?"),
                 {c.cubes.isNull() ? db::nullNumber() : c.cubes, c.before.isNull() ? db::nullNumber() : c.before, widget});
        // Called directly with 2.5 a cube, without a save around it: 4 cubes at price 10 give 4 x
        // 2.5 + 10 = 20, and at price 0 they give 10.
        purchasing::updateLandedCost(conn(), {line(1, s("Widget"), widget, s("1"), s("0"), s(c.price))}, 2.5);
        QSqlQuery q = db::exec(conn(), s("SELECT LandedCost, LandedCostPrev FROM Item WHERE ID = ?"), {widget});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(num(q.value(0)), s(c.landed)) << num(c.cubes).toStdString() << " cubes at " << c.price;
        EXPECT_EQ(num(q.value(1)), s(c.previous)) << num(c.cubes).toStdString() << " cubes at " << c.price;
    }
}

// A receipt of many lines, the location moved, stored lines removed, the landed cost updated
// and items on several lines, leaves the counters, the log, the history and the landed costs
// the rules give applied one line after another.
TEST_P(PurchaseOrderSaveTest, AReceiptOfManyLinesGivesWhatItsLinesGiveOneAfterAnother)
{
    QList<qint64> items;
    const SaveInput in = manyLines(48, items);
    const qint64 po = in.poNumber.toLongLong();

    // The stored state before, then each line's effect in turn.
    struct Counter {
        // Tells a missing row from a row with NULL counters: a take-back changes neither, but
        // posting creates the first and fills the second.
        bool exists = false;
        QVariant onHand, onOrder;
    };
    QMap<QPair<qint64, qint64>, Counter> stock;
    QMap<qint64, QPair<QVariant, QVariant>> landed;  // LandedCost, LandedCostPrev
    QMap<qint64, double> cubes;
    for (qint64 item : std::as_const(items)) {
        for (qint64 location : {home, west}) {
            QSqlQuery q = db::exec(conn(), s("SELECT Quantity, OnOrder FROM ItemLocation WHERE ItemID = ? AND LocationID = ?"),
                                   {item, location});
            Counter& c = stock[{item, location}];
            if (q.next())
                c = {true, q.value(0).isNull() ? QVariant() : QVariant(db::toNumber(q.value(0))),
                     q.value(1).isNull() ? QVariant() : QVariant(db::toNumber(q.value(1)))};
        }
        QSqlQuery q = db::exec(conn(), s("SELECT Cubes, LandedCost, LandedCostPrev FROM Item WHERE ID = ?"), {item});
        ASSERT_TRUE(q.next());
        cubes[item] = db::toNumber(q.value(0));
        landed[item] = {q.value(1).isNull() ? QVariant() : QVariant(db::toNumber(q.value(1))),
                        q.value(2).isNull() ? QVariant() : QVariant(db::toNumber(q.value(2)))};
    }
    // emptyAsZero separates the two directions. Taking back passes false and leaves an empty
    // counter empty; posting passes true and starts it from 0.
    const auto add = [](QVariant& counter, double amount, bool emptyAsZero) {
        if (!counter.isNull() || emptyAsZero)
            counter = counter.toDouble() + amount;
    };
    const QString edit = s(" Purchase Order %1 Edit").arg(po);
    QStringList log;
    // Kept lines first, then deleted ones: the log is compared as a whole, so this order matters
    // as much as the amounts.
    for (const Line& l : in.copy + in.deleted) {
        const qint64 item = l[purchasing::ColItemID].toLongLong();
        const double q = l[purchasing::ColQty].toDouble(), r = l[purchasing::ColReceived].toDouble();
        Counter& c = stock[{item, home}];
        if (c.exists) {
            add(c.onOrder, r - q, false);
            add(c.onHand, -r, false);
        }
        // Logged whether or not a counter row exists, so this stays outside the check above.
        if (q - r != 0)
            log << s("%1@Main Warehouse order=%2").arg(name(item), text::plainNumber(r - q)) + edit;
        if (r != 0)
            log << s("%1@Main Warehouse hand=%2").arg(name(item), text::plainNumber(-r)) + edit;
    }
    QStringList history;
    const double perCube = purchasing::costPerCube(in.freight, in.misc, in.totalCubes);
    // The exact comparison works because 0.5 and the quarter steps of the prices have exact binary
    // forms. The model's sums therefore carry no rounding error that could show in the texts.
    ASSERT_EQ(perCube, 0.5);
    for (int i = 0; i < in.lines.size(); ++i) {
        const Line& l = in.lines[i];
        const qint64 item = l[purchasing::ColItemID].toLongLong();
        const double q = l[purchasing::ColQty].toDouble(), r = l[purchasing::ColReceived].toDouble();
        Counter& c = stock[{item, west}];
        // Posting creates a missing row at 0/0; later lines of the same item then add to that row.
        if (!c.exists)
            c = {true, 0.0, 0.0};
        add(c.onHand, r, true);
        add(c.onOrder, q - r, true);
        if (r != 0)
            log << s("%1@West Yard hand=%2").arg(name(item), text::plainNumber(r)) + edit;
        if (q - r != 0)
            log << s("%1@West Yard order=%2").arg(name(item), text::plainNumber(q - r)) + edit;
        // Relies on lines and copy having the same order, which manyLines() ensures by cutting
        // both at the same count. The changes are whole numbers, so the model needs no rounding.
        const double change = r - in.copy[i][purchasing::ColReceived].toDouble();
        if (change != 0)
            history << s("#1 row%1 %2 %3 %4 %5 %6")
                           .arg(l[purchasing::ColRow], name(item), text::plainNumber(change),
                                text::plainNumber(change * l[purchasing::ColPriceEach].toDouble()),
                                text::plainNumber(change * l[purchasing::ColCubesEach].toDouble()),
                                text::plainNumber(change * l[purchasing::ColWeightEach].toDouble()));
        // Bound by reference, so the assignments update the map. The old cost must be moved aside
        // before it is overwritten; with an item on several lines, previous ends as the value of
        // the line before the last.
        auto& [cost, previous] = landed[item];
        previous = cost;
        cost = cubes[item] * perCube + l[purchasing::ColPriceEach].toDouble();
    }

    const purchasing::SaveResult result = save(in);
    ASSERT_FALSE(result.changed);
    EXPECT_EQ(result.receiptNumber, 1);
    const auto text = [](const QVariant& v) { return v.isNull() ? s("null") : text::plainNumber(v.toDouble()); };
    // Also covers pairs that the save should not touch, such as an item without a row at home,
    // which must still have none.
    for (auto it = stock.cbegin(); it != stock.cend(); ++it)
        EXPECT_EQ(counters(it.key().first, it.key().second),
                  it->exists ? text(it->onHand) + s("/") + text(it->onOrder) : s("none"))
            << name(it.key().first).toStdString() << "@" << locName(it.key().second).toStdString();
    // As multi-line texts, so that a failure shows where they part.
    EXPECT_EQ(adjustments().join(s("\n")).toStdString(), log.join(s("\n")).toStdString());
    EXPECT_EQ(receipts(po).join(s("\n")).toStdString(), history.join(s("\n")).toStdString());
    for (qint64 item : std::as_const(items)) {
        QSqlQuery q = db::exec(conn(), s("SELECT LandedCost, LandedCostPrev FROM Item WHERE ID = ?"), {item});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(num(q.value(0)) + s(" ") + num(q.value(1)), text(landed[item].first) + s(" ") + text(landed[item].second))
            << name(item).toStdString();
    }
    EXPECT_EQ(storedLines(po).size(), 48);
    EXPECT_EQ(count(s("PurchaseOrderItemsBC")), 0) << "every merged scan deleted";
}

// A receipt writes each table with one statement for all its lines: sixty lines take as many
// statements as four.
TEST_P(PurchaseOrderSaveTest, AReceiptOfManyLinesRunsNoMoreStatementsThanOneOfFew)
{
    const auto statementsOf = [this](int count) {
        QList<qint64> items;
        const SaveInput in = manyLines(count, items);
        QStringList statements;
        // Set after manyLines(), so the statements that prepare the data are not counted.
        db::setStatementHook([&](const QString& sql) { statements << sql; });
        const purchasing::SaveResult result = save(in);
        // The hook holds a reference to the local list and must be removed before the lambda
        // returns.
        db::setStatementHook({});
        EXPECT_EQ(result.receiptNumber, 1);
        return statements;
    };
    const QStringList few = statementsOf(4);
    const QStringList many = statementsOf(60);
    // On failure the message lists the statements of the large save, where repeated ones stand
    // out.
    EXPECT_EQ(many.size(), few.size()) << many.join(s("\n")).toStdString();
}

// An emptied address, city or memo leaves the stored text alone, while an emptied eta is stored as
// an empty text and freight as 0, neither of them NULL. Saving an order whose header has gone must
// throw and leave no trace.
TEST_P(PurchaseOrderSaveTest, EmptiedBoxesKeepStoredValuesAndAMissingOrderIsRefused)
{
    const QList<Line> stored = {line(1, s("Widget"), widget, s("1"), s("0"), s("2"))};
    const qint64 po = storeOrder(acme, home, stored);
    SaveInput in = opened(po, home, stored);
    in.shipTo.address1.clear();
    in.shipTo.city.clear();
    in.memo.clear();
    in.eta.clear();
    in.freight.clear();
    save(in);
    const QVariantMap h = header(po);
    EXPECT_EQ(h["shiptoaddress1"].toString(), s("Dock 4"));
    EXPECT_EQ(h["shiptocity"].toString(), s("Dallas"));
    EXPECT_EQ(h["memo"].toString(), s("rush"));
    EXPECT_EQ(h["eta"].toString(), QString());
    EXPECT_FALSE(h["eta"].isNull());
    EXPECT_EQ(db::toNumber(h["freight"]), 0);
    EXPECT_FALSE(h["freight"].isNull());

    // Counted here because the save above has already logged its own entries.
    const qint64 adjustmentsBefore = count(s("Adjustments"));
    db::exec(conn(), s("DELETE FROM PurchaseOrder WHERE ID = ?"), {po});
    EXPECT_THROW(save(opened(po, home, stored)), db::DbError);
    EXPECT_EQ(count(s("Adjustments")), adjustmentsBefore);
    EXPECT_EQ(storedLines(po).size(), 1) << "its lines stay as they were";
}

// Two equal scans are read and a third equal one arrives afterwards. Deleting by matching values
// would remove all three; the expected 1:2 shows that the late one survives.
TEST_P(PurchaseOrderSaveTest, OnlyTheScansReadAreDeleted)
{
    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("0"), s("2"))});
    const auto addScan = [&](const QVariant& itemNumber, const QVariant& item, const QVariant& received) {
        db::exec(conn(), s("INSERT INTO PurchaseOrderItemsBC (POID, ItemNumber, Item, Received) VALUES (?, ?, ?, ?)"),
                 {po, itemNumber, item, received});
    };
    addScan(1, widget, 2);
    addScan(1, widget, 2);
    // A scan without a line number must be read and deleted like the others.
    addScan(db::nullInt(), widget, 1.5);
    const QList<purchasing::Scan> read = purchasing::readScans(conn(), po);
    ASSERT_EQ(read.size(), 3);
    addScan(1, widget, 2);  // scanned after the merge
    addScan(2, gadget, 1);
    purchasing::deleteScans(conn(), read);
    QSqlQuery q = db::exec(conn(), s("SELECT ItemNumber, Received FROM PurchaseOrderItemsBC ORDER BY ItemNumber"));
    QStringList left;
    while (q.next())
        left << num(q.value(0)) + s(":") + num(q.value(1));
    EXPECT_EQ(left, (QStringList {s("1:2"), s("2:1")}));
}

// Every table a save writes, as text, to compare before and after.
static QString snapshot(const QSqlDatabase& c)
{
    // The variable shares its name with the text namespace. The call text::rowTexts() below still
    // compiles, because a name before :: is looked up only among namespaces and types.
    QString text;
    // The queries are ordered so that unchanged rows give the same text however the engine would
    // return them.
    for (const char* sql : {"SELECT ID, Status, Freight, Memo FROM PurchaseOrder ORDER BY ID",
                            "SELECT POID, Row, Quantity, Received FROM PurchaseOrderItems ORDER BY POID, Row",
                            "SELECT POID, PODateCount, Row, Received FROM PurchaseOrderReceiptHistory ORDER BY POID, Row",
                            "SELECT ItemID, LocationID, Quantity, OnOrder FROM ItemLocation ORDER BY ItemID, LocationID",
                            "SELECT ID, AdjQty, AdjOrder FROM Adjustments ORDER BY ID",
                            "SELECT ID, LandedCost, LandedCostPrev FROM Item ORDER BY ID",
                            "SELECT POID, ItemNumber, Received FROM PurchaseOrderItemsBC ORDER BY ItemNumber"}) {
        QSqlQuery q = db::exec(c, QLatin1String(sql));
        while (q.next())
            for (const QString& cell : text::rowTexts(q))
                text += cell + s("|");
        // Ends the part of one table, also when it is empty, so rows cannot seem to move from one
        // table to the next.
        text += s("\n");
    }
    return text;
}

// Saves once to learn how many statements there are, then repeats the same save once for each of
// them, with that statement failing. The input combines a move, a removed line, a receipt, scans
// and landed cost, so that failures fall in as many stages as possible.
TEST_P(PurchaseOrderSaveTest, AFailureAtAnyStatementLeavesEverythingAsItWas)
{
    const QList<Line> stored = {line(1, s("Widget"), widget, s("10"), s("0"), s("2.5")),
                                line(2, s("Gadget"), gadget, s("5"), s("1"), s("10")),
                                line(3, s("Sprocket"), sprocket, s("2"), s("0"), s("1"))};
    const qint64 po = storeOrder(acme, home, stored);
    setCounters(widget, home, 0, 10);
    setCounters(gadget, home, 1, 4);
    db::exec(conn(), s("INSERT INTO PurchaseOrderItemsBC (POID, ItemNumber, Item, Received) VALUES (?, 1, ?, 3)"),
             {po, widget});
    SaveInput in = opened(po, home, stored.mid(0, 2));
    in.lines = {line(1, s("Widget"), widget, s("10"), s("3"), s("2.5")), stored[1]};
    in.deleted = {stored[2]};
    in.locationId = west;
    in.updateLandedCost = true;
    in.scansLoaded = true;
    in.scans = purchasing::readScans(conn(), po);
    in.memo = s("changed");

    const QString before = snapshot(conn());
    int statements = 0;
    db::setStatementHook([&](const QString& sql) {
        // The filter must match the one in the failing hook below, otherwise failAt would point at
        // a different statement than the one counted.
        if (!sql.startsWith(s("BEGIN")) && !sql.startsWith(s("COMMIT")) && !sql.startsWith(s("SELECT pg_advisory")))
            ++statements;
    });
    save(in);
    db::setStatementHook({});
    const QString after = snapshot(conn());
    // Without a visible change, the comparisons after each failure would prove nothing.
    ASSERT_NE(before, after);
    ASSERT_GE(statements, 12) << "the order, its lines, the receipt, the landed cost, the counters, the log, the scans";

    // Put the database back as it was and fail each statement in turn.
    for (int failAt = 1; failAt <= statements; ++failAt) {
        {
            // The block ends this transaction before the rows are stored again.
            db::Transaction undo(conn());
            for (const char* table : {"PurchaseOrder", "PurchaseOrderItems", "PurchaseOrderReceiptHistory", "ItemLocation",
                                      "Adjustments", "PurchaseOrderItemsBC"})
                db::exec(conn(), s("DELETE FROM ") + QLatin1String(table));
            undo.commit();
        }
        // The fixture's rows again, with the same IDs.
        db::exec(conn(), s("UPDATE Item SET LandedCost = NULL, LandedCostPrev = NULL"));
        const qint64 again = storeOrder(acme, home, stored);
        // The stored order gets a new ID, but the input still names the first one, so header and
        // lines are moved back to it.
        db::exec(conn(), s("UPDATE PurchaseOrder SET ID = ? WHERE ID = ?"), {po, again});
        db::exec(conn(), s("UPDATE PurchaseOrderItems SET POID = ? WHERE POID = ?"), {po, again});
        setCounters(widget, home, 0, 10);
        setCounters(gadget, home, 1, 4);
        db::exec(conn(), s("INSERT INTO PurchaseOrderItemsBC (POID, ItemNumber, Item, Received) VALUES (?, 1, ?, 3)"),
                 {po, widget});
        const QString reset = snapshot(conn());
        // Guards the loop itself: a leftover from the previous round would otherwise look like an
        // incomplete rollback.
        ASSERT_EQ(reset, before) << "reset before failing statement " << failAt;

        int seen = 0;
        db::setStatementHook([&](const QString& sql) {
            if (sql.startsWith(s("BEGIN")) || sql.startsWith(s("COMMIT")) || sql.startsWith(s("SELECT pg_advisory")))
                return;
            // Throws at one statement only. Later ones pass because seen has moved beyond failAt,
            // so whatever is run to undo the save is not stopped by the hook.
            if (++seen == failAt)
                throw db::DbError("injected failure");
        });
        EXPECT_THROW(save(in), db::DbError) << failAt;
        db::setStatementHook({});
        EXPECT_EQ(snapshot(conn()), before) << "failure at statement " << failAt;
    }
}

// Two threads, each with its own connection, create orders for the same item and place and save
// one shared order. This exercises the creation of the counter row, the adding to it and the
// numbering of receipts under competition.
TEST_P(PurchaseOrderSaveTest, TwoWorkstationsReceivingAtOnceLoseNothing)
{
    if (engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "two workstations on one server";
    const QList<Line> stored = {line(1, s("Widget"), widget, s("100"), s("0"), s("1"))};
    const qint64 shared = storeOrder(acme, home, stored);
    constexpr int kSaves = 10;
    std::atomic<int> failures {0};
    const auto workstation = [&](int n) {
        const QString name = s("workstation%1").arg(n);
        {
            // Opened inside the thread, since Qt allows a connection to be used only in the thread
            // that created it. The inner block makes the object go away before removeDatabase(),
            // which expects no open use of that name.
            QSqlDatabase c = database().openSecond(name);
            try {
                for (int i = 0; i < kSaves; ++i) {
                    // A new order for the same item and location, and a save of the shared order.
                    SaveInput fresh = newOrder({line(1, s("Widget"), widget, s("2"), s("1"), s("1"))}, west);
                    purchasing::savePurchaseOrder(c, fresh);
                    SaveInput in = opened(shared, home, {});
                    in.copy.clear();
                    in.orgPO.clear();  // post only, so that every save adds one received unit
                    // Received is always one more than in copy, for example 1000 to 1001 for the
                    // first save of workstation 1, so every save writes a receipt of exactly 1.
                    in.lines = {line(1, s("Widget"), widget, s("100"), s("%1").arg(n * 1000 + i + 1), s("1"))};
                    in.copy = {line(1, s("Widget"), widget, s("100"), s("%1").arg(n * 1000 + i), s("1"))};
                    purchasing::savePurchaseOrder(c, in);
                }
            } catch (const db::DbError&) {
                // Caught here because an exception that leaves a std::thread ends the whole
                // program. The try surrounds the loop, so a workstation stops at its first error
                // and counts once.
                ++failures;
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    std::thread a(workstation, 1), b(workstation, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // Each new order of 2 with 1 received adds 1 on hand and 1 on order, so 20 saves give 20/20.
    // The shared order posts at home and does not touch this row.
    EXPECT_EQ(counters(widget, west), s("%1/%1").arg(2 * kSaves)) << "one row, every change kept";
    const qint64 distinct = db::toId(db::scalar(
        conn(), s("SELECT COUNT(DISTINCT PODateCount) FROM PurchaseOrderReceiptHistory WHERE POID = ?"), {shared}));
    // Two saves that took the same number would make the distinct count fall below 20.
    EXPECT_EQ(distinct, 2 * kSaves) << "every receipt of the shared order has its own number";
}

// The tests above are parameterized and run only through this instantiation, which supplies the
// engines.
INSTANTIATE_DB_TEST(PurchaseOrderSaveTest);
