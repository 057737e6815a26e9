// What the writer lock costs on PostgreSQL: one customer update in a transaction without and
// with the advisory lock of Lock::Immediate, and the customer window's whole save.
//
//   ORDERMGMT_TEST_PG="Driver=PostgreSQL;Host=<socket folder>;Database=postgres;User=postgres"
//     bench/writer_lock [benchmark options]
//
// Without ORDERMGMT_TEST_PG (or ORDERMGMT_BENCH_PG) nothing is measured.
#include "parties/Customers.h"
#include "schema/Schema.h"
#include "support/BenchMain.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Opened in main and used by each benchmark, so main has to fill it, and the customer ID below,
// before any benchmark runs.
QSqlDatabase g_db;
qint64 g_customerID = 0;

// The lock mode is the only thing that differs between the two update benchmarks; the counter
// gives each iteration a new value to write.
void updateInTransaction(benchmark::State& state, db::Transaction::Lock lock)
{
    qint64 n = 0;
    for (auto _ : state) {
        db::Transaction tx(g_db, lock);
        db::exec(g_db, QStringLiteral("UPDATE Customer SET Notes = ? WHERE ID = ?"),
                 {QString::number(++n), g_customerID});
        tx.commit();
    }
}

void BM_UpdateWithoutLock(benchmark::State& state)
{
    updateInTransaction(state, db::Transaction::Lock::Deferred);
}

void BM_UpdateWithLock(benchmark::State& state)
{
    updateInTransaction(state, db::Transaction::Lock::Immediate);
}

// Setting the ID of the customer stored by main points the save at that record.
void BM_SaveCustomer(benchmark::State& state)
{
    parties::Customer customer;
    customer.id = g_customerID;
    customer.name = QStringLiteral("Acme Furniture");
    qint64 n = 0;
    for (auto _ : state) {
        customer.notes = QString::number(++n);
        parties::saveCustomer(g_db, customer, QStringLiteral("admin"), QDateTime::currentDateTime());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString server = qEnvironmentVariable("ORDERMGMT_BENCH_PG");
    // ORDERMGMT_BENCH_PG wins when both variables are set.
    if (server.isEmpty())
        server = qEnvironmentVariable("ORDERMGMT_TEST_PG");
    if (server.isEmpty()) {
        std::fprintf(stderr, "writer_lock: set ORDERMGMT_TEST_PG to a PostgreSQL server to measure the lock\n");
        return 0;
    }
    // The process ID keeps runs on one server apart: process 4711 works in bench_lock_4711.
    const QString schemaName = QStringLiteral("bench_lock_%1").arg(QCoreApplication::applicationPid());
    g_db = db::openConnection(db::parseConnectionString(server), QStringLiteral("bench"));
    db::exec(g_db, QStringLiteral("CREATE SCHEMA %1").arg(schemaName));
    // Has to precede createSchema: the unqualified table names, here and in the benchmarks, then
    // resolve to the new schema.
    db::exec(g_db, QStringLiteral("SET search_path TO %1").arg(schemaName));
    schema::createSchema(g_db);
    parties::Customer customer;
    customer.name = QStringLiteral("Acme Furniture");
    parties::saveCustomer(g_db, customer, QStringLiteral("admin"), QDateTime::currentDateTime());
    // Read after the save, since the UPDATE benchmarks find their row by this ID.
    g_customerID = customer.id;

    benchmark::RegisterBenchmark("BM_UpdateWithoutLock", BM_UpdateWithoutLock)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_UpdateWithLock", BM_UpdateWithLock)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SaveCustomer", BM_SaveCustomer)->Unit(benchmark::kMicrosecond);
    const int rc = runBenchmarks(argc, argv);

    // CASCADE takes the tables along with the schema.
    db::exec(g_db, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schemaName));
    g_db.close();
    // Qt wants no handle left on a connection when it is removed, so the global one is emptied
    // first.
    g_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return rc;
}
