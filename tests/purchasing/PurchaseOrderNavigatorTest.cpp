// The purchase order navigator: criteria, lines, previews, New, Copy, the double click and the
// refresh when the purchase order window closes, driven through its controls.
#include "PurchaseFixture.h"

#include "purchasing/frmPurchaseOrderNavigator.h"
#include "support/SlowFill.h"

#include <QCheckBox>
#include <QGroupBox>

using namespace purchasetest;

// Drives the navigator window over three stored orders whose vendors, dates, statuses and
// locations differ, so that each criterion picks out a known subset. SetUp stores the orders
// before it opens the window, and the tests then click its buttons by object name and read the two
// grids back as text. The order grid stays empty until Find, so a test has to click btnFind before
// it can choose a row. Choosing a row fills the line grid and supplies the order for the prints,
// Copy and the double click.
class PurchaseOrderNavigatorTest : public PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        // GTEST_SKIP in the base SetUp only returns from that function, so the skip has to be
        // tested here before anything uses the database or the windows.
        if (IsSkipped())
            return;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
        first = storeOrder(bolt, home, {line(1, s("Nut"), nut, s("100"), s("0"), s("0.1"))});
        second = storeOrder(acme, west, {line(1, s("Widget"), widget, s("10"), s("4"), s("2.5")),
                                         line(2, s("Gadget"), gadget, s("5"), s("0"), s("10"))},
                            s("Closed"));
        third = storeOrder(acme, home, {line(1, s("Sprocket"), sprocket, s("1"), s("0"), s("1"))}, s("Void"));
        // The dates 4/10 and 4/20 serve as the exact ends of the date range searched later, and
        // the total is set apart from the sum of the lines to give the currency format a thousands
        // separator to show.
        db::exec(conn(), s("UPDATE PurchaseOrder SET PODate = ?, Total = 1234.5 WHERE ID = ?"), {QDate(2024, 4, 10), second});
        // Clearing the location gives one order that an inner join to Location would lose from the
        // list.
        db::exec(conn(), s("UPDATE PurchaseOrder SET PODate = ?, ShipToLocationID = NULL WHERE ID = ?"),
                 {QDate(2024, 4, 20), third});
        nav = toolkit::openWindow<purchasing::frmPurchaseOrderNavigator>();
        ASSERT_TRUE(nav);
    }

    template <class T>
    T* control(const char* name) const
    {
        // findChild matches both the object name and the class, so a control that is renamed or
        // changes its type fails here with its name in the message.
        T* found = nav->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    grid::FlexGrid* orders() const { return control<grid::FlexGrid>("vsfgOrders"); }
    grid::FlexGrid* items() const { return control<grid::FlexGrid>("vsfgItems"); }
    void click(const char* button) const { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    QStringList column(grid::FlexGrid* g, int col) const
    {
        // Starts below the header row. A grid with no rows and a grid with only its header
        // therefore both give an empty list, and tests that care check Rows() as well.
        QStringList cells;
        for (int r = 1; r < g->Rows(); ++r)
            cells << g->TextMatrix(r, col);
        return cells;
    }
    QString id(qint64 po) const { return QString::number(po); }
    void choose(int row) const
    {
        // Leaving the row first makes the second call a real change of row, even when the wanted
        // row is already the current one.
        orders()->setRow(-1);
        orders()->setRow(row);
    }

    purchasing::frmPurchaseOrderNavigator* nav = nullptr;
    qint64 first = 0, second = 0, third = 0;
};

TEST_P(PurchaseOrderNavigatorTest, FindListsByVendorAndNumberAndFiltersByEachCriterion)
{
    EXPECT_EQ(nav->windowTitle(), s("Purchase Order Navigator"));
    EXPECT_TRUE(MainMod::g_PONavigatorOpen);
    EXPECT_EQ(orders()->Rows(), 0) << "nothing is searched before Find";
    EXPECT_EQ(control<toolkit::IdCombo>("cmbStatus")->count(), 3);

    click("btnFind");
    EXPECT_EQ(orders()->TextMatrix(0, 0), s("PO Number"));
    // Both Acme orders come before the Bolt order although that one was stored first, so the
    // vendor name outranks the number.
    EXPECT_EQ(column(orders(), 0), (QStringList {id(second), id(third), id(first)})) << "by vendor name, then number";
    EXPECT_EQ(column(orders(), 1), (QStringList {"Acme Supply", "Acme Supply", "Bolt Co"}));
    EXPECT_EQ(column(orders(), 8), (QStringList {"West Yard", "", "Main Warehouse"})) << "a missing location is empty";
    EXPECT_EQ(orders()->TextMatrix(1, 2), s("4/10/2024"));
    EXPECT_EQ(orders()->DisplayText(1, 7), s("$1,234.5"));

    // Each search starts from Clear, so a criterion set by one call cannot narrow the next. The
    // result is the column of order numbers.
    const auto findWith = [&](auto set) {
        click("btnClear");
        set();
        click("btnFind");
        return column(orders(), 0);
    };
    EXPECT_EQ(findWith([&] { control<toolkit::IdCombo>("cmbStatus")->selectText(s("Void")); }), QStringList {id(third)});
    EXPECT_EQ(findWith([&] { control<toolkit::IdCombo>("cmbVendor")->selectText(s("Bolt Co")); }), QStringList {id(first)});
    EXPECT_EQ(findWith([&] {
                  control<QCheckBox>("chkPODate")->setChecked(true);
                  // The range begins on the date of the second order and ends on that of the
                  // third, so leaving out either end would lose one of them.
                  control<QDateEdit>("dtStartDate")->setDate(QDate(2024, 4, 10));
                  control<QDateEdit>("dtEndDate")->setDate(QDate(2024, 4, 20));
              }),
              (QStringList {id(second), id(third)}))
        << "both ends included";
    // The search before this one ticked the date box, so getting all three orders also shows that
    // Clear unticks it. A start in 2030 would otherwise exclude every order.
    EXPECT_EQ(findWith([&] { control<QDateEdit>("dtStartDate")->setDate(QDate(2030, 1, 1)); }).size(), 3)
        << "dates ignored unless ticked";
    EXPECT_EQ(findWith([&] { control<QLineEdit>("txtPONumber")->setText(id(second)); }), QStringList {id(second)});
    // A zero appended to the number, such as 20 for order 2, names no stored order, so the number
    // has to match as a whole.
    EXPECT_EQ(findWith([&] { control<QLineEdit>("txtPONumber")->setText(id(second) + s("0")); }), QStringList {});
    // Pasted into a statement, this text would be a condition true for every order. It has to find
    // nothing instead.
    EXPECT_EQ(findWith([&] { control<QLineEdit>("txtPONumber")->setText(s("1 OR 1=1")); }), QStringList {})
        << "no whole number finds nothing";
    EXPECT_EQ(orders()->Rows(), 1) << "the header row alone";
}

TEST_P(PurchaseOrderNavigatorTest, ChoosingARowShowsItsLinesAndThePrintsPreviewIt)
{
    click("btnFind");
    click("btnPrint");
    EXPECT_TRUE(documents.calls.empty()) << "no row chosen";
    choose(1);
    EXPECT_EQ(control<QGroupBox>("Frame3")->title(), s("PO %1 Line Items").arg(second));
    EXPECT_EQ(column(items(), 1), (QStringList {"Widget", "Gadget"}));
    EXPECT_EQ(items()->TextMatrix(0, 2), s("Vendor Part No."));
    // 5 gadgets at 10 make 50. The display format keeps its decimal point when no decimals follow.
    EXPECT_EQ(items()->DisplayText(2, 6), s("$50."));

    click("btnPrint");
    click("cmdPrintRed");
    ASSERT_EQ(documents.calls.size(), 2u);
    // The two print buttons differ only in the last argument. The third is true for both, where a
    // save in the purchase order window passes false.
    EXPECT_EQ(documents.calls[0].args, (QVariantList {id(second), 1, true, false}));
    EXPECT_EQ(documents.calls[1].args, (QVariantList {id(second), 1, true, true}));

    // A new search drops the chosen row's lines, header included, but only Clear resets the
    // caption and takes the header off the order grid.
    click("btnFind");
    EXPECT_EQ(items()->Rows(), 0) << "Find empties the lines";
    EXPECT_EQ(control<QGroupBox>("Frame3")->title(), s("PO %1 Line Items").arg(second)) << "and keeps the caption";
    click("btnClear");
    EXPECT_EQ(control<QGroupBox>("Frame3")->title(), s("Line Items"));
    EXPECT_EQ(orders()->Rows(), 0);
}

TEST_P(PurchaseOrderNavigatorTest, AFillReadAPageAtATimeGivesTheRowsOfTheOneSearchStatement)
{
    // Vendors without a name, with an empty one, one deleted and one in lower case, and an
    // order without a vendor.
    const auto [nameless, empty, deleted, aardvark] = testsupport::addAwkwardParties(conn(), s("Vendor"));
    // Written straight into the table without lines, since the comparison reads only the number,
    // the vendor name and the location name.
    const auto order = [this](const QVariant& vendor) {
        insert(s("PurchaseOrder"), {{"VendorID", vendor}, {"Status", "Open"}, {"ShipToLocationID", home}});
    };
    // Vendors repeat and are mixed, so orders with the same name, or with none, have to fall back
    // on the order number for their place.
    for (const QVariant& vendor : {QVariant(nameless), QVariant(empty), QVariant(deleted), QVariant(), QVariant(aardvark),
                                   QVariant(empty), QVariant(nameless), QVariant(bolt)})
        order(vendor);
    // The order the navigator has always listed them in: a missing name first on SQLite, last
    // on PostgreSQL.
    const QString oneStatement = s("SELECT PurchaseOrder.ID, Vendor.Name, Location.Name FROM PurchaseOrder "
                                   "LEFT JOIN Vendor ON PurchaseOrder.VendorID = Vendor.ID "
                                   "LEFT JOIN Location ON PurchaseOrder.ShipToLocationID = Location.ID%1 "
                                   "ORDER BY LOWER(Vendor.Name), PurchaseOrder.ID");

    // Each case gives a label, a step that prepares the search and the WHERE text that belongs in
    // the statement's %1. The grid is compared on columns 0, 1 and 8, which match the three
    // selected columns in turn.
    testsupport::expectFillsOfOneStatement(conn(), *orders(), [this] { click("btnFind"); }, {0, 1, 8}, oneStatement,
                                          {
                                              {"vendors of names of their own", [] {}, {}},
                                              {"a criterion",
                                               [this] { control<toolkit::IdCombo>("cmbStatus")->selectText(s("Open")); },
                                               s(" WHERE PurchaseOrder.Status = 'Open'")},
                                              {"two vendors of one name",
                                               [&] {
                                                   // Drops the status criterion that the case before
                                                   // left set, since this one compares against the
                                                   // statement without a WHERE.
                                                   click("btnClear");
                                                   // Equal to "Acme Supply" once both are lowered. The
                                                   // orders of the two vendors therefore have to mix by
                                                   // number, as twin, acme, twin, and not be grouped by
                                                   // vendor.
                                                   const qint64 twin = insert(s("Vendor"), {{"Name", "ACME SUPPLY"}});
                                                   order(twin);
                                                   order(acme);
                                                   order(twin);
                                               },
                                               {}},
                                          });
}

TEST_P(PurchaseOrderNavigatorTest, DuringALongFillARowShowsItsLinesAndANewSearchOrClearLeavesOnlyItsResult)
{
    testsupport::SlowFill slow(1);
    click("btnFind");
    // Without this check the test could pass on a fill that had already ended, and show nothing
    // about choosing a row during one.
    ASSERT_TRUE(orders()->Filling());
    choose(1);
    EXPECT_EQ(column(items(), 1), (QStringList {"Widget", "Gadget"}));
    testsupport::letFillEnd(orders());
    EXPECT_EQ(column(orders(), 0), (QStringList {id(second), id(third), id(first)}));
    // The rest of the fill must not disturb the row chosen meanwhile, nor empty its lines.
    EXPECT_EQ(column(items(), 1), (QStringList {"Widget", "Gadget"}));

    testsupport::clearAndFindAgainDuringFills(*orders(), [this] { click("btnFind"); }, [this] { click("btnClear"); },
                                              [this] { control<toolkit::IdCombo>("cmbVendor")->selectText(s("Bolt Co")); });
    EXPECT_EQ(column(orders(), 0), QStringList {id(first)});
}

TEST_P(PurchaseOrderNavigatorTest, NewCopyAndDoubleClickOpenThePurchaseOrderWindow)
{
    click("btnFind");
    click("btnNewPO");
    auto* po = toolkit::findWindow<purchasing::frmPurchaseOrderEntry>();
    ASSERT_TRUE(po);
    // Typed text marks the window. If New reopened or cleared it, the memo would be lost even if
    // the same window object were kept.
    po->findChild<QLineEdit*>(s("txtMemo"))->setText(s("typing"));
    click("btnNewPO");
    EXPECT_EQ(toolkit::findWindow<purchasing::frmPurchaseOrderEntry>(), po);
    EXPECT_EQ(po->findChild<QLineEdit*>(s("txtMemo"))->text(), s("typing")) << "an open window stays as it is";

    choose(1);
    click("btnCopy");
    po = toolkit::findWindow<purchasing::frmPurchaseOrderEntry>();
    ASSERT_TRUE(po);
    EXPECT_EQ(po->findChild<QLineEdit*>(s("txtPONumber"))->text(), QString()) << "a copy";
    // The header and the two lines of the second order. The copy takes over the lines but has no
    // number until it is saved.
    EXPECT_EQ(po->findChild<grid::FlexGrid*>(s("vsfgItems"))->Rows(), 3);

    choose(3);
    emit orders()->DblClick();
    // Looked up again after each opening, so the checks do not rely on the earlier window object
    // still being the open one.
    po = toolkit::findWindow<purchasing::frmPurchaseOrderEntry>();
    ASSERT_TRUE(po);
    EXPECT_EQ(po->findChild<QLineEdit*>(s("txtPONumber"))->text(), id(first)) << "the stored order, not a copy";
    // Copy was used just before, so a mode left switched on would turn this opening into a copy
    // too.
    EXPECT_FALSE(MainMod::g_POCopyMode);

    // Without "Purchase Order Entry" the three are refused as the menu refuses.
    const qint64 clerk = addUser(s("carl"));
    signIn(clerk, s("carl"));
    po->Unload();  // the navigator searches again: choose the row anew
    choose(1);
    click("btnNewPO");
    click("btnCopy");
    emit orders()->DblClick();
    EXPECT_FALSE(toolkit::findWindow<purchasing::frmPurchaseOrderEntry>());
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.last().text, s("You do not have permission to view this screen."));
}

TEST_P(PurchaseOrderNavigatorTest, ClosingThePurchaseOrderWindowRepeatsTheSearch)
{
    control<toolkit::IdCombo>("cmbStatus")->selectText(s("Open"));
    click("btnFind");
    EXPECT_EQ(column(orders(), 0), QStringList {id(first)});
    choose(1);
    emit orders()->DblClick();
    auto* po = toolkit::findWindow<purchasing::frmPurchaseOrderEntry>();
    ASSERT_TRUE(po);
    // All 100 nuts are received, so the save stores the order as closed and it no longer meets the
    // "Open" criterion.
    QTest::mouseClick(po->findChild<QPushButton*>(s("btnReceive")), Qt::LeftButton);
    QTest::mouseClick(po->findChild<QPushButton*>(s("btnSave")), Qt::LeftButton);  // received in full: closed
    EXPECT_FALSE(toolkit::findWindow<purchasing::frmPurchaseOrderEntry>());
    EXPECT_EQ(orders()->Rows(), 1) << "searched again with the criteria still set: no open order left";
    EXPECT_EQ(control<toolkit::IdCombo>("cmbStatus")->Text(), s("Open"));

    click("btnExit");
    EXPECT_FALSE(MainMod::g_PONavigatorOpen);
}

// A TEST_P body runs only once its suite is instantiated. This has to name the fixture class
// above.
INSTANTIATE_DB_TEST(PurchaseOrderNavigatorTest);
