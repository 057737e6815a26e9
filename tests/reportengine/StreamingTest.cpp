// Long reports are laid out a slice at a time: the pages and page numbers of a layout made in
// slices (and asked for out of order while it runs) are those of a layout made whole; the
// viewer shows the first page at once with a page count marked as not yet known, finishes it
// in the event loop, and never prints or exports before the count is final; closing or
// replacing the report mid-way is safe. And the compact rows give back what was bound.
#include "reports/ReportDbTest.h"

#include "reportengine/ListingLayout.h"
#include "reports/ReportFrame.h"
#include "reportengine/ReportInstance.h"
#include "reportengine/ReportOutput.h"
#include "reports/Reports.h"
#include "reportengine/RowStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <functional>

using namespace reporttest;
using namespace reportengine;

namespace {

// ---- A layout made in slices against one made whole ----

// Customer listing rows: every field filled by its type, names in order.
QList<Row> listingRows(const ReportDefinition& d, int count)
{
    QList<Row> rows;
    for (int i = 0; i < count; ++i) {
        Row row;
        for (const FieldDef& f : d.fields) {
            if (f.name == QLatin1String("Name"))
                row << QStringLiteral("Customer %1").arg(i, 4, 10, QLatin1Char('0'));
            else if (f.type == FieldType::Number)
                row << double(i + 1);
            else if (f.type == FieldType::Boolean)
                row << (i % 7 == 0);
            else if (f.type == FieldType::DateTime)
                row << QStringLiteral("2024-03-05 08:30:00");
            else
                row << QStringLiteral("%1 %2").arg(f.name).arg(i % 13);
        }
        rows << row;
    }
    return rows;
}

// Statement rows: each customer with the given number of invoices, invoice IDs counting up.
QList<Row> statementRows(const QList<int>& invoicesPerCustomer)
{
    QList<Row> rows;
    int invoice = 1000;
    for (int c = 0; c < invoicesPerCustomer.size(); ++c)
        for (int i = 0; i < invoicesPerCustomer[c]; ++i, ++invoice)
            rows << Row {10.0, 4.0, QStringLiteral("Customer %1").arg(QChar(u'A' + c)), QStringLiteral("1 Main St"), QString(),
                         QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62701"), QStringLiteral("555"),
                         QStringLiteral("Pat"), QString::number(invoice), QStringLiteral("PO%1").arg(invoice),
                         QStringLiteral("2024-02-01 00:00:00"), QStringLiteral("2024-03-02 00:00:00"),
                         QStringLiteral("Net 30"), 25.5, QStringLiteral("memo")};
    return rows;
}

// What a page shows, op by op.
QStringList describe(const Page& page)
{
    QStringList out;
    for (const DrawOp& op : page.ops)
        out << QStringLiteral("%1 %2 %3,%4 %5x%6 %7")
                   .arg(int(op.kind))
                   .arg(op.object)
                   .arg(op.rect.x())
                   .arg(op.rect.y())
                   .arg(op.rect.width())
                   .arg(op.rect.height())
                   .arg(op.text);
    return out;
}

QStringList textsOf(const Pages& pages, const QString& object)
{
    QStringList out;
    for (const Page& p : pages.list)
        out << p.textsOf(object);
    return out;
}

struct StreamCase {
    const char* what;
    const char* definition;
    Header header;
    std::function<QList<Row>(const ReportDefinition&)> rows;
    std::function<void(ReportInstance&)> options;
    const char* keyObject;  // the object that writes one text per row
    std::function<QStringList(const QList<Row>&)> expectedKeys;
};

TEST(StreamedLayout, PagesAndPageNumbersEqualThoseOfAWholeLayout)
{
    const QRegularExpression pageNumber(QStringLiteral("^Page (\\d+) of (\\d+)(\\+?)$"));
    const StreamCase cases[] = {
        {"listing", "crptCustomerListing", Header::Listing, [](const ReportDefinition& d) { return listingRows(d, 300); }, nullptr, "fldName",
         [](const QList<Row>& rows) {
             QStringList names;
             for (const Row& r : rows)
                 names << r[1].toString();
             return names;
         }},
        {"statements with their own page counts, one hidden", "crptCustomerStatements", Header::Statement,
         [](const ReportDefinition&) { return statementRows({3, 95, 1, 140, 2, 60}); },
         [](ReportInstance& r) { r.setFormulaText(5, QStringLiteral("{Customer} = \"Customer E\"")); }, "fldID",
         [](const QList<Row>& rows) {
             QStringList ids;
             for (const Row& r : rows)
                 if (r[2].toString() != QLatin1String("Customer E"))
                     ids << r[10].toString();
             return ids;
         }},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto whole = ReportInstance::create(QLatin1String(c.definition));
        const auto streamed = ReportInstance::create(QLatin1String(c.definition));
        const QList<Row> rows = c.rows(whole->definition());
        for (const auto& r : {whole, streamed}) {
            r->setRows(rows);
            setCompanyHeader(*r, c.header, QStringLiteral("March 2024"));
            if (c.options)
                c.options(*r);
        }
        const Pages& pages = whole->pages();
        ASSERT_GE(pages.count(), 6);

        // Slice by slice, asking for the newest page and an earlier one as it goes.
        int slices = 0, unknownCounts = 0;
        while (!streamed->layoutComplete()) {
            streamed->layOut(1);
            ++slices;
            const int laidOut = streamed->pagesLaidOut();
            for (int index : {laidOut - 1, laidOut / 2}) {
                const QStringList mid = describe(streamed->page(index));
                const QStringList final = describe(pages[index]);
                ASSERT_EQ(mid.size(), final.size()) << "page " << index + 1;
                for (int i = 0; i < mid.size(); ++i) {
                    if (mid[i] == final[i])
                        continue;
                    // Only a page number may differ, and only as a count not yet known.
                    const QString shown = streamed->page(index).ops[i].text;
                    const QString exact = pages[index].ops[i].text;
                    const auto s = pageNumber.match(shown), e = pageNumber.match(exact);
                    ASSERT_TRUE(s.hasMatch() && e.hasMatch()) << shown.toStdString() << " / " << exact.toStdString();
                    EXPECT_EQ(s.captured(1), e.captured(1)) << "the page's own number is known";
                    EXPECT_EQ(s.captured(3), QStringLiteral("+")) << shown.toStdString();
                    EXPECT_LE(s.captured(2).toInt(), e.captured(2).toInt());
                    ++unknownCounts;
                }
            }
        }
        EXPECT_GT(slices, pages.count() / 2) << "laid out a little at a time";
        EXPECT_GT(unknownCounts, 0);

        ASSERT_EQ(streamed->pageCount(), pages.count());
        for (int p = 0; p < pages.count(); ++p)
            EXPECT_EQ(describe(streamed->page(p)), describe(pages[p])) << "page " << p + 1;
        // Out of order, after the end: the same again.
        EXPECT_EQ(describe(streamed->page(pages.count() / 3)), describe(pages[pages.count() / 3]));

        // Every row once, in order, whatever page it fell on.
        EXPECT_EQ(textsOf(pages, QLatin1String(c.keyObject)), c.expectedKeys(rows));
    }
}

// Each shown statement counts its own pages: numbering restarts on the page where a customer
// starts, and runs to the number of that customer's pages; the listing counts the report's.
TEST(StreamedLayout, GroupPageCountsAreExactBeforeTheLayoutEnds)
{
    const auto r = ReportInstance::create(QStringLiteral("crptCustomerStatements"));
    const QList<int> invoices {3, 95, 1, 140, 2};
    r->setRows(statementRows(invoices));

    // Customer B's pages are known as soon as C's statement has begun, long before the end.
    int bPages = 0;
    while (!r->layoutComplete()) {
        r->layOut(1);
        const Page first = r->page(0);
        if (r->pagesLaidOut() >= 2 && r->page(1).textsOf(QStringLiteral("grpCustomer")) == QStringList {"Customer B"}) {
            const QString number = r->page(1).textsOf(QStringLiteral("PageNumber")).value(0);
            if (!number.endsWith(QLatin1Char('+'))) {
                bPages = number.section(QLatin1Char(' '), 3).toInt();
                break;
            }
        }
        EXPECT_EQ(first.textsOf(QStringLiteral("PageNumber")), QStringList {"Page 1 of 1"}) << "A's one page is known";
    }
    EXPECT_FALSE(r->layoutComplete()) << "B's count was known before the layout ended";

    const Pages& pages = r->pages();
    QList<int> runs;  // the pages of each statement, from the page numbers
    for (int p = 0; p < pages.count(); ++p) {
        const QStringList parts = pages[p].textsOf(QStringLiteral("PageNumber")).value(0).split(QLatin1Char(' '));
        ASSERT_EQ(parts.size(), 4);
        const int n = parts[1].toInt(), of = parts[3].toInt();
        if (n == 1)
            runs << of;
        else
            EXPECT_EQ(of, runs.last());
        EXPECT_EQ(n == 1, !pages[p].textsOf(QStringLiteral("grpCustomer")).isEmpty()) << "page " << p + 1;
    }
    ASSERT_EQ(runs.size(), invoices.size());
    EXPECT_EQ(runs[1], bPages);
    for (int c = 0; c < invoices.size(); ++c)
        EXPECT_EQ(runs[c] > 1, invoices[c] > 50) << "customer " << c;
}

// ---- The compact rows ----

TEST(CompactRows, GiveBackWhatWasBoundTypedAsTheirFields)
{
    const QList<FieldDef> fields {{QStringLiteral("Amount"), FieldType::Number, 8}, {QStringLiteral("Count"), FieldType::Int32, 4},
                                  {QStringLiteral("Small"), FieldType::Int32, 2},   {QStringLiteral("Flag"), FieldType::Boolean, 2},
                                  {QStringLiteral("Day"), FieldType::Date, 8},      {QStringLiteral("Stamp"), FieldType::DateTime, 8},
                                  {QStringLiteral("Name"), FieldType::String, 51},  {QStringLiteral("Picture"), FieldType::Blob, 0}};
    struct Case {
        int field;
        QVariant in;
        QVariant out;
    };
    const QDateTime morning(QDate(2024, 3, 5), QTime(8, 30));
    const Case cases[] = {
        {0, 12.5, 12.5},
        {0, QStringLiteral("7.25"), 7.25},
        {0, qint64(3), 3.0},
        {1, qint64(2147483647), 2147483647},
        {1, 4.0, 4},
        {2, -32768, -32768},
        {3, 1, true},
        {3, 0, false},
        {3, QStringLiteral("x"), false},
        {4, QStringLiteral("2024-03-05"), QDate(2024, 3, 5)},
        {4, morning, QDate(2024, 3, 5)},
        {4, QStringLiteral("not a date"), QDate()},
        {4, QStringLiteral("2024-03-05T08:30:00.000"), QDate(2024, 3, 5)},
        {4, QStringLiteral(" 2024-03-05 "), QDate(2024, 3, 5)},
        {4, QStringLiteral("2024-02-30"), QDate()},
        {4, QStringLiteral("2024-3-5"), QDate()},
        {5, QStringLiteral("2024-03-05 08:30:00"), morning},
        {5, QStringLiteral("2024-03-05 08:30:00.250"), morning.addMSecs(250)},
        {5, QStringLiteral("2024-03-05T08:30:00"), morning},
        {5, QStringLiteral("2024-03-05T08:30:00.250"), morning.addMSecs(250)},
        {5, QStringLiteral("2024-02-30T08:30:00"), QDateTime()},
        {5, QStringLiteral("2024-03-05T25:30:00"), QDateTime()},
        {5, QStringLiteral("2024-03-05"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {5, QStringLiteral("2024-13-05"), QDateTime()},
        {5, morning, morning},
        {6, QStringLiteral("Zürich Möbel"), QStringLiteral("Zürich Möbel")},
        {6, QStringLiteral("Łódź \U0001F600 Ltd"), QStringLiteral("Łódź \U0001F600 Ltd")},
        {6, QString(QStringLiteral("")), QString(QStringLiteral(""))},
        {6, 42, QStringLiteral("42")},
        {7, QByteArray("\x00\x01\xff", 3), QByteArray("\x00\x01\xff", 3)},
    };
    RowStore store(fields);
    for (const Case& c : cases) {
        store.beginRow();
        for (int f = 0; f < fields.size(); ++f)
            store.set(f, f == c.field ? c.in : QVariant(), QStringLiteral("crptTest"));
        store.endRow();
    }
    for (int r = 0; r < int(std::size(cases)); ++r) {
        const Case& c = cases[r];
        SCOPED_TRACE(testing::Message() << "row " << r << " " << c.in.toString().toStdString());
        const QVariant got = store.value(r, c.field);
        EXPECT_EQ(got.typeId(), c.out.typeId());
        EXPECT_EQ(got, c.out);
        EXPECT_FALSE(store.isNull(r, c.field));
        for (int f = 0; f < fields.size(); ++f)
            if (f != c.field)
                EXPECT_TRUE(store.isNull(r, f) && !store.value(r, f).isValid()) << "field " << f;
    }
    // An empty text is a text, not an empty value; two empty values are the same.
    EXPECT_TRUE(store.same(6, 0, 1)) << "both empty";
    EXPECT_FALSE(store.same(6, 27, 0)) << "an empty text and no text";
    EXPECT_TRUE(store.same(6, 25, 25));
    EXPECT_FALSE(store.same(6, 25, 26)) << "narrow and wide texts";
    // Times read from text and times given as times compare as the moments they are.
    EXPECT_TRUE(store.same(5, 16, 18)) << "space and T forms";
    EXPECT_TRUE(store.same(5, 16, 24)) << "a text and a time";
    EXPECT_TRUE(store.same(5, 24, 16)) << "a time and a text";
    EXPECT_FALSE(store.same(5, 16, 17)) << "a quarter second apart";
    EXPECT_FALSE(store.same(5, 22, 16)) << "midnight and morning";

    // A whole number too big for its field is an error naming the field, never a wrapped value.
    for (const auto& [field, value] : {std::pair {1, QVariant(2147483648.0)}, std::pair {2, QVariant(32768)}}) {
        RowStore s(fields);
        s.beginRow();
        for (int f = 0; f < field; ++f)
            s.set(f, QVariant(), QStringLiteral("crptTest"));
        try {
            s.set(field, value, QStringLiteral("crptTest"));
            ADD_FAILURE() << "no error for " << value.toString().toStdString();
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("field ") + fields[field].name)) << e.message().toStdString();
        }
    }
}

// ---- The viewer ----

class StreamingViewerTest : public ReportDbTest {
protected:
    void SetUp() override
    {
        ReportDbTest::SetUp();
        if (IsSkipped())
            return;
        // One page a slice, no time before the first page shows.
        m_pace = reports::setLayoutPace({0, 0, 1});
        for (int i = 0; i < kCustomers; ++i)
            insertRow(QStringLiteral("Customer"), {{"Name", QStringLiteral("Cust %1").arg(i, 3, 10, QLatin1Char('0'))},
                                                   {"Inactive", 0},
                                                   {"Taxable", 1}});
    }

    void TearDown() override
    {
        reports::setLayoutPace(m_pace);
        ReportDbTest::TearDown();
    }

    static constexpr int kCustomers = 200;

    // The listing's pages: as many as its page body holds rows.
    static int expectedPages()
    {
        const ReportDefinition d = createDefinition(QStringLiteral("crptCustomerListing"));
        const double body = d.page.sizePoints().height() - 2 * d.page.margin - listing::kHeaderHeight - listing::kFooterHeight;
        return int(std::ceil(kCustomers / std::floor(body / listing::kRowHeight)));
    }

    static reports::ReportView* view() { return viewer()->CRViewer(); }
    static QString label() { return view()->findChild<QLabel*>(QStringLiteral("lblPage"))->text(); }
    static QPushButton* button(const char* name) { return view()->findChild<QPushButton*>(QLatin1String(name)); }
    static QString shownPageNumber() { return view()->page()->textsOf(QStringLiteral("PageNumber")).value(0); }

    // Lets the event loop run until the layout ends; answers the labels shown meanwhile.
    static QStringList runUntilLaidOut()
    {
        QStringList labels;
        for (int turn = 0; turn < 10000 && viewer() && !view()->layoutComplete(); ++turn) {
            QCoreApplication::processEvents();
            if (viewer() && (labels.isEmpty() || labels.last() != label()))
                labels << label();
        }
        return labels;
    }

    reports::LayoutPace m_pace;
};

TEST_P(StreamingViewerTest, TheFirstPageShowsAtOnceAndTheCountIsMarkedUntilKnown)
{
    const int pages = expectedPages();
    ASSERT_GE(pages, 5);
    reports::ShowCustomerListing(true, QString());
    ASSERT_TRUE(viewer());
    ASSERT_FALSE(view()->layoutComplete());
    const int soFar = view()->pagesLaidOut();
    EXPECT_GE(soFar, 1);
    EXPECT_LT(soFar, pages);
    EXPECT_EQ(label(), QStringLiteral("Page 1 of %1+").arg(soFar));
    EXPECT_EQ(shownPageNumber(), label()) << "the page counts as the viewer does";
    EXPECT_EQ(view()->page()->textsOf(QStringLiteral("fldName")).first(), QStringLiteral("Cust 000"));
    EXPECT_TRUE(button("btnLastPage")->isEnabled()) << "the last page is somewhere ahead";

    const QStringList labels = runUntilLaidOut();
    ASSERT_TRUE(view()->layoutComplete());
    EXPECT_GE(labels.size(), 2) << "the count grew in the event loop, slice by slice";
    EXPECT_EQ(label(), QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_EQ(shownPageNumber(), QStringLiteral("Page 1 of %1").arg(pages));
    button("btnLastPage")->click();
    EXPECT_EQ(view()->currentPage(), pages);
    EXPECT_EQ(view()->page()->textsOf(QStringLiteral("fldName")).last(), QStringLiteral("Cust %1").arg(kCustomers - 1));
}

// Last page, Print, Export and a caller asking for the page count finish the layout first:
// what leaves the viewer has its final page count on every page.
TEST_P(StreamingViewerTest, LastPagePrintAndExportFinishTheLayoutFirst)
{
    const int pages = expectedPages();
    const QStringList exact = [&] {
        QStringList out;
        for (int p = 1; p <= pages; ++p)
            out << QStringLiteral("Page %1 of %2").arg(p).arg(pages);
        return out;
    }();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listing.pdf"));
    const SaveFileChooser previous = setSaveFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return pdf; });
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
    std::optional<PrintRecorder> printer;
    int asked = 0;
    const Case cases[] = {
        {"last page", [] { button("btnLastPage")->click(); }, [&] { EXPECT_EQ(view()->currentPage(), pages); }},
        {"print",
         [&] {
             printer.emplace();
             button("btnPrint")->click();
         },
         [&] {
             ASSERT_EQ(printer->jobs().size(), 1);
             EXPECT_EQ(printer->jobs()[0].pageCount, pages);
             printer.reset();
         }},
        {"export", [] { button("btnExport")->click(); }, [&] { EXPECT_TRUE(QFile::exists(pdf)); }},
        {"the page count asked for", [&] { asked = view()->pageCount(); }, [&] { EXPECT_EQ(asked, pages); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(pdf);
        reports::ShowCustomerListing(true, QString());
        ASSERT_FALSE(view()->layoutComplete());
        c.act();
        EXPECT_TRUE(view()->layoutComplete());
        EXPECT_EQ(label(), QStringLiteral("Page %1 of %2").arg(view()->currentPage()).arg(pages));
        c.check();
        EXPECT_EQ(textsOf(shownReport()->pages(), QStringLiteral("PageNumber")), exact);
    }
    setSaveFileChooser(previous);
    EXPECT_TRUE(messages.empty());
}

// Closing the viewer, or showing another report, while a layout is under way stops it safely;
// the next preview starts afresh.
TEST_P(StreamingViewerTest, ClosingOrReplacingTheReportMidLayoutIsSafe)
{
    const int pages = expectedPages();
    reports::ShowCustomerListing(true, QString());
    ASSERT_FALSE(view()->layoutComplete());
    std::shared_ptr<ReportInstance> first = shownReport();
    closeWindows();
    ASSERT_EQ(viewer(), nullptr);
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(first->pageCount(), pages) << "the report itself is whole";
    first.reset();

    reports::ShowCustomerListing(true, QString());
    ASSERT_TRUE(viewer());
    const std::shared_ptr<ReportInstance> listing = shownReport();
    ASSERT_FALSE(listing->layoutComplete());
    reports::ShowLocationListing();
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptLocationListing"));
    runUntilLaidOut();
    EXPECT_EQ(label(), QStringLiteral("Page 1 of 1"));
    EXPECT_FALSE(listing->layoutComplete()) << "a replaced report is not laid out further";
    EXPECT_EQ(viewerWindowCount(), 1);
    EXPECT_TRUE(messages.empty());
}

// A row further on that the layout cannot take (a formula dividing by zero) fails while the
// first pages are on view: told once, the pages laid out stay, and nothing tries it again.
TEST_P(StreamingViewerTest, AFailureFurtherOnIsToldOnceAndThePagesShownStay)
{
    ReportDefinition d = listingDefinition(QStringLiteral("crptTestLate"), QStringLiteral("Late Failure"), "Name:S51 Qty:N8",
                                           {{QStringLiteral("Name"), QStringLiteral("Name"), 120},
                                            {QStringLiteral("Qty"), QStringLiteral("Qty"), 60}});
    d.formulas << FormulaDef {QStringLiteral("Share"), QStringLiteral("100 / ({Qty} - 150)")};
    ReportObject share;
    share.name = QStringLiteral("fShare");
    share.kind = ObjectKind::Formula;
    share.source = QStringLiteral("Share");
    share.rect = QRectF(200, 0, 60, 12);
    d.detail.objects << share;
    const auto report = std::make_shared<ReportInstance>(d);
    QList<Row> rows;
    for (int i = 0; i < kCustomers; ++i)
        rows << Row {QStringLiteral("Row %1").arg(i), double(i)};
    report->setRows(rows);

    reports::preview(report);
    ASSERT_TRUE(viewer());
    EXPECT_TRUE(messages.empty());
    runUntilLaidOut();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QLatin1String("could not be laid out"))) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QLatin1String("divides by zero")));
    const int shown = view()->pagesLaidOut();
    const double body = d.page.sizePoints().height() - 2 * d.page.margin - listing::kHeaderHeight - listing::kFooterHeight;
    EXPECT_GE(shown, 1);
    EXPECT_EQ(shown, int(150 / std::floor(body / listing::kRowHeight))) << "the pages before the failing row's";
    EXPECT_EQ(label(), QStringLiteral("Page 1 of %1+").arg(shown));
    EXPECT_EQ(view()->page()->textsOf(QStringLiteral("fldName")).first(), QStringLiteral("Row 0"));
    // Print and Export cannot give the whole report: they are not offered, rather than doing
    // nothing when pressed.
    EXPECT_FALSE(button("btnPrint")->isEnabled());
    EXPECT_FALSE(button("btnExport")->isEnabled());

    PrintRecorder printer;
    const SaveFileChooser previous = setSaveFileChooser([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
    for (const char* name : {"btnLastPage", "btnPrint", "btnExport"})
        if (button(name)->isEnabled())
            button(name)->click();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    setSaveFileChooser(previous);
    EXPECT_EQ(messages.count(), 1) << "told once";
    EXPECT_TRUE(printer.jobs().isEmpty()) << "nothing printed with pages missing";
}

INSTANTIATE_DB_TEST(StreamingViewerTest);

}  // namespace
