// Saving a new shipment of one order of 100 lines (the window's stamp and the quantities
// checked, shipment, lines, invoice, the order's status, all in one transaction; the documents
// through a do-nothing double), and deleting such a shipment again (the window's stamp
// checked, invoice, lines, shipment, the order's status), on a database that also holds the synthetic business data
// around it: SQLite, and PostgreSQL when ORDERMGMT_BENCH_PG (or ORDERMGMT_TEST_PG) names a
// server. Target: under 50 ms.
//
//   bench/shipment_save [--lines=100000] [benchmark options]
#include "reports/Documents.h"
#include "db/Database.h"
#include "shipping/Shipments.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace benchsupport;

namespace {

qint64 g_backgroundLines = 100000;

// The order shipped, on its own database per engine, and the window's entries for it.
struct Shipping {
    std::unique_ptr<BenchDatabase> database;
    shipping::ShipmentEntry entry;
};

Shipping& shippingFor(db::Engine engine, int lines)
{
    static Shipping shippings[2];
    Shipping& s = shippings[int(engine)];
    if (s.database)
        return s;
    const QSqlDatabase& c =
        generatedDatabase(s.database, QStringLiteral("shipment_save_%1").arg(QLatin1String(engineName(engine))),
                          g_backgroundLines, false, engine)
            .connection;
    const qint64 orderID = addShippedOrder(c, lines, 0);
    // Enough ordered that every run's shipment of one unit a line fits.
    db::exec(c, QStringLiteral("UPDATE OrderItems SET Quantity = 1000000 WHERE OrderID = ?"), {orderID});

    const shipping::OrderHeader order = *shipping::loadOrderHeader(c, orderID);
    shipping::ShipmentEntry& entry = s.entry;
    entry.orderId = orderID;
    entry.customerId = order.customerId;
    entry.termsId = db::toId(db::scalar(c, QStringLiteral("SELECT MIN(ID) FROM Term")));
    entry.shipDate = QDate::currentDate();
    entry.shipMethod = QStringLiteral("UPS");
    entry.shipTo.name = order.shipTo.name;
    entry.billTo.name = order.billTo.name;
    entry.freight = 10;
    for (const QStringList& line : shipping::orderLines(c, orderID))
        entry.lines.append({line.at(0).toLongLong(), 1, line.at(1), line.at(2), line.at(7), line.at(8)});
    entry.subtotal = 100;
    entry.total = 110;
    return s;
}

void BM_SaveNewShipment(benchmark::State& state, db::Engine engine)
{
    Shipping& s = shippingFor(engine, int(state.range(0)));
    const QSqlDatabase& c = s.database->connection;
    shipping::ShipmentEntry& entry = s.entry;
    reports::setDocumentInterceptor([](const QString&, const QVariantList&) { return true; });
    for (auto _ : state) {
        // The window's stamp, taken when it was filled from the order.
        state.PauseTiming();
        entry.loaded = shipping::shipmentStamp(c, entry.orderId, 0);
        state.ResumeTiming();
        const shipping::SaveResult saved = shipping::saveShipment(c, entry, QStringLiteral("bench"));
        if (saved.outcome != shipping::SaveOutcome::Saved)
            state.SkipWithError("the save was refused");
        reports::PrintInvoice(QString::number(saved.invoiceId), false, 1);
        reports::PrintPackingSlip(QString::number(saved.shipmentId), false, 1);
    }
    reports::setDocumentInterceptor({});
    state.counters["lines"] = double(state.range(0));
}

void BM_DeleteShipment(benchmark::State& state, db::Engine engine)
{
    Shipping& s = shippingFor(engine, int(state.range(0)));
    const QSqlDatabase& c = s.database->connection;
    shipping::ShipmentEntry& entry = s.entry;
    for (auto _ : state) {
        // A shipment saved, then opened in the window.
        state.PauseTiming();
        entry.loaded = shipping::shipmentStamp(c, entry.orderId, 0);
        const shipping::SaveResult saved = shipping::saveShipment(c, entry, QStringLiteral("bench"));
        if (saved.outcome != shipping::SaveOutcome::Saved)
            state.SkipWithError("the save was refused");
        const toolkit::DocumentStamp loaded = shipping::shipmentStamp(c, 0, saved.shipmentId);
        state.ResumeTiming();
        if (shipping::deleteShipment(c, saved.shipmentId, loaded) != shipping::DeleteOutcome::Deleted)
            state.SkipWithError("the delete was refused");
    }
    state.counters["lines"] = double(state.range(0));
}

// The stamp that a save and a delete read under the lock, of a stored shipment of 100 lines:
// what the check adds to a delete.
void BM_StampRead(benchmark::State& state, db::Engine engine)
{
    Shipping& s = shippingFor(engine, int(state.range(0)));
    const QSqlDatabase& c = s.database->connection;
    shipping::ShipmentEntry& entry = s.entry;
    entry.loaded = shipping::shipmentStamp(c, entry.orderId, 0);
    const shipping::SaveResult saved = shipping::saveShipment(c, entry, QStringLiteral("bench"));
    for (auto _ : state)
        benchmark::DoNotOptimize(shipping::shipmentStamp(c, entry.orderId, saved.shipmentId));
    state.counters["lines"] = double(state.range(0));
}

}  // namespace

int main(int argc, char** argv)
{
    g_backgroundLines = takeLinesOption(&argc, argv, {100000}).constFirst();
    QCoreApplication app(argc, argv);
    for (db::Engine engine : enginesToMeasure("shipment_save")) {
        benchmark::RegisterBenchmark((std::string("BM_SaveNewShipment/") + engineName(engine)).c_str(), BM_SaveNewShipment,
                                     engine)
            ->Arg(100)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_DeleteShipment/") + engineName(engine)).c_str(), BM_DeleteShipment,
                                     engine)
            ->Arg(100)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_StampRead/") + engineName(engine)).c_str(), BM_StampRead, engine)
            ->Arg(100)
            ->Unit(benchmark::kMillisecond);
    }
    return runBenchmarks(argc, argv);
}
