// The grid's fill as it reads: the first rows at once and the rest between turns of the event
// loop, what stops or finishes a fill, totals and widths as a whole fill gives them, the rows'
// compact texts, and the keyed pages a fill reads from the database on both engines.
#include "db/Database.h"
#include "db/KeyedPages.h"
#include "grid/FlexGrid.h"
#include "grid/GridSources.h"
#include "text/Numbers.h"
#include "grid/RowTexts.h"
#include "support/ChildProcess.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/ShownGrid.h"
#include "support/SlowFill.h"
#include "support/StallingProxy.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

using grid::FlexGrid;
using testsupport::s;

namespace {

// Rows handed from a list, as a source that reads a database would hand them.
class ListSource : public grid::GridRowSource {
public:
    // The count goes through a pointer because the grid takes the source over and the test can no
    // longer ask it. The caller's int must outlive the source.
    explicit ListSource(QList<QStringList> rows, int* reads = nullptr) : m_rows(std::move(rows)), m_reads(reads) {}

    // Returns true once the list is used up and false when it stops before that, to be called
    // again. With minRows 2, a deadline already past and five rows, three calls hand over 2, 2 and
    // 1 rows, and the third returns true.
    bool read(grid::GridRowSink& sink, const QDeadlineTimer& deadline, int minRows, int maxRows) override
    {
        // Counted on entry, so a call that hands over no row counts as well.
        if (m_reads)
            ++*m_reads;
        int handed = 0;
        while (m_next < m_rows.size()) {
            // Checked before a row is taken, so m_next still names the first row not handed over.
            // minRows outranks both limits, which keeps a fill moving even when the deadline has
            // passed on entry. A maxRows of 0 or less sets no limit.
            if (handed >= minRows && (deadline.hasExpired() || (maxRows > 0 && handed >= maxRows)))
                return false;
            const QStringList& row = m_rows.at(m_next++);
            // The views point into the strings of m_rows, which stay unchanged for the length of
            // the call.
            QList<QAnyStringView> texts(row.begin(), row.end());
            sink.addRow(texts.constData(), int(texts.size()));
            ++handed;
        }
        return true;
    }

private:
    QList<QStringList> m_rows;
    // Kept between calls, which is how one read goes on where the last one stopped.
    qsizetype m_next = 0;
    // Not owned, and null when nobody counts.
    int* m_reads;
};

// Hands back the interface type that StreamList takes over. The source gets its own copy of the
// rows, so a temporary list may be passed.
std::unique_ptr<grid::GridRowSource> listSource(const QList<QStringList>& rows, int* reads = nullptr)
{
    return std::make_unique<ListSource>(rows, reads);
}

// Rows of two texts counted from 1: numbered(2) gives {"row1", "1"} and {"row2", "2"}.
QList<QStringList> numbered(int count, const char* prefix = "row")
{
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows << QStringList {s(prefix) + QString::number(i), QString::number(i)};
    return rows;
}

class GridFillTest : public testsupport::ShownGridTest {
protected:
    // The texts of one column from top to bottom. It starts after the fixed rows, so the header is
    // left out, and it reads the grid's own rows rather than the view's; the tests check
    // model()->rowCount() separately for that reason.
    QStringList column(const FlexGrid& g, int col) const
    {
        QStringList texts;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            texts << g.TextMatrix(r, col);
        return texts;
    }

};

}  // namespace

// Follows a fill of five rows step by step: two at once, one more for a single turn of the event
// loop, then the rest. FillFinished must come once for each fill, and only at its end.
TEST_F(GridFillTest, TheFirstRowsShowAtOnceAndTheRestAsTheEventLoopTurns)
{
    // Two rows are read before StreamList returns. The slow pace holds as long as this object
    // lives, so it is declared ahead of the fill.
    testsupport::SlowFill slow(2);
    QSignalSpy finished(grid.get(), &FlexGrid::FillFinished);
    grid->StreamList({s("Name"), s("N")}, listSource(numbered(5)));
    ASSERT_TRUE(grid->Filling());
    EXPECT_EQ(column(*grid, 0), (QStringList {s("row1"), s("row2")}));
    EXPECT_EQ(grid->model()->rowCount(), 2) << "the view shows them";
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->TextMatrix(0, 1), s("N"));

    testsupport::turnEventLoop();
    // One header row, the two first rows and one row for the turn. The model does not count the
    // header, hence 3 below.
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(finished.count(), 0);

    testsupport::letFillEnd(grid.get());
    EXPECT_FALSE(grid->Filling());
    EXPECT_EQ(column(*grid, 0), (QStringList {s("row1"), s("row2"), s("row3"), s("row4"), s("row5")}));
    EXPECT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(finished.count(), 1);

    // A result that fits the first rows is whole before the fill returns.
    grid->StreamList({s("Name"), s("N")}, listSource(numbered(2)));
    // The two rows are the whole list, so the first read already returns true. No turn of the
    // event loop is needed, and the signal has come a second time by now.
    EXPECT_FALSE(grid->Filling());
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(finished.count(), 2);
}

TEST_F(GridFillTest, RowsWaitingToBeShownAreShownOnceWhateverRebuildsTheViewMeanwhile)
{
    // Rows are read a row a turn but shown only at the end, so that some always wait.
    const grid::FillPace old = grid::setFillPace({2, 0, 0, 1, 1000000});
    // Each case does something that makes the view build its rows anew while rows already read are
    // still waiting to be shown.
    const struct {
        const char* label;
        std::function<void()> meanwhile;
        // How many rows the view must lack at the end. The grid itself still holds all of them.
        int hidden;
    } cases[] = {
        {"a row hidden", [this] { grid->setRowHidden(2, true); }, 1},
        {"a sort", [this] { grid->Sort(0, Qt::AscendingOrder); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both cases use the same grid. The sort case expects all eight rows in the view, so a new
        // fill must also forget the row that the first case hid.
        grid->StreamList({s("Name"), s("N")}, listSource(numbered(8)));
        // Two rows at first and one a turn make about five of the eight, so the fill is still
        // under way when the case acts.
        testsupport::turnEventLoop(3);
        ASSERT_TRUE(grid->Filling() || c.hidden == 0);
        c.meanwhile();
        testsupport::letFillEnd(grid.get());
        EXPECT_EQ(grid->Rows(), 9);
        // A rebuild shows the rows that were waiting. If they were then added a second time at the
        // end, the count would go past 8, or past 7 with one row hidden.
        EXPECT_EQ(grid->model()->rowCount(), 8 - c.hidden) << "each row shown once";
    }
    // setFillPace is a free function and not a setting of one grid, so the earlier pace is put
    // back for the tests that follow.
    grid::setFillPace(old);
}

// Sorting needs every row, so the click makes the grid read the rest, and that read throws. The
// error must end up as one message instead of leaving the event handler, and the sort must still
// be done on the three rows already there.
TEST_F(GridFillTest, AFailureOfTheRestWhenAHeaderClickSortsIsToldAndTheRowsReadAreSorted)
{
    // Hands its rows a page at a time and fails once the first page is out.
    class FailingSource : public grid::GridRowSource {
    public:
        // Takes no notice of the deadline or the row limits: the first call hands over three rows
        // and the second throws.
        bool read(grid::GridRowSink& sink, const QDeadlineTimer&, int, int) override
        {
            // The count is compared before it is raised: the first call sees 0 and goes on, the
            // second sees 1 and throws.
            if (m_pages++ > 0)
                throw db::DbError("The database could not run a statement.");
            for (const char* name : {"b", "c", "a"}) {
                const QAnyStringView texts[] = {QLatin1StringView(name), QLatin1StringView("1")};
                sink.addRow(texts, 2);
            }
            // False promises more rows, which keeps the fill open until the click asks for them.
            return false;
        }

    private:
        int m_pages = 0;
    };
    // Set up before the click, so that the message is recorded and can be counted.
    testsupport::MessageRecorder messages;
    // Three rows are wanted at first, exactly what the source's first page holds, so StreamList
    // does not reach the failing call.
    testsupport::SlowFill slow(3);
    grid->setHeaderSort(true);
    grid->StreamList({s("Name"), s("N")}, std::make_unique<FailingSource>());
    ASSERT_TRUE(grid->Filling());
    // The click goes to the header's viewport, the widget that takes its mouse events, 5 pixels
    // inside the left edge of the first column.
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(messages.count(), 1) << "the failure is told";
    EXPECT_FALSE(grid->Filling());
    EXPECT_EQ(column(*grid, 0), (QStringList {s("a"), s("b"), s("c")})) << "the rows read are sorted";
}

// Every case starts from the same state: the rows c and a are read, d and b are not. An act that
// stops the fill must leave d and b unread, and one that needs all rows must read them before it
// does its own work.
TEST_F(GridFillTest, WhatStopsAFillAndWhatFinishesItFirst)
{
    testsupport::SlowFill slow(2);
    const QList<QStringList> rows = {{s("c"), s("3")}, {s("a"), s("1")}, {s("d"), s("4")}, {s("b"), s("2")}};
    const struct {
        const char* label;
        std::function<void()> act;
        // The first column once everything has settled, header left out.
        QStringList expected;
    } cases[] = {
        {"a new fill reads only its own rows",
         [&] { grid->StreamList({s("Name"), s("N")}, listSource({{s("x"), s("9")}, {s("y"), s("8")}, {s("z"), s("7")}})); },
         {s("x"), s("y"), s("z")}},
        {"emptying the grid reads nothing more", [&] { grid->setRows(0); }, {}},
        {"a stop keeps the rows read so far", [&] { grid->StopFill(); }, {s("c"), s("a")}},
        {"a sort sorts every row", [&] { grid->Sort(0); }, {s("a"), s("b"), s("c"), s("d")}},
        {"a row added comes after every row of the fill", [&] { grid->AddItem({s("e"), s("5")}); },
         {s("c"), s("a"), s("d"), s("b"), s("e")}},
        {"a total covers every row",
         [&] { grid->Subtotal(FlexGrid::SubtotalFunction::Sum, -1, 1); },
         {s("c"), s("a"), s("d"), s("b"), s("Grand Total")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Counts the reads of this case's first source only. The new fill in the first case is
        // given a source without a counter, so its own reads do not blur the result.
        int reads = 0;
        grid->StreamList({s("Name"), s("N")}, listSource(rows, &reads));
        ASSERT_TRUE(grid->Filling());
        c.act();
        // Taken as soon as the act returns. An act that finishes the fill has done its reading by
        // then, and one that stops it must cause no more.
        const int readsAfter = reads;
        testsupport::letFillEnd(grid.get());
        // Extra turns, so that a slice still queued for the old fill would get to run and show up
        // in the count.
        testsupport::turnEventLoop(5);
        EXPECT_EQ(column(*grid, 0), c.expected);
        EXPECT_EQ(grid->model()->rowCount(), c.expected.size());
        EXPECT_EQ(reads, readsAfter) << "the old fill reads nothing after";
    }
}

// The expected state is not written out but built by a second grid, filled at once and then
// totalled, outlined and fitted by separate calls. The streamed grid must end up the same cell by
// cell, which shows that cutting the fill into slices leaves no trace.
TEST_F(GridFillTest, AFillWithTotalsEndsAsAWholeFillWithTotalsOutlineAndFittedWidths)
{
    // Groups that slices cut apart, a wide text late in the fill, a text beyond Latin-1.
    const QList<QStringList> rows = {
        {s("Bolt"), s("East"), s("2"), s("7")},
        {s("Bolt"), s("West"), s("3.5"), s("7")},
        {s("Bolt"), s("North"), s("1"), s("7")},
        {s("Nut"), s("East"), s("5"), s("8")},
        {s("Nut"), s("A much wider location name than the others"), s("-1"), s("8")},
        {s("Ωmega"), s("East"), s("10"), s("9")},
    };
    const QStringList headers = {s("Item"), s("Location"), s("Qty"), s("ID")};
    const QColor grey(238, 238, 238);
    const QHash<int, QString> formats = {{2, text::formats::GridMoney}};

    // The outline level decides which rows end up folded, so both levels are compared with the
    // whole grid.
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level);
        FlexGrid whole;
        whole.resize(700, 400);
        whole.show();
        whole.setOutlineBar(true);
        whole.FillList(headers, rows, formats);
        // Groups on column 3 and sums column 2; the caption goes into column 0. The GroupTotals
        // further down ask for the same in one go, so the two must be changed together.
        whole.Subtotal(FlexGrid::SubtotalFunction::Sum, 3, 2, text::formats::Whole, grey, true, {}, 0);
        // The average of the grouping column itself: for the Bolt rows (7 + 7 + 7) / 3 = 7, so the
        // total row shows the group's ID.
        whole.Subtotal(FlexGrid::SubtotalFunction::Average, 3, 3, {}, grey, true, {}, 0);
        whole.Outline(level);
        whole.AutoSize();

        // Only the first two Bolt rows come at once. The third arrives in a later slice, so the
        // group's total has to wait for it and be carried over.
        testsupport::SlowFill slow(2);
        grid->setOutlineBar(true);
        FlexGrid::GroupTotals totals;
        totals.groupOnCol = 3;
        totals.captionCol = 0;
        totals.backColor = grey;
        totals.bold = true;
        totals.totals = {{FlexGrid::SubtotalFunction::Sum, 2, text::formats::Whole},
                         {FlexGrid::SubtotalFunction::Average, 3, {}}};
        totals.outlineLevel = level;
        grid->StreamList(headers, listSource(rows), formats, totals);
        ASSERT_TRUE(grid->Filling());
        testsupport::letFillEnd(grid.get());

        // An assertion that ends the test, because the loops below index both grids by the whole
        // grid's rows.
        ASSERT_EQ(grid->Rows(), whole.Rows());
        for (int r = 0; r < whole.Rows(); ++r) {
            EXPECT_EQ(grid->IsSubtotal(r), whole.IsSubtotal(r)) << r;
            EXPECT_EQ(grid->IsCollapsed(r), whole.IsCollapsed(r)) << r;
            for (int c = 0; c < whole.Cols(); ++c) {
                EXPECT_EQ(grid->TextMatrix(r, c), whole.TextMatrix(r, c)) << r << "," << c;
                EXPECT_EQ(grid->DisplayText(r, c), whole.DisplayText(r, c)) << r << "," << c;
                EXPECT_EQ(grid->CellFontBold(r, c), whole.CellFontBold(r, c)) << r << "," << c;
                EXPECT_EQ(grid->CellBackColor(r, c), whole.CellBackColor(r, c)) << r << "," << c;
            }
        }
        EXPECT_EQ(grid->model()->rowCount(), whole.model()->rowCount()) << "the same rows folded";
        // The widest location stands in the fifth row, after the first slice, so a width fitted
        // only to the first rows would be too small here.
        for (int c = 0; c < whole.Cols(); ++c)
            EXPECT_EQ(grid->ColWidth(c), whole.ColWidth(c)) << c;
        // Row 0 is the header and rows 1 to 3 are the Bolt rows, so their total is row 4. This
        // also guards against both grids being wrong in the same way.
        EXPECT_EQ(grid->TextMatrix(3 + 1, 0), s("Total Bolt"));
    }
}

// The wide text is the fourth row and is read after the column has been set to 37, so fitting the
// later rows must pass over a column whose width was changed by hand.
TEST_F(GridFillTest, AWidthTheUserSetsDuringAFillStays)
{
    testsupport::SlowFill slow(2);
    QList<QStringList> rows = numbered(3);
    rows << QStringList {s("a far wider text than any before it"), s("4")};
    grid->StreamList({s("Name"), s("N")}, listSource(rows));
    // Taken after the first slice. The later texts of this column are single digits like the first
    // ones, so its fitted width should not move.
    const int fitted = grid->ColWidth(1);
    grid->horizontalHeader()->resizeSection(0, 37);  // as a drag of the header's edge
    testsupport::letFillEnd(grid.get());
    EXPECT_EQ(grid->ColWidth(0), 37);
    EXPECT_EQ(grid->ColWidth(1), fitted);
}

// Packs rows of very different texts and reads them back, then changes a copy and checks that
// neither its other texts nor the original row are disturbed. The rows are picked around the
// limits of narrow storage: 255 and 65535 for the ends, and Latin-1 for the characters.
TEST(RowTextsTest, EveryTextReadsBackAsWritten)
{
    const QString wide = QString(300, QChar(u'Ω'));
    const QString huge = QString(70000, QLatin1Char('x'));
    const QList<QStringList> rows = {
        {},
        {QString(), QString(), QString()},
        {s("plain"), QString(), s("ASCII")},
        {s("Zoë"), s("Ångström"), s("ÿ")},                  // Latin-1: one byte a character
        {s("名前"), s("a"), s("😀 smile")},                  // beyond Latin-1, with a surrogate pair
        {QString(), s("名前"), QString()},                   // empty texts of no characters at all, wide
        {QString(200, QLatin1Char('a')), QString(100, QLatin1Char('b'))},  // ends beyond one byte
        {wide, s("x")},
        {huge, s("after the long one")},                      // ends beyond two bytes
    };
    for (const QStringList& texts : rows) {
        // Cut to 40 characters, or a failure on the 70000-character row would print it whole.
        SCOPED_TRACE(texts.join(QLatin1Char('|')).left(40).toStdString());
        // Two places more than there are texts. The places without a text must read as empty, and
        // even the row without texts then has a first and a last place to change.
        const int count = int(texts.size()) + 2;
        grid::RowTexts row(texts.constData(), int(texts.size()), count);
        ASSERT_EQ(row.size(), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(row.at(i), i < texts.size() ? texts.at(i) : QString()) << i;
            // visit calls the lambda with a view whose type depends on how the text is kept. Only
            // a QStringView reads char16_t, so only there does the address have to be even.
            row.visit(i, [i](auto text) {
                if constexpr (std::is_same_v<decltype(text), QStringView>)
                    EXPECT_EQ(reinterpret_cast<quintptr>(text.data()) % alignof(char16_t), 0u)
                        << i << ": two-byte characters are read where they are aligned";
            });
        }

        // Changing one text, growing and shrinking keep the others.
        grid::RowTexts changed = row;
        // Ω lies outside Latin-1, so a row of one-byte characters has to take in a text that does
        // not fit that form without spoiling its neighbours.
        changed.set(count - 1, s("Ω last"));
        changed.set(0, s("first"));
        EXPECT_EQ(changed.at(count - 1), s("Ω last"));
        EXPECT_EQ(changed.at(0), s("first"));
        // Only the places between the two changed ones. With an empty list count is 2 and there
        // are none.
        for (int i = 1; i < count - 1; ++i)
            EXPECT_EQ(changed.at(i), row.at(i)) << i;
        // Shrinking to one place must drop the long and wide texts behind it and keep the first.
        changed.resize(1);
        EXPECT_EQ(changed.size(), 1);
        EXPECT_EQ(changed.at(0), s("first"));
        EXPECT_TRUE(changed.equals(0, grid::RowTexts(QList<QString> {s("first")}.constData(), 1, 1), 0));
        EXPECT_EQ(row.at(0), texts.isEmpty() ? QString() : texts.at(0)) << "the copy is its own";
    }
}

// ---- Reading from the database ----

namespace {

// The connections of grid readers open now.
int readerConnections()
{
    // Qt's list of connection names covers the whole process, whichever thread opened them, so
    // readers on other threads are counted here too. The tests take a count of 0 as the sign that
    // the readers are gone.
    int n = 0;
    for (const QString& name : QSqlDatabase::connectionNames())
        n += name.startsWith(u"grid reader") ? 1 : 0;
    return n;
}

// A table of `rows` numbered rows.
void makeSample(const QSqlDatabase& database, int rows)
{
    // IDs run from 1 without gaps and the note repeats the ID ('row 3' for ID 3), so a test can
    // work out the text of a row from its position in the grid.
    db::exec(database, s("CREATE TABLE Sample (ID INTEGER PRIMARY KEY, Note VARCHAR(20))"));
    db::exec(database, s("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                         "INSERT INTO Sample (ID, Note) SELECT i, 'row ' || i FROM n").arg(rows));
}

std::unique_ptr<grid::PagedRows> sampleRows(const QSqlDatabase& database)
{
    // The part lists, in order, the columns, the table, the conditions, their values and the key
    // that orders the pages. The 2 is the number of columns and must match the select list.
    return std::make_unique<grid::PagedRows>(db::KeyedPages(database, {{s("ID, Note"), s("Sample"), {}, {}, {s("ID")}}}), 2);
}

class GridFillDbTest : public testsupport::DbTest {
protected:
    // Each test creates the small tables it reads.
    bool withSchema() const override { return false; }

    // A part of every row of the sample table, by the key given.
    db::KeyedPart samplePart(const QStringList& key, const QString& where = {}) const
    {
        // An empty condition becomes an empty list, not a list holding an empty text, which would
        // count as a condition.
        return {s("ID, A, B"), s("Sample"), where.isEmpty() ? QStringList() : QStringList {where}, {}, key};
    }

    // The IDs of every row, read in pages of `limit` rows.
    QStringList pagedIds(const QList<db::KeyedPart>& parts, int limit) const
    {
        // Each call of next reads one page and hands its rows to the lambda, and the loop ends at
        // the first call that returns false. The parts are read one after the other, so the IDs
        // come out in the order the grid would show them.
        db::KeyedPages pages(conn(), parts);
        QStringList ids;
        int statements = 0;
        while (pages.next(limit, [&ids](const db::RowView& row) { ids << QString::number(row.integer(0)); }))
            EXPECT_LT(++statements, 1000) << "the pages come to an end";
        EXPECT_TRUE(pages.atEnd());
        return ids;
    }

    // The expected order, taken from one plain statement with ORDER BY instead of from pages.
    QStringList orderedIds(const QString& orderBy, const QString& where = {}) const
    {
        QStringList ids;
        // Both texts go in with a single arg call, so a percent sign and digit inside the
        // condition would not be taken for a place to fill.
        for (const QString& row : testsupport::statementRows(
                 conn(), s("SELECT ID FROM Sample%1 ORDER BY %2").arg(where.isEmpty() ? QString() : s(" WHERE ") + where, orderBy)))
            ids << row;
        return ids;
    }
};

}  // namespace

// A page has to start right after the last row of the one before, using the key values alone. Ties
// and missing values are where that goes wrong: a row would come twice or not at all.
TEST_P(GridFillDbTest, KeyedPagesReadEveryRowOnceInTheKeysOrderWhateverThePageSize)
{
    db::exec(conn(), s("CREATE TABLE Sample (ID INTEGER PRIMARY KEY, A VARCHAR(10), B VARCHAR(10))"));
    // Ties in the first term, missing values in a term that may miss them, texts of any case.
    const QVariantList a = {s("b"), s("a"), s("b"), s("B"), s("a"), s("c"), s("b"), s("a")};
    const QVariantList b = {s("x"), QVariant(), s("y"), s("x"), s(""), QVariant(), QVariant(), s("z")};
    for (int i = 0; i < a.size(); ++i)
        db::exec(conn(), s("INSERT INTO Sample (ID, A, B) VALUES (?, ?, ?)"), {i + 1, a.at(i), b.at(i)});

    // Among the rows whose A folds to b, ID 7 comes first because B is missing, then 1 and 4,
    // which tie on x and are told apart by ID, then 3 with y.
    const QStringList byKey = orderedIds(s("LOWER(A), B NULLS FIRST, ID"));
    ASSERT_EQ(byKey.size(), 8);
    const QList<db::KeyedPart> one = {samplePart({s("LOWER(A)"), s("B NULLS FIRST"), s("ID")})};
    // Two parts, read one after the other: the rows without B first.
    const QList<db::KeyedPart> two = {samplePart({s("LOWER(A)"), s("ID")}, s("B IS NULL")),
                                      samplePart({s("B"), s("ID")}, s("B IS NOT NULL"))};
    // The first part gives IDs 2, 7 and 6, and the rows that have a B follow in their own order.
    // The parts have keys of different lengths, so nothing of one part's position may be carried
    // into the next.
    const QStringList byParts = orderedIds(s("LOWER(A), ID"), s("B IS NULL")) + orderedIds(s("B, ID"), s("B IS NOT NULL"));
    // A limit of 1 puts a page edge after every row, so each tie and missing value is resumed from
    // once. 7 leaves a single row for the second page, and 0 must give all rows as well.
    for (const int limit : {1, 2, 3, 7, 0}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(pagedIds(one, limit), byKey);
        EXPECT_EQ(pagedIds(two, limit), byParts);
    }
    EXPECT_EQ(pagedIds({samplePart({s("ID")}, s("1 = 0"))}, 2), QStringList()) << "no row at all";
}

// Cutting a part into ranges of names must change neither the rows nor their order, and names that
// differ only in case must not be split between two pieces.
TEST_P(GridFillDbTest, APartCutByRangesOfThePartysNameGivesItsRowsWithEachNameInOnePiece)
{
    db::exec(conn(), s("CREATE TABLE Party (ID INTEGER PRIMARY KEY, Name VARCHAR(10))"));
    db::exec(conn(), s("CREATE TABLE Sample (ID INTEGER PRIMARY KEY, PartyID INTEGER)"));
    // Names shared, in either case, missing or empty; a party without rows.
    const QVariantList names = {s("b"), s("B"), s("a"), s("c"), s("b"), s("d"), QVariant(), s(""), s("e"), s("A"), s("f")};
    for (int i = 0; i < names.size(); ++i)
        db::exec(conn(), s("INSERT INTO Party (ID, Name) VALUES (?, ?)"), {i + 1, names.at(i)});
    QHash<qint64, QString> nameOf;  // each row's party name, folded
    for (int i = 1; i <= 60; ++i) {
        // 7 and 10 share no factor, so the 60 rows spread evenly, six to each of the parties 1 to
        // 10, in mixed order: row 1 goes to party 8, row 2 to party 5. Party 11 gets none.
        const int party = (i * 7) % 10 + 1;
        db::exec(conn(), s("INSERT INTO Sample (ID, PartyID) VALUES (?, ?)"), {i, party});
        nameOf.insert(i, names.at(party - 1).toString().toLower());
    }
    // The row's own ID ends the key. Many rows share a name, and without it the key would not
    // single out a row to go on from.
    const db::KeyedPart named {s("t.ID"), s("Party p JOIN Sample t ON t.PartyID = p.ID"), {s("p.Name <> ''")}, {},
                               db::partyNameKey(conn(), s("Party"), s("p")) + QStringList {s("t.ID")}};
    const QStringList whole = pagedIds({named}, 0);
    // Of the 60 rows, the 12 of parties 7 and 8 fall to the condition on the name.
    ASSERT_EQ(whole.size(), 48);
    for (const int pieces : {1, 2, 3, 4, 6, 20}) {
        SCOPED_TRACE(pieces);
        const QList<db::KeyedPart> cut = db::byPartyNameRanges(conn(), named, s("Party"), pieces);
        // Asking for two or more pieces must really cut the part, but fewer may come back than
        // were asked for: once folded, only five names have rows, so 20 pieces cannot all be
        // filled.
        EXPECT_GE(cut.size(), qMin(pieces, 2));
        EXPECT_LE(cut.size(), pieces);
        EXPECT_EQ(pagedIds(cut, 0), whole);
        // Pages of one row also cross every edge between two pieces.
        EXPECT_EQ(pagedIds(cut, 1), whole);
        QSet<QString> earlier;
        for (const db::KeyedPart& piece : cut) {
            QSet<QString> own;
            // Each piece is read by itself and its rows turned back into folded names. A name
            // already seen in an earlier piece means that the cut went through it.
            for (const QString& id : pagedIds({piece}, 0))
                own.insert(nameOf.value(id.toLongLong()));
            EXPECT_FALSE(own.intersects(earlier)) << "the rows of a name are in one piece";
            earlier.unite(own);
        }
    }
}

// Compares the rows that missingReference finds with those of a plain NOT IN, for party tables
// with none, a few and hundreds of gaps between their keys.
TEST_P(GridFillDbTest, RowsWhosePartyIsGoneOrPickedAreFoundByTheRangesOfItsKeys)
{
    db::exec(conn(), s("CREATE TABLE Party (ID INTEGER PRIMARY KEY, Name VARCHAR(10))"));
    db::exec(conn(), s("CREATE TABLE Sample (ID INTEGER PRIMARY KEY, A VARCHAR(10), B VARCHAR(10), PartyID INTEGER)"));
    db::exec(conn(), s("CREATE INDEX IX_Sample_Party ON Sample (PartyID)"));
    const auto found = [this](const QString& picked) {
        QVariantList params;
        // The call returns the condition and also fills params with the values for its
        // placeholders, so both must go to the same statement.
        const QString condition = db::missingReference(conn(), s("Sample"), s("t"), s("PartyID"), s("Party"), params, picked);
        QStringList ids;
        QSqlQuery q = db::exec(conn(), s("SELECT t.ID FROM Sample t WHERE %1 ORDER BY t.ID").arg(condition), params);
        while (q.next())
            ids << q.value(0).toString();
        return ids;
    };
    const auto expected = [this](const QString& picked) {
        // IS NULL is asked separately because in SQL a missing PartyID compared with NOT IN gives
        // neither true nor false once there are parties, and the row would be lost.
        return orderedIds(s("ID"), s("PartyID IS NULL OR PartyID NOT IN (SELECT ID FROM Party)%1")
                                       .arg(picked.isEmpty() ? QString()
                                                             : s(" OR PartyID IN (SELECT ID FROM Party WHERE %1)").arg(picked)));
    };
    // Rows naming no party, parties below, between and above those that exist.
    const QVariantList references = {QVariant(), 1, 2, 3, 5, 6, 9, 10, 11, 400, 401, 402, 1000};
    for (int i = 0; i < references.size(); ++i)
        db::exec(conn(), s("INSERT INTO Sample (ID, PartyID) VALUES (?, ?)"), {i + 1, references.at(i)});
    // Replaces all parties. Those listed as unnamed get no name, which is what the condition "Name
    // IS NULL" picks later on.
    const auto parties = [this](const QList<int>& ids, const QList<int>& unnamed) {
        db::exec(conn(), s("DELETE FROM Party"));
        for (int id : ids)
            db::exec(conn(), s("INSERT INTO Party (ID, Name) VALUES (?, ?)"),
                     {id, unnamed.contains(id) ? QVariant() : QVariant(s("p%1").arg(id))});
    };

    QList<int> everyOther;  // more gaps than a list of ranges takes: the references are stepped through
    // Even IDs from 2 to 1002 without 400 and 1000, so 499 parties. Of the even references 2, 6,
    // 10 and 402 exist, while 400 and 1000 fall into gaps.
    for (int id = 2; id <= 1002; id += 2)
        if (id != 400 && id != 1000)
            everyOther << id;
    const struct {
        const char* label;
        QList<int> parties;
        QList<int> unnamed;
    } cases[] = {
        {"no party at all", {}, {}},
        {"parties without gaps", {2, 3, 4, 5}, {3}},
        {"a few gaps", {2, 3, 6, 9, 10}, {}},
        {"one party", {6}, {6}},
        {"many gaps and many parties picked", everyOther, everyOther.mid(0, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        parties(c.parties, c.unnamed);
        EXPECT_EQ(found({}), expected({}));
        // With only party 6, and that one unnamed, the first check finds every row but the one
        // that names 6. Picking the unnamed parties adds it, so all 13 come back.
        EXPECT_EQ(found(s("Name IS NULL")), expected(s("Name IS NULL")));
    }
}

// The same rows go into one grid straight from a query and into another through pages, and every
// text must match. The values are those that may change on the way: missing ones, a year before
// 1000, midnight, a whole number beyond 32 bits, and texts that look like a date or a number.
TEST_P(GridFillDbTest, AFillFromPagesShowsEveryValueAsAFillFromTheQuery)
{
    db::exec(conn(), s("CREATE TABLE Sample (ID INTEGER PRIMARY KEY, Amount %1, Day DATE, Stamp %2, "
                       "Note VARCHAR(40), Whole %3)")
                         .arg(engine() == db::Engine::SQLite ? s("REAL") : s("NUMERIC(19,4)"),
                              engine() == db::Engine::SQLite ? s("DATETIME") : s("TIMESTAMP"),
                              engine() == db::Engine::SQLite ? s("INTEGER") : s("BIGINT")));
    const QList<QVariantList> rows = {
        {1, 12.5, QDate(2024, 1, 5), QDateTime(QDate(2024, 3, 10), QTime(9, 30)), s("2024-01-05"), 7},
        {2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {3, 0.0001, QDate(999, 12, 31), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), s("Zoë 名前"), -3},
        {4, 1234567.8912, QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime()), s(""), 0},
        {5, -0.5, QDate(2024, 1, 5), QDateTime(QDate(2024, 3, 10), QTime(9, 30)), s("12.50"), 1234567890123LL},
    };
    for (const QVariantList& r : rows)
        db::exec(conn(), s("INSERT INTO Sample (ID, Amount, Day, Stamp, Note, Whole) VALUES (?, ?, ?, ?, ?, ?)"), r);
    // The last column is computed, so it has no declared type of its own in the table. For the row
    // without a note it reads 'none!'.
    const QString columns = s("ID, Amount, Day, Stamp, Note, Whole, COALESCE(Note, 'none') || '!'");
    const QStringList headers = {s("ID"), s("Amount"), s("Day"), s("Stamp"), s("Note"), s("Whole"), s("Joined")};

    // With no values, and with a date among the values (which SQLite's driver binds itself).
    const struct {
        const char* label;
        // The date condition lets all five rows through: the earliest day is in the year 999, and
        // the row without a day passes by IS NULL. The parentheses keep its OR together when it is
        // joined to others by AND.
        QStringList where;
        QVariantList params;
    } cases[] = {
        {"no values", {}, {}},
        {"a date", {s("(Day IS NULL OR Day >= ?)")}, {QDate(900, 1, 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FlexGrid fromQuery;
        QSqlQuery q = db::exec(conn(),
                               s("SELECT %1 FROM Sample %2 ORDER BY ID")
                                   .arg(columns, c.where.isEmpty() ? QString() : s("WHERE ") + c.where.join(s(" AND "))),
                               c.params);
        fromQuery.FillList(headers, q);

        // Only one row comes with the first read, so the others take the path of the later slices.
        testsupport::SlowFill slow(1);
        FlexGrid fromPages;
        fromPages.StreamList(headers, std::make_unique<grid::PagedRows>(
                                          db::KeyedPages(conn(), {{columns, s("Sample"), c.where, c.params, {s("ID")}}}),
                                          int(headers.size())));
        testsupport::letFillEnd(&fromPages);
        ASSERT_EQ(fromPages.Rows(), fromQuery.Rows());
        for (int r = 0; r < fromQuery.Rows(); ++r)
            for (int col = 0; col < fromQuery.Cols(); ++col)
                EXPECT_EQ(fromPages.TextMatrix(r, col), fromQuery.TextMatrix(r, col)) << r << "," << col;
        // Fixed texts besides the comparison, which would also pass if both grids formatted a date
        // wrongly in the same way.
        EXPECT_EQ(fromPages.TextMatrix(1, 2), s("1/5/2024"));
        EXPECT_EQ(fromPages.TextMatrix(1, 4), s("2024-01-05")) << "a text column keeps a text that looks like a date";
    }
}

// Stops one fill halfway and lets a second run to its end, counting the readers' connections at
// each stage.
TEST_P(GridFillDbTest, TheRestIsReadOnAConnectionOfItsOwnThatStopsWithTheFill)
{
    makeSample(conn(), 100000);
    const QStringList headers = {s("ID"), s("Note")};

    FlexGrid grid;
    grid.StreamList(headers, sampleRows(conn()));
    ASSERT_TRUE(grid.Filling());
    // The reader starts in its own time, so this waits up to 5 seconds for its connection. qWait
    // keeps the event loop turning meanwhile.
    for (int i = 0; i < 500 && readerConnections() == 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(readerConnections(), 1) << "the rest is read on a second connection";

    // The window's connection is free meanwhile: a save goes through at once.
    {
        // In a block of its own, so that the transaction object is gone before the fill is
        // stopped.
        db::Transaction tx(conn(), db::Transaction::Lock::Immediate);
        // A row near the end of the table, checked again after the second fill.
        db::exec(conn(), s("UPDATE Sample SET Note = 'changed' WHERE ID = 99999"));
        tx.commit();
    }
    grid.StopFill();
    // StopFill does not wait for the reader to be gone, so its connection may close a little
    // later.
    EXPECT_TRUE(QTest::qWaitFor([] { return readerConnections() == 0; }, 30000))
        << "a stopped fill leaves no reader behind";
    // 100000 rows and the header would be a whole fill, so fewer means that the stop came in time.
    EXPECT_LT(grid.Rows(), 100001);

    grid.StreamList(headers, sampleRows(conn()));
    // Reads all that is left before it returns, so the rows can be checked without turning the
    // event loop.
    grid.FinishFill();
    ASSERT_EQ(grid.Rows(), 100001);
    EXPECT_EQ(grid.TextMatrix(100000, 1), s("row 100000"));
    EXPECT_EQ(grid.TextMatrix(99999, 1), s("changed"));
    // The count covers the whole process, so a reader still open here would be counted by a later
    // test.
    EXPECT_TRUE(QTest::qWaitFor([] { return readerConnections() == 0; }, 30000));
}

TEST_P(GridFillDbTest, PartsReadAtTheSameTimeComeInTheirOrderAndStopWithTheFill)
{
    makeSample(conn(), 100000);
    // Four parts, the later ones read ahead of the grid while it takes the first's rows.
    QList<db::KeyedPart> parts;
    // Neighbouring bounds make the parts: 40000, 1000 and 59000 rows, and a last one with none.
    // The short second part can be ready long before the first, yet its rows must wait, and the
    // empty part must not hold up the end.
    const int bounds[] = {0, 40000, 41000, 100000, 200000};
    // Each part takes its lower bound as excluded and its upper one as included, so ID 40000
    // belongs to the first part only.
    for (int k = 0; k + 1 < int(std::size(bounds)); ++k)
        parts << db::KeyedPart {s("ID, Note"), s("Sample"), {s("ID > ?"), s("ID <= ?")}, {bounds[k], bounds[k + 1]}, {s("ID")}};
    const QStringList headers = {s("ID"), s("Note")};

    FlexGrid grid;
    grid.StreamList(headers, std::make_unique<grid::PagedRows>(db::KeyedPages(conn(), parts), 2));
    grid.FinishFill();
    ASSERT_EQ(grid.Rows(), 100001);
    int outOfPlace = 0;
    // With the header in row 0, the row number is the ID itself. Misplaced rows are counted, so a
    // shift in the order gives one failure and not thousands.
    for (int row = 1; row <= 100000; ++row)
        outOfPlace += grid.TextMatrix(row, 0) == QString::number(row) && grid.TextMatrix(row, 1) == s("row %1").arg(row) ? 0 : 1;
    EXPECT_EQ(outOfPlace, 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return readerConnections() == 0; }, 30000));

    grid.StreamList(headers, std::make_unique<grid::PagedRows>(db::KeyedPages(conn(), parts), 2));
    ASSERT_TRUE(grid.Filling());
    // Stopped right after the first rows, while the later parts may already be in the middle of
    // reading ahead.
    grid.StopFill();
    EXPECT_TRUE(QTest::qWaitFor([] { return readerConnections() == 0; }, 30000)) << "a stopped fill leaves no reader behind";
    EXPECT_LT(grid.Rows(), 100001);
}

TEST_P(GridFillDbTest, WithoutASecondConnectionTheRestIsReadOnTheWindowsOwn)
{
    if (engine() != db::Engine::SQLite)
        GTEST_SKIP() << "a file moved away is what keeps a second connection from opening here";
    db::exec(conn(), s("CREATE TABLE Sample (ID INTEGER PRIMARY KEY, Note VARCHAR(20))"));
    db::exec(conn(), s("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                       "INSERT INTO Sample (ID, Note) SELECT i, 'row ' || i FROM n"));
    // The window's connection keeps the file it opened; a new one finds nothing under its name.
    const QString file = conn().databaseName();
    ASSERT_TRUE(QFile::rename(file, file + s(".moved")));

    // The rows in one part, and in three, each of which a reader of its own would read.
    const db::KeyedPart whole {s("ID, Note"), s("Sample"), {}, {}, {s("ID")}};
    // Together the three cover IDs 1 to 1500, 1501 to 3000 and 3001 to 5000, so both lists must
    // give the same grid.
    const QList<db::KeyedPart> three = {{s("ID, Note"), s("Sample"), {s("ID <= 1500")}, {}, {s("ID")}},
                                        {s("ID, Note"), s("Sample"), {s("ID > 1500"), s("ID <= 3000")}, {}, {s("ID")}},
                                        {s("ID, Note"), s("Sample"), {s("ID > 3000")}, {}, {s("ID")}}};
    for (const QList<db::KeyedPart>& parts : {QList<db::KeyedPart> {whole}, three}) {
        SCOPED_TRACE(parts.size());
        testsupport::SlowFill slow(100);
        FlexGrid grid;
        grid.StreamList({s("ID"), s("Note")}, std::make_unique<grid::PagedRows>(db::KeyedPages(conn(), parts), 2));
        ASSERT_TRUE(grid.Filling());
        grid.FinishFill();
        ASSERT_EQ(grid.Rows(), 5001);
        // The rows on both sides of the first slice's end and of the first part's end, the start
        // of the third part, and the first and last rows of all.
        for (const int row : {1, 100, 101, 1500, 1501, 3001, 5000})
            EXPECT_EQ(grid.TextMatrix(row, 1), s("row %1").arg(row));
    }
    // The file gets back the name that the connection was opened under.
    QFile::rename(file + s(".moved"), file);
}

TEST_P(GridFillDbTest, TheReaderKeepsTheRowsBeforeAFailureAndItsStatementsOutOfTheHook)
{
    db::exec(conn(), s("CREATE TABLE Sample (ID INTEGER PRIMARY KEY, Note VARCHAR(20))"));
    db::exec(conn(), s("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                       "INSERT INTO Sample (ID, Note) SELECT i, 'row ' || i FROM n"));
    // Planned through the key's index, each row is worked out as it is read (not all of them
    // before a sort), so the rows before a failing one come first.
    db::exec(conn(), s("ANALYZE Sample"));
    // Row 50000 fails: a division by zero on PostgreSQL, an integer overflow on SQLite.
    const QString failing = engine() == db::Engine::PostgreSQL
                                ? s("ID, 1 / (ID - 50000)")
                                : s("ID, abs(CASE WHEN ID = 50000 THEN -9223372036854775807 - 1 ELSE ID END)");
    testsupport::SlowFill slow(100);  // pages of 100 rows, each through the key's index
    // The thread of the test, which is also the grid's. The hook tells the reader's statements
    // from the others by comparing with it.
    const auto gui = std::this_thread::get_id();
    // Atomic because the hook would raise it on another thread if a reader's statement came
    // through.
    std::atomic<int> elsewhere {0};
    const db::StatementHook previous = db::setStatementHook([&](const QString&) {
        if (std::this_thread::get_id() != gui)
            ++elsewhere;
    });
    FlexGrid grid;
    grid.StreamList({s("ID"), s("X")},
                    std::make_unique<grid::PagedRows>(db::KeyedPages(conn(), {{failing, s("Sample"), {}, {}, {s("ID")}}}), 2));
    // An EXPECT and not an ASSERT, so that the test goes on to take its hook out again: the hook
    // refers to local variables of this test.
    EXPECT_THROW(grid.FinishFill(), db::DbError);
    db::setStatementHook(previous);
    // With pages of 100 rows, the failing ID 50000 is the last of the page that starts at 49901.
    // The 499 pages before it hold 49900 rows, the least that must be there on either engine.
    // SQLite works rows out one at a time and also gives the 99 before the failure.
    if (engine() == db::Engine::SQLite)
        EXPECT_EQ(grid.Rows() - 1, 49999) << "every row before the failing one";
    else  // the server may give none of the failing page's rows
        EXPECT_GE(grid.Rows() - 1, 49900) << "every page before the failing one";
    EXPECT_EQ(elsewhere.load(), 0) << "the reader's statements are its own";
}

// The reader is caught in a statement that has not given a row yet, so checking for a stop between
// two rows would not be enough to end it.
TEST_P(GridFillDbTest, StoppingAFillStopsTheReadersStatementOnTheServer)
{
    db::exec(conn(), s("CREATE TABLE Sample (ID INTEGER PRIMARY KEY, Note VARCHAR(20))"));
    db::exec(conn(), s("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                       "INSERT INTO Sample (ID, Note) SELECT i, 'row ' || i FROM n"));
    // The first part (more than a screenful) is quick; the second keeps the database busy for
    // minutes before its first row.
    const QString slow = engine() == db::Engine::PostgreSQL
                             ? s("Sample, (SELECT pg_sleep(600)) pause")
                             : s("Sample, (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 4000000000) SELECT COUNT(*) AS c FROM n) pause");
    // Slices that wait for the reader no longer than the program's do.
    const grid::FillPace old = grid::setFillPace({2, 0, 25, 0, 0});
    FlexGrid grid;
    grid.StreamList({s("ID"), s("Note")}, std::make_unique<grid::PagedRows>(
                                              db::KeyedPages(conn(), {{s("ID, Note"), s("Sample"), {}, {}, {s("ID")}},
                                                                      {s("ID, Note"), slow, {}, {}, {s("ID")}}}),
                                              2));
    ASSERT_TRUE(grid.Filling());
    // Up to 10 seconds for the 300 rows of the first part; with the header that makes 301.
    for (int i = 0; i < 1000 && grid.Rows() < 301; ++i)  // the rest of the first part
        QTest::qWait(10);
    ASSERT_EQ(grid.Rows(), 301);
    QTest::qWait(300);  // the reader is in its slow statement
    EXPECT_EQ(readerConnections(), 1);
    QElapsedTimer stopping;
    stopping.start();
    grid.StopFill();
    EXPECT_TRUE(QTest::qWaitFor([] { return readerConnections() == 0; }, 30000))
        << "the reader ends on its own once stopped";
    // The wait above gives up after 30 seconds, so a time beyond 60 would mean that StopFill
    // itself was held up by the statement.
    EXPECT_LT(stopping.elapsed(), 60000) << "the statement is interrupted, not waited for";
    EXPECT_EQ(grid.Rows(), 301);
    grid::setFillPace(old);
}

namespace {

// A fill on a server that stops answering while its reader reads (through a proxy, on the
// schema given), stopped; then the program ends. Writes how long the stop took.
int stoppedOnAStalledServer(const QStringList& arguments)
{
    // The proxy stays stalled until the program has ended.
    auto* proxy = new testsupport::StallingProxy(arguments.at(0));
    // The arguments are the server's connection string and the schema holding the table. The
    // window's connection goes through the proxy, so stalling it cuts the window off from the
    // server too.
    QSqlDatabase window = db::openConnection(proxy->settings(), s("throughProxy"));
    db::exec(window, s("SET search_path TO %1").arg(arguments.at(1)));
    testsupport::SlowFill slow;  // the grid takes a row a turn: the reader reads ahead and waits
    FlexGrid grid;
    grid.StreamList({s("ID"), s("Note")}, sampleRows(window));
    // The code 3 tells the parent, which expects 0, that no reader started, so there was nothing
    // to stall.
    if (!QTest::qWaitFor([] { return readerConnections() == 1; }, 10000))
        return 3;
    QTest::qWait(300);  // the reader streams its rows
    // An hour is far longer than the parent waits, so an end within its time cannot come from the
    // server answering again.
    proxy->stall(1, std::chrono::hours(1));
    QElapsedTimer stopping;
    stopping.start();
    grid.StopFill();
    // The only thing the routine writes to standard output, because the parent reads all of it as
    // one number.
    std::printf("%lld\n", static_cast<long long>(stopping.elapsed()));
    // Output to a pipe is buffered, so the number is sent now and does not depend on how the
    // program ends.
    std::fflush(stdout);
    return 0;
}

// Registered while the program's globals are set up, before main runs, so a process started as a
// child can find the routine by name. The name must be the same as the one given to startChild.
const bool g_stalledChild = testsupport::registerChildRoutine(s("stopped on a stalled server"), stoppedOnAStalledServer);

}  // namespace

// A fill stopped while the server has stopped answering (neither the statement nor the request
// to cancel it gets an answer) lets the window go on at once, and the program then ends as
// usual, its reader still waiting.
TEST_P(GridFillDbTest, AFillStoppedWhileTheServerStopsAnsweringLetsTheProgramGoOnAndEnd)
{
    if (engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a server on the network";
    // Made by the parent on its direct connection; the child finds the table through the schema
    // name it is given.
    makeSample(conn(), 100000);
    const auto child = testsupport::startChild(s("stopped on a stalled server"),
                                               {database().connectionString(), database().schemaName()});
    const bool ended = child->waitForFinished(60000);
    // Ended before the assertion, which leaves the test at once and would otherwise do so with the
    // child still running.
    if (!ended)
        child->kill();
    ASSERT_TRUE(ended) << "the program ends";
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit) << child->readAllStandardError().toStdString();
    EXPECT_EQ(child->exitCode(), 0);
    // A text that is no number converts to 0, which would pass the time check below, so the
    // conversion itself is asserted first.
    bool number = false;
    const qint64 stopMs = child->readAllStandardOutput().trimmed().toLongLong(&number);
    ASSERT_TRUE(number);
    EXPECT_LT(stopMs, 5000) << "the stop does not wait for the server";
}

// The TEST_P bodies above run only for the parameters set here.
INSTANTIATE_DB_TEST(GridFillDbTest);
