// The pick-only list with its hidden ID twin: fills, picks from code and by the user, the
// pick handler raised exactly once per pick, and the key hook of the type-ahead.
#include "shell/toolkit/IdCombo.h"
#include "support/QtText.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using shell::IdCombo;

using testsupport::s;

namespace {

// Each test starts from a fresh list of five entries, and the expected indexes are counted from
// it: 0 "(Add New Vendor)" without an ID, 1 Acme with 12, 2 Bolt Co with 7, 3 Acme with 30, 4
// Cable with 4. The two equal texts with different IDs show whether a lookup goes by text or by
// ID.
class IdComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        combo = std::make_unique<IdCombo>();
        combo->setObjectName(s("cmbVendor"));
        // Connected before the fill, so a Click raised by AddItem would show up in picks. The
        // handler reads ListIndex itself, which proves that the new choice is already in place
        // when Click is raised.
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
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_EQ(combo->Text(), QString());
    EXPECT_TRUE(picks.isEmpty());

    combo->setListIndex(2);
    combo->Clear();
    // Drops the pick that setListIndex(2) made, so the check below sees only what the refill
    // raises.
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
    EXPECT_EQ(combo->IdTextAt(9), QString());
    EXPECT_EQ(combo->IndexOfId(30), 3);
    EXPECT_EQ(combo->IndexOfId(0), -1) << "no ID is not the ID 0";
    // 5000000000 does not fit in 32 bits, so this fails if an ID is narrowed to int on its way in
    // or out.
    combo->AddItem(s("Pipe"), QVariant::fromValue<qint64>(5000000000));
    EXPECT_EQ(combo->IdAt(5), 5000000000);
    // Takes the entry at 5 out again, so that the next three land at 5, 6 and 7.
    combo->RemoveItem(5);
    combo->AddItem(s("New vendor"), s("NEW"));
    combo->AddItem(s("Unlisted"), 0);
    combo->AddItem(s("Deleted"), QVariant(QMetaType::fromType<qint64>()));  // NULL from the database
    EXPECT_EQ(combo->IdTextAt(6), s("0"));
    EXPECT_EQ(combo->IndexOfId(0), 6);
    EXPECT_EQ(combo->IdTextAt(7), QString());
    EXPECT_EQ(combo->IdTextAt(5), s("NEW"));
    // A text ID that is no number reads as 0 through IdAt, the same as an entry without an ID;
    // only IdTextAt tells them apart.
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

    combo->setListIndex(2);
    EXPECT_EQ(picks, (QList<int>{2, 2})) << "choosing the chosen entry again is a pick too";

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
    EXPECT_EQ(combo->ListIndex(), -1) << "a text not in the list leaves nothing chosen";
    combo->setListIndex(-1);
    // Still five, so neither the failed selectText nor setListIndex(-1) raised Click, although
    // both end with nothing chosen.
    EXPECT_EQ(picks.size(), 5) << "emptying the choice is no pick";
}

TEST_F(IdComboTest, AUserPickRunsThePickHandlerOnce)
{
    combo->setListIndex(1);
    picks.clear();
    // Down moves the choice from 1 to 2 while the list is closed.
    QTest::keyClick(combo.get(), Qt::Key_Down);
    EXPECT_EQ(picks, QList<int>{2});

    // Picking in the drop-down list, also the entry chosen already.
    combo->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo.get()));
    for (int entry : {3, 3}) {
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        // The drop-down is a window of its own; the entry's position and the click are only
        // dependable once it is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        const QPoint at = view->visualRect(view->model()->index(entry, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        // Waits for the list to close, so the second round opens it afresh instead of clicking
        // into one that is still closing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 2000));
    }
    EXPECT_EQ(picks, (QList<int>{2, 3, 3}));
}

TEST_F(IdComboTest, RemovingTheChosenEntryLeavesNothingChosen)
{
    combo->setListIndex(2);
    picks.clear();
    // Entry 0 lies before the chosen one, so the choice moves from 2 to 1 without a Click.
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
    // The key arrives by reference, and setting it to 0 swallows it.
    QObject::connect(combo.get(), &IdCombo::KeyPress, combo.get(), [&](int& keyAscii) {
        keys << keyAscii;
        if (swallow)
            keyAscii = 0;
    });
    QTest::keyClick(combo.get(), Qt::Key_B);
    QTest::keyClick(combo.get(), Qt::Key_Backspace);
    EXPECT_EQ(keys, (QList<int>{'b', 8}));
    EXPECT_EQ(combo->ListIndex(), -1) << "a swallowed key does not reach the list";
    EXPECT_TRUE(picks.isEmpty());

    swallow = false;
    // Cable is the only entry that starts with C, so the search lands on index 4.
    QTest::keyClick(combo.get(), Qt::Key_C);
    EXPECT_EQ(combo->Text(), s("Cable")) << "a key let through reaches the list's own search";
    EXPECT_EQ(picks, QList<int>{4});

    QTest::keyClick(combo.get(), Qt::Key_Return);
    QTest::keyClick(combo.get(), Qt::Key_Escape);
    EXPECT_EQ(keys.size(), 3) << "Enter and Escape are left to the window";
}
