// A sales order of 1,000 lines, each with a 250-character description that wraps: the
// statement, binding, laying out every page (the wrapped descriptions measured) and the first
// page on view. Target: under a second on SQLite.
#include "reports/Documents.h"
#include "schema/Schema.h"
#include "session/MainMod.h"
#include "reports/Viewer.h"
#include "db/Database.h"
#include "toolkit/ChildWindow.h"
#include "support/BenchMain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Opens the database, fills it with one order and hands the connection back through conn; the
// return value is the order's ID.
qint64 bigOrder(QSqlDatabase& conn)
{
    // Static, because the database file must outlast this function: the benchmark reads it through
    // conn, and the directory is deleted only at exit.
    static QTemporaryDir dir;
    db::ConnectionSettings settings;
    settings.database = dir.filePath(QStringLiteral("order.db"));
    conn = db::openConnection(settings, QStringLiteral("benchorder"), db::OpenMode::CreateIfMissing);
    schema::createSchema(conn);
    const qint64 order = db::insertReturningId(
        conn,
        QStringLiteral("INSERT INTO Orders (OrderNumber, OrderDate, Status, BillTo, ShipTo, Memo) VALUES (?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("PO-1"), QDate(2026, 1, 5), QStringLiteral("Open"), QStringLiteral("Acme"), QStringLiteral("Acme"),
         QStringLiteral("Deliver to the back door")});
    QString description;
    // The phrase has 48 characters, so six copies (288) are needed to pass 250 before the cut to
    // exactly 250.
    while (description.size() < 250)
        description += QStringLiteral("oak walnut maple finish turned legs hand rubbed ");
    description.truncate(250);
    // One transaction around the 1,000 inserts; otherwise SQLite would commit each one separately.
    db::Transaction tx(conn);
    for (int row = 1; row <= 1000; ++row)
        db::exec(conn,
                 QStringLiteral("INSERT INTO OrderItems (OrderID, Row, ItemName, ItemDescription, Quantity, Shipped, "
                                "PriceEach, PriceExt, Status) VALUES (?, ?, ?, ?, 2, 0, 10, 20, 'Entered')"),
                 {order, row, QStringLiteral("Item %1").arg(row), description});
    tx.commit();
    return order;
}

void BM_SalesOrderOfAThousandLongLinesOnView(benchmark::State& state)
{
    QSqlDatabase conn;
    const qint64 order = bigOrder(conn);
    // PrintSalesOrder is given no connection, so the global one is set before the first call.
    MainMod::g_Connection = conn;
    int pages = 0;
    for (auto _ : state) {
        reports::PrintSalesOrder(QString::number(order), 1, true, QString());
        reports::Viewer* viewer = toolkit::findWindow<reports::Viewer>();
        // Nothing reports failure from the print call itself; a missing viewer or page marks the
        // run as failed instead of timing an empty result.
        if (!viewer || !viewer->CRViewer()->page()) {
            state.SkipWithError("the order was not shown");
            break;
        }
        // Read inside the timed loop, so any layout the count causes is part of the measurement.
        pages = viewer->CRViewer()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}

BENCHMARK(BM_SalesOrderOfAThousandLongLinesOnView)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while being constructed.
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    const int rc = runBenchmarks(argc, argv);
    toolkit::closeAllWindows();
    return rc;
}
