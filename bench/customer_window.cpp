// The customer window on a SQLite database of 100,000 customers (besides the synthetic
// business data): opening it (every list read and filled, the window laid out and shown), a
// Save of a changed name with the refill of the customer list, opening the customer list's
// drop-down, and the type-ahead's slowest keys in that list (a text found by no entry, and the
// keys that find the last entry).
//
// Targets: opening within 200 ms, the Save with its refill within 100 ms, the drop-down within
// 100 ms, every type-ahead key within 10 ms.
//
//   bench/customer_window [--lines=20000] [--customers=100000] [benchmark options]
#include "parties/frmCustomerEntry.h"
#include "session/MainMod.h"
#include "db/Database.h"
#include "toolkit/ChildWindow.h"
#include "toolkit/IdCombo.h"
#include "toolkit/TypeAhead.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"
#include "support/WindowBench.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace benchsupport;

namespace {

qint64 g_backgroundLines = 20000;
qint64 g_customers = 100000;

std::unique_ptr<BenchDatabase> g_database;

BenchDatabase& database()
{
    if (!g_database) {
        generatedDatabase(g_database, QStringLiteral("customer_window"), g_backgroundLines, true);
        QElapsedTimer timer;
        timer.start();
        g_database->counts.customers += addCustomers(g_database->connection, g_customers);
        updateStatistics(g_database->connection);
        std::fprintf(stderr, "Added %lld customers in %.1f s\n", g_customers, timer.elapsed() / 1000.0);
    }
    return *g_database;
}

template <class T>
T* control(QWidget* window, const char* name)
{
    return window->findChild<T*>(QLatin1String(name));
}

double seconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e9;
}

// The customer window opened and shown: its customer list.
toolkit::IdCombo* openedCustomerList()
{
    database();
    parties::frmCustomerEntry* window = toolkit::openWindow<parties::frmCustomerEntry>();
    QCoreApplication::processEvents();
    return control<toolkit::IdCombo>(window, "cmbCustomer");
}

// The customer list's statement alone, run and read to its end: what every refill costs at least.
void BM_ListStatement(benchmark::State& state)
{
    const QSqlDatabase c = database().connection;
    const QString sql = QStringLiteral("SELECT ID, Name FROM Customer ORDER BY %1, ID").arg(db::nameOrder(c, QStringLiteral("Name")));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery q = db::exec(c, sql);
        qint64 rows = 0;
        while (q.next()) {
            benchmark::DoNotOptimize(q.value(0));
            benchmark::DoNotOptimize(q.value(1));
            ++rows;
        }
        state.SetIterationTime(seconds(timer));
        state.counters["rows"] = double(rows);
    }
}

// Opening the window until it is shown and its events are handled; closing it is not timed.
void BM_OpenWindow(benchmark::State& state)
{
    database();
    qint64 entries = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        parties::frmCustomerEntry* window = toolkit::openWindow<parties::frmCustomerEntry>();
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds(timer));
        entries = control<toolkit::IdCombo>(window, "cmbCustomer")->ListCount();
        toolkit::closeAllWindows();
        QCoreApplication::processEvents();
    }
    state.counters["entries"] = double(entries);
}

// A customer picked, its name changed (it moves in the list) and saved: the save, the emptied
// window and the refilled list.
void BM_SaveWithRefill(benchmark::State& state)
{
    database();
    parties::frmCustomerEntry* window = toolkit::openWindow<parties::frmCustomerEntry>();
    QCoreApplication::processEvents();
    auto* customers = control<toolkit::IdCombo>(window, "cmbCustomer");
    auto* name = control<QLineEdit>(window, "txtName");
    auto* save = control<QPushButton>(window, "btnSave");
    const qint64 id = customers->IdAt(customers->ListCount() / 2);
    const QStringList names = {QStringLiteral("Aardvark Supplies"), QStringLiteral("Zephyr Supplies")};
    int turn = 0;
    for (auto _ : state) {
        customers->selectId(id);
        name->setText(names.at(turn));
        turn = 1 - turn;
        QElapsedTimer timer;
        timer.start();
        save->click();
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds(timer));
    }
    state.counters["entries"] = double(customers->ListCount());
    toolkit::closeAllWindows();
}

// The customer list's drop-down opened until it is shown; closing it is not timed.
void BM_OpenDropDown(benchmark::State& state)
{
    toolkit::IdCombo* customers = openedCustomerList();
    customers->setListIndex(customers->ListCount() / 2);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        customers->showPopup();
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds(timer));
        if (!customers->view()->isVisible())
            state.SkipWithError("the drop-down did not open");
        customers->hidePopup();
        QCoreApplication::processEvents();
    }
    toolkit::closeAllWindows();
}

// Keys typed into the customer list. Each iteration types a key that no entry begins with (the
// whole list searched), then the last entry's text key by key (each key searched up to the last
// entry, which is picked and loaded). The time is the slowest key; the mean key is a counter.
void BM_TypeAheadSlowestKey(benchmark::State& state)
{
    toolkit::IdCombo* customers = openedCustomerList();
    customers->setFocus();
    const QString last = customers->List(customers->ListCount() - 1);
    double now = 36000.0;
    const toolkit::TypeAheadClock previous = toolkit::setTypeAheadClock([&now] { return now; });
    MainMod::g_KeyPressDelay = 1.0;
    double slowest = 0;
    double total = 0;
    qint64 keys = 0;
    for (auto _ : state) {
        double iterationSlowest = 0;
        const auto type = [&](QChar key) {
            QElapsedTimer timer;
            timer.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(key));
            QApplication::sendEvent(customers, &press);
            const double took = seconds(timer);
            iterationSlowest = std::max(iterationSlowest, took);
            total += took;
            ++keys;
            now += 0.1;
        };
        now += 10;  // a new search
        type(QLatin1Char('~'));
        now += 10;
        for (const QChar key : last)
            type(key);
        if (customers->Text() != last) {
            static std::string error;
            error = QStringLiteral("the type-ahead chose \"%1\", not the last entry \"%2\"").arg(customers->Text(), last).toStdString();
            state.SkipWithError(error.c_str());
        }
        state.SetIterationTime(iterationSlowest);
        slowest = std::max(slowest, iterationSlowest);
    }
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["mean_key_ms"] = keys ? total / keys * 1000 : 0;
    toolkit::setTypeAheadClock(previous);
    toolkit::closeAllWindows();
}

}  // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    g_backgroundLines = takeLinesOption(&argc, argv, {20000}).constFirst();
    g_customers = takeCountOption(&argc, argv, "--customers=", g_customers);
    QApplication app(argc, argv);
    showWindowArea();
    using Run = void (*)(benchmark::State&);
    const std::pair<const char*, Run> runs[] = {{"BM_ListStatement", BM_ListStatement},
                                                {"BM_OpenWindow", BM_OpenWindow},
                                                {"BM_SaveWithRefill", BM_SaveWithRefill},
                                                {"BM_OpenDropDown", BM_OpenDropDown},
                                                {"BM_TypeAheadSlowestKey", BM_TypeAheadSlowestKey}};
    for (const auto& [name, run] : runs)
        benchmark::RegisterBenchmark(name, run)->UseManualTime()->Unit(benchmark::kMillisecond);
    const int result = runBenchmarks(argc, argv);
    releaseProgramDatabase(g_database);
    return result;
}
