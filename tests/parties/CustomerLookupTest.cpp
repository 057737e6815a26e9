// The customer lookup window: the search as the user types, the composed address column,
// LoadCustomer and the closing buttons, on both engines.
#include "PartyWindowFixture.h"

#include "parties/frmCustomerLookup.h"
#include "grid/FlexGrid.h"

#include <QMdiSubWindow>

using namespace partytest;

// Types into the search box of an open lookup window and reads the answer back from its grid.
// seed() fills the table so that a hit can be traced to one column, type() feeds the box a
// character at a time, and names() gives the rows then shown. The tests go from the listing at
// opening through searching, emptying the box and LoadCustomer to the ways of closing the window.
// Row 0 of the grid holds the headers, so customers start at row 1.
class CustomerLookupTest : public PartyWindowFixture<parties::frmCustomerLookup> {
protected:
    void seed() override
    {
        // One customer per searched column, each holding "Zq" in that column only.
        const char* const columns[] = {"Name",   "Address1", "Address2", "City", "State", "Zip",   "Phone1",
                                       "Phone2", "Cell",     "Fax",      "Email", "Contact", "Notes"};
        // Each of these customers is named after the column that holds the text, as in "By City",
        // so a column left out of the search shows up as one missing name.
        for (const char* column : columns) {
            QList<QPair<const char*, QVariant>> values = {{"Inactive", 0}};
            // The customer for the Name column gets no second Name value: it is called "xxZqxx"
            // itself and sorts after the "By ..." rows.
            if (QLatin1String(column) != s("Name"))
                values << qMakePair("Name", QVariant(s("By %1").arg(QLatin1String(column))));
            values << qMakePair(column, QVariant(s("xxZqxx")));
            insert(s("Customer"), values);
        }
        // Holds no "Zq", so it stays out of that search; its apostrophe, percent sign and
        // backslash serve the searches for special characters.
        full = insert(s("Customer"), {{"Name", "O'Hara & Sons"}, {"Address1", "5 Elm"}, {"Address2", "Rear"},
                                      {"City", "Austin"}, {"State", "TX"}, {"Zip", "73301"}, {"Phone1", "111"},
                                      {"Phone2", "222"}, {"Cell", "333"}, {"Fax", "444"}, {"Contact", "Hal"},
                                      {"Email", "hal@oh.test"}, {"Notes", "50% off, back\\slash"}, {"Inactive", 0}});
        // Both names contain "Zq", so nothing but the Inactive flag can keep these two out of the
        // results.
        insert(s("Customer"), {{"Name", "Sleeping Zq"}, {"Inactive", 1}});
        insert(s("Customer"), {{"Name", "Unknown Zq"}});  // Inactive NULL
    }
    grid::FlexGrid* grid() const { return control<grid::FlexGrid>("vsfgCustomers"); }
    QStringList names() const
    {
        QStringList texts;
        for (int row = 1; row < grid()->Rows(); ++row)
            texts << grid()->TextMatrix(row, 1);
        return texts;
    }
    void type(const QString& text) const
    {
        box("txtSearch")->setFocus();
        // An emptied box leaves the rows of the previous search in the grid, so what names() reads
        // afterwards comes from the keys sent below.
        box("txtSearch")->clear();
        // A key a character, as typed (also letters that no key of a US keyboard gives).
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box("txtSearch"), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    qint64 full = 0;
};

TEST_P(CustomerLookupTest, OpeningListsEveryActiveCustomer)
{
    EXPECT_EQ(w->windowTitle(), s("Customer Lookup"));
    EXPECT_EQ(w->size(), QSize(toolkit::twipsToPixelsX(8415), toolkit::twipsToPixelsY(4665)));
    // The header, the thirteen customers of the loop and the full one: 1 + 13 + 1 = 15.
    EXPECT_EQ(grid()->Rows(), 15);
    EXPECT_EQ(grid()->Cols(), 12);
    EXPECT_EQ(grid()->FixedCols(), 1);
    QStringList headers;
    for (int col = 0; col < 12; ++col)
        headers << grid()->TextMatrix(0, col);
    EXPECT_EQ(headers, (QStringList {"ID", "Name", "Address 1", "Address 2", "City, State Zip", "Phone 1", "Phone 2",
                                     "Cell", "Fax", "Contact", "Email", "Notes"}));
    EXPECT_FALSE(names().contains(s("Sleeping Zq")));
    EXPECT_FALSE(names().contains(s("Unknown Zq"))) << "a NULL flag is not active";
    EXPECT_EQ(names().first(), s("By Address1")) << "by name";

    // names() starts at grid row 1, hence the + 1. A name not found gives -1 and so row 0, whose
    // header texts fail the comparison.
    const int row = names().indexOf(s("O'Hara & Sons")) + 1;
    QStringList texts;
    for (int col = 0; col < 12; ++col)
        texts << grid()->TextMatrix(row, col);
    EXPECT_EQ(texts, (QStringList {QString::number(full), "O'Hara & Sons", "5 Elm", "Rear", "Austin, TX 73301", "111",
                                   "222", "333", "444", "Hal", "hal@oh.test", "50% off, back\\slash"}));
    // The fifth column joins city, ", ", state, a blank and zip. This customer was inserted
    // without the three, so the comma and two blanks remain.
    const int bare = names().indexOf(s("By Address1")) + 1;
    EXPECT_EQ(grid()->TextMatrix(bare, 4), s(",  ")) << "the comma and the blank stand without city, state or zip";
    EXPECT_EQ(grid()->ColAlignment(4), Qt::AlignCenter);
}

// The window opens at its designed size and the user may resize it: the grid grows and shrinks
// with it, so the twelve columns can be seen without scrolling.
TEST_P(CustomerLookupTest, TheUserResizesTheWindowAndTheGridFollows)
{
    QMdiSubWindow* sub = w->subWindow();
    ASSERT_TRUE(sub);
    const QSize window = sub->size();
    const QSize gridBefore = grid()->size();
    sub->resize(window + QSize(300, 200));
    // Pending events are handled first, so that the new size has reached the grid when it is
    // measured.
    QApplication::processEvents();
    EXPECT_EQ(sub->size(), window + QSize(300, 200)) << "not held at a fixed size";
    EXPECT_EQ(grid()->size(), gridBefore + QSize(300, 200));
    // Reckoned from the opening size, not the enlarged one: the window is now 400 narrower and 250
    // lower than a moment ago.
    sub->resize(window - QSize(100, 50));
    QApplication::processEvents();
    EXPECT_EQ(grid()->size(), gridBefore - QSize(100, 50));
}

TEST_P(CustomerLookupTest, TheTypedTextIsFoundInAnyOfTheThirteenColumns)
{
    type(s("zQ"));
    EXPECT_EQ(names(), (QStringList {"By Address1", "By Address2", "By Cell", "By City", "By Contact", "By Email",
                                     "By Fax", "By Notes", "By Phone1", "By Phone2", "By State", "By Zip", "xxZqxx"}))
        << "without regard to case, inactive customers never";

    // Apostrophe and backslash are matched as plain characters, while the underscore stands for
    // any one character: for the "t" in "Austin" and for the blank in "5 Elm".
    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        {"'h", {"O'Hara & Sons"}},
        {"50%", {"O'Hara & Sons"}},
        {"0% o", {"O'Hara & Sons"}},
        {"k\\s", {"O'Hara & Sons"}},
        {"Aus_in", {"O'Hara & Sons"}},
        {"5_E", {"O'Hara & Sons"}},
        {"nothing like it", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(QLatin1String(c.typed));
        EXPECT_EQ(names(), c.found);
    }
    // A wildcard alone fits any customer with some text in a searched column, which gives the 13 +
    // 1 active ones.
    type(s("%"));
    EXPECT_EQ(names().size(), 14) << "every active customer";
    type(s("_"));
    EXPECT_EQ(names().size(), 14);
    // This covers the unfinished texts too, such as "k\" on the way to "k\s", since the search
    // runs as the user types.
    EXPECT_TRUE(messages.empty());
}

// Capitals beyond ASCII are found by their small letters and the other way round, on both
// engines.
TEST_P(CustomerLookupTest, NamesOfEveryAlphabetAreFoundWhateverTheCaseTyped)
{
    // Added while the window is already open: a search reads the table anew.
    for (const char* name : {"ärgerlich", "Ärger KG", "Ørsted", "ΣΟΦΊΑ", "ЖУК"})
        insert(s("Customer"), {{"Name", QVariant(s(name))}, {"Inactive", 0}});
    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        {"ärg", {s("Ärger KG"), s("ärgerlich")}},
        {"ÄRG", {s("Ärger KG"), s("ärgerlich")}},
        {"øRS", {s("Ørsted")}},
        {"σοφ", {s("ΣΟΦΊΑ")}},
        {"Жу", {s("ЖУК")}},
    };
    // Without regard to case the first two names share "ärger"; the blank that follows in one
    // sorts before the "l" in the other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(s(c.typed));
        EXPECT_EQ(box("txtSearch")->text(), s(c.typed));
        EXPECT_EQ(names(), c.found);
    }
}

TEST_P(CustomerLookupTest, EmptyingTheBoxKeepsTheLastRows)
{
    type(s("Hara"));
    ASSERT_EQ(names(), QStringList {s("O'Hara & Sons")});
    box("txtSearch")->selectAll();
    // The text goes in one step, so no shorter text is searched on the way and the rows for "Hara"
    // stay.
    QTest::keyClick(box("txtSearch"), Qt::Key_Delete);
    EXPECT_EQ(box("txtSearch")->text(), QString());
    EXPECT_EQ(names(), QStringList {s("O'Hara & Sons")});

    // Taken back a key at a time, each shorter text searches until the box is empty.
    type(s("Hara"));
    // The box goes through "Har", "Ha" and "H" before it is empty. "H" is the last text searched,
    // and it is also found in "Phone".
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(box("txtSearch"), Qt::Key_Backspace);
    EXPECT_EQ(names(), (QStringList {"By Phone1", "By Phone2", "O'Hara & Sons"})) << "the rows found for \"H\"";
}

TEST_P(CustomerLookupTest, LoadCustomerSearchesForTheName)
{
    w->LoadCustomer(s("By Fax"));
    EXPECT_EQ(box("txtSearch")->text(), s("By Fax"));
    EXPECT_EQ(names(), QStringList {s("By Fax")});

    // The same name again searches again; an empty one changes nothing.
    db::exec(conn(), s("UPDATE Customer SET Inactive = 1 WHERE Name = ?"), {s("By Fax")});
    // The box already holds this name, and a line edit signals no change when set to the same
    // text. The row disappears because LoadCustomer searches regardless.
    w->LoadCustomer(s("By Fax"));
    EXPECT_TRUE(names().isEmpty());
    type(s("By C"));
    w->LoadCustomer(QString());
    EXPECT_EQ(box("txtSearch")->text(), s("By C"));
    EXPECT_EQ(names(), (QStringList {"By Cell", "By City", "By Contact"}));
}

TEST_P(CustomerLookupTest, SelectDoubleClickAndCancelCloseTheWindow)
{
    for (const char* how : {"btnSelectItem", "double click", "btnExit"}) {
        SCOPED_TRACE(how);
        // Each way closes the window, so the later rounds need a new one; the first uses the
        // window the fixture opened.
        if (!toolkit::findWindow<parties::frmCustomerLookup>())
            open();
        if (QLatin1String(how) == s("double click")) {
            // The signal is raised directly, without a mouse event, after choosing a row below the
            // header.
            grid()->setRow(2);
            emit grid()->DblClick();
        } else {
            click(how);
        }
        EXPECT_EQ(toolkit::findWindow<parties::frmCustomerLookup>(), nullptr);
    }
    EXPECT_EQ(QTest::qWaitForWindowExposed(toolkit::mdiArea()), true);
    open();
    EXPECT_EQ(control<QPushButton>("btnExit")->text(), s("Cancel"));
    EXPECT_EQ(control<QPushButton>("btnSelectItem")->text(), s("Select"));
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_DB_TEST(CustomerLookupTest);
