// The order navigator's Find against the bare search statement (the same statement, its rows
// read, no grid), with no criterion and with a customer, a status and a date range, on a SQLite
// database filled by the data generator (about 1,000,000 orders at the default scale).
//
//   bench/order_search [--lines=8000000] [benchmark options]
#include "sales/OrderSearch.h"
#include "sales/frmOrderNavigator.h"
#include "session/MainMod.h"
#include "db/Database.h"
#include "toolkit/ChildWindow.h"
#include "toolkit/IdCombo.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"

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

// Default size; main replaces it before any benchmark runs, because database() reads it when it
// generates the data.
qint64 g_lines = 8000000;
std::unique_ptr<BenchDatabase> g_database;

// Each benchmark calls this ahead of its timed loop, so generating the data does not count in the
// results.
BenchDatabase& database()
{
    generatedDatabase(g_database, QStringLiteral("order_search"), g_lines, true);
    return *g_database;
}

// Criteria 0: none; 1: a customer, "Open" and one year of order dates.
sales::OrderCriteria criteriaOf(int which)
{
    sales::OrderCriteria c;
    if (which == 1) {
        c.customerId = 7;
        c.statuses = {QStringLiteral("Open")};
        // The range covers 2006 through 2012, both end dates given in full.
        c.useDates = true;
        c.from = QDate(2006, 1, 1);
        c.to = QDate(2012, 12, 31);
    }
    return c;
}

// The baseline: builds and runs the statement anew in each iteration and reads its rows without
// keeping them.
void BM_BareQuery(benchmark::State& state)
{
    BenchDatabase& db = database();
    const sales::OrderCriteria c = criteriaOf(int(state.range(0)));
    qint64 rows = 0;
    for (auto _ : state) {
        QVariantList params;
        QSqlQuery q = db::exec(db.connection, sales::searchStatement(db.connection, c, params), params);
        // Reset in each iteration, so the counter shows the rows of one search and not the sum of
        // three.
        rows = 0;
        while (q.next()) {
            // Reads columns 0 to 10 of each row, so the baseline includes fetching the values and
            // not just stepping through the rows.
            for (int i = 0; i < 11; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}

void BM_Texts(benchmark::State& state)
{
    BenchDatabase& db = database();
    const sales::OrderCriteria c = criteriaOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(sales::searchOrders(db.connection, c));
}

// Puts the criteria into the navigator's own controls, found by object name, then times
// UpdateGrids alone; opening, setting up and unloading the window stay outside the loop.
void BM_Find(benchmark::State& state)
{
    // Called for its effect only: the window is handed no connection, so the database has to be
    // ready before it opens.
    database();
    const sales::OrderCriteria c = criteriaOf(int(state.range(0)));
    frmOrderNavigator* navigator = shell::openWindow<frmOrderNavigator>();
    auto* customers = navigator->findChild<shell::IdCombo*>(QStringLiteral("cmbCustomer"));
    // Index -1 leaves no customer selected, as criteria 0 needs.
    customers->setListIndex(c.customerId ? customers->IndexOfId(c.customerId) : -1);
    auto* statuses = navigator->findChild<QListWidget*>(QStringLiteral("cmbStatus"));
    // Sets every item one way or the other, so no check mark the window started with can narrow
    // the search; criteria 0 ends with all unchecked.
    for (int i = 0; i < statuses->count(); ++i)
        statuses->item(i)->setCheckState(c.statuses.contains(statuses->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    navigator->findChild<QCheckBox*>(QStringLiteral("chkOrderDate"))->setChecked(c.useDates);
    // QDateEdit ignores an invalid date, so criteria 0, which has none, gets today in both fields
    // while its date box is unchecked.
    navigator->findChild<QDateEdit*>(QStringLiteral("dtStartDate"))->setDate(c.from.isValid() ? c.from : QDate::currentDate());
    navigator->findChild<QDateEdit*>(QStringLiteral("dtEndDate"))->setDate(c.to.isValid() ? c.to : QDate::currentDate());
    for (auto _ : state)
        navigator->UpdateGrids();
    navigator->Unload();
}

}  // namespace

int main(int argc, char** argv)
{
    g_lines = takeLinesOption(&argc, argv, {8000000}).constFirst();
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    for (const char* name : {"BM_BareQuery", "BM_Texts", "BM_Find"}) {
        const QString n = QString::fromLatin1(name);
        auto* b = benchmark::RegisterBenchmark(name, n == QStringLiteral("BM_Find") ? BM_Find : n == QStringLiteral("BM_Texts") ? BM_Texts : BM_BareQuery);
        // Each benchmark runs once per criteria set, 3 x 2 = 6 runs, with three iterations in
        // each.
        b->ArgName("criteria")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    const int result = runBenchmarks(argc, argv);
    // Releases the database while app still exists; left to the global's destructor, that would
    // happen after main had returned.
    releaseProgramDatabase(g_database);
    return result;
}
