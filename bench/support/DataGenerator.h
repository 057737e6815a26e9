#pragma once
// The synthetic data of the benchmarks: customers, items, locations, stock counters, sales
// orders with lines, shipments, invoices, payments, vendors and purchase orders with lines,
// in the proportions of a small wholesale business, at a scale given in order lines.
//
// The data is repeatable (a fixed seed), spread over the years before and after the
// counter rebuild's cut-off, and mostly consistent: stored shipped quantities and order
// statuses follow the shipments, except for a small share of stale or empty values, as a
// database that other programs also write would hold.
#include "db/Database.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace benchsupport {

struct GeneratedCounts {
    qint64 locations = 0;
    qint64 items = 0;
    qint64 itemLocations = 0;
    qint64 customers = 0;
    qint64 vendors = 0;
    qint64 orders = 0;
    qint64 orderLines = 0;
    qint64 shipments = 0;
    qint64 shipmentLines = 0;
    qint64 invoices = 0;
    qint64 payments = 0;
    qint64 purchaseOrders = 0;
    qint64 purchaseLines = 0;
};

// Fills a database that holds the schema and no business rows, in one transaction, the rows
// written in bulk (BulkLoad.h: the tables' indexes made after their rows; a SQLite file written
// under a rollback journal meanwhile); then the planner's statistics are gathered, as a database
// in use has them. The same seed gives the same rows on both engines. Throws db::DbError.
GeneratedCounts generate(const QSqlDatabase& database, qint64 orderLines, quint32 seed = 20100101);

// Adds one open order of the given number of lines (item and quantity varying line by line),
// shipped in the given number of shipments that each carry a row for every line, with an
// invoice per shipment. Returns the order's ID.
qint64 addShippedOrder(const QSqlDatabase& database, int lines, int shipments);

// Adds the given number of customers after those already stored, every searched column
// filled (names, addresses, phones, contact, e-mail, notes), a twentieth of them inactive.
// Returns how many were added.
qint64 addCustomers(const QSqlDatabase& database, qint64 count, quint32 seed = 20100102);

// A fresh database with the schema. Its connection is closed when the application object
// goes (so a database kept in a static or global variable is no trouble at exit), or when it
// is destroyed, whichever comes first.
struct BenchDatabase {
    std::unique_ptr<QTemporaryDir> folder;  // SQLite: the file's folder, removed with it
    QString pgSchema;                       // PostgreSQL: the schema, dropped with it
    QSqlDatabase connection;
    GeneratedCounts counts;
    void release();
    ~BenchDatabase();
};
// A SQLite file in its own temporary folder, made as ordermgmt-setup makes it (write-ahead
// log, the schema with its indexes).
std::unique_ptr<BenchDatabase> createSQLiteDatabase(const QString& connectionName);
// A schema of its own on the PostgreSQL server that ORDERMGMT_BENCH_PG (or else
// ORDERMGMT_TEST_PG) names; nullptr when neither is set.
std::unique_ptr<BenchDatabase> createPostgreSQLDatabase(const QString& connectionName);

// A SQLite database of its own holding the business of `lines` generated order lines, its
// counts filled in. With ORDERMGMT_BENCH_SHARE set to a folder (scripts/run-bench sets one for
// its run), the business of each scale is generated once into a file of that folder, and every
// program that asks for that scale gets a copy of the file: the same rows, and what one program
// writes the next one does not see. Without it the business is generated in the new database.
std::unique_ptr<BenchDatabase> generatedSQLiteDatabase(const QString& connectionName, qint64 lines);

// The benchmark's database of `lines` generated order lines on the engine, made into `slot` on
// first use (saying on stderr how long that took); on SQLite as generatedSQLiteDatabase makes it.
// With ORDERMGMT_BENCH_KEEP set to a folder, the data is kept (SQLite files in that folder,
// PostgreSQL schemas named bench_kept_*) and a later run of the same scale uses it again instead
// of generating it afresh. `signIn` also makes it the program's connection with an administrator
// signed in, as the windows and reports under test expect.
BenchDatabase& generatedDatabase(std::unique_ptr<BenchDatabase>& slot, const QString& connectionName, qint64 lines,
                                 bool signIn = false, db::Engine engine = db::Engine::SQLite);

// The engines a benchmark program measures: SQLite, and PostgreSQL when ORDERMGMT_BENCH_PG (or
// ORDERMGMT_TEST_PG) names a server; without one the program says on stderr that it is left out.
QList<db::Engine> enginesToMeasure(const char* program);
// "SQLite" or "PostgreSQL", for benchmark names and figures.
const char* engineName(db::Engine engine);

// Ends a benchmark program that used its database as the program's connection: closes the
// windows, lets go of the connection and the database, before the application object goes.
void releaseProgramDatabase(std::unique_ptr<BenchDatabase>& slot);

// Gathers the planner's statistics of every table, as a database in use has them (SQLite's
// ANALYZE, which PRAGMA optimize runs on tables used without statistics; PostgreSQL's
// ANALYZE of the tables of the connection's schema, which its autovacuum runs after bulk
// changes).
void updateStatistics(const QSqlDatabase& database);

// Reads the scale from "--lines=N[,N...]" and removes that argument, so that the rest of the
// command line goes to the benchmark library. Returns the defaults when it is absent; exits
// with a message when it is malformed.
QList<qint64> takeLinesOption(int* argc, char** argv, const QList<qint64>& defaults);

// One line for the benchmark's output: what was generated.
QString describe(const GeneratedCounts& counts);

}  // namespace benchsupport
