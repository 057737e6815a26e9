// The shipment navigator: the search criteria, the lines of a shipment, the document
// previews and opening a shipment by a double click, on both engines.
#include "ShippingFixture.h"

#include "shipping/frmShipmentNavigator.h"
#include "support/SlowFill.h"

#include <QGroupBox>
#include <QHeaderView>

using namespace shippingtest;

// Drives the shipment navigator window against a small known database. SetUp writes two orders,
// three shipments and one invoice and then opens the window; the tests set its search controls by
// name, press its buttons and read back the shipment grid and the line grid. The shipment IDs kept
// in the members are what the searches are compared with, so a change to the seeded numbers, dates
// or quantities has to be carried into the expected lists below.
class ShipmentNavigatorTest : public ShippingFixture {
protected:
    // The rows are written before the window opens, and the orders before the shipments that refer
    // to them.
    void SetUp() override
    {
        ShippingFixture::SetUp();
        // A skip raised in the base SetUp ends just that function, so it has to be asked for here;
        // without this return the inserts would run on a fixture that was not set up.
        if (IsSkipped())
            return;
        // The fields of a line are its row number, item name, quantity ordered and price each.
        orderA = addOrder(acme, s("A1234"), {{1, "Bolt", 10, 2.5}, {2, "Nut", 4, 1.25}});
        orderB = addOrder(bolt, s("B-77"), {{1, "Cap", 5, 3}});
        // Acme's two shipments and Bolt's one.
        first = addShipment(orderA, 0, 0, {{1, 4}, {2, 0}},
                            {{"ShipDate", QDate(2025, 3, 1)}, {"TrackNumber", s("1Z-ABC-9")}, {"Invoiced", 1},
                             {"ShipTo", s("Dock 9")}, {"ShipToAddress1", s("1 Pier Rd")}, {"ShipToCity", s("Oakland")},
                             {"ShipToState", s("CA")}, {"ShipToZip", s("94607")}});
        // Ship-to fields and Invoiced are left out on purpose: this row shows how the grid prints
        // missing values.
        second = addShipment(orderA, 0, 0, {{1, 1}, {2, 1}}, {{"ShipDate", QDate(2025, 3, 10)}, {"TrackNumber", s("ZZ-1")}});
        // Invoiced is stored as 0 here, to be told apart from the second shipment, where it is not
        // set.
        third = addShipment(orderB, 0, 0, {{1, 5}},
                            {{"ShipDate", QDate(2025, 3, 5)}, {"TrackNumber", s("abc-55")}, {"Invoiced", 0}});
        // The navigator takes the customer from the shipment itself, not from its order, so this
        // row must carry bolt for the customer search to find it.
        db::exec(conn(), s("UPDATE Shipment SET CustomerID = ? WHERE ID = ?"), {bolt, third});
        // Of the three shipments just the first gets an invoice, so the invoice column has both a
        // filled and an empty case.
        invoice = insertRow(s("Invoice"), {{"ShipmentID", first}, {"OrderID", orderA}, {"CustomerID", acme}});
        nav = toolkit::openWindow<shipping::frmShipmentNavigator>();
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // nav without checking it.
        ASSERT_TRUE(nav);
    }

    // Looks a control up by object name and type. A fatal assertion cannot be used in a function
    // that returns a value, so a miss is reported with the control's name and the null pointer is
    // still returned.
    template <class T>
    T* navControl(const char* name) const
    {
        T* found = nav->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    grid::FlexGrid* shipments() const { return navControl<grid::FlexGrid>("vsfgShipments"); }
    grid::FlexGrid* lines() const { return navControl<grid::FlexGrid>("vsfgItems"); }
    // Column 2 holds the shipment ID and row 0 the headings, so reading starts at 1. A grid
    // without rows and one with just its header both give an empty list.
    QStringList foundIds() const
    {
        QStringList ids;
        for (int r = 1; r < shipments()->Rows(); ++r)
            ids << shipments()->TextMatrix(r, 2);
        return ids;
    }
    void find() const { QTest::mouseClick(navControl<QPushButton>("btnFind"), Qt::LeftButton); }
    void navClick(const char* name) const { QTest::mouseClick(navControl<QPushButton>(name), Qt::LeftButton); }
    // The grid counts its header as row 0 while the model does not, so grid row 2 is model row 1.
    // The point is in viewport coordinates and has to be clicked on the viewport.
    QPoint cellCentre(grid::FlexGrid* g, int row, int col) const
    {
        return g->visualRect(g->model()->index(row - 1, col)).center();
    }

    qint64 orderA = 0, orderB = 0, first = 0, second = 0, third = 0, invoice = 0;
    shipping::frmShipmentNavigator* nav = nullptr;
};

TEST_P(ShipmentNavigatorTest, OpensEmptyAndMarksItselfOpen)
{
    EXPECT_EQ(nav->windowTitle(), s("Shipment Navigator"));
    EXPECT_TRUE(MainMod::g_ShipmentNavigatorOpen);
    // Before the first search there is not even a header row; a search without hits leaves one row
    // instead.
    EXPECT_EQ(shipments()->Rows(), 0);
    EXPECT_EQ(lines()->Rows(), 0);
    EXPECT_EQ(navControl<toolkit::IdCombo>("cmbCustomer")->ListCount(), 3) << "inactive customers included";
    EXPECT_EQ(navControl<QDateEdit>("dtStartDate")->date(), QDate::currentDate());
    EXPECT_FALSE(navControl<QCheckBox>("chkShipDate")->isChecked());
    EXPECT_EQ(navControl<QGroupBox>("Frame1")->title(), s("Search Criteria"));
    nav->Unload();
    // The flag is global and outlives the window, so closing has to reset it.
    EXPECT_FALSE(MainMod::g_ShipmentNavigatorOpen);
}

// Runs a table of searches in one window, then checks the cells of a full result and what Clear
// resets.
TEST_P(ShipmentNavigatorTest, CriteriaNarrowTheShipmentsFound)
{
    const QString a = QString::number(first), b = QString::number(second), c = QString::number(third);
    const struct {
        const char* label;
        int customer;  // list index, -1 none
        const char* order;
        const char* track;
        bool dates;
        QDate from, to;
        // In display order, so the comparison checks the sorting too: Acme's two shipments share
        // an order number and follow by ID, then comes Bolt's.
        QStringList expected;
    } cases[] = {
        {"none: all, by customer then order number", -1, "", "", false, {}, {}, {a, b, c}},
        {"customer", 1, "", "", false, {}, {}, {c}},
        {"order number anywhere in the value", -1, "123", "", false, {}, {}, {a, b}},
        {"tracking number without regard to case", -1, "", "ABC", false, {}, {}, {a, c}},
        {"both ends of the range included", -1, "", "", true, QDate(2025, 3, 1), QDate(2025, 3, 5), {a, c}},
        {"one day", -1, "", "", true, QDate(2025, 3, 10), QDate(2025, 3, 10), {b}},
        {"start after end", -1, "", "", true, QDate(2025, 3, 10), QDate(2025, 3, 1), {}},
        {"all together", 0, "A12", "1z", true, QDate(2025, 3, 1), QDate(2025, 3, 1), {a}},
        {"nothing", -1, "nope", "", false, {}, {}, {}},
    };
    // The window keeps its entries between cases, so each pass sets the customer, both texts and
    // the check box again, also when the case leaves them empty.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        navControl<toolkit::IdCombo>("cmbCustomer")->setListIndex(k.customer);
        navControl<QLineEdit>("txtOrderNumber")->setText(s(k.order));
        navControl<QLineEdit>("txtTrackingNo")->setText(s(k.track));
        navControl<QCheckBox>("chkShipDate")->setChecked(k.dates);
        // Cases without a range carry invalid dates, so the date boxes keep what an earlier case
        // put there; the unchecked box keeps those dates out of the search.
        if (k.dates) {
            navControl<QDateEdit>("dtStartDate")->setDate(k.from);
            navControl<QDateEdit>("dtEndDate")->setDate(k.to);
        }
        find();
        EXPECT_EQ(foundIds(), k.expected);
        // Three hits give 4 rows and no hits give 1.
        EXPECT_EQ(shipments()->Rows(), k.expected.size() + 1) << "the header row stays";
        // No row has been chosen in the new result, so the line grid must be empty.
        EXPECT_EQ(lines()->Rows(), 0);
    }

    // The columns of a row.
    navControl<toolkit::IdCombo>("cmbCustomer")->setListIndex(-1);
    navControl<QLineEdit>("txtOrderNumber")->clear();
    navControl<QLineEdit>("txtTrackingNo")->clear();
    navControl<QCheckBox>("chkShipDate")->setChecked(false);
    find();
    // The header and three shipments; fatal, because the cells of these rows are read next.
    ASSERT_EQ(shipments()->Rows(), 4);
    EXPECT_EQ(shipments()->TextMatrix(0, 5), s("Ship To"));
    EXPECT_EQ(shipments()->TextMatrix(1, 0), s("Acme Corp"));
    EXPECT_EQ(shipments()->TextMatrix(1, 1), s("A1234"));
    EXPECT_EQ(shipments()->TextMatrix(1, 3), s("3/1/2025"));
    EXPECT_EQ(shipments()->TextMatrix(1, 4), QString::number(orderA));
    // Built from name, two address lines, city, state and zip. The second address line is empty
    // and leaves the bare comma in the middle; two spaces stand before the zip.
    EXPECT_EQ(shipments()->TextMatrix(1, 5), s("Dock 9, 1 Pier Rd, , Oakland, CA  94607"));
    EXPECT_EQ(shipments()->TextMatrix(1, 7), QString::number(invoice));
    EXPECT_EQ(shipments()->TextMatrix(1, 8), s("True"));
    // The same pattern with nothing in it: four times a comma and a space, then the two spaces
    // before the zip.
    EXPECT_EQ(shipments()->TextMatrix(2, 5), s(", , , ,   ")) << "empty parts keep their separators";
    EXPECT_EQ(shipments()->TextMatrix(2, 7), QString()) << "no invoice";
    EXPECT_EQ(shipments()->TextMatrix(2, 8), QString()) << "Invoiced not set";
    // A stored 0 reads False, while the unset value in row 2 stays blank.
    EXPECT_EQ(shipments()->TextMatrix(3, 8), s("False"));

    // Clear keeps the tracking number and the dates; Find still filters by them.
    navControl<QLineEdit>("txtTrackingNo")->setText(s("zz"));
    // zz fits just the second shipment and B- just the third, so together they find nothing. The
    // second one turning up after Clear shows that the order number is gone and the tracking
    // number still counts.
    navControl<QLineEdit>("txtOrderNumber")->setText(s("B-"));
    navControl<QDateEdit>("dtStartDate")->setDate(QDate(2025, 1, 1));
    // The range now ends on March 1, left by the last dated case. The second shipment is of March
    // 10, so finding it after Clear also shows that the range is no longer applied.
    navControl<QCheckBox>("chkShipDate")->setChecked(true);
    navClick("btnClear");
    EXPECT_EQ(shipments()->Rows(), 0);
    EXPECT_EQ(navControl<QLineEdit>("txtOrderNumber")->text(), QString());
    EXPECT_FALSE(navControl<QCheckBox>("chkShipDate")->isChecked());
    EXPECT_EQ(navControl<QLineEdit>("txtTrackingNo")->text(), s("zz"));
    EXPECT_EQ(navControl<QDateEdit>("dtStartDate")->date(), QDate(2025, 1, 1));
    find();
    EXPECT_EQ(foundIds(), QStringList {b});
}

TEST_P(ShipmentNavigatorTest, ChoosingARowListsItsLinesAtTheCurrentPrice)
{
    // Changes the order line after it was shipped: 4 pieces at 3 extend to 12, where the price at
    // shipping time would give 4 x 2.5 = 10.
    db::exec(conn(), s("UPDATE OrderItems SET PriceEach = 3, ItemName = 'Bolt v2' WHERE OrderID = ? AND Row = 1"), {orderA});
    find();
    EXPECT_EQ(lines()->Rows(), 0) << "nothing until a row is chosen";
    // Setting the row is what fills the line grid; no click is needed.
    shipments()->setRow(1);
    ASSERT_EQ(lines()->Rows(), 3);
    EXPECT_EQ(lines()->TextMatrix(0, 6), s("Price Ext."));
    EXPECT_EQ(lines()->TextMatrix(1, 0), s("1"));
    EXPECT_EQ(lines()->TextMatrix(1, 1), s("10"));
    EXPECT_EQ(lines()->TextMatrix(1, 2), s("4"));
    EXPECT_EQ(lines()->TextMatrix(1, 3), s("Bolt v2")) << "the order line's current values";
    EXPECT_EQ(lines()->TextMatrix(1, 6), s("12"));
    // The order line this shipment sent nothing of is listed all the same, with 0 and an extension
    // of 0.
    EXPECT_EQ(lines()->TextMatrix(2, 2), s("0"));
    EXPECT_EQ(lines()->TextMatrix(2, 6), s("0"));
    // TextMatrix gives the plain value and DisplayText the formatted one, in which a whole number
    // keeps its decimal point.
    EXPECT_EQ(lines()->DisplayText(1, 5), s("$3."));
    shipments()->setRow(3);
    // The header and one line: the lines of the row chosen before are replaced, not added to.
    EXPECT_EQ(lines()->Rows(), 2);
    EXPECT_EQ(lines()->TextMatrix(1, 3), s("Cap"));
}

// Compares the filled grid with the result of one plain statement, on data chosen to make sorting
// and joining hard.
TEST_P(ShipmentNavigatorTest, AFillReadAPageAtATimeGivesTheRowsOfTheOneSearchStatement)
{
    // Customers without a name, with an empty one, one deleted and one in lower case;
    // shipments without a customer or an order, orders without a number or with an empty one,
    // a shipment with two invoices.
    const auto [nameless, empty, deleted, aardvark] = testsupport::addAwkwardParties(conn(), s("Customer"));
    // Inserts the bare row so that the customer or the order can be null.
    const auto shipment = [this](const QVariant& customer, const QVariant& order) {
        return insertRow(s("Shipment"), {{"CustomerID", customer}, {"OrderID", order}});
    };
    // The order number goes in through the extra fields, because there it can be null as well as
    // empty.
    const auto orderOf = [this, aardvark](const QVariant& number) {
        return addOrder(aardvark, QString(), {}, {{"OrderNumber", number}});
    };
    shipment(nameless, orderB);
    shipment(empty, orderA);
    shipment(empty, QVariant());
    shipment(deleted, orderA);
    shipment(QVariant(), orderB);
    shipment(aardvark, orderOf(QVariant()));
    shipment(aardvark, orderOf(s("")));
    shipment(aardvark, orderOf(s("a")));
    shipment(acme, QVariant());
    // With two invoices the first shipment appears twice, and the invoice ID at the end of the
    // sort decides which row comes first.
    insertRow(s("Invoice"), {{"ShipmentID", first}, {"OrderID", orderA}, {"CustomerID", acme}});
    // The order the navigator has always listed them in.
    const QString oneStatement =
        s("SELECT s.ID, i.ID FROM Shipment s LEFT JOIN Orders o ON o.ID = s.OrderID "
          "LEFT JOIN Invoice i ON i.ShipmentID = s.ID LEFT JOIN Customer c ON c.ID = s.CustomerID%1 "
          "ORDER BY LOWER(COALESCE(c.Name, '')), COALESCE(o.OrderNumber, ''), s.ID, COALESCE(i.ID, 0)");

    // Grid columns 2 and 7 hold the shipment ID and the invoice ID, the two values the statement
    // selects. Each case has a label, a step to run beforehand and the condition that takes the
    // place of %1.
    testsupport::expectFillsOfOneStatement(conn(), *shipments(), [this] { find(); }, {2, 7}, oneStatement,
                                          {
                                              {"customers of names of their own", [] {}, {}},
                                              {"a criterion",
                                               [this] { navControl<toolkit::IdCombo>("cmbCustomer")->setListIndex(0); },
                                               s(" WHERE s.CustomerID = %1").arg(acme)},
                                              {"two customers of one name",
                                               [&] {
                                                   // Takes back the customer choice of the case before,
                                                   // which the window still holds.
                                                   navControl<toolkit::IdCombo>("cmbCustomer")->setListIndex(-1);
                                                   // Equal to Acme Corp once lowered, so the two
                                                   // customers sort as one and their orders interleave:
                                                   // those without a number, then A0, A1234 and B.
                                                   // Listing one customer completely before the other
                                                   // would break that order.
                                                   const qint64 twin = insertRow(s("Customer"), {{"Name", s("ACME CORP")}});
                                                   shipment(twin, addOrder(twin, s("A0"), {}));
                                                   shipment(twin, addOrder(twin, s("B"), {}));
                                                   shipment(twin, QVariant());
                                               },
                                               {}},
                                          });
}

TEST_P(ShipmentNavigatorTest, DuringALongFillARowShowsItsLinesAndANewSearchOrClearLeavesOnlyItsResult)
{
    // Has to exist before the search starts, so that find() returns while rows are still arriving.
    testsupport::SlowFill slow(1);
    find();
    // Fatal, because on a finished fill the steps below would prove nothing about choosing a row
    // during one.
    ASSERT_TRUE(shipments()->Filling());
    shipments()->setRow(1);
    EXPECT_EQ(lines()->Rows(), 3) << "the first shipment's two lines";
    testsupport::letFillEnd(shipments());
    EXPECT_EQ(foundIds(), (QStringList {QString::number(first), QString::number(second), QString::number(third)}));
    // The rows that arrived later must not have moved the selection or emptied its lines.
    EXPECT_EQ(shipments()->Row(), 1);
    EXPECT_EQ(lines()->Rows(), 3);

    // The last step handed over narrows the search to B-, so rows of an earlier, wider search
    // would show up as extra IDs in the check that follows.
    testsupport::clearAndFindAgainDuringFills(*shipments(), [this] { find(); }, [this] { navClick("btnClear"); },
                                              [this] { navControl<QLineEdit>("txtOrderNumber")->setText(s("B-")); });
    EXPECT_EQ(foundIds(), QStringList {QString::number(third)});
}

TEST_P(ShipmentNavigatorTest, PrintButtonsAskThePermissionFirstThenTheRow)
{
    const qint64 clerk = addUser(s("clerk"));
    // The clerk starts without either report permission.
    signIn(clerk, s("clerk"));
    find();
    for (const auto& [button, permission, operation] :
         {std::tuple {"btnPrintPackSlip", "Packing Slip Report", "PrintPackingSlip"},
          std::tuple {"btnPrintBOL", "Bill of Lading Report", "PrintBillOfLading"}}) {
        SCOPED_TRACE(button);
        messages.clear();
        navClick(button);
        testsupport::expectOneMessage(messages, s("You do not have permission to run this report."),
                                      s("Invalid Permission"), toolkit::Icon::Exclamation);
        // Takes effect for the user already signed in; the next click gets past the permission
        // check.
        grant(clerk, s(permission));
        messages.clear();
        // On the second pass row 2 is still chosen from the first, so the selection has to be
        // taken away for this message to appear.
        shipments()->setRow(-1);
        navClick(button);
        testsupport::expectOneMessage(messages, s("You must select a Shipment."), s("Invalid Selection"), toolkit::Icon::None);
        messages.clear();
        shipments()->setRow(2);
        navClick(button);
        EXPECT_TRUE(messages.empty());
        ASSERT_FALSE(documents.calls.empty());
        // The calls pile up over both buttons, so the last one belongs to this click.
        EXPECT_EQ(documents.calls.back().operation, s(operation));
        // The shipment ID goes over as text. The second argument is true here, while the printing
        // after a save passes false.
        EXPECT_EQ(documents.calls.back().args, (QVariantList {QString::number(second), true, 1}));
    }
}

TEST_P(ShipmentNavigatorTest, ADoubleClickOpensOnlyTheShipmentUnderTheMouse)
{
    find();
    grid::FlexGrid* g = shipments();
    // The header row and the empty area below the last row open nothing.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, QPoint(cellCentre(g, 1, 0).x(), g->viewport()->height() - 3));
    EXPECT_FALSE(window());
    // The headings have a viewport of their own, so this click goes there and not to the grid's.
    QTest::mouseDClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_FALSE(window());

    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 2, 1));
    ASSERT_TRUE(window());
    EXPECT_EQ(text("txtID"), QString::number(second));
    // Opened as a stored shipment, not as a new one.
    EXPECT_EQ(text("txtNewShipment"), s("no"));

    // Another row replaces the open shipment window with a fresh one.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 3, 1));
    // Outside an event loop deferred deletions have to be sent explicitly; until then the replaced
    // window could still be found in place of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window());
    EXPECT_EQ(text("txtID"), QString::number(third));
    EXPECT_EQ(entries("cmbOrder"), QStringList {s("B-77 - 3/4/2025")});

    // Refused without "Shipment Entry".
    window()->Unload();
    // Clears away the closed window, so that the last check can tell that the refused double click
    // opened none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 clerk = addUser(s("clerk"));
    signIn(clerk, s("clerk"));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 1, 1));
    testsupport::expectOneMessage(messages, s("You do not have permission to view this screen."), s("Invalid Permission"),
                                  toolkit::Icon::Exclamation);
    EXPECT_FALSE(window());
}

// The parameterized tests above run for the engines this line supplies.
INSTANTIATE_DB_TEST(ShipmentNavigatorTest);
