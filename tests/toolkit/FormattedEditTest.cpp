// Formatted boxes show their raw text through the display format while unfocused and keep
// text() raw; select-all on focus; Enter and Escape of the toolkit's widgets reach the window.
#include "toolkit/ChildWindow.h"
#include "support/QtText.h"
#include "grid/FlexGrid.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/IdCombo.h"
#include "text/Numbers.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using toolkit::FormattedEdit;
namespace formats = text::formats;

using testsupport::s;

namespace {

// Tests the formatted box, the select-all on focus and the way Enter and Escape travel from a
// widget to its window's buttons. The fixture shows a window with a formatted box and a plain one
// and starts with the focus in the plain one, so that moving the focus switches the first between
// formatted and raw display. Selections that may come only after the event loop has run are
// awaited here for up to two seconds. The key test opens a child window of its own that counts the
// clicks of its default and cancel buttons.
bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 2000);
}

// Two boxes in a shown window, so that the focus can move between them.
class FormattedEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        money = new FormattedEdit(formats::Money, window.get());
        money->setObjectName(s("txtFreight"));
        other = new QLineEdit(window.get());
        layout->addWidget(money);
        layout->addWidget(other);
        window->show();
        // hasFocus() is true only in the active window, so the focus checks would fail before this
        // point.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        other->setFocus();
        ASSERT_TRUE(other->hasFocus());
    }

    // Owns both boxes through Qt's parent link; the two raw pointers are valid as long as this
    // window lives.
    std::unique_ptr<QWidget> window;
    FormattedEdit* money = nullptr;
    QLineEdit* other = nullptr;
};

}  // namespace

TEST_F(FormattedEditTest, ShowsTheFormatUnfocusedAndTheRawTextFocused)
{
    money->setText(s("-1234.5"));
    EXPECT_EQ(money->shownText(), s("($1,234.50)"));
    // QLineEdit::text() is not virtual, so a call through the base class shows that the raw text
    // is what the box really stores.
    EXPECT_EQ(static_cast<QLineEdit*>(money)->text(), s("-1234.5")) << "text() is raw, also through QLineEdit";

    money->setFocus();
    ASSERT_TRUE(money->hasFocus());
    EXPECT_EQ(money->shownText(), s("-1234.5"));
    // Puts the caret behind the last digit and drops a selection if there is one, so the 0 is
    // added to the text instead of replacing it.
    QTest::keyClick(money, Qt::Key_End);
    QTest::keyClicks(money, s("0"));
    EXPECT_EQ(money->text(), s("-1234.50"));

    other->setFocus();
    EXPECT_EQ(money->shownText(), s("($1,234.50)"));
    // Both -1234.5 and -1234.50 show as ($1,234.50), but the typed zero stays: formatting on
    // leaving does not rewrite the raw text.
    EXPECT_EQ(money->text(), s("-1234.50"));
    // Renders the unfocused box into a pixmap, which runs its painting with the formatted text.
    EXPECT_FALSE(money->grab().isNull());

    struct Case {
        const QString& format;
        const char* raw;
        const char* shown;
    };
    // A raw text that does not suit the format shows unchanged: the phone number with an
    // extension, and abc as money. An empty text stays empty instead of showing a zero amount.
    const Case cases[] = {
        {formats::Phone, "5551234567", "(555) 123-4567"},
        {formats::Phone, "555-1234 ext 9", "555-1234 ext 9"},
        {formats::Rate, "0.08", "8.0%"},
        {formats::Percent, "0.0825", "8.25%"},
        {formats::Money, "abc", "abc"},
        {formats::Money, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        money->setDisplayFormat(c.format);
        money->setText(s(c.raw));
        EXPECT_EQ(money->shownText(), s(c.shown));
        EXPECT_EQ(money->text(), s(c.raw));
    }
}

TEST_F(FormattedEditTest, TakesFreeTextOfAtMost64Characters)
{
    EXPECT_EQ(money->maxLength(), 64);
    EXPECT_TRUE(money->inputMask().isEmpty());
    // Unlike setTypingLimit, maxLength also cuts what code sets: 80 nines become 64.
    money->setText(QString(80, u'9'));
    EXPECT_EQ(money->text().size(), 64);
}

TEST_F(FormattedEditTest, SelectAllOnFocusWhereAsked)
{
    auto* notes = new QPlainTextEdit(window.get());
    window->layout()->addWidget(notes);
    money->setText(s("12.5"));
    notes->setPlainText(s("fragile\nkeep dry"));
    toolkit::setSelectAllOnFocus(money);
    toolkit::setSelectAllOnFocus(notes);
    toolkit::setSelectAllOnFocus(money);  // twice is once

    money->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(waitUntil([&] { return money->selectedText() == s("12.5"); }));
    notes->setFocus(Qt::TabFocusReason);
    // Lengths are compared because QTextCursor::selectedText() gives U+2029 where the plain text
    // has a line break; both are 16 characters long.
    EXPECT_TRUE(waitUntil([&] { return notes->textCursor().selectedText().size() == notes->toPlainText().size(); }));

    // A click: the box is selected once the click is done.
    QTest::mouseClick(money, Qt::LeftButton, {}, QPoint(4, money->height() / 2));
    EXPECT_TRUE(waitUntil([&] { return money->selectedText() == s("12.5"); }));

    other->setText(s("not asked"));
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(4, other->height() / 2));
    // That nothing happens cannot be polled for, so a short fixed wait gives a late selection time
    // to show.
    QTest::qWait(20);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_TRUE(other->selectedText().isEmpty()) << "a box that is not asked selects nothing";

    toolkit::setSelectAllOnFocus(money, false);
    // Clears what the earlier click selected, so that a selection found below could only come from
    // the new click.
    money->deselect();
    QTest::mouseClick(money, Qt::LeftButton, {}, QPoint(4, money->height() / 2));
    QTest::qWait(20);
    EXPECT_TRUE(money->hasFocus());
    EXPECT_TRUE(money->selectedText().isEmpty());
}

// Focus that comes back with the window (after a message box) leaves the typing as it is, so
// the next key adds to it instead of replacing it; moving into the box selects it.
TEST_F(FormattedEditTest, FocusBackFromAMessageKeepsTheTypedText)
{
    toolkit::setSelectAllOnFocus(money);
    money->setText(s("O'Brien"));
    money->setFocus(Qt::OtherFocusReason);
    money->setCursorPosition(money->text().size());
    // Lets a selection still waiting in the event loop happen now; it is then dropped and the
    // caret put at the end, as after typing.
    QApplication::processEvents();
    money->deselect();
    money->setCursorPosition(money->text().size());

    // Sent straight to the box with the reason Qt gives when a window becomes active again, so no
    // real message box is needed.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(money, &back);
    QApplication::processEvents();
    EXPECT_TRUE(money->selectedText().isEmpty());
    // With the text selected, this key would leave just s.
    QTest::keyClick(money, Qt::Key_S);
    EXPECT_EQ(money->text(), s("O'Briens"));

    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(money, &tab);
    EXPECT_EQ(money->selectedText(), s("O'Briens"));
}

// A text the window loads shows its beginning; typing keeps the caret where the user puts it.
TEST_F(FormattedEditTest, ALoadedTextShowsItsBeginning)
{
    QLineEdit plain;
    toolkit::setTypingLimit(&plain, 50);
    // 54 characters: past the plain box's limit of 50 and within the formatted box's 64, so
    // neither box cuts it.
    const QString longText = s("Northwestern Regional Distribution Center, Building 12");
    for (QLineEdit* box : {static_cast<QLineEdit*>(money), &plain}) {
        box->setText(longText);
        EXPECT_EQ(box->cursorPosition(), 0);
    }
    other->setFocus();
    other->setText(s("typed"));
    QTest::keyClicks(other, s("abc"));
    EXPECT_EQ(other->cursorPosition(), other->text().size());
}

namespace {

// A child window with the toolkit's widgets and a default and a cancel button.
class KeyWindow : public toolkit::ChildWindow {
public:
    KeyWindow()
    {
        auto* layout = new QVBoxLayout(this);
        grid = new grid::FlexGrid(this);
        combo = new toolkit::IdCombo(this);
        box = new FormattedEdit(formats::Money, this);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        for (QWidget* w : std::initializer_list<QWidget*>{grid, combo, box, ok, cancel})
            layout->addWidget(w);
        // Grid and list get an entry each, so the keys are tested on filled widgets.
        grid->FillList({QStringLiteral("Item")}, {{QStringLiteral("Bolt")}});
        combo->AddItem(QStringLiteral("Acme"), 1);
        QObject::connect(ok, &QPushButton::clicked, this, [this] { ++defaults; });
        QObject::connect(cancel, &QPushButton::clicked, this, [this] { ++cancels; });
        setDefaultButton(ok);
        setCancelButton(cancel);
    }
    grid::FlexGrid* grid;
    toolkit::IdCombo* combo;
    FormattedEdit* box;
    int defaults = 0;
    int cancels = 0;
};

}  // namespace

TEST(ToolkitKeys, EnterAndEscapeReachTheWindowsButtons)
{
    toolkit::mdiArea()->show();
    KeyWindow* w = toolkit::openWindow<KeyWindow>();
    for (QWidget* target : std::initializer_list<QWidget*>{w->grid, w->combo, w->box}) {
        SCOPED_TRACE(target->metaObject()->className());
        // The three widgets share one window and its counters, so each is measured from the count
        // before its own keys. Exactly one more also rules out a key that clicks the button twice.
        const int defaults = w->defaults;
        const int cancels = w->cancels;
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(w->defaults, defaults + 1);
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(w->cancels, cancels + 1);
    }
    w->Unload();
}
