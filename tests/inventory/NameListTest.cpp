// The category window and the line-status window: one design, differing in texts, in the
// permission of the category Save, and in which row a Save renames.
#include "InventoryFixture.h"

#include "inventory/frmCategoryEntry.h"
#include "inventory/frmItemStatusEntry.h"

#include <QLabel>
#include <QLineEdit>

using namespace inventorytest;

// Both windows are driven the same way: choose or type a name, press Save or New, then compare the
// table, the list and the shown id. They share the names of the text box and the id label, so the
// two helpers take either window, while each test looks up the list under its own name. Rows are
// read back by id where a rename is meant, to tell it from a new row.
class NameListTest : public InventoryFixture {
protected:
    QLineEdit* nameBox(QWidget* w) const { return control<QLineEdit>(w, "txtName"); }
    QString shownId(QWidget* w) const { return control<QLabel>(w, "lblID")->text(); }
};

TEST_P(NameListTest, TheStatusWindowAddsAndRenamesTheShownRow)
{
    // The set-up's "Entered" row is there already.
    const qint64 entered = count(s("SELECT ID FROM ItemStatus WHERE Name = 'Entered'"));
    // Here count reads an id, not a number of rows; the check stops the test if the row is
    // missing.
    ASSERT_GT(entered, 0);
    insert(s("ItemStatus"), {{"Name", "Cut"}});
    auto* w = toolkit::openWindow<inventory::frmItemStatusEntry>();
    EXPECT_EQ(w->windowTitle(), s("Item Status Entry/Edit"));
    auto* list = control<toolkit::IdCombo>(w, "cmbName");
    // Cut was added after Entered but comes first: the list goes by name, not by id.
    EXPECT_EQ(entries(list), (QStringList {"Cut", "Entered"}));
    // The key press below relies on the list having the focus when the window opens.
    EXPECT_EQ(w->focusWidget(), list);

    // Type-ahead chooses and shows the entry.
    QTest::keyClick(list, Qt::Key_E);
    EXPECT_EQ(shownId(w), QString::number(entered));
    EXPECT_EQ(nameBox(w)->text(), s("Entered"));

    nameBox(w)->setText(s("  Started "));
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(column(s("SELECT Name FROM ItemStatus WHERE ID = ?"), {entered}), QStringList {s("Started")});
    // An empty id after the save means no row is shown, so the next save adds one instead of
    // renaming this one again.
    EXPECT_EQ(shownId(w), QString());
    EXPECT_EQ(nameBox(w)->text(), QString());
    EXPECT_EQ(entries(list), (QStringList {"Cut", "Started"}));
    EXPECT_EQ(list->ListIndex(), -1);

    // Enter presses Save: a new row.
    nameBox(w)->setFocus();
    QTest::keyClicks(nameBox(w), s("Packed"));
    QTest::keyClick(nameBox(w), Qt::Key_Return);
    // Started keeps the first place in id order, so it was renamed in place, and Packed follows as
    // a new row.
    EXPECT_EQ(column(s("SELECT Name FROM ItemStatus ORDER BY ID")), (QStringList {"Started", "Cut", "Packed"}));

    // The save before emptied the name box, so this one meets an empty name.
    click(w, "btnSave");
    testsupport::expectOneMessage(messages, s("Name is Required Fields."), s("Required Fields"), toolkit::Icon::None);
}

TEST_P(NameListTest, TheCategorySaveAsksCategoryEntryAndRenamesTheChosenEntry)
{
    const qint64 tools = insert(s("ItemCategory"), {{"Name", "Tools"}});
    auto* w = toolkit::openWindow<inventory::frmCategoryEntry>();
    EXPECT_EQ(w->windowTitle(), s("Category Entry"));
    auto* list = control<toolkit::IdCombo>(w, "cmbCategory");
    // Item Entry alone is not enough for this window's save; the grant further down makes the
    // difference.
    signInUserWith({s("Item Entry")});

    // The choice marks the row to rename; the text set next changes only the name box.
    list->selectText(s("Tools"));
    nameBox(w)->setText(s("Hand Tools"));
    click(w, "btnSave");
    testsupport::expectOneMessage(messages, s("You do not have permission to save this record."), s("Invalid Permission"),
                                  toolkit::Icon::Exclamation);
    EXPECT_EQ(column(s("SELECT Name FROM ItemCategory")), QStringList {s("Tools")});
    EXPECT_EQ(nameBox(w)->text(), s("Hand Tools")) << "the fields keep their contents";

    messages.clear();
    grant(MainMod::g_UserID, s("Category Entry"));
    // Neither the choice nor the name is entered again, so this click also proves that the refusal
    // kept both.
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(column(s("SELECT Name FROM ItemCategory WHERE ID = ?"), {tools}), QStringList {s("Hand Tools")});

    // Succeeds in being refused only because the rename emptied the name box.
    click(w, "btnSave");
    testsupport::expectOneMessage(messages, s("Category Name is Required."), s("Required Fields"), toolkit::Icon::None);

    messages.clear();
    nameBox(w)->setText(QString(51, QLatin1Char('c')));
    click(w, "btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Invalid Entry")) << "a name longer than the column";
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemCategory")), 1);
}

TEST_P(NameListTest, NewEmptiesTheFieldsAndABlankNameIsStoredEmpty)
{
    insert(s("ItemCategory"), {{"Name", "Tools"}});
    auto* w = toolkit::openWindow<inventory::frmCategoryEntry>();
    auto* list = control<toolkit::IdCombo>(w, "cmbCategory");
    list->selectText(s("Tools"));
    // New drops the choice made above. Otherwise the save below would rename Tools instead of
    // adding a row.
    click(w, "btnNew");
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(shownId(w), QString());
    EXPECT_EQ(w->focusWidget(), nameBox(w));
    // Three blanks are not an empty box, so they pass the required check that stops an empty name.
    // Trimming then leaves an empty string to store.
    nameBox(w)->setText(s("   "));
    click(w, "btnSave");
    EXPECT_EQ(column(s("SELECT Name FROM ItemCategory ORDER BY ID")), (QStringList {"Tools", ""}));
    // The empty name sorts before Tools.
    EXPECT_EQ(entries(list), (QStringList {"", "Tools"}));
}

INSTANTIATE_DB_TEST(NameListTest);
