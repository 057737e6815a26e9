// The six one-list reference windows (ship methods, zones, territories, payment methods,
// container categories, states), as one table of cases, and their main-window commands, on
// both engines.
#include "support/QtText.h"

#include "parties/frmPaymentMethodEntry.h"
#include "parties/frmProductCategoryForContainerEntry.h"
#include "parties/frmShipMethodEntry.h"
#include "parties/frmStateEntry.h"
#include "parties/frmTerritoryEntry.h"
#include "parties/frmZoneEntry.h"
#include "MainWindowScope.h"
#include "support/MessageRecorder.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using testsupport::s;
using partytest::MainWindowScope;

namespace {

// Runs one set of checks over six windows that each edit a single-column list of names. A table
// row holds what differs between the windows, from caption and table name to permission and menu
// command, and the tests loop over those rows instead of having a copy per window. A test calls
// openWith to reset the list and open the window, drives it with type and click, then compares the
// database with the box through stored and entries. The window pointer, the box pointer and the
// message recorder are shared state, so openWith has to come before the helpers that use them.
struct Member {
    const char* window;
    std::function<parties::ReferenceListWindow*()> open;
    const char* caption;
    const char* label;
    const char* box;
    const char* table;
    const char* column;
    const char* permission;
    const char* required;
    const char* deleteQuestion;  // nullptr: no Delete
    void (app::MDI::*command)();
    bool checkedAtOpening;
};

// Rows are filled by position, so a new field in Member needs a value at the same place in each
// row. The order matters too, because the State test picks its row by index. Five captions have
// two spaces before "Entry" and are compared character for character, so tidying the spacing here
// makes the caption check fail.
const Member kMembers[] = {
    {"parties::frmShipMethodEntry", [] { return toolkit::openWindow<parties::frmShipMethodEntry>(); }, "Shipping Method  Entry",
     "Shipping Name", "cmbName", "ShipMethod", "Name", "Ship Method Entry", "Shipping Name is Required.", nullptr,
     &app::MDI::ShipMethodEntry_Click, true},
    {"parties::frmZoneEntry", [] { return toolkit::openWindow<parties::frmZoneEntry>(); }, "Shipping Zone  Entry", "Zone Name", "cmbName",
     "Zone", "Name", "Zone Entry", "Zone Name is Required.", nullptr, &app::MDI::ZoneEntry_Click, false},
    {"parties::frmTerritoryEntry", [] { return toolkit::openWindow<parties::frmTerritoryEntry>(); }, "Territory  Entry", "Territory Name",
     "cmbName", "Territory", "Name", "Territory Entry", "Territory Name is Required.", nullptr,
     &app::MDI::TerritoryEntry_Click, false},
    {"parties::frmPaymentMethodEntry", [] { return toolkit::openWindow<parties::frmPaymentMethodEntry>(); }, "Payment Method  Entry",
     "Payment Name:", "cmbName", "PaymentType", "PaymentType", "Payment Method Entry", "Payment Name is Required.",
     "Are you sure you want to delete this Payment Method?", &app::MDI::PaymentMethodEntry_Click, false},
    {"parties::frmProductCategoryForContainerEntry", [] { return toolkit::openWindow<parties::frmProductCategoryForContainerEntry>(); },
     "Product Category for Container  Entry", "Product Category", "cmbName", "ProductCategoryForContainer",
     "ProductCategory", "ProductCategoryForContainer Entry", "Product Category Name is Required.",
     "Are you sure you want to delete this Product Category?", &app::MDI::ProductCategoryForContainerEntry_Click, false},
    {"parties::frmStateEntry", [] { return toolkit::openWindow<parties::frmStateEntry>(); }, "State Entry", "State Name", "cmbState",
     "State", "State", "State Entry", "State Name is Required.", nullptr, &app::MDI::StateEntry_Click, true},
};

}  // namespace

// The parameter behind TEST_P comes from the base fixture, not from the table: the rows are walked
// inside each test, and SCOPED_TRACE puts the window's class name into a failure so that the row
// can be told.
class ReferenceListTest : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A skip raised in the base SetUp ends that function alone, so this one has to stop by
        // itself before it reaches for users or windows.
        if (IsSkipped())
            return;
        // The tests run as Admin unless they sign the clerk in, which is why the saves elsewhere
        // need no grant.
        MainMod::g_UserType = s("Admin");
        clerk = addUser(s("carl"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
    }

    // Opens the member's window over a list holding "Ground" and "air Freight".
    void openWith(const Member& m)
    {
        // Windows left from the previous row are closed first, so that the new one is the single
        // open window, stands at the top left corner and reads its list after the rows below are
        // in place.
        toolkit::closeAllWindows();
        // The whole table is emptied, including any rows it held before, so that the exact lists
        // compared later hold nothing but the test's own names.
        db::exec(conn(), s("DELETE FROM %1").arg(QLatin1String(m.table)));
        // The capitals are chosen to tell two sort orders apart: a case-sensitive order puts
        // "Ground" first, one that ignores case puts "air Freight" first.
        for (const char* name : {"Ground", "air Freight"})
            db::exec(conn(), s("INSERT INTO %1 (%2) VALUES (?)").arg(QLatin1String(m.table), QLatin1String(m.column)),
                     {QLatin1String(name)});
        w = m.open();
        // A failed ASSERT in a helper returns from the helper and not from the test that called
        // it, so the test goes on with whatever w and combo then hold.
        ASSERT_TRUE(w);
        combo = w->findChild<QComboBox*>(QLatin1String(m.box));
        ASSERT_TRUE(combo) << m.box;
    }
    // Reads the names back in the database's order. The expected lists put capitals before small
    // letters, as in "Ground", "Rail", "air Freight", so they differ in order from what entries()
    // returns for the same rows.
    QStringList stored(const Member& m) const
    {
        QStringList names;
        QSqlQuery q = db::exec(conn(), s("SELECT %1 FROM %2 ORDER BY %1").arg(QLatin1String(m.column), QLatin1String(m.table)));
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
    // Gives the list as the window shows it, in its own order, so a test can tell a refilled list
    // from a row that was merely written.
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    // Types into the box as the user does.
    void type(const QString& text) const
    {
        // The old text is cleared first because key clicks insert into what is there. Real key
        // events are used instead of setting the text, so that completion would show itself.
        combo->setFocus();
        combo->lineEdit()->clear();
        QTest::keyClicks(combo, text);
    }
    // Returns null when the window has no such button, which the tests use to find out whether
    // there is a Delete.
    QPushButton* button(const char* name) const { return w->findChild<QPushButton*>(QLatin1String(name)); }
    void click(const char* name) const
    {
        QPushButton* b = button(name);
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    testsupport::MessageRecorder messages;
    // Both pointers are set by openWith and belong to the window opened last; once that window is
    // closed they must not be used until openWith has run again.
    parties::ReferenceListWindow* w = nullptr;
    QComboBox* combo = nullptr;
    qint64 clerk = 0;
};

TEST_P(ReferenceListTest, EachWindowShowsItsCaptionLabelListAndButtons)
{
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window);
        openWith(m);
        EXPECT_EQ(QLatin1String(w->metaObject()->className()), QLatin1String(m.window));
        EXPECT_EQ(w->windowTitle(), QLatin1String(m.caption));
        EXPECT_EQ(w->findChild<QLabel*>(s("lblName"))->text(), QLatin1String(m.label));
        EXPECT_EQ(entries(), (QStringList {"air Freight", "Ground"})) << "by name, without regard to case";
        EXPECT_EQ(combo->currentText(), QString());
        EXPECT_TRUE(combo->isEditable());
        EXPECT_EQ(button("btnSave")->text(), s("Save"));
        EXPECT_EQ(button("btnExit")->text(), s("Exit"));
        // Ties the button to the table: Delete must exist exactly where the row has a question to
        // ask.
        EXPECT_EQ(button("btnDelete") != nullptr, m.deleteQuestion != nullptr);
        EXPECT_EQ(w->subWindow()->pos(), QPoint(0, 0));
        // Typing does not complete from the list.
        type(s("Gr"));
        // With inline completion the box would now read "Ground", since that name is in the list
        // and begins with the typed letters.
        EXPECT_EQ(combo->currentText(), s("Gr"));
        click("btnExit");
        EXPECT_EQ(toolkit::openWindowCount(), 0);
    }
    // The recorder is not cleared inside the loop, so this covers the opening, typing and closing
    // of all six windows.
    EXPECT_TRUE(messages.empty());
}

TEST_P(ReferenceListTest, SaveAddsATrimmedNameOnceByTheDatabasesComparison)
{
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window);
        openWith(m);
        messages.clear();

        // The required message for an empty box.
        click("btnSave");
        testsupport::expectOneMessage(messages, QLatin1String(m.required), s("Required Fields"), toolkit::Icon::None);

        // Added without the blanks; the box is emptied and the list refilled.
        messages.clear();
        type(s(" Rail "));
        click("btnSave");
        EXPECT_TRUE(messages.empty());
        // The stored name is "Rail" although " Rail " was typed, so the blanks are cut before the
        // insert and not just for the comparison.
        EXPECT_EQ(stored(m), (QStringList {"Ground", "Rail", "air Freight"}));
        EXPECT_EQ(entries(), (QStringList {"air Freight", "Ground", "Rail"}));
        EXPECT_EQ(combo->currentText(), QString());

        // A name differing from a stored one by case or by blanks around it adds nothing.
        for (const char* same : {"rail", "  GROUND", "Air Freight  ", "ground "}) {
            type(QLatin1String(same));
            click("btnSave");
            // The box is emptied whether or not a row was added, so an empty box alone does not
            // prove an insert; the row count after the loop settles that.
            EXPECT_EQ(combo->currentText(), QString()) << same << ": emptied all the same";
        }
        EXPECT_EQ(stored(m).size(), 3);

        // A name of blanks adds an empty name, once.
        for (int i = 0; i < 2; ++i) {
            // Blanks pass the required check that an empty box fails, so that check looks at the
            // text before trimming. The first round stores an empty name; the second finds it
            // there and adds nothing, which leaves four rows.
            type(s("   "));
            click("btnSave");
        }
        EXPECT_EQ(stored(m), (QStringList {"", "Ground", "Rail", "air Freight"}));
        EXPECT_TRUE(messages.empty());

        // Picking a stored name from the list and saving it adds nothing.
        combo->setCurrentIndex(combo->findText(s("Ground")));
        click("btnSave");
        EXPECT_EQ(stored(m).size(), 4);
    }
}

TEST_P(ReferenceListTest, SaveAndDeleteAskTheWindowsPermission)
{
    // The clerk stays signed in for the whole loop and collects grants on the way. Each window has
    // a permission of its own, so the grants for earlier rows do not let the clerk past the
    // refusals expected for later ones.
    signIn(clerk, s("carl"));
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window);
        openWith(m);
        for (const char* b : {"btnSave", "btnDelete"}) {
            // Windows without a Delete button go through the Save half alone.
            if (!button(b))
                continue;
            // A filled box keeps the required message out of the way, and a stored name gives
            // Delete something it could remove, so the unchanged list afterwards means something.
            type(s("Ground"));
            messages.clear();
            click(b);
            testsupport::expectOneMessage(messages, s("You do not have permission to save this record."),
                                          s("Invalid Permission"), toolkit::Icon::Exclamation);
            EXPECT_EQ(stored(m), (QStringList {"Ground", "air Freight"}));
        }
        // The window was opened before this grant and is not reopened, so Save has to take notice
        // of a permission given while it is on screen.
        grant(clerk, QLatin1String(m.permission));
        type(s("Sea"));
        messages.clear();
        click("btnSave");
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(stored(m).contains(s("Sea")));
    }
}

TEST_P(ReferenceListTest, DeleteAsksThenRemovesTheNameAndLeavesPaymentsAlone)
{
    // The payment carries the same text as the name deleted below. Its Method must still read
    // "Ground" at the end, so deleting a name must neither cascade into Payments nor blank the
    // column.
    const qint64 payment = db::insertReturningId(conn(), s("INSERT INTO Payments (Amount, Method) VALUES (?, ?)"),
                                                 {10.0, s("Ground")});
    for (const Member& m : kMembers) {
        if (!m.deleteQuestion)
            continue;
        SCOPED_TRACE(m.window);
        openWith(m);

        // An empty box: the required message, no question.
        messages.clear();
        click("btnDelete");
        testsupport::expectOneMessage(messages, QLatin1String(m.required), s("Required Fields"), toolkit::Icon::None);

        // No keeps the name and the box.
        messages.clear();
        type(s(" ground"));
        messages.answerNext(toolkit::Answer::No);
        click("btnDelete");
        // An ASSERT, because the lines below read the last message and need one to exist.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QLatin1String(m.deleteQuestion));
        EXPECT_EQ(messages.last().title, s("Delete Confirmation"));
        EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
        EXPECT_EQ(stored(m), (QStringList {"Ground", "air Freight"}));
        EXPECT_EQ(combo->currentText(), s(" ground"));

        // Yes removes it by the same comparison as Save, refills and empties the box.
        messages.answerNext(toolkit::Answer::Yes);
        click("btnDelete");
        EXPECT_EQ(stored(m), QStringList {s("air Freight")});
        EXPECT_EQ(entries(), QStringList {s("air Freight")});
        EXPECT_EQ(combo->currentText(), QString());

        // A name no row has deletes nothing and says nothing more.
        messages.clear();
        type(s("Nothing"));
        click("btnDelete");
        // The single message is the question itself, so it is asked before anyone knows whether a
        // row matches.
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(stored(m), QStringList {s("air Freight")});
    }
    EXPECT_EQ(db::scalar(conn(), s("SELECT Method FROM Payments WHERE ID = ?"), {payment}).toString(), s("Ground"));
}

TEST_P(ReferenceListTest, StateNamesStopAtTwentyCharacters)
{
    // The index relies on State being the sixth row of the table; a row put in before it would
    // make this test open another window.
    const Member& states = kMembers[5];
    openWith(states);
    const QString twenty = QString(s("S")).repeated(20);
    const QString twentyOne = twenty + s("X");

    // Leaving the box with 21 characters: the message, the focus back, the text unchanged.
    type(twentyOne);
    QTest::keyClick(combo, Qt::Key_Tab);
    testsupport::expectOneMessage(messages, s("State Name cannot be longer than 20 characters. Please Re-Enter."),
                                  s("Invalid State Name"), toolkit::Icon::None);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    // The text is neither cut to twenty characters nor cleared, so the user can shorten it.
    EXPECT_EQ(combo->currentText(), twentyOne);

    // Save refuses it too, and nothing is written.
    messages.clear();
    // Calls the click slot directly instead of pressing the mouse, which could move the focus out
    // of the box and set off the check on leaving. The one message expected next therefore comes
    // from Save.
    QMetaObject::invokeMethod(button("btnSave"), "click");
    testsupport::expectOneMessage(messages, s("State Name cannot be longer than 20 characters. Please Re-Enter."),
                                  s("Invalid State Name"), toolkit::Icon::None);
    EXPECT_EQ(stored(states), (QStringList {"Ground", "air Freight"}));

    // Twenty characters leave the box and are stored.
    messages.clear();
    type(twenty);
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(QApplication::focusWidget(), combo);
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(stored(states).contains(twenty));
}

TEST_P(ReferenceListTest, OtherNamesLongerThanTheirColumnAreRefusedAtSave)
{
    for (const Member& m : kMembers) {
        // State has its own limit of twenty and its own wording, tested above.
        if (QLatin1String(m.table) == s("State"))
            continue;
        SCOPED_TRACE(m.window);
        openWith(m);
        messages.clear();
        // The text is 52 characters long with its leading blank, yet the message must say 51, so
        // the length is measured after trimming. Below, 50 letters with a blank on either side are
        // also 52 characters and must be accepted.
        type(s(" ") + QString(s("n")).repeated(51));
        click("btnSave");
        QString label = QLatin1String(m.label);
        // The payment window's label ends in a colon, which the message leaves out: "Payment
        // Name:" becomes "Payment Name is too long".
        if (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        testsupport::expectOneMessage(messages, label + s(" is too long: it can hold at most 50 characters, and it holds 51."),
                                      s("Invalid Entry"), toolkit::Icon::Exclamation);
        EXPECT_EQ(stored(m).size(), 2);
        messages.clear();
        type(s(" ") + QString(s("n")).repeated(50) + s(" "));
        click("btnSave");
        EXPECT_TRUE(messages.empty()) << "fifty without the blanks fit";
        EXPECT_EQ(stored(m).size(), 3);
    }
}

TEST_P(ReferenceListTest, TheMainWindowCommandsOpenEachWindowOnce)
{
    MainWindowScope mdi;
    signIn(clerk, s("carl"));
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window);
        messages.clear();
        (mdi.main().*m.command)();
        // For these rows the command itself refuses and opens nothing until the permission is
        // granted. The other windows open for a clerk without it and ask at Save.
        if (m.checkedAtOpening) {
            testsupport::expectOneMessage(messages, s("You do not have permission to view this screen."),
                                          s("Invalid Permission"), toolkit::Icon::Exclamation);
            EXPECT_EQ(toolkit::openWindowCount(), 0);
            grant(clerk, QLatin1String(m.permission));
            messages.clear();
            (mdi.main().*m.command)();
        }
        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(toolkit::openWindowCount(), 1);
        // Opening again must hand back the window that the command opened, since the count is
        // still one after the next command.
        parties::ReferenceListWindow* opened = m.open();
        EXPECT_EQ(QLatin1String(opened->metaObject()->className()), QLatin1String(m.window));
        EXPECT_EQ(opened->subWindow()->mdiArea(), mdi->mdiArea());
        (mdi.main().*m.command)();
        EXPECT_EQ(toolkit::openWindowCount(), 1);
        // Leaves no window behind, so the counts for the next row start from zero.
        toolkit::closeAllWindows();
    }
}

INSTANTIATE_DB_TEST(ReferenceListTest);
