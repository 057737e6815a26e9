// What every entry window uses: typing limits that leave the window's own texts whole, lists
// filled in one pass, and the width check of a save.
#include "toolkit/EntryWindow.h"
#include "support/QtText.h"
#include "toolkit/IdCombo.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using testsupport::s;

namespace {

// Tests a line edit's typing limit, the filling of pick lists, the width and number checks of
// values before a save, the labels those checks use, and the rule for when a box counts as left.
// The limit tests share a shown, focused box with a limit of five characters, built anew for each
// test, and drive it with typed keys and pastes. The save checks take a table name with pairs of
// column and value, return false for a refused value and tell the user in a message. A
// MessageRecorder set up before the check catches that message for comparison.
class TypingLimitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box = std::make_unique<QLineEdit>();
        toolkit::setTypingLimit(box.get(), 5);
        box->show();
        // A failed ASSERT in SetUp makes gtest skip the test body, so nothing is typed into a box
        // that did not appear.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        box->setFocus();
    }
    std::unique_ptr<QLineEdit> box;
};

}  // namespace

TEST_F(TypingLimitTest, TheUserCannotTypeOrPastePastTheLimit)
{
    EXPECT_EQ(toolkit::typingLimit(box.get()), 5);
    QTest::keyClicks(box.get(), s("abcdefg"));
    EXPECT_EQ(box->text(), s("abcde"));

    box->setText(s("ab"));
    // The caret stands between a and b. Two of the five places are taken, so three of the five
    // pasted characters go in, and the caret ends behind them at 1 + 3 = 4.
    box->setCursorPosition(1);
    QApplication::clipboard()->setText(s("12345"));
    box->paste();
    EXPECT_EQ(box->text(), s("a123b")) << "a paste is cut to what fits";
    EXPECT_EQ(box->cursorPosition(), 4);

    // Typing over a selection replaces it within the limit.
    box->selectAll();
    // The selected text gives its places back: x replaces a123b, then y and z follow, which makes
    // three. A count that ignored the selection would refuse x in the full box.
    QTest::keyClicks(box.get(), s("xyz"));
    EXPECT_EQ(box->text(), s("xyz"));
}

// Characters are counted as the database counts them: an emoji (two UTF-16 units) is one, and
// a paste is never cut inside one.
TEST_F(TypingLimitTest, ACharacterOutsideSixteenBitsCountsOnce)
{
    // One code point stored as a surrogate pair: size() of this string is 2, and five of them take
    // ten UTF-16 units.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600
    QApplication::clipboard()->setText(smile.repeated(7));
    box->paste();
    EXPECT_EQ(box->text(), smile.repeated(5));

    box->setText(s("abc"));
    box->end(false);
    // abc leaves room for two characters, which are four units here. A limit counted in units
    // would have two units left and let in a single emoji.
    QApplication::clipboard()->setText(smile.repeated(3));
    box->paste();
    EXPECT_EQ(box->text(), s("abc") + smile.repeated(2)) << "cut between characters, not inside one";

    box->setText(smile.repeated(6));  // the window's own text, past the limit
    box->end(false);
    // Backspace has to take both units of the last emoji, from twelve units down to ten; half a
    // pair left behind would not equal five whole ones.
    QTest::keyClick(box.get(), Qt::Key_Backspace);
    EXPECT_EQ(box->text(), smile.repeated(5));
    QTest::keyClicks(box.get(), s("x"));
    EXPECT_EQ(box->text(), smile.repeated(5)) << "five characters are the limit";
}

TEST_F(TypingLimitTest, TheWindowsOwnTextsStayWholeAndMayOnlyShrink)
{
    // Ten characters pass a limit of five because they come from setText: the limit binds what the
    // user enters.
    box->setText(s("0123456789"));
    EXPECT_EQ(box->text(), s("0123456789"));

    // A loaded text leaves the caret of a limited box at the start, where Backspace would have
    // nothing to delete, so it goes to the end first.
    box->end(false);
    QTest::keyClicks(box.get(), s("x"));
    EXPECT_EQ(box->text(), s("0123456789")) << "a text past the limit does not grow";
    // Nine characters are still over the limit, but the edit passes because it shortens the text.
    // Otherwise the user could not trim a long text key by key.
    QTest::keyClick(box.get(), Qt::Key_Backspace);
    EXPECT_EQ(box->text(), s("012345678"));
    // The comparison is with the text as it stands now: going from nine back to ten is growth,
    // although ten was the length loaded.
    QTest::keyClicks(box.get(), s("x"));
    EXPECT_EQ(box->text(), s("012345678")) << "nor grow back";
    box->clear();
    QTest::keyClicks(box.get(), s("abcdefg"));
    EXPECT_EQ(box->text(), s("abcde")) << "emptied, the limit holds again";

    // The box is full with abcde and the caret stands behind it, so f and g can be added only if
    // the limit is really gone.
    toolkit::setTypingLimit(box.get(), 0);
    QTest::keyClicks(box.get(), s("fg"));
    EXPECT_EQ(box->text(), s("abcdefg")) << "a limit of 0 removes it";
    EXPECT_EQ(toolkit::typingLimit(box.get()), 0);
}

TEST(EntryWindowTest, ListsAreFilledInOnePassWithNothingChosen)
{
    toolkit::IdCombo list;
    int picks = 0;
    // Counts the picks. A fill that raised Click would run a window's pick handler while its list
    // is still being loaded.
    QObject::connect(&list, &toolkit::IdCombo::Click, [&picks] { ++picks; });
    toolkit::fillList(&list, QList<toolkit::ListEntry> {{s("Old"), 1}});
    // Gives the refill a choice to drop. This pick raises Click too, hence the reset of the count
    // after it.
    list.setListIndex(0);
    picks = 0;
    toolkit::fillList(&list, QList<toolkit::ListEntry> {{s("Net 30"), 7}, {s("COD"), 3}});
    // Two entries and not three: the fill replaces Old instead of adding to it.
    EXPECT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.IdAt(1), 3);
    EXPECT_EQ(list.ListIndex(), -1);
    // The overload for plain texts stores no IDs. Index 1 held ID 3 just before, so the empty ID
    // text also shows that no old ID stays behind.
    toolkit::fillList(&list, QStringList {s("CA"), s("NY")});
    EXPECT_EQ(list.List(1), s("NY"));
    EXPECT_EQ(list.IdTextAt(1), QString());
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(picks, 0);
}

TEST(EntryWindowTest, TheWidthCheckNamesTheFirstTooLongBox)
{
    testsupport::MessageRecorder messages;
    const QString fifty = QString(s("x")).repeated(50);
    // The width belongs to the column: Email takes 100 characters, while ShipEmail below is
    // refused at 51.
    EXPECT_TRUE(toolkit::CheckWidths(s("Customer"), {{s("Name"), fifty}, {s("Email"), fifty + fifty}}));
    EXPECT_TRUE(messages.empty());

    const QHash<QString, QString> labels = {{s("ShipEmail"), s("Shipping Email")}};
    // ShipEmail with 51 characters and City with 100 are both over 50. The one message is about
    // ShipEmail, which comes first in the list, so the order of the pairs decides what the user is
    // told.
    EXPECT_FALSE(toolkit::CheckWidths(s("Customer"),
                                    {{s("Name"), fifty}, {s("ShipEmail"), fifty + s("y")}, {s("City"), fifty + fifty}},
                                    labels));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("Shipping Email is too long: it can hold at most 50 characters, and it holds 51."));
    EXPECT_EQ(messages.last().title, s("Invalid Entry"));

    EXPECT_FALSE(toolkit::CheckWidths(s("Customer"), {{s("City"), fifty + s("y")}}));
    EXPECT_EQ(messages.last().text, s("City is too long: it can hold at most 50 characters, and it holds 51."))
        << "a column without a label is named by itself";

    // Characters, not UTF-16 units: 26 emoji fit 50 characters, 51 do not, and the message
    // counts them as characters.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    messages.clear();
    // 26 emoji are 52 UTF-16 units and 50 emoji are 100, so a check by QString::size() would
    // refuse both boxes.
    EXPECT_TRUE(toolkit::CheckWidths(s("Customer"), {{s("City"), smile.repeated(26)}, {s("Name"), smile.repeated(50)}}));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(toolkit::CheckWidths(s("Customer"), {{s("City"), smile.repeated(50) + s("y")}}));
    EXPECT_EQ(messages.last().text, s("City is too long: it can hold at most 50 characters, and it holds 51."));
}

// The range check names the box and what its column holds, for each kind of number column.
TEST(EntryWindowTest, TheRangeCheckNamesTheBoxAndTheColumnsRange)
{
    testsupport::MessageRecorder messages;
    // Both signs, close to the ends: 1e15, which the table below expects to be refused, is just
    // 0.0001 above the upper end.
    EXPECT_TRUE(toolkit::CheckNumbers(s("Orders"), {{s("Freight"), 999999999999999.0}, {s("Total"), -999999999999999.0}}));
    // The ends of the declared ranges that are included.
    EXPECT_TRUE(toolkit::CheckNumbers(s("Company"), {{s("TaxRate"), 0}, {s("RetailMarkup"), 1}, {s("InvoicePrintQty"), 32767},
                                                    {s("SalesOrderPrintQty"), 1}, {s("KeyPressDelay"), 1e300}}));
    // Zero is the included lower end of Discount, and DueDays takes negative numbers.
    EXPECT_TRUE(toolkit::CheckNumbers(s("Term"), {{s("Discount"), 0}, {s("DueDays"), -5}}));
    EXPECT_TRUE(messages.empty());

    struct Refusal {
        const char* table;
        const char* column;
        double value;
        const char* message;
    };
    // Many values lie just past an end: 2147483648 is one above the largest 32-bit integer, and
    // TaxRate refuses the 1 that RetailMarkup accepts above. HUGE_VAL is infinity, which Weight
    // refuses too, though its message names no bounds. 2.5 lies within the range of DueDays and
    // fails for its fraction alone.
    const Refusal refusals[] = {
        {"Orders", "Freight", 1e15,
         "Freight is out of range: it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999."},
        {"OrderItems", "Quantity", -1e19,
         "Qty is out of range: it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999."},
        {"Term", "DueDays", 2147483648.0, "Due (Days) is out of range: it must lie between -2,147,483,648 and 2,147,483,647."},
        {"Term", "Discount", HUGE_VAL, "Discount (%) is out of range: it must lie between 0 and 100."},
        {"Item", "Weight", HUGE_VAL, "Weight is out of range."},
        {"Term", "DueDays", 2.5, "Due (Days) must be a whole number."},
        // Declared ranges, whatever the window that takes the column.
        {"Term", "Discount", 100.01, "Discount (%) is out of range: it must lie between 0 and 100."},
        {"User", "InvoicePrintQty", 0, "InvoicePrintQty is out of range: it must lie between 1 and 32,767."},
        {"Company", "PickTicketPrintQty", 1.5, "PickTicketPrintQty must be a whole number."},
        {"Company", "TaxRate", 1,
         "Tax Rate is out of range: it must be at least 0 and less than 1 (a fraction: type 8.25 % as 0.0825 or 8.25%)."},
        {"Company", "RetailMarkup", -0.01,
         "RetailMarkup is out of range: it must lie between 0 and 1 (a fraction: type 8.25 % as 0.0825 or 8.25%)."},
    };
    // One set serves the different tables because labels go by column name. A column left out,
    // such as InvoicePrintQty, appears under its own name.
    const QHash<QString, QString> labels = {{s("Quantity"), s("Qty")}, {s("DueDays"), s("Due (Days)")},
                                            {s("Discount"), s("Discount (%)")}, {s("TaxRate"), s("Tax Rate")}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.column);
        messages.clear();
        // The pair for Row comes first and passes, so the check has to go on to the second pair
        // and name that one.
        EXPECT_FALSE(toolkit::CheckNumbers(s(r.table), {{s("Row"), 1}, {s(r.column), r.value}}, labels));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, s(r.message));
        EXPECT_EQ(messages.last().title, s("Invalid Entry"));
        EXPECT_EQ(messages.last().icon, toolkit::Icon::Exclamation);
    }
}

// The labels from pairs of column and caption, and a document line's after its number.
TEST(EntryWindowTest, ColumnAndLineLabelsNameTheBoxesInTheChecks)
{
    testsupport::MessageRecorder messages;
    const QHash<QString, QString> header = toolkit::columnLabels({{"ShipMethod", "Ship Via"}, {"Total", "Order Total"}});
    EXPECT_EQ(header, (QHash<QString, QString> {{s("ShipMethod"), s("Ship Via")}, {s("Total"), s("Order Total")}}));
    EXPECT_FALSE(toolkit::CheckNumbers(s("Orders"), {{s("Total"), 1e15}}, header));
    EXPECT_TRUE(messages.last().text.startsWith(s("Order Total is out of range"))) << messages.last().text.toStdString();

    // The line number goes into the caption while the keys stay bare column names, so the checks
    // look up a line's labels just as they do a header's.
    const QHash<QString, QString> line = toolkit::lineLabels(s("12"), {{"Quantity", "Qty"}, {"JobNumber", "Job Number"}});
    EXPECT_EQ(line, (QHash<QString, QString> {{s("Quantity"), s("Line 12: Qty")}, {s("JobNumber"), s("Line 12: Job Number")}}));
    EXPECT_FALSE(toolkit::CheckWidths(s("OrderItems"), {{s("JobNumber"), QString(s("j")).repeated(251)}}, line));
    EXPECT_EQ(messages.last().text, s("Line 12: Job Number is too long: it can hold at most 250 characters, and it holds 251."));
}

// A box is left when the focus goes to another control; not when a popup (a list's drop-down, a
// menu) or another window takes it, after which the focus comes back to the box.
TEST(EntryWindowTest, ABoxIsLeftForAnotherControlOnly)
{
    struct Case {
        QEvent::Type type;
        Qt::FocusReason reason;
        bool left;
    };
    // For FocusOut the reason decides. The last row has the same Tab reason as the first but is a
    // FocusIn, so the type counts as well.
    const Case cases[] = {
        {QEvent::FocusOut, Qt::TabFocusReason, true},         {QEvent::FocusOut, Qt::BacktabFocusReason, true},
        {QEvent::FocusOut, Qt::MouseFocusReason, true},       {QEvent::FocusOut, Qt::OtherFocusReason, true},
        {QEvent::FocusOut, Qt::PopupFocusReason, false},      {QEvent::FocusOut, Qt::ActiveWindowFocusReason, false},
        {QEvent::FocusIn, Qt::TabFocusReason, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reason));
        const QFocusEvent event(c.type, c.reason);
        EXPECT_EQ(toolkit::leavesBox(&event), c.left);
    }
    // A key event has no focus reason, so the type must be known before the event is read as a
    // focus event.
    const QEvent other(QEvent::KeyPress);
    EXPECT_FALSE(toolkit::leavesBox(&other));
}
