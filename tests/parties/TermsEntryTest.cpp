// The terms window: opening, loading, the number boxes, Save with its required and discount
// rules, driven through its controls on both engines.
#include "PartyWindowFixture.h"

#include "parties/frmTermsEntry.h"
#include "MainWindowScope.h"

#include <QApplication>

using namespace partytest;

namespace {
// Drives the window that adds and edits payment terms, by filling its boxes, saving with the
// button or with Enter, and reading the Term rows back. The fixture supplies the open window, its
// controls, the message recorder and two terms, COD and Net 30; seed adds two more, so a test
// starts with four. Loading a term sets the shown ID, and that ID decides whether Save updates a
// row or adds one. Leaving a number box can rewrite its text, so tests of odd input save with
// Enter while the focus stays in the box.
const char* const kNumberBoxes[] = {"txtDueDays", "txtDiscountDays", "txtDiscountPercent"};
}

// The terms from seed are in the list when the window opens, so they have to be inserted before it
// loads. A row added later in a test is not listed until the window refills its list.
class TermsEntryTest : public PartyWindowFixture<parties::frmTermsEntry> {
protected:
    void seed() override
    {
        // The discount has a fraction, unlike the name, so that loading shows "2.5" and a value
        // rounded on the way would be noticed.
        twoTen = insert(s("Term"), {{"Name", "2% 10 Net 30"},
                                    {"Description", "Two percent off within ten days"},
                                    {"DueDays", 30},
                                    {"DiscountDays", 10},
                                    {"Discount", 2.5}});
        bare = insert(s("Term"), {{"Name", "Bare"}});  // NULL due days and discounts
    }

    // The column names used as keys on the result are in small letters, although seed writes them
    // with capitals.
    QVariantMap term(qint64 id) const { return row(s("Term"), id); }
    // Selecting the text makes the window load that term, even when it is the one already shown;
    // tests rely on this to undo earlier changes to the boxes.
    void pick(const QString& name) const { ASSERT_TRUE(list("cmbName")->selectText(name)); }
    // Presses Enter in a box, which saves without the box losing the focus.
    void enterIn(const char* name) const
    {
        // The focus is set first so that the key press arrives in a box that has it, as it would
        // for a user.
        box(name)->setFocus();
        QTest::keyClick(box(name), Qt::Key_Return);
    }
    // This is the state for a new term: no shown ID, empty texts, and "0" instead of nothing in
    // the number boxes. The zeros let a name alone be saved, because an empty due days box is
    // refused.
    void expectCleared() const
    {
        EXPECT_EQ(shownId(), QString());
        EXPECT_EQ(box("txtName")->text(), QString());
        EXPECT_EQ(box("txtDescription")->text(), QString());
        for (const char* name : kNumberBoxes)
            EXPECT_EQ(box(name)->text(), s("0")) << name;
    }

    qint64 twoTen = 0, bare = 0;
};

TEST_P(TermsEntryTest, OpeningShowsZerosAndTheTerms)
{
    EXPECT_EQ(w->windowTitle(), s("Terms Entry/Edit"));
    EXPECT_EQ(entries("cmbName"), (QStringList {"2% 10 Net 30", "Bare", "COD", "Net 30"}));
    // Positions count from zero, so 3 is the fourth name, "Net 30". This checks that the IDs stay
    // in step with the sorted names.
    EXPECT_EQ(list("cmbName")->IdAt(3), net30);
    // Minus one means that no entry is selected.
    EXPECT_EQ(list("cmbName")->ListIndex(), -1);
    expectCleared();
    EXPECT_EQ(w->focusWidget(), list("cmbName"));
    EXPECT_TRUE(messages.empty());
}

TEST_P(TermsEntryTest, PickingATermFillsTheBoxes)
{
    pick(s("2% 10 Net 30"));
    EXPECT_EQ(shownId(), QString::number(twoTen));
    EXPECT_EQ(box("txtName")->text(), s("2% 10 Net 30"));
    EXPECT_EQ(box("txtDescription")->text(), s("Two percent off within ten days"));
    EXPECT_EQ(box("txtDueDays")->text(), s("30"));
    EXPECT_EQ(box("txtDiscountDays")->text(), s("10"));
    EXPECT_EQ(box("txtDiscountPercent")->text(), s("2.5"));

    // NULL due days load as an empty box, so that Save asks for them; NULL discounts as "0".
    pick(s("Bare"));
    EXPECT_EQ(box("txtDescription")->text(), QString());
    EXPECT_EQ(box("txtDueDays")->text(), QString());
    EXPECT_EQ(box("txtDiscountDays")->text(), s("0"));
    EXPECT_EQ(box("txtDiscountPercent")->text(), s("0"));
    // The term as loaded cannot be saved again until due days are typed. Enter is used because
    // leaving the empty due days box would turn it into "0" and let the save through.
    enterIn("txtName");
    testsupport::expectOneMessage(messages, s("Term Name and DueDays are Required Fields."), s("Required Fields"),
                                  toolkit::Icon::None);

    // A term deleted elsewhere since the list was filled: the window is cleared.
    db::exec(conn(), s("DELETE FROM Term WHERE ID = ?"), {cod});
    // The name can still be picked, since the list was filled before the row went; the load then
    // finds no row.
    pick(s("COD"));
    expectCleared();
}

TEST_P(TermsEntryTest, ANameAloneSavesDueDaysZeroAndNoDiscount)
{
    // Due days are not touched and keep the "0" from opening, which counts as given; an empty box
    // would not.
    box("txtName")->setText(s("  Net 0  "));
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    const QVariantMap r = term(idOf(s("Term"), s("Net 0")));
    ASSERT_FALSE(r.isEmpty()) << "the name without the blanks around it";
    EXPECT_EQ(db::toId(r.value(s("duedays"))), 0);
    // Tells a stored zero from a NULL, which the comparison above might not.
    EXPECT_FALSE(r.value(s("duedays")).isNull());
    EXPECT_EQ(db::toId(r.value(s("discountdays"))), 0);
    EXPECT_EQ(db::toNumber(r.value(s("discount"))), 0.0);
    // A description left empty on a new term is stored as NULL, not as empty text.
    EXPECT_TRUE(r.value(s("description")).isNull());

    expectCleared();
    EXPECT_EQ(entries("cmbName"), (QStringList {"2% 10 Net 30", "Bare", "COD", "Net 0", "Net 30"}));
    EXPECT_EQ(list("cmbName")->ListIndex(), -1);
    EXPECT_EQ(w->focusWidget(), list("cmbName"));
}

TEST_P(TermsEntryTest, TheDiscountDaysAndPercentGoTogether)
{
    const QString percentWithoutDays = s("Discount(Days) is required if Discount(%) is selected.");
    const QString daysWithoutPercent = s("Discount(%) is required if Discount(Days) is selected.");
    // A box counts as unused when its text is empty or exactly "0"; the comparison is by text, not
    // by value. So "0.0" percent with "0" days is refused for lacking days, and "00" days with an
    // empty percent is refused for lacking a percent, although each value is zero.
    const struct {
        const char* days;
        const char* percent;
        QString refusal;  // empty: stored
        qint64 storedDays;
        double storedPercent;
    } cases[] = {
        {"10", "0", daysWithoutPercent, 0, 0},
        {"0", "2", percentWithoutDays, 0, 0},
        {"0", "0.0", percentWithoutDays, 0, 0},
        {"00", "", daysWithoutPercent, 0, 0},
        {"", "2", percentWithoutDays, 0, 0},
        {"0", "0", {}, 0, 0},
        {"", "", {}, 0, 0},
        {"", "0", {}, 0, 0},
        {"10", "2", {}, 10, 2},
        {"15", "1.5", {}, 15, 1.5},
        {"1,000", "0.25", {}, 1000, 0.25},
    };
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.days) + " / " + c.percent);
        // The counter goes up for refused cases too, so every case has its own name and the lookup
        // by name cannot find a row from an earlier one.
        const QString name = s("Case %1").arg(++stored);
        box("txtName")->setText(name);
        // All four boxes are set each time because a refusal keeps the old texts while a save
        // clears them.
        box("txtDueDays")->setText(s("30"));
        box("txtDiscountDays")->setText(QLatin1String(c.days));
        box("txtDiscountPercent")->setText(QLatin1String(c.percent));
        messages.clear();
        const qint64 before = count(s("Term"));
        // Enter leaves the focus where it is, so an empty text reaches Save as empty and is not
        // turned into "0" first.
        enterIn("txtDiscountPercent");
        if (!c.refusal.isEmpty()) {
            testsupport::expectOneMessage(messages, c.refusal, s("Required Fields"), toolkit::Icon::None);
            EXPECT_EQ(count(s("Term")), before);
            EXPECT_EQ(box("txtDiscountDays")->text(), QLatin1String(c.days)) << "every box keeps its text";
            EXPECT_EQ(box("txtDiscountPercent")->text(), QLatin1String(c.percent));
            continue;
        }
        EXPECT_TRUE(messages.empty());
        const QVariantMap r = term(idOf(s("Term"), name));
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(db::toId(r.value(s("discountdays"))), c.storedDays);
        EXPECT_EQ(db::toNumber(r.value(s("discount"))), c.storedPercent);
        EXPECT_EQ(db::toId(r.value(s("duedays"))), 30);
    }
}

TEST_P(TermsEntryTest, NumberBoxesSelectOnFocusAndTurnNonNumbersIntoZeroWhenLeft)
{
    // A number may have a sign, a fraction, blanks around it and commas between thousands, and
    // then its text stays as typed. "2,5" has its comma in the wrong place and becomes "0", as do
    // currency signs and brackets. The same rule holds for all three boxes, so "1,250.5" stays
    // even in a box for whole days; it is Save that refuses fractions there.
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"abc", "0"},         {"", "0"},   {"12x", "0"}, {"1,250.5", "1,250.5"}, {"-3", "-3"}, {" 7 ", " 7 "},
                 {"2,5", "0"},         {"$5", "0"}, {"(5)", "0"}, {"1,000", "1,000"}};
    for (const char* name : kNumberBoxes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.typed);
            // The Tab at the end of the previous case moved the focus away, so this is a real gain
            // of focus each time. Pending events are then run before the selection is checked.
            box(name)->setFocus();
            QCoreApplication::processEvents();
            EXPECT_EQ(box(name)->selectedText(), box(name)->text()) << "selected on receiving the focus";
            box(name)->clear();
            QTest::keyClicks(box(name), QLatin1String(c.typed));
            QTest::keyClick(box(name), Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), box(name));
            EXPECT_EQ(box(name)->text(), QLatin1String(c.left));
        }
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(count(s("Term")), 4) << "leaving a box saves nothing";
}

TEST_P(TermsEntryTest, TextThatIsNoWholeNumberNeverReachesTheNumberColumns)
{
    // Fractions are refused for the two day boxes but not for the percent. The two range cases lie
    // one step outside the limits named in the message: 2147483648 is one above the highest and
    // -2,147,483,649 one below the lowest.
    const struct {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"txtDueDays", "abc", "Due (Days) must be a number."},
        {"txtDueDays", "2.5", "Due (Days) must be a whole number of days."},
        {"txtDiscountDays", "ten", "Discount (Days) must be a number."},
        {"txtDiscountDays", "7.5", "Discount (Days) must be a whole number of days."},
        {"txtDiscountPercent", "2%x", "Discount (%) must be a number."},
        {"txtDiscountPercent", "2,5", "Discount (%) must be a number."},
        {"txtDiscountPercent", "$2", "Discount (%) must be a number."},
        {"txtDueDays", "2147483648", "Due (Days) is out of range: it must lie between -2,147,483,648 and 2,147,483,647."},
        {"txtDiscountDays", "-2,147,483,649",
         "Discount (Days) is out of range: it must lie between -2,147,483,648 and 2,147,483,647."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        box("txtName")->setText(s("Odd"));
        box("txtDueDays")->setText(s("30"));
        box("txtDiscountDays")->setText(s("10"));
        box("txtDiscountPercent")->setText(s("2"));
        // Set last, over one of the valid values above, so that a single box is wrong and the
        // message can concern no other.
        box(c.box)->setText(QLatin1String(c.text));
        messages.clear();
        // Leaving the box would turn a text such as "abc" into "0", and Save would then never see
        // it.
        enterIn(c.box);
        testsupport::expectOneMessage(messages, QLatin1String(c.message), s("Invalid Entry"), toolkit::Icon::Exclamation);
        // Zero is what the lookup gives when no row has the name.
        EXPECT_EQ(idOf(s("Term"), s("Odd")), 0);
        EXPECT_EQ(box(c.box)->text(), QLatin1String(c.text));
        EXPECT_EQ(QApplication::focusWidget(), box(c.box));
    }
}

TEST_P(TermsEntryTest, AnEditKeepsAnEmptiedDescriptionAndRewritesTheNumbers)
{
    pick(s("2% 10 Net 30"));
    box("txtName")->setText(s(" 1% 15 Net 45 "));
    box("txtDescription")->clear();
    box("txtDueDays")->setText(s("45"));
    box("txtDiscountDays")->setText(s("15"));
    box("txtDiscountPercent")->setText(s("1"));
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    const QVariantMap r = term(twoTen);
    EXPECT_EQ(r.value(s("name")).toString(), s("1% 15 Net 45"));
    // Emptying the description of an existing term does not erase it: the stored text stays, while
    // the name and the numbers are overwritten.
    EXPECT_EQ(r.value(s("description")).toString(), s("Two percent off within ten days"));
    EXPECT_EQ(db::toId(r.value(s("duedays"))), 45);
    EXPECT_EQ(db::toId(r.value(s("discountdays"))), 15);
    EXPECT_EQ(db::toNumber(r.value(s("discount"))), 1.0);
    // Still four, so the row was updated and none was added.
    EXPECT_EQ(count(s("Term")), 4);
    expectCleared();

    // Two terms may share a name, and a name of blanks is stored empty.
    for (const char* name : {"COD", "   "}) {
        // The save above cleared the window, so both rounds add new terms with zero due days. The
        // name of blanks gets past the required check, as it is not empty until trimmed.
        box("txtName")->setText(QLatin1String(name));
        click("btnSave");
    }
    EXPECT_EQ(entries("cmbName"), (QStringList {"", "1% 15 Net 45", "Bare", "COD", "COD", "Net 30"}));
}

TEST_P(TermsEntryTest, RefusedSavesWriteNothing)
{
    // Each change runs after the term is loaded and renamed, so it spoils an otherwise valid edit
    // in one way. The two long texts are one character over their limits of 50 and 255.
    const struct {
        const char* label;
        std::function<void()> change;
        const char* text;
        const char* title;
        toolkit::Icon icon;
    } cases[] = {
        {"no permission", [this] { signInUserWith({s("Terms Listing Report")}); },
         "You do not have permission to save this record.", "Invalid Permission", toolkit::Icon::Exclamation},
        {"no name", [this] { box("txtName")->clear(); }, "Term Name and DueDays are Required Fields.", "Required Fields",
         toolkit::Icon::None},
        {"no due days", [this] { box("txtDueDays")->clear(); }, "Term Name and DueDays are Required Fields.",
         "Required Fields", toolkit::Icon::None},
        {"a name of 51 characters", [this] { box("txtName")->setText(QString(s("t")).repeated(51)); },
         "Name is too long: it can hold at most 50 characters, and it holds 51.", "Invalid Entry",
         toolkit::Icon::Exclamation},
        {"a description of 256 characters", [this] { box("txtDescription")->setText(QString(s("d")).repeated(256)); },
         "Description is too long: it can hold at most 255 characters, and it holds 256.", "Invalid Entry",
         toolkit::Icon::Exclamation},
    };
    // The rows are compared whole with this copy, so a refused save that changed even one column
    // would show.
    const QList<QVariantMap> stored = rows(s("Term"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Loads the term afresh, which removes what the previous case left in the boxes, such as
        // the emptied due days.
        pick(s("Net 30"));
        box("txtName")->setText(s("Changed"));
        c.change();
        messages.clear();
        enterIn("txtDueDays");
        testsupport::expectOneMessage(messages, QLatin1String(c.text), QLatin1String(c.title), c.icon);
        EXPECT_EQ(rows(s("Term")), stored);
        EXPECT_EQ(shownId(), QString::number(net30));
        // The first case signs in a user without the permission; without this line the later cases
        // would be refused for that reason instead of their own.
        MainMod::g_UserType = s("Admin");
    }

    // A term deleted elsewhere since it was loaded: nothing is written, and Save again adds it.
    pick(s("Net 30"));
    db::exec(conn(), s("DELETE FROM Term WHERE ID = ?"), {net30});
    messages.clear();
    // The update finds no row to change. The window then drops the shown ID but keeps the texts,
    // so the second Save adds the term as new, with its 30 due days, and the count goes from three
    // back to four.
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Term Not Found"));
    EXPECT_EQ(count(s("Term")), 3);
    EXPECT_EQ(shownId(), QString());
    click("btnSave");
    EXPECT_EQ(count(s("Term")), 4);
    EXPECT_EQ(db::toId(term(idOf(s("Term"), s("Net 30"))).value(s("duedays"))), 30);
}

TEST_P(TermsEntryTest, NewEmptiesTheWindow)
{
    pick(s("2% 10 Net 30"));
    click("btnNew");
    expectCleared();
    EXPECT_EQ(list("cmbName")->ListIndex(), -1);
    // New puts the focus in the name box, ready for typing, whereas a save puts it in the list.
    EXPECT_EQ(w->focusWidget(), box("txtName"));
    box("txtName")->setText(s("Fresh"));
    click("btnSave");
    // Four terms and the new one. Had the shown ID survived New, the save would have renamed the
    // loaded term and the count would still be four.
    EXPECT_EQ(count(s("Term")), 5) << "added, not written over the term shown before";
}

TEST_P(TermsEntryTest, TheMenuCommandAsksThePermissionAndOpensOneWindow)
{
    MainWindowScope main;
    signInUserWith({});
    main->TermsEntry_Click();
    testsupport::expectOneMessage(messages, s("You do not have permission to view this screen."),
                                  s("Invalid Permission"), toolkit::Icon::Exclamation);
    EXPECT_EQ(toolkit::findWindow<parties::frmTermsEntry>(), nullptr);
    // The permission is given to the user already signed in, and the command must honour it
    // without a new sign-in.
    grant(clerk, s("Terms Entry"));
    main->TermsEntry_Click();
    parties::frmTermsEntry* opened = toolkit::findWindow<parties::frmTermsEntry>();
    ASSERT_TRUE(opened);
    main->TermsEntry_Click();
    // The same pointer shows that the second command found the open window and did not replace it.
    EXPECT_EQ(toolkit::findWindow<parties::frmTermsEntry>(), opened);
    // The one message is the refusal from the start; the recorder was not cleared, so the two
    // permitted commands added none.
    EXPECT_EQ(messages.count(), 1);
}

INSTANTIATE_DB_TEST(TermsEntryTest);
