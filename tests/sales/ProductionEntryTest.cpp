// The production entry window: the order window without money, with only the dates and the
// line statuses to change, and the same save.
#include "OrderFixture.h"

#include "sales/frmProductionEntry.h"

using namespace ordertest;

// Drives the production entry window over one stored order and checks both the widgets and the
// rows that a save leaves behind. SetUp stores the order with values that the tests can recognise
// later, then opens the window; each test loads the order itself with OpenOrder, after any further
// change to its rows. An edit passes from the grid line to the editor with selectLine, back to the
// grid with btnInsert, and reaches the database only with btnSave.
class ProductionEntryTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it touches the database.
        if (IsSkipped())
            return;
        order = storeOrder(s("Open"), {{chair, 4, 0}, {desk, 2, 0}});
        // The amounts agree with the lines: 4 chairs at 10 plus a desk line of 20 make 60, and
        // freight 12 brings the total to 72. BillTo is a text of its own, so refilling the address
        // from the customer would be noticed.
        db::exec(conn(), s("UPDATE Orders SET BillTo = 'Stored Name', Freight = 12, SubTotal = 60, Total = 72, "
                           "RequestedShipDate = ?, OrderNumber = 'PO-5', Taxable = 1 WHERE ID = ?"),
                 {QDate(2024, 3, 20), order});
        db::exec(conn(), s("UPDATE OrderItems SET CostEach = 2.5, WeightEach = 7, PONumber = 'P1', JobNumber = 'J1' "
                           "WHERE OrderID = ? AND Row = 1"),
                 {order});
        // The window opens empty here. Tests may still change the stored order before they call
        // OpenOrder.
        w = toolkit::openWindow<sales::frmProductionEntry>();
    }
    QStringList visibleHeaders() const
    {
        // Hidden columns are left out but the order is kept, so a comparison with this list also
        // checks the sequence of the columns.
        QStringList headers;
        for (int c = 0; c < grid()->Cols(); ++c)
            if (!grid()->ColHidden(c))
                headers << grid()->TextMatrix(0, c);
        return headers;
    }
    qint64 order = 0;
};

TEST_P(ProductionEntryTest, TheWindowShowsNoMoneyAndOnlyDatesAndLineStatusesChange)
{
    w->OpenOrder(order);
    EXPECT_EQ(w->windowTitle(), s("Production Entry"));
    EXPECT_EQ(visibleHeaders(), (QStringList {"#", "Item", "Description", "Qty", "Shipped", "Status", "PO Number",
                                              "Job Number"}));
    // Price and extension, columns 5 and 6, are hidden rather than removed. That keeps Status at
    // column 7, the index the other tests use.
    EXPECT_EQ(grid()->TextMatrix(1, 5), s("10")) << "the price cells are filled";
    // These buttons must not exist at all, unlike the money boxes further down, which exist but
    // stay hidden.
    for (const char* absent : {"btnDelete", "btnVoid", "btnRemove", "btnOpenOrder"})
        EXPECT_EQ(w->findChild<QPushButton*>(QLatin1String(absent)), nullptr) << absent;
    EXPECT_EQ(control<QPushButton>("btnInsert")->text(), s("Update"));
    for (const char* name : {"txtOrderNumber", "txtMemo", "txtBillTo", "txtShipEmail", "txtDescription", "txtQty",
                             "txtPOLineItem", "txtJobNumber", "cmbCustomer", "cmbTerms", "cmbSalesRep", "cmbShipMethod",
                             "cmbBillState", "cmbShipState", "cmbItem"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    for (const char* name : {"dtOrderDate", "dtReqShipDate", "cmbStatusLineItem"})
        EXPECT_TRUE(control<QWidget>(name)->isEnabled()) << name;
    // isVisibleTo(w) asks whether the widget would show if w were shown, so the answer does not
    // depend on w being on screen. The hidden boxes still hold values, as the freight check below
    // shows.
    for (const char* name : {"txtPriceEach", "lblPriceExt", "txtTaxPercent", "lblSubTotal", "txtTax", "txtFreight",
                             "txtMisc", "lblTotal", "chkTaxable"})
        EXPECT_FALSE(control<QWidget>(name)->isVisibleTo(w)) << name;

    // No customer pick: the stored values go straight in, the tax percent stays empty.
    EXPECT_EQ(list("cmbCustomer")->Text(), s("Alpha Inc"));
    EXPECT_EQ(box("txtBillTo")->text(), s("Stored Name"));
    EXPECT_EQ(box("txtTaxPercent")->text(), QString());
    EXPECT_EQ(box("txtFreight")->text(), s("12"));

    // "Entered:" and "Edited:" stand side by side below the order items frame.
    auto* frame = control<QWidget>("fraOrderItems");
    QLabel* entered = label("lblEntered");
    QLabel* edited = label("lblEdited");
    EXPECT_FALSE(frame->isAncestorOf(entered));
    EXPECT_FALSE(frame->isAncestorOf(edited));
    // geometry() is relative to the parent widget, so these comparisons mean something only while
    // the frame and both labels share a parent.
    EXPECT_GE(entered->geometry().top(), frame->geometry().bottom());
    EXPECT_EQ(edited->geometry().top(), entered->geometry().top());
    EXPECT_GT(edited->geometry().left(), entered->geometry().right());
}

TEST_P(ProductionEntryTest, UpdateChangesOnlyTheStatusCell)
{
    w->OpenOrder(order);
    // Takes the whole row, hidden price cells included, so that a change to any cell other than
    // the status is caught.
    QStringList before;
    for (int c = 0; c < grid()->Cols(); ++c)
        before << grid()->TextMatrix(1, c);
    selectLine(1);
    list("cmbStatusLineItem")->selectText(s("Done"));
    click("btnInsert");
    EXPECT_TRUE(messages.empty());
    QStringList expected = before;
    // Column 7 is the line status, the one cell that Update may change here.
    expected[7] = s("Done");
    QStringList after;
    for (int c = 0; c < grid()->Cols(); ++c)
        after << grid()->TextMatrix(1, c);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(box("lblSubTotal")->text(), s("60")) << "nothing is recalculated";
    EXPECT_EQ(box("lblTotal")->text(), s("72"));

    click("btnInsert");  // the editor is empty again
    testsupport::expectOneMessage(messages, s("You must select an item to add."), s("Invalid Item"), toolkit::Icon::None);
}

TEST_P(ProductionEntryTest, APartiallyShippedOrderTakesNoUpdateButSaves)
{
    db::exec(conn(), s("UPDATE Orders SET Status = 'Partially Shipped' WHERE ID = ?"), {order});
    ship(order, 1, 1);
    w->OpenOrder(order);
    selectLine(1);
    list("cmbStatusLineItem")->selectText(s("Done"));
    click("btnInsert");
    EXPECT_TRUE(messages.empty()) << "no reopening offered, nothing shown";
    // The update is dropped without a message: the cell keeps its old status although Done was
    // picked in the editor.
    EXPECT_EQ(grid()->TextMatrix(1, 7), s("Entered"));
    // A date can still be changed and saved in this state, and the save leaves the order's status
    // as it was.
    picker("dtReqShipDate")->setDate(QDate(2024, 4, 2));
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(db::toDate(orderRow(order).value("requestedshipdate")), QDate(2024, 4, 2));
    EXPECT_EQ(orderRow(order).value("status").toString(), s("Partially Shipped"));
}

TEST_P(ProductionEntryTest, SaveStoresDatesAndStatusesAndKeepsEverythingElse)
{
    w->OpenOrder(order);
    picker("dtOrderDate")->setDate(QDate(2024, 5, 6));
    selectLine(2);
    list("cmbStatusLineItem")->selectText(s("Cutting"));
    click("btnInsert");
    click("btnSave");
    ASSERT_TRUE(messages.empty()) << messages.last().text.toStdString();
    const QVariantMap o = orderRow(order);
    EXPECT_EQ(db::toDate(o.value("orderdate")), QDate(2024, 5, 6));
    // The requested date was not touched in the window, so it must come back as SetUp stored it.
    EXPECT_EQ(db::toDate(o.value("requestedshipdate")), QDate(2024, 3, 20));
    EXPECT_EQ(o.value("billto").toString(), s("Stored Name"));
    EXPECT_EQ(o.value("ordernumber").toString(), s("PO-5"));
    EXPECT_DOUBLE_EQ(db::toNumber(o.value("freight")), 12);
    EXPECT_DOUBLE_EQ(db::toNumber(o.value("subtotal")), 60);
    EXPECT_DOUBLE_EQ(db::toNumber(o.value("total")), 72);
    EXPECT_EQ(db::toId(o.value("taxable")), 1);
    EXPECT_EQ(o.value("editedby").toString(), s("admin"));
    EXPECT_EQ(lineRow(order, 2).value("status").toString(), s("Cutting"));
    const QVariantMap first = lineRow(order, 1);
    EXPECT_EQ(first.value("status").toString(), s("Entered"));
    // The window shows no prices, yet its save must not blank or recompute them. The values from
    // here on are those of SetUp, with 40 being 4 times 10; cost and weight are checked for the
    // same reason.
    EXPECT_DOUBLE_EQ(db::toNumber(first.value("priceeach")), 10);
    EXPECT_DOUBLE_EQ(db::toNumber(first.value("priceext")), 40);
    EXPECT_DOUBLE_EQ(db::toNumber(first.value("costeach")), 2.5);
    EXPECT_DOUBLE_EQ(db::toNumber(first.value("weighteach")), 7);
    EXPECT_EQ(db::toId(first.value("itemid")), chair);
    EXPECT_EQ(first.value("ponumber").toString(), s("P1"));
    EXPECT_EQ(first.value("jobnumber").toString(), s("J1"));
}

TEST_P(ProductionEntryTest, AnOrderWithoutDatesOpenedAfterAnotherShowsToday)
{
    w->OpenOrder(order);
    // Makes sure the picker really held another date first. Otherwise a date left over from the
    // previous order could not be told from a correct one.
    ASSERT_EQ(picker("dtReqShipDate")->date(), QDate(2024, 3, 20));
    // Neither date is given, so both columns stay empty, and the order has no lines.
    const qint64 undated = insert(s("Orders"), {{"CustomerID", alpha}, {"Status", "Open"}});
    w->OpenOrder(undated);
    EXPECT_EQ(picker("dtOrderDate")->date(), QDate::currentDate());
    EXPECT_EQ(picker("dtReqShipDate")->date(), QDate::currentDate());
    // Only the header row is left: the two lines of the order shown before are gone.
    EXPECT_EQ(grid()->Rows(), 1);
}

TEST_P(ProductionEntryTest, ALineWithoutAPriceCannotBeUpdated)
{
    db::exec(conn(), s("UPDATE OrderItems SET PriceEach = NULL WHERE OrderID = ? AND Row = 2"), {order});
    w->OpenOrder(order);
    selectLine(2);
    list("cmbStatusLineItem")->selectText(s("Done"));
    click("btnInsert");
    // The price box is hidden, but Update still requires a price, so a line stored without one is
    // refused with the order window's message.
    testsupport::expectOneMessage(messages, s("You must enter Item, Quantity, and Price before inserting."),
                                  s("Not Enough Information"), toolkit::Icon::None);
    EXPECT_EQ(grid()->TextMatrix(2, 7), s("Entered"));
}

TEST_P(ProductionEntryTest, AnOrderWindowOpenedBeforeProductionSavesNothingOverIt)
{
    // The order window here, production entry at the other workstation, on the same order.
    auto* orders = toolkit::openWindow<sales::frmOrderEntry>();
    // This window must load the order before the other save, so that what it holds is out of date
    // by the time it saves.
    orders->OpenOrder(order);
    {
        // The object's lifetime marks the block as the other workstation; after the closing brace
        // the code acts as the first one again.
        testsupport::AtWorkstation there(otherWorkstation());
        w->OpenOrder(order);
        selectLine(2);
        list("cmbStatusLineItem")->selectText(s("Done"));
        click("btnInsert");
        click("btnSave");
    }
    ASSERT_TRUE(messages.empty());
    ASSERT_EQ(lineRow(order, 2).value("status").toString(), s("Done"));
    EXPECT_EQ(grid()->TextMatrix(2, 7), s("Done")) << "the production window shows the order as stored";

    // The fixture's helpers serve the production window here, so the widgets of the order window
    // are found through their own parent.
    orders->findChild<QLineEdit*>(s("txtMemo"))->setText(s("rush"));
    QTest::mouseClick(orders->findChild<QPushButton*>(s("btnSave")), Qt::LeftButton);
    testsupport::expectOneMessage(messages,
                                  s("This order was changed at another workstation after you opened it. Close it and open "
                                    "it again to see the changes."),
                                  s("Order Entry"), toolkit::Icon::Exclamation);
    // The refusal keeps the typed memo in the box, while the database keeps the other
    // workstation's Done and gets no memo.
    EXPECT_EQ(orders->findChild<QLineEdit*>(s("txtMemo"))->text(), s("rush"));
    EXPECT_EQ(lineRow(order, 2).value("status").toString(), s("Done"));
    EXPECT_EQ(orderRow(order).value("memo").toString(), QString());

    // The production window took the stored order back after its save: it saves again.
    {
        testsupport::AtWorkstation there(otherWorkstation());
        picker("dtReqShipDate")->setDate(QDate(2024, 6, 1));
        click("btnSave");
    }
    // The list was not cleared, so the 1 is the earlier refusal and the second save added nothing.
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(db::toDate(orderRow(order).value("requestedshipdate")), QDate(2024, 6, 1));
}

INSTANTIATE_DB_TEST(ProductionEntryTest);
