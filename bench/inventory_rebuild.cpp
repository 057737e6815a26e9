// The stock counter rebuild on SQLite at several scales, beside the bare aggregate queries it
// is made of, measured in the same run on the same data.
//
//   bench/inventory_rebuild [--lines=100000,1000000] [benchmark options]
//
// Targets: the rebuild's time per order line stays about the same from scale to scale
// (it grows linearly), and the rebuild takes at most twice as long as the bare aggregates.
#include "shell/db/Database.h"
#include "support/BenchMain.h"
#include "shell/InventoryRebuild.h"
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

struct Figures {
    double rebuildSeconds = 0;
    double aggregateSeconds = 0;
    int runs = 0;
};

std::map<qint64, std::unique_ptr<BenchDatabase>> g_databases;
std::map<qint64, Figures> g_figures;

BenchDatabase& databaseFor(qint64 lines)
{
    std::unique_ptr<BenchDatabase>& slot = g_databases[lines];
    if (!slot) {
        slot = createSQLiteDatabase(QStringLiteral("rebuild_%1").arg(lines));
        QElapsedTimer timer;
        timer.start();
        slot->counts = generate(slot->connection, lines);
        std::fprintf(stderr, "Generated in %.1f s: %s\n", timer.elapsed() / 1000.0, qPrintable(describe(slot->counts)));
    }
    return *slot;
}

// Between two rebuilds the stored figures drift: some shipped quantities are emptied or
// stale, some counters empty or off. Each round touches other rows.
void drift(const QSqlDatabase& c, int round)
{
    db::exec(c, QStringLiteral("UPDATE OrderItems SET Shipped = NULL WHERE OrderID % 200 = ?"), {round % 200});
    db::exec(c, QStringLiteral("UPDATE OrderItems SET Shipped = Shipped + 1 WHERE OrderID % 200 = ?"), {(round + 100) % 200});
    db::exec(c, QStringLiteral("UPDATE ItemLocation SET SpokenFor = NULL, OnOrder = OnOrder + 1 WHERE ItemID % 50 = ?"),
             {round % 50});
}

// The sums the rebuild writes, read as plain queries: shipped per recent order line, open
// sales and open purchases per location and item.
double timeBareAggregates(const QSqlDatabase& c)
{
    const QDate cutOff = MainMod::InventoryRebuildCutOff();
    const QString voided = QStringLiteral("Void");
    struct Query {
        QString sql;
        QVariantList params;
    };
    const Query queries[] = {
        {QStringLiteral("SELECT si.OrderID, si.Row, SUM(si.Qty) FROM ShipmentItems si "
                        "JOIN Orders o ON o.ID = si.OrderID WHERE o.OrderDate >= ? GROUP BY si.OrderID, si.Row"),
         {cutOff}},
        {QStringLiteral("SELECT o.LocationID, oi.ItemID, SUM(COALESCE(oi.Quantity, 0) - COALESCE(oi.Shipped, 0)) "
                        "FROM OrderItems oi JOIN Orders o ON o.ID = oi.OrderID "
                        "WHERE o.OrderDate >= ? AND o.Status <> ? GROUP BY o.LocationID, oi.ItemID"),
         {cutOff, voided}},
        {QStringLiteral("SELECT po.ShipToLocationID, poi.ItemID, SUM(COALESCE(poi.Quantity, 0) - COALESCE(poi.Received, 0)) "
                        "FROM PurchaseOrderItems poi JOIN PurchaseOrder po ON po.ID = poi.POID "
                        "WHERE po.Status <> ? GROUP BY po.ShipToLocationID, poi.ItemID"),
         {voided}},
    };
    QElapsedTimer timer;
    timer.start();
    double sink = 0;
    for (const Query& q : queries) {
        QSqlQuery rows = db::exec(c, q.sql, q.params);
        while (rows.next())
            sink += rows.value(2).toDouble();
    }
    benchmark::DoNotOptimize(sink);
    return timer.nsecsElapsed() / 1e9;
}

void BM_RebuildInventoryNumbers(benchmark::State& state)
{
    const qint64 lines = state.range(0);
    BenchDatabase& database = databaseFor(lines);
    Figures& figures = g_figures[lines];
    figures = Figures();
    for (auto _ : state) {
        drift(database.connection, figures.runs);
        QElapsedTimer timer;
        timer.start();
        MainMod::RebuildInventoryNumbers(database.connection);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        figures.rebuildSeconds += seconds;
        figures.aggregateSeconds += timeBareAggregates(database.connection);
        ++figures.runs;
    }
    const double rebuild = figures.rebuildSeconds / figures.runs;
    const double aggregates = figures.aggregateSeconds / figures.runs;
    state.counters["rebuild_ms"] = rebuild * 1000;
    state.counters["aggregates_ms"] = aggregates * 1000;
    state.counters["ratio"] = rebuild / aggregates;
    state.counters["ns_per_line"] = rebuild * 1e9 / double(lines);
}

}  // namespace

int main(int argc, char** argv)
{
    const QList<qint64> scales = takeLinesOption(&argc, argv, {100000, 1000000});
    QCoreApplication app(argc, argv);
    for (qint64 lines : scales)
        benchmark::RegisterBenchmark("BM_RebuildInventoryNumbers", BM_RebuildInventoryNumbers)
            ->Arg(lines)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(lines >= 1000000 ? 3 : 5);
    if (runBenchmarks(argc, argv) != 0)
        return 1;

    std::printf("\n%12s %12s %15s %8s %12s\n", "order lines", "rebuild ms", "aggregates ms", "ratio", "ns per line");
    for (const auto& [lines, f] : g_figures) {
        if (f.runs == 0)
            continue;
        const double rebuild = f.rebuildSeconds / f.runs;
        const double aggregates = f.aggregateSeconds / f.runs;
        std::printf("%12lld %12.1f %15.1f %8.2f %12.0f\n", static_cast<long long>(lines), rebuild * 1000,
                    aggregates * 1000, rebuild / aggregates, rebuild * 1e9 / double(lines));
    }
    return 0;
}
