// The customer lookup and the price history save on a SQLite database of 50,000 customers
// (besides the synthetic business data): a search that finds a few customers and one that
// finds them all, each through the lookup window (statement, rows, grid) beside the bare
// statement reading the same rows; and the save of a customer's list of 5,000 prices.
//
// Targets: the window's search of a few within 1.2x its bare statement, the search of all
// within 2x; the price list save under 250 ms.
//
//   bench/customer_lookup [--lines=20000] [--customers=50000] [benchmark options]
#include "parties/Customers.h"
#include "parties/PriceHistory.h"
#include "parties/frmCustomerLookup.h"
#include "session/MainMod.h"
#include "toolkit/ChildWindow.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace benchsupport;

namespace {

qint64 g_backgroundLines = 20000;
qint64 g_customers = 50000;
// A text found in a handful of customers' names, and one found in every customer's.
const QString kFew = QStringLiteral("Client 4242");
const QString kAll = QStringLiteral("%");

BenchDatabase& database()
{
    static std::unique_ptr<BenchDatabase> db;
    if (!db) {
        QElapsedTimer timer;
        timer.start();
        db = generatedSQLiteDatabase(QStringLiteral("customer_lookup"), g_backgroundLines);
        db->counts.customers += addCustomers(db->connection, g_customers);
        std::fprintf(stderr, "Generated in %.1f s: %s\n", timer.elapsed() / 1000.0, qPrintable(describe(db->counts)));
        MainMod::g_Connection = db->connection;
    }
    return *db;
}

// The search statement alone: run, and every value of every row read.
void BM_BareStatement(benchmark::State& state, const QString& text)
{
    const parties::Statement statement = parties::customerSearchStatement(database().connection, text);
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        QSqlQuery q = db::exec(database().connection, statement.sql, statement.params);
        while (q.next()) {
            for (int i = 0; i < 12; ++i)
                benchmark::DoNotOptimize(q.value(i).toString());
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}

// The lookup window's search: the statement, the rows and the grid filled with them.
void BM_LookupWindow(benchmark::State& state, const QString& text)
{
    database();
    parties::frmCustomerLookup* window = toolkit::openWindow<parties::frmCustomerLookup>();
    window->LoadCustomer(text);  // the rows of the opening search go before the timing
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window->LoadCustomer(text);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(parties::searchCustomers(database().connection, text).size());
}

// A customer's whole list of 5,000 prices saved again.
void BM_SavePriceHistory(benchmark::State& state)
{
    QList<parties::PriceRow> rows;
    for (int i = 1; i <= state.range(0); ++i)
        rows.append({QString::number(i), QString::number(10 + i % 97 * 1.25), QString::number(12 + i % 89 * 1.5)});
    for (auto _ : state)
        parties::savePriceHistory(database().connection, QStringLiteral("Client 77 Home"), rows);
    state.counters["rows"] = double(rows.size());
}

}  // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    g_backgroundLines = takeLinesOption(&argc, argv, {20000}).constFirst();
    g_customers = takeCountOption(&argc, argv, "--customers=", g_customers);
    QApplication app(argc, argv);
    toolkit::mdiArea()->show();
    benchmark::RegisterBenchmark("BM_BareStatement/few", BM_BareStatement, kFew)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LookupWindow/few", BM_LookupWindow, kFew)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BareStatement/all", BM_BareStatement, kAll)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LookupWindow/all", BM_LookupWindow, kAll)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SavePriceHistory", BM_SavePriceHistory)->Arg(5000)->Unit(benchmark::kMillisecond);
    const int result = runBenchmarks(argc, argv);
    toolkit::closeAllWindows();
    return result;
}
