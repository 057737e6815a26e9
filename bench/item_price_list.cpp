// The price list of every item of a 100,000-item catalogue (a tenth of them with a picture)
// put on view through the ID list the item dialog passes (until its first page is shown and
// painted in the viewer), against the same statement without the ID list (every row read, no
// report). Target: within 1.5 times; each run prints the ratio, the ID list's own cost (the
// statement with it, bare) beside it, and the time the viewer takes to lay out the rest
// (untimed: the viewer does it in the background).
//
//   bench/item_price_list [--items=100000] [benchmark options]
#include "reports/ItemLists.h"
#include "reports/Reports.h"
#include "session/MainMod.h"
#include "reports/Viewer.h"
#include "db/Database.h"
#include "toolkit/ChildWindow.h"
#include "support/BenchMain.h"
#include "support/Catalogue.h"
#include "support/DataGenerator.h"
#include "support/OnView.h"
#include "support/ReadRows.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

using namespace benchsupport;

namespace {

qint64 g_items = 100000;
std::unique_ptr<BenchDatabase> g_database;
QString g_ids;

void database()
{
    if (g_database)
        return;
    g_database = createSQLiteDatabase(QStringLiteral("item_price_list"));
    QElapsedTimer timer;
    timer.start();
    const CatalogueCounts n = addCatalogue(g_database->connection, g_items);
    std::fprintf(stderr, "Generated in %.1f s: %lld items in %lld categories, %lld with a picture\n",
                 timer.elapsed() / 1000.0, static_cast<long long>(n.items), static_cast<long long>(n.categories),
                 static_cast<long long>(n.pictures));
    MainMod::g_Connection = g_database->connection;
    MainMod::g_UserType = QStringLiteral("Admin");
    g_ids = allItemIds(g_database->connection);
}

double readAll(const QString& sql, const QVariantList& params, qint64* rows)
{
    return readAllRows(MainMod::g_Connection, sql, params, rows);
}

void BM_PriceListOfEveryItemOnView(benchmark::State& state)
{
    database();
    const std::optional<reports::ReportJob> job = reports::itemPriceListJob(g_ids);
    if (!job) {
        state.SkipWithError("the ID list was refused");
        return;
    }
    const QString bare = reports::chosenItemsStatement(QString());
    OnViewTotals onView;
    double bareSeconds = 0;
    double listedSeconds = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        if (!timeOnView(state, onView, "the price list was not shown", [] { reports::ShowItemPriceList(g_ids); }))
            return;
        bareSeconds += readAll(bare, {}, &rows);
        QElapsedTimer listed;
        listed.start();
        job->workTables();
        readAll(job->sql, job->params, &rows);
        listedSeconds += listed.nsecsElapsed() / 1e9;
    }
    const double n = double(state.iterations());
    const double ratio = onView.seconds / bareSeconds;
    state.counters["rows"] = double(rows);
    state.counters["pages"] = onView.pages;
    state.counters["bare_ms"] = bareSeconds / n * 1000;
    state.counters["with_list_ms"] = listedSeconds / n * 1000;
    state.counters["rest_laid_out_ms"] = onView.restSeconds / n * 1000;
    state.counters["ratio"] = ratio;
    std::printf("price list of %lld items, %d pages: first page on view %.0f ms, statement without the ID list %.0f ms, "
                "with it %.0f ms; ratio %.2f (target 1.5); the rest laid out in %.0f ms\n",
                static_cast<long long>(rows), onView.pages, onView.seconds / n * 1000, bareSeconds / n * 1000,
                listedSeconds / n * 1000, ratio, onView.restSeconds / n * 1000);
}

// The ID list's own cost, without the report: reading the list, its work-table step and the
// statement with it, against the statement without it (the first figure of the ratio above
// that the ID list decides), with the fill alone beside it.
void BM_IdListAgainstNone(benchmark::State& state)
{
    database();
    const QString bare = reports::chosenItemsStatement(QString());
    double bareSeconds = 0;
    double listedSeconds = 0;
    double fillSeconds = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        QElapsedTimer listed;
        listed.start();
        const std::optional<reports::ReportJob> job = reports::itemPriceListJob(g_ids);
        if (!job) {
            state.SkipWithError("the ID list was refused");
            return;
        }
        QElapsedTimer fill;
        fill.start();
        job->workTables();
        fillSeconds += fill.nsecsElapsed() / 1e9;
        readAll(job->sql, job->params, &rows);
        const double seconds = listed.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        listedSeconds += seconds;
        bareSeconds += readAll(bare, {}, &rows);
    }
    const double n = double(state.iterations());
    const double ratio = listedSeconds / bareSeconds;
    state.counters["bare_ms"] = bareSeconds / n * 1000;
    state.counters["fill_ms"] = fillSeconds / n * 1000;
    state.counters["ratio"] = ratio;
    std::printf("ID list of %lld items: with it %.0f ms (its fill %.0f ms), without it %.0f ms; ratio %.2f\n",
                static_cast<long long>(rows), listedSeconds / n * 1000, fillSeconds / n * 1000, bareSeconds / n * 1000, ratio);
}

// Reads "--items=N" and removes it.
qint64 takeItemsOption(int* argc, char** argv, qint64 fallback)
{
    const char* prefix = "--items=";
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) != 0)
            continue;
        bool ok = false;
        const qint64 value = QByteArray(argv[i] + std::strlen(prefix)).toLongLong(&ok);
        if (!ok || value <= 0) {
            std::fprintf(stderr, "--items needs a positive whole number\n");
            std::exit(2);
        }
        for (int j = i; j + 1 < *argc; ++j)
            argv[j] = argv[j + 1];
        --*argc;
        return value;
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    g_items = takeItemsOption(&argc, argv, 100000);
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_PriceListOfEveryItemOnView", BM_PriceListOfEveryItemOnView)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_IdListAgainstNone", BM_IdListAgainstNone)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    const int result = runBenchmarks(argc, argv);
    releaseProgramDatabase(g_database);
    return result;
}
