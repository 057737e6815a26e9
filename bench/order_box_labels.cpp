// An order of 200 lines with 50 units each still to ship: the box label run fills its work
// table with 10,000 rows, reads them back and shows the first label page. Target: under a
// second on SQLite.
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

// Fills a new database through conn, which stays open for the caller, and returns the ID of the
// order. Each line has Quantity 60 and Shipped 10, which leaves the 50 units to label: 200 x 50 =
// 10,000.
qint64 labelOrder(QSqlDatabase& conn)
{
    // Static, so the folder and the database file in it outlive this call; a local one would
    // delete them on return, while conn is still in use.
    static QTemporaryDir dir;
    db::ConnectionSettings settings;
    settings.database = dir.filePath(QStringLiteral("labels.db"));
    conn = db::openConnection(settings, QStringLiteral("benchlabels"), db::OpenMode::CreateIfMissing);
    schema::createSchema(conn);
    const qint64 order = db::insertReturningId(
        conn, QStringLiteral("INSERT INTO Orders (OrderNumber, OrderDate, Status, ShipTo) VALUES (?, ?, ?, ?)"),
        {QStringLiteral("PO-1"), QDate(2026, 1, 5), QStringLiteral("Open"), QStringLiteral("Acme")});
    // One transaction for the 400 inserts of the loop; without it SQLite would commit each one
    // separately and the setup would take far longer.
    db::Transaction tx(conn);
    for (int row = 1; row <= 200; ++row) {
        const qint64 item = db::insertReturningId(
            conn, QStringLiteral("INSERT INTO Item (Name, Description, Height, Width, Depth, Cubes, Weight) "
                                 "VALUES (?, ?, '12', '20', '8', 1.5, 30)"),
            {QStringLiteral("Item %1").arg(row), QStringLiteral("Oak chest of drawers, model %1").arg(row)});
        db::exec(conn,
                 QStringLiteral("INSERT INTO OrderItems (OrderID, Row, ItemID, ItemName, Quantity, Shipped) "
                                "VALUES (?, ?, ?, ?, 60, 10)"),
                 {order, row, item, QStringLiteral("Item %1").arg(row)});
    }
    tx.commit();
    return order;
}

void BM_BoxLabelsOfTenThousandUnitsOnView(benchmark::State& state)
{
    QSqlDatabase conn;
    const qint64 order = labelOrder(conn);
    // The print call below takes only the order ID as text and no connection, so the global one is
    // set before the loop.
    MainMod::g_Connection = conn;
    int pages = 0;
    for (auto _ : state) {
        BCMod::PrintOrderBoxLabels(QString::number(order));
        reports::Viewer* viewer = toolkit::findWindow<reports::Viewer>();
        // A missing viewer or page ends the run with an error, so a print that showed nothing is
        // not reported as a fast one.
        if (!viewer || !viewer->CRViewer()->page()) {
            state.SkipWithError("the labels were not shown");
            break;
        }
        pages = viewer->CRViewer()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}

BENCHMARK(BM_BoxLabelsOfTenThousandUnitsOnView)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which chooses its platform plugin when constructed.
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    const int rc = runBenchmarks(argc, argv);
    // The loop leaves its viewer open; widgets have to be gone before app is destroyed.
    toolkit::closeAllWindows();
    return rc;
}
