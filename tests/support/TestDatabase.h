#pragma once
// A fresh database for each test, on SQLite and on PostgreSQL.
//
// SQLite: a new file in a temporary folder. PostgreSQL: a new schema on the server that the
// ORDERMGMT_TEST_PG connection string names (make test starts one and sets it); when the
// variable is unset the PostgreSQL variants are skipped with a message.
#include "db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport {

class TestDatabase {
public:
    // nullptr when the engine is not available (PostgreSQL without a test server).
    static std::unique_ptr<TestDatabase> create(db::Engine engine, bool withSchema = true);
    ~TestDatabase();

    QSqlDatabase connection() const { return m_db; }
    db::Engine engine() const { return m_engine; }
    // The connection string of this database (for code that opens its own connection).
    QString connectionString() const { return m_connectionString; }
    // Another connection to the same database, under the given Qt connection name. Threads
    // may each open their own.
    QSqlDatabase openSecond(const QString& connectionName) const;
    // PostgreSQL: the schema of this database, which a connection opened elsewhere (another
    // process) sets as its search path. Empty on SQLite.
    QString schemaName() const { return m_pgSchema; }

private:
    TestDatabase() = default;
    db::Engine m_engine = db::Engine::SQLite;
    QSqlDatabase m_db;
    QString m_connectionString;
    QString m_pgSchema;
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_extraConnections;
};

// The connection string of the PostgreSQL test server, or empty.
QString postgresServer();

std::string engineName(const ::testing::TestParamInfo<db::Engine>& info);

// Base of every database test: runs once per engine, with a fresh database that is also the
// program's shared connection (MainMod::g_Connection) for the duration of the test.
class DbTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool withSchema() const { return true; }

    QSqlDatabase conn() const { return m_database->connection(); }
    db::Engine engine() const { return GetParam(); }
    TestDatabase& database() const { return *m_database; }

    std::unique_ptr<TestDatabase> m_database;
};

}  // namespace testsupport

#define INSTANTIATE_DB_TEST(Fixture)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture,                                                        \
                             ::testing::Values(db::Engine::SQLite, db::Engine::PostgreSQL),           \
                             ::testsupport::engineName)
