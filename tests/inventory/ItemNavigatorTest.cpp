// The item navigator: the folded stock grid with its item totals, the open sales and purchase
// lines of the item moved to, the double clicks, "Print SO's" and the main window's command.
#include "InventoryFixture.h"
#include "app/Startup.h"

#include "inventory/frmItemEntry.h"
#include "inventory/frmItemNavigator.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "sales/frmOrderEntry.h"
#include "grid/FlexGrid.h"
#include "text/Numbers.h"
#include "support/DocumentRecorder.h"
#include "support/SlowFill.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>

using namespace inventorytest;

// Runs the item navigator over a small set of stock, sales and purchase rows written before the
// window opens. Find fills the stock grid with location rows and a total row for each item; moving
// to a total row then fills the sales and purchase grids, and the double clicks and the print
// button act on the current rows. Tests therefore call find() first, pick a row through
// totalRowOf(), and only then look at the other two grids. Two items share the name Nut, so rows
// are told apart by the item ID in hidden column 11.
class ItemNavigatorTest : public InventoryFixture {
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        if (IsSkipped())
            return;
        app::installWindowLinks();  // the order windows the double clicks open, as the start-up links them
        north = insert(s("Location"), {{"Name", "North"}});
        south = insert(s("Location"), {{"Name", "South"}});
        // Bolt is inactive on purpose, since the navigator lists inactive items as well. It is
        // also the item with stock in two places and with both kinds of order lines.
        bolt = insert(s("Item"), {{"Name", "Bolt"}, {"Description", "10mm"}, {"Inactive", 1}, {"LandedCost", 1.5}, {"RetailPrice", 3}});
        // Two items of one name.
        nutA = insert(s("Item"), {{"Name", "Nut"}, {"Inactive", 0}});
        nutB = insert(s("Item"), {{"Name", "Nut"}, {"Inactive", 0}});
        idle = insert(s("Item"), {{"Name", "Idle"}, {"Inactive", 0}});
        // South is written before North, so finding North first in the grid shows that the
        // locations are sorted by name. Its on order counter is NULL.
        stock(bolt, south, 2, 5, QVariant());
        stock(bolt, north, 4, 0, 1);
        stock(nutA, north, 7, 0, 0);
        stock(nutB, north, 3, 1, 0);
        stock(idle, north, 0, 0, 0);  // all three counters 0: never shown
        const qint64 customer = insert(s("Customer"), {{"Name", "Acme"}});
        const qint64 vendor = insert(s("Vendor"), {{"Name", "Supplier"}});
        const qint64 open = order(s("SO-1"), s("Open"), customer);
        const qint64 voided = order(s("SO-2"), s("Void"), customer);
        // Of Bolt's three sales lines only this one is open, with 5 - 2 = 3 still to ship.
        line(open, 1, bolt, 5, 2);
        line(open, 2, bolt, 3, 3);    // fully shipped
        line(voided, 1, bolt, 9, 0);  // void order
        line(open, 3, nutA, 1, 0);
        openPo = purchase(s("Open"), vendor);
        const qint64 closedPo = purchase(s("Closed"), vendor);
        poLine(openPo, 1, bolt, 10, 10);  // fully received, still shown
        poLine(closedPo, 1, bolt, 4, 0);
        // Opened after the data is in place, so that whatever the window reads on opening already
        // includes these items and locations.
        w = toolkit::openWindow<inventory::frmItemNavigator>();
        ASSERT_TRUE(w);
    }
    void TearDown() override
    {
        // The openers belong to the class and not to the window. A test's lambdas refer to its
        // local lists, so they must be removed before the next test; with empty ones the real
        // order windows open.
        inventory::frmItemNavigator::setOrderOpener({});
        inventory::frmItemNavigator::setPurchaseOrderOpener({});
        InventoryFixture::TearDown();
    }

    // The counters are variants so that a caller can pass NULL, which differs from 0 in the table
    // but should read as 0 in the grid.
    void stock(qint64 item, qint64 location, const QVariant& onHand, const QVariant& spokenFor, const QVariant& onOrder)
    {
        insertRow(s("ItemLocation"), {{"ItemID", item}, {"LocationID", location}, {"Quantity", onHand}, {"SpokenFor", spokenFor}, {"OnOrder", onOrder}});
    }
    qint64 order(const QString& number, const QString& status, qint64 customer)
    {
        return insert(s("Orders"), {{"OrderNumber", number}, {"Status", status}, {"CustomerID", customer}, {"OrderDate", QDate(2024, 3, 1)}});
    }
    void line(qint64 order, int row, qint64 item, double quantity, double shipped)
    {
        insertRow(s("OrderItems"), {{"OrderID", order}, {"Row", row}, {"ItemID", item}, {"Quantity", quantity}, {"Shipped", shipped}});
    }
    // The ETA is free text and the goods always go to North, which is what the purchase grid is
    // checked for later.
    qint64 purchase(const QString& status, qint64 vendor)
    {
        return insert(s("PurchaseOrder"), {{"Status", status}, {"VendorID", vendor}, {"ShipToLocationID", north}, {"ETA", "soon"}});
    }
    void poLine(qint64 po, int row, qint64 item, double quantity, double received)
    {
        insertRow(s("PurchaseOrderItems"), {{"POID", po}, {"Row", row}, {"ItemID", item}, {"Quantity", quantity}, {"Received", received}});
    }

    grid::FlexGrid* grid(const char* name) const { return control<grid::FlexGrid>(w, name); }
    grid::FlexGrid* stockGrid() const { return grid("vsfgItems"); }
    // Returns the chosen columns in the order they are asked for, as stored text without currency
    // formatting.
    QStringList cells(grid::FlexGrid* g, int row, std::initializer_list<int> cols) const
    {
        QStringList texts;
        for (int c : cols)
            texts << g->TextMatrix(row, c);
        return texts;
    }
    // Finds the total row by the ID in column 11, because the caption "Total Nut" fits two rows.
    // Gives -1 when the item has no total row, which during a long fill can also mean not yet.
    int totalRowOf(qint64 item) const
    {
        for (int r = 1; r < stockGrid()->Rows(); ++r)
            if (stockGrid()->IsSubtotal(r) && stockGrid()->TextMatrix(r, 11) == QString::number(item))
                return r;
        return -1;
    }
    void find() const { click(w, "btnFind"); }

    inventory::frmItemNavigator* w = nullptr;
    qint64 north = 0, south = 0, bolt = 0, nutA = 0, nutB = 0, idle = 0, openPo = 0;
};

TEST_P(ItemNavigatorTest, FindShowsOneFoldedTotalRowPerItem)
{
    EXPECT_EQ(w->windowTitle(), s("Item Navigator"));
    auto* tabs = control<QTabWidget>(w, "SSTab1");
    EXPECT_EQ(tabs->tabText(1), s("Purchase Orders "));
    for (const char* name : {"vsfgItems", "vsfgSalesOrders", "vsfgPurchaseOrders"})
        EXPECT_EQ(grid(name)->Rows(), 0) << name << ": not even a header";

    find();
    auto* g = stockGrid();
    // Bolt (North, South), Nut A (North), Nut B (North): each followed by its total row.
    ASSERT_EQ(g->Rows(), 1 + 2 + 1 + 1 + 1 + 1 + 1);
    // The columns asked for are item, location, on hand, spoken for, on order and available.
    EXPECT_EQ(cells(g, 1, {0, 2, 3, 4, 5, 6}), (QStringList {"Bolt", "North", "4", "0", "1", "4"})) << "inactive items too";
    // Available is on hand less spoken for, 2 - 5 = -3, and it is not cut off at zero.
    EXPECT_EQ(cells(g, 2, {0, 2, 3, 4, 5, 6}), (QStringList {"Bolt", "South", "2", "5", "0", "-3"})) << "NULL as 0; negative Avail";
    const int boltTotal = totalRowOf(bolt);
    ASSERT_EQ(boltTotal, 3);
    // Each figure is the sum of the two rows above: 4 + 2 = 6, 0 + 5 = 5, 1 + 0 = 1 and 4 + (-3) =
    // 1. The item ID is repeated here because the total row is the one users pick while the grid
    // is folded.
    EXPECT_EQ(cells(g, boltTotal, {0, 3, 4, 5, 6, 11}), (QStringList {"Total Bolt", "6", "5", "1", "1", QString::number(bolt)}));
    EXPECT_TRUE(g->CellFontBold(boltTotal, 3));
    EXPECT_EQ(g->CellBackColor(boltTotal, 0), QColor(238, 238, 238));
    // The two items named "Nut" keep a total row each, with its own ID.
    ASSERT_GT(totalRowOf(nutA), 0);
    ASSERT_GT(totalRowOf(nutB), 0);
    // Totals grouped by name instead of ID would give one Nut row with 10 on hand.
    EXPECT_EQ(cells(g, totalRowOf(nutA), {0, 3, 4}), (QStringList {"Total Nut", "7", "0"}));
    EXPECT_EQ(cells(g, totalRowOf(nutB), {0, 3, 4}), (QStringList {"Total Nut", "3", "1"}));
    // Folded: only the total rows show.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->IsSubtotal(r))
            EXPECT_TRUE(g->IsCollapsed(r)) << r;
    EXPECT_TRUE(g->OutlineBar());
    EXPECT_TRUE(g->ColHidden(11));
    EXPECT_FALSE(g->ColHidden(7)) << "an administrator holds Item Cost";
    EXPECT_EQ(g->DisplayText(1, 7), s("$1.5"));
    EXPECT_EQ(grid("vsfgSalesOrders")->Rows(), 0);
}

TEST_P(ItemNavigatorTest, EachCriterionLimitsTheSearch)
{
    control<toolkit::IdCombo>(w, "cmbLocation")->selectText(s("South"));
    find();
    EXPECT_EQ(stockGrid()->Rows(), 3) << "one location row and its total";
    // The total covers only the rows the search found, so it is 2 here and not Bolt's full 6.
    EXPECT_EQ(stockGrid()->TextMatrix(2, 3), s("2"));

    // Clear removes the heading row too and resets the location. The next search finds stock in
    // North, which a leftover South would have ruled out.
    click(w, "btnClear");
    EXPECT_EQ(stockGrid()->Rows(), 0);
    // Chosen by ID because the text Nut would fit two entries.
    control<toolkit::IdCombo>(w, "cmbPartNumber")->selectId(nutB);
    find();
    EXPECT_EQ(stockGrid()->Rows(), 3);
    EXPECT_EQ(stockGrid()->TextMatrix(2, 11), QString::number(nutB));

    // The item chosen above is still selected, so both criteria must hold. Bolt matches the text
    // but is not the chosen item, and nothing is left.
    control<QLineEdit>(w, "txtPartNumber")->setText(s("bo"));
    find();
    EXPECT_EQ(stockGrid()->Rows(), 1) << "the chosen item's name must hold the text too";

    click(w, "btnClear");
    control<QLineEdit>(w, "txtPartNumber")->setText(s("N_t"));
    find();
    // The heading, then a location row and a total row for each nut: 1 + 2 * 2 = 5.
    EXPECT_EQ(stockGrid()->Rows(), 5) << "\"_\" keeps its meaning: both nuts";

    click(w, "btnClear");
    control<toolkit::IdCombo>(w, "cmbPartNumber")->selectId(idle);
    find();
    EXPECT_EQ(stockGrid()->Rows(), 1) << "only zero counters: the header alone";
}

// The name search takes a backslash as itself on both engines.
TEST_P(ItemNavigatorTest, ABackslashInTheNameSearchIsFoundAsTyped)
{
    // The doubled backslash is one in the data, so the two names differ in that character alone.
    // Read as an escape, 1\2 would find Pipe 12 instead.
    const qint64 half = insert(s("Item"), {{"Name", "Pipe 1\\2"}, {"Inactive", 0}});
    const qint64 twelve = insert(s("Item"), {{"Name", "Pipe 12"}, {"Inactive", 0}});
    stock(half, north, 5, 0, 0);
    stock(twelve, north, 6, 0, 0);
    const struct {
        const char* text;
        QList<qint64> found;
    } cases[] = {{"1\\2", {half}}, {"e 1_", {half, twelve}}, {"\\", {half}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        click(w, "btnClear");
        control<QLineEdit>(w, "txtPartNumber")->setText(QString::fromUtf8(c.text));
        find();
        QList<qint64> found;
        // Each item has exactly one total row, so collecting those gives each found item once,
        // however many locations it has.
        for (int r = 1; r < stockGrid()->Rows(); ++r)
            if (stockGrid()->IsSubtotal(r))
                found << stockGrid()->TextMatrix(r, 11).toLongLong();
        // The expected lists are in ID order, which is the order the two items were inserted in,
        // so the result is sorted the same way before comparing.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.found);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_P(ItemNavigatorTest, LandedCostHiddenWithoutItemCost)
{
    // The window is already open when the user changes, so the permission has to be looked at
    // during Find and not only on opening.
    signInUserWith({});
    find();
    EXPECT_TRUE(stockGrid()->ColHidden(7));
    EXPECT_EQ(stockGrid()->TextMatrix(1, 7), s("1.5")) << "still filled";
    EXPECT_TRUE(messages.empty());
    grant(MainMod::g_UserID, s("Item Cost"));
    // The grant takes effect with the next search, and the window need not be opened again.
    find();
    EXPECT_FALSE(stockGrid()->ColHidden(7));
}

TEST_P(ItemNavigatorTest, AMoveFillsTheOpenSalesAndPurchaseLines)
{
    find();
    // Moving to the row is enough to fill the other two grids; no click or key is involved.
    stockGrid()->setRow(totalRowOf(bolt));
    auto* sales = grid("vsfgSalesOrders");
    ASSERT_EQ(sales->Rows(), 2) << "the open line only: not the shipped one, not the void order";
    // Column 6 is what is still to ship, 5 - 2 = 3, and not the quantity ordered.
    EXPECT_EQ(cells(sales, 1, {1, 2, 6, 7}), (QStringList {"SO-1", "Acme", "3", "Open"}));
    auto* purchases = grid("vsfgPurchaseOrders");
    ASSERT_EQ(purchases->Rows(), 2) << "the open purchase order's line, though received in full";
    // Column 2 is what is still to come, 10 - 10 = 0. Purchase lines are chosen by the status of
    // their order, while a sales line disappears once it has shipped in full.
    EXPECT_EQ(cells(purchases, 1, {0, 1, 2, 5, 6, 7}), (QStringList {QString::number(openPo), "Supplier", "0", "soon", "Open", "North"}));

    // Another cell of the same row reads again; an item without lines leaves the headers.
    db::exec(conn(), s("UPDATE OrderItems SET Shipped = 0 WHERE Row = 2"));
    stockGrid()->setCol(3);
    EXPECT_EQ(sales->Rows(), 3);
    // Nut B is used because Nut A has an open sales line of its own.
    stockGrid()->setRow(totalRowOf(nutB));
    EXPECT_EQ(sales->Rows(), 1);
    EXPECT_EQ(purchases->Rows(), 1);
    find();
    EXPECT_EQ(sales->Rows(), 0) << "emptied by Find";
}

TEST_P(ItemNavigatorTest, AFillReadAPageAtATimeGivesTheRowsOfTheOneSearchStatement)
{
    // Items without a name and in lower case; locations without a name, with an empty one,
    // and one deleted.
    const qint64 nameless = insert(s("Item"), {{"Name", QVariant()}});
    const qint64 aardvark = insert(s("Item"), {{"Name", "aardvark"}});
    const qint64 unnamedPlace = insert(s("Location"), {{"Name", QVariant()}});
    const qint64 emptyPlace = insert(s("Location"), {{"Name", ""}});
    // The location has to exist while its stock row is written. Deleting it afterwards leaves a
    // stock row whose location ID matches nothing, and that row must still be listed.
    const qint64 deletedPlace = insert(s("Location"), {{"Name", "Gone"}});
    stock(nameless, north, 1, 0, 0);
    stock(nameless, unnamedPlace, 2, 0, 0);
    stock(aardvark, deletedPlace, 3, 0, 0);
    // An unnamed location, an empty name and a deleted one all sort as the empty string, so only
    // the location ID after it settles their order.
    stock(aardvark, emptyPlace, 4, 0, 0);
    stock(aardvark, south, 0, 0, 5);
    stock(nutA, unnamedPlace, 6, 0, 0);
    db::exec(conn(), s("DELETE FROM Location WHERE ID = ?"), {deletedPlace});
    // The order the navigator has always listed them in: an item without a name first on
    // SQLite, last on PostgreSQL.
    const QString oneStatement =
        s("SELECT Item.ID, Location.Name, COALESCE(ItemLocation.Quantity, 0) FROM Item "
          "LEFT JOIN ItemLocation ON ItemLocation.ItemID = Item.ID LEFT JOIN Location ON Location.ID = ItemLocation.LocationID "
          "WHERE (COALESCE(ItemLocation.Quantity, 0) <> 0 OR COALESCE(ItemLocation.SpokenFor, 0) <> 0 "
          "OR COALESCE(ItemLocation.OnOrder, 0) <> 0)%1 "
          "ORDER BY LOWER(Item.Name), Item.ID, LOWER(COALESCE(Location.Name, '')), ItemLocation.LocationID");
    // The reference statement and the grid may write the same quantity differently, for instance
    // with or without decimals. Only the last of the joined texts is a number, so it alone is
    // rewritten and the ID and location stay as they are.
    const auto quantities = [](QStringList rows) {
        // The grid writes the quantity as a plain number.
        for (QString& row : rows) {
            QStringList texts = row.split(QLatin1Char('|'));
            texts.last() = text::plainNumber(texts.last().toDouble());
            row = texts.join(QLatin1Char('|'));
        }
        return rows;
    };

    // Grid columns 11, 2 and 3 match the three columns the statement selects. Each case sets its
    // criterion in the window and adds the same condition to the statement in place of %1.
    testsupport::expectFillsOfOneStatement(conn(), *stockGrid(), [this] { find(); }, {11, 2, 3}, oneStatement,
                                          {
                                              {"every item", [] {}, {}},
                                              {"a criterion",
                                               [this] { control<toolkit::IdCombo>(w, "cmbLocation")->selectText(s("North")); },
                                               s(" AND ItemLocation.LocationID = %1").arg(north)},
                                          },
                                          quantities);
}

TEST_P(ItemNavigatorTest, DuringALongFillAnItemShowsItsLinesAndANewSearchOrClearLeavesOnlyItsResult)
{
    // Stays in force until the end of the test, so the searches further down are slow as well.
    testsupport::SlowFill slow(1);
    find();
    // Rows arrive as the event loop turns, so the loop waits for Bolt's total row. The limit of
    // 100 turns keeps a fill that never delivers it from hanging the test.
    for (int i = 0; i < 100 && totalRowOf(bolt) < 0; ++i)
        testsupport::turnEventLoop();
    // Without this the checks below could pass on a grid that had already finished and would prove
    // nothing about a fill in progress.
    ASSERT_TRUE(stockGrid()->Filling());
    stockGrid()->setRow(totalRowOf(bolt));
    EXPECT_EQ(grid("vsfgSalesOrders")->Rows(), 2);
    EXPECT_EQ(grid("vsfgPurchaseOrders")->Rows(), 2);
    testsupport::letFillEnd(stockGrid());
    EXPECT_EQ(stockGrid()->Rows(), 1 + 2 + 1 + 1 + 1 + 1 + 1);
    // The rows that arrived after the choice must not move the current row away from Bolt.
    EXPECT_EQ(stockGrid()->Row(), totalRowOf(bolt));
    EXPECT_EQ(grid("vsfgSalesOrders")->Rows(), 2);

    testsupport::clearAndFindAgainDuringFills(*stockGrid(), [this] { find(); }, [this] { click(w, "btnClear"); },
                                              [this] { control<QLineEdit>(w, "txtPartNumber")->setText(s("nut")); });
    // Only the last search, for "nut", may be left. The names are equal, so the ID decides the
    // order, and Nut A was inserted first.
    EXPECT_EQ(testsupport::gridRows(*stockGrid(), {11}), (QStringList {QString::number(nutA), QString::number(nutB)}));
}

TEST_P(ItemNavigatorTest, DoubleClicksAskTheirPermissionAndOpen)
{
    QList<qint64> orders, purchaseOrders;
    // Records the IDs instead of opening order windows, so the test can see exactly what each
    // double click passes on.
    inventory::frmItemNavigator::setOrderOpener([&](qint64 id) { orders << id; });
    inventory::frmItemNavigator::setPurchaseOrderOpener([&](qint64 id) { purchaseOrders << id; });
    find();
    stockGrid()->setRow(totalRowOf(bolt));
    grid("vsfgSalesOrders")->setRow(1);
    grid("vsfgPurchaseOrders")->setRow(1);
    // Column 0 holds the order ID, which is what the opener receives, and not the order number the
    // user reads.
    const qint64 order = grid("vsfgSalesOrders")->TextMatrix(1, 0).toLongLong();

    // The rows are chosen before the user changes, so a refusal can come only from the missing
    // permission and not from the lack of a current row.
    signInUserWith({});
    emit stockGrid()->DblClick();
    emit grid("vsfgSalesOrders")->DblClick();
    emit grid("vsfgPurchaseOrders")->DblClick();
    // One message for each grid, since each double click asks for its own permission.
    ASSERT_EQ(messages.count(), 3);
    for (const auto& m : messages.messages())
        EXPECT_EQ(m.text, s("You do not have permission to view this screen."));
    EXPECT_FALSE(toolkit::findWindow<inventory::frmItemEntry>());
    EXPECT_TRUE(orders.isEmpty());
    EXPECT_TRUE(purchaseOrders.isEmpty());

    messages.clear();
    for (const char* p : {"Item Entry", "Order Entry", "Purchase Order Entry"})
        grant(MainMod::g_UserID, QLatin1String(p));
    emit stockGrid()->DblClick();
    emit grid("vsfgSalesOrders")->DblClick();
    emit grid("vsfgPurchaseOrders")->DblClick();
    EXPECT_TRUE(messages.empty());
    auto* items = toolkit::findWindow<inventory::frmItemEntry>();
    ASSERT_TRUE(items);
    EXPECT_EQ(control<QLabel>(items, "lblID")->text(), QString::number(bolt));
    EXPECT_EQ(control<QLineEdit>(items, "txtItem")->text(), s("Bolt"));
    EXPECT_EQ(orders, QList<qint64> {order});
    EXPECT_EQ(purchaseOrders, QList<qint64> {openPo});

    // Without a data row the order windows still open, with nothing to load.
    grid("vsfgSalesOrders")->setRows(0);
    emit grid("vsfgSalesOrders")->DblClick();
    // With no rows there is no ID to read and the opener gets 0, so an opener must be ready for
    // that value.
    EXPECT_EQ(orders.last(), 0);

    // Without a replacement the real order window opens and shows the order.
    inventory::frmItemNavigator::setOrderOpener({});
    // Bolt is still the current row while the sales grid was emptied by hand. Going to Nut A and
    // back makes a real move, which reads the lines again.
    stockGrid()->setRow(totalRowOf(nutA));
    stockGrid()->setRow(totalRowOf(bolt));
    grid("vsfgSalesOrders")->setRow(1);
    emit grid("vsfgSalesOrders")->DblClick();
    auto* orderWindow = toolkit::findWindow<sales::frmOrderEntry>();
    ASSERT_TRUE(orderWindow);
    EXPECT_EQ(control<QLabel>(orderWindow, "lblID")->text(), QString::number(order));
    EXPECT_EQ(control<QLineEdit>(orderWindow, "txtOrderNumber")->text(), s("SO-1"));
    inventory::frmItemNavigator::setPurchaseOrderOpener({});
    grid("vsfgPurchaseOrders")->setRow(1);
    emit grid("vsfgPurchaseOrders")->DblClick();
    auto* poWindow = toolkit::findWindow<purchasing::frmPurchaseOrderEntry>();
    ASSERT_TRUE(poWindow);
    // A purchase order has no separate number, so the window shows its ID.
    EXPECT_EQ(control<QLineEdit>(poWindow, "txtPONumber")->text(), QString::number(openPo));
}

TEST_P(ItemNavigatorTest, PrintSOsPassesTheItemAndTheTotalRowsCaption)
{
    DocumentRecorder documents;
    click(w, "btnPrintSO");
    // Nothing has been searched yet, so the grid has no rows and the button must not ask for a
    // document.
    EXPECT_TRUE(documents.calls.empty()) << "no current row";
    find();
    stockGrid()->setRow(totalRowOf(bolt));
    click(w, "btnPrintSO");
    ASSERT_EQ(documents.calls.size(), 1u);
    EXPECT_EQ(documents.calls[0].operation, s("ShowItemOpenOrders"));
    // The second argument is the text of the current row's first column, so from a total row it is
    // "Total Bolt" and not the bare item name. The ID is what identifies the item.
    EXPECT_EQ(documents.calls[0].args, (QVariantList {bolt, s("Total Bolt")}));
}

INSTANTIATE_DB_TEST(ItemNavigatorTest);
