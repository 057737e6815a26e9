// The item navigator and the inventory adjustment window on a SQLite database of the given
// size: Find with no criterion until the folded stock grid is whole with its totals, a move to
// an item (both order grids), choosing a location (the adjustment grid of every active item)
// and a save adjusting 1,000 items.
//
//   bench/item_stock [--lines=1000000] [benchmark options]
#include "inventory/Stock.h"
#include "inventory/frmInventoryAdjustment.h"
#include "inventory/frmItemNavigator.h"
#include "session/MainMod.h"
#include "db/Database.h"
#include "toolkit/ChildWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/IdCombo.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace benchsupport;

namespace {

qint64 g_lines = 1000000;
std::unique_ptr<BenchDatabase> database;  // released before the program's end

const QSqlDatabase& connection()
{
    generatedDatabase(database, QStringLiteral("item_stock"), g_lines, true);
    return database->connection;
}

void BM_NavigatorFind(benchmark::State& state)
{
    connection();
    auto* w = toolkit::openWindow<inventory::frmItemNavigator>();
    auto* find = w->findChild<QPushButton*>(QStringLiteral("btnFind"));
    auto* grid = w->findChild<grid::FlexGrid*>(QStringLiteral("vsfgItems"));
    // Until the whole grid is in (its first rows: bench/navigators).
    for (auto _ : state) {
        find->click();
        while (grid->Filling())
            QCoreApplication::processEvents();
    }
    state.counters["gridRows"] = grid->Rows();
}

void BM_NavigatorMoveToItem(benchmark::State& state)
{
    const qint64 item = db::toId(db::scalar(connection(), QStringLiteral("SELECT ItemID FROM OrderItems WHERE ItemID IS NOT NULL "
                                                                         "GROUP BY ItemID ORDER BY COUNT(*) DESC LIMIT 1")));
    auto* w = toolkit::openWindow<inventory::frmItemNavigator>();
    for (auto _ : state) {
        w->UpdateSalesOrderGrid(item);
        w->UpdatePurchaseOrderGrid(item);
    }
    state.counters["salesRows"] = w->findChild<grid::FlexGrid*>(QStringLiteral("vsfgSalesOrders"))->Rows();
}

void BM_AdjustmentChooseLocation(benchmark::State& state)
{
    connection();
    auto* w = toolkit::openWindow<inventory::frmInventoryAdjustment>();
    auto* location = w->findChild<toolkit::IdCombo*>(QStringLiteral("cmbLocation"));
    for (auto _ : state)
        location->setListIndex(0);
    state.counters["gridRows"] = w->findChild<grid::FlexGrid*>(QStringLiteral("vsfgItems"))->Rows();
}

void BM_AdjustmentSave1000(benchmark::State& state)
{
    const QSqlDatabase& database = connection();
    QList<inventory::Adjustment> adjustments;
    for (qint64 id = 1; id <= 1000; ++id)
        adjustments.append({id, id % 2 ? 1.0 : -1.0});
    for (auto _ : state)
        inventory::saveAdjustments(database, 1, adjustments, QDate::currentDate(), QStringLiteral("Benchmark"), QStringLiteral("bench"),
                                   std::nullopt);
}

}  // namespace

int main(int argc, char** argv)
{
    g_lines = takeLinesOption(&argc, argv, {1000000}).constFirst();
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_NavigatorFind", BM_NavigatorFind)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_NavigatorMoveToItem", BM_NavigatorMoveToItem)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_AdjustmentChooseLocation", BM_AdjustmentChooseLocation)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_AdjustmentSave1000", BM_AdjustmentSave1000)->Unit(benchmark::kMillisecond);
    const int result = runBenchmarks(argc, argv);
    releaseProgramDatabase(database);
    return result;
}
