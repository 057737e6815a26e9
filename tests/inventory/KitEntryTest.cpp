// The kit window: loading a kit by its name, moving items in and out, saving the list as a
// whole, deleting, and the main window's command.
#include "InventoryFixture.h"

#include "inventory/frmKitEntry.h"
#include "support/TimeZone.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

using namespace inventorytest;

// The tests work the kit window through its buttons and key presses, then compare its two lists
// and the Kit and KitItems tables with what a save or delete should leave. SetUp stores one kit,
// Starter, with an active item, an inactive one and an id that has no item, and opens the window
// only afterwards so that it loads these rows. Members are compared by item id and in order,
// because the order of the list is what a save writes.
class KitEntryTest : public InventoryFixture {
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        if (IsSkipped())
            return;
        apple = addItem(s("Apple"), 0, s("red"));
        bolt = addItem(s("Bolt"), 0, s("10mm"));
        // The 1 makes this item inactive: it is missing from the list of all items but still shows
        // as a member of the kit.
        cork = addItem(s("Cork"), 1, s("old"));
        drum = addItem(s("Drum"), 0, s("big"));
        insertRow(s("Kit"), {{"KitName", "Starter"}, {"EnteredDate", stamp}, {"EnteredBy", "setup"}});
        // No item is added for 999, so it stands for a member whose item is gone. The stored order
        // is bolt, cork, 999, which differs from the order the window shows.
        for (qint64 id : {bolt, cork, qint64(999)})
            insertRow(s("KitItems"), {{"KitName", "Starter"}, {"ItemID", id}});
        w = toolkit::openWindow<inventory::frmKitEntry>();
        ASSERT_TRUE(w);
    }

    QComboBox* kitName() const { return control<QComboBox>(w, "cmbKitName"); }
    QListWidget* all() const { return control<QListWidget>(w, "lstAllItems"); }
    QListWidget* kit() const { return control<QListWidget>(w, "lstKitItems"); }
    static QStringList texts(const QListWidget* list)
    {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->text();
        return t;
    }
    // The ids come from the data behind each row, not from its text, because the row of a gone
    // item reads only " -- ".
    static QList<qint64> ids(const QListWidget* list)
    {
        QList<qint64> t;
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->data(Qt::UserRole).toLongLong();
        return t;
    }
    void choose(QListWidget* list, int row) const { list->setCurrentRow(row); }
    // Returns a list and not a set, so an item stored twice is seen twice.
    QList<qint64> storedMembers(const QString& name) const
    {
        QList<qint64> stored;
        for (const QString& id : column(s("SELECT ItemID FROM KitItems WHERE KitName = ?"), {name}))
            stored << id.toLongLong();
        return stored;
    }
    // Selecting everything first lets the first key replace the old name. Key events take the path
    // a user's typing takes, so the window reacts to each change of the text.
    void typeName(const QString& name) const
    {
        kitName()->setFocus();
        kitName()->lineEdit()->selectAll();
        QTest::keyClicks(kitName(), name);
    }

    inventory::frmKitEntry* w = nullptr;
    qint64 apple = 0, bolt = 0, cork = 0, drum = 0;
    // A fixed moment in the past, so a save that stamped the existing kit anew would be noticed.
    const QDateTime stamp = QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9));
};

TEST_P(KitEntryTest, ChoosingAKitShowsItsMembersAndEditingTheNameEmptiesThem)
{
    EXPECT_EQ(w->windowTitle(), s("Kit Entry/Edit"));
    EXPECT_EQ(texts(all()), (QStringList {"Apple -- red", "Bolt -- 10mm", "Drum -- big"})) << "active items only";
    // The stored kit is listed but not chosen, so the window opens with an empty name.
    EXPECT_EQ(kitName()->count(), 1);
    EXPECT_EQ(kitName()->currentText(), QString());

    typeName(s("starter"));  // the database's name comparison: case ignored
    EXPECT_EQ(texts(kit()), (QStringList {" -- ", "Bolt -- 10mm", "Cork -- old"})) << "a gone item first, then by name";
    // The id of the gone item survives loading although there is no name to show for it. A later
    // save can therefore write it back.
    EXPECT_EQ(ids(kit()), (QList<qint64> {999, bolt, cork}));

    // The key is added to the name just typed, which no longer matches a stored kit.
    QTest::keyClick(kitName(), Qt::Key_X);
    EXPECT_EQ(kit()->count(), 0) << "another name: no members";
}

TEST_P(KitEntryTest, ResavingRewritesTheMembersInListOrderAndKeepsTheKitRow)
{
    kitName()->setCurrentIndex(0);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the test
    // sends the signal itself to have the members loaded.
    kitName()->activated(0);
    ASSERT_EQ(kit()->count(), 3);
    choose(kit(), 0);  // the gone item
    click(w, "btnRemove");
    // Row 2 is Drum because Cork is not listed: Apple, Bolt, Drum.
    choose(all(), 2);  // Drum
    click(w, "btnAdd");
    // One choice serves two clicks: adding an item neither takes it out of this list nor drops the
    // selection.
    choose(all(), 0);  // Apple, twice
    click(w, "btnAdd");
    click(w, "btnAdd");
    // Starting from 999, bolt, cork, the removal leaves bolt, cork. The additions then go to the
    // end, unsorted, and the second Apple is kept.
    EXPECT_EQ(ids(kit()), (QList<qint64> {bolt, cork, drum, apple, apple}));
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();

    EXPECT_EQ(storedMembers(s("Starter")), (QList<qint64> {bolt, cork, drum, apple, apple}));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Kit")), 1);
    // The date and user from SetUp must still be there: resaving replaces the members, not the
    // kit's own row.
    QSqlQuery row = db::exec(conn(), s("SELECT EnteredDate, EnteredBy FROM Kit"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(db::toDateTime(row.value(0)), stamp);
    EXPECT_EQ(row.value(1).toString(), s("setup"));
    EXPECT_EQ(kitName()->currentText(), QString()) << "the window is cleared";
    EXPECT_EQ(kit()->count(), 0);
}

// The name typed in another case, with a blank after it, is the stored kit: its members are
// saved under the name as stored, and no second kit appears.
TEST_P(KitEntryTest, AKitSavedUnderItsNameInAnotherCaseKeepsTheStoredName)
{
    typeName(s("STARTER "));
    // The members must be loaded before the save, since the save writes exactly what the list
    // holds.
    ASSERT_EQ(kit()->count(), 3);
    choose(all(), 0);  // Apple
    click(w, "btnAdd");
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());
    // The stored order was bolt, cork, 999. The gone item now comes first because the save follows
    // the window's order, in which its empty name sorts first.
    EXPECT_EQ(storedMembers(s("Starter")), (QList<qint64> {999, bolt, cork, apple}));
    // Counted without a name filter: three old members and Apple. Rows left behind under another
    // spelling would raise the total.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM KitItems")), 4) << "every member under the stored name";
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Kit")), 1);
    EXPECT_EQ(kitName()->count(), 1);
}

TEST_P(KitEntryTest, ANewKitIsStampedAndListed)
{
    typeName(s("Party Pack"));
    choose(all(), 1);
    click(w, "btnAdd");
    // The two clock readings bracket the save, so the stored time can be checked without knowing
    // it exactly.
    const QDateTime before = QDateTime::currentDateTime();
    click(w, "btnSave");
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(storedMembers(s("Party Pack")), QList<qint64> {bolt});
    QSqlQuery row = db::exec(conn(), s("SELECT EnteredDate, EnteredBy, Status FROM Kit WHERE KitName = 'Party Pack'"));
    ASSERT_TRUE(row.next());
    EXPECT_TRUE(testsupport::clockShowedBetween(db::toDateTime(row.value(0)), before, after));
    EXPECT_EQ(row.value(1).toString(), s("admin"));
    EXPECT_TRUE(row.value(2).isNull()) << "no status";
    // Index 0 puts the new kit ahead of Starter, so the list was refreshed in name order without
    // reopening the window.
    EXPECT_EQ(kitName()->findText(s("Party Pack")), 0);
}

TEST_P(KitEntryTest, RefusalsAndRequiredFields)
{
    // Nothing is chosen in either list of a freshly opened window, so both buttons refuse.
    click(w, "btnAdd");
    testsupport::expectOneMessage(messages, s("No Item selected."), s("No Item Selected"), toolkit::Icon::None);
    messages.clear();
    click(w, "btnRemove");
    testsupport::expectOneMessage(messages, s("No Item selected."), s("No Item Selected"), toolkit::Icon::None);
    messages.clear();
    // A name without items: the required-fields rule needs both.
    typeName(s("Empty"));
    click(w, "btnSave");
    testsupport::expectOneMessage(messages, s("Kit Name and one or more items are required."), s("Required Fields"),
                                  toolkit::Icon::None);
    messages.clear();
    choose(all(), 0);
    click(w, "btnAdd");
    // The user changes while the window is open, with name and item already in place. The refusal
    // shows that the permission is asked at the save.
    signInUserWith({});
    click(w, "btnSave");
    testsupport::expectOneMessage(messages, s("You do not have permission to save this record."), s("Invalid Permission"),
                                  toolkit::Icon::Exclamation);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Kit")), 1);

    messages.clear();
    // Gives the save right back, so that the length of the name is the only thing left to refuse.
    MainMod::g_UserType = s("Admin");
    typeName(QString(51, QLatin1Char('k')));
    // The item is added after the name, since changing the name can empty the member list. Without
    // an item the required-fields message would come instead.
    choose(all(), 0);
    click(w, "btnAdd");
    click(w, "btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Invalid Entry"));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Kit")), 1);
}

TEST_P(KitEntryTest, AFailureInTheMiddleOfASaveLeavesTheKitAsItWas)
{
    typeName(s("Starter"));
    choose(kit(), 0);
    // Takes 999 out of the list, so the window and the stored kit differ. A save that was only
    // half undone would then be visible.
    click(w, "btnRemove");
    // Lets the save get as far as writing the new members, then fails it.
    failOn(s("INSERT"), s("KitItems"));
    click(w, "btnSave");
    // The failure is reported.
    ASSERT_EQ(messages.count(), 1);
    // All three members are back, 999 included, so removing the old ones was undone too.
    EXPECT_EQ(storedMembers(s("Starter")), (QList<qint64> {bolt, cork, 999}));

    messages.clear();
    // The failure set above is still in force. This kit is new, so the save also has a Kit row to
    // take back.
    typeName(s("Fresh"));
    choose(all(), 0);
    click(w, "btnAdd");
    click(w, "btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Kit")), 1) << "the new Kit row is undone as well";
}

TEST_P(KitEntryTest, DeleteRemovesTheKitAndItsMembersOnly)
{
    click(w, "btnDelete");
    testsupport::expectOneMessage(messages, s("No Kit selected."), s("No Kit Selected"), toolkit::Icon::None);
    messages.clear();
    // A member row of another kit, which the delete must leave alone.
    insertRow(s("KitItems"), {{"KitName", "Other"}, {"ItemID", apple}});
    typeName(s("Starter"));
    messages.answerNext(toolkit::Answer::Yes);
    click(w, "btnDelete");
    // Only the question appears; a completed delete adds no message.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("Are you sure you want to delete the 'Starter' Kit?"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Kit")), 0);
    // The remaining row is the one under "Other"; the three of Starter are gone.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM KitItems")), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Item")), 4);
    EXPECT_EQ(kitName()->count(), 0);
}

INSTANTIATE_DB_TEST(KitEntryTest);
