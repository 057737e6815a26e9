// The item window: showing, new, save, delete, the price box, and the main window's command.
#include "InventoryFixture.h"

#include "inventory/frmItemEntry.h"
#include "toolkit/FormattedEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace inventorytest;

// Drives the item window through its named controls as a user would, then checks three things
// against each other: what the controls show, which rows the Item table holds and which messages
// were recorded. Every test starts from a freshly opened window over the same two stored items, so
// the expected row counts build on two. The ID label is the main witness of the window's state:
// empty means the next Save adds a row, a number means it updates that row.
class ItemEntryTest : public InventoryFixture {
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so this one has to stop
        // itself before it inserts rows or opens the window.
        if (IsSkipped())
            return;
        widget = insert(s("Item"), {{"Name", "Widget"}, {"Description", "A blue widget"}, {"Price", 12.5}, {"Inactive", 0},
                                    {"LandedCost", 4.25}, {"Image", "w.png"}});
        // No Price is given, so the column stays NULL. The lower-case name matters too: a plain
        // byte order would put "Widget" before "bolt", so the list order expected below shows that
        // case is ignored.
        bolt = insert(s("Item"), {{"Name", "bolt"}, {"Inactive", 1}});
        // Opened after the inserts, because the tests expect both items in the list from the
        // start.
        w = toolkit::openWindow<inventory::frmItemEntry>();
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use w
        // without checking it.
        ASSERT_TRUE(w);
    }

    toolkit::IdCombo* list() const { return control<toolkit::IdCombo>(w, "cmbItem"); }
    QString shownId() const { return control<QLabel>(w, "lblID")->text(); }
    QLineEdit* name() const { return control<QLineEdit>(w, "txtItem"); }
    QPlainTextEdit* description() const { return control<QPlainTextEdit>(w, "txtDescription"); }
    toolkit::FormattedEdit* price() const { return control<toolkit::FormattedEdit>(w, "txtPrice"); }
    QCheckBox* inactive() const { return control<QCheckBox>(w, "chkInactive"); }
    void expectEmpty() const
    {
        EXPECT_EQ(list()->ListIndex(), -1);
        EXPECT_EQ(shownId(), QString());
        EXPECT_EQ(name()->text(), QString());
        EXPECT_EQ(description()->toPlainText(), QString());
        EXPECT_EQ(price()->text(), QString());
        EXPECT_FALSE(inactive()->isChecked());
    }
    qint64 itemCount() const { return count(s("SELECT COUNT(*) FROM Item")); }

    inventory::frmItemEntry* w = nullptr;
    qint64 widget = 0, bolt = 0;
};

TEST_P(ItemEntryTest, OpensEmptyWithEveryItemListedByNameAndShowsAChoice)
{
    EXPECT_EQ(w->windowTitle(), s("Item Entry/Edit"));
    EXPECT_EQ(entries(list()), (QStringList {"bolt", "Widget"})) << "inactive items too, by name";
    expectEmpty();

    list()->selectText(s("Widget"));
    EXPECT_EQ(shownId(), QString::number(widget));
    EXPECT_EQ(name()->text(), s("Widget"));
    EXPECT_EQ(description()->toPlainText(), s("A blue widget"));
    // text() gives the plain value and shownText() the formatted one, so the same price reads as
    // 12.5 here and as $12.50 on the next line.
    EXPECT_EQ(price()->text(), s("12.5"));
    EXPECT_EQ(price()->shownText(), s("$12.50"));
    EXPECT_FALSE(inactive()->isChecked());

    list()->selectText(s("bolt"));
    EXPECT_EQ(shownId(), QString::number(bolt));
    // Widget's 12.5 was in the box a moment ago, so this also shows that a NULL overwrites the
    // previous item's price.
    EXPECT_EQ(price()->text(), QString()) << "a NULL price shows empty";
    EXPECT_TRUE(inactive()->isChecked());
}

TEST_P(ItemEntryTest, NewSaveEditSaveKeepsOneRowAndNewAfterASaveStartsAnother)
{
    click(w, "btnNew");
    name()->setText(s("  Gadget  "));
    description()->setPlainText(s("first"));
    price()->setText(s("3.75"));
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());
    const qint64 gadget = count(s("SELECT ID FROM Item WHERE Name = 'Gadget'"));
    ASSERT_GT(gadget, 0) << "stored without the blanks around it";
    EXPECT_EQ(shownId(), QString::number(gadget));
    EXPECT_EQ(name()->text(), s("  Gadget  ")) << "the box keeps what was typed";
    EXPECT_EQ(entries(list()), (QStringList {"bolt", "Widget"})) << "Save does not refill the list";
    QSqlQuery row = db::exec(conn(), s("SELECT EnteredDate, EnteredBy, Price, Inactive FROM Item WHERE ID = ?"), {gadget});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(db::toDate(row.value(0)), QDate::currentDate());
    EXPECT_EQ(row.value(1).toString(), s("admin"));
    EXPECT_DOUBLE_EQ(db::toNumber(row.value(2)), 3.75);
    EXPECT_EQ(db::toId(row.value(3)), 0);

    description()->setPlainText(s("second"));
    inactive()->setChecked(true);
    click(w, "btnSave");
    // Two rows from SetUp plus Gadget make 3; an insert on the second save would make 4.
    EXPECT_EQ(itemCount(), 3) << "the second save updates the same row";
    EXPECT_EQ(column(s("SELECT Description FROM Item WHERE ID = ?"), {gadget}), QStringList {s("second")});
    EXPECT_EQ(count(s("SELECT Inactive FROM Item WHERE ID = ?"), {gadget}), 1);

    // Nothing is chosen in the list now; New still empties the window.
    click(w, "btnNew");
    expectEmpty();
    // Both kinds of quote would break a statement put together by joining text, so the name must
    // come back exactly as typed.
    name()->setText(s("Bob's \"Best\" Sprocket"));
    click(w, "btnSave");
    EXPECT_EQ(itemCount(), 4) << "a second new item, the first one untouched";
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Item WHERE Name = ?"), {s("Bob's \"Best\" Sprocket")}), 1) << "quotes as typed";
    // Compared as a string in C++, because an SQL comparison may ignore trailing blanks and so
    // could not prove that they were trimmed.
    EXPECT_EQ(column(s("SELECT Name FROM Item WHERE ID = ?"), {gadget}), QStringList {s("Gadget")});
}

TEST_P(ItemEntryTest, ThePriceBoxEmptyStoresZeroAndLettersAreRefused)
{
    // New is not clicked first: a window just opened is already ready for a new item.
    name()->setText(s("Nut"));
    click(w, "btnSave");
    EXPECT_DOUBLE_EQ(db::toNumber(db::scalar(conn(), s("SELECT Price FROM Item WHERE Name = 'Nut'"))), 0.0);
    // Checked apart from the number, since a NULL could also read as 0.
    EXPECT_FALSE(db::scalar(conn(), s("SELECT Price FROM Item WHERE Name = 'Nut'")).isNull());

    click(w, "btnNew");
    name()->setText(s("Washer"));
    price()->setText(s("abc"));
    click(w, "btnSave");
    testsupport::expectOneMessage(messages, s("You must enter a numeric value."), s("Invalid Entry"), toolkit::Icon::None);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Item WHERE Name = 'Washer'")), 0);
    // With the ID still empty and the name still in its box, each later attempt in this test is
    // again a first save of Washer.
    EXPECT_EQ(shownId(), QString());

    // Read as every number box is: a currency sign or a separator out of place is refused as
    // letters are; a price beyond what the column holds is refused by name.
    for (const char* typed : {"$1,250.50", "2,5", "(5)"}) {
        SCOPED_TRACE(typed);
        // The check below expects exactly one message, so those of the previous round have to go
        // first.
        messages.clear();
        price()->setText(s(typed));
        click(w, "btnSave");
        testsupport::expectOneMessage(messages, s("You must enter a numeric value."), s("Invalid Entry"), toolkit::Icon::None);
    }
    messages.clear();
    // Nineteen digits are a valid number but exceed the fifteen allowed before the decimal point,
    // so this reaches the range message instead of the numeric one.
    price()->setText(s("9999999999999999999"));
    click(w, "btnSave");
    testsupport::expectOneMessage(
        messages, s("Default Price is out of range: it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999."),
        s("Invalid Entry"), toolkit::Icon::Exclamation);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Item WHERE Name = 'Washer'")), 0);

    messages.clear();
    // The same digits as the refused "$1,250.50" without the sign, so the sign alone was the
    // reason for that refusal.
    price()->setText(s("1,250.50"));
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty()) << "digit grouping reads";
    EXPECT_DOUBLE_EQ(db::toNumber(db::scalar(conn(), s("SELECT Price FROM Item WHERE Name = 'Washer'"))), 1250.5);
}

TEST_P(ItemEntryTest, RequiredNameAndTypingLimits)
{
    name()->setText(s(""));
    click(w, "btnSave");
    testsupport::expectOneMessage(messages, s("Name is required."), s("Required Fields"), toolkit::Icon::None);
    EXPECT_EQ(itemCount(), 2);

    name()->clear();
    name()->setFocus();
    QTest::keyClicks(name(), QString(60, QLatin1Char('n')));
    EXPECT_EQ(name()->text().size(), 50);
    description()->setFocus();
    // QPlainTextEdit has no length limit of its own, so real key events are sent to exercise the
    // one the window adds: of 510 characters, the last 10 are dropped.
    QTest::keyClicks(description(), QString(510, QLatin1Char('d')));
    EXPECT_EQ(description()->toPlainText().size(), 500);
}

TEST_P(ItemEntryTest, DeleteAsksWithTheNameRemovesOnlyTheItemAndRefillsTheList)
{
    // A row that refers to Widget, to show later that deleting the item leaves it in place.
    insertRow(s("ItemLocation"), {{"ItemID", widget}, {"LocationID", 1}, {"Quantity", 5}});
    list()->selectText(s("Widget"));
    // The answer must be queued before the click, because the question is asked and answered while
    // the click is being handled.
    messages.answerNext(toolkit::Answer::No);
    click(w, "btnDelete");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("Are you sure you want to delete the selected Item: Widget"));
    EXPECT_EQ(messages.last().title, s("Delete Confirmation"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
    EXPECT_EQ(itemCount(), 2) << "No deletes nothing";
    EXPECT_EQ(shownId(), QString::number(widget));

    messages.answerNext(toolkit::Answer::Yes);
    click(w, "btnDelete");
    EXPECT_EQ(itemCount(), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemLocation WHERE ItemID = ?"), {widget}), 1) << "references stay";
    // Unlike Save, Delete refills the list, so the removed item cannot be chosen again.
    EXPECT_EQ(entries(list()), QStringList {s("bolt")});
    expectEmpty();

    messages.clear();
    click(w, "btnDelete");
    EXPECT_TRUE(messages.empty()) << "nothing shown: nothing asked";
}

TEST_P(ItemEntryTest, AnItemShownByAnOpenerIsTheOneSaved)
{
    list()->selectText(s("Widget"));
    // The ID is set first and FillForm then loads that item, without going through the list.
    w->setItemId(bolt);
    w->FillForm();
    EXPECT_EQ(list()->Text(), s("Widget")) << "the list keeps its choice";
    EXPECT_EQ(name()->text(), s("bolt"));
    name()->setText(s("Bolt 10mm"));
    click(w, "btnSave");
    // The list still says Widget, so a Save that went by the list would have renamed the wrong
    // row. Ordering by ID puts Widget first, as it was inserted first.
    EXPECT_EQ(column(s("SELECT Name FROM Item ORDER BY ID")), (QStringList {"Widget", "Bolt 10mm"}));

    w->setItemId(999999);
    w->FillForm();
    // An ID without a row empties the whole window, including the list choice that stayed on
    // Widget until now.
    expectEmpty();
}

TEST_P(ItemEntryTest, SavingAnItemDeletedElsewhereWritesNothingAndSaysSo)
{
    list()->selectText(s("Widget"));
    // Deleted behind the window's back, so it still shows an ID whose row is gone.
    db::exec(conn(), s("DELETE FROM Item WHERE ID = ?"), {widget});
    name()->setText(s("Widget 2"));
    click(w, "btnSave");
    testsupport::expectOneMessage(messages,
                                  s("This item has been deleted at another workstation, so nothing was saved.\n"
                                    "Save again to add it as a new item."),
                                  s("Item Not Found"), toolkit::Icon::Exclamation);
    // Only bolt is left: the save neither updated a row nor quietly inserted a new one.
    EXPECT_EQ(itemCount(), 1);
    // The emptied ID is what lets the next Save add the item as new, as the message promises.
    EXPECT_EQ(shownId(), QString());
}

// TEST_P only defines the bodies; without an instantiation none of them would run.
INSTANTIATE_DB_TEST(ItemEntryTest);
