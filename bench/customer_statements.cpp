// Statements for all customers put on view (until the first page is shown and painted in the
// viewer), against their bare statements run alone (the work-table step and the statement of
// the lines, every row read, no report), on a SQLite database filled by the data generator
// (1,000,000 order lines at the default scale), for a period of one month and of one year.
// Target: the report within twice the bare statements; each run prints the ratio, and the
// time the viewer takes to lay out the rest (untimed: the viewer does it in the background).
//
//   bench/customer_statements [--lines=1000000] [benchmark options]
#include "reports/Receivables.h"
#include "reports/Reports.h"
#include "session/MainMod.h"
#include "reports/Viewer.h"
#include "db/Database.h"
#include "toolkit/ChildWindow.h"
#include "text/Numbers.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"
#include "support/OnView.h"
#include "support/ReadRows.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace benchsupport;

namespace {

qint64 g_lines = 1000000;
std::unique_ptr<BenchDatabase> g_database;

BenchDatabase& database()
{
    generatedDatabase(g_database, QStringLiteral("customer_statements"), g_lines, true);
    return *g_database;
}

const QString kAll = QStringLiteral("**All Customers**");

// The last month or the last year of the generated dates.
std::pair<QString, QString> period(int months)
{
    const QDate to(2024, 12, 31);
    return {text::shortDate(to.addMonths(-months).addDays(1)), text::shortDate(to)};
}

// The work-table step, then the statement of the lines with every row read.
double bareStatements(const reports::ReportJob& job, qint64* rows)
{
    QElapsedTimer timer;
    timer.start();
    job.workTables();
    readAllRows(MainMod::g_Connection, job.sql, job.params, rows);
    return timer.nsecsElapsed() / 1e9;
}

void BM_StatementsOfAllCustomersOnView(benchmark::State& state)
{
    database();
    const auto [from, to] = period(int(state.range(0)));
    const std::optional<reports::ReportJob> job = reports::customerStatementsJob(kAll, from, to, false);
    if (!job) {
        state.SkipWithError("the period was refused");
        return;
    }
    OnViewTotals onView;
    double bareSeconds = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        if (!timeOnView(state, onView, "the statements were not shown",
                        [&from, &to] { reports::ShowCustomerStatements(kAll, from, to, false); }))
            return;
        bareSeconds += bareStatements(*job, &rows);
    }
    const double ratio = onView.seconds / bareSeconds;
    state.counters["lines"] = double(rows);
    state.counters["pages"] = onView.pages;
    state.counters["bare_ms"] = bareSeconds / double(state.iterations()) * 1000;
    state.counters["rest_laid_out_ms"] = onView.restSeconds / double(state.iterations()) * 1000;
    state.counters["ratio"] = ratio;
    std::printf("statements of %lld months, %lld lines, %d pages: first page on view %.0f ms, bare %.0f ms, ratio %.2f "
                "(target 2); the rest laid out in %.0f ms\n",
                static_cast<long long>(state.range(0)), static_cast<long long>(rows), onView.pages,
                onView.seconds / double(state.iterations()) * 1000, bareSeconds / double(state.iterations()) * 1000, ratio,
                onView.restSeconds / double(state.iterations()) * 1000);
}

}  // namespace

int main(int argc, char** argv)
{
    g_lines = takeLinesOption(&argc, argv, {1000000}).constFirst();
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_StatementsOfAllCustomersOnView", BM_StatementsOfAllCustomersOnView)
        ->ArgName("months")
        ->Arg(1)
        ->Arg(12)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    const int result = runBenchmarks(argc, argv);
    releaseProgramDatabase(g_database);
    return result;
}
