// The item window on a catalogue of 100,000 items: opening it (the item list, the lists of
// its further pages and the cross-sale list filled, the window laid out and shown), choosing an
// item (its columns, vendors and cross-sale items shown) and New (the window emptied).
//
// Targets: opening within 200 ms, choosing an item and New within 100 ms each. The cross-sale
// chooser is filled only while its page is shown, from the active items read the first time.
//
//   bench/item_window [--items=100000] [benchmark options]
#include "inventory/frmItemEntry.h"
#include "session/MainMod.h"
#include "db/Database.h"
#include "toolkit/ChildWindow.h"
#include "toolkit/IdCombo.h"
#include "support/BenchMain.h"
#include "support/Catalogue.h"
#include "support/DataGenerator.h"
#include "support/WindowBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace benchsupport;

namespace {

qint64 g_items = 100000;
std::unique_ptr<BenchDatabase> g_database;

void database()
{
    if (g_database)
        return;
    g_database = createSQLiteDatabase(QStringLiteral("item_window"));
    QElapsedTimer timer;
    timer.start();
    const CatalogueCounts n = addCatalogue(g_database->connection, g_items);
    updateStatistics(g_database->connection);
    std::fprintf(stderr, "Generated in %.1f s: %lld items\n", timer.elapsed() / 1000.0, static_cast<long long>(n.items));
    MainMod::g_Connection = g_database->connection;
    MainMod::g_UserType = QStringLiteral("Admin");
    MainMod::g_UserName = QStringLiteral("bench");
}

double seconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e9;
}

inventory::frmItemEntry* openedWindow()
{
    database();
    inventory::frmItemEntry* window = toolkit::openWindow<inventory::frmItemEntry>();
    QCoreApplication::processEvents();
    return window;
}

// Opening the window until it is shown and its events are handled; closing it is not timed.
void BM_OpenWindow(benchmark::State& state)
{
    database();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        toolkit::openWindow<inventory::frmItemEntry>();
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds(timer));
        toolkit::closeAllWindows();
        QCoreApplication::processEvents();
    }
}

// An item chosen in the list until its pages are shown: with the first page shown, and with
// the cross-sale page shown (its chooser of every active item filled for the item).
void BM_ChooseItem(benchmark::State& state)
{
    inventory::frmItemEntry* window = openedWindow();
    auto* items = window->findChild<toolkit::IdCombo*>(QStringLiteral("cmbItem"));
    window->findChild<QTabWidget*>(QStringLiteral("tabItem"))->setCurrentIndex(int(state.range(0)));
    int turn = 0;
    for (auto _ : state) {
        const int index = items->ListCount() / 3 + turn++ % 100;
        QElapsedTimer timer;
        timer.start();
        items->setListIndex(index);
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds(timer));
    }
    toolkit::closeAllWindows();
}

// New with an item shown, until the window is empty.
void BM_New(benchmark::State& state)
{
    inventory::frmItemEntry* window = openedWindow();
    auto* items = window->findChild<toolkit::IdCombo*>(QStringLiteral("cmbItem"));
    auto* btnNew = window->findChild<QPushButton*>(QStringLiteral("btnNew"));
    for (auto _ : state) {
        items->setListIndex(items->ListCount() / 2);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        btnNew->click();
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds(timer));
    }
    toolkit::closeAllWindows();
}

}  // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    g_items = takeCountOption(&argc, argv, "--items=", g_items);
    QApplication app(argc, argv);
    showWindowArea();
    benchmark::RegisterBenchmark("BM_OpenWindow", BM_OpenWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ChooseItem", BM_ChooseItem)->ArgName("page")->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_New", BM_New)->UseManualTime()->Unit(benchmark::kMillisecond);
    const int result = runBenchmarks(argc, argv);
    releaseProgramDatabase(g_database);
    return result;
}
