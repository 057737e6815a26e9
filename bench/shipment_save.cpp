// Saving a new shipment of one order of 100 lines (shipment, lines, invoice, the order's
// status, all in one transaction; the documents through a do-nothing double), on a SQLite
// database that also holds the synthetic business data around it. Target: under 50 ms.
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

void BM_SaveNewShipment(benchmark::State& state)
{
    static std::unique_ptr<BenchDatabase> database;
    static shipping::ShipmentEntry entry;
    if (!database) {
        database = createSQLiteDatabase(QStringLiteral("shipment_save"));
        QElapsedTimer timer;
        timer.start();
        database->counts = generate(database->connection, g_backgroundLines);
        const qint64 orderID = addShippedOrder(database->connection, int(state.range(0)), 0);
        std::fprintf(stderr, "Generated in %.1f s: %s\n", timer.elapsed() / 1000.0, qPrintable(describe(database->counts)));

        const shipping::OrderHeader order = *shipping::loadOrderHeader(database->connection, orderID);
        entry.orderId = orderID;
        entry.customerId = order.customerId;
        entry.termsId = db::toId(db::scalar(database->connection, QStringLiteral("SELECT MIN(ID) FROM Term")));
        entry.shipDate = QDate::currentDate();
        entry.shipMethod = QStringLiteral("UPS");
        entry.shipTo = order.shipTo;
        entry.billTo = order.billTo;
        entry.freight = 10;
        for (const QStringList& line : shipping::orderLines(database->connection, orderID))
            entry.lines.append({line.at(0).toLongLong(), 1, line.at(1), line.at(2), line.at(7), line.at(8)});
        entry.subtotal = 100;
        entry.total = 110;
    }
    Reports::setDocumentInterceptor([](const QString&, const QVariantList&) { return true; });
    for (auto _ : state) {
        const shipping::SaveResult saved = shipping::saveShipment(database->connection, entry, QStringLiteral("bench"));
        Reports::PrintInvoice(QString::number(saved.invoiceId), false, 1);
        Reports::PrintPackingSlip(QString::number(saved.shipmentId), false, 1);
    }
    Reports::setDocumentInterceptor({});
    state.counters["lines"] = double(state.range(0));
}

}  // namespace

int main(int argc, char** argv)
{
    g_backgroundLines = takeLinesOption(&argc, argv, {100000}).constFirst();
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_SaveNewShipment", BM_SaveNewShipment)->Arg(100)->Unit(benchmark::kMillisecond);
    return runBenchmarks(argc, argv);
}
