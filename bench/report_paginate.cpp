// The customer listing over many customers: the statement, binding every row to the report,
// laying it out into pages and putting the first page on view. Its cost must grow linearly
// with the rows (run with 5,000, 10,000 and 20,000 customers; the complexity line says).
#include "reports/Reports.h"
#include "support/BenchMain.h"
#include "schema/Schema.h"
#include "toolkit/ChildWindow.h"
#include "db/Database.h"
#include "session/MainMod.h"
#include "reports/Viewer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// One database per row count, filled once.
QSqlDatabase customers(int count)
{
    // Declared before the map, so it is destroyed after it; the database files stay on disk until
    // the program ends.
    static QTemporaryDir dir;
    static std::map<int, QSqlDatabase> made;
    // The library may call a benchmark several times for one row count while it settles the number
    // of iterations, so a database already filled is handed back.
    auto it = made.find(count);
    if (it != made.end())
        return it->second;
    const QString name = QStringLiteral("bench%1").arg(count);
    db::ConnectionSettings settings;
    settings.database = dir.filePath(name + QStringLiteral(".db"));
    QSqlDatabase conn = db::openConnection(settings, name, db::OpenMode::CreateIfMissing);
    schema::createSchema(conn);
    const qint64 rep = db::insertReturningId(
        conn, QStringLiteral("INSERT INTO \"User\" (Name, Username, SalesRep, Inactive) VALUES (?, ?, 1, 0)"),
        {QStringLiteral("Pat Rep"), QStringLiteral("pat")});
    // One transaction spans the inserts; otherwise SQLite would commit each customer separately.
    db::Transaction tx(conn);
    // Names are padded to six digits, so text order matches number order: 12 gives "Customer
    // 000012". Every tenth customer is inactive, 500 of 5,000.
    for (int i = 0; i < count; ++i)
        db::exec(conn,
                 QStringLiteral("INSERT INTO Customer (Name, Address1, City, State, Zip, Phone1, Contact, SalesRepID, "
                                "Inactive, Taxable, EnteredDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                 {QStringLiteral("Customer %1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("%1 Main Street").arg(i),
                  QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62701"),
                  QStringLiteral("555-0100"), QStringLiteral("Sam Buyer"), rep, i % 10 == 0 ? 1 : 0,
                  QDateTime(QDate(2024, 1, 1), QTime(8, 0))});
    tx.commit();
    // Recorded only after the commit, so a fill that throws is not taken for a complete one.
    made[count] = conn;
    return conn;
}

void BM_CustomerListingToFirstPage(benchmark::State& state)
{
    // The database is filled before the timed loop, so its cost stays out of the figures.
    const int rows = int(state.range(0));
    MainMod::g_Connection = customers(rows);
    MainMod::g_UserType = QStringLiteral("Admin");
    int pages = 0;
    for (auto _ : state) {
        reports::ShowCustomerListing(true, QString());
        reports::Viewer* viewer = toolkit::findWindow<reports::Viewer>();
        if (!viewer || !viewer->CRViewer()->page()) {
            state.SkipWithError("the listing was not shown");
            break;
        }
        pages = viewer->CRViewer()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    // The row count is the N against which the library fits the linear cost.
    state.SetComplexityN(rows);
}

BENCHMARK(BM_CustomerListingToFirstPage)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which reads the platform setting as it is constructed.
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    const int rc = runBenchmarks(argc, argv);
    // Widgets must go while the application object still exists.
    toolkit::closeAllWindows();
    return rc;
}
