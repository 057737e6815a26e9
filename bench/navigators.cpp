// The navigators' Find with no criterion (the order and production navigators also with a
// customer, a status and seven years of order dates) on the generator's data, about 1,000,000
// orders at the default scale, on SQLite and, when a server is given, on PostgreSQL, where
// the searches' parts come in another order.
//
// Each navigator has three figures: its bare statements (every part of its search read to the
// end through the driver, every value of every row, no grid), its first rows (from Find until
// the grid is painted with its first screenful) and its whole fill (from Find until every row
// is in the grid, the event loop turning meanwhile as for the user). A whole fill also gives the
// peak memory of the filled grid against the characters of the texts it holds. The order
// search's former statement, one statement sorting every order with its customer's name, is
// measured beside its parts.
//
// Targets: first rows ≤ 0.3 s for every navigator; the order navigator's whole fill with no
// criterion ≤ 1.2 × its bare statements and ≤ 3 s, its peak memory ≤ 2 × its texts.
//
//   bench/navigators [--lines=8000000] [benchmark options]
#include "inventory/Stock.h"
#include "inventory/frmItemNavigator.h"
#include "purchasing/PurchaseOrders.h"
#include "purchasing/frmPurchaseOrderNavigator.h"
#include "sales/OrderSearch.h"
#include "sales/frmOrderNavigator.h"
#include "sales/frmProductionNavigator.h"
#include "session/MainMod.h"
#include "db/Database.h"
#include "toolkit/ChildWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/IdCombo.h"
#include "shipping/Searches.h"
#include "shipping/frmInvoiceNavigator.h"
#include "shipping/frmShipmentNavigator.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"
#include "support/GridFill.h"
#include "support/ReadRows.h"
#include "support/WindowBench.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

using namespace benchsupport;

namespace {

qint64 g_lines = 8000000;
std::unique_ptr<BenchDatabase> g_sqlite;
std::unique_ptr<BenchDatabase> g_postgres;

enum Engine { SQLite, PostgreSQL };

// The database of the engine, made the program's connection with an administrator signed in.
BenchDatabase& database(int engine)
{
    const bool sqlite = engine == SQLite;
    BenchDatabase& db = generatedDatabase(sqlite ? g_sqlite : g_postgres,
                                          sqlite ? QStringLiteral("navigators") : QStringLiteral("navigators_pg"), g_lines,
                                          false, sqlite ? db::Engine::SQLite : db::Engine::PostgreSQL);
    if (MainMod::g_Connection.connectionName() != db.connection.connectionName()) {
        toolkit::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainMod::g_Connection = db.connection;
        MainMod::g_UserType = QStringLiteral("Admin");
        MainMod::g_UserName = QStringLiteral("bench");
    }
    return db;
}

// Criteria 0: none; 1: a customer, "Fully Shipped" and seven years of order dates.
sales::OrderCriteria orderCriteria(int which)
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

// Sets the order and production navigators' criteria controls.
void setOrderCriteria(toolkit::ChildWindow* navigator, const sales::OrderCriteria& c)
{
    auto* customers = navigator->findChild<toolkit::IdCombo*>(QStringLiteral("cmbCustomer"));
    customers->setListIndex(c.customerId ? customers->IndexOfId(c.customerId) : -1);
    if (auto* statuses = navigator->findChild<QListWidget*>(QStringLiteral("cmbStatus")))
        for (int i = 0; i < statuses->count(); ++i)
            statuses->item(i)->setCheckState(c.statuses.contains(statuses->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    navigator->findChild<QCheckBox*>(QStringLiteral("chkOrderDate"))->setChecked(c.useDates);
    navigator->findChild<QDateEdit*>(QStringLiteral("dtStartDate"))->setDate(c.from.isValid() ? c.from : QDate::currentDate());
    navigator->findChild<QDateEdit*>(QStringLiteral("dtEndDate"))->setDate(c.to.isValid() ? c.to : QDate::currentDate());
}

// A navigator as the benchmarks drive it: its window, its result grid and its search's parts.
struct Navigator {
    const char* name;
    std::function<toolkit::ChildWindow*(int criteria)> open;
    const char* grid;
    std::function<QList<db::KeyedPart>(const QSqlDatabase&, int criteria)> parts;
    bool withCriteria = false;  // also measured with criteria 1
};

template <class Window>
toolkit::ChildWindow* openOrderNavigator(int criteria)
{
    Window* navigator = toolkit::openWindow<Window>();
    setOrderCriteria(navigator, orderCriteria(criteria));
    return navigator;
}

template <class Window>
toolkit::ChildWindow* openNavigator(int)
{
    return toolkit::openWindow<Window>();
}

const Navigator g_navigators[] = {
    {"Order", openOrderNavigator<sales::frmOrderNavigator>, "vsfgOrders",
     [](const QSqlDatabase& c, int criteria) { return sales::searchParts(c, orderCriteria(criteria)); }, true},
    {"Production", openOrderNavigator<sales::frmProductionNavigator>, "vsfgOrders",
     [](const QSqlDatabase& c, int criteria) {
         sales::OrderCriteria open = orderCriteria(criteria);
         open.statuses = {QStringLiteral("Open"), QStringLiteral("Partially Shipped")};
         return sales::searchParts(c, open);
     },
     true},
    {"Shipment", openNavigator<shipping::frmShipmentNavigator>, "vsfgShipments",
     [](const QSqlDatabase& c, int) { return shipping::shipmentSearchParts(c, {}); }},
    {"Invoice", openNavigator<shipping::frmInvoiceNavigator>, "vsfgInvoices",
     [](const QSqlDatabase& c, int) { return shipping::invoiceSearchParts(c, {}); }},
    {"PurchaseOrder", openNavigator<purchasing::frmPurchaseOrderNavigator>, "vsfgOrders",
     [](const QSqlDatabase& c, int) { return purchasing::searchParts(c, {}); }},
    {"Item", openNavigator<inventory::frmItemNavigator>, "vsfgItems",
     [](const QSqlDatabase& c, int) { return inventory::navigatorStockParts(c, {}); }},
};

void bareStatements(benchmark::State& state, const Navigator& n)
{
    const QSqlDatabase c = database(int(state.range(0))).connection;
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const db::KeyedPart& part : n.parts(c, int(state.range(1)))) {
            qint64 partRows = 0;
            readAllRows(c, db::KeyedPages::wholeStatement(part), part.params, &partRows);
            rows += partRows;
        }
    }
    state.counters["rows"] = double(rows);
}

// The order search as one statement, as the navigator ran it before it read in parts: every
// order with its customer's name, sorted in the database.
void orderOneStatement(benchmark::State& state)
{
    const QSqlDatabase c = database(int(state.range(0))).connection;
    const QString sql =
        QStringLiteral("SELECT o.ID, o.OrderNumber, c.Name, o.OrderDate, o.RequestedShipDate, o.Status, o.Total, "
                       "o.EnteredBy, o.EnteredDate, o.EditedBy, o.EditedDate "
                       "FROM Orders o LEFT JOIN Customer c ON c.ID = o.CustomerID "
                       "ORDER BY CASE WHEN c.ID IS NULL THEN 0 ELSE 1 END, %1, "
                       "CASE WHEN o.OrderNumber IS NULL THEN 0 ELSE 1 END, o.OrderNumber, o.ID")
            .arg(db::nameOrder(c, QStringLiteral("c.Name")));
    qint64 rows = 0;
    for (auto _ : state)
        readAllRows(c, sql, {}, &rows);
    state.counters["rows"] = double(rows);
}

// Runs `round` for each round of the benchmark on the navigator, opened with its criteria set,
// with its Find button and result grid; closes it at the end.
void withNavigator(benchmark::State& state, const Navigator& n,
                   const std::function<void(QPushButton& find, grid::FlexGrid& grid)>& round)
{
    database(int(state.range(0)));
    toolkit::ChildWindow* navigator = n.open(int(state.range(1)));
    auto* find = navigator->findChild<QPushButton*>(QStringLiteral("btnFind"));
    auto* grid = navigator->findChild<grid::FlexGrid*>(QLatin1String(n.grid));
    QCoreApplication::processEvents();
    for (auto _ : state)
        round(*find, *grid);
    navigator->Unload();
}

void firstRows(benchmark::State& state, const Navigator& n)
{
    withNavigator(state, n, [&state](QPushButton& find, grid::FlexGrid& grid) {
        state.SetIterationTime(timeFirstRows(grid, [&find] { find.click(); }));
        state.PauseTiming();
        state.counters["shown"] = grid.model()->rowCount();
        grid.setRows(0);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    });
}

void wholeFill(benchmark::State& state, const Navigator& n)
{
    withNavigator(state, n, [&state](QPushButton& find, grid::FlexGrid& grid) {
        state.PauseTiming();
        const qint64 before = emptyAndMeasure(grid);
        state.ResumeTiming();
        state.SetIterationTime(timeWholeFill(grid, [&find] { find.click(); }));
        state.PauseTiming();
        const qint64 peak = peakResidentBytes() - before;
        const qint64 held = residentBytes() - before;
        const qint64 characters = gridCharacters(grid);
        state.counters["rows"] = grid.Rows() - 1;
        state.counters["peakMiB"] = double(peak) / (1 << 20);
        state.counters["heldMiB"] = double(held) / (1 << 20);
        state.counters["textMiB"] = double(characters) / (1 << 20);
        state.counters["peakPerText"] = characters ? double(peak) / double(characters) : 0;
        state.ResumeTiming();
    });
}

}  // namespace

int main(int argc, char** argv)
{
    g_lines = takeLinesOption(&argc, argv, {8000000}).constFirst();
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    showWindowArea();
    std::vector<int64_t> engines;
    for (db::Engine engine : enginesToMeasure("navigators"))
        engines.push_back(engine == db::Engine::SQLite ? SQLite : PostgreSQL);
    const auto withArgs = [&engines](benchmark::internal::Benchmark* b, bool criteria) {
        b->ArgNames({"engine", "criteria"})->Unit(benchmark::kMillisecond);
        b->ArgsProduct({engines, criteria ? std::vector<int64_t> {0, 1} : std::vector<int64_t> {0}});
        return b;
    };
    withArgs(benchmark::RegisterBenchmark("BM_OrderOneStatement", orderOneStatement), false)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    for (const Navigator& n : g_navigators) {
        const std::string name = std::string("BM_") + n.name;
        withArgs(benchmark::RegisterBenchmark((name + "BareStatements").c_str(), [&n](benchmark::State& s) { bareStatements(s, n); }),
                 n.withCriteria)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        withArgs(benchmark::RegisterBenchmark((name + "FirstRows").c_str(), [&n](benchmark::State& s) { firstRows(s, n); }),
                 n.withCriteria)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        withArgs(benchmark::RegisterBenchmark((name + "WholeFill").c_str(), [&n](benchmark::State& s) { wholeFill(s, n); }),
                 n.withCriteria)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
    const int result = runBenchmarks(argc, argv);
    releaseProgramDatabase(g_sqlite);
    releaseProgramDatabase(g_postgres);
    return result;
}
