// The order status recalculation of one order of 200 lines shipped in three shipments, on a
// SQLite database that also holds the synthetic business data around it.
//
//   bench/order_status [--lines=100000] [benchmark options]
#include "sales/OrderStatus.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace benchsupport;

namespace {

qint64 g_backgroundLines = 100000;

void BM_UpdateOrderStatus(benchmark::State& state)
{
    static std::unique_ptr<BenchDatabase> database;
    static qint64 orderID = 0;
    if (!database) {
        QElapsedTimer timer;
        timer.start();
        database = generatedSQLiteDatabase(QStringLiteral("order_status"), g_backgroundLines);
        orderID = addShippedOrder(database->connection, int(state.range(0)), 3);
        std::fprintf(stderr, "Generated in %.1f s: %s\n", timer.elapsed() / 1000.0, qPrintable(describe(database->counts)));
    }
    for (auto _ : state)
        sales::UpdateOrderStatus(orderID, 0, database->connection);
    state.counters["lines"] = double(state.range(0));
}

}  // namespace

int main(int argc, char** argv)
{
    g_backgroundLines = takeLinesOption(&argc, argv, {100000}).constFirst();
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_UpdateOrderStatus", BM_UpdateOrderStatus)->Arg(200)->Unit(benchmark::kMicrosecond);
    return runBenchmarks(argc, argv);
}
