// The shipment and invoice navigators on a SQLite database of the generator's data at
// 1,000,000 order lines: choosing a row filling its lines or payments grid, each beside the
// bare statement read to its end (their Find is measured in bench/navigators).
// Target: each fill within 2x its bare statement (compare the pairs).
//
//   bench/navigator_fill [--lines=1000000] [benchmark options]
#include "session/MainMod.h"
#include "db/Database.h"
#include "toolkit/ChildWindow.h"
#include "grid/FlexGrid.h"
#include "shipping/Searches.h"
#include "shipping/frmInvoiceNavigator.h"
#include "shipping/frmShipmentNavigator.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace benchsupport;

namespace {

qint64 g_lines = 1000000;
qint64 g_shipmentId = 0;  // a shipment with lines
qint64 g_invoiceId = 0;   // an invoice with payments

std::unique_ptr<BenchDatabase> g_database;

BenchDatabase& database()
{
    if (!g_database) {
        QElapsedTimer timer;
        timer.start();
        g_database = generatedSQLiteDatabase(QStringLiteral("navigator_fill"), g_lines);
        std::fprintf(stderr, "Generated in %.1f s: %s\n", timer.elapsed() / 1000.0, qPrintable(describe(g_database->counts)));
        MainMod::g_Connection = g_database->connection;
        MainMod::g_UserType = QStringLiteral("Admin");
        g_shipmentId = db::toId(db::scalar(g_database->connection, QStringLiteral("SELECT MAX(ShipmentID) FROM ShipmentItems")));
        g_invoiceId = db::toId(db::scalar(g_database->connection, QStringLiteral("SELECT MAX(InvoiceID) FROM Payments")));
    }
    return *g_database;
}

// Reads every value of every row, as a fill does.
void readToEnd(QSqlQuery& q)
{
    const int columns = q.record().count();
    qint64 n = 0;
    while (q.next())
        for (int i = 0; i < columns; ++i)
            n += q.value(i).isNull() ? 0 : 1;
    benchmark::DoNotOptimize(n);
}

void BM_ShipmentLinesBareStatement(benchmark::State& state)
{
    const QSqlDatabase c = database().connection;
    for (auto _ : state) {
        QSqlQuery q = shipping::shipmentLines(c, g_shipmentId);
        readToEnd(q);
    }
}

void BM_ShipmentLinesFill(benchmark::State& state)
{
    database();
    auto* nav = toolkit::openWindow<shipping::frmShipmentNavigator>();
    auto* grid = nav->findChild<grid::FlexGrid*>(QStringLiteral("vsfgShipments"));
    // One row holding the shipment, chosen again and again.
    // Two rows holding the shipment: each choice of the other row fills the lines once.
    const QStringList row = {QString(), QString(), QString::number(g_shipmentId)};
    grid->FillList({QStringLiteral("Customer"), QStringLiteral("Order Number"), QStringLiteral("Shipment ID")}, {row, row});
    int next = 1;
    for (auto _ : state) {
        grid->setRow(next);
        next = 3 - next;
    }
    toolkit::closeAllWindows();
}

void BM_PaymentsBareStatement(benchmark::State& state)
{
    const QSqlDatabase c = database().connection;
    for (auto _ : state) {
        QSqlQuery q = shipping::invoicePayments(c, g_invoiceId);
        readToEnd(q);
    }
}

void BM_PaymentsFill(benchmark::State& state)
{
    database();
    auto* nav = toolkit::openWindow<shipping::frmInvoiceNavigator>();
    auto* grid = nav->findChild<grid::FlexGrid*>(QStringLiteral("vsfgInvoices"));
    const QStringList row = {QString::number(g_invoiceId)};
    grid->FillList({QStringLiteral("Invoice #")}, {row, row});
    int next = 1;
    for (auto _ : state) {
        grid->setRow(next);
        next = 3 - next;
    }
    toolkit::closeAllWindows();
}

}  // namespace

int main(int argc, char** argv)
{
    g_lines = takeLinesOption(&argc, argv, {1000000}).constFirst();
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    toolkit::mdiArea()->resize(1400, 1000);
    toolkit::mdiArea()->show();
    benchmark::RegisterBenchmark("BM_ShipmentLinesBareStatement", BM_ShipmentLinesBareStatement)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ShipmentLinesFill", BM_ShipmentLinesFill)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PaymentsBareStatement", BM_PaymentsBareStatement)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PaymentsFill", BM_PaymentsFill)->Unit(benchmark::kMicrosecond);
    const int result = runBenchmarks(argc, argv);
    releaseProgramDatabase(g_database);
    return result;
}
