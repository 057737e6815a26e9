// The stock counter rebuild at several scales, on SQLite and (when a server is named) on
// PostgreSQL, beside its baseline: the bare queries that compute the rebuild's whole result,
// measured in the same run on the same data.
//
//   bench/inventory_rebuild [--lines=100000,1000000] [benchmark options]
//   ORDERMGMT_BENCH_PG (or ORDERMGMT_TEST_PG) names the PostgreSQL server; without it only
//   SQLite is measured.
//
// The baseline reads, each query planned by the database for itself: the shipped sum of every
// order line of an order dated on or after the cut-off (0 for a line without shipments),
// the open sales per location and item, the open purchases per location and item. It writes
// nothing, so it is the least any rebuild can cost.
//
// Targets: the rebuild's median takes at most 1.2 times the baseline's on SQLite and 1.5 times
// on PostgreSQL; its time per order line stays about the same from scale to scale.
#include "inventory/InventoryRebuild.h"
#include "db/Database.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <memory>
#include <vector>

using namespace benchsupport;

namespace {

struct Case {
    db::Engine engine;
    qint64 lines;
    bool operator<(const Case& o) const { return std::tie(engine, lines) < std::tie(o.engine, o.lines); }
};

struct Figures {
    std::vector<double> rebuild, baseline;  // seconds, one per run
};

std::map<Case, std::unique_ptr<BenchDatabase>> g_databases;
std::map<Case, Figures> g_figures;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

BenchDatabase& databaseFor(const Case& c)
{
    const QString name = QStringLiteral("rebuild_%1_%2").arg(QLatin1String(engineName(c.engine))).arg(c.lines);
    return generatedDatabase(g_databases[c], name, c.lines, false, c.engine);
}

// Between two rebuilds the stored figures drift: some shipped quantities are emptied or
// stale, some counters empty or off. Each round touches other rows.
void drift(const QSqlDatabase& c, int round)
{
    db::Transaction tx(c);
    db::exec(c, QStringLiteral("UPDATE OrderItems SET Shipped = NULL WHERE OrderID % 200 = ?"), {round % 200});
    db::exec(c, QStringLiteral("UPDATE OrderItems SET Shipped = Shipped + 1 WHERE OrderID % 200 = ?"), {(round + 100) % 200});
    db::exec(c, QStringLiteral("UPDATE ItemLocation SET SpokenFor = NULL, OnOrder = OnOrder + 1 WHERE ItemID % 50 = ?"),
             {round % 50});
    tx.commit();
}

// The rebuild's whole result, read as bare queries.
double timeBaseline(const QSqlDatabase& c)
{
    const QDate cutOff = inventory::InventoryRebuildCutOff();
    const QString voided = QStringLiteral("Void");
    struct Query {
        QString sql;
        QVariantList params;
    };
    const Query queries[] = {
        // Every recent line's shipped sum, summed up in the database so that no row travels.
        {QStringLiteral("SELECT COUNT(*), SUM(t.Shipped) FROM ("
                        "SELECT oi.OrderID, oi.Row, COALESCE(SUM(si.Qty), 0) AS Shipped "
                        "FROM OrderItems oi JOIN Orders o ON o.ID = oi.OrderID "
                        "LEFT JOIN ShipmentItems si ON si.OrderID = oi.OrderID AND si.Row = oi.Row "
                        "WHERE o.OrderDate >= ? GROUP BY oi.OrderID, oi.Row) t"),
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
            sink += rows.value(1).toDouble();
    }
    benchmark::DoNotOptimize(sink);
    return timer.nsecsElapsed() / 1e9;
}

void BM_RebuildInventoryNumbers(benchmark::State& state, db::Engine engine)
{
    const Case c{engine, state.range(0)};
    BenchDatabase& database = databaseFor(c);
    Figures& figures = g_figures[c];
    figures = Figures();
    for (auto _ : state) {
        drift(database.connection, int(figures.rebuild.size()));
        QElapsedTimer timer;
        timer.start();
        inventory::RebuildInventoryNumbers(database.connection);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        figures.rebuild.push_back(seconds);
        figures.baseline.push_back(timeBaseline(database.connection));
    }
    const double rebuild = median(figures.rebuild);
    const double baseline = median(figures.baseline);
    state.counters["rebuild_ms"] = rebuild * 1000;
    state.counters["baseline_ms"] = baseline * 1000;
    state.counters["ratio"] = rebuild / baseline;
    state.counters["ns_per_line"] = rebuild * 1e9 / double(c.lines);
}

}  // namespace

int main(int argc, char** argv)
{
    const QList<qint64> scales = takeLinesOption(&argc, argv, {100000, 1000000});
    QCoreApplication app(argc, argv);
    for (db::Engine engine : enginesToMeasure("inventory_rebuild"))
        for (qint64 lines : scales)
            benchmark::RegisterBenchmark((std::string("BM_RebuildInventoryNumbers/") + engineName(engine)).c_str(),
                                         BM_RebuildInventoryNumbers, engine)
                ->Arg(lines)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(lines >= 1000000 ? 7 : 9);
    if (runBenchmarks(argc, argv) != 0)
        return 1;

    std::printf("\nMedians of each case's runs; the ratio is the rebuild's to the baseline's (targets: SQLite 1.2, "
                "PostgreSQL 1.5).\n");
    std::printf("%-11s %12s %6s %12s %12s %8s %12s\n", "engine", "order lines", "runs", "rebuild ms", "baseline ms",
                "ratio", "ns per line");
    for (const auto& [c, f] : g_figures) {
        if (f.rebuild.empty())
            continue;
        const double rebuild = median(f.rebuild);
        const double baseline = median(f.baseline);
        std::printf("%-11s %12lld %6zu %12.1f %12.1f %8.2f %12.0f\n", engineName(c.engine),
                    static_cast<long long>(c.lines), f.rebuild.size(), rebuild * 1000, baseline * 1000,
                    rebuild / baseline, rebuild * 1e9 / double(c.lines));
    }
    std::fflush(stdout);
    g_databases.clear();
    return 0;
}
