// Receiving a purchase order of 100 lines: one save with a receipt on every line (the window's
// stamp checked first), the stock posting and the landed cost update, then its two documents
// through a do-nothing double, on a database that also holds the synthetic business data
// around it: SQLite, and PostgreSQL when ORDERMGMT_BENCH_PG (or ORDERMGMT_TEST_PG) names a
// server. Target: under 50 ms.
//
//   bench/purchase_order_receive [--lines=100000] [benchmark options]
#include "purchasing/PurchaseOrders.h"
#include "reports/Documents.h"
#include "db/Database.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace benchsupport;

namespace {

qint64 g_backgroundLines = 100000;

void BM_ReceivePurchaseOrder(benchmark::State& state, db::Engine engine)
{
    static std::unique_ptr<BenchDatabase> databases[2];
    const QSqlDatabase& c =
        generatedDatabase(databases[int(engine)],
                          QStringLiteral("purchase_order_receive_%1").arg(QLatin1String(engineName(engine))),
                          g_backgroundLines, false, engine)
            .connection;
    const int lineCount = int(state.range(0));
    const qint64 vendor = db::toId(db::scalar(c, QStringLiteral("SELECT MIN(ID) FROM Vendor")));
    const qint64 location = db::toId(db::scalar(c, QStringLiteral("SELECT MIN(ID) FROM Location")));
    QList<purchasing::Line> lines;
    QSqlQuery items = db::exec(c, QStringLiteral("SELECT ID, Name FROM Item ORDER BY ID LIMIT ?"), {lineCount});
    while (items.next()) {
        purchasing::Line l = {QString::number(lines.size() + 1), items.value(1).toString(), QStringLiteral("P"),
                              QStringLiteral("1000000"), QStringLiteral("0"), QStringLiteral("2.5"), QString(),
                              QStringLiteral("1.5"), QString(), QStringLiteral("3"), QString(), items.value(0).toString()};
        purchasing::recomputeExtensions(l);
        lines << l;
    }

    // The order, stored once as a new one.
    purchasing::SaveInput in;
    in.vendorId = vendor;
    in.locationId = location;
    in.poDate = in.shipDate = in.today = QDate::currentDate();
    in.freight = QStringLiteral("250");
    in.misc = QStringLiteral("50");
    in.lines = lines;
    const purchasing::Totals t = purchasing::computeTotals(lines, in.freight, in.misc);
    in.subTotal = t.subTotal;
    in.total = t.total;
    in.totalCubes = t.cubes;
    in.totalWeight = t.weight;
    in.userName = QStringLiteral("bench");
    in.updateLandedCost = true;
    const qint64 po = purchasing::savePurchaseOrder(c, in).poId;
    in.poNumber = in.orgPO = QString::number(po);
    in.status = QStringLiteral("Open");
    in.originalLocationId = QString::number(location);

    reports::setDocumentInterceptor([](const QString&, const QVariantList&) { return true; });
    qint64 received = 0;
    for (auto _ : state) {
        // Opened as stored, one more unit received on every line.
        state.PauseTiming();
        in.loaded = purchasing::purchaseOrderStamp(c, po);
        state.ResumeTiming();
        in.copy = in.lines;
        for (purchasing::Line& l : in.lines)
            l[purchasing::ColReceived] = QString::number(received + 1);
        const purchasing::SaveResult result = purchasing::savePurchaseOrder(c, in);
        if (result.changed)
            state.SkipWithError("the save was refused");
        if (result.receiptNumber != 0)
            reports::PrintPurchaseOrderReceipt(in.poNumber, QStringLiteral("1/1/2024"), int(result.receiptNumber), false);
        reports::PrintPurchaseOrder(in.poNumber, 1, false, false);
        ++received;
    }
    reports::setDocumentInterceptor({});
    state.counters["lines"] = double(lineCount);
}

}  // namespace

int main(int argc, char** argv)
{
    g_backgroundLines = takeLinesOption(&argc, argv, {100000}).constFirst();
    QCoreApplication app(argc, argv);
    for (db::Engine engine : enginesToMeasure("purchase_order_receive"))
        benchmark::RegisterBenchmark((std::string("BM_ReceivePurchaseOrder/") + engineName(engine)).c_str(),
                                     BM_ReceivePurchaseOrder, engine)
            ->Arg(100)
            ->Unit(benchmark::kMillisecond);
    return runBenchmarks(argc, argv);
}
