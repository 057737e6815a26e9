// Inventory adjustments: the grid of a location, the adjustment rule, the save against the
// quantity stored at that moment, the log, the print, barcode counts, and the command.
#include "InventoryFixture.h"

#include "inventory/Stock.h"
#include "inventory/frmInventoryAdjustment.h"
#include "inventory/frmSelectBCCount.h"
#include "grid/FlexGrid.h"
#include "text/Numbers.h"
#include "support/NumberCases.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>

using namespace inventorytest;

// Drives a real adjustment window over a small stock and checks both what its grid shows and what
// reaches the database. Typed adjustments and loaded barcode counts meet in the Adjustment column;
// a save adds that column to the stored stock, logs it and removes the scans of the applied count.
// SetUp builds the items, two locations and the window, and the tests then choose a location
// before adjusting, since choosing one fills the grid anew. Messages are collected by the fixture
// and have to be cleared between steps that each expect their own.
class InventoryAdjustmentTest : public InventoryFixture {
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be tested
        // here before the database is used.
        if (IsSkipped())
            return;
        north = insert(s("Location"), {{"Name", "North"}});
        south = insert(s("Location"), {{"Name", "South"}});
        const qint64 tools = insert(s("ItemCategory"), {{"Name", "Tools"}});
        apple = insert(s("Item"), {{"Name", "Apple"}, {"Inactive", 0}, {"Description", "red"}, {"CategoryID", tools}});
        bolt = insert(s("Item"), {{"Name", "bolt"}, {"Inactive", 0}});
        cork = insert(s("Item"), {{"Name", "Cork"}, {"Inactive", 0}});
        dead = insert(s("Item"), {{"Name", "Dead"}, {"Inactive", 1}});
        // Inactive is not given and so stays NULL, a third state beside 0 and 1; the first test
        // expects such an item to be left out of the grid.
        insert(s("Item"), {{"Name", "Nullish"}});
        // Cork gets no stock row anywhere, which lets the tests cover an item whose quantity must
        // start at 0 and whose row the save has to create. Apple's fraction shows up any rounding
        // to whole units.
        insertRow(s("ItemLocation"), {{"ItemID", apple}, {"LocationID", north}, {"Quantity", 10.5}, {"SpokenFor", 2}});
        insertRow(s("ItemLocation"), {{"ItemID", bolt}, {"LocationID", north}, {"Quantity", 3}});
        insertRow(s("ItemLocation"), {{"ItemID", apple}, {"LocationID", south}, {"Quantity", 1}});
        w = toolkit::openWindow<inventory::frmInventoryAdjustment>();
        ASSERT_TRUE(w);
    }
    void TearDown() override
    {
        // The hook is static and outlives the window, and the print test's lambda captures its own
        // locals by reference, so it is dropped before another test could call it.
        inventory::frmInventoryAdjustment::setPrinterDialog({});
        InventoryFixture::TearDown();
    }

    grid::FlexGrid* grid() const { return control<grid::FlexGrid>(w, "vsfgItems"); }
    void chooseLocation(const char* name) const { control<toolkit::IdCombo>(w, "cmbLocation")->selectText(QLatin1String(name)); }
    // Finds a row by the item id in hidden column 4, so the tests don't depend on the sort order.
    // Row 0 is the header; -1 means that the item is not listed.
    int rowOf(qint64 item) const
    {
        for (int r = 1; r < grid()->Rows(); ++r)
            if (grid()->TextMatrix(r, 4) == QString::number(item))
                return r;
        return -1;
    }
    // Types an adjustment into the item's cell, as the user does.
    void adjust(qint64 item, const QString& text) const
    {
        const int row = rowOf(item);
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // the cell unchanged.
        ASSERT_GT(row, 0);
        grid()->setRow(row);
        grid()->setCol(2);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_F2);
        QLineEdit* editor = grid()->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor) << "the cell opens for editing";
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the editor commits once it has handled the key
        // An editor awaiting deferred deletion is still a child of the viewport, so without this a
        // later findChild could return the finished editor instead of a new one or none.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void describe(const QString& text) const { control<QPlainTextEdit>(w, "txtAdjDesc")->setPlainText(text); }
    // Reads the stored quantity and not the grid, so it also shows what another connection has
    // committed.
    double onHand(qint64 item, qint64 location) const
    {
        return db::toNumber(db::scalar(conn(), s("SELECT Quantity FROM ItemLocation WHERE ItemID = ? AND LocationID = ?"), {item, location}));
    }
    void scan(const QDate& date, qint64 item, const QString& name, double qty)
    {
        insertRow(s("InventoryCountBC"), {{"CountDate", date}, {"ItemID", item}, {"ItemName", name}, {"Qty", qty}});
    }
    // Takes the place of the chooser window: the date must be set first, because LoadBCCount
    // receives no argument and works from it.
    void loadCount(const QDate& date) const
    {
        w->SetBCCountLoaded(date);
        w->LoadBCCount();
    }

    // The window under test; one test closes it and opens another for each case, so grid() and the
    // other helpers look it up through this pointer at every call.
    inventory::frmInventoryAdjustment* w = nullptr;
    qint64 north = 0, south = 0, apple = 0, bolt = 0, cork = 0, dead = 0;
};

TEST_P(InventoryAdjustmentTest, ALocationListsItsActiveItemsAndOnlyTheAdjustmentTakesAnEdit)
{
    EXPECT_EQ(w->windowTitle(), s("Inventory Adjustment"));
    EXPECT_EQ(grid()->Rows(), 1) << "header only before a location";
    EXPECT_EQ(control<QDateEdit>(w, "dtDate")->date(), QDate::currentDate());
    EXPECT_FALSE(control<QPushButton>(w, "btnLoadBCInventoryCount")->isVisible());
    chooseLocation("North");
    // Rows() includes the header, so three listed items give 4.
    ASSERT_EQ(grid()->Rows(), 4) << "Apple, bolt, Cork; inactive and NULL-inactive left out";
    // Columns run: item name, quantity on hand, adjustment, new quantity on hand, hidden item id
    // (4, left out here), description, category.
    const QStringList first = {grid()->TextMatrix(1, 0), grid()->TextMatrix(1, 1), grid()->TextMatrix(1, 2), grid()->TextMatrix(1, 3),
                               grid()->TextMatrix(1, 5), grid()->TextMatrix(1, 6)};
    EXPECT_EQ(first, (QStringList {"Apple", "10.5", "0", "0", "red", "Tools"})) << "fractions kept";
    EXPECT_EQ(grid()->TextMatrix(rowOf(cork), 1), s("0")) << "no stock row";
    EXPECT_TRUE(grid()->ColHidden(4));
    EXPECT_EQ(grid()->CellBackColor(2, 2), QColor(238, 238, 238));

    grid()->setRow(1);
    grid()->setCol(0);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_F2);
    EXPECT_FALSE(grid()->viewport()->findChild<QLineEdit*>()) << "the Item column takes no edit";

    // 3 - 5 = -2: an adjustment may take the stock below zero, and the new quantity is shown as it
    // is.
    adjust(bolt, s("-5"));
    EXPECT_EQ(grid()->TextMatrix(rowOf(bolt), 3), s("-2"));
    adjust(apple, s("0.25"));
    EXPECT_EQ(grid()->TextMatrix(rowOf(apple), 3), s("10.75"));
    // Text that is no number falls back to 0 instead of keeping the cell's earlier value, so the
    // new quantity equals the 0 on hand.
    adjust(cork, s("abc"));
    EXPECT_EQ(grid()->TextMatrix(rowOf(cork), 2), s("0"));
    EXPECT_EQ(grid()->TextMatrix(rowOf(cork), 3), s("0")) << "the on-hand quantity";
}

// The adjustment cell reads as every number box does; an adjustment, or the quantity it leaves
// on hand, beyond what the quantity columns hold is refused with the item and the column named.
TEST_P(InventoryAdjustmentTest, AdjustmentsReadOneWayAndStayWithinTheQuantityColumns)
{
    chooseLocation("North");
    // The expected result comes from the shared number reading, not from a list kept here.
    // Readable text stays in the cell as typed, separators included, while the new quantity is
    // worked out from its value: "1,000" gives 3 + 1000 = 1003. Unreadable text gives 0 and leaves
    // 3.
    for (const char* typed : {"1,000", "-1,234.5", "2,5", "$5", "(5)", "1e3"}) {
        SCOPED_TRACE(typed);
        adjust(bolt, s(typed));
        const std::optional<double> reading = testsupport::typedReading(s(typed));
        EXPECT_EQ(grid()->TextMatrix(rowOf(bolt), 2), reading ? s(typed) : s("0"));
        EXPECT_EQ(grid()->TextMatrix(rowOf(bolt), 3), text::plainNumber(3 + reading.value_or(0)));
    }
    // A valid adjustment in another row, which must not be written either while Apple's is
    // refused.
    adjust(bolt, s("1,000"));
    // The adjustment itself still fits its column; only the sum does not, since
    // 999,999,999,999,999 + 10.5 passes the upper limit. The message therefore names New Qty On
    // Hand.
    adjust(apple, s("999,999,999,999,999"));
    describe(s("Recount"));
    click(w, "btnSave");
    testsupport::expectOneMessage(
        messages,
        s("Apple: New Qty On Hand is out of range: it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999."),
        s("Invalid Entry"), toolkit::Icon::Exclamation);
    // Nineteen digits are too many for the adjustment alone, so that column is named, although the
    // sum is out of range too.
    adjust(apple, s("9999999999999999999"));
    messages.clear();
    click(w, "btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(s("Apple: Adjustment is out of range"))) << messages.last().text.toStdString();
    EXPECT_DOUBLE_EQ(onHand(bolt, north), 3) << "nothing is written";
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Adjustments")), 0);

    // With Apple at 0 its row is skipped and the remaining valid row can be saved: 3 + 1000 =
    // 1003.
    adjust(apple, s("0"));
    messages.clear();
    click(w, "btnSave");
    // The streamed text is evaluated only when the expectation fails, so last() is not called on
    // an empty list.
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    EXPECT_DOUBLE_EQ(onHand(bolt, north), 1003);
}

TEST_P(InventoryAdjustmentTest, TheQuickSearchScrollsWithoutMovingTheCurrentCell)
{
    // Two-digit padding makes the names sort in numeric order, so "Filler 20" is the first of the
    // ten that begin with "Filler 2".
    for (int i = 0; i < 60; ++i)
        addItem(QStringLiteral("Filler %1").arg(i, 2, 10, QLatin1Char('0')));
    addItem(s("Zebra"));
    chooseLocation("North");
    // The grid has to be too low for its rows; if all of them fitted, it could not scroll and
    // TopRow would tell nothing.
    grid()->resize(400, 200);
    grid()->setRow(2);
    grid()->setCol(2);
    auto* search = control<QLineEdit>(w, "txtSearch");
    int filler20 = -1;
    for (int r = 1; r < grid()->Rows() && filler20 < 0; ++r)
        if (grid()->TextMatrix(r, 0) == s("Filler 20"))
            filler20 = r;
    search->setText(s("FILLER 2"));
    EXPECT_EQ(grid()->TopRow(), filler20) << "the first name beginning so, case ignored";
    EXPECT_EQ(grid()->Row(), 2);
    search->setText(s("qqq"));
    EXPECT_EQ(grid()->TopRow(), filler20) << "no match: nothing changes";
    // An empty search returns to the first data row, again without touching the current cell.
    search->clear();
    EXPECT_EQ(grid()->TopRow(), 1);
    EXPECT_EQ(grid()->Row(), 2);
}

TEST_P(InventoryAdjustmentTest, ASaveAddsToTheQuantityStoredNowAndLogsEachAdjustedItem)
{
    chooseLocation("North");
    adjust(apple, s("2"));
    adjust(cork, s("4"));
    adjust(bolt, s("0"));
    // Another workstation changes the stock after the grid was filled.
    db::exec(database().openSecond(s("other workstation")), s("UPDATE ItemLocation SET Quantity = 20 WHERE ItemID = ? AND LocationID = ?"),
             {apple, north});
    // A day other than today, so the log check below can tell the chosen date from the date of the
    // save.
    control<QDateEdit>(w, "dtDate")->setDate(QDate(2024, 2, 29));
    describe(s("Cycle count"));
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();

    // 20 stored now + 2 = 22. Writing the grid's own New Qty On Hand would give 12.5 and lose the
    // other workstation's change.
    EXPECT_DOUBLE_EQ(onHand(apple, north), 22);
    EXPECT_DOUBLE_EQ(onHand(cork, north), 4) << "a missing stock row is added";
    EXPECT_DOUBLE_EQ(onHand(bolt, north), 3) << "a zero row is skipped";
    EXPECT_DOUBLE_EQ(onHand(apple, south), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemLocation WHERE ItemID = ? AND LocationID = ?"), {cork, north}), 1);
    // ID order is the order of insertion, so the list compared below shows which items were logged
    // and in what sequence; bolt's zero row must be absent.
    QSqlQuery log = db::exec(conn(), s("SELECT EnteredDate, ItemID, LocationID, AdjQty, Notes, EnteredBy, AdjOrder FROM Adjustments ORDER BY ID"));
    QList<qint64> logged;
    while (log.next()) {
        logged << db::toId(log.value(1));
        EXPECT_EQ(db::toDate(log.value(0)), QDate(2024, 2, 29));
        EXPECT_EQ(db::toId(log.value(2)), north);
        EXPECT_EQ(log.value(4).toString(), s("Cycle count"));
        EXPECT_EQ(log.value(5).toString(), s("admin"));
        EXPECT_TRUE(log.value(6).isNull());
    }
    EXPECT_EQ(logged, (QList<qint64> {apple, cork}));

    // The window is reset: the description is required again.
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_EQ(control<toolkit::IdCombo>(w, "cmbLocation")->ListIndex(), -1);
    EXPECT_EQ(control<QDateEdit>(w, "dtDate")->date(), QDate::currentDate());
    // Neither a location nor a description is left after the reset, and the one message expected
    // is about the description.
    click(w, "btnSave");
    testsupport::expectOneMessage(messages, s("Description is a required fields"), s("Required Fields"), toolkit::Icon::None);
}

// The user types straight into the cell (no F2) and clicks Save while the cell is still
// being edited: the typed adjustment is the one saved. Typing on another column changes
// nothing.
TEST_P(InventoryAdjustmentTest, AnAdjustmentStillBeingTypedIsSavedByTheSaveClick)
{
    chooseLocation("North");
    const int row = rowOf(bolt);
    grid()->setFocus();
    grid()->setRow(row);
    grid()->setCol(1);
    // The keys go to the grid itself, as there is no editor yet; on a column that takes no edit
    // they must neither open one nor change the text.
    QTest::keyClicks(grid(), s("7"));
    EXPECT_FALSE(grid()->viewport()->findChild<QLineEdit*>()) << "Qty On Hand takes no edit";
    EXPECT_EQ(grid()->TextMatrix(row, 1), s("3"));
    grid()->setCol(2);
    QTest::keyClicks(grid(), s("4"));
    ASSERT_TRUE(grid()->viewport()->findChild<QLineEdit*>()) << "typing opens the Adjustment cell";
    // Setting the text from code moves no focus, and no Return was sent, so the cell is still in
    // edit when Save is clicked.
    describe(s("Recount"));
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_DOUBLE_EQ(onHand(bolt, north), 7);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Adjustments WHERE ItemID = ? AND AdjQty = 4"), {bolt}), 1);
}

TEST_P(InventoryAdjustmentTest, RefusalsAndAFailureWriteNothing)
{
    chooseLocation("North");
    adjust(apple, s("2"));
    describe(s("x"));
    // The user changes after the grid was filled and adjusted, so the permission has to be checked
    // at the save and not just when the window opens.
    signInUserWith({});
    click(w, "btnSave");
    testsupport::expectOneMessage(messages, s("You do not have permission to save this record."), s("Invalid Permission"),
                                  toolkit::Icon::Exclamation);
    EXPECT_DOUBLE_EQ(onHand(apple, north), 10.5);

    messages.clear();
    grant(MainMod::g_UserID, s("Inventory Adjustment"));
    // The scan gives Cork an adjustment of 5 - 0 = 5, so the save below has to update one stock
    // row, add another and delete a scan before all of it can be undone.
    scan(QDate(2024, 1, 1), cork, s("Cork"), 5);
    loadCount(QDate(2024, 1, 1));
    // Makes the log insert fail, so stock changes belonging to the same save may not remain
    // without their log entry.
    failOn(s("INSERT"), s("Adjustments"));
    click(w, "btnSave");
    ASSERT_EQ(messages.count(), 1) << "the failure is reported";
    EXPECT_DOUBLE_EQ(onHand(apple, north), 10.5) << "the counter change is undone";
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemLocation WHERE ItemID = ?"), {cork}), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM InventoryCountBC")), 1) << "the scan rows stay";
}

TEST_P(InventoryAdjustmentTest, ThePrintShowsOnlyTheAdjustedRows)
{
    // -1 stands for a hook that was never called, and the orientation starts as Landscape so that
    // Portrait can only come from the window's own setting.
    int shownRows = -1;
    QString job;
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    // The rows are counted inside the hook because the save resets the grid afterwards; by then
    // the hidden state that matters is gone.
    inventory::frmInventoryAdjustment::setPrinterDialog([&](QPrinter& printer) {
        job = printer.docName();
        orientation = printer.pageLayout().orientation();
        shownRows = 0;
        for (int r = 1; r < grid()->Rows(); ++r)
            shownRows += grid()->RowHidden(r) ? 0 : 1;
        return false;
    });
    chooseLocation("North");
    adjust(bolt, s("1"));
    describe(s("Damaged"));
    control<QCheckBox>(w, "chkPrint")->setChecked(true);
    click(w, "btnSave");
    EXPECT_EQ(shownRows, 1);
    // The job name joins today's date, in a fixed format free of the machine's locale, with the
    // description.
    EXPECT_EQ(job, QLocale::c().toString(QDate::currentDate(), s("M/d/yyyy")) + s("  - Damaged"));
    EXPECT_EQ(orientation, QPageLayout::Portrait);
    EXPECT_TRUE(control<QCheckBox>(w, "chkPrint")->isChecked()) << "kept after the reset";
}

TEST_P(InventoryAdjustmentTest, ACountIsAddedToTypedAdjustmentsAndItsScanRowsGoWithTheSave)
{
    const QDate day(2024, 5, 6), other(2024, 5, 7);
    scan(day, apple, s("Apple"), 7);
    scan(day, bolt, s("bolt"), 2);
    scan(day, bolt, s("bolt"), 4);  // two scan rows of one item: summed
    // Dead is inactive and so has no grid row for its count to land in; loading must report it and
    // still apply the others.
    scan(day, dead, s("Dead"), 1);
    scan(other, apple, s("Apple"), 99);
    chooseLocation("North");
    adjust(apple, s("1"));
    loadCount(day);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("The Item: Dead with scanned qty: 1 was NOT found in the grid. The item must be inactive. "
                                      "You must activate the item before ajusting its quantity."));
    EXPECT_EQ(messages.last().title, s("Item Inactive"));
    EXPECT_EQ(grid()->TextMatrix(rowOf(apple), 2), s("-2.5")) << "1 typed + 7 counted - 10.5 on hand";
    // 10.5 on hand - 2.5 = 8, which is the count of 7 plus the 1 typed beforehand.
    EXPECT_EQ(grid()->TextMatrix(rowOf(apple), 3), s("8"));
    // The scans are summed before the stock is taken off: 2 + 4 - 3 = 3. Taking it off for each
    // scan row would give (2 - 3) + (4 - 3) = 0.
    EXPECT_EQ(grid()->TextMatrix(rowOf(bolt), 2), s("3")) << "6 counted - 3 on hand, once";
    // The colour marks rows that received a count; Cork had no scan and keeps its own.
    EXPECT_EQ(grid()->CellBackColor(rowOf(bolt), 0), QColor(0, 100, 200));
    EXPECT_NE(grid()->CellBackColor(rowOf(cork), 0), QColor(0, 100, 200));

    // A second load is refused.
    messages.clear();
    // The first test finds this button not visible, and click() works on a hidden button as long
    // as it is enabled.
    control<QPushButton>(w, "btnLoadBCInventoryCount")->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Cannot Load More Than One Count"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::OkCancel);

    describe(s("Count"));
    click(w, "btnSave");
    EXPECT_DOUBLE_EQ(onHand(apple, north), 8);
    EXPECT_DOUBLE_EQ(onHand(bolt, north), 6);
    // Scans are removed by their date, so Dead's row goes although it was never applied to any
    // item.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM InventoryCountBC WHERE CountDate = ?"), {day}), 0) << "the inactive item's row too";
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM InventoryCountBC WHERE CountDate = ?"), {other}), 1);
}

TEST_P(InventoryAdjustmentTest, ACountFollowsTheGridItWasAppliedTo)
{
    const QDate day(2024, 5, 6);
    scan(day, apple, s("Apple"), 4);
    // Loaded before a location: nothing found. A save then keeps the scan rows and releases
    // the count.
    loadCount(day);
    // Without a location the grid has only its header, so even active Apple is reported as not
    // found.
    EXPECT_EQ(messages.count(), 1);
    describe(s("nothing"));
    click(w, "btnSave");
    // No row took the count, so its scan must survive the save for a later load.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM InventoryCountBC")), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Adjustments")), 0);

    // Released: the chooser opens, disabling the window until it closes.
    messages.clear();
    control<QPushButton>(w, "btnLoadBCInventoryCount")->click();
    EXPECT_TRUE(messages.empty());
    auto* chooser = toolkit::findWindow<inventory::frmSelectBCCount>();
    ASSERT_TRUE(chooser);
    // While the chooser is open the adjustment window is locked; both Cancel and Select have to
    // enable it again.
    EXPECT_FALSE(w->isEnabled());
    ASSERT_EQ(control<QListWidget>(chooser, "lstCountDates")->count(), 1);
    click(chooser, "btnCancel");
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(toolkit::findWindow<inventory::frmSelectBCCount>());

    // Picked, then a location chosen, then another: the count is applied to each new grid.
    control<QPushButton>(w, "btnLoadBCInventoryCount")->click();
    chooser = toolkit::findWindow<inventory::frmSelectBCCount>();
    ASSERT_TRUE(chooser);
    control<QListWidget>(chooser, "lstCountDates")->setCurrentRow(0);
    click(chooser, "btnSelect");
    EXPECT_TRUE(w->isEnabled());
    messages.clear();
    // Picking the count before a location raises a message for the unfound item, so the list was
    // cleared above; from here on nothing more may be reported.
    chooseLocation("South");
    EXPECT_EQ(grid()->TextMatrix(rowOf(apple), 2), s("3")) << "4 counted - 1 on hand at South";
    chooseLocation("North");
    // 4 - 10.5 = -6.5, worked out from a fresh row; the 3 from South is not carried over.
    EXPECT_EQ(grid()->TextMatrix(rowOf(apple), 2), s("-6.5")) << "applied again to the new grid";
    EXPECT_TRUE(messages.empty());

    // Closing the window keeps the scan rows.
    click(w, "btnExit");
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM InventoryCountBC")), 1);
}

// A count is loaded and applied to the grid here; at another workstation, before the save, its
// scans change: more are added for the same day (a scanner that uploads later), or the same
// count is saved there. The save here would delete scans it never applied, or apply the count
// a second time: it writes nothing and says so, and the window keeps its grid. Scans of another
// day change nothing.
TEST_P(InventoryAdjustmentTest, ACountWhoseScansChangedElsewhereIsNotSaved)
{
    const QDate day(2024, 5, 6), other(2024, 5, 7);
    // elsewhere runs between the load and the save and plays the other workstation; saved says
    // whether this window's save should still go through.
    struct Case {
        const char* name;
        std::function<void()> elsewhere;
        bool saved;
    };
    const QSqlDatabase there = otherWorkstation();
    const QList<Case> cases = {
        {"nothing", [] {}, true},
        {"a scan of another day", [&] { db::exec(there, s("INSERT INTO InventoryCountBC (CountDate, ItemID, ItemName, Qty) "
                                                           "VALUES (?, ?, 'bolt', 1)"), {other, bolt}); },
         true},
        {"a scan added for the day", [&] { db::exec(there, s("INSERT INTO InventoryCountBC (CountDate, ItemID, ItemName, Qty) "
                                                              "VALUES (?, ?, 'bolt', 5)"), {day, bolt}); },
         false},
        {"the count saved there",
         [&] {
             // The other side reads the scans as they are now and saves them against the same
             // stock: 10.5 + 1.5 = 12, with the day's scans deleted. A second save from this
             // window would make it 13.5.
             const inventory::LoadedCount count {day, inventory::countedItems(there, day)};
             ASSERT_TRUE(inventory::saveAdjustments(there, north, {{apple, 1.5}}, day, s("there"), s("other"), count));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scans, log and Apple's stock are put back for each case, since both a successful save
        // and the simulated workstation change them.
        db::exec(conn(), s("DELETE FROM InventoryCountBC"));
        db::exec(conn(), s("DELETE FROM Adjustments"));
        db::exec(conn(), s("UPDATE ItemLocation SET Quantity = 10.5 WHERE ItemID = ? AND LocationID = ?"), {apple, north});
        scan(day, apple, s("Apple"), 12);
        // A refused save leaves its window open with grid and count intact, so each case needs a
        // new window. The old one's deferred deletion is delivered before w is pointed at its
        // successor.
        toolkit::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = toolkit::openWindow<inventory::frmInventoryAdjustment>();
        chooseLocation("North");
        loadCount(day);
        // 12 counted - 10.5 on hand = 1.5; the later checks mean nothing unless the count was
        // applied first.
        ASSERT_EQ(grid()->TextMatrix(rowOf(apple), 2), s("1.5"));
        describe(s("Count"));
        c.elsewhere();
        // Taken after the other workstation's change, because that may itself alter stock, scans
        // and log. The refused save is compared with this state and not with the one at loading.
        const double onHandThen = onHand(apple, north);
        const qint64 scansThen = count(s("SELECT COUNT(*) FROM InventoryCountBC"));
        const qint64 logThen = count(s("SELECT COUNT(*) FROM Adjustments"));
        messages.clear();
        click(w, "btnSave");
        if (c.saved) {
            EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
            // The stock ends at the counted 12, and a scan of another day does not stand in the
            // way.
            EXPECT_DOUBLE_EQ(onHand(apple, north), 12);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM InventoryCountBC WHERE CountDate = ?"), {day}), 0);
            continue;
        }
        testsupport::expectOneMessage(messages,
                                      s("The scans of this count were changed at another workstation after you loaded it, "
                                        "so nothing was saved. Close the window and load the count again."),
                                      s("Inventory Adjustment"), toolkit::Icon::Exclamation);
        // If the count was saved there, this stays at 12; if a scan was only added, it stays at
        // 10.5.
        EXPECT_DOUBLE_EQ(onHand(apple, north), onHandThen) << "the count is not applied twice";
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM InventoryCountBC")), scansThen) << "no scan goes unapplied";
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Adjustments")), logThen);
        EXPECT_EQ(grid()->TextMatrix(rowOf(apple), 2), s("1.5")) << "the window keeps its grid";
    }
}

// Bodies written with TEST_P run only for the parameters they are instantiated with.
INSTANTIATE_DB_TEST(InventoryAdjustmentTest);
