// The item rename: the new name reaches the item and every line of it, never a line of
// another item; refusals write nothing; a failure undoes every update.
#include "InventoryFixture.h"

#include "inventory/frmItemEntry.h"
#include "inventory/frmItemNameChange.h"

#include <QLineEdit>

using namespace inventorytest;

// Each test starts with the rename window prepared for one of two items whose lines in five tables
// all carry the old name "Widget", although the second item is called Gizmo. An update that went
// by the old name instead of the item's id would therefore show in the second item's lines. The
// tests type a name, queue an answer for the question, press the button, then check the recorded
// messages and read the names back from the database through namesOf.
class ItemRenameTest : public InventoryFixture {
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        // A skip raised in the base SetUp ends only that function, so this one must stop by itself
        // before it touches the database or opens a window.
        if (IsSkipped())
            return;
        target = addItem(s("Widget"));
        other = addItem(s("Gizmo"));
        // Lines of both items; the other item's lines carry the same old name.
        for (qint64 item : {target, other}) {
            // Both items' lines share OrderID 1. Taking the item's id as Row keeps the two lines
            // apart.
            insertRow(s("OrderItems"), {{"OrderID", 1}, {"Row", int(item)}, {"ItemID", item}, {"ItemName", "Widget"}});
            insertRow(s("PurchaseOrderItems"), {{"POID", 1}, {"Row", int(item)}, {"ItemID", item}, {"ItemName", "Widget"}});
            insertRow(s("ShipmentItems"), {{"ShipmentID", 1}, {"OrderID", 1}, {"Row", int(item)}, {"ItemID", item}, {"ItemName", "Widget"}});
            insertRow(s("OrderItemBC"), {{"ItemID", item}, {"ItemName", "Widget"}});
            // This table calls its item column Item, not ItemID, which is why namesOf has a
            // different condition for it.
            insertRow(s("OrderReqItems"), {{"Item", item}, {"ItemName", "Widget"}});
        }
        w = toolkit::openWindow<inventory::frmItemNameChange>();
        // Prepare hands over the id to rename and the old name to show, so a test only has to type
        // the new one.
        w->Prepare(target, s("Widget"));
    }

    QLineEdit* newName() const { return control<QLineEdit>(w, "txtNewName"); }
    // The item's name and the names its lines carry, in the five line tables.
    QStringList namesOf(qint64 item) const
    {
        // The item's own name comes first, then one name for each line table in the order of the
        // queries. With one line per table the list has six entries, so a lost or doubled line
        // shows as well as a wrong name.
        QStringList names = column(s("SELECT Name FROM Item WHERE ID = ?"), {item});
        for (const char* sql : {"SELECT ItemName FROM OrderItems WHERE ItemID = ?", "SELECT ItemName FROM PurchaseOrderItems WHERE ItemID = ?",
                                "SELECT ItemName FROM ShipmentItems WHERE ItemID = ?", "SELECT ItemName FROM OrderItemBC WHERE ItemID = ?",
                                "SELECT ItemName FROM OrderReqItems WHERE Item = ?"})
            names << column(QLatin1String(sql), {item});
        return names;
    }

    // Stays null when SetUp skips. A successful rename closes the window, so after that the tests
    // look windows up by type instead of using this pointer.
    inventory::frmItemNameChange* w = nullptr;
    qint64 target = 0, other = 0;
};

TEST_P(ItemRenameTest, TheNewNameReachesTheItemAndItsLinesOnly)
{
    EXPECT_EQ(w->windowTitle(), s("Change Item Name"));
    EXPECT_FALSE(control<QLineEdit>(w, "txtOldName")->isEnabled());
    EXPECT_EQ(control<QLineEdit>(w, "txtOldName")->text(), s("Widget"));
    // The blanks around the name are deliberate: the question repeats them as typed, while the
    // stored name comes out trimmed.
    newName()->setText(s("  Widget Pro "));
    // The question is raised while the click is still running, so its answer has to be queued
    // beforehand.
    messages.answerNext(toolkit::Answer::Yes);
    click(w, "btnChange");
    // Fatal on purpose, because the checks below index messages 0 and 1.
    ASSERT_EQ(messages.count(), 2);
    // "to " followed by the typed "  Widget Pro " gives three blanks before the name and one
    // before the question mark.
    EXPECT_EQ(messages.messages()[0].text, s("Are you sure you want to change this item's name to   Widget Pro ?"));
    EXPECT_EQ(messages.messages()[0].title, s("Confirm Change"));
    EXPECT_EQ(messages.messages()[0].buttons, toolkit::Buttons::YesNo);
    EXPECT_EQ(messages.messages()[1].text, s("The item's name has been changed"));
    EXPECT_EQ(messages.messages()[1].title, s("Name Changed"));

    // Six equal names: the item itself and its five lines.
    EXPECT_EQ(namesOf(target), QStringList(6, s("Widget Pro")));
    // The other item's lines keep "Widget", the very name that was replaced elsewhere, so the
    // updates went by item id.
    EXPECT_EQ(namesOf(other), (QStringList {"Gizmo", "Widget", "Widget", "Widget", "Widget", "Widget"}));

    EXPECT_FALSE(toolkit::findWindow<inventory::frmItemNameChange>()) << "the rename window closed";
    auto* items = toolkit::findWindow<inventory::frmItemEntry>();
    ASSERT_TRUE(items) << "the item window was opened";
    EXPECT_EQ(control<QLineEdit>(items, "txtItem")->text(), QString());
    // The list already holds the new name, so it was filled after the rename was written. The item
    // box above stays empty: the renamed item is listed but not shown.
    EXPECT_EQ(entries(control<toolkit::IdCombo>(items, "cmbItem")), (QStringList {"Gizmo", "Widget Pro"}));
}

TEST_P(ItemRenameTest, RefusalsWriteNothing)
{
    // One refused attempt: what is typed, under which permission, for which item, and the single
    // message expected.
    struct Case {
        const char* name;
        const char* permission;  // held by the signed-in clerk
        qint64 id;               // -1: the prepared item
        const char* message;
        const char* title;
    };
    // Each row has one thing wrong. " widget " equals the item's own name once trimmed and
    // compared without case, and even that counts as taken; "GIZMO" does the same with the other
    // item. The last two rows use a free name and the right permission, so only the id, 0 or one
    // that no item has, can be refused.
    const Case cases[] = {
        {"New", "", -1, "You do not have permission to save this record.", "Invalid Permission"},
        {"", "Item Name Change", -1, "New Name is a required field.", "Required Field"},
        {" widget ", "Item Name Change", -1,
         "The new item name you have entered already exists in the database.  Please choose another name.", "Item Exists"},
        {"GIZMO", "Item Name Change", -1,
         "The new item name you have entered already exists in the database.  Please choose another name.", "Item Exists"},
        {"New", "Item Name Change", 0, "No item is chosen to rename, or it has been deleted, so nothing was changed.",
         "Item Not Found"},
        {"New", "Item Name Change", 987654, "No item is chosen to rename, or it has been deleted, so nothing was changed.",
         "Item Not Found"},
    };
    // Signs in a user with no permissions; each round then grants what its row names.
    signInUserWith({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.message);
        // Removes the grant of the previous round, so that a row is judged by its own permission
        // alone.
        db::exec(conn(), s("DELETE FROM UserPermission"));
        if (*c.permission)
            grant(MainMod::g_UserID, QLatin1String(c.permission));
        messages.clear();
        // Only a negative id stands for the target. Zero is passed on as it is, because it is one
        // of the cases.
        w->Prepare(c.id < 0 ? target : c.id, s("Widget"));
        newName()->setText(QString::fromUtf8(c.name));
        click(w, "btnChange");
        // One message means the refusal came without the question being asked first.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.last().title, QString::fromUtf8(c.title));
        EXPECT_EQ(namesOf(target), (QStringList {"Widget", "Widget", "Widget", "Widget", "Widget", "Widget"}));
        // The loop goes on using the same window, so a refusal that closed it would also spoil the
        // later rounds.
        EXPECT_TRUE(toolkit::findWindow<inventory::frmItemNameChange>()) << "the window stays open";
    }

    // A name longer than the item name column.
    messages.clear();
    // The last round left the window prepared for id 987654, so it is pointed at the real item
    // again. That round's permission still holds, which leaves the length as the only reason to
    // refuse.
    w->Prepare(target, s("Widget"));
    newName()->setText(QString(51, QLatin1Char('n')));
    click(w, "btnChange");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Invalid Entry"));

    // Answered No.
    messages.clear();
    // The window is still prepared for the target, since the refusal above did not close it.
    newName()->setText(s("Other"));
    messages.answerNext(toolkit::Answer::No);
    click(w, "btnChange");
    // Just the question: after No there is neither a confirmation nor an error.
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(namesOf(target).first(), s("Widget"));
    EXPECT_EQ(newName()->text(), s("Other"));
}

TEST_P(ItemRenameTest, AFailureBeforeTheLastUpdateChangesNoName)
{
    // Makes the update of one line table fail partway through the rename. Names written before it
    // would stay changed unless all the updates are undone together, and namesOf looks in all six
    // places.
    failOn(s("UPDATE"), s("ShipmentItems"));
    newName()->setText(s("Widget Pro"));
    messages.answerNext(toolkit::Answer::Yes);
    click(w, "btnChange");
    ASSERT_EQ(messages.count(), 2) << "the question, then the failure";
    // The wording of the failure is left open; what matters is that success is not reported.
    EXPECT_NE(messages.last().title, s("Name Changed"));
    EXPECT_EQ(namesOf(target), (QStringList {"Widget", "Widget", "Widget", "Widget", "Widget", "Widget"}));
    EXPECT_TRUE(toolkit::findWindow<inventory::frmItemNameChange>());
}

// TEST_P only defines the bodies; they run for the parameters that an instantiation supplies, so a
// suite without this line would run nothing.
INSTANTIATE_DB_TEST(ItemRenameTest);
