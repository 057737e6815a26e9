// Saving and receiving through the purchase order window: Save and Close with its refusals,
// questions and documents, Receive All, Load BC, Close PO, Void PO and Open PO.
#include "EntryFixture.h"

#include "reports/ReportTestSupport.h"
#include "support/OpenedDocuments.h"

using namespace purchasetest;

// Enters, receives, closes, voids and reopens orders through the purchase order window, then
// compares what the tables hold with what was typed. Orders are either typed with enterNewOrder or
// stored directly and opened in a fresh window. Answers to questions are queued before the click
// that raises them and are used up in order, and the recorded messages and documents are checked
// afterwards. Stored lines read as row, item, ordered, received, extended price and item id, and
// counters as on hand / on order.
class PurchaseOrderReceivingTest : public EntryFixture {
protected:
    // A new order for Acme at the main warehouse with two lines.
    void enterNewOrder()
    {
        pickVendor(s("Acme Supply"));
        pickLocation(s("Main Warehouse"));
        // Only name and quantity are typed, and the prices come with the items: 10 widgets at 2.50
        // are 25 and 5 gadgets at 10.00 are 50, so the order totals 75.
        enterLine(s("Widget"), s("10"));
        enterLine(s("Gadget"), s("5"));
    }
    // The highest ID is the order stored last, so this has to be read before the test stores
    // another one.
    qint64 lastPO() const { return db::toId(db::scalar(conn(), s("SELECT MAX(ID) FROM PurchaseOrder"))); }
    QString landedQuestionTitle() const { return s("Update Landed Cost Confirmation"); }
    // Line number and item are variants so that a test can store a scan with a null in either. The
    // order number is not checked against the stored orders.
    void addScan(qint64 po, const QVariant& lineNo, const QVariant& item, const QVariant& received)
    {
        db::exec(conn(), s("INSERT INTO PurchaseOrderItemsBC (POID, ItemNumber, Item, Received) VALUES (?, ?, ?, ?)"),
                 {po, lineNo, item, received});
    }
};

TEST_P(PurchaseOrderReceivingTest, SaveStoresPrintsInOrderAndClosesTheWindow)
{
    enterNewOrder();
    // Column 4 holds the received quantity, so 3 of the 5 gadgets arrive with the very save that
    // first stores the order.
    typeIntoCell(2, 4, s("3"));
    box("txtMemo")->setText(s("deliver to back door"));
    messages.clear();
    messages.answerNext(toolkit::Answer::No);  // landed cost
    click("btnSave");

    const qint64 po = lastPO();
    ASSERT_GT(po, 0);
    EXPECT_FALSE(window()) << "the window closes after a save";
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, landedQuestionTitle());
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
    EXPECT_EQ(header(po)["status"].toString(), s("Open"));
    EXPECT_EQ(header(po)["memo"].toString(), s("deliver to back door"));
    // The total covers what is ordered, not just the 3 gadgets received.
    EXPECT_EQ(db::toNumber(header(po)["total"]), 75);
    EXPECT_EQ(storedLines(po), (QStringList {s("1 Widget 10 0 25 %1").arg(widget), s("2 Gadget 5 3 50 %1").arg(gadget)}));
    // Only the line that received something gets a receipt row: 3 gadgets at 10 are worth 30. The
    // widget line has none.
    EXPECT_EQ(receipts(po), QStringList {s("#1 row2 Gadget 3 30 6 9")});
    ASSERT_EQ(documents.calls.size(), 2u);
    EXPECT_EQ(documents.operations(), (QStringList {"PrintPurchaseOrderReceipt", "PrintPurchaseOrder"}));
    EXPECT_EQ(documents.calls[0].args,
              (QVariantList {QString::number(po), text::shortDate(QDate::currentDate()), 1, false}));
    EXPECT_EQ(documents.calls[1].args, (QVariantList {QString::number(po), 1, false, false}));
    // 3 received are on hand and the other 2 of the 5 stay on order.
    EXPECT_EQ(counters(gadget, home), s("3/2"));

    // Opened again and saved without a change: no receipt, the order still printed.
    documents.calls.clear();
    // A save posts only the difference from what is stored. If it posted the line's full
    // quantities again, the counters would read 6/4 and a second receipt would appear.
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    click("btnSave");
    EXPECT_EQ(documents.operations(), QStringList {"PrintPurchaseOrder"});
    EXPECT_EQ(receipts(po).size(), 1);
    EXPECT_EQ(counters(gadget, home), s("3/2"));
}

// Without a printer the save still completes and says once that the receipt and the order were
// not printed.
TEST_P(PurchaseOrderReceivingTest, WithoutAPrinterTheSaveSaysSoOnceNamingBothDocuments)
{
    enterNewOrder();
    typeIntoCell(2, 4, s("3"));
    messages.clear();
    messages.answerNext(toolkit::Answer::No);  // landed cost
    // The empty interceptor takes the test's recorder out, so the save goes on to the real
    // printing code. The recorder is kept to be put back.
    const reports::DocumentInterceptor recorder = reports::setDocumentInterceptor({});
    {
        reporttest::NoPrinter noPrinter;
        click("btnSave");
    }
    // Put back before the checks, because a failing ASSERT leaves the test at once and would skip
    // it.
    reports::setDocumentInterceptor(recorder);

    const qint64 po = lastPO();
    ASSERT_GT(po, 0);
    EXPECT_FALSE(window()) << "the window closes after a save";
    EXPECT_EQ(receipts(po).size(), 1);
    ASSERT_EQ(messages.count(), 2) << "the landed cost question, then one message";
    EXPECT_EQ(messages.last().title, s("No Printer"));
    EXPECT_TRUE(messages.last().text.contains(s("Purchase Order Receipt"))) << messages.last().text.toStdString();
    // "Purchase Order" is also the start of "Purchase Order Receipt", so the order counts as named
    // only where a line or the whole text ends right after it.
    EXPECT_TRUE(messages.last().text.contains(s("Purchase Order\n"))
                || messages.last().text.endsWith(s("Purchase Order")))
        << messages.last().text.toStdString();
}

TEST_P(PurchaseOrderReceivingTest, RefusedSavesWriteNothingAndKeepTheWindow)
{
    // Without the permission.
    const qint64 clerk = addUser(s("carl"));
    signIn(clerk, s("carl"));
    grant(clerk, s("Vendor Entry"));
    // The vendor list was bound for the user before. It is bound again now that the clerk is
    // signed in and may enter vendors, and a later step picks "(Add New Vendor)" from it.
    w->BindVendors();
    enterNewOrder();
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("You do not have permission to save this record."));
    EXPECT_EQ(messages.last().title, s("Invalid Permission"));
    EXPECT_EQ(messages.last().icon, toolkit::Icon::Exclamation);

    // Missing vendor, location or lines; "(Add New Vendor)" still chosen.
    grant(clerk, s("Purchase Order Entry"));
    // Replaces the opener with one that does nothing, so choosing "(Add New Vendor)" opens no
    // window in the middle of the test.
    purchasing::frmPurchaseOrderEntry::setVendorWindowOpener([] {});
    ASSERT_TRUE(list("cmbVendor")->selectText(s("(Add New Vendor)")));
    messages.clear();
    click("btnSave");
    // The first refusal had a location but no real vendor. Now the vendor is real and the location
    // missing, so each gap is refused on its own.
    list("cmbLocation")->setListIndex(-1);
    pickVendor(s("Acme Supply"));
    click("btnSave");
    ASSERT_EQ(messages.count(), 2);
    for (const auto& m : messages.messages()) {
        EXPECT_EQ(m.text, s("Vendor Name, Location, and Line Items are required."));
        EXPECT_EQ(m.title, s("Required Fields"));
    }

    // A tracking number too long for its column.
    pickLocation(s("Main Warehouse"));
    box("txtTrackNumber")->setText(s("123456789012345678901"));
    messages.clear();
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Invalid Entry"));

    EXPECT_TRUE(window());
    // The header and the two typed lines are still there after all four refusals.
    EXPECT_EQ(grid()->Rows(), 3);
    EXPECT_EQ(count(s("PurchaseOrder")), 0);
    EXPECT_TRUE(documents.calls.empty());
}

TEST_P(PurchaseOrderReceivingTest, AFailingSaveIsReportedAndLeavesTheWindowAsItWas)
{
    enterNewOrder();
    // The log is written last, after the order, its lines and the counters.
    db::setStatementHook([&](const QString& sql) {
        if (sql.startsWith(s("INSERT INTO Adjustments")))
            throw db::DbError("the disk is full");
    });
    click("btnSave");
    // Removed at once, so that neither the queries of the checks below nor the second save run
    // into it.
    db::setStatementHook({});
    ASSERT_TRUE(window());
    EXPECT_TRUE(messages.contains(s("the disk is full")) || messages.count() >= 2);
    // The window must not keep the number or status of an order that was rolled back, or the next
    // save would take it for a stored one.
    EXPECT_EQ(text("txtPONumber"), QString());
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(count(s("PurchaseOrder")), 0);
    EXPECT_EQ(count(s("Adjustments")), 0);
    EXPECT_TRUE(documents.calls.empty());

    messages.clear();
    click("btnSave");
    EXPECT_FALSE(window()) << "the same entries save once the failure is gone";
    EXPECT_EQ(count(s("PurchaseOrder")), 1);
}

// Yes to the landed cost question gives an item without cubes its price each and sets what it
// cost before aside; an item with cubes takes its share of the charges.
TEST_P(PurchaseOrderReceivingTest, YesToTheLandedCostGivesAnItemWithoutCubesItsPriceEach)
{
    db::exec(conn(), s("UPDATE Item SET Cubes = NULL, LandedCost = 3 WHERE ID = ?"), {gadget});
    db::exec(conn(), s("UPDATE Item SET LandedCost = 7 WHERE ID = ?"), {widget});
    enterNewOrder();  // 10 widgets of 1.5 cubes at 2.50, 5 gadgets without cubes at 10.00
    box("txtFreight")->setText(s("30"));
    // Moving the focus from one box to the other makes the window take in the typed freight, as it
    // would for a user.
    visitAndLeave(box("txtFreight"), box("txtMisc"));
    // 10 widgets of 1.5 cubes make 15. The gadgets, whose cubes are null, add nothing.
    EXPECT_EQ(text("txtTotalCubes"), s("15"));
    messages.clear();
    messages.answerNext(toolkit::Answer::Yes);
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, purchasing::landedCostQuestion(2));
    EXPECT_FALSE(window());
    QSqlQuery q = db::exec(conn(), s("SELECT Name, LandedCost, LandedCostPrev FROM Item WHERE ID IN (?, ?) ORDER BY Name"),
                           {widget, gadget});
    QStringList costs;
    while (q.next())
        costs << s("%1 %2 %3").arg(q.value(0).toString(), num(q.value(1)), num(q.value(2)));
    // Freight of 30 over 15 cubes is 2 a cube, so a widget of 1.5 cubes carries 3 on top of its
    // 2.50, which gives 5.5. The gadget has no cubes and costs its plain price of 10. The last
    // figure is the cost each item had before.
    EXPECT_EQ(costs, (QStringList {s("Gadget 10 3"), s("Widget 5.5 7")}));
}

TEST_P(PurchaseOrderReceivingTest, ReceiveAllReceivesEveryLineAndTheSaveClosesTheOrder)
{
    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("4"), s("2.5")),
                                              line(2, s("Gadget"), gadget, s("5"), s("0"), s("10"))});
    // The order is stored without touching the counters, so they are set by hand to what it stands
    // for: 4 widgets on hand and 6 still to come.
    setCounters(widget, home, 4, 6);
    setCounters(gadget, home, 0, 5);
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    click("btnReceive");
    EXPECT_EQ(rows("vsfgItems", {3, 4}), (QStringList {s("10 10"), s("5 5")}));
    click("btnSave");
    EXPECT_EQ(header(po)["status"].toString(), s("Closed"));
    // The receipt covers only what is new. 4 widgets had come before, so it shows 6 of them worth
    // 15, not 10.
    EXPECT_EQ(receipts(po), (QStringList {s("#1 row1 Widget 6 15 6 12"), s("#1 row2 Gadget 5 50 5 10")}));
    EXPECT_EQ(counters(widget, home), s("10/0"));
    EXPECT_EQ(counters(gadget, home), s("5/0"));
}

TEST_P(PurchaseOrderReceivingTest, LoadBCMergesTheScansOfItsLinesAndTheSaveDeletesOnlyThose)
{
    // A new order has no scans to load.
    pickVendor(s("Acme Supply"));
    click("btnLoadBC");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("You must load an existing Purchase Order before retrieving Barcode Scans."));
    EXPECT_EQ(messages.last().title, s("Invalid Selection"));

    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("0"), s("2.5")),
                                              line(2, s("Gadget"), gadget, s("10"), s("0"), s("10")),
                                              line(3, s("Sprocket"), sprocket, s("10"), s("0"), s("1"))});
    // Two scans of one line add up, 4 and 3 to 7, which stays below the 10 ordered and so raises
    // no question.
    addScan(po, 2, gadget, 4);
    addScan(po, 2, gadget, 3);
    addScan(po, 1, gadget, 5);            // another item than line 1's: skipped
    addScan(po, 9, widget, 1);            // no such line: skipped
    addScan(po, db::nullInt(), widget, 1);  // no line at all: skipped
    addScan(po, 1, widget, 12);           // over the ordered 10: Yes
    addScan(po, 3, sprocket, 12);         // over: No
    addScan(po + 1, 1, widget, 1);        // another order's scan
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    EXPECT_TRUE(control<QWidget>("btnLoadBC")->isEnabled());
    messages.clear();
    messages.answerNext(toolkit::Answer::Yes);
    messages.answerNext(toolkit::Answer::No);
    click("btnLoadBC");
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.messages()[0].text, s("The qty received for Line 1 will be greater than qty ordered. Would you "
                                             "like to increase the qty ordered to match?"));
    EXPECT_EQ(messages.messages()[0].title, s("Quantity Mismatch"));
    EXPECT_EQ(rows("vsfgItems", {3, 4, 6}), (QStringList {s("12 12 30"), s("10 7 100"), s("10 10 10")}));
    EXPECT_EQ(text("lblSubTotal"), s("140"));

    messages.clear();
    click("btnLoadBC");
    ASSERT_EQ(messages.count(), 1) << "a second load is refused";
    EXPECT_EQ(messages.last().title, s("Invalid Selection"));
    EXPECT_EQ(rows("vsfgItems", {4}), (QStringList {s("12"), s("7"), s("10")}));

    addScan(po, 2, gadget, 1);  // scanned after the merge: kept for the next one
    messages.clear();
    click("btnSave");
    QSqlQuery q = db::exec(conn(), s("SELECT POID, ItemNumber, Received FROM PurchaseOrderItemsBC ORDER BY POID"));
    QStringList left;
    while (q.next())
        left << s("%1:%2:%3").arg(q.value(0).toLongLong() - po).arg(num(q.value(1)), num(q.value(2)));
    // Each entry is the order's distance from po, the line and the quantity. The late scan and the
    // other order's scan remain. The scans the merge skipped are gone with the rest, since they
    // were there when it loaded.
    EXPECT_EQ(left, (QStringList {s("0:2:1"), s("1:1:1")}));
    EXPECT_EQ(receipts(po).size(), 3);
}

TEST_P(PurchaseOrderReceivingTest, ClosePOCutsTheOrderToWhatWasReceived)
{
    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("6"), s("2.5")),
                                              line(2, s("Gadget"), gadget, s("5"), s("5"), s("10"))});
    setCounters(widget, home, 6, 4);
    setCounters(gadget, home, 5, 0);
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    // Only this one answer is queued, so the second click on Close PO further down meets the
    // default answers.
    messages.answerNext(toolkit::Answer::No);
    click("btnClose");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("There are items that have been ordered but not received.  Do you want to set "
                                      "the quantity ordered to the quantity received and close the order?"));
    EXPECT_EQ(messages.last().title, s("Close Purchase Order Confirmation"));
    EXPECT_EQ(status(), s("Open"));
    EXPECT_EQ(rows("vsfgItems", {3}), (QStringList {s("10"), s("5")}));

    click("btnClose");  // Yes, then the landed cost question answered Yes by default
    EXPECT_FALSE(window());
    EXPECT_EQ(header(po)["status"].toString(), s("Closed"));
    // The widget line is cut from 10 to the 6 received, worth 15. With the gadgets' 50 that makes
    // the subtotal of 65.
    EXPECT_EQ(storedLines(po), (QStringList {s("1 Widget 6 6 15 %1").arg(widget), s("2 Gadget 5 5 50 %1").arg(gadget)}));
    EXPECT_EQ(db::toNumber(header(po)["subtotal"]), 65);
    // The 4 widgets that will not come are taken off the on order count, while the 6 on hand stay.
    EXPECT_EQ(counters(widget, home), s("6/0"));
    EXPECT_EQ(counters(gadget, home), s("5/0"));

    // A new order whose lines are all unreceived is stored closed with nothing ordered.
    toolkit::openWindow<purchasing::frmPurchaseOrderEntry>();
    enterNewOrder();
    click("btnClose");
    const qint64 fresh = lastPO();
    EXPECT_NE(fresh, po);
    EXPECT_EQ(header(fresh)["status"].toString(), s("Closed"));
    // Nothing was received, so both quantities are cut to 0, but the lines themselves are still
    // stored.
    EXPECT_EQ(storedLines(fresh), (QStringList {s("1 Widget 0 0 0 %1").arg(widget), s("2 Gadget 0 0 0 %1").arg(gadget)}));
}

TEST_P(PurchaseOrderReceivingTest, VoidPOPutsTheLoadedLinesBackAndTakesTheStockBack)
{
    // An unsaved order just closes.
    enterNewOrder();
    click("btnVoidOrder");
    EXPECT_FALSE(window());
    // There is nothing stored to void, so not even the confirmation is asked.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(count(s("PurchaseOrder")), 0);

    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("4"), s("2.5")),
                                              line(2, s("Gadget"), gadget, s("5"), s("0"), s("10"))});
    // Gives the 4 widgets already received a matching receipt, so that the checks after the void
    // can tell whether receipts are deleted or added.
    db::exec(conn(), s("INSERT INTO PurchaseOrderReceiptHistory (POID, ReceiptDate, PODateCount, Row, ItemID, Received) "
                       "VALUES (?, ?, 1, 1, ?, 4)"),
             {po, QDate(2024, 3, 2), widget});
    setCounters(widget, home, 4, 6);
    setCounters(gadget, home, 0, 5);
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    // These 5 gadgets are typed but not saved. The void has to leave them out, though it does
    // store the memo typed next to them.
    typeIntoCell(2, 4, s("5"));
    box("txtMemo")->setText(s("cancelled"));
    messages.clear();
    messages.answerNext(toolkit::Answer::No);
    click("btnVoidOrder");
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.messages()[0].text, s("Are you sure you want to void this purchase order?"));
    EXPECT_EQ(messages.messages()[0].title, s("Void Purchase Order Confirmations"));
    EXPECT_EQ(messages.last().text, s("Purchase order was not voided. No changes have been made."));
    EXPECT_EQ(messages.last().title, s("No Changes Made"));
    // After No the typed 5 is still in the grid.
    EXPECT_EQ(rows("vsfgItems", {4}), (QStringList {s("4"), s("5")}));

    click("btnVoidOrder");
    EXPECT_FALSE(window());
    EXPECT_EQ(header(po)["status"].toString(), s("Void"));
    EXPECT_EQ(header(po)["memo"].toString(), s("cancelled"));
    EXPECT_EQ(storedLines(po), (QStringList {s("1 Widget 10 4 25 %1").arg(widget), s("2 Gadget 5 0 50 %1").arg(gadget)}))
        << "the lines as loaded";
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM PurchaseOrderReceiptHistory WHERE POID = ?"), {po})), 1)
        << "receipts kept, none added";
    // The void takes back what the stored lines had posted, 4 on hand and 6 on order. For the
    // gadgets it is 0 and 5; counting the typed 5 as received would leave the counters wrong.
    EXPECT_EQ(counters(widget, home), s("0/0"));
    EXPECT_EQ(counters(gadget, home), s("0/0"));
}

TEST_P(PurchaseOrderReceivingTest, OpenPOReopensInTheWindowOnlyUntilSaved)
{
    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("4"), s("2.5"))}, s("Closed"));
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    messages.answerNext(toolkit::Answer::Yes);
    click("btnOpenOrder");
    EXPECT_EQ(messages.last().title, s("Open Purchase Order Confirmations"));
    EXPECT_EQ(status(), s("Open"));
    click("btnExit");
    EXPECT_FALSE(window());
    EXPECT_EQ(header(po)["status"].toString(), s("Closed")) << "Exit stores nothing";

    // Reopened and saved while still not fully received: stored "Open".
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    // The first reopening was dropped by Exit, so the order is still closed and has to be reopened
    // once more. With 4 of 10 received, the save has no reason to close it again.
    click("btnOpenOrder");
    click("btnSave");
    EXPECT_EQ(header(po)["status"].toString(), s("Open"));
}

TEST_P(PurchaseOrderReceivingTest, AnOrdersLifeThroughTheWindowKeepsTheCountersEqualToWhatItStores)
{
    // What the stored order stands for at its stored location: received on hand, the rest on order.
    const auto storedStock = [this](qint64 po) {
        const QString location = locName(db::toId(header(po)["shiptolocationid"]));
        QStringList out;
        for (const QString& l : storedLines(po)) {
            // Splitting at blanks works because the item names here are single words. The location
            // name has blanks and is added only afterwards.
            const QStringList f = l.split(QLatin1Char(' '));  // row item qty received priceExt id
            const double open = f[2].toDouble() - f[3].toDouble();
            // Gives one entry for each line, while the counters keep one row for each item and
            // location. The two lists match only while no item is on two lines and no line stands
            // for 0/0.
            out << s("%1@%2 %3/%4").arg(f[1], location, f[3], text::plainNumber(open));
        }
        out.sort();
        return out;
    };
    // Every counter row that is not zero, as "item@location onHand/onOrder".
    const auto counterRows = [this] {
        // Reads the counters at every location, so stock left behind at the old one after a move
        // would show up as an extra row.
        QSqlQuery q = db::exec(conn(), s("SELECT Item.Name, Location.Name, ItemLocation.Quantity, ItemLocation.OnOrder "
                                         "FROM ItemLocation INNER JOIN Item ON Item.ID = ItemLocation.ItemID "
                                         "INNER JOIN Location ON Location.ID = ItemLocation.LocationID WHERE "
                                         "COALESCE(ItemLocation.Quantity, 0) <> 0 OR COALESCE(ItemLocation.OnOrder, 0) <> 0"));
        QStringList out;
        while (q.next())
            out << s("%1@%2 %3/%4").arg(q.value(0).toString(), q.value(1).toString(), num(q.value(2)), num(q.value(3)));
        out.sort();
        return out;
    };
    const auto saveAnswering = [this](toolkit::Answer landed) {
        messages.answerNext(landed);
        click("btnSave");
        EXPECT_FALSE(window());
    };

    // New: three lines at the main warehouse, one partly received at once.
    enterNewOrder();
    enterLine(s("Sprocket"), s("4"));
    typeIntoCell(3, 4, s("1"));
    saveAnswering(toolkit::Answer::No);
    const qint64 po = lastPO();
    // The sprocket line, for example, has 1 of 4 received and has to appear as 1/3.
    EXPECT_EQ(counterRows(), storedStock(po));

    // Opened: a receipt, a stored line removed, a line added and received, the location moved.
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    typeIntoCell(1, 4, s("4"));
    // Selects the gadget line through a real change of row. Once it is removed, the sprocket line
    // moves up from row 3 to row 2.
    grid()->setRow(-1);
    grid()->setRow(2);
    messages.answerNext(toolkit::Answer::Yes);
    click("btnRemove");
    enterLine(s("Gadget"), s("7"));
    typeIntoCell(3, 4, s("2"));
    messages.answerNext(toolkit::Answer::Yes);
    pickLocation(s("West Yard"));
    saveAnswering(toolkit::Answer::No);
    EXPECT_EQ(storedLines(po), (QStringList {s("1 Widget 10 4 25 %1").arg(widget), s("2 Sprocket 4 1 4 %1").arg(sprocket),
                                             s("3 Gadget 7 2 70 %1").arg(gadget)}));
    EXPECT_EQ(counterRows(), storedStock(po)) << "nothing left at the main warehouse";

    // Opened again: a line's order cut, then Close PO.
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    grid()->setRow(1);
    // Insert writes the 6 back into the chosen widget line. With 4 received, 2 are still open for
    // Close PO to cut.
    box("txtQty")->setText(s("6"));
    click("btnInsert");
    messages.answerNext(toolkit::Answer::Yes);
    // Yes agrees to cut the quantities to what was received, and No declines the landed cost
    // update that follows.
    messages.answerNext(toolkit::Answer::No);
    click("btnClose");
    EXPECT_EQ(header(po)["status"].toString(), s("Closed"));
    EXPECT_EQ(counterRows(),
              (QStringList {s("Gadget@West Yard 2/0"), s("Sprocket@West Yard 1/0"), s("Widget@West Yard 4/0")}));

    // Reopened and voided: everything the order had posted is taken back.
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    messages.answerNext(toolkit::Answer::Yes);
    click("btnOpenOrder");
    messages.answerNext(toolkit::Answer::Yes);
    messages.answerNext(toolkit::Answer::No);
    click("btnVoidOrder");
    EXPECT_EQ(header(po)["status"].toString(), s("Void"));
    EXPECT_TRUE(counterRows().isEmpty());
    // Voiding keeps the receipts. The second save received on two lines at once, so both rows
    // carry number 2, with 4 widgets worth 10 and 2 gadgets worth 20.
    EXPECT_EQ(receipts(po), (QStringList {s("#1 row2 Sprocket 1 1 0.5 1"), s("#2 row1 Widget 4 10 6 16"),
                                          s("#2 row3 Gadget 2 20 4 6")}))
        << "the sprocket's first receipt moved with it to line 2";
}

TEST_P(PurchaseOrderReceivingTest, AWindowOpenedBeforeAnotherWorkstationsReceiptSavesNothingOverIt)
{
    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("0"), s("2.5"))});
    setCounters(widget, home, 0, 10);
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);

    // Meanwhile the other workstation receives 4 on the line.
    purchasing::SaveInput other = testsupport::purchaseOrderAsOpened(otherWorkstation(), po);
    other.lines[0][purchasing::ColReceived] = s("4");
    ASSERT_EQ(purchasing::savePurchaseOrder(otherWorkstation(), other).receiptNumber, 1);

    // This window, opened before the receipt, saves a memo.
    box("txtMemo")->setText(s("call first"));
    messages.clear();
    messages.answerNext(toolkit::Answer::No);  // landed cost
    click("btnSave");
    // The landed cost question comes first, and the refusal only after it is answered.
    ASSERT_EQ(messages.count(), 2);
    testsupport::RecordedMessage refusal = messages.last();
    EXPECT_EQ(refusal.text, s("This purchase order was changed at another workstation after you opened it. Close it and "
                              "open it again to see the changes."));
    EXPECT_EQ(refusal.title, s("Purchase Order Entry/Receipt"));
    EXPECT_EQ(refusal.icon, toolkit::Icon::Exclamation);
    ASSERT_TRUE(window()) << "the window stays open with what was typed";
    EXPECT_EQ(text("txtMemo"), s("call first"));
    EXPECT_TRUE(documents.calls.empty());
    // Had this window's save gone through, its 0 received would have replaced the 4 and parted the
    // line from its receipt and the counters.
    EXPECT_EQ(storedLines(po), QStringList {s("1 Widget 10 4 25 %1").arg(widget)});
    EXPECT_EQ(header(po)["memo"].toString(), s("rush"));
    EXPECT_EQ(receipts(po), QStringList {s("#1 row1 Widget 4 10 4 8")});
    EXPECT_EQ(counters(widget, home), s("4/6"));

    // Closed and opened again, it shows the receipt and saves the memo.
    click("btnExit");
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    EXPECT_EQ(rows("vsfgItems", {4}), QStringList {s("4")});
    // Exit dropped the typed memo, so it is entered again on top of the current lines.
    box("txtMemo")->setText(s("call first"));
    messages.answerNext(toolkit::Answer::No);
    click("btnSave");
    EXPECT_FALSE(window());
    EXPECT_EQ(header(po)["memo"].toString(), s("call first"));
    EXPECT_EQ(storedLines(po), QStringList {s("1 Widget 10 4 25 %1").arg(widget)});
    // Saving only a memo receives nothing, so the counters stay as the other workstation left
    // them.
    EXPECT_EQ(counters(widget, home), s("4/6"));
}

// Without this the TEST_P bodies above would be compiled but have no parameters to run with.
INSTANTIATE_DB_TEST(PurchaseOrderReceivingTest);
