// The order and production navigators' Find against the bare search statements (the same
// statements, every value of every row read, no grid), with no criterion and with a customer,
// a status and a date range, on the generator's data (about 1,000,000 orders at the default
// scale), on SQLite and, when a server is given, on PostgreSQL, where the search's parts come
// in another order.
//
// First rows: from Find until the grid is painted with its first screenful. Whole fill: from
// Find until every row is in the grid, the event loop turning meanwhile as for the user; it
// also gives the peak memory of the filled grid against the characters it holds.
//
//   bench/order_search [--lines=8000000] [benchmark options]
#include "sales/OrderSearch.h"
#include "sales/frmOrderNavigator.h"
#include "sales/frmProductionNavigator.h"
#include "shell/MainMod.h"
#include "shell/db/Database.h"
#include "shell/toolkit/ChildWindow.h"
#include "shell/toolkit/FlexGrid.h"
#include "shell/toolkit/IdCombo.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"
#include "support/GridFill.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QListWidget>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace benchsupport;

namespace {

qint64 g_lines = 8000000;
std::unique_ptr<BenchDatabase> g_sqlite;
std::unique_ptr<BenchDatabase> g_postgres;

enum Engine { SQLite, PostgreSQL };

// The database of the engine, made the program's connection with an administrator signed in.
BenchDatabase* database(int engine)
{
    if (engine == SQLite) {
        generatedDatabase(g_sqlite, QStringLiteral("order_search"), g_lines);
    } else if (!g_postgres) {
        g_postgres = createPostgreSQLDatabase(QStringLiteral("order_search_pg"));
        if (!g_postgres)
            return nullptr;
        QElapsedTimer timer;
        timer.start();
        g_postgres->counts = generate(g_postgres->connection, g_lines);
        std::fprintf(stderr, "Generated on PostgreSQL in %.1f s: %s\n", timer.elapsed() / 1000.0,
                     qPrintable(describe(g_postgres->counts)));
    }
    BenchDatabase* db = engine == SQLite ? g_sqlite.get() : g_postgres.get();
    if (MainMod::g_Connection.connectionName() != db->connection.connectionName()) {
        shell::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainMod::g_Connection = db->connection;
        MainMod::g_UserType = QStringLiteral("Admin");
        MainMod::g_UserName = QStringLiteral("bench");
    }
    return db;
}

// Criteria 0: none; 1: a customer, "Fully Shipped" and seven years of order dates.
sales::OrderCriteria criteriaOf(int which)
{
    sales::OrderCriteria c;
    if (which == 1) {
        c.customerId = 7;
        c.statuses = {QStringLiteral("Fully Shipped")};
        c.useDates = true;
        c.from = QDate(2006, 1, 1);
        c.to = QDate(2012, 12, 31);
    }
    return c;
}

// The production navigator searches open work only.
sales::OrderCriteria productionCriteria(sales::OrderCriteria c)
{
    c.statuses = {QStringLiteral("Open"), QStringLiteral("Partially Shipped")};
    return c;
}

void bareStatements(benchmark::State& state, const sales::OrderCriteria& c)
{
    BenchDatabase* db = database(int(state.range(0)));
    if (!db) {
        state.SkipWithError("no PostgreSQL server: set ORDERMGMT_BENCH_PG");
        return;
    }
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const db::KeyedPart& part : sales::searchParts(db->connection, c)) {
            QSqlQuery q = db::exec(db->connection, db::KeyedPages::wholeStatement(part), part.params);
            while (q.next()) {
                for (int i = 0; i < 11; ++i)
                    benchmark::DoNotOptimize(q.value(i));
                ++rows;
            }
        }
    }
    state.counters["rows"] = double(rows);
}

void BM_BareStatements(benchmark::State& state)
{
    bareStatements(state, criteriaOf(int(state.range(1))));
}

void BM_ProductionBareStatements(benchmark::State& state)
{
    bareStatements(state, productionCriteria(criteriaOf(int(state.range(1)))));
}

// The navigator open with the criteria set, or nullptr (the benchmark then skipped).
template <class Navigator>
Navigator* navigatorFor(benchmark::State& state)
{
    if (!database(int(state.range(0)))) {
        state.SkipWithError("no PostgreSQL server: set ORDERMGMT_BENCH_PG");
        return nullptr;
    }
    const sales::OrderCriteria c = criteriaOf(int(state.range(1)));
    auto* navigator = shell::openWindow<Navigator>();
    auto* customers = navigator->template findChild<shell::IdCombo*>(QStringLiteral("cmbCustomer"));
    customers->setListIndex(c.customerId ? customers->IndexOfId(c.customerId) : -1);
    if (auto* statuses = navigator->template findChild<QListWidget*>(QStringLiteral("cmbStatus")))
        for (int i = 0; i < statuses->count(); ++i)
            statuses->item(i)->setCheckState(c.statuses.contains(statuses->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    navigator->template findChild<QCheckBox*>(QStringLiteral("chkOrderDate"))->setChecked(c.useDates);
    navigator->template findChild<QDateEdit*>(QStringLiteral("dtStartDate"))->setDate(c.from.isValid() ? c.from : QDate::currentDate());
    navigator->template findChild<QDateEdit*>(QStringLiteral("dtEndDate"))->setDate(c.to.isValid() ? c.to : QDate::currentDate());
    QCoreApplication::processEvents();
    return navigator;
}

template <class Navigator>
void firstRows(benchmark::State& state)
{
    Navigator* navigator = navigatorFor<Navigator>(state);
    if (!navigator)
        return;
    auto* grid = navigator->template findChild<shell::FlexGrid*>(QStringLiteral("vsfgOrders"));
    for (auto _ : state) {
        state.SetIterationTime(timeFirstRows(*grid, [navigator] { navigator->UpdateGrids(); }));
        state.PauseTiming();
        state.counters["shown"] = grid->Rows() - 1;
        grid->setRows(0);
        state.ResumeTiming();
    }
    navigator->Unload();
}

template <class Navigator>
void wholeFill(benchmark::State& state)
{
    Navigator* navigator = navigatorFor<Navigator>(state);
    if (!navigator)
        return;
    auto* grid = navigator->template findChild<shell::FlexGrid*>(QStringLiteral("vsfgOrders"));
    for (auto _ : state) {
        state.PauseTiming();
        grid->setRows(0);
        QCoreApplication::processEvents();
        const qint64 before = residentBytes();
        resetPeakResident();
        state.ResumeTiming();
        state.SetIterationTime(timeWholeFill(*grid, [navigator] { navigator->UpdateGrids(); }));
        state.PauseTiming();
        const qint64 peak = peakResidentBytes() - before;
        const qint64 characters = gridCharacters(*grid);
        state.counters["rows"] = grid->Rows() - 1;
        state.counters["peakMiB"] = double(peak) / (1 << 20);
        state.counters["textMiB"] = double(characters) / (1 << 20);
        state.counters["peakPerText"] = characters ? double(peak) / double(characters) : 0;
        state.ResumeTiming();
    }
    navigator->Unload();
}

void BM_FirstRows(benchmark::State& state)
{
    firstRows<frmOrderNavigator>(state);
}
void BM_WholeFill(benchmark::State& state)
{
    wholeFill<frmOrderNavigator>(state);
}
void BM_ProductionFirstRows(benchmark::State& state)
{
    firstRows<frmProductionNavigator>(state);
}
void BM_ProductionWholeFill(benchmark::State& state)
{
    wholeFill<frmProductionNavigator>(state);
}

}  // namespace

int main(int argc, char** argv)
{
    g_lines = takeLinesOption(&argc, argv, {8000000}).constFirst();
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    shell::mdiArea()->resize(1400, 1000);
    shell::mdiArea()->show();
    const struct {
        const char* name;
        void (*run)(benchmark::State&);
        bool manual;
    } benchmarks[] = {
        {"BM_BareStatements", BM_BareStatements, false},
        {"BM_FirstRows", BM_FirstRows, true},
        {"BM_WholeFill", BM_WholeFill, true},
        {"BM_ProductionBareStatements", BM_ProductionBareStatements, false},
        {"BM_ProductionFirstRows", BM_ProductionFirstRows, true},
        {"BM_ProductionWholeFill", BM_ProductionWholeFill, true},
    };
    for (const auto& b : benchmarks) {
        auto* r = benchmark::RegisterBenchmark(b.name, b.run);
        r->ArgNames({"engine", "criteria"})->ArgsProduct({{SQLite, PostgreSQL}, {0, 1}})->Unit(benchmark::kMillisecond);
        r->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
        if (b.manual)
            r->UseManualTime();
    }
    const int result = runBenchmarks(argc, argv);
    releaseProgramDatabase(g_sqlite);
    releaseProgramDatabase(g_postgres);
    return result;
}
