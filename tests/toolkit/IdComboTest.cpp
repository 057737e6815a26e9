// The pick-only list with its hidden ID twin: fills, picks from code and by the user, the
// pick handler raised exactly once per pick, the key hook of the type-ahead, refills that keep
// what did not change, and lists of many entries.
#include "toolkit/IdCombo.h"
#include "support/QtText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using toolkit::IdCombo;

using testsupport::s;

namespace {

// Tests the pick-only list: its fills, its IDs, its Click signal, its key hook, and refills and
// searches of long lists. The fixture connects Click before it fills the list, so a pick raised by
// the fill itself would be recorded. It then holds (Add New Vendor) without an ID at index 0 and
// four vendors at 1 to 4, two of them named Acme with the IDs 12 and 30. Tests that choose an
// entry as preparation clear the recorded picks before the step they check. The later tests build
// their own lists, with up to 20000 generated entries.
class IdComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        combo = std::make_unique<IdCombo>();
        combo->setObjectName(s("cmbVendor"));
        QObject::connect(combo.get(), &IdCombo::Click, combo.get(), [this] { picks << combo->ListIndex(); });
        // One loop fills the texts and their IDs, as the windows do.
        const QList<QPair<QString, qint64>> vendors = {{s("Acme"), 12}, {s("Bolt Co"), 7}, {s("Acme"), 30}, {s("Cable"), 4}};
        combo->AddItem(s("(Add New Vendor)"));
        for (const auto& v : vendors)
            combo->AddItem(v.first, v.second);
    }

    std::unique_ptr<IdCombo> combo;
    QList<int> picks;  // ListIndex at each Click
};

}  // namespace

TEST_F(IdComboTest, AFillChoosesNothingAndRaisesNothing)
{
    EXPECT_EQ(combo->ListCount(), 5);
    // A plain QComboBox makes the first entry added to an empty list its current one; this list
    // has to suppress that.
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_EQ(combo->Text(), QString());
    EXPECT_TRUE(picks.isEmpty());

    combo->setListIndex(2);
    combo->Clear();
    // Forgets the pick made as preparation, so what is recorded from here on comes from the
    // refill.
    picks.clear();
    combo->AddItem(s("Zinc"), 1);
    EXPECT_EQ(combo->ListIndex(), -1) << "a refill after a choice chooses nothing either";
    EXPECT_TRUE(picks.isEmpty());
}

TEST_F(IdComboTest, TheTwinHoldsEachEntrysIdAtTheSameIndex)
{
    EXPECT_EQ(combo->IdAt(2), 7);
    EXPECT_EQ(combo->IdTextAt(2), s("7"));
    EXPECT_EQ(combo->IdTextAt(0), QString()) << "an entry without an ID";
    EXPECT_EQ(combo->IdAt(0), 0);
    // Index 9 lies past the last entry, 4, and gives an empty text like an entry without an ID.
    EXPECT_EQ(combo->IdTextAt(9), QString());
    EXPECT_EQ(combo->IndexOfId(30), 3);
    // IdAt(0) answers 0 for the entry without an ID, so a search that compared those answers would
    // wrongly find index 0.
    EXPECT_EQ(combo->IndexOfId(0), -1) << "no ID is not the ID 0";
    // Larger than 32 bits can hold (at most 4,294,967,295), so an ID cut to an int on the way
    // would come back changed.
    combo->AddItem(s("Pipe"), QVariant::fromValue<qint64>(5000000000));
    EXPECT_EQ(combo->IdAt(5), 5000000000);
    // Frees index 5, so the next three entries stand at 5 (a text ID), 6 (a real 0) and 7 (NULL).
    combo->RemoveItem(5);
    combo->AddItem(s("New vendor"), s("NEW"));
    combo->AddItem(s("Unlisted"), 0);
    combo->AddItem(s("Deleted"), QVariant(QMetaType::fromType<qint64>()));  // NULL from the database
    EXPECT_EQ(combo->IdTextAt(6), s("0"));
    EXPECT_EQ(combo->IndexOfId(0), 6);
    EXPECT_EQ(combo->IdTextAt(7), QString());
    EXPECT_EQ(combo->IdTextAt(5), s("NEW"));
    // A text ID reads as the number 0, yet the search for 0 above finds index 6, the entry whose
    // ID really is 0.
    EXPECT_EQ(combo->IdAt(5), 0);
    EXPECT_EQ(combo->IndexOfIdText(s("NEW")), 5);
    EXPECT_EQ(combo->CurrentIdText(), QString()) << "nothing chosen, no ID";
}

TEST_F(IdComboTest, APickFromCodeRunsThePickHandlerOnce)
{
    combo->setListIndex(2);
    EXPECT_EQ(picks, QList<int>{2});
    EXPECT_EQ(combo->Text(), s("Bolt Co"));
    EXPECT_EQ(combo->CurrentId(), 7);

    // QComboBox reports a change of index only when the index differs, so this second pick needs a
    // signal of its own.
    combo->setListIndex(2);
    EXPECT_EQ(picks, (QList<int>{2, 2})) << "choosing the chosen entry again is a pick too";

    // Two entries are named Acme, at 1 and 3. A pick by text cannot reach the second one;
    // selectId(30) below does.
    EXPECT_TRUE(combo->selectText(s("Acme")));
    EXPECT_EQ(picks.last(), 1) << "the FIRST of two equal texts";
    EXPECT_EQ(combo->CurrentId(), 12);
    EXPECT_EQ(picks.size(), 3);

    EXPECT_TRUE(combo->selectId(30));
    EXPECT_EQ(picks.last(), 3);
    EXPECT_EQ(picks.size(), 4);

    // QComboBox's own setter, as code holding a QComboBox pointer would use it.
    static_cast<QComboBox*>(combo.get())->setCurrentIndex(4);
    EXPECT_EQ(picks.last(), 4);
    EXPECT_EQ(picks.size(), 5);

    EXPECT_FALSE(combo->selectText(s("acme"))) << "texts compare with letter case";
    // The failed search also drops the choice of index 4 made before it, and without a Click: the
    // count stays at 5.
    EXPECT_EQ(combo->ListIndex(), -1) << "a text not in the list leaves nothing chosen";
    combo->setListIndex(-1);
    EXPECT_EQ(picks.size(), 5) << "emptying the choice is no pick";
}

TEST_F(IdComboTest, AUserPickRunsThePickHandlerOnce)
{
    combo->setListIndex(1);
    picks.clear();
    // The drop-down is closed, so the key moves the choice itself from 1 to 2.
    QTest::keyClick(combo.get(), Qt::Key_Down);
    EXPECT_EQ(picks, QList<int>{2});

    // Picking in the drop-down list, also the entry chosen already.
    combo->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo.get()));
    // The first round changes the choice from 2 to 3; the second picks 3 again, where the index
    // does not change but a pick is still due.
    for (int entry : {3, 3}) {
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        // The middle of the row in the view's own coordinates, which is where the click on the
        // viewport has to land.
        const QPoint at = view->visualRect(view->model()->index(entry, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        // The drop-down must be closed before the next round opens it again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 2000));
    }
    EXPECT_EQ(picks, (QList<int>{2, 3, 3}));
}

TEST_F(IdComboTest, RemovingTheChosenEntryLeavesNothingChosen)
{
    combo->setListIndex(2);
    picks.clear();
    // The entry removed stands before the choice, so Bolt Co moves from 2 to 1. The index changes
    // but the entry does not, and no Click is raised.
    combo->RemoveItem(0);
    EXPECT_EQ(combo->ListIndex(), 1) << "the choice follows its entry";
    EXPECT_EQ(combo->Text(), s("Bolt Co"));
    combo->RemoveItem(1);
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_TRUE(picks.isEmpty());
}

TEST_F(IdComboTest, TypedKeysGoThroughTheKeyHookFirst)
{
    QList<int> keys;
    bool swallow = true;
    // The key comes by reference, so a handler can change it; setting it to 0 swallows the key.
    QObject::connect(combo.get(), &IdCombo::KeyPress, combo.get(), [&](int& keyAscii) {
        keys << keyAscii;
        if (swallow)
            keyAscii = 0;
    });
    QTest::keyClick(combo.get(), Qt::Key_B);
    QTest::keyClick(combo.get(), Qt::Key_Backspace);
    // The hook gets character codes and not Qt key numbers: a small b for the unshifted key, and 8
    // for Backspace.
    EXPECT_EQ(keys, (QList<int>{'b', 8}));
    EXPECT_EQ(combo->ListIndex(), -1) << "a swallowed key does not reach the list";
    EXPECT_TRUE(picks.isEmpty());

    swallow = false;
    QTest::keyClick(combo.get(), Qt::Key_C);
    EXPECT_EQ(combo->Text(), s("Cable")) << "a key let through reaches the list's own search";
    EXPECT_EQ(picks, QList<int>{4});

    // The count stays at three, for b, Backspace and c, so the hook does not see these two keys.
    QTest::keyClick(combo.get(), Qt::Key_Return);
    QTest::keyClick(combo.get(), Qt::Key_Escape);
    EXPECT_EQ(keys.size(), 3) << "Enter and Escape are left to the window";
}

// ---- Refills and long lists ----

namespace {

struct Entries {
    QStringList texts;
    QVariantList ids;
};

// Reads the list back entry by entry, with the IDs as the stored variants, so a refill can be
// compared whole.
Entries listed(const IdCombo& combo)
{
    Entries e;
    for (int i = 0; i < combo.ListCount(); ++i) {
        e.texts << combo.List(i);
        e.ids << combo.itemData(i);
    }
    return e;
}

// A list of many entries: names in order, with twins (the same name, two IDs) here and there.
Entries manyEntries(int count)
{
    Entries e;
    for (int i = 0; i < count; ++i) {
        // i / 2 * 2 rounds down to an even number: 0 and 1 both give Client 000000, 2 and 3 give
        // Client 000002. Six digits with leading zeros keep the names in alphabetical order, and
        // the IDs 100000 + i stay distinct.
        e.texts << QStringLiteral("Client %1").arg(i / 2 * 2, 6, 10, QLatin1Char('0'));
        e.ids << QVariant::fromValue<qint64>(100000 + i);
    }
    return e;
}

}  // namespace

TEST(IdComboRefill, ARefillHoldsExactlyTheNewEntriesWhateverChanged)
{
    const auto entries = [](std::initializer_list<std::pair<const char*, qint64>> list) {
        Entries e;
        for (const auto& [text, id] : list) {
            e.texts << s(text);
            e.ids << QVariant::fromValue<qint64>(id);
        }
        return e;
    };
    const Entries base = entries({{"Acme", 1}, {"Acme", 2}, {"Bolt", 3}, {"Cable", 4}, {"Drum", 5}});
    // The two Acme entries make the name alone insufficient. When the first twin is deleted, ID 2
    // must be the one that stays, and with the twins swapped the texts are equal and just the IDs
    // differ.
    const struct {
        const char* change;
        Entries after;
    } cases[] = {
        {"nothing", base},
        {"one added first", entries({{"Aaron", 9}, {"Acme", 1}, {"Acme", 2}, {"Bolt", 3}, {"Cable", 4}, {"Drum", 5}})},
        {"one added between", entries({{"Acme", 1}, {"Acme", 2}, {"Bolt", 3}, {"Brass", 9}, {"Cable", 4}, {"Drum", 5}})},
        {"one added last", entries({{"Acme", 1}, {"Acme", 2}, {"Bolt", 3}, {"Cable", 4}, {"Drum", 5}, {"Zinc", 9}})},
        {"one deleted", entries({{"Acme", 1}, {"Acme", 2}, {"Cable", 4}, {"Drum", 5}})},
        {"the first twin deleted", entries({{"Acme", 2}, {"Bolt", 3}, {"Cable", 4}, {"Drum", 5}})},
        {"renamed, moving down", entries({{"Acme", 2}, {"Bolt", 3}, {"Cable", 4}, {"Crate", 1}, {"Drum", 5}})},
        {"renamed, moving up", entries({{"Aaron", 5}, {"Acme", 1}, {"Acme", 2}, {"Bolt", 3}, {"Cable", 4}})},
        {"renamed in place", entries({{"Acme", 1}, {"Acme", 2}, {"Bolts", 3}, {"Cable", 4}, {"Drum", 5}})},
        {"twins in the other order", entries({{"Acme", 2}, {"Acme", 1}, {"Bolt", 3}, {"Cable", 4}, {"Drum", 5}})},
        {"all different", entries({{"Xylo", 7}, {"Yarn", 8}})},
        {"emptied", Entries{}},
    };
    for (const auto& c : cases) {
        IdCombo combo;
        QList<int> picks;
        QObject::connect(&combo, &IdCombo::Click, [&] { picks << combo.ListIndex(); });
        combo.setEntries(base.texts, base.ids);
        // Gives the refill a choice to drop. Bolt is still there in several cases, and even then
        // nothing may stay chosen.
        combo.setListIndex(2);
        picks.clear();
        combo.setEntries(c.after.texts, c.after.ids);
        const Entries now = listed(combo);
        EXPECT_EQ(now.texts, c.after.texts) << c.change;
        EXPECT_EQ(now.ids, c.after.ids) << c.change;
        EXPECT_EQ(combo.ListIndex(), -1) << c.change << ": nothing is chosen after a refill";
        EXPECT_TRUE(picks.isEmpty()) << c.change << ": a refill is no pick";
    }

    // Texts without IDs, and a list refilled from empty.
    IdCombo states;
    states.setEntries({s("CA"), s("NY")});
    EXPECT_EQ(states.ListCount(), 2);
    EXPECT_EQ(states.IdTextAt(1), QString());
    states.setEntries({s("CA"), s("NV"), s("NY")});
    EXPECT_EQ(listed(states).texts, (QStringList{s("CA"), s("NV"), s("NY")}));
}

TEST(IdComboRefill, ARefillAfterOneChangeKeepsTheOtherEntriesInPlace)
{
    IdCombo combo;
    Entries e = manyEntries(5000);
    combo.setEntries(e.texts, e.ids);
    // Qt moves a persistent index along with its row when rows are inserted or removed before it,
    // and a model reset invalidates it. Its row after the refill therefore tells how the model was
    // changed.
    const QPersistentModelIndex before(combo.model()->index(10, 0));
    const QPersistentModelIndex after(combo.model()->index(4000, 0));
    // The spies start after the first fill, so they count just what the refill does.
    QSignalSpy resets(combo.model(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(combo.model(), &QAbstractItemModel::rowsRemoved);

    // Entry 2000 renamed so that it moves to the end.
    e.texts.removeAt(2000);
    // The ID moves with its text. The old entries 2001 to 4999 go up one place, and the renamed
    // one lands at 4999.
    const QVariant moved = e.ids.takeAt(2000);
    e.texts << s("Zephyr");
    e.ids << moved;
    combo.setEntries(e.texts, e.ids);

    EXPECT_EQ(listed(combo).texts, e.texts);
    EXPECT_EQ(listed(combo).ids, e.ids);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 0) << "the run of changed entries is rewritten, not removed and added";
    EXPECT_EQ(before.row(), 10) << "an entry before the change stays where it was";
    // Removing row 2000 would have moved this index to 3999. It stays at 4000, where the refill
    // has written the next entry's text and ID.
    EXPECT_EQ(after.row(), 4000);
}

TEST(IdComboLongList, SearchesFindWhatAnOrdinaryListFinds)
{
    // The same entries in an ordinary list are the reference.
    const QStringList texts = {s("Bolts"), s("bolts"), s("Brackets"), s("BOLTS co"), s("Cable"), s("bolts")};
    IdCombo combo;
    combo.setEntries(texts);
    QComboBox reference;
    reference.addItems(texts);
    // The texts differ mainly in letter case, so the flags decide the row: bolts matched exactly
    // is row 1, while BOLTS as a fixed string without regard to case is row 0. Some searches find
    // nothing, which must agree as well.
    const struct {
        const char* text;
        Qt::MatchFlags flags;
    } searches[] = {
        {"bolts", Qt::MatchExactly},
        {"bolts", Qt::MatchExactly | Qt::MatchCaseSensitive},
        {"BOLTS", Qt::MatchFixedString},
        {"BOLTS", Qt::MatchFixedString | Qt::MatchCaseSensitive},
        {"bolts c", Qt::MatchStartsWith},
        {"Bolts", Qt::MatchStartsWith | Qt::MatchCaseSensitive},
        {"br", Qt::MatchStartsWith},
        {"x", Qt::MatchStartsWith},
        {"", Qt::MatchStartsWith},
        {"able", Qt::MatchContains},
        {"s", Qt::MatchEndsWith},
    };
    for (const auto& search : searches)
        EXPECT_EQ(combo.findText(s(search.text), search.flags), reference.findText(s(search.text), search.flags))
            << search.text << " " << int(search.flags);
    // Searches from a later entry, with and without wrapping round.
    for (const Qt::MatchFlags flags : {Qt::MatchFlags(Qt::MatchStartsWith), Qt::MatchStartsWith | Qt::MatchWrap}) {
        // A hit count of -1 asks for all matches. From row 3 they are rows 3 and 5; with wrapping,
        // rows 0 and 1 follow. The loop below compares place by place, so the order has to match
        // too.
        const QModelIndexList found = combo.model()->match(combo.model()->index(3, 0), Qt::DisplayRole, s("bolts"), -1, flags);
        const QModelIndexList expected =
            reference.model()->match(reference.model()->index(3, 0), Qt::DisplayRole, s("bolts"), -1, flags);
        ASSERT_EQ(found.size(), expected.size());
        for (int i = 0; i < found.size(); ++i)
            EXPECT_EQ(found.at(i).row(), expected.at(i).row());
    }
}

TEST(IdComboLongList, ALongListIsAsWideAsItsWidestTextAndDropsDownAtTheChoice)
{
    IdCombo combo;
    Entries e = manyEntries(20000);
    // The widest text is not the one with the most characters.
    e.texts[7000] = s("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    e.texts[9000] = s("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii");
    combo.setEntries(e.texts, e.ids);
    QList<int> picks;
    QObject::connect(&combo, &IdCombo::Click, [&] { picks << combo.ListIndex(); });
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    const int wide = combo.fontMetrics().boundingRect(e.texts[7000]).width();
    // Strictly wider than the text alone, since the box also has to fit its frame and arrow.
    EXPECT_GT(combo.sizeHint().width(), wide);
    // With the minimum as large as the hint, a layout has no reason to squeeze the box below its
    // widest text.
    EXPECT_EQ(combo.minimumSizeHint(), combo.sizeHint());

    combo.setListIndex(15000);
    picks.clear();
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // The open list starts at the chosen entry, far from the top; without that the user would have
    // to scroll through 15000 rows.
    EXPECT_EQ(view->currentIndex().row(), 15000);
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())))
        << "the chosen entry is in sight";
    EXPECT_LE(view->window()->height(), combo.screen()->availableGeometry().height());

    // A click on the first row in sight picks it.
    const QModelIndex shown = view->indexAt(QPoint(2, 2));
    ASSERT_TRUE(shown.isValid());
    // The clicked row has to differ from the choice, or the pick could not be told from the entry
    // already chosen.
    ASSERT_NE(shown.row(), 15000);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(shown).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 2000));
    EXPECT_EQ(picks, QList<int>{shown.row()});
    // The IDs are 100000 plus the row, so a pick that mixed up rows would show here.
    EXPECT_EQ(combo.CurrentId(), e.ids[shown.row()].toLongLong());

    // Emptied and filled short again, it is an ordinary list.
    combo.setEntries({s("Acme"), s("Bolt")});
    // QWidget::style() answers the application's style unless the widget was given one, so
    // equality shows that the short list has none of its own.
    EXPECT_EQ(combo.style(), QApplication::style());
}

TEST(IdComboLongList, ALongDropDownHasAScrollBarToReachEveryEntry)
{
    // Windows hook the list's view (the type-ahead does) before they fill it, or fill it first.
    for (const bool viewFirst : {true, false}) {
        SCOPED_TRACE(viewFirst ? "view set up before the fill" : "filled first");
        IdCombo combo;
        // Asking for view() makes the view exist before there are entries, so a set-up made for a
        // long list has to work on a view already in use.
        if (viewFirst)
            combo.view()->installEventFilter(&combo);
        const Entries e = manyEntries(5000);
        combo.setEntries(e.texts, e.ids);
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
        combo.showPopup();
        QAbstractItemView* view = combo.view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        EXPECT_TRUE(view->verticalScrollBar()->isVisible());
        // A maximum above 0 means there are rows beyond the visible part that the bar can scroll
        // to.
        EXPECT_EQ(view->verticalScrollBar()->maximum() > 0, true);
        combo.hidePopup();
    }
}

TEST(IdComboLongList, IdsAreFoundByNumberAndByText)
{
    IdCombo combo;
    Entries e = manyEntries(3000);
    // These come after the 3000 generated entries, at 3000, 3001 and 3002, with a text, a plain
    // int and a NULL as their IDs.
    e.texts << s("(Add New Customer)") << s("Int ID") << s("Missing");
    e.ids << s("NEW") << QVariant(int(77)) << QVariant(QMetaType::fromType<qint64>());
    combo.setEntries(e.texts, e.ids);
    EXPECT_EQ(combo.IndexOfId(100000), 0);
    EXPECT_EQ(combo.IndexOfId(102999), 2999);
    // The ID was stored as an int while the others are 64-bit; the search goes by value, not by
    // the stored type.
    EXPECT_EQ(combo.IndexOfId(77), 3001);
    EXPECT_EQ(combo.IndexOfId(0), -1) << "no ID is not the ID 0";
    EXPECT_EQ(combo.IndexOfIdText(s("NEW")), 3000);
    // A numeric ID is also found by its digits: 102999 is 100000 + 2999.
    EXPECT_EQ(combo.IndexOfIdText(s("102999")), 2999);
    // Rows 1500 and 1501 have the same name, and the ID 101500 belongs to the first of them.
    EXPECT_TRUE(combo.selectId(101500));
    EXPECT_EQ(combo.Text(), e.texts[1500]);
}
