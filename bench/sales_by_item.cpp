// The sales analyses by item on a SQLite database filled by the data generator (1,000,000
// order lines at the default scale, over 2006 to 2024):
//   - a year of sales by item, every item and location, on view (the statement, the binding,
//     the first page shown and painted in the viewer) against its bare statement with its rows
//     read; target: within 1.5 times;
//   - the month table of every item over twelve months from the main location on view (the
//     read, the cross-table, the first page shown and painted) against the bare grouped read;
//     target: within 2 times.
// The on-view runs read the bare statement in the same iterations and print the ratio; the
// time the viewer takes to lay out the rest (in the background, untimed) and the full page
// count come beside it. Each also runs bound without any page laid out, to tell the read and
// binding from the layout.
//
//   bench/sales_by_item [--lines=1000000] [benchmark options]
#include "reportengine/ReportInstance.h"
#include "reports/Reports.h"
#include "reports/SalesByItem.h"
#include "session/MainMod.h"
#include "reports/Viewer.h"
#include "db/Database.h"
#include "toolkit/ChildWindow.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"
#include "support/OnView.h"
#include "support/ReadRows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace benchsupport;

namespace {

qint64 g_lines = 1000000;
std::unique_ptr<BenchDatabase> g_database;

const reports::DayPeriod kYear {QDate(2015, 1, 1), QDate(2015, 12, 31)};
const QString kLocation = QStringLiteral("Location 1");

BenchDatabase& database()
{
    generatedDatabase(g_database, QStringLiteral("sales_by_item"), g_lines, true);
    return *g_database;
}

// Times the report put on view by show (until its first page is painted) against the bare
// statement read to its end, iteration by iteration, and reports both, the ratio and the rest
// of the layout.
template <typename Show>
void onViewAgainstBare(benchmark::State& state, const char* what, double target, Show show, const QString& bare,
                       const QVariantList& params)
{
    BenchDatabase& db = database();
    OnViewTotals onView;
    double bareSeconds = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        if (!timeOnView(state, onView, "the report was not shown", show))
            return;
        bareSeconds += readAllRows(db.connection, bare, params, &rows);
    }
    const double n = double(state.iterations());
    const double ratio = onView.seconds / bareSeconds;
    state.counters["rows"] = double(rows);
    state.counters["pages"] = onView.pages;
    state.counters["bare_ms"] = bareSeconds / n * 1000;
    state.counters["rest_laid_out_ms"] = onView.restSeconds / n * 1000;
    state.counters["ratio"] = ratio;
    std::printf("%s, %lld rows, %d pages: first page on view %.0f ms, bare %.0f ms, ratio %.2f (target %.1f); "
                "the rest laid out in %.0f ms\n",
                what, static_cast<long long>(rows), onView.pages, onView.seconds / n * 1000, bareSeconds / n * 1000, ratio,
                target, onView.restSeconds / n * 1000);
}

// How SQLite means to run a statement, for the output.
void printPlan(const QSqlDatabase& conn, const char* what, const QString& sql, const QVariantList& params)
{
    std::fprintf(stderr, "Plan of %s:\n", what);
    QSqlQuery q = db::exec(conn, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    while (q.next())
        std::fprintf(stderr, "  %s\n", qPrintable(q.value(3).toString()));
}

QList<qint64> everyItem(const QSqlDatabase& conn)
{
    QList<qint64> ids;
    QSqlQuery q = db::exec(conn, QStringLiteral("SELECT ID FROM Item ORDER BY Name"));
    while (q.next())
        ids << db::toId(q.value(0));
    return ids;
}

void BM_SalesByItemYearBare(benchmark::State& state)
{
    BenchDatabase& db = database();
    QVariantList params;
    const QString sql = reports::salesByItemStatement(true, QString(), QString(), kYear, params);
    qint64 rows = 0;
    printPlan(db.connection, "the year of sales by item", sql, params);
    for (auto _ : state)
        readAllRows(db.connection, sql, params, &rows);
    state.counters["rows"] = double(rows);
}

// The statement bound to the definition, no page laid out: what the on-view run adds beyond
// this is the layout and the viewer.
void BM_SalesByItemYearBound(benchmark::State& state)
{
    BenchDatabase& db = database();
    QVariantList params;
    const QString sql = reports::salesByItemStatement(true, QString(), QString(), kYear, params);
    for (auto _ : state) {
        const auto report = reportengine::ReportInstance::create(QStringLiteral("crptSalesByItem"));
        QSqlQuery q = db::exec(db.connection, sql, params);
        report->setDataSource(q);
        benchmark::DoNotOptimize(report->rows().size());
    }
}

void BM_SalesByItemYearOnView(benchmark::State& state)
{
    database();
    QVariantList params;
    const QString sql = reports::salesByItemStatement(true, QString(), QString(), kYear, params);
    onViewAgainstBare(
        state, "a year of sales by item", 1.5,
        [] { reports::ShowSalesByItem(QString(), QString(), QStringLiteral("1/1/2015"), QStringLiteral("12/31/2015")); },
        sql, params);
}

void BM_MonthTableBare(benchmark::State& state)
{
    BenchDatabase& db = database();
    QVariantList params;
    const QString sql = reports::monthQuantitiesStatement(kLocation, kYear, params);
    printPlan(db.connection, "the month table's grouped read", sql, params);
    qint64 rows = 0;
    for (auto _ : state)
        readAllRows(db.connection, sql, params, &rows);
    state.counters["rows"] = double(rows);
}

// The read made into the cross-table and bound, no page laid out.
void BM_MonthTableBound(benchmark::State& state)
{
    BenchDatabase& db = database();
    QSet<qint64> items;
    for (qint64 id : everyItem(db.connection))
        items.insert(id);
    for (auto _ : state) {
        const reports::MonthTable table = reports::readMonthTable(items, kLocation, kYear);
        const auto report = reportengine::ReportInstance::create(QStringLiteral("crptSalesByItemMonthReport"));
        report->setRows(table.rows);
        benchmark::DoNotOptimize(report->rows().size());
    }
}

void BM_MonthTableOnView(benchmark::State& state)
{
    BenchDatabase& db = database();
    QStringList ids;
    for (qint64 id : everyItem(db.connection))
        ids << QString::number(id);
    const QString list = ids.join(QLatin1Char(','));
    QVariantList params;
    const QString sql = reports::monthQuantitiesStatement(kLocation, kYear, params);
    onViewAgainstBare(
        state, "the month table of every item", 2.0,
        [&list] { reports::ShowSalesByItemMonth(list, kLocation, kYear.first, kYear.last); }, sql, params);
    state.counters["items"] = double(ids.size());
}

}  // namespace

int main(int argc, char** argv)
{
    g_lines = takeLinesOption(&argc, argv, {1000000}).constFirst();
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_SalesByItemYearBare", BM_SalesByItemYearBare)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_SalesByItemYearBound", BM_SalesByItemYearBound)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_SalesByItemYearOnView", BM_SalesByItemYearOnView)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_MonthTableBare", BM_MonthTableBare)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_MonthTableBound", BM_MonthTableBound)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_MonthTableOnView", BM_MonthTableOnView)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    const int result = runBenchmarks(argc, argv);
    releaseProgramDatabase(g_database);
    return result;
}
