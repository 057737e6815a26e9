// The customer listing over a large customer file, on SQLite: the time until its first page is
// on view, against the bare statement read to its end (every value of every row), the time of
// a PDF of every page from the viewer's Export (the report already on view; the time with the
// showing is given too), and the peak memory of each, measured in a process of its own.
//
// Targets at 100,000 customers: first page on view within 1.5 times the bare read, the PDF
// within 5 s, peak memory within 150 MiB. The 20,000-customer figures show the growth is
// linear. Each case prints its ratio to the bare read ("x_bare_read").
//
//   report_stream [benchmark options]  (--benchmark_filter=/100000 for the large file alone)
#include "reportengine/ReportOutput.h"
#include "reports/ReportView.h"
#include "reports/Reports.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"
#include "db/Database.h"
#include "session/MainMod.h"
#include "toolkit/ChildWindow.h"
#include "reports/Viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// One database per customer count, filled once and kept for the whole run.
struct Customers {
    std::unique_ptr<benchsupport::BenchDatabase> database;
    QString statement;   // the listing's own statement, as the report runs it
    double bareSeconds = 0;  // the median of the bare reads
};

// The statement the listing runs, caught as it goes to the database.
QString listingStatement()
{
    QString caught;
    const auto previous = db::setStatementHook([&caught](const QString& sql) {
        if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && sql.contains(QLatin1String("FROM Customer")))
            caught = sql;
    });
    reports::ShowCustomerListing(true, QString());
    db::setStatementHook(previous);
    return caught;
}

// The statement read to its end, every value of every row taken from the result.
qint64 bareRead(const QSqlDatabase& conn, const QString& sql)
{
    QSqlQuery q = db::exec(conn, sql);
    const int columns = q.record().count();
    qint64 rows = 0;
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(q.value(i));
        ++rows;
    }
    return rows;
}

// Dropped before the application object goes (their connections need it).
std::map<int, Customers>& made()
{
    static std::map<int, Customers> m;
    return m;
}

Customers& customers(int count)
{
    Customers& c = made()[count];
    if (c.database)
        return c;
    c.database = benchsupport::createSQLiteDatabase(QStringLiteral("stream%1").arg(count));
    benchsupport::addCustomers(c.database->connection, count);
    benchsupport::updateStatistics(c.database->connection);
    MainMod::g_Connection = c.database->connection;
    MainMod::g_UserType = QStringLiteral("Admin");
    c.statement = listingStatement();
    toolkit::closeAllWindows();
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        bareRead(c.database->connection, c.statement);
        times.push_back(t.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    c.bareSeconds = times[1];
    return c;
}

reports::ReportView* shownListing()
{
    reports::Viewer* viewer = toolkit::findWindow<reports::Viewer>();
    return viewer && viewer->CRViewer()->page() ? viewer->CRViewer() : nullptr;
}

// Until the first page is painted: the operation, then the page drawn onto a picture.
void firstPageOnView()
{
    reports::ShowCustomerListing(true, QString());
    reports::ReportView* view = shownListing();
    if (!view)
        return;
    if (QWidget* canvas = view->findChild<QWidget*>(QStringLiteral("PageCanvas")))
        benchmark::DoNotOptimize(canvas->grab());
}

// The listing on view written to a PDF file through the viewer's Export.
void exportShown(const QString& path)
{
    reports::ReportView* view = shownListing();
    if (!view)
        return;
    const auto previous = reportengine::setSaveFileChooser([path](QWidget*, const QString&, const QString&, const QString&) { return path; });
    view->exportReport();
    reportengine::setSaveFileChooser(previous);
}

void BM_BareListingRead(benchmark::State& state)
{
    Customers& c = customers(int(state.range(0)));
    qint64 rows = 0;
    for (auto _ : state)
        rows = bareRead(c.database->connection, c.statement);
    state.counters["rows"] = double(rows);
    state.SetComplexityN(state.range(0));
}

void BM_ListingFirstPageOnView(benchmark::State& state)
{
    Customers& c = customers(int(state.range(0)));
    MainMod::g_Connection = c.database->connection;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        firstPageOnView();
        seconds += t.nsecsElapsed() / 1e9;
        if (!shownListing()) {
            state.SkipWithError("the listing was not shown");
            break;
        }
    }
    state.counters["x_bare_read"] = seconds / double(state.iterations()) / c.bareSeconds;
    state.counters["bare_read_ms"] = c.bareSeconds * 1000.0;
    state.SetComplexityN(state.range(0));
    toolkit::closeAllWindows();
}

void BM_ListingPdfOfAllPages(benchmark::State& state)
{
    Customers& c = customers(int(state.range(0)));
    MainMod::g_Connection = c.database->connection;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listing.pdf"));
    double seconds = 0, withShowing = 0;
    int pages = 0;
    for (auto _ : state) {
        QFile::remove(path);
        state.PauseTiming();
        QElapsedTimer t;
        t.start();
        reports::ShowCustomerListing(true, QString());
        const double showing = t.nsecsElapsed() / 1e9;
        state.ResumeTiming();
        t.restart();
        exportShown(path);
        seconds += t.nsecsElapsed() / 1e9;
        withShowing += showing + t.nsecsElapsed() / 1e9;
        reports::ReportView* view = shownListing();
        if (!view || !QFile::exists(path)) {
            state.SkipWithError("the PDF was not written");
            break;
        }
        pages = view->pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["with_showing_ms"] = withShowing / double(state.iterations()) * 1000.0;
    state.counters["x_bare_read"] = seconds / double(state.iterations()) / c.bareSeconds;
    state.SetComplexityN(state.range(0));
    toolkit::closeAllWindows();
}

// ---- Peak memory, one process per case ----

// The resident set's high-water mark of this process, in bytes.
double peakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() * 1024.0;
    return 0;
}

// Child side: "--memory-case=<case>,<database file>" runs the case once on that database and
// prints the peak in bytes.
int runMemoryCase(const QString& spec)
{
    const QString name = spec.section(QLatin1Char(','), 0, 0);
    db::ConnectionSettings settings;
    settings.engine = db::Engine::SQLite;
    settings.database = spec.section(QLatin1Char(','), 1);
    MainMod::g_Connection = db::openConnection(settings, QStringLiteral("memory"), db::OpenMode::ExistingOnly);
    MainMod::g_UserType = QStringLiteral("Admin");
    QTemporaryDir dir;
    if (name == QLatin1String("first-page")) {
        // The first page, then the rest of the layout as the viewer does it while it is open.
        firstPageOnView();
        if (reports::ReportView* view = shownListing())
            while (!view->layoutComplete())
                QCoreApplication::processEvents();
    }
    else if (name == QLatin1String("pdf")) {
        reports::ShowCustomerListing(true, QString());
        exportShown(dir.filePath(QStringLiteral("listing.pdf")));
    }
    const bool shown = name == QLatin1String("none") || shownListing();
    std::printf("%.0f\n", shown ? peakResident() : -1.0);
    toolkit::closeAllWindows();
    return 0;
}

double childPeak(const QString& name, const QString& databaseFile)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory-case=%1,%2").arg(name, databaseFile)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

void BM_ListingPeakMemory(benchmark::State& state)
{
    Customers& c = customers(int(state.range(0)));
    const QString file = c.database->connection.databaseName();
    double none = 0, firstPage = 0, pdf = 0;
    for (auto _ : state) {
        none = childPeak(QStringLiteral("none"), file);
        firstPage = childPeak(QStringLiteral("first-page"), file);
        pdf = childPeak(QStringLiteral("pdf"), file);
        if (none < 0 || firstPage < 0 || pdf < 0) {
            state.SkipWithError("a measuring process failed");
            break;
        }
    }
    state.counters["started_MiB"] = none / kMiB;
    state.counters["first_page_MiB"] = firstPage / kMiB;
    state.counters["pdf_MiB"] = pdf / kMiB;
}

}  // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--memory-case="))
            return runMemoryCase(QString::fromLocal8Bit(argv[i]).section(QLatin1Char('='), 1));
    for (int n : {20000, 100000}) {
        benchmark::RegisterBenchmark("BM_BareListingRead", BM_BareListingRead)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ListingFirstPageOnView", BM_ListingFirstPageOnView)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ListingPdfOfAllPages", BM_ListingPdfOfAllPages)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("BM_ListingPeakMemory", BM_ListingPeakMemory)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
    const int rc = runBenchmarks(argc, argv);
    toolkit::closeAllWindows();
    MainMod::g_Connection = QSqlDatabase();
    made().clear();
    return rc;
}
