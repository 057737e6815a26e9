// Type-ahead in drop-down lists, driven by keys at set times of an injected clock.
#include "toolkit/EntryWindow.h"
#include "toolkit/IdCombo.h"
#include "session/MainMod.h"
#include "toolkit/TypeAhead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class TypeAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MainMod::ResetGlobals();
        MainMod::g_KeyPressDelay = 1.0;
        m_previousClock = toolkit::setTypeAheadClock([this] { return m_now; });
        m_first = makeList({"Bolts", "Brackets", "Cable"});
        m_second = makeList({"Bolts", "Brackets", "Cable"});
    }
    void TearDown() override
    {
        toolkit::setTypeAheadClock(std::move(m_previousClock));
        MainMod::ResetGlobals();
    }

    std::unique_ptr<QComboBox> makeList(std::initializer_list<const char*> entries, bool editable = false)
    {
        auto combo = std::make_unique<QComboBox>();
        combo->setEditable(editable);
        for (const char* e : entries)
            combo->addItem(QString::fromLatin1(e));
        combo->setCurrentIndex(-1);
        toolkit::attachTypeAhead(combo.get());
        return combo;
    }

    // A key typed into the list at the given time (seconds since midnight). A list that takes
    // text gets its keys in its edit box.
    static QWidget* target(QComboBox* combo) { return combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo; }
    void type(QComboBox* combo, double at, QChar key)
    {
        m_now = at;
        QTest::keyClick(target(combo), key.toLatin1());
    }
    void type(QComboBox* combo, double at, Qt::Key key)
    {
        m_now = at;
        QTest::keyClick(target(combo), key);
    }

    double m_now = 36000.0;
    toolkit::TypeAheadClock m_previousClock;
    std::unique_ptr<QComboBox> m_first;
    std::unique_ptr<QComboBox> m_second;
};

TEST_F(TypeAheadTest, QuickKeysExtendTheSearch)
{
    QComboBox* list = m_first.get();
    type(list, 100.0, 'b');
    EXPECT_EQ(list->currentText(), QStringLiteral("Bolts"));
    type(list, 100.3, 'r');
    EXPECT_EQ(list->currentText(), QStringLiteral("Brackets"));
    EXPECT_EQ(MainMod::g_TypeAheadState.SearchText, QStringLiteral("br"));
    // Without regard to case.
    type(list, 100.5, 'A');
    EXPECT_EQ(list->currentText(), QStringLiteral("Brackets"));
    EXPECT_EQ(MainMod::g_TypeAheadState.SearchText, QStringLiteral("brA"));
}

TEST_F(TypeAheadTest, APauseOfTheDelayStartsANewSearch)
{
    QComboBox* list = m_first.get();
    type(list, 100.0, 'b');
    type(list, 101.0, 'r');  // exactly the delay: a new search for "r", which nothing matches
    EXPECT_EQ(list->currentText(), QStringLiteral("Bolts"));
    EXPECT_EQ(MainMod::g_TypeAheadState.SearchText, QStringLiteral("r"));
    type(list, 102.5, 'c');
    EXPECT_EQ(list->currentText(), QStringLiteral("Cable"));

    // The pause counts from the end of the previous key: a slow typist stays in one search.
    type(list, 200.0, 'b');
    type(list, 200.9, 'r');
    type(list, 201.8, 'a');
    EXPECT_EQ(MainMod::g_TypeAheadState.SearchText, QStringLiteral("bra"));
    EXPECT_EQ(list->currentText(), QStringLiteral("Brackets"));
}

TEST_F(TypeAheadTest, AKeyInAnotherListStartsANewSearchThere)
{
    type(m_first.get(), 100.0, 'b');
    type(m_second.get(), 100.1, 'c');
    EXPECT_EQ(m_second->currentText(), QStringLiteral("Cable"));
    EXPECT_EQ(m_first->currentText(), QStringLiteral("Bolts"));
    EXPECT_EQ(MainMod::g_TypeAheadState.SearchText, QStringLiteral("c"));
    // And back in the first list it starts again too.
    type(m_first.get(), 100.2, 'r');
    EXPECT_EQ(MainMod::g_TypeAheadState.SearchText, QStringLiteral("r"));
    EXPECT_EQ(m_first->currentText(), QStringLiteral("Bolts"));
}

TEST_F(TypeAheadTest, AFailedSearchKeepsFailingUntilAPause)
{
    QComboBox* list = m_first.get();
    type(list, 100.0, 'c');
    type(list, 100.2, 'x');  // "cx": nothing
    type(list, 100.4, 'b');  // "cxb": still nothing, though "b" alone would match
    EXPECT_EQ(list->currentText(), QStringLiteral("Cable"));
    type(list, 102.0, 'b');
    EXPECT_EQ(list->currentText(), QStringLiteral("Bolts"));
}

TEST_F(TypeAheadTest, BackspaceIsAppendedAndNeverShortensTheSearch)
{
    QComboBox* list = m_first.get();
    type(list, 100.0, 'b');
    type(list, 100.1, 'r');
    type(list, 100.2, Qt::Key_Backspace);
    EXPECT_EQ(MainMod::g_TypeAheadState.SearchText, QStringLiteral("br\b"));
    type(list, 100.3, 'a');
    EXPECT_EQ(list->currentText(), QStringLiteral("Brackets"));
    EXPECT_EQ(MainMod::g_TypeAheadState.SearchText, QStringLiteral("br\ba"));
}

TEST_F(TypeAheadTest, WithoutADelayOnlyTheLastKeyCounts)
{
    MainMod::g_KeyPressDelay = 0.0;  // no company row yet
    QComboBox* list = m_first.get();
    type(list, 100.0, 'b');
    type(list, 100.0, 'r');
    EXPECT_EQ(MainMod::g_TypeAheadState.SearchText, QStringLiteral("r"));
    EXPECT_EQ(list->currentText(), QStringLiteral("Bolts"));
    type(list, 100.0, 'c');
    EXPECT_EQ(list->currentText(), QStringLiteral("Cable"));
}

TEST_F(TypeAheadTest, TheFirstKeyAfterMidnightStartsANewSearch)
{
    QComboBox* list = m_first.get();
    type(list, 86399.8, 'b');
    type(list, 0.1, 'r');  // the clock went round; the previous key was not a moment ago
    EXPECT_EQ(MainMod::g_TypeAheadState.SearchText, QStringLiteral("r"));
}

TEST_F(TypeAheadTest, TheKeyNeverReachesTheList)
{
    // A list's own keyboard search would take "b" then "r" as "br" and pick Brackets.
    QComboBox* list = m_first.get();
    type(list, 100.0, 'b');
    type(list, 105.0, 'r');
    EXPECT_EQ(list->currentText(), QStringLiteral("Bolts"));

    // Nor does a typed character enter the text of a list that takes text.
    auto editable = makeList({"Bolts", "Brackets", "Cable"}, true);
    type(editable.get(), 300.0, 'b');
    type(editable.get(), 300.1, 'r');
    EXPECT_EQ(editable->lineEdit()->text(), QStringLiteral("Brackets"));
    type(editable.get(), 300.2, 'z');
    EXPECT_EQ(editable->lineEdit()->text(), QStringLiteral("Brackets"));

    // Called directly, the key code comes back as 0.
    int key = 'c';
    toolkit::ComboTypeAhead(list, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(list->currentText(), QStringLiteral("Cable"));
}

TEST_F(TypeAheadTest, SelectingByTypeAheadActsAsAMouseChoice)
{
    QComboBox* list = m_first.get();
    QSignalSpy activated(list, &QComboBox::activated);
    QSignalSpy changed(list, &QComboBox::currentIndexChanged);
    type(list, 100.0, 'b');
    type(list, 100.1, 'o');  // "bo": Bolts again, already selected
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 0);
    EXPECT_EQ(activated.at(1).at(0).toInt(), 0);
    EXPECT_EQ(changed.count(), 1);
    type(list, 100.2, 'x');  // no match: no choice is made
    EXPECT_EQ(activated.count(), 2);
}

TEST_F(TypeAheadTest, APickOnlyListRaisesClickOnceForEveryFoundEntry)
{
    toolkit::IdCombo list;
    list.AddItem(QStringLiteral("Bolts"), 11);
    list.AddItem(QStringLiteral("Brackets"), 12);
    list.AddItem(QStringLiteral("Cable"), 13);
    toolkit::attachTypeAhead(&list);
    QList<qint64> clicked;  // the ID the window's click handler reads from the twin
    QObject::connect(&list, &toolkit::IdCombo::Click, [&] { clicked << list.CurrentId(); });
    type(&list, 100.0, 'b');
    type(&list, 100.1, 'o');  // Bolts again
    type(&list, 100.2, 'x');  // nothing found: no Click
    type(&list, 105.0, 'b');
    type(&list, 105.1, 'r');
    QApplication::processEvents();
    EXPECT_EQ(clicked, (QList<qint64> {11, 11, 11, 12}));
    EXPECT_EQ(list.Text(), QStringLiteral("Brackets"));
}

TEST_F(TypeAheadTest, KeysTypedIntoTheOpenPopupSearchToo)
{
    QComboBox* list = m_first.get();
    list->show();
    list->showPopup();
    ASSERT_TRUE(list->view()->isVisible());
    m_now = 100.0;
    QTest::keyClick(list->view(), 'b');
    m_now = 100.1;
    QTest::keyClick(list->view(), 'r');
    EXPECT_EQ(list->currentText(), QStringLiteral("Brackets"));
    EXPECT_EQ(list->view()->currentIndex().row(), 1);
    list->hidePopup();
}

TEST_F(TypeAheadTest, FocusAndNavigationKeysKeepTheirMeaning)
{
    QComboBox* list = m_first.get();
    type(list, 100.0, 'c');
    type(list, 100.1, Qt::Key_Tab);
    type(list, 100.2, Qt::Key_Return);
    type(list, 100.3, Qt::Key_Escape);
    type(list, 100.4, Qt::Key_Up);  // the list's own arrow keys still move the selection
    EXPECT_EQ(MainMod::g_TypeAheadState.SearchText, QStringLiteral("c"));
    EXPECT_EQ(list->currentText(), QStringLiteral("Brackets"));
}

// Every list finds a name as the database's name comparisons find it: both texts folded as the
// name key folds them (db::foldName: each letter lowered one for one, "İ" to "i", a capital
// sigma to "σ", "ß" and "ς" kept), in a list with type-ahead, in a pick-only list with it, and
// in a pick-only list's own search by the first letters (a list without type-ahead).
TEST_F(TypeAheadTest, EveryListFindsANameAsTheDatabaseComparesNames)
{
    const QStringList entries = {QStringLiteral("Ankara"), QStringLiteral("İstanbul"), QStringLiteral("İzmir"),
                                 QStringLiteral("Straße"), QStringLiteral("STRASSE"),  QStringLiteral("Σοφία"),
                                 QStringLiteral("ΟΔΟΣ"),   QStringLiteral("Bolts"),    QStringLiteral("Brackets")};
    const struct {
        const char* typed;
        const char* found;  // nullptr: nothing found, nothing chosen
    } cases[] = {
        {"istanbul", "İstanbul"},
        {"İST", "İstanbul"},
        {"izm", "İzmir"},
        {"straß", "Straße"},
        {"STRAẞ", "Straße"},    // the capital sharp s lowers to "ß"
        {"strass", "STRASSE"},  // "ß" is not "ss"
        {"σοφ", "Σοφία"},
        {"ΣΟΦΊ", "Σοφία"},
        {"οδοσ", "ΟΔΟΣ"},
        {"ς", nullptr},  // a final sigma is a letter of its own, as in every lookup
        {"BR", "Brackets"},
        {"bo", "Bolts"},
        {"x", nullptr},
    };
    // A key typed into a list as the keyboard sends it, its character as the key's text.
    const auto typeText = [this](QComboBox* combo, const QString& text) {
        for (const QChar c : text) {
            m_now += 0.1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target(combo), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target(combo), &release);
        }
    };
    const struct {
        const char* list;
        std::function<std::unique_ptr<QComboBox>()> make;
    } lists[] = {
        {"list with type-ahead",
         [&] {
             auto combo = std::make_unique<QComboBox>();
             combo->addItems(entries);
             combo->setCurrentIndex(-1);
             toolkit::attachTypeAhead(combo.get());
             return combo;
         }},
        {"pick-only list with type-ahead",
         [&] {
             auto combo = std::make_unique<toolkit::IdCombo>();
             toolkit::fillList(combo.get(), entries);
             toolkit::attachTypeAhead(combo.get());
             return std::unique_ptr<QComboBox>(std::move(combo));
         }},
        {"pick-only list's own search",
         [&] {
             auto combo = std::make_unique<toolkit::IdCombo>();
             toolkit::fillList(combo.get(), entries);
             return std::unique_ptr<QComboBox>(std::move(combo));
         }},
    };
    for (const auto& l : lists) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(l.list) + ", typed " + c.typed);
            m_now += 10;  // a new search
            const std::unique_ptr<QComboBox> combo = l.make();
            typeText(combo.get(), QString::fromUtf8(c.typed));
            EXPECT_EQ(combo->currentText().toStdString(), c.found ? c.found : "");
        }
    }
}

}  // namespace
