/*
 * Builds a throwaway database for a test and takes it down again. DbTest::SetUp gets it from
 * TestDatabase::create, which opens it under Qt's default connection name, and copies the
 * connection into the program's shared one; TearDown destroys it. openSecond adds further
 * connections by name and notes them, so that the destructor can close them before the main one.
 */
#include "support/TestDatabase.h"

#include "schema/Schema.h"
#include "session/MainMod.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QSqlQuery>

namespace testsupport {

namespace {

int g_counter = 0;

QString uniqueSuffix()
{
    // The process id keeps test programs on one server apart, and the counter the databases of one
    // program, as in 4711_1 and 4711_2.
    return QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_counter);
}

void usePgSchema(const QSqlDatabase& conn, const QString& schemaName)
{
    // The search path belongs to a session, so openSecond has to set it again on its own
    // connection.
    db::exec(conn, QStringLiteral("SET search_path TO %1").arg(schemaName));
}

}  // namespace

QString postgresServer()
{
    return qEnvironmentVariable("ORDERMGMT_TEST_PG");
}

std::string engineName(const ::testing::TestParamInfo<db::Engine>& info)
{
    return info.param == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
}

std::unique_ptr<TestDatabase> TestDatabase::create(db::Engine engine, bool withSchema)
{
    std::unique_ptr<TestDatabase> t(new TestDatabase);
    t->m_engine = engine;
    const QString connName = QLatin1String(QSqlDatabase::defaultConnection);
    if (engine == db::Engine::SQLite) {
        t->m_dir = std::make_unique<QTemporaryDir>();
        const QString file = t->m_dir->filePath(QStringLiteral("test.db"));
        t->m_connectionString = QStringLiteral("Driver=SQLite;Database=%1").arg(file);
        t->m_db = db::openConnection(db::parseConnectionString(t->m_connectionString), connName,
                                     db::OpenMode::CreateIfMissing);
        // Kept as set-up keeps a database: with the write-ahead log.
        db::exec(t->m_db, QStringLiteral("PRAGMA journal_mode = WAL"));
        db::exec(t->m_db, QStringLiteral("PRAGMA synchronous = OFF"));
    } else {
        const QString server = postgresServer();
        if (server.isEmpty())
            return nullptr;
        t->m_connectionString = server;
        t->m_db = db::openConnection(db::parseConnectionString(server), connName);
        t->m_pgSchema = QStringLiteral("t_") + uniqueSuffix();
        db::exec(t->m_db, QStringLiteral("CREATE SCHEMA %1").arg(t->m_pgSchema));
        usePgSchema(t->m_db, t->m_pgSchema);
    }
    if (withSchema)
        schema::createSchema(t->m_db);
    return t;
}

QSqlDatabase TestDatabase::openSecond(const QString& connectionName) const
{
    static QMutex opening;
    // Threads may call this at the same time; the lock also covers the append to
    // m_extraConnections.
    const QMutexLocker lock(&opening);
    QSqlDatabase second = db::openConnection(db::parseConnectionString(m_connectionString), connectionName);
    if (m_engine == db::Engine::PostgreSQL)
        usePgSchema(second, m_pgSchema);
    const_cast<TestDatabase*>(this)->m_extraConnections << connectionName;
    return second;
}

TestDatabase::~TestDatabase()
{
    for (const QString& name : m_extraConnections) {
        {
            // Qt wants no QSqlDatabase copy in use when a connection is removed, so c must go out
            // of scope first. m_db and g_Connection are emptied below for the same reason.
            QSqlDatabase c = QSqlDatabase::database(name, false);
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    const QString name = m_db.connectionName();
    if (m_db.isOpen() && !m_pgSchema.isEmpty()) {
        // Comes after the extra connections are closed, since a transaction left open on one could
        // hold locks and make the drop wait.
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_pgSchema));
    }
    m_db.close();
    m_db = QSqlDatabase();
    if (MainMod::g_Connection.connectionName() == name)
        MainMod::g_Connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

void DbTest::SetUp()
{
    // Checked before create, so that a null database afterwards counts as a failure and not as a
    // skip.
    if (GetParam() == db::Engine::PostgreSQL && postgresServer().isEmpty())
        GTEST_SKIP() << "PostgreSQL variant skipped: ORDERMGMT_TEST_PG is not set (make test starts a server and sets it)";
    m_database = TestDatabase::create(GetParam(), withSchema());
    ASSERT_TRUE(m_database);
    MainMod::g_Connection = m_database->connection();
}

void DbTest::TearDown()
{
    m_database.reset();
}

}  // namespace testsupport
