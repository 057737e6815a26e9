// The purchase order window's lines: Insert, kits, updates, Remove with the hidden grids, the
// received cell and the numbers typed with separators, driven through its controls.
#include "EntryFixture.h"

#include "inventory/frmKitEntry.h"

#include <QComboBox>
#include <QListWidget>

using namespace purchasetest;

// The tests fill lines through the editor or open stored ones, then compare the visible grid with
// two hidden ones: vsfgCopy, the stored lines still on the order, and vsfgDeleteItems, the stored
// lines taken off it. A line has to be made current before it can be updated or removed, because
// Insert and Remove act on what the editor has loaded. Insert adds a line, expands a kit or
// updates the loaded line, depending on what the editor holds. Questions are answered in advance
// through the message recorder.
class PurchaseOrderLinesTest : public EntryFixture {
protected:
    // A stored order of four lines opened in the window.
    qint64 openStoredFour()
    {
        const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("0"), s("2.5")),
                                                  line(2, s("Gadget"), gadget, s("5"), s("0"), s("10")),
                                                  line(3, s("Sprocket"), sprocket, s("4"), s("2"), s("1")),
                                                  line(4, s("Nut"), nut, s("8"), s("0"), s("0.1"))});
        purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
        return po;
    }
    void removeLine(int row, toolkit::Answer answer = toolkit::Answer::Yes)
    {
        grid()->setRow(-1);  // the click on the line loads it, also when it was current
        grid()->setRow(row);
        // Queued before the click, since the question is asked and answered while the click is
        // being handled.
        messages.answerNext(answer);
        click("btnRemove");
    }
};

TEST_P(PurchaseOrderLinesTest, InsertNumbersLinesAndRefusesDuplicatesAndIncompleteEntries)
{
    pickVendor(s("Acme Supply"));
    enterLine(s("Widget"), s("3"));
    enterLine(s("Gadget"), s("2"), s("9.5"));
    // The price 9.5 typed for Gadget wins over its cost of 10, so the extension is 2 x 9.5 = 19.
    // Column 4 starts at 0 for both new lines.
    EXPECT_EQ(rows("vsfgItems", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
              (QStringList {s("1 Widget W-1 3 0 2.5 7.5 1.5 4.5 4 12 %1").arg(widget),
                            s("2 Gadget G-7 2 0 9.5 19 2 4 3 6 %1").arg(gadget)}));
    EXPECT_EQ(grid()->CellBackColor(1, 4), QColor(238, 238, 238)) << "every received cell shaded after an addition";
    EXPECT_EQ(grid()->CellBackColor(2, 4), QColor(238, 238, 238));
    // 7.5 + 19 = 26.5; the cubes are 4.5 + 4 and the weight 12 + 6.
    EXPECT_EQ(text("lblSubTotal"), s("26.5"));
    EXPECT_EQ(text("txtTotalCubes"), s("8.5"));
    EXPECT_EQ(text("txtTotalWeight"), s("18"));
    EXPECT_EQ(status(), QString()) << "adding a line leaves the status";
    EXPECT_EQ(list("cmbItem")->ListIndex(), -1) << "the editor is cleared";
    EXPECT_EQ(text("txtQty"), s("0"));

    // A second Widget is refused whatever its quantity is; it neither adds a line nor adds to the
    // first one.
    enterLine(s("Widget"), s("7"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("This item already exists.  Please select the item to update its quantities."));
    EXPECT_EQ(messages.last().title, s("Item Already Exists"));
    EXPECT_EQ(grid()->Rows(), 3);
    EXPECT_EQ(text("txtQty"), s("7")) << "a refusal leaves the editor";

    // No kit and no price: not enough information. "(Add New Item)" is no item.
    click("btnClear");
    ASSERT_TRUE(list("cmbItem")->selectText(s("Sprocket")));
    box("txtPriceEach")->clear();
    box("txtQty")->setText(s("2"));
    click("btnInsert");
    // Quantity and price are both filled this time, so the chosen entry alone is the cause of the
    // refusal.
    ASSERT_TRUE(list("cmbItem")->selectText(s("(Add New Item)")));
    box("txtQty")->setText(s("2"));
    box("txtPriceEach")->setText(s("1"));
    click("btnInsert");
    ASSERT_EQ(messages.count(), 3);
    // Message 0 is the duplicate from before, so the two refusals for missing data are 1 and 2.
    for (int i : {1, 2}) {
        EXPECT_EQ(messages.messages()[i].text, s("You must enter Item, Quantity, and Price before saving."));
        EXPECT_EQ(messages.messages()[i].title, s("Not Enough Information"));
    }
    EXPECT_EQ(grid()->Rows(), 3);
}

TEST_P(PurchaseOrderLinesTest, AnUpdateIsCheckedInOrderAndSetsTheStatusOpen)
{
    pickVendor(s("Acme Supply"));
    enterLine(s("Widget"), s("10"));
    enterLine(s("Gadget"), s("5"));
    // Receives 9 of the 10 Widgets, which gives the last of the three refusals something to
    // compare with.
    typeIntoCell(1, 4, s("9"));
    messages.clear();

    grid()->setRow(2);
    EXPECT_EQ(lineNumber(), s("2"));
    EXPECT_EQ(list("cmbItem")->Text(), s("Gadget"));
    EXPECT_EQ(text("txtQty"), s("5"));
    EXPECT_EQ(text("lblPriceExt"), s("50")) << "the editor shows the line as the grid holds it";
    // The line was loaded and nothing was typed, so the first refusal is the one for unchanged
    // data.
    click("btnInsert");
    ASSERT_TRUE(list("cmbItem")->selectText(s("Sprocket")));
    // A quantity of 6 would be acceptable for this line, which has no receipts; what remains to be
    // refused is the other item.
    box("txtQty")->setText(s("6"));
    box("txtPriceEach")->setText(s("10"));
    click("btnInsert");
    grid()->setRow(1);
    // 8 is a real change of the same item but lies below the 9 received.
    box("txtQty")->setText(s("8"));
    click("btnInsert");
    const QStringList expected = {s("Line Item data has not changed."), s("You cannot change the item."),
                                  s("Quantity ordered can't be less than quantity received.")};
    ASSERT_EQ(messages.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(messages.messages()[i].text, expected[i]);
        EXPECT_EQ(messages.messages()[i].title, s("Cannot Change Item"));
    }
    // The refused updates must leave the status alone; it turns to Open with the first accepted
    // one.
    EXPECT_EQ(status(), QString());

    box("txtQty")->setText(s("12"));
    box("txtPriceEach")->setText(s("3"));
    click("btnInsert");
    // Widget becomes 12 x 3 = 36 and keeps its 9 received. With Gadget's 50 the subtotal is 86.
    EXPECT_EQ(rows("vsfgItems", {0, 1, 3, 4, 5, 6}), (QStringList {s("1 Widget 12 9 3 36"), s("2 Gadget 5 0 10 50")}));
    EXPECT_EQ(status(), s("Open"));
    EXPECT_EQ(text("lblSubTotal"), s("86"));
}

TEST_P(PurchaseOrderLinesTest, AnUpdateKeepsWhatWasReceivedSinceTheLineWasLoaded)
{
    pickVendor(s("Acme Supply"));
    enterLine(s("Widget"), s("10"));
    enterLine(s("Gadget"), s("5"));

    // The click into the received cell loads the line; the receipt is typed, then the ordered
    // quantity changed in the editor.
    typeIntoCell(1, 4, s("4"));
    EXPECT_EQ(lineNumber(), s("1"));
    // The editor was loaded before the 4 was typed into the grid. Insert must take the received
    // quantity from the grid, as the state at loading would put it back to 0.
    box("txtQty")->setText(s("12"));
    click("btnInsert");
    EXPECT_EQ(rows("vsfgItems", {1, 3, 4}).first(), s("Widget 12 4"));

    // Receive All with a line loaded, then that line updated.
    grid()->setRow(2);
    click("btnReceive");
    // Receive All has just set Gadget to 5 of 5. Raising the order to 6 must keep that 5, so one
    // piece is open again.
    box("txtQty")->setText(s("6"));
    click("btnInsert");
    EXPECT_EQ(rows("vsfgItems", {1, 3, 4}), (QStringList {s("Widget 12 12"), s("Gadget 6 5")}));
    EXPECT_TRUE(messages.empty());
}

TEST_P(PurchaseOrderLinesTest, AKitAddsTheVendorsActiveItemsAndSkipsOnesAlreadyThere)
{
    // Starter Kit holds Widget, Gadget (Acme) and Nut (Bolt); Sprocket is added inactive.
    db::exec(conn(), s("INSERT INTO KitItems (KitName, ItemID) VALUES (?, ?)"), {s("Starter Kit"), retired});
    // With Acme picked, the kit's four members come down to Widget and Gadget: Retired Part is
    // flagged inactive and Nut is bought from Bolt Co.
    pickVendor(s("Acme Supply"));
    enterLine(s("Gadget"), s("1"));
    enterLine(s("Sprocket"), s("1"));
    messages.clear();

    ASSERT_TRUE(list("cmbKit")->selectText(s("Starter Kit")));
    // Halves go to the even neighbour, so 2.5 becomes 2 and Widget extends to 2 x 2.5 = 5.
    // Rounding up would give 3 and 7.5.
    box("txtQty")->setText(s("2.5"));
    click("btnInsert");
    // The refused Gadget does not end the expansion; Widget is still added after it.
    ASSERT_EQ(messages.count(), 1) << "Gadget is on the order already";
    EXPECT_EQ(messages.last().title, s("Item Already Exists"));
    EXPECT_EQ(rows("vsfgItems", {0, 1, 3, 5, 6}),
              (QStringList {s("1 Gadget 1 10 10"), s("2 Sprocket 1 1 1"), s("3 Widget 2 2.5 5")}))
        << "half-even kit quantity, the vendor's part only";
    EXPECT_EQ(list("cmbKit")->ListIndex(), -1);

    // The kit's item already the last line: its quantity grows, the extensions and totals follow.
    ASSERT_TRUE(list("cmbKit")->selectText(s("Starter Kit")));
    // Widget is now the last line, so the kit quantity is added to it instead of being refused: 2
    // + (-1) = 1, and its extension falls to 2.5.
    box("txtQty")->setText(s("-1"));
    messages.clear();
    click("btnInsert");
    EXPECT_EQ(rows("vsfgItems", {1, 3, 6}), (QStringList {s("Gadget 1 10"), s("Sprocket 1 1"), s("Widget 1 2.5")}));
    // 10 + 1 + 2.5 = 13.5, so the totals are worked out again after the change to the last line.
    EXPECT_EQ(text("lblSubTotal"), s("13.5"));

    click("btnClear");  // the refused Gadget stayed in the editor
    ASSERT_TRUE(list("cmbKit")->selectText(s("Starter Kit")));
    // A kit with quantity 0 is stopped before it is expanded, which gives one message and not one
    // for each member.
    box("txtQty")->setText(s("0"));
    messages.clear();
    click("btnInsert");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Not Enough Information"));
}

// A kit is known by its name compared the database's way: the kit window saves its members
// under the name as stored whatever case the user typed, and the kit command finds them.
TEST_P(PurchaseOrderLinesTest, AKitResavedUnderItsNameInAnotherCaseStillExpands)
{
    auto* kits = toolkit::openWindow<inventory::frmKitEntry>();
    ASSERT_TRUE(kits);
    auto* name = kits->findChild<QComboBox*>(s("cmbKitName"));
    name->setFocus();
    // Differs from the stored name in case and by a trailing space; the stored members can appear
    // only if the lookup ignores both.
    QTest::keyClicks(name, s("STARTER KIT "));
    ASSERT_EQ(kits->findChild<QListWidget*>(s("lstKitItems"))->count(), 3) << "the stored members are shown";
    QTest::mouseClick(kits->findChild<QPushButton*>(s("btnSave")), Qt::LeftButton);
    ASSERT_TRUE(messages.empty()) << messages.last().text.toStdString();
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM KitItems WHERE KitName = ?"), {s("Starter Kit")})), 3);
    // The count over the whole table shows that no second set of members was written under the
    // typed spelling, and the next one that no second kit was.
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM KitItems"))), 3);
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM Kit"))), 1);
    kits->Unload();

    // Members stored under another spelling of the name (by an earlier save) are found too.
    db::exec(conn(), s("UPDATE KitItems SET KitName = ? WHERE ItemID = ?"), {s("starter kit "), gadget});
    pickVendor(s("Acme Supply"));
    ASSERT_TRUE(list("cmbKit")->selectText(s("Starter Kit")));
    box("txtQty")->setText(s("2"));
    click("btnInsert");
    EXPECT_TRUE(messages.empty());
    // Gadget now sits under "starter kit " and Widget under the first spelling, and both are
    // found. Nut is missing because Acme does not sell it.
    EXPECT_EQ(rows("vsfgItems", {1, 3}), (QStringList {s("Gadget 2"), s("Widget 2")}));
}

TEST_P(PurchaseOrderLinesTest, RemovingKeepsTheHiddenGridsAlignedWithTheStoredLines)
{
    openStoredFour();

    // A stored line with a receipt cannot go.
    removeLine(3);
    // Sprocket, the third line, has 2 received.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("One or more Receipts exists for this Order. The line item cannot be deleted."));
    EXPECT_EQ(messages.last().title, s("Cannot Delete Line Item"));
    EXPECT_EQ(grid()->Rows(), 5);

    // Line 2 of 4, asked and answered No, then Yes.
    messages.clear();
    removeLine(2, toolkit::Answer::No);
    EXPECT_EQ(messages.last().text, s("Are you sure you want to delete line item 2?"));
    EXPECT_EQ(messages.last().title, s("Delete Confirmation"));
    EXPECT_EQ(grid()->Rows(), 5);
    removeLine(2);
    // The rows below the removed one move up and are renumbered, so Sprocket goes from 3 to 2 and
    // Nut from 4 to 3.
    EXPECT_EQ(rows("vsfgItems", {0, 1}), (QStringList {s("1 Widget"), s("2 Sprocket"), s("3 Nut")}));
    // The same position is removed from the hidden copy. The two grids are matched by position, so
    // a row left behind would pair later lines with the wrong stored values.
    EXPECT_EQ(rows("vsfgCopy", {1, 4}, 0), (QStringList {s("Widget 0"), s("Sprocket 2"), s("Nut 0")}));
    // The removed line keeps its stored number 2 and quantity 5 here.
    EXPECT_EQ(rows("vsfgDeleteItems", {0, 1, 3}, 0), QStringList {s("2 Gadget 5")});
    // 25 for Widget, 4 for Sprocket and 8 x 0.1 = 0.8 for Nut make 29.8.
    EXPECT_EQ(text("lblSubTotal"), s("29.8"));

    // A line added since opening goes without touching the hidden grids.
    enterLine(s("Gadget"), s("3"));
    EXPECT_EQ(rows("vsfgItems", {0, 1}).last(), s("4 Gadget"));
    removeLine(4);
    EXPECT_EQ(grid()->Rows(), 4);
    EXPECT_EQ(grid("vsfgCopy")->Rows(), 3);
    EXPECT_EQ(grid("vsfgDeleteItems")->Rows(), 1);

    // After the earlier removal, line 3 (stored as line 4) goes with its stored values even when
    // its quantity was changed in the grid first.
    grid()->setRow(1);
    grid()->setRow(3);
    EXPECT_EQ(list("cmbItem")->Text(), s("Nut")) << "an item the vendor does not offer is appended";
    EXPECT_EQ(list("cmbItem")->CurrentId(), nut) << "with its ID";
    box("txtQty")->setText(s("20"));
    click("btnInsert");
    EXPECT_EQ(rows("vsfgItems", {1, 3}).last(), s("Nut 20"));
    removeLine(3);
    EXPECT_EQ(rows("vsfgItems", {0, 1}), (QStringList {s("1 Widget"), s("2 Sprocket")}));
    EXPECT_EQ(rows("vsfgCopy", {1}, 0), (QStringList {s("Widget"), s("Sprocket")}));
    // Nut is listed with the stored 8, not the 20 typed before the removal, so the values come
    // from the hidden copy and not from the visible grid.
    EXPECT_EQ(rows("vsfgDeleteItems", {1, 3}, 0), (QStringList {s("Gadget 5"), s("Nut 8")}));

    // Nothing chosen: nothing happens.
    messages.clear();
    // Clearing the editor drops the loaded line, so Remove has nothing to act on even though the
    // grid still has rows.
    click("btnClear");
    click("btnRemove");
    EXPECT_TRUE(messages.empty());
}

TEST_P(PurchaseOrderLinesTest, TheReceivedCellAloneCanBeTypedAndAnExcessIsAskedAbout)
{
    pickVendor(s("Acme Supply"));
    enterLine(s("Widget"), s("10"));
    // Column 3 is the ordered quantity, which is changed through the editor; column 4 is the
    // received quantity.
    EXPECT_FALSE(editorOpens(1, 3));
    EXPECT_TRUE(editorOpens(1, 4));

    messages.answerNext(toolkit::Answer::Yes);
    // 12 received against 10 ordered raises the question. Yes lifts the ordered quantity to 12,
    // and the extension follows with 12 x 2.5 = 30.
    typeIntoCell(1, 4, s("12"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("Qty received is greater than qty ordered.  Would you like to adjust the qty "
                                      "ordered to match the qty received?"));
    EXPECT_EQ(messages.last().title, s("Excess Quantity Received"));
    EXPECT_EQ(rows("vsfgItems", {3, 4, 6}), QStringList {s("12 12 30")});
    EXPECT_EQ(text("lblSubTotal"), s("30"));

    messages.answerNext(toolkit::Answer::No);
    // The separator is read as part of the number, so 1500 is compared with 12 and raises the
    // question again.
    typeIntoCell(1, 4, s("1,500"));
    EXPECT_EQ(rows("vsfgItems", {3, 4, 6}), QStringList {s("12 12 30")}) << "No cuts the receipt back";
    typeIntoCell(1, 4, s("abc"));
    EXPECT_EQ(rows("vsfgItems", {3, 4}), QStringList {s("12 0")}) << "no number becomes 0";

    // Closed and void orders take no typing.
    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("0"), s("2.5"))}, s("Closed"));
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    EXPECT_FALSE(editorOpens(1, 4));
}

TEST_P(PurchaseOrderLinesTest, NumbersTypedWithSeparatorsGiveOneValueEverywhere)
{
    pickVendor(s("Acme Supply"));
    chooseItem(s("Widget"));
    box("txtQty")->setText(s("1,000"));
    box("txtPriceEach")->setText(s("1,250.50"));
    // Leaving a box rewrites its text without separators: "1,000" becomes 1000 and "1,250.50"
    // becomes 1250.5.
    visitAndLeave(box("txtQty"), box("txtPriceEach"));
    visitAndLeave(box("txtPriceEach"), box("txtQty"));
    EXPECT_EQ(text("txtQty"), s("1000"));
    EXPECT_EQ(text("txtPriceEach"), s("1250.5"));
    EXPECT_EQ(text("lblPriceExt"), s("1250500"));
    click("btnInsert");
    // The grid must get the same values the editor showed: 1000 x 1250.5 = 1250500, and 1000 x 1.5
    // = 1500 cubes.
    EXPECT_EQ(rows("vsfgItems", {3, 5, 6, 8}), QStringList {s("1000 1250.5 1250500 1500")});

    box("txtFreight")->setText(s("1,234.5"));
    visitAndLeave(box("txtFreight"), box("txtMisc"));
    box("txtMisc")->setText(s("abc"));
    visitAndLeave(box("txtMisc"), box("txtFreight"));
    EXPECT_EQ(text("txtFreight"), s("1234.5"));
    // Freight and misc go straight into the total, so a text that is no number becomes 0 when the
    // box is left.
    EXPECT_EQ(text("txtMisc"), s("0"));
    EXPECT_EQ(text("lblSubTotal"), s("1250500"));
    // 1250500 + 1234.5 + 0 = 1251734.5.
    EXPECT_EQ(text("lblTotal"), s("1251734.5"));
    EXPECT_EQ(text("txtTotalCubes"), s("1500"));

    // A text that is no number stays in the editor for Insert to refuse.
    chooseItem(s("Gadget"));
    box("txtQty")->setText(s("lots"));
    visitAndLeave(box("txtQty"), box("txtPriceEach"));
    EXPECT_EQ(text("txtQty"), s("lots"));
}

TEST_P(PurchaseOrderLinesTest, InsertOnAClosedOrderAsksToReopenFirst)
{
    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("10"), s("2.5"))}, s("Closed"));
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    messages.answerNext(toolkit::Answer::No);
    // enterLine() ends with Insert, so the question about reopening comes up within this call.
    enterLine(s("Gadget"), s("2"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("Are you sure you want to open this purchase order?"));
    EXPECT_EQ(messages.last().title, s("Open Purchase Order Confirmations"));
    // The heading and the stored Widget line.
    EXPECT_EQ(grid()->Rows(), 2) << "declined: nothing added";
    EXPECT_EQ(status(), s("Closed"));
    messages.answerNext(toolkit::Answer::Yes);
    // The declined attempt left Gadget in the editor, so a second click on Insert is enough. Yes
    // sets the status to Open and then adds the line.
    click("btnInsert");
    EXPECT_EQ(status(), s("Open"));
    EXPECT_EQ(rows("vsfgItems", {0, 1}).last(), s("2 Gadget"));
}

INSTANTIATE_DB_TEST(PurchaseOrderLinesTest);
