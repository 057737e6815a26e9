// The shipment window: loading an order, the customer and order lists, the quantity check,
// Ship All and the totals, driven through its controls on both engines.
#include "ShippingFixture.h"

#include "sales/ShipmentOpener.h"
#include "app/Startup.h"
#include "toolkit/ChildWindow.h"

using namespace shippingtest;

// Drives the shipment window as a user would and checks what its controls then show. Each test
// writes orders, and where needed earlier shipments, straight into the database, opens the window
// and reaches boxes, lists and grid by object name. Nothing here clicks Save, so typed quantities
// change only the window, and what was shipped before comes from rows inserted beforehand. Message
// boxes collect in the shared messages list, which has to be cleared before the next check that
// counts them. The tax rate is a global that the totals test sets before the edits that use it.
class ShipmentEntryTest : public ShippingFixture {};

TEST_P(ShipmentEntryTest, NewShipmentLoadsTheOrderWithBothListsDisabled)
{
    const qint64 order = addOrder(acme, s("PO-77"), {{1, "Bolt", 10, 2.5}, {2, "Nut", 4, 1.25}});
    addShipment(order, 60, 5, {{1, 4}});
    addShipment(order, 50, 5, {{2, 1}});

    shipping::frmShipmentEntry::NewShipment(order);
    EXPECT_EQ(window()->windowTitle(), s("Shipment Entry"));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(list("cmbCustomer")->isEnabled());
    EXPECT_FALSE(list("cmbOrder")->isEnabled());
    EXPECT_FALSE(list("cmbTerms")->isEnabled());
    EXPECT_EQ(list("cmbCustomer")->Text(), s("Acme Corp"));
    EXPECT_EQ(entries("cmbOrder"), QStringList {s("PO-77 - 3/4/2025")});
    EXPECT_EQ(text("txtOrderID"), QString::number(order));
    // The shipment's own ID stays empty because the window holds a new shipment that has not been
    // saved.
    EXPECT_EQ(text("txtID"), QString());
    EXPECT_EQ(text("txtShipTo"), s("Dock 9"));
    EXPECT_EQ(text("txtShipAddress2"), s("Gate 4"));
    EXPECT_EQ(list("cmbShipState")->Text(), s("CA"));
    EXPECT_EQ(text("txtBillTo"), s("Acme Billing"));
    EXPECT_EQ(list("cmbBillState")->Text(), s("NY"));
    EXPECT_EQ(list("cmbShipMethod")->Text(), s("UPS"));
    EXPECT_EQ(list("cmbTerms")->Text(), s("Net 30"));
    EXPECT_EQ(text("txtMemo"), s("Order memo"));
    EXPECT_TRUE(control<QCheckBox>("chkTaxable")->isChecked());
    EXPECT_EQ(control<QDateEdit>("dtDate")->date(), QDate::currentDate());

    // Freight 100 billed 60 + 50 before: -10 left, shown in parentheses.
    EXPECT_EQ(text("txtOrderFreight"), s("100"));
    EXPECT_EQ(text("txtPrevFreight"), s("110"));
    EXPECT_EQ(text("txtFreight"), s("-10"));
    // The box keeps two forms of one value: text is the plain number -10, while the currency
    // format with its parentheses appears only in the shown text.
    EXPECT_EQ(control<toolkit::FormattedEdit>("txtFreight")->shownText(), s("($10.00)"));
    EXPECT_EQ(text("txtPrevMisc"), s("10"));
    EXPECT_EQ(text("txtMisc"), s("10"));
    for (const char* name : {"txtOrderFreight", "txtPrevFreight", "txtOrderMisc", "txtPrevMisc", "txtSubtotal", "txtTax", "txtTotal"})
        EXPECT_FALSE(box(name)->isEnabled()) << name;
    EXPECT_TRUE(box("txtFreight")->isEnabled());

    // The grid: every line, This Shipment 0, column 5 shaded.
    ASSERT_EQ(grid()->Rows(), 3);
    EXPECT_EQ(grid()->Cols(), 11);
    EXPECT_EQ(cell(0, 4), s("Total Shipped"));
    EXPECT_EQ(cell(0, 5), s("This Shipment"));
    EXPECT_EQ(cell(0, 7), s("Price Ext."));
    // The grid counts 3 rows because row 0 is the header; column() returns just the two order
    // lines, so its first entry is grid row 1.
    EXPECT_EQ(column(0), (QStringList {s("1"), s("2")}));
    EXPECT_EQ(column(4), (QStringList {s("4"), s("1")}));
    EXPECT_EQ(column(5), (QStringList {s("0"), s("0")}));
    EXPECT_EQ(column(9), (QStringList {s("PO-1"), s("PO-2")}));
    EXPECT_EQ(grid()->CellBackColor(1, 5), QColor(238, 238, 238));
    EXPECT_EQ(grid()->DisplayText(1, 6), s("$2.5"));
    EXPECT_EQ(copy()->TextMatrix(2, 5), s("0"));
    EXPECT_EQ(text("txtTotal"), s("0"));  // -10 + 10 + 0 tax
}

// Compares the focus chain from the memo box onward with a fixed list of object names. Disabled
// boxes such as txtOrderFreight belong to the list too, since the walk looks at focus policy and
// not at whether a control is enabled.
TEST_P(ShipmentEntryTest, TabGoesThroughTheMoneyBoxesThenShipAllSaveExitDelete)
{
    shipping::frmShipmentEntry* w = toolkit::openWindow<shipping::frmShipmentEntry>();
    ASSERT_TRUE(w);
    const QStringList expected = {"txtMemo",  "vsfgItems",   "txtOrderFreight", "txtPrevFreight", "txtFreight",
                                  "txtOrderMisc", "txtPrevMisc", "txtMisc",      "txtSubtotal",    "txtTax",
                                  "txtTotal", "btnShipAll",  "btnSave",         "btnExit",        "btnDelete"};
    QStringList order;
    QWidget* at = box("txtMemo");
    do {
        // Unnamed widgets, hidden ones, those outside the window and those that take no Tab focus
        // are passed over, so helper widgets inside a control do not disturb the order.
        if ((at->focusPolicy() & Qt::TabFocus) && w->isAncestorOf(at) && !at->objectName().isEmpty() && at->isVisibleTo(w))
            order << at->objectName();
        // The focus chain is a ring, so the walk ends on coming back to txtMemo, or earlier once
        // as many names are gathered as expected. Controls that follow btnDelete are therefore not
        // compared.
        at = at->nextInFocusChain();
    } while (at != box("txtMemo") && order.size() < expected.size());
    EXPECT_EQ(order, expected);
}

// Follows one window through picking a customer, picking two orders in turn and then changing the
// customer, so each step also shows what is left over from the one before.
TEST_P(ShipmentEntryTest, CustomerAndOrderListsOfferOnlyOpenOrdersAndClearTheWindow)
{
    // B-2 is inserted before A-1, so the list can only show A-1 first if it sorts by order number
    // and not by ID. Its empty memo and zero tax matter later, when it is chosen after A-1.
    const qint64 b = addOrder(acme, s("B-2"), {{1, "Bolt", 3, 1}}, {{"Status", s("Partially Shipped")}, {"Tax", 0.0}, {"Memo", s("")}});
    const qint64 a = addOrder(acme, s("A-1"), {{1, "Bolt", 3, 1}}, {{"ShipMethod", s("Freight Line")}});
    addOrder(acme, s("C-3"), {{1, "Bolt", 3, 1}}, {{"Status", s("Fully Shipped")}});
    addOrder(acme, s("D-4"), {{1, "Bolt", 3, 1}}, {{"Status", s("Void")}});
    addOrder(bolt, s("E-5"), {{1, "Bolt", 3, 1}});
    toolkit::openWindow<shipping::frmShipmentEntry>();

    EXPECT_EQ(entries("cmbCustomer"), (QStringList {s("Acme Corp"), s("Bolt Bros")})) << "inactive customers are not listed";
    EXPECT_EQ(entries("cmbShipMethod"), (QStringList {s("Freight Line"), s("UPS"), s("Will Call")}));
    EXPECT_EQ(entries("cmbShipState"), (QStringList {s("CA"), s("NY"), s("TX")}));
    EXPECT_EQ(grid()->Rows(), 0);
    EXPECT_TRUE(list("cmbCustomer")->isEnabled());

    list("cmbCustomer")->setListIndex(0);
    EXPECT_EQ(entries("cmbOrder"), (QStringList {s("A-1 - 3/4/2025"), s("B-2 - 3/4/2025")}));
    EXPECT_EQ(list("cmbOrder")->IdAt(0), a);
    list("cmbOrder")->setListIndex(0);
    EXPECT_EQ(text("txtOrderID"), QString::number(a));
    EXPECT_EQ(list("cmbShipMethod")->Text(), s("Freight Line"));
    EXPECT_TRUE(control<QCheckBox>("chkTaxable")->isChecked());

    // The second order has no memo and no tax: the memo stays, the flag clears.
    list("cmbOrder")->setListIndex(1);
    EXPECT_EQ(text("txtOrderID"), QString::number(b));
    EXPECT_EQ(text("txtMemo"), s("Order memo"));
    EXPECT_FALSE(control<QCheckBox>("chkTaxable")->isChecked());
    EXPECT_EQ(list("cmbShipMethod")->Text(), s("UPS"));
    // An order picked from the list leaves the list enabled, so another can be chosen; only a
    // window opened for a given order locks it.
    EXPECT_TRUE(list("cmbOrder")->isEnabled());

    // Another customer clears all but the customer, tracking number, memo and taxable flag.
    box("txtTrackNumber")->setText(s("1Z999"));
    // Order B-2 has just cleared the flag, so it is set again here; otherwise its surviving the
    // change of customer could not be seen. The old date serves the opposite purpose and must go
    // back to today.
    control<QCheckBox>("chkTaxable")->setChecked(true);
    control<QDateEdit>("dtDate")->setDate(QDate(2020, 1, 1));
    list("cmbCustomer")->setListIndex(1);
    EXPECT_EQ(entries("cmbOrder"), QStringList {s("E-5 - 3/4/2025")});
    // The new customer's only order is offered but not selected, so no order is loaded until the
    // user picks one.
    EXPECT_EQ(list("cmbOrder")->ListIndex(), -1);
    EXPECT_EQ(text("txtOrderID"), QString());
    EXPECT_EQ(text("txtTrackNumber"), s("1Z999"));
    EXPECT_EQ(text("txtMemo"), s("Order memo"));
    EXPECT_TRUE(control<QCheckBox>("chkTaxable")->isChecked());
    EXPECT_EQ(control<QDateEdit>("dtDate")->date(), QDate::currentDate());
    for (const char* name : {"txtShipTo", "txtBillCity", "txtFreight", "txtMisc", "txtOrderFreight", "txtSubtotal", "txtTotal"})
        EXPECT_EQ(text(name), QString()) << name;
    for (const char* name : {"cmbShipMethod", "cmbShipState", "cmbBillState", "cmbTerms"})
        EXPECT_EQ(list(name)->ListIndex(), -1) << name;
    EXPECT_EQ(grid()->Rows(), 0);
}

// The order refers to an inactive customer, a ship method and a state that the lists do not offer,
// and terms whose row is deleted once the order exists.
TEST_P(ShipmentEntryTest, ValuesMissingFromTheListsAreAddedSoTheOrderShowsWhole)
{
    const qint64 gone = insertRow(s("Term"), {{"Name", "Net 60"}, {"DueDays", 60}});
    const qint64 order = addOrder(dormant, s("Z-1"), {{1, "Bolt", 1, 1}},
                                  {{"ShipMethod", s("Pigeon")}, {"ShipToState", s("ZZ")}, {"TermsID", gone}, {"Tax", 0.0}});
    db::exec(conn(), s("DELETE FROM Term WHERE ID = ?"), {gone});
    insertRow(s("Term"), {{"Name", "Later"}});
    shipping::frmShipmentEntry::NewShipment(order);
    EXPECT_EQ(list("cmbCustomer")->Text(), s("Dormant LLC"));
    EXPECT_EQ(list("cmbCustomer")->CurrentId(), dormant);
    EXPECT_EQ(list("cmbShipMethod")->Text(), s("Pigeon"));
    EXPECT_EQ(list("cmbShipState")->Text(), s("ZZ"));
    // The added entry carries the order's own terms ID even though that row is gone from the
    // table, so the selection still stands for the stored reference.
    EXPECT_EQ(list("cmbTerms")->CurrentId(), gone);
    EXPECT_FALSE(control<QCheckBox>("chkTaxable")->isChecked());
}

// An ID without an order still opens the window, silently and empty, with the customer list
// enabled so that an order can be picked by hand.
TEST_P(ShipmentEntryTest, ANewShipmentOfAnOrderThatIsGoneLoadsNothing)
{
    shipping::frmShipmentEntry::NewShipment(qint64(999));
    ASSERT_TRUE(window());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(text("txtOrderID"), QString());
    EXPECT_EQ(list("cmbOrder")->ListCount(), 0);
    EXPECT_TRUE(list("cmbCustomer")->isEnabled());
    toolkit::closeAllWindows();
    toolkit::setMdiArea(nullptr);
}

// Works through the quantity check with 10, 5 and 3 ordered and 4, 0 and 3 shipped before, which
// leaves 6, 5 and 0 to ship.
TEST_P(ShipmentEntryTest, OverShippingIsRefusedAndReplacedByWhatIsLeft)
{
    const qint64 order = addOrder(acme, s("Q-1"), {{1, "Bolt", 10, 2}, {2, "Nut", 5, 1}, {3, "Cap", 3, 1}});
    addShipment(order, 0, 0, {{1, 4}, {3, 3}});
    shipping::frmShipmentEntry::NewShipment(order);

    // An open cell editor is a QLineEdit inside the grid's viewport. None exists at first, so
    // finding none after F2 in column 3 shows that the key opened nothing.
    EXPECT_FALSE(grid()->viewport()->findChild<QLineEdit*>());
    grid()->setRow(1);
    grid()->setCol(3);
    QTest::keyClick(grid(), Qt::Key_F2);
    EXPECT_FALSE(grid()->viewport()->findChild<QLineEdit*>()) << "only This Shipment can be edited";

    // Exactly the remaining quantity is accepted: 4 shipped before plus 6 makes the 10 ordered,
    // and 6 at a price of 2 extends to 12.
    typeQty(1, s("6"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(cell(1, 5), s("6"));
    EXPECT_EQ(cell(1, 7), s("12"));
    EXPECT_EQ(text("txtSubtotal"), s("12.00"));

    typeQty(1, s("7"));
    testsupport::expectOneMessage(messages, s("Quantity Shipped cannot be greater than Quantity Ordered."),
                                  s("Excess Quantity Shipped"), toolkit::Icon::None);
    EXPECT_EQ(cell(1, 5), s("6"));
    EXPECT_EQ(cell(1, 7), s("12")) << "the totals follow the replaced quantity";
    messages.clear();

    typeQty(3, s("1"));  // fully shipped before: set back to 0
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(cell(3, 5), s("0"));
    messages.clear();

    // Text that is no number becomes 0 without a message, unlike a quantity that is too high.
    typeQty(2, s("abc"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(cell(2, 5), s("0"));
    typeQty(2, s("-1.5"));
    EXPECT_TRUE(messages.empty()) << "no lower bound";
    EXPECT_EQ(cell(2, 5), s("-1.5"));
    typeQty(2, s("1,000"));
    EXPECT_EQ(messages.count(), 1) << "1,000 reads as a thousand in the check, as everywhere";
    EXPECT_EQ(cell(2, 5), s("5"));
    EXPECT_EQ(cell(2, 7), s("5"));
    messages.clear();

    // Ship All after typing stays within the check: what is left of every line.
    typeQty(2, s("3"));
    click("btnShipAll");
    EXPECT_EQ(column(5), (QStringList {s("6"), s("5"), s("0")}));
    EXPECT_EQ(text("txtSubtotal"), s("17.00"));
    EXPECT_TRUE(messages.empty());
}

TEST_P(ShipmentEntryTest, AnOpenedShipmentCountsItsOwnQuantityInTheCheck)
{
    const qint64 order = addOrder(acme, s("Q-2"), {{1, "Bolt", 10, 1}, {2, "Nut", 2, 1}});
    addShipment(order, 0, 0, {{1, 5}});
    const qint64 mine = addShipment(order, 0, 0, {{1, 4}, {2, 2}});
    shipping::frmShipmentEntry::OpenShipment(mine);
    EXPECT_EQ(column(4), (QStringList {s("9"), s("2")}));
    EXPECT_EQ(column(5), (QStringList {s("4"), s("2")}));
    // The second grid holds the quantity as it was loaded, which both the check and Ship All need
    // after the visible cell has been overtyped.
    EXPECT_EQ(copy()->TextMatrix(1, 5), s("4"));

    click("btnShipAll");
    EXPECT_EQ(column(5), (QStringList {s("5"), s("2")})) << "10 - 9 + 4; a line equal to Ordered is skipped";

    // 9 - 4 + 5 makes exactly the 10 ordered and passes, while 6 would make 11 and is refused.
    typeQty(1, s("5"));
    EXPECT_TRUE(messages.empty());
    typeQty(1, s("6"));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(cell(1, 5), s("1")) << "Ordered - Total Shipped";
    // The cell now holds 1, yet Ship All gives 10 - 9 + 4 = 5; starting from the typed quantity it
    // would give 2.
    click("btnShipAll");
    EXPECT_EQ(cell(1, 5), s("5")) << "Ship All adds back the quantity as loaded, not the typed one";
}

// Freight and miscellaneous charges are zero here, so the total is the goods plus tax and any
// rounding shows directly.
TEST_P(ShipmentEntryTest, TotalsRoundTheTaxHalfEvenAndKeepTheTotalUnrounded)
{
    const qint64 order = addOrder(acme, s("T-1"), {{1, "Bolt", 3, 0.3333}, {2, "Nut", 10, 0.5}},
                                  {{"Freight", 0.0}, {"Miscellaneous", 0.0}});
    shipping::frmShipmentEntry::NewShipment(order);
    typeQty(1, s("3"));
    control<QCheckBox>("chkTaxable")->setChecked(false);
    // The quantity is typed again after the flag is cleared, so the totals compared below come
    // from an edit made without tax.
    typeQty(1, s("3"));
    EXPECT_EQ(cell(1, 7), s("0.9999"));
    EXPECT_EQ(text("txtSubtotal"), s("1.00"));
    EXPECT_EQ(text("txtTax"), s("0"));
    // 3 x 0.3333 is 0.9999. The subtotal box shows it rounded to 1.00, but the total is built from
    // the unrounded amount.
    EXPECT_EQ(text("txtTotal"), s("0.9999"));

    // 0.50 at 25 %: the exact half 0.125 goes to 0.12.
    MainMod::g_TaxRate = 0.25;
    control<QCheckBox>("chkTaxable")->setChecked(true);
    typeQty(1, s("0"));
    typeQty(2, s("1"));
    // Rounding half up would give 0.13 here; half to even keeps the even digit 2, and the total is
    // 0.50 + 0.12.
    EXPECT_EQ(text("txtTax"), s("0.12"));
    EXPECT_EQ(text("txtTotal"), s("0.62"));

    // 1,234.50 at 8.25 %: 101.85.
    MainMod::g_TaxRate = 0.0825;
    db::exec(conn(), s("UPDATE OrderItems SET PriceEach = 123.45 WHERE OrderID = ? AND Row = 2"), {order});
    shipping::frmShipmentEntry::NewShipment(order);
    control<QCheckBox>("chkTaxable")->setChecked(true);
    typeQty(2, s("10"));
    EXPECT_EQ(text("txtSubtotal"), s("1,234.50"));
    EXPECT_EQ(text("txtTax"), s("101.85"));
}

// The boxes are checked on leaving them, and they treat a bad entry differently: a charge box is
// set to 0, while the memo keeps its text and takes the focus back.
TEST_P(ShipmentEntryTest, ChargeAndMemoBoxesCheckWhatIsLeftInThem)
{
    const qint64 order = addOrder(acme, s("F-1"), {{1, "Bolt", 1, 10}});
    shipping::frmShipmentEntry::NewShipment(order);
    const QString total = text("txtTotal");

    typeAndLeave("txtFreight", s("a"));
    testsupport::expectOneMessage(messages, s("You can only enter currency amounts in this field."), s("Invalid Entry"),
                                  toolkit::Icon::None);
    EXPECT_EQ(text("txtFreight"), s("0"));
    EXPECT_EQ(text("txtTotal"), total) << "the totals are not recalculated";
    messages.clear();

    typeAndLeave("txtMisc", s("1,250.00"));
    EXPECT_TRUE(messages.empty());
    // This valid entry recalculates the total, which now also takes in the freight that the
    // refused entry set to 0.
    EXPECT_EQ(text("txtTotal"), s("1250")) << "0 freight + 1250 misc, nothing shipped yet";

    // A currency sign or a separator out of place is no number, as letters are not.
    for (const char* typed : {"$1,250.00", "2,5", "(5)"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        typeAndLeave("txtMisc", s(typed));
        testsupport::expectOneMessage(messages, s("You can only enter currency amounts in this field."), s("Invalid Entry"),
                                      toolkit::Icon::None);
        // Even "(5)" is refused, although the freight box shows a negative amount in parentheses:
        // that form is for display and is not read back as input.
        EXPECT_EQ(text("txtMisc"), s("0"));
    }
    messages.clear();

    typeAndLeave("txtMemo", QString(250, QLatin1Char('m')));
    EXPECT_TRUE(messages.empty());
    typeAndLeave("txtMemo", QString(251, QLatin1Char('m')));
    testsupport::expectOneMessage(messages, s("This field can only be up to 250 characters."), s("Too Much Data"),
                                  toolkit::Icon::None);
    // The overlong memo is not cut to 250 characters; the user gets all 251 back to shorten.
    EXPECT_EQ(text("txtMemo").size(), 251);
    EXPECT_EQ(QApplication::focusWidget(), box("txtMemo"));
}

// "Ship Order" of the navigators reaches the shipment window through the opener the start-up
// installs: for an order it starts its shipment, without one the window opens empty.
TEST_P(ShipmentEntryTest, TheStartUpLinksTheNavigatorsShipOrderToThisWindow)
{
    const qint64 order = addOrder(acme, s("PO-81"), {{1, "Bolt", 3, 2.0}});
    app::installWindowLinks();
    sales::openShipment(order);
    ASSERT_TRUE(window());
    EXPECT_EQ(text("txtOrderID"), QString::number(order));
    EXPECT_FALSE(list("cmbOrder")->isEnabled());

    // The first window is closed and pending events are run before the second call, so the empty
    // order ID and the enabled customer list come from opening without an order.
    window()->close();
    QCoreApplication::processEvents();
    sales::openShipment(std::nullopt);
    ASSERT_TRUE(window());
    EXPECT_EQ(text("txtOrderID"), QString());
    EXPECT_TRUE(list("cmbCustomer")->isEnabled());
    toolkit::closeAllWindows();
}

// The TEST_P bodies run only for the parameters supplied by an instantiation, so without this line
// none of the tests above would run on either engine.
INSTANTIATE_DB_TEST(ShipmentEntryTest);
