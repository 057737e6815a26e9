// The maintenance window's commands on SQLite at several scales: both counter rebuilds beside
// the bare grouped query each is made of, Fix Item Names, and Apply over all order dates.
//
//   bench/maintenance [--lines=100000,1000000] [benchmark options]
//
// Targets: a rebuild takes at most twice as long as its bare grouped query, and every command's
// time per order line stays about the same from scale to scale.
#include "app/DBMaintenance.h"
#include "db/Database.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace benchsupport;

namespace {

std::map<qint64, std::unique_ptr<BenchDatabase>> g_databases;

BenchDatabase& databaseFor(qint64 lines)
{
    std::unique_ptr<BenchDatabase>& slot = g_databases[lines];
    generatedDatabase(slot, QStringLiteral("maintenance_%1").arg(lines), lines);
    return *slot;
}

// The grouped sums a rebuild writes, read as a plain query.
const QString kSalesSums =
    QStringLiteral("SELECT oi.ItemID, o.LocationID, SUM(oi.Quantity - oi.Shipped) "
                   "FROM OrderItems oi JOIN Orders o ON o.ID = oi.OrderID "
                   "WHERE o.Status <> ? AND oi.ItemID IS NOT NULL AND o.LocationID IS NOT NULL "
                   "GROUP BY o.LocationID, oi.ItemID HAVING SUM(oi.Quantity - oi.Shipped) <> 0");
const QString kPurchaseSums =
    QStringLiteral("SELECT poi.ItemID, po.ShipToLocationID, SUM(poi.Quantity - poi.Received) "
                   "FROM PurchaseOrderItems poi JOIN PurchaseOrder po ON po.ID = poi.POID "
                   "WHERE po.Status <> ? AND poi.ItemID IS NOT NULL AND po.ShipToLocationID IS NOT NULL "
                   "GROUP BY po.ShipToLocationID, poi.ItemID HAVING SUM(poi.Quantity - poi.Received) <> 0");

double timeQuery(const QSqlDatabase& c, const QString& sql)
{
    QElapsedTimer timer;
    timer.start();
    double sink = 0;
    QSqlQuery rows = db::exec(c, sql, {QStringLiteral("Void")});
    while (rows.next())
        sink += rows.value(2).toDouble();
    benchmark::DoNotOptimize(sink);
    return timer.nsecsElapsed() / 1e9;
}

// Between runs some counters drift, so each run has rows to correct.
void drift(const QSqlDatabase& c, int round)
{
    db::exec(c, QStringLiteral("UPDATE ItemLocation SET SpokenFor = NULL, OnOrder = OnOrder + 1 WHERE ItemID % 50 = ?"),
             {round % 50});
}

void runRebuild(benchmark::State& state, void (*rebuild)(const QSqlDatabase&), const QString& bareQuery)
{
    const qint64 lines = state.range(0);
    BenchDatabase& database = databaseFor(lines);
    double rebuildSeconds = 0;
    double bareSeconds = 0;
    int runs = 0;
    for (auto _ : state) {
        drift(database.connection, runs);
        QElapsedTimer timer;
        timer.start();
        rebuild(database.connection);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        rebuildSeconds += seconds;
        bareSeconds += timeQuery(database.connection, bareQuery);
        ++runs;
    }
    state.counters["bare_query_ms"] = bareSeconds / runs * 1000;
    state.counters["ratio"] = rebuildSeconds / bareSeconds;
    state.counters["ns_per_line"] = rebuildSeconds / runs * 1e9 / double(lines);
}

void BM_RebuildSpokenFor(benchmark::State& state)
{
    runRebuild(state, &app::RebuildSpokenFor, kSalesSums);
}

void BM_RebuildOnOrder(benchmark::State& state)
{
    runRebuild(state, &app::RebuildOnOrder, kPurchaseSums);
}

void runCommand(benchmark::State& state, const std::function<void(const QSqlDatabase&)>& command)
{
    const qint64 lines = state.range(0);
    BenchDatabase& database = databaseFor(lines);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        command(database.connection);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
    }
    state.counters["ns_per_line"] = total / runs * 1e9 / double(lines);
}

void BM_FixItemNames(benchmark::State& state)
{
    runCommand(state, [](const QSqlDatabase& c) { app::FixItemNames(c); });
}

void BM_ApplyAllDates(benchmark::State& state)
{
    runCommand(state, [](const QSqlDatabase& c) {
        app::ApplyOrderItemCosts(c, QDate(1900, 1, 1), QDate(2100, 12, 31));
    });
}

}  // namespace

int main(int argc, char** argv)
{
    const QList<qint64> scales = takeLinesOption(&argc, argv, {100000, 1000000});
    QCoreApplication app(argc, argv);
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"BM_RebuildSpokenFor", BM_RebuildSpokenFor},
        {"BM_RebuildOnOrder", BM_RebuildOnOrder},
        {"BM_FixItemNames", BM_FixItemNames},
        {"BM_ApplyAllDates", BM_ApplyAllDates},
    };
    for (qint64 lines : scales)
        for (const auto& [name, function] : benchmarks)
            benchmark::RegisterBenchmark(name, function)
                ->Arg(lines)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(lines >= 1000000 ? 3 : 5);
    return runBenchmarks(argc, argv);
}
