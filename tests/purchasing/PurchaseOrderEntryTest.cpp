// The purchase order window: lists, ship-to, opening and copying, driven through its
// controls on both engines.
#include "EntryFixture.h"
#include "app/Startup.h"

#include "inventory/frmItemEntry.h"
#include "parties/frmVendorEntry.h"

using namespace purchasetest;

// The tests find the window w open when their body starts, work its named controls and compare
// texts, list entries and grid rows. Stored orders are written with storeOrder() and shown with
// OpenInFreshWindow(), whose second argument asks for a copy; from then on the control helpers
// read the new window. A vendor pick drives much of the rest, since it fills the item and kit
// lists and resets the header. Answers to questions are queued before the action that raises them.
class PurchaseOrderEntryTest : public EntryFixture {};

TEST_P(PurchaseOrderEntryTest, OpeningShowsAnEmptyOrderAndTheListsFollowThePermissions)
{
    EXPECT_EQ(w->windowTitle(), s("Purchase Order Entry/Receipt"));
    EXPECT_EQ(entries("cmbVendor"), (QStringList {"(Add New Vendor)", "Acme Supply", "Bolt Co"}));
    EXPECT_EQ(entries("cmbLocation"), (QStringList {"Main Warehouse", "West Yard"}));
    EXPECT_EQ(entries("cmbState"), (QStringList {"CA", "NY", "TX"}));
    // Items and kits depend on the vendor: until one is picked the item list is disabled and the
    // kit list has no entries.
    EXPECT_FALSE(list("cmbItem")->isEnabled());
    EXPECT_TRUE(entries("cmbKit").isEmpty());
    for (const char* name : {"txtTotalCubes", "txtTotalWeight", "lblSubTotal", "txtFreight", "txtMisc", "lblTotal", "txtQty"})
        EXPECT_EQ(text(name), s("0")) << name;
    EXPECT_EQ(status(), QString());
    // Row 0 holds the headings, so a count of 1 means no lines. Hidden column 11 carries the item
    // ID of each line.
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_EQ(grid()->TextMatrix(0, 11), s("ID"));
    EXPECT_TRUE(grid()->ColHidden(11));
    EXPECT_EQ(control<QDateEdit>("dtPODate")->date(), QDate::currentDate());

    pickVendor(s("Acme Supply"));
    EXPECT_TRUE(list("cmbItem")->isEnabled());
    EXPECT_EQ(entries("cmbItem"), (QStringList {"(Add New Item)", "Gadget", "Sprocket", "Widget"}))
        << "the vendor's items, neither inactive nor with an empty flag";
    // Index 3 counts the add-new entry at 0, so the IDs must stay in step with the sorted texts.
    EXPECT_EQ(list("cmbItem")->IdAt(3), widget);
    EXPECT_EQ(entries("cmbKit"), QStringList {"Starter Kit"});

    // A user without "Vendor Entry" and "Item Entry" gets no add-new entries.
    const qint64 clerk = addUser(s("carl"));
    signIn(clerk, s("carl"));
    // The vendor list was filled for the administrator and has to be bound again before it can
    // reflect the clerk's permissions.
    w->BindVendors();
    EXPECT_EQ(entries("cmbVendor"), (QStringList {"Acme Supply", "Bolt Co"}));
    // The vendor pick fills the item list, so this is where the missing "Item Entry" permission
    // shows.
    pickVendor(s("Bolt Co"));
    EXPECT_EQ(entries("cmbItem"), QStringList {"Nut"});
    grant(clerk, s("Item Entry"));
    grant(clerk, s("Vendor Entry"));
    w->BindVendors();
    // After the grants the lists are built once more in the same order, vendors first and then the
    // items through the pick.
    pickVendor(s("Bolt Co"));
    EXPECT_EQ(entries("cmbVendor").first(), s("(Add New Vendor)"));
    EXPECT_EQ(entries("cmbItem"), (QStringList {"(Add New Item)", "Nut"}));
}

TEST_P(PurchaseOrderEntryTest, AVendorPickResetsTheHeaderButKeepsTheLinesAndTheLocation)
{
    pickVendor(s("Acme Supply"));
    pickLocation(s("Main Warehouse"));
    EXPECT_EQ(text("txtAddress1"), s("1 Dock Rd"));
    EXPECT_EQ(text("txtAddress2"), QString()) << "an empty field leaves its box empty";
    EXPECT_EQ(list("cmbState")->Text(), s("TX"));
    // Widget belongs to Acme and is not offered by Bolt Co, so this line also shows that the later
    // change of vendor does not filter the order.
    enterLine(s("Widget"), s("3"));
    box("txtETA")->setText(s("soon"));
    box("txtMemo")->setText(s("memo"));
    box("txtTrackNumber")->setText(s("T1"));
    // A date other than today is needed here, as a date that was not reset could not be told from
    // one that was.
    control<QDateEdit>("dtPODate")->setDate(QDate(2020, 1, 1));

    pickVendor(s("Bolt Co"));
    EXPECT_EQ(grid()->Rows(), 2) << "the lines stay";
    EXPECT_EQ(list("cmbLocation")->Text(), s("Main Warehouse"));
    // The location stays chosen while the address copied from it is cleared, so a chosen location
    // does not imply a filled address.
    for (const char* name : {"txtAddress1", "txtCity", "txtZip", "txtETA", "txtMemo", "txtTrackNumber"})
        EXPECT_EQ(text(name), QString()) << name;
    EXPECT_EQ(list("cmbState")->ListIndex(), -1);
    EXPECT_EQ(control<QDateEdit>("dtPODate")->date(), QDate::currentDate());
    EXPECT_EQ(entries("cmbItem"), (QStringList {"(Add New Item)", "Nut"}));
}

TEST_P(PurchaseOrderEntryTest, LeavingTheItemListFillsANewLineOnly)
{
    // Changed before the vendor is picked, so the NULLs are in place whether the window reads cost
    // and part number at the pick or on leaving the item list.
    db::exec(conn(), s("UPDATE ItemVendor SET Cost = NULL, VendorPartNumber = NULL WHERE ItemID = ?"), {sprocket});
    pickVendor(s("Acme Supply"));
    chooseItem(s("Gadget"));
    EXPECT_EQ(text("txtPriceEach"), s("10"));
    EXPECT_EQ(text("txtVendorPartNumber"), s("G-7"));
    EXPECT_EQ(text("txtCubesEach"), s("2"));
    EXPECT_EQ(text("txtWeightEach"), s("3"));
    EXPECT_EQ(text("txtItemID"), QString::number(gadget));
    box("txtQty")->setText(s("3"));
    // Gadget has price 10, cubes 2 and weight 3, so a quantity of 3 gives 30, 6 and 9.
    EXPECT_EQ(text("lblPriceExt"), s("30")) << "the extensions follow each keystroke";
    EXPECT_EQ(text("lblCubesExt"), s("6"));
    EXPECT_EQ(text("lblWeightExt"), s("9"));
    chooseItem(s("Sprocket"));
    // Gadget's 10 and "G-7" were in the boxes just before. NULLs in the row must overwrite them,
    // or Sprocket would be ordered at Gadget's price.
    EXPECT_EQ(text("txtPriceEach"), s("0")) << "no cost: 0";
    EXPECT_EQ(text("txtVendorPartNumber"), QString());

    enterLine(s("Widget"), s("4"));
    // Making a line current loads it into the editor, and the line number tells an update from a
    // new line.
    grid()->setRow(1);
    EXPECT_EQ(lineNumber(), s("1"));
    // The typed 9 differs from Widget's cost of 2.5, so a lookup on leaving the item list would be
    // seen to put 2.5 back.
    box("txtPriceEach")->setText(s("9"));
    visitAndLeave(list("cmbItem"), box("txtQty"));
    EXPECT_EQ(text("txtPriceEach"), s("9")) << "a loaded line is not looked up";
}

TEST_P(PurchaseOrderEntryTest, TheLocationQuestionComesOnlyForAStoredOrderWithLinesAndNoKeepsTheLocation)
{
    pickVendor(s("Acme Supply"));
    pickLocation(s("Main Warehouse"));
    enterLine(s("Widget"), s("3"));
    // The order already has a line here, so it is the missing stored order that keeps the question
    // away.
    pickLocation(s("West Yard"));
    EXPECT_TRUE(messages.empty()) << "a new order never asks";

    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("0"), s("2"))});
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    EXPECT_TRUE(messages.empty()) << "opening never asks";
    // The address comes from the order itself; the location's own record would give "1 Dock Rd".
    // Selecting the location while opening must not overwrite it.
    EXPECT_EQ(text("txtAddress1"), s("Dock 4"));
    EXPECT_EQ(text("txtAddress2"), QString());
    EXPECT_EQ(text("txtOriginalLocation"), s("Main Warehouse"));

    // The answer is queued first because the question is asked and answered inside the pick.
    messages.answerNext(toolkit::Answer::No);
    pickLocation(s("West Yard"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("Changing the location will effect all items on order and received for the "
                                      "previous location.  Are you sure you want to change the location?"));
    EXPECT_EQ(messages.last().title, s("Confirm Location Change"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
    EXPECT_EQ(list("cmbLocation")->Text(), s("Main Warehouse")) << "No keeps the order's location";
    EXPECT_EQ(text("txtAddress1"), s("Dock 4"));
    // Putting the list back to Main Warehouse is itself a change of the selection, and it must
    // neither ask again nor reload the address.
    EXPECT_EQ(messages.count(), 1) << "going back asks nothing";

    pickLocation(s("Main Warehouse"));
    EXPECT_EQ(messages.count(), 1) << "the original location again never asks";
    messages.answerNext(toolkit::Answer::Yes);
    pickLocation(s("West Yard"));
    EXPECT_EQ(messages.count(), 2);
    // After Yes the address and state are taken from West Yard's own record and replace the ones
    // stored with the order.
    EXPECT_EQ(text("txtAddress1"), s("9 Pier St"));
    EXPECT_EQ(list("cmbState")->Text(), s("CA"));
}

TEST_P(PurchaseOrderEntryTest, AddNewVendorHandsTheSavedVendorBackEvenToAClosedWindow)
{
    int opened = 0, itemWindows = 0;
    // The openers replace the real windows, so the test can count the calls. They capture locals
    // by reference, which is why TearDown clears them.
    purchasing::frmPurchaseOrderEntry::setVendorWindowOpener([&] { ++opened; });
    purchasing::frmPurchaseOrderEntry::setItemWindowOpener([&] { ++itemWindows; });
    pickVendor(s("Acme Supply"));
    ASSERT_TRUE(list("cmbItem")->selectText(s("(Add New Item)")));
    EXPECT_EQ(itemWindows, 1);
    box("txtMemo")->setText(s("keep"));
    ASSERT_TRUE(list("cmbVendor")->selectText(s("(Add New Vendor)")));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(MainMod::g_AddingVendorFromPO);
    // "(Add New Vendor)" is an entry of the same list as the vendors, but choosing it must not run
    // the header reset of a real vendor pick.
    EXPECT_EQ(text("txtMemo"), s("keep")) << "nothing else changes";

    const qint64 zeta = insert(s("Vendor"), {{"Name", "Zeta Parts"}});
    addItem("Zeta Bolt", zeta, "Z-1", 1, 1, 1, 0);
    // The list was filled before Zeta Parts existed and the hand-back passes only a name, so the
    // vendors have to be read again before the name can be selected.
    purchasing::frmPurchaseOrderEntry::HandBackVendor(s("Zeta Parts"));
    EXPECT_EQ(list("cmbVendor")->Text(), s("Zeta Parts"));
    EXPECT_EQ(list("cmbVendor")->CurrentId(), zeta);
    EXPECT_EQ(entries("cmbItem"), (QStringList {"(Add New Item)", "Zeta Bolt"})) << "the vendor pick ran";
    // The memo typed earlier is gone, because the hand-back goes through the normal vendor pick
    // and its header reset.
    EXPECT_EQ(text("txtMemo"), QString());

    click("btnExit");
    EXPECT_FALSE(window());
    // With no entry window left, the hand-back has to open one before it can choose the vendor.
    purchasing::frmPurchaseOrderEntry::HandBackVendor(s("Bolt Co"));
    ASSERT_TRUE(window()) << "the hand-back opens the window again";
    EXPECT_EQ(list("cmbVendor")->Text(), s("Bolt Co"));
    EXPECT_EQ(entries("cmbItem"), (QStringList {"(Add New Item)", "Nut"}));
}

TEST_P(PurchaseOrderEntryTest, TheVendorWindowHandsItsSavedVendorBackEndToEnd)
{
    app::installWindowLinks();  // the vendor window's hand-back, as the start-up links it
    pickVendor(s("Acme Supply"));
    ASSERT_TRUE(list("cmbVendor")->selectText(s("(Add New Vendor)")));
    // No opener is set in this test, so the add-new entry leads to the real vendor window.
    auto* vendors = toolkit::findWindow<parties::frmVendorEntry>();
    ASSERT_TRUE(vendors) << "the vendor window opens";
    vendors->findChild<QLineEdit*>(s("txtName"))->setText(s("Delta Freight"));
    QTest::mouseClick(vendors->findChild<QPushButton*>(s("btnSave")), Qt::LeftButton);
    const qint64 delta = db::toId(db::scalar(conn(), s("SELECT ID FROM Vendor WHERE Name = ?"), {s("Delta Freight")}));
    // Stops the test if the vendor was not stored, since the checks that follow compare against
    // its ID.
    ASSERT_GT(delta, 0);
    EXPECT_EQ(list("cmbVendor")->Text(), s("Delta Freight"));
    EXPECT_EQ(list("cmbVendor")->CurrentId(), delta);
    EXPECT_EQ(entries("cmbItem"), QStringList {"(Add New Item)"}) << "the vendor pick ran for the new vendor";

    // Closed meanwhile: the next save of the vendor window opens it again with the vendor chosen.
    click("btnExit");
    ASSERT_FALSE(window());
    // The vendor window still holds the vendor it saved, so this save renames it. The reopened
    // entry window must show the new name with the unchanged ID.
    vendors->findChild<QLineEdit*>(s("txtName"))->setText(s("Delta Freight Co"));
    QTest::mouseClick(vendors->findChild<QPushButton*>(s("btnSave")), Qt::LeftButton);
    ASSERT_TRUE(window());
    EXPECT_EQ(list("cmbVendor")->Text(), s("Delta Freight Co"));
    EXPECT_EQ(list("cmbVendor")->CurrentId(), delta);

    // "(Add New Item)" opens the item window empty and gets nothing back.
    ASSERT_TRUE(list("cmbItem")->selectText(s("(Add New Item)")));
    EXPECT_TRUE(toolkit::findWindow<inventory::frmItemEntry>());
    EXPECT_EQ(text("txtQty"), s("0"));
}

TEST_P(PurchaseOrderEntryTest, AStoredOrderOpensWithItsLinesKeptAside)
{
    db::exec(conn(), s("INSERT INTO State (State) VALUES ('ZZ')"));
    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("4"), s("2.5")),
                                              line(2, s("Gadget"), gadget, s("3"), s("0"), s("10"))});
    // The stored extensions are set to a wrong 999 on purpose of the comparison below, where 25
    // and 30 can only come from quantity times price.
    db::exec(conn(), s("UPDATE PurchaseOrderItems SET PriceExt = 999 WHERE POID = ?"), {po});
    db::exec(conn(), s("UPDATE PurchaseOrder SET Status = NULL, ShipToState = 'QQ' WHERE ID = ?"), {po});
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);

    EXPECT_EQ(text("txtPONumber"), QString::number(po));
    EXPECT_EQ(text("txtOrgPO"), QString::number(po));
    EXPECT_EQ(status(), s("Open")) << "an empty status shows Open";
    EXPECT_EQ(list("cmbVendor")->Text(), s("Acme Supply"));
    // Vendor and dates are fixed once an order is stored; a new order or a copy leaves the order
    // date open.
    EXPECT_FALSE(list("cmbVendor")->isEnabled());
    EXPECT_FALSE(control<QDateEdit>("dtPODate")->isEnabled());
    EXPECT_FALSE(control<QDateEdit>("dtShipDate")->isEnabled());
    EXPECT_EQ(control<QDateEdit>("dtPODate")->date(), QDate(2024, 3, 1));
    EXPECT_EQ(text("txtETA"), s("next week"));
    EXPECT_EQ(text("txtTrackNumber"), s("TRK1"));
    EXPECT_EQ(text("txtMemo"), s("rush"));
    EXPECT_EQ(list("cmbLocation")->Text(), s("Main Warehouse"));
    EXPECT_EQ(text("txtOriginalLocationID"), QString::number(home));
    EXPECT_EQ(text("txtAddress1"), s("Dock 4"));
    EXPECT_EQ(list("cmbState")->Text(), s("QQ")) << "a stored state missing from the list is added";
    EXPECT_EQ(text("txtFreight"), s("30"));
    EXPECT_EQ(rows("vsfgItems", {0, 1, 3, 4, 6, 11}),
              (QStringList {s("1 Widget 10 4 25 %1").arg(widget), s("2 Gadget 3 0 30 %1").arg(gadget)}))
        << "extensions computed, not read";
    // The hidden grid holds the lines as they were opened and has no heading row, hence the start
    // at row 0.
    EXPECT_EQ(rows("vsfgCopy", {0, 1, 3, 4, 6}, 0), (QStringList {s("1 Widget 10 4 25"), s("2 Gadget 3 0 30")}));
    EXPECT_EQ(grid("vsfgDeleteItems")->Rows(), 0);
    // 10 x 2.5 + 3 x 10 = 55, and freight 30 plus misc 5 bring the total to 90.
    EXPECT_EQ(text("lblSubTotal"), s("55"));
    EXPECT_EQ(text("lblTotal"), s("90"));
    // Cubes come from the order's lines, where line() put 1 each, so 10 + 3 = 13; the items' own
    // 1.5 and 2 would give 21.
    EXPECT_EQ(text("txtTotalCubes"), s("13"));
    EXPECT_EQ(grid()->CellBackColor(2, 4), QColor(238, 238, 238));
    EXPECT_TRUE(messages.empty());
}

TEST_P(PurchaseOrderEntryTest, AVoidOrderOpensReadOnlyAndACopyIsANewUnsavedOrder)
{
    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("4"), s("2.5"))}, s("Void"));
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    for (const char* name : {"cmbVendor", "cmbLocation", "cmbItem", "cmbState", "txtQty", "txtPriceEach", "txtFreight",
                             "txtMisc", "txtAddress1", "txtETA", "vsfgItems", "btnInsert", "btnRemove", "btnClear",
                             "btnClose", "btnOpenOrder", "btnVoidOrder", "btnReceive", "btnSave", "btnLoadBC"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    // A void order still allows notes and tracking to be typed, and the window can be left.
    for (const char* name : {"txtMemo", "txtTrackNumber", "cmbKit", "btnExit"})
        EXPECT_TRUE(control<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(status(), s("Void"));

    // A copy of an open order.
    const qint64 open = storeOrder(acme, west, {line(1, s("Widget"), widget, s("10"), s("4"), s("2.5")),
                                                line(2, s("Gadget"), gadget, s("3"), s("3"), s("10"))});
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(open, true);
    EXPECT_TRUE(MainMod::g_POCopyMode);
    EXPECT_TRUE(control<QWidget>("btnSave")->isEnabled()) << "a fresh window: nothing of the void view is left";
    EXPECT_EQ(text("txtPONumber"), QString());
    EXPECT_EQ(text("txtOrgPO"), QString());
    EXPECT_EQ(status(), s("Open"));
    // The copy starts as a new order: today's date, no number, no ETA and no tracking number,
    // while memo, location and lines are taken over.
    EXPECT_EQ(control<QDateEdit>("dtPODate")->date(), QDate::currentDate());
    EXPECT_TRUE(control<QDateEdit>("dtPODate")->isEnabled());
    EXPECT_EQ(text("txtETA"), QString());
    EXPECT_EQ(text("txtTrackNumber"), QString());
    EXPECT_EQ(text("txtMemo"), s("rush"));
    EXPECT_EQ(list("cmbLocation")->Text(), s("West Yard"));
    // Ordered quantities are kept and receipts go back to 0, although the source had received 4
    // and 3.
    EXPECT_EQ(rows("vsfgItems", {1, 3, 4}), (QStringList {s("Widget 10 0"), s("Gadget 3 0")}));
    // Nothing of the copy is stored yet, so there are no opened lines to keep aside.
    EXPECT_EQ(grid("vsfgCopy")->Rows(), 0);
    EXPECT_EQ(text("lblSubTotal"), s("55"));

    click("btnExit");
    EXPECT_FALSE(MainMod::g_POCopyMode) << "closing ends copy mode";

    // A copy of a void order shows the void view with the status "Open".
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, true);
    EXPECT_EQ(status(), s("Open"));
    EXPECT_FALSE(control<QWidget>("btnSave")->isEnabled());
}

INSTANTIATE_DB_TEST(PurchaseOrderEntryTest);
