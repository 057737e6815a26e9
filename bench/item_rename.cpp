// The item rename: the item and every line of it in the five line tables, on a SQLite
// database of the given size. Each iteration gives the item the other of two names.
//
//   bench/item_rename [--lines=1000000] [benchmark options]
#include "inventory/Items.h"
#include "db/Database.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace benchsupport;

namespace {

qint64 g_lines = 1000000;

void BM_RenameItem(benchmark::State& state)
{
    static std::unique_ptr<BenchDatabase> database;
    static qint64 itemID = 0;
    if (!database) {
        QElapsedTimer timer;
        timer.start();
        database = generatedSQLiteDatabase(QStringLiteral("item_rename"), g_lines);
        // The busiest item; a few barcode and requirement rows of it and of others.
        itemID = db::toId(db::scalar(database->connection,
                                     QStringLiteral("SELECT ItemID FROM OrderItems WHERE ItemID IS NOT NULL GROUP BY ItemID ORDER BY COUNT(*) DESC LIMIT 1")));
        db::exec(database->connection, QStringLiteral("INSERT INTO OrderItemBC (ItemID, ItemName) SELECT ItemID, ItemName FROM OrderItems WHERE OrderID < 2000"));
        db::exec(database->connection, QStringLiteral("INSERT INTO OrderReqItems (Item, ItemName) SELECT ItemID, ItemName FROM OrderItems WHERE OrderID < 2000"));
        std::fprintf(stderr, "Generated in %.1f s: %s\n", timer.elapsed() / 1000.0, qPrintable(describe(database->counts)));
    }
    bool flip = false;
    for (auto _ : state) {
        if (!inventory::renameItem(database->connection, itemID, flip ? QStringLiteral("Renamed A") : QStringLiteral("Renamed B"))) {
            state.SkipWithError("no such item");
            break;
        }
        flip = !flip;
    }
    state.counters["lines"] = double(g_lines);
    state.counters["itemLines"] = double(db::toId(db::scalar(
        database->connection, QStringLiteral("SELECT (SELECT COUNT(*) FROM OrderItems WHERE ItemID = ?) + "
                                             "(SELECT COUNT(*) FROM ShipmentItems WHERE ItemID = ?) + "
                                             "(SELECT COUNT(*) FROM PurchaseOrderItems WHERE ItemID = ?)"),
        {itemID, itemID, itemID})));
}

}  // namespace

int main(int argc, char** argv)
{
    g_lines = takeLinesOption(&argc, argv, {1000000}).constFirst();
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_RenameItem", BM_RenameItem)->Unit(benchmark::kMillisecond);
    return runBenchmarks(argc, argv);
}
