// Saving an order of 200 lines, the first time and again, each with its status
// recalculation; saving again an order of 200 lines shipped twice, as it was and with a new
// price on a shipped line (which bills both shipments again); and deleting an order of 200 lines
// shipped twice with its shipments and invoices, on a database that also holds the synthetic
// business data around it: SQLite, and PostgreSQL when ORDERMGMT_BENCH_PG (or
// ORDERMGMT_TEST_PG) names a server. A save again and a delete check the window's stamp of the
// stored order first; the stamp's read is measured on its own too. Target: under 50 ms.
//
//   bench/order_save [--lines=100000] [benchmark options]
#include "sales/Orders.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace benchsupport;

namespace {

qint64 g_backgroundLines = 100000;

BenchDatabase& database(db::Engine engine)
{
    static std::unique_ptr<BenchDatabase> databases[2];
    return generatedDatabase(databases[int(engine)], QStringLiteral("order_save_%1").arg(QLatin1String(engineName(engine))),
                             g_backgroundLines, false, engine);
}

sales::OrderHeader header()
{
    sales::OrderHeader h;
    h.orderNumber = QStringLiteral("PO-BENCH");
    h.orderDate = QDate(2024, 5, 1);
    h.requestedShipDate = QDate(2024, 5, 15);
    h.customerId = 1;
    h.termsId = 1;
    h.salesRepId = 1;
    h.shipMethod = QStringLiteral("UPS");
    h.status = QStringLiteral("Open");
    h.billTo.name = QStringLiteral("Bench Customer");
    h.shipTo.name = QStringLiteral("Bench Dock");
    h.freight = 25;
    return h;
}

QList<sales::OrderLine> lines(int count)
{
    QList<sales::OrderLine> result;
    for (int i = 1; i <= count; ++i) {
        sales::OrderLine line;
        line.row = i;
        line.itemName = QStringLiteral("Item %1").arg(i);
        line.description = QStringLiteral("Description of item %1").arg(i);
        line.quantity = 1 + i % 7;
        line.shipped = 0;
        line.priceEach = 2.5 * i;
        line.priceExt = *line.quantity * *line.priceEach;
        line.status = QStringLiteral("Entered");
        line.itemId = qint64(1 + i % 50);
        result << line;
    }
    return result;
}

void BM_FirstSave(benchmark::State& state, db::Engine engine)
{
    BenchDatabase& db = database(engine);
    const QList<sales::OrderLine> orderLines = lines(int(state.range(0)));
    for (auto _ : state) {
        sales::OrderHeader h = header();
        sales::saveOrder(db.connection, h, orderLines, QStringLiteral("bench"), {.defaultLocationId = 1});
        benchmark::DoNotOptimize(h.id);
    }
    state.counters["lines"] = double(state.range(0));
}

void BM_Resave(benchmark::State& state, db::Engine engine)
{
    BenchDatabase& db = database(engine);
    QList<sales::OrderLine> orderLines = lines(int(state.range(0)));
    sales::OrderHeader h = header();
    sales::saveOrder(db.connection, h, orderLines, QStringLiteral("bench"), {.defaultLocationId = 1});
    for (sales::OrderLine& line : orderLines)
        line.storedRow = line.row;
    for (auto _ : state) {
        // The window's stamp, taken when it showed the order again after the save before.
        state.PauseTiming();
        h.loaded = sales::orderStamp(db.connection, h.id);
        state.ResumeTiming();
        if (sales::saveOrder(db.connection, h, orderLines, QStringLiteral("bench"), {.defaultLocationId = 1}) != sales::SaveResult::Updated)
            state.SkipWithError("the save was refused");
    }
    state.counters["lines"] = double(state.range(0));
}

// An order of 200 lines shipped twice saved again as the window loaded it: with `reprice`, line 3
// (shipped by both shipments) takes another price each time, and both shipments are billed again.
void resaveShipped(benchmark::State& state, db::Engine engine, bool reprice)
{
    BenchDatabase& db = database(engine);
    const qint64 id = addShippedOrder(db.connection, int(state.range(0)), 2);
    sales::OrderHeader h = header();
    h.id = id;
    QList<sales::OrderLine> orderLines;
    QSqlQuery q = db::exec(db.connection,
                           QStringLiteral("SELECT Row, ItemID, Quantity FROM OrderItems WHERE OrderID = ? ORDER BY Row"), {id});
    while (q.next()) {
        sales::OrderLine line;
        line.row = line.storedRow = int(db::toId(q.value(0)));
        line.itemId = q.value(1);
        line.quantity = db::toNumber(q.value(2));
        orderLines << line;
    }
    sales::SaveOptions options;
    options.taxRate = 0.0825;
    int round = 0;
    // The statements of each save, counted: a save that bills again adds a few for each shipment.
    qint64 statements = 0;
    const db::StatementHook before = db::setStatementHook([&statements](const QString&) { ++statements; });
    for (auto _ : state) {
        state.PauseTiming();
        h.loaded = sales::orderStamp(db.connection, id);
        if (reprice)
            orderLines[2].priceEach = 10 + ++round % 2;
        state.ResumeTiming();
        sales::SaveReport report;
        if (sales::saveOrder(db.connection, h, orderLines, QStringLiteral("bench"), options, &report) !=
            sales::SaveResult::Updated)
            state.SkipWithError("the save was refused");
        if (reprice != !report.rebilled.isEmpty())
            state.SkipWithError("the save billed the shipments again or not as expected");
    }
    db::setStatementHook(before);
    state.counters["lines"] = double(state.range(0));
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}

void BM_ResaveShipped(benchmark::State& state, db::Engine engine)
{
    resaveShipped(state, engine, false);
}

void BM_ResaveRepriced(benchmark::State& state, db::Engine engine)
{
    resaveShipped(state, engine, true);
}

void BM_Delete(benchmark::State& state, db::Engine engine)
{
    BenchDatabase& db = database(engine);
    for (auto _ : state) {
        // The order as the window showed it.
        state.PauseTiming();
        const qint64 id = addShippedOrder(db.connection, int(state.range(0)), 2);
        const toolkit::DocumentStamp loaded = sales::orderStamp(db.connection, id);
        state.ResumeTiming();
        if (sales::deleteOrder(db.connection, id, loaded) != sales::DeleteResult::Deleted)
            state.SkipWithError("the delete was refused");
    }
    state.counters["lines"] = double(state.range(0));
}

// The stamp that a save again and a delete read under the lock, of an order of 200 lines shipped
// twice: what the check adds to them.
void BM_StampRead(benchmark::State& state, db::Engine engine)
{
    BenchDatabase& db = database(engine);
    const qint64 id = addShippedOrder(db.connection, int(state.range(0)), 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(sales::orderStamp(db.connection, id));
    state.counters["lines"] = double(state.range(0));
}

}  // namespace

int main(int argc, char** argv)
{
    g_backgroundLines = takeLinesOption(&argc, argv, {100000}).constFirst();
    QCoreApplication app(argc, argv);
    for (db::Engine engine : enginesToMeasure("order_save")) {
        const std::string suffix = std::string("/") + engineName(engine);
        benchmark::RegisterBenchmark(("BM_FirstSave" + suffix).c_str(), BM_FirstSave, engine)
            ->Arg(200)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Resave" + suffix).c_str(), BM_Resave, engine)->Arg(200)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_ResaveShipped" + suffix).c_str(), BM_ResaveShipped, engine)
            ->Arg(200)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_ResaveRepriced" + suffix).c_str(), BM_ResaveRepriced, engine)
            ->Arg(200)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Delete" + suffix).c_str(), BM_Delete, engine)->Arg(200)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_StampRead" + suffix).c_str(), BM_StampRead, engine)
            ->Arg(200)
            ->Unit(benchmark::kMillisecond);
    }
    return runBenchmarks(argc, argv);
}
