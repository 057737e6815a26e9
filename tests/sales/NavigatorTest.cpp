// The order and production navigators through their controls: the search, Clear, the line
// grid, opening orders, Ship Order, Print and the printouts, the refresh when the order
// window closes, and the menu commands.
#include "OrderFixture.h"

#include "parties/frmCustomerEntry.h"
#include "sales/ShipmentOpener.h"
#include "sales/frmOrderNavigator.h"
#include "sales/frmProductionEntry.h"
#include "sales/frmProductionNavigator.h"
#include "app/MDI.h"
#include "app/Startup.h"
#include "support/SlowFill.h"
#include "support/StallingProxy.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QElapsedTimer>
#include <QListWidget>

#include <chrono>

using namespace ordertest;

// Drives the order and production navigators through their controls and compares grids, messages,
// printouts and opened windows with six known orders. SetUp() links the windows as the start-up
// does and catches shipment requests in a vector; openNavigator() then points nav at a window, and
// the control helpers act on that one. A search fills the orders grid, choosing a row fills the
// lines, and the commands work on the chosen row. The tests of long fills slow the filling down
// and act between its steps. nav keeps its old value when a window closes, so open another before
// using those helpers again.
class NavigatorTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        if (IsSkipped())
            return;
        app::installWindowLinks();  // the order window's refresh of this window, as the start-up links it
        // The recorder takes the place of the real shipment window and holds this fixture's
        // address, so TearDown() has to put the previous opener back before the fixture goes away.
        previousOpener = sales::setShipmentOpener([this](std::optional<qint64> id) { shipments.push_back(id); });
        const auto order = [this](const QVariant& customer, const char* po, const char* status, QDate date,
                                  const QVariant& rep) {
            return insert(s("Orders"), {{"CustomerID", customer}, {"OrderNumber", po}, {"Status", status},
                                        {"OrderDate", date}, {"SalesRepID", rep}, {"Total", 1234.5},
                                        {"EnteredBy", "ann"}, {"EnteredDate", QDateTime(date, QTime(9, 30))}});
        };
        // No customer has this ID: the order stands for those whose customer is missing, and a
        // search must still find it, ahead of the named customers.
        o1 = order(999, "Z1", "Open", QDate(2024, 3, 1), db::nullInt());
        // A120, 312 and 12B hold 12 in the middle, at the end and at the start, for the search by
        // part of a PO number. By customer and PO number the six orders come as o1, o6, o3, o2,
        // o5, o4, which is what a search without criteria has to give.
        o2 = order(alpha, "A120", "Open", QDate(2024, 3, 10), zed);
        o3 = order(alpha, "312", "Void", QDate(2024, 3, 11), amy);
        // The window's status list has no Closed, so this order turns up only when no status is
        // ticked.
        o4 = order(beta, "B-7", "Closed", QDate(2024, 3, 12), db::nullInt());
        o5 = order(beta, "A-0", "Fully Shipped", QDate(2024, 3, 13), zed);
        o6 = order(alpha, "12B", "Partially Shipped", QDate(2024, 3, 12), db::nullInt());
        // Only o2 and o6 get a line, each with an item of its own, so the item name tells whose
        // lines the second grid shows.
        insert(s("OrderItems"), {{"OrderID", o2}, {"Row", 1}, {"ItemName", "Chair"}, {"Quantity", 3}, {"Shipped", 0},
                                 {"PriceEach", 10}, {"PriceExt", 30}, {"Status", "Entered"}});
        insert(s("OrderItems"), {{"OrderID", o6}, {"Row", 1}, {"ItemName", "Desk"}, {"Quantity", 1}, {"Shipped", 1},
                                 {"PriceEach", 99}, {"PriceExt", 99}, {"Status", "Done"}});
    }
    void TearDown() override
    {
        sales::setShipmentOpener(previousOpener);
        OrderFixture::TearDown();
    }

    // The two navigators name their shared controls alike, so one set of helpers serves either
    // type once nav is set.
    template <class W>
    W* openNavigator()
    {
        W* n = toolkit::openWindow<W>();
        nav = n;
        return n;
    }
    template <class T>
    T* navControl(const char* name) const
    {
        T* found = nav->findChild<T*>(QLatin1String(name));
        // Records the name before the null pointer is used, so the output says which control was
        // missing.
        EXPECT_TRUE(found) << name;
        return found;
    }
    grid::FlexGrid* orders() const { return navControl<grid::FlexGrid>("vsfgOrders"); }
    grid::FlexGrid* lines() const { return navControl<grid::FlexGrid>("vsfgItems"); }
    void press(const char* button) const { QTest::mouseClick(navControl<QPushButton>(button), Qt::LeftButton); }
    // Adds to the ticks already there, so two calls search for two statuses; a text that is not in
    // the list ticks nothing.
    void tickStatus(const QString& status) const
    {
        auto* list = navControl<QListWidget>("cmbStatus");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == status)
                list->item(i)->setCheckState(Qt::Checked);
    }
    // The order IDs of the grid, top to bottom, from the "Order ID" column wherever it is.
    QList<qint64> foundIds() const
    {
        // Row 0 holds the headings and the data begin at row 1, so a grid that is cleared or found
        // nothing gives an empty list.
        int col = -1;
        for (int c = 0; c < orders()->Cols(); ++c)
            if (orders()->TextMatrix(0, c) == s("Order ID"))
                col = c;
        QList<qint64> ids;
        for (int r = 1; r < orders()->Rows(); ++r)
            ids << orders()->TextMatrix(r, col).toLongLong();
        return ids;
    }
    // indexOf() counts from 0 and the data rows from 1: o6 at index 1 stands in row 2. An order
    // that is not in the grid gives -1 + 1 = 0, the heading row.
    int rowOf(qint64 id) const { return int(foundIds().indexOf(id)) + 1; }
    void doubleClick(int row) const
    {
        orders()->setRow(row);
        // Raises the grid's signal directly. Real mouse events, and where they land, are tested in
        // ADoubleClickOpensTheRowClickedAndNeverComesFromTheHeader.
        emit orders()->DblClick();
    }
    // Drags "Order ID" to the end and "Status" to the front, as the user may.
    void dragColumns() const
    {
        QHeaderView* header = orders()->horizontalHeader();
        // moveSection() takes places on the screen, so each column's present place is looked up
        // first. Once column 0 has gone to place 8, column 5 stands at place 4, and a fixed 5
        // would move its neighbour.
        header->moveSection(header->visualIndex(0), 8);
        header->moveSection(header->visualIndex(5), 0);
    }

    sales::ShipmentOpener previousOpener;
    // One entry for each call of the opener. std::nullopt is a call without an order, which is not
    // the same as no call at all.
    std::vector<std::optional<qint64>> shipments;
    toolkit::ChildWindow* nav = nullptr;
    qint64 o1 = 0, o2 = 0, o3 = 0, o4 = 0, o5 = 0, o6 = 0;
};

TEST_P(NavigatorTest, OpeningLeavesBothGridsEmptyAndSetsTheFlag)
{
    openNavigator<sales::frmOrderNavigator>();
    EXPECT_TRUE(MainMod::g_OrderNavigatorOpen);
    EXPECT_EQ(nav->windowTitle(), s("Order Navigator"));
    // Opening runs no search, so there is not even a heading row, unlike after a search that finds
    // nothing.
    EXPECT_EQ(orders()->Rows(), 0);
    EXPECT_EQ(lines()->Rows(), 0);
    auto* customers = navControl<toolkit::IdCombo>("cmbCustomer");
    EXPECT_EQ(customers->ListCount(), 4) << "inactive customers included";
    EXPECT_EQ(navControl<toolkit::IdCombo>("cmbSalesRep")->ListCount(), 3) << "inactive reps included";
    auto* statuses = navControl<QListWidget>("cmbStatus");
    ASSERT_EQ(statuses->count(), 4);
    EXPECT_EQ(statuses->item(3)->text(), s("Void"));
    // One pixel of leeway, as nine tenths of the height need not be a whole number.
    EXPECT_NEAR(nav->subWindow()->height(), toolkit::mdiArea()->window()->height() * 0.9, 1.0);
    EXPECT_NEAR(nav->subWindow()->width(), toolkit::twipsToPixelsX(11160), 1.0);

    // The window is left once through Unload() and once through btnExit, since the flag has to
    // fall on both ways out.
    nav->Unload();
    EXPECT_FALSE(MainMod::g_OrderNavigatorOpen) << "the close box clears it too";
    openNavigator<sales::frmOrderNavigator>();
    press("btnExit");
    EXPECT_FALSE(MainMod::g_OrderNavigatorOpen);
}

TEST_P(NavigatorTest, FindAppliesEachCriterion)
{
    auto* n = openNavigator<sales::frmOrderNavigator>();
    const struct {
        const char* label;
        std::function<void()> set;
        QList<qint64> expected;
    } cases[] = {
        {"no criterion: missing customer first, then name and PO number", [] {}, {o1, o6, o3, o2, o5, o4}},
        {"one status", [this] { tickStatus(s("Open")); }, {o1, o2}},
        {"all four statuses leave other texts out",
         [this] {
             // Ticking every status is not the same as ticking none: o4 is Closed, which the list
             // does not offer, and drops out here.
             for (const char* st : {"Open", "Partially Shipped", "Fully Shipped", "Void"})
                 tickStatus(QString::fromUtf8(st));
         },
         {o1, o6, o3, o2, o5}},
        {"date range, both ends included",
         [this] {
             // March 11 to 12 takes in o3 on the first day and o6 and o4 on the last. The result
             // stands in customer order, not in date order.
             navControl<QCheckBox>("chkOrderDate")->setChecked(true);
             navControl<QDateEdit>("dtStartDate")->setDate(QDate(2024, 3, 11));
             navControl<QDateEdit>("dtEndDate")->setDate(QDate(2024, 3, 12));
         },
         {o6, o3, o4}},
        {"dates unticked play no part", [this] { navControl<QDateEdit>("dtStartDate")->setDate(QDate(2030, 1, 1)); },
         {o1, o6, o3, o2, o5, o4}},
        {"PO number anywhere", [this] { navControl<QLineEdit>("txtOrderNumber")->setText(s("12")); }, {o6, o3, o2}},
        {"sales rep", [this] { navControl<toolkit::IdCombo>("cmbSalesRep")->selectText(s("Zed Rep")); }, {o2, o5}},
        {"customer", [this] { navControl<toolkit::IdCombo>("cmbCustomer")->selectText(s("Alpha Inc")); }, {o6, o3, o2}},
        {"nothing found leaves the header",
         [this] { navControl<QLineEdit>("txtOrderNumber")->setText(s("nothing")); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clear resets the criteria and the date tick but not the dates themselves, so the cases
        // after the date range run with leftover dates that must have no effect.
        press("btnClear");
        c.set();
        press("btnFind");
        EXPECT_EQ(foundIds(), c.expected);
        // One row more for the headings: an empty result still has 1 row, where a cleared grid has
        // 0.
        EXPECT_EQ(orders()->Rows(), c.expected.size() + 1);
    }
    EXPECT_TRUE(messages.empty());
    (void)n;
}

TEST_P(NavigatorTest, AnEmptyPONumberComesFirstWithinItsCustomerOnBothEngines)
{
    // Without a PO number the column is NULL, which an ascending sort puts first in SQLite and
    // last in PostgreSQL, so the search has to settle its place itself.
    const qint64 blank = insert(s("Orders"), {{"CustomerID", alpha}, {"Status", "Open"}});
    const qint64 lower = insert(s("Orders"), {{"CustomerID", alpha}, {"OrderNumber", "a2"}, {"Status", "Open"}});
    sales::OrderCriteria c;
    c.customerId = alpha;
    QList<qint64> ids;
    for (const QStringList& row : sales::searchOrders(conn(), c))
        ids << row.at(0).toLongLong();
    EXPECT_EQ(ids, (QList<qint64> {blank, o6, o3, o2, lower}));
}

TEST_P(NavigatorTest, TheGridsShowTheOrderAndItsLines)
{
    openNavigator<sales::frmOrderNavigator>();
    press("btnFind");
    EXPECT_EQ(orders()->TextMatrix(0, 6), s("Total"));
    const int r = rowOf(o2);
    EXPECT_EQ(orders()->TextMatrix(r, 1), s("A120"));
    EXPECT_EQ(orders()->TextMatrix(r, 2), s("Alpha Inc"));
    EXPECT_EQ(orders()->TextMatrix(r, 3), s("3/10/2024"));
    // DisplayText() gives the formatted amount, TextMatrix() the plain value. The format shows no
    // trailing zeros but keeps the point, hence $1,234.5 here and $30. for the line below.
    EXPECT_EQ(orders()->DisplayText(r, 6), s("$1,234.5"));
    EXPECT_EQ(orders()->TextMatrix(r, 7), s("ann - 3/10/2024 9:30:00 AM"));
    // With nothing stored for this column, the separator stands alone.
    EXPECT_EQ(orders()->TextMatrix(r, 8), s(" - "));
    EXPECT_EQ(orders()->TextMatrix(rowOf(o1), 2), QString());
    // A search chooses no row by itself, so the lines wait for setRow().
    EXPECT_EQ(lines()->Rows(), 0);

    orders()->setRow(r);
    EXPECT_EQ(navControl<QGroupBox>("fraLineItems")->title(), QStringLiteral("Order %1 Line Items").arg(o2));
    ASSERT_EQ(lines()->Rows(), 2);
    EXPECT_EQ(lines()->TextMatrix(0, 3), s("Ordered"));
    EXPECT_EQ(lines()->TextMatrix(1, 1), s("Chair"));
    EXPECT_EQ(lines()->DisplayText(1, 6), s("$30."));

    // Clear empties both grids and the criteria and keeps the dates.
    navControl<QDateEdit>("dtStartDate")->setDate(QDate(2024, 1, 2));
    navControl<QCheckBox>("chkOrderDate")->setChecked(true);
    tickStatus(s("Void"));
    navControl<QLineEdit>("txtOrderNumber")->setText(s("x"));
    navControl<toolkit::IdCombo>("cmbCustomer")->setListIndex(1);
    press("btnClear");
    EXPECT_EQ(orders()->Rows(), 0);
    EXPECT_EQ(lines()->Rows(), 0);
    EXPECT_EQ(navControl<QGroupBox>("fraLineItems")->title(), s("Line Items"));
    EXPECT_EQ(navControl<QDateEdit>("dtStartDate")->date(), QDate(2024, 1, 2));
    EXPECT_FALSE(navControl<QCheckBox>("chkOrderDate")->isChecked());
    EXPECT_EQ(navControl<QListWidget>("cmbStatus")->item(3)->checkState(), Qt::Unchecked);
    EXPECT_EQ(navControl<QLineEdit>("txtOrderNumber")->text(), QString());
    EXPECT_EQ(navControl<toolkit::IdCombo>("cmbCustomer")->ListIndex(), -1);
}

TEST_P(NavigatorTest, CommandsFindTheOrderWhereverItsColumnsWereDragged)
{
    openNavigator<sales::frmOrderNavigator>();
    press("btnFind");
    dragColumns();
    // o6 is Partially Shipped, which allows a shipment. Taking the text of another column for the
    // status would bring the refusal instead.
    const int r = rowOf(o6);
    orders()->setRow(r);
    EXPECT_EQ(navControl<QGroupBox>("fraLineItems")->title(), QStringLiteral("Order %1 Line Items").arg(o6));
    EXPECT_EQ(lines()->TextMatrix(1, 1), s("Desk"));

    press("btnNewShipment");
    ASSERT_EQ(shipments.size(), 1u);
    EXPECT_EQ(shipments[0], std::optional<qint64>(o6)) << "\"Partially Shipped\" read from the dragged column";

    press("btnPrint");
    ASSERT_EQ(documents.calls.size(), 1u);
    EXPECT_EQ(documents.calls[0].operation, s("PrintSalesOrder"));
    EXPECT_EQ(documents.calls[0].args, (QVariantList {QString::number(o6), 1, true, QString()}));

    doubleClick(r);
    auto* entry = toolkit::findWindow<sales::frmOrderEntry>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->findChild<QLabel*>(s("lblID"))->text(), QString::number(o6));
    EXPECT_TRUE(messages.empty());
}

TEST_P(NavigatorTest, ShipOrderByStatus)
{
    openNavigator<sales::frmOrderNavigator>();
    // This press does call the opener, without an order; the loop empties the record before its
    // first case.
    press("btnNewShipment");  // no search yet: no row
    press("btnFind");
    const struct {
        qint64 order;
        bool starts;
    } cases[] = {{o2, true}, {o6, true}, {o5, false}, {o3, false}, {o4, false}};
    // Open and Partially Shipped may ship; Fully Shipped, Void and Closed may not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // Messages and shipments are emptied for each case, or those of the case before would be
        // counted as this one's.
        messages.clear();
        shipments.clear();
        orders()->setRow(rowOf(c.order));
        press("btnNewShipment");
        if (c.starts) {
            EXPECT_EQ(shipments, (std::vector<std::optional<qint64>> {c.order}));
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_TRUE(shipments.empty());
            testsupport::expectOneMessage(
                messages, s("No shipments can be made for this order.  This order has either been closed or voided."),
                s("Order Closed"), toolkit::Icon::None);
        }
    }
    // Without "Shipment Entry": nothing, silently.
    signIn(clerk, s("carl"));
    shipments.clear();
    messages.clear();
    // The same order started a shipment in the first case, so what stops it now is the user's
    // missing permission.
    orders()->setRow(rowOf(o2));
    press("btnNewShipment");
    EXPECT_TRUE(shipments.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_P(NavigatorTest, ShipOrderWithoutARowOpensTheShipmentWindowEmpty)
{
    openNavigator<sales::frmOrderNavigator>();
    press("btnNewShipment");
    EXPECT_EQ(shipments, (std::vector<std::optional<qint64>> {std::nullopt}));
}

TEST_P(NavigatorTest, PermissionsOfNewOrderDoubleClickAndPrint)
{
    // The permissions are asked at each command and not when the window opens: this user can open
    // it and search, and the grants further down work without opening it again.
    signIn(clerk, s("carl"));
    openNavigator<sales::frmOrderNavigator>();
    press("btnFind");
    const QString refusal = s("You do not have permission to view this screen.");
    press("btnNewOrder");
    testsupport::expectOneMessage(messages, refusal, s("Invalid Permission"), toolkit::Icon::Exclamation);
    messages.clear();
    doubleClick(rowOf(o2));
    testsupport::expectOneMessage(messages, refusal, s("Invalid Permission"), toolkit::Icon::Exclamation);
    EXPECT_EQ(toolkit::findWindow<sales::frmOrderEntry>(), nullptr);
    messages.clear();
    press("btnPrint");
    testsupport::expectOneMessage(messages, refusal, s("Invalid Permission"), toolkit::Icon::Exclamation);
    EXPECT_TRUE(documents.calls.empty());

    grant(clerk, s("Order Entry"));
    grant(clerk, s("Order Report"));
    messages.clear();
    press("btnNewOrder");
    EXPECT_NE(toolkit::findWindow<sales::frmOrderEntry>(), nullptr);
    // Row 0 is the heading row, so there is no order to print although the permission is there by
    // now.
    orders()->setRow(0);
    press("btnPrint");
    EXPECT_TRUE(documents.calls.empty()) << "no data row, nothing printed";
    EXPECT_TRUE(messages.empty());
}

TEST_P(NavigatorTest, ThePrintoutsTakeTheCriteria)
{
    openNavigator<sales::frmOrderNavigator>();
    // No search has run yet. Further down a search that finds nothing brings a message as well,
    // from the other button.
    press("btnPrintSearch");
    testsupport::expectOneMessage(messages, s("There are no search results to print."), s("No Results"),
                                  toolkit::Icon::None);
    navControl<QLineEdit>("txtOrderNumber")->setText(s("nothing"));
    press("btnFind");
    messages.clear();
    press("btnPrintSearchShort");
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(documents.calls.empty());

    navControl<QLineEdit>("txtOrderNumber")->setText(s("1"));
    // With 1 in the PO number, Open or Void, and Alpha Inc, the search finds o2 and o3, so there
    // is something to print.
    tickStatus(s("Open"));
    tickStatus(s("Void"));
    navControl<toolkit::IdCombo>("cmbCustomer")->selectText(s("Alpha Inc"));
    navControl<QDateEdit>("dtStartDate")->setDate(QDate(2024, 3, 1));
    navControl<QDateEdit>("dtEndDate")->setDate(QDate(2024, 3, 31));
    press("btnFind");
    press("btnPrintSearch");
    // Changed after the last Find, with no new one. The second printout still carries the date
    // tick and Amy, so the printouts take the controls as they stand, not the search that filled
    // the grid.
    navControl<QCheckBox>("chkOrderDate")->setChecked(true);
    navControl<toolkit::IdCombo>("cmbSalesRep")->selectText(s("Amy Rep"));
    press("btnPrintSearchShort");
    ASSERT_EQ(documents.calls.size(), 2u);
    EXPECT_EQ(documents.calls[0].operation, s("PrintOrderSearchLong"));
    // The dates go along even while their box is unticked; the 0 before them, 1 in the second
    // call, tells whether they count.
    EXPECT_EQ(documents.calls[0].args, (QVariantList {QString::number(alpha), s("1"), s("'Open','Void'"), 0,
                                                      QDate(2024, 3, 1), QDate(2024, 3, 31), QString()}));
    EXPECT_EQ(documents.calls[1].operation, s("PrintOrderSearchShort"));
    EXPECT_EQ(documents.calls[1].args, (QVariantList {QString::number(alpha), s("1"), s("'Open','Void'"), 1,
                                                      QDate(2024, 3, 1), QDate(2024, 3, 31), QString::number(amy)}));
}

TEST_P(NavigatorTest, ClosingTheOrderWindowSearchesAgain)
{
    openNavigator<sales::frmOrderNavigator>();
    ASSERT_EQ(orders()->Rows(), 0);
    openOrderWindow();
    click("btnExit");
    EXPECT_EQ(foundIds(), (QList<qint64> {o1, o6, o3, o2, o5, o4})) << "before any Find, with no criterion";

    // Ticked without Find: the search on closing takes the criteria as they now stand and leaves
    // o3, the one void order.
    tickStatus(s("Void"));
    openOrderWindow();
    // The first order window was closed by its button, this one by Unload(); both have to start
    // the search.
    w->Unload();
    EXPECT_EQ(foundIds(), (QList<qint64> {o3}));

    // With the navigator closed, closing the order window changes nothing.
    nav->Unload();
    // The link between the windows is still installed, so closing must cope with there being no
    // navigator to refresh.
    openOrderWindow();
    w->Unload();
    EXPECT_FALSE(MainMod::g_OrderNavigatorOpen);
}

// ---- Long fills: the grid fills while the user already works with it ----

TEST_P(NavigatorTest, AFindOrClearDuringALongFillLeavesExactlyTheNewResult)
{
    // Slowed like this, the grid shows two rows at once and takes one more for each turn of the
    // event loop, which leaves room to act in the middle of a fill.
    testsupport::SlowFill slow;
    openNavigator<sales::frmOrderNavigator>();
    const struct {
        const char* label;
        std::function<void()> act;
        QList<qint64> expected;
    } cases[] = {
        {"a new Find with a criterion", [this] { tickStatus(s("Open")); press("btnFind"); }, {o1, o2}},
        {"a new Find with none", [this] { press("btnFind"); }, {o1, o6, o3, o2, o5, o4}},
        {"Clear", [this] { press("btnClear"); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Brings every case back to an empty grid without criteria; the tick of the first case
        // would otherwise narrow the second.
        press("btnClear");
        press("btnFind");
        ASSERT_TRUE(orders()->Filling());
        EXPECT_EQ(foundIds(), (QList<qint64> {o1, o6})) << "the first rows show at once";
        testsupport::turnEventLoop();
        EXPECT_EQ(foundIds(), (QList<qint64> {o1, o6, o3})) << "the rest comes while the event loop runs";
        c.act();
        testsupport::letFillEnd(orders());
        // The fill that was running has ended by now. The extra turns give rows of the abandoned
        // one time to appear, had any been left waiting.
        testsupport::turnEventLoop(10);
        EXPECT_EQ(foundIds(), c.expected);
        EXPECT_EQ(orders()->Rows(), c.expected.isEmpty() ? 0 : c.expected.size() + 1);
    }
}

TEST_P(NavigatorTest, ARowChosenBeforeTheFillEndsShowsItsLines)
{
    testsupport::SlowFill slow(3);
    openNavigator<sales::frmOrderNavigator>();
    press("btnFind");
    ASSERT_TRUE(orders()->Filling());
    // o6 is among the rows shown at once, so it can be chosen while others are still to come.
    const int r = rowOf(o6);
    ASSERT_GT(r, 0);
    orders()->setRow(r);
    EXPECT_EQ(navControl<QGroupBox>("fraLineItems")->title(), QStringLiteral("Order %1 Line Items").arg(o6));
    ASSERT_EQ(lines()->Rows(), 2);
    EXPECT_EQ(lines()->TextMatrix(1, 1), s("Desk"));

    testsupport::letFillEnd(orders());
    EXPECT_EQ(foundIds(), (QList<qint64> {o1, o6, o3, o2, o5, o4}));
    EXPECT_EQ(orders()->Row(), r) << "the chosen row stays chosen";
    EXPECT_EQ(lines()->TextMatrix(1, 1), s("Desk")) << "the rest of the fill leaves the lines alone";

    // A header click during a fill sorts every row, not those read so far.
    press("btnFind");
    ASSERT_TRUE(orders()->Filling());
    // The sort needs all the rows, so it completes the fill before it returns: Filling() is false
    // with no turn of the event loop between. By descending ID the rows run from o6 to o1, as the
    // IDs rise in the order of insertion.
    orders()->Sort(0, Qt::DescendingOrder);
    EXPECT_FALSE(orders()->Filling());
    EXPECT_EQ(foundIds(), (QList<qint64> {o6, o5, o4, o3, o2, o1}));
}

TEST_P(NavigatorTest, AFillReadAPageAtATimeGivesTheRowsOfTheOneSearchStatement)
{
    // Customers without a name, with an empty one, one deleted and one in lower case; orders
    // without a customer or a PO number, or with an empty one.
    const auto [nameless, empty, deleted, aardvark] = testsupport::addAwkwardParties(conn(), s("Customer"));
    // Takes variants, so that a NULL, an empty text and a real one can each be stored as what they
    // are.
    const auto order = [this](const QVariant& customer, const QVariant& po) {
        insert(s("Orders"), {{"CustomerID", customer}, {"OrderNumber", po}, {"Status", "Open"}});
    };
    order(nameless, "N1");
    order(nameless, QVariant());
    order(empty, "E1");
    // With its customer deleted the order joins to nothing, like o1, and ranks with order X, which
    // never had a customer.
    order(deleted, "G1");
    order(db::nullInt(), "X");
    order(aardvark, QVariant());
    order(aardvark, "");
    order(aardvark, "a");
    order(alpha, QVariant());
    // The order the navigator has always listed them in.
    const QString oneStatement =
        s("SELECT o.ID, o.OrderNumber, c.Name FROM Orders o LEFT JOIN Customer c ON c.ID = o.CustomerID%1 "
          "ORDER BY CASE WHEN c.ID IS NULL THEN 0 ELSE 1 END, LOWER(c.Name), "
          "CASE WHEN o.OrderNumber IS NULL THEN 0 ELSE 1 END, o.OrderNumber, o.ID");

    openNavigator<sales::frmOrderNavigator>();
    // Columns 0, 1 and 2 of the grid are the ones the statement selects: ID, PO number and
    // customer name. The last part of each case is the WHERE clause that goes into %1.
    testsupport::expectFillsOfOneStatement(conn(), *orders(), [this] { press("btnFind"); }, {0, 1, 2}, oneStatement,
                                          {
                                              {"customers of names of their own", [] {}, {}},
                                              {"a criterion", [this] { tickStatus(s("Open")); },
                                               s(" WHERE o.Status = 'Open'")},
                                              {"two customers of one name",
                                               [this, &order] {
                                                   // The case before ticked Open, and this one is
                                                   // compared with a statement that has no WHERE
                                                   // clause.
                                                   press("btnClear");
                                                   // LOWER() makes ALPHA INC and Alpha Inc one name, so
                                                   // the orders of both customers mix by PO number: A0
                                                   // comes before A120, and the two A120 go by ID, o2
                                                   // first. Reading one customer after the other would
                                                   // get this wrong.
                                                   const qint64 twin = insert(s("Customer"), {{"Name", "ALPHA INC"}});
                                                   order(twin, "A120");
                                                   order(twin, "A0");
                                                   order(twin, QVariant());
                                               },
                                               {}},
                                          });
}

// Customers whose names differ only in case, or begin with a capital beyond ASCII, come in one
// order on both engines: by their lower-case letters, one name's orders by PO number; the same
// read a row a page (the rest by the reader on its own connection) or in one go.
TEST_P(NavigatorTest, CustomersOfEveryAlphabetComeInOneOrderReadInPagesOrWhole)
{
    for (const auto& [name, po] : std::initializer_list<std::pair<const char*, const char*>> {
             {"ärger", "N-1"}, {"Ωmega", "N-2"}, {"Ärger", "N-3"}, {"ЖУК", "N-4"}, {"Zeta", "N-5"}, {"Émile", "N-6"}}) {
        // The pairs go in unsorted, so a result in the order of insertion would not pass.
        const qint64 customer = insert(s("Customer"), {{"Name", QVariant(s(name))}});
        insert(s("Orders"), {{"CustomerID", customer}, {"OrderNumber", po}, {"Status", "Open"}});
    }
    // The names rank by the code points of their lower-case letters: z, ä, é, ω, ж. ärger and
    // Ärger then count as one name and go by PO number, N-1 before N-3. Lower-casing ASCII letters
    // alone would put Ärger and Émile ahead of ärger.
    const QStringList expected = {s("Zeta|N-5"), s("ärger|N-1"), s("Ärger|N-3"), s("Émile|N-6"), s("Ωmega|N-2"), s("ЖУК|N-4")};

    sales::OrderCriteria criteria;
    // None of the orders of SetUp() has N- in its number, so both searches see the six new ones
    // alone.
    criteria.orderNumber = s("N-");
    QStringList whole;
    for (const QStringList& row : sales::searchOrders(conn(), criteria))
        whole << row.at(2) + u'|' + row.at(1);
    EXPECT_EQ(whole, expected);

    // With a row a page, each step has to resume between two neighbours, also between the two
    // spellings of one name, where only the PO number tells them apart.
    testsupport::SlowFill slow(1);
    openNavigator<sales::frmOrderNavigator>();
    navControl<QLineEdit>("txtOrderNumber")->setText(s("N-"));
    press("btnFind");
    EXPECT_TRUE(orders()->Filling()) << "a row a page";
    testsupport::letFillEnd(orders());
    EXPECT_EQ(testsupport::gridRows(*orders(), {2, 1}), expected);
}

TEST_P(NavigatorTest, ExitDuringAFillReadsNothingMore)
{
    testsupport::SlowFill slow;
    openNavigator<sales::frmOrderNavigator>();
    press("btnFind");
    ASSERT_TRUE(orders()->Filling());
    press("btnExit");
    int statements = 0;
    // Set after Exit, so anything counted would come from the abandoned fill. The hook refers to a
    // local variable, so the previous one has to be back before the test returns.
    const db::StatementHook previous = db::setStatementHook([&statements](const QString&) { ++statements; });
    testsupport::turnEventLoop(10);
    db::setStatementHook(previous);
    EXPECT_EQ(statements, 0);
    EXPECT_EQ(toolkit::findWindow<sales::frmOrderNavigator>(), nullptr);
    EXPECT_FALSE(MainMod::g_OrderNavigatorOpen);
    EXPECT_TRUE(messages.empty());
}

// The server stops answering while the rest of the orders are read (through a proxy: neither
// the statement nor a request to cancel it gets an answer, the window's own connection still
// does): a new Find, Clear and Exit each return at once. Once the server answers again, every
// reader ends and closes its connection, and nothing is told.
TEST_P(NavigatorTest, FindClearAndExitReturnAtOnceWhenTheServerStopsAnswering)
{
    if (engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a server on the network";
    // More orders than the reader reads ahead, so that it is still at work.
    db::exec(conn(), s("INSERT INTO Orders (CustomerID, OrderNumber, Status) "
                       "SELECT ?, 'N' || n, 'Open' FROM generate_series(1, 100000) n"),
             {alpha});
    // A reader's connection is registered with Qt under a name that begins like this, so counting
    // the names tells how many readers have not yet closed theirs.
    const auto readers = [] {
        int n = 0;
        for (const QString& name : QSqlDatabase::connectionNames())
            n += name.startsWith(u"grid reader") ? 1 : 0;
        return n;
    };
    testsupport::StallingProxy proxy(database().connectionString());
    {
        // The inner block ends the life of this handle. Qt wants no copy in use when a connection
        // is removed, so at the end g_Connection too is changed back before the connection is
        // closed.
        QSqlDatabase window = db::openConnection(proxy.settings(), s("throughProxy"));
        // A new connection starts with the default search path, but the tables of this test are in
        // a schema of its own.
        db::exec(window, s("SET search_path TO %1").arg(database().schemaName()));
        MainMod::g_Connection = window;
    }
    testsupport::SlowFill slow;  // the grid takes a row a turn: the reader reads ahead and waits
    openNavigator<sales::frmOrderNavigator>();
    // btnExit has to come last, as it closes the window that the other rounds still need.
    for (const char* button : {"btnFind", "btnClear", "btnExit"}) {
        SCOPED_TRACE(button);
        press("btnFind");
        ASSERT_TRUE(orders()->Filling());
        // The stall has to hit a reader at work, so the test waits for its connection first and
        // then leaves it time to stream.
        ASSERT_TRUE(QTest::qWaitFor([&] { return readers() == 1; }, 10000));
        QTest::qWait(300);  // the reader streams the rest
        proxy.stall(1, std::chrono::seconds(20));
        QElapsedTimer waited;
        waited.start();
        press(button);
        // Generous for a slow machine, yet far below the twenty seconds given to stall(), so a
        // press that waited for the server would show.
        EXPECT_LT(waited.elapsed(), 5000) << "the window goes on at once";
        if (QLatin1String(button) == "btnFind")
            EXPECT_GT(orders()->Rows(), 1) << "the new search shows its first rows";
        proxy.release();
        // After Exit the window is gone and nav must not be used. In the round of btnFind the new
        // search is still filling, and Clear ends it so that the count of readers can fall to 0.
        if (toolkit::findWindow<sales::frmOrderNavigator>())
            press("btnClear");
        EXPECT_TRUE(QTest::qWaitFor([&] { return readers() == 0; }, 30000)) << "every reader ends";
    }
    EXPECT_EQ(toolkit::findWindow<sales::frmOrderNavigator>(), nullptr);
    EXPECT_TRUE(messages.empty());
    MainMod::g_Connection = conn();
    db::closeConnection(s("throughProxy"));
}

TEST_P(NavigatorTest, SavesDuringAFillAreNeitherHeldUpNorLost)
{
    // A database as set-up makes it; another workstation with little patience for locks.
    // (On PostgreSQL the program's writer lock is one for the whole database, which the tests
    // running beside this one share: the patience there allows for their saves.)
    if (engine() == db::Engine::SQLite)
        db::exec(conn(), s("PRAGMA journal_mode = WAL"));
    // In WAL mode a save can commit while a reader keeps its snapshot; with SQLite's rollback
    // journal an open read would hold the commit up.
    QSqlDatabase other = database().openSecond(s("otherWorkstation"));
    // If the fill held a lock, the save of this connection would fail after 300 ms instead of
    // quietly waiting it out.
    if (engine() == db::Engine::SQLite)
        db::exec(other, s("PRAGMA busy_timeout = 300"));
    else
        db::exec(other, s("SET lock_timeout = 10000"));

    testsupport::SlowFill slow;
    openNavigator<sales::frmOrderNavigator>();
    press("btnFind");
    ASSERT_TRUE(orders()->Filling());
    testsupport::turnEventLoop();

    // Another workstation saves while the fill runs, then a window of this program saves.
    {
        db::Transaction tx(other, db::Transaction::Lock::Immediate);
        // o5 and o4 come last in the search and are not in the grid yet, so both saves change
        // orders that the fill has still to show.
        db::exec(other, s("UPDATE Orders SET Status = 'Void' WHERE ID = ?"), {o5});
        tx.commit();
    }
    testsupport::turnEventLoop();
    {
        db::Transaction tx(conn(), db::Transaction::Lock::Immediate);
        db::exec(conn(), s("UPDATE Orders SET Total = 99 WHERE ID = ?"), {o4});
        tx.commit();
    }
    EXPECT_EQ(db::scalar(other, s("SELECT Total FROM Orders WHERE ID = ?"), {o4}).toDouble(), 99.0) << "committed";

    testsupport::letFillEnd(orders());
    // Which version of o5 and o4 this fill shows is left open; what counts is that no order is
    // lost or doubled. The new search after it has to show both saves.
    EXPECT_EQ(foundIds(), (QList<qint64> {o1, o6, o3, o2, o5, o4})) << "every order once";
    EXPECT_TRUE(messages.empty());
    press("btnFind");
    testsupport::letFillEnd(orders());
    EXPECT_EQ(orders()->TextMatrix(rowOf(o5), 5), s("Void")) << "the saves are kept";
    EXPECT_EQ(orders()->TextMatrix(rowOf(o4), 6), s("99"));
}

// ---- The production navigator ----

TEST_P(NavigatorTest, TheProductionNavigatorFindsOpenWorkWithoutPrices)
{
    openNavigator<sales::frmProductionNavigator>();
    EXPECT_EQ(nav->windowTitle(), s("Production Navigator"));
    EXPECT_FALSE(MainMod::g_OrderNavigatorOpen);
    EXPECT_EQ(nav->findChild<QListWidget*>(s("cmbStatus")), nullptr);
    EXPECT_EQ(nav->findChild<QPushButton*>(s("btnNewOrder")), nullptr);
    EXPECT_EQ(navControl<QPushButton>("btnPrint")->text(), s("Print"));
    press("btnFind");
    // Open and Partially Shipped count as open work; the void, closed and fully shipped orders
    // stay out without the user choosing a status.
    EXPECT_EQ(foundIds(), (QList<qint64> {o1, o6, o2}));
    EXPECT_TRUE(orders()->ColHidden(6));
    // The price columns are hidden rather than left out, so the total has the same column number
    // in both navigators.
    EXPECT_EQ(orders()->TextMatrix(rowOf(o2), 6), s("1234.5")) << "filled, not shown";
    orders()->setRow(rowOf(o6));
    EXPECT_TRUE(lines()->ColHidden(5));
    EXPECT_TRUE(lines()->ColHidden(6));
    EXPECT_EQ(lines()->TextMatrix(1, 5), s("99"));

    press("btnPrint");
    ASSERT_EQ(documents.calls.size(), 1u);
    EXPECT_EQ(documents.calls[0].operation, s("PrintProductionDetail"));
    EXPECT_EQ(documents.calls[0].args, (QVariantList {QString::number(o6), 1, true, QString()}));

    // The double click opens the production entry window; closing it refreshes nothing.
    doubleClick(rowOf(o2));
    auto* entry = toolkit::findWindow<sales::frmProductionEntry>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->findChild<QLabel*>(s("lblID"))->text(), QString::number(o2));
    // Makes o5 open work behind the window's back. A search on closing would bring it in, so the
    // unchanged list shows that none ran.
    db::exec(conn(), s("UPDATE Orders SET Status = 'Open' WHERE ID = ?"), {o5});
    entry->Unload();
    EXPECT_EQ(foundIds(), (QList<qint64> {o1, o6, o2}));
}

TEST_P(NavigatorTest, ProductionPermissions)
{
    signIn(clerk, s("carl"));
    openNavigator<sales::frmProductionNavigator>();
    press("btnFind");
    doubleClick(rowOf(o2));
    EXPECT_EQ(toolkit::findWindow<sales::frmProductionEntry>(), nullptr);
    EXPECT_TRUE(messages.empty()) << "the double click refuses silently";
    press("btnPrint");
    testsupport::expectOneMessage(messages, s("You do not have permission to view this screen."),
                                  s("Invalid Permission"), toolkit::Icon::Exclamation);
    grant(clerk, s("Production Entry"));
    doubleClick(rowOf(o2));
    EXPECT_NE(toolkit::findWindow<sales::frmProductionEntry>(), nullptr);
}

TEST_P(NavigatorTest, TheMenuCommandsAskTheirPermissions)
{
    // Made with new, so that the test decides the order at the end: the windows close first, then
    // the main window goes, then the settings are reset.
    auto* main = new app::MDI;
    signIn(clerk, s("carl"));
    main->OrderNavigator_Click();
    main->mnuProductionNavigator_Click();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.messages()[0].text, s("You do not have permission to view this report."));
    EXPECT_EQ(messages.messages()[1].text, s("You do not have permission to view this screen."));
    EXPECT_EQ(toolkit::findWindow<sales::frmOrderNavigator>(), nullptr);
    grant(clerk, s("Order Navigator"));
    grant(clerk, s("Production Navigator"));
    main->OrderNavigator_Click();
    main->mnuProductionNavigator_Click();
    EXPECT_NE(toolkit::findWindow<sales::frmOrderNavigator>(), nullptr);
    EXPECT_NE(toolkit::findWindow<sales::frmProductionNavigator>(), nullptr);
    toolkit::closeAllWindows();
    delete main;
    // This setting and the next outlive the main window; they are emptied so that later tests do
    // not meet leftovers of it.
    toolkit::setMdiArea(nullptr);
    parties::frmCustomerEntry::setOrderHandBack({});
}

TEST_P(NavigatorTest, ADoubleClickOpensTheRowClickedAndNeverComesFromTheHeader)
{
    openNavigator<sales::frmOrderNavigator>();
    press("btnFind");
    // The places of headings and rows used below can be relied on only once the pending layout
    // events have run.
    QCoreApplication::processEvents();
    // Chosen beforehand, so that a double click on the header which opened the current row would
    // open o2 and be noticed.
    orders()->setRow(rowOf(o2));
    QHeaderView* header = orders()->horizontalHeader();
    const QPoint onHeader(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, onHeader);
    EXPECT_EQ(toolkit::findWindow<sales::frmOrderEntry>(), nullptr) << "a double click on the header only sorts";

    // Looked up after the header was clicked, since sorting may have moved o6.
    const int r = rowOf(o6);
    // The model has no heading row, so grid row r is row r - 1 of the model. visualRect() answers
    // in coordinates of the viewport, which is why the click is sent there.
    const QRect cell = orders()->visualRect(orders()->model()->index(r - 1, 0));
    QTest::mouseDClick(orders()->viewport(), Qt::LeftButton, {}, cell.center());
    auto* entry = toolkit::findWindow<sales::frmOrderEntry>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->findChild<QLabel*>(s("lblID"))->text(), QString::number(o6));
    EXPECT_TRUE(messages.empty());
}

TEST_P(NavigatorTest, TheLineFrameStandsBelowTheOrdersFrameAlsoInALowMainWindow)
{
    QWidget* main = toolkit::mdiArea()->window();
    const QSize size = main->size();
    // The order navigator takes nine tenths of the main window's height, so a low main window
    // leaves its two frames little room, and this is where they could overlap.
    main->resize(size.width(), toolkit::twipsToPixelsY(3000));
    for (int which = 0; which < 2; ++which) {
        if (which == 0)
            openNavigator<sales::frmOrderNavigator>();
        else
            openNavigator<sales::frmProductionNavigator>();
        QCoreApplication::processEvents();
        const QRect ordersFrame = navControl<QGroupBox>("fraOrders")->geometry();
        const QRect linesFrame = navControl<QGroupBox>("fraLineItems")->geometry();
        // Top plus height is the first pixel below the orders frame; QRect::bottom() would give
        // one less.
        EXPECT_GE(linesFrame.top(), ordersFrame.top() + ordersFrame.height()) << which;
        nav->Unload();
    }
    main->resize(size);
}

TEST_P(NavigatorTest, TheSortMarkShowsOnlyAfterAHeaderClickUntilTheNextSearch)
{
    openNavigator<sales::frmOrderNavigator>();
    press("btnFind");
    QCoreApplication::processEvents();
    QHeaderView* header = orders()->horizontalHeader();
    EXPECT_EQ(header->sortIndicatorSection(), -1) << "the search's own order marks no column";
    // Taken once and used for both clicks, so the second one lands on the same column.
    const QPoint onPO(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onPO);
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    press("btnFind");
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    EXPECT_EQ(foundIds(), (QList<qint64> {o1, o6, o3, o2, o5, o4}));
    // A second click on a column that still counted as sorted would turn it to descending.
    // Ascending shows that Find dropped the last sort itself and not just its mark.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onPO);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder) << "a new search sorts upwards first";
}

INSTANTIATE_DB_TEST(NavigatorTest);
