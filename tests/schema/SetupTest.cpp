// The set-up command: schema, set-up rows, the first administrator and config.txt.
#include "schema/Schema.h"
#include "schema/Setup.h"
#include "session/MainMod.h"
#include "session/Password.h"
#include "support/QtText.h"
#include "support/TestDatabase.h"
#include "support/TimeZone.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

using testsupport::DbTest;

class SetupTest : public DbTest {
protected:
    bool withSchema() const override { return false; }

    // The set-up works on a whole database: on PostgreSQL a new one on the test server.
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || engine() != db::Engine::PostgreSQL)
            return;
        m_pgDatabase = QStringLiteral("setup_%1").arg(QCoreApplication::applicationPid());
        QSqlQuery(conn()).exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgDatabase));
        db::exec(conn(), QStringLiteral("CREATE DATABASE %1").arg(m_pgDatabase));
    }
    void TearDown() override
    {
        if (!m_pgDatabase.isEmpty()) {
            QSqlDatabase::removeDatabase(QStringLiteral("setup-check"));
            QSqlQuery(conn()).exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgDatabase));
        }
        DbTest::TearDown();
    }

    QString target() const
    {
        if (m_pgDatabase.isEmpty())
            return database().connectionString();
        db::ConnectionSettings s = db::parseConnectionString(testsupport::postgresServer());
        return QStringLiteral("Driver=PostgreSQL;Host=%1;Database=%2;User=%3").arg(s.host, m_pgDatabase, s.user);
    }
    // A connection to the database the set-up worked on.
    QSqlDatabase targetConnection()
    {
        if (m_pgDatabase.isEmpty())
            return conn();
        return db::openConnection(db::parseConnectionString(target()), QStringLiteral("setup-check"));
    }

    QString m_pgDatabase;
};

TEST_P(SetupTest, CreatesTheSchemaAndTheFirstAdministrator)
{
    // The clock of the set-up machine, whose zone is not the server's (the suite's server keeps UTC).
    const QDateTime before = QDateTime::currentDateTime();
    schema::createDatabase(target(), QStringLiteral("  boss "), QStringLiteral(" Pa55 word "));
    const QDateTime after = QDateTime::currentDateTime();
    QSqlDatabase check = targetConnection();
    ASSERT_TRUE(schema::hasSchema(check));
    EXPECT_EQ(db::scalar(check, QStringLiteral("SELECT COUNT(*) FROM Permission")).toInt(), 58);
    const QDateTime entered = db::toDateTime(db::scalar(check, QStringLiteral("SELECT EnteredDate FROM \"User\"")));
    EXPECT_TRUE(testsupport::clockShowedBetween(entered, before, after))
        << "the administrator is stamped with the set-up machine's wall time";

    QSqlQuery q = db::exec(check, QStringLiteral("SELECT Username, Type, Password, Inactive, SalesRep FROM \"User\""));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("boss"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Admin"));
    const QString stored = q.value(2).toString();
    EXPECT_TRUE(session::isHash(stored));
    EXPECT_FALSE(stored.contains(QLatin1String("Pa55")));
    EXPECT_TRUE(session::verify(stored, QStringLiteral("Pa55 word")));
    EXPECT_FALSE(session::verify(stored, QStringLiteral("pa55 word")));
    EXPECT_EQ(q.value(3).toInt(), 0);
    EXPECT_FALSE(q.next());

    // A second run refuses and changes nothing.
    EXPECT_THROW(schema::createDatabase(target(), QStringLiteral("other"), QStringLiteral("x")), std::runtime_error);
    EXPECT_EQ(db::scalar(check, QStringLiteral("SELECT COUNT(*) FROM \"User\"")).toInt(), 1);
    q = QSqlQuery();
    if (check.connectionName() != conn().connectionName())
        check.close();
}

TEST_P(SetupTest, RefusesAnEmptyPasswordOrUserName)
{
    EXPECT_THROW(schema::createDatabase(target(), QStringLiteral("boss"), QStringLiteral("   ")), std::runtime_error);
    EXPECT_THROW(schema::createDatabase(target(), QStringLiteral(""), QStringLiteral("pw")), std::runtime_error);
    QSqlDatabase check = targetConnection();
    EXPECT_FALSE(schema::hasSchema(check));
    if (check.connectionName() != conn().connectionName())
        check.close();
}

namespace {

// Every index of the database's tables by name, with its definition (on PostgreSQL without
// the schema it lies in).
QMap<QString, QString> indexDefinitions(const QSqlDatabase& database)
{
    const bool pg = db::engineOf(database) == db::Engine::PostgreSQL;
    QMap<QString, QString> definitions;
    QSqlQuery q = db::exec(database, pg ? QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema()")
                                        : QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
    static const QRegularExpression schemaName(QStringLiteral(" ON [a-z0-9_]+\\."));
    while (q.next())
        definitions.insert(q.value(0).toString().toLower(), q.value(1).toString().replace(schemaName, QStringLiteral(" ON ")));
    return definitions;
}

}  // namespace

// A database of schema version 4 keyed its name indexes by the engine's LOWER, which on SQLite
// folds ASCII letters only. After the upgrade its indexes are those set-up makes, whole and
// read in the order of the names' lower-case letters, and the names are found whatever their
// case.
TEST_P(SetupTest, TheUpgradeRekeysTheNameIndexesOfAnOlderDatabase)
{
    schema::createDatabase(target(), QStringLiteral("boss"), QStringLiteral("pw"));
    QSqlDatabase check = targetConnection();
    const QMap<QString, QString> made = indexDefinitions(check);
    const QStringList tables = {QStringLiteral("Customer"), QStringLiteral("Vendor"), QStringLiteral("Item")};
    for (const char* older : {"IX_Customer_3 ON Customer (LOWER(Name), ID, Name)", "IX_Vendor_2 ON Vendor (LOWER(Name), ID)",
                              "IX_Item_3 ON Item (LOWER(Name), ID)"}) {
        db::exec(check, QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(older).section(u' ', 0, 0)));
        db::exec(check, QStringLiteral("CREATE INDEX %1").arg(QLatin1String(older)));
    }
    const QStringList names = {QStringLiteral("Zeta"), QStringLiteral("ärger"), QStringLiteral("Ärger"),
                               QStringLiteral("Émile"), QStringLiteral("ΣΟΦΊΑ"), QStringLiteral("ЖУК")};
    for (const QString& table : tables)
        for (const QString& name : names)
            db::exec(check, QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(table), {name});
    db::exec(check, QStringLiteral("UPDATE SchemaVersion SET Version = ?"), {4});

    EXPECT_EQ(schema::run({QStringLiteral("ordermgmt-setup"), QStringLiteral("--upgrade"), QStringLiteral("--database"), target()}), 0);
    EXPECT_EQ(schema::storedVersion(check), schema::kVersion);
    EXPECT_EQ(indexDefinitions(check), made);
    if (engine() == db::Engine::SQLite)
        EXPECT_EQ(db::scalar(check, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const QString list = QStringLiteral("SELECT Name FROM %1 ORDER BY %2, ID").arg(table, db::nameOrder(check, QStringLiteral("Name")));
        QStringList listed;
        for (QSqlQuery q = db::exec(check, list); q.next();)
            listed << q.value(0).toString();
        EXPECT_EQ(listed, (QStringList {QStringLiteral("Zeta"), QStringLiteral("ärger"), QStringLiteral("Ärger"),
                                        QStringLiteral("Émile"), QStringLiteral("ΣΟΦΊΑ"), QStringLiteral("ЖУК")}));
        if (engine() == db::Engine::SQLite) {
            // The list is read through the name index, without sorting the table.
            for (QSqlQuery plan = db::exec(check, QStringLiteral("EXPLAIN QUERY PLAN ") + list); plan.next();)
                EXPECT_FALSE(plan.value(3).toString().contains(QLatin1String("TEMP B-TREE"))) << plan.value(3).toString().toStdString();
        }
        EXPECT_EQ(db::scalar(check, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, db::nameEquals(check, QStringLiteral("Name"))),
                             {QStringLiteral("ÄRGER")})
                      .toInt(),
                  2);
    }
    if (check.connectionName() != conn().connectionName())
        check.close();
}

INSTANTIATE_DB_TEST(SetupTest);

TEST(Setup, WritesAConfigFileOfFiveQuotedItems)
{
    QTemporaryDir dir;
    schema::writeConfig(dir.path(), QStringLiteral("Driver=SQLite;Database=/srv/orders.db"), QStringLiteral("/srv/data/"));
    QFile f(dir.filePath(QStringLiteral("config.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("\"Order Management configuration\"\n\"Connection String\",\"Driver=SQLite;Database=/srv/orders.db\"\n"
                             "\"Data Folder\",\"/srv/data/\"\n"));

    // A connection string with a password is readable by its owner only.
    schema::writeConfig(dir.path(), QStringLiteral("Driver=PostgreSQL;Database=o;Password=pw"), QStringLiteral("/d/"));
    const auto perms = QFile(dir.filePath(QStringLiteral("config.txt"))).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

// What the set-up writes is what the program reads back: the connection string item by item,
// whatever it holds. A quoted item cannot hold a double quote, so a connection string that
// quotes a value is written unquoted; one that cannot be written either way is refused
// before anything is written.
TEST(Setup, TheProgramReadsBackTheConnectionStringItWrote)
{
    struct Case {
        const char* name;
        const char* connectionString;
        const char* password;
    };
    const Case cases[] = {
        {"plain", "Driver=SQLite;Database=/srv/orders.db", ""},
        {"a comma in the path", "Driver=SQLite;Database=/srv/a, b/orders.db", ""},
        {"a quoted password holding a semicolon", "Driver=PostgreSQL;Database=o;Password=\"a;b\"", "a;b"},
        {"a quoted database name", "Driver=PostgreSQL;Database=\"my orders\";User=u", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString written = QString::fromUtf8(c.connectionString);
        schema::writeConfig(dir.path(), written, QStringLiteral("/srv/data/"));
        MainMod::SetProgramFolder(dir.path());
        MainMod::ReadConfig();
        MainMod::SetProgramFolder(QString());
        EXPECT_EQ(MainMod::g_ConnectionString.toStdString(), written.toStdString());
        EXPECT_EQ(MainMod::g_DataPath.toString().toStdString(), "/srv/data/");
        EXPECT_EQ(db::parseConnectionString(MainMod::g_ConnectionString).password, QString::fromUtf8(c.password));
    }
    MainMod::ResetGlobals();

    // A double quote together with a comma fits neither form of an item: refused, and the
    // config.txt already there stays as it was. The message does not show the password.
    QTemporaryDir dir;
    schema::writeConfig(dir.path(), QStringLiteral("Driver=SQLite;Database=/srv/orders.db"), QStringLiteral("/d/"));
    QFile file(dir.filePath(QStringLiteral("config.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    try {
        schema::writeConfig(dir.path(), QStringLiteral("Driver=PostgreSQL;Database=a,b;Password=\"s3cr;t\""),
                           QStringLiteral("/d/"));
        ADD_FAILURE() << "a connection string that config.txt cannot hold was written";
    } catch (const std::runtime_error& e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("s3cr"))) << e.what();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST(Password, HashesAreSaltedAndVerified)
{
    const QString a = session::hash(QStringLiteral("correct horse"));
    const QString b = session::hash(QStringLiteral("correct horse"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QLatin1String("$argon2id$")));
    EXPECT_TRUE(session::verify(a, QStringLiteral("correct horse")));
    EXPECT_FALSE(session::verify(a, QStringLiteral("correct horse ")));
    EXPECT_FALSE(session::verify(QStringLiteral("correct horse"), QStringLiteral("correct horse")))
        << "a clear text is no hash";
}

// The database file and the folder made for it are for their owner only.
TEST(Setup, TheDatabaseFileAndItsNewFolderAreTheOwnersOnly)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("orders"));
    const QString file = folder + QStringLiteral("/orders.db");
    schema::createDatabase(QStringLiteral("Driver=SQLite;Database=%1").arg(file), QStringLiteral("admin"),
                          QStringLiteral("secret"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(file) & others);
    EXPECT_FALSE(QFile::permissions(folder) & others);
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::ReadOwner);
}

// A config folder that cannot be written is refused before the password is asked and before
// the database is made, so a second run starts from nothing.
TEST(Setup, AnUnwritableConfigFolderIsRefusedBeforeAnythingIsCreated)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString database = dir.filePath(QStringLiteral("orders.db"));
    for (const QString& config : {blocker.fileName(), blocker.fileName() + QStringLiteral("/sub")}) {
        testing::internal::CaptureStderr();
        const int code = schema::run({QStringLiteral("ordermgmt-setup"), QStringLiteral("--database"),
                                     QStringLiteral("Driver=SQLite;Database=%1").arg(database), QStringLiteral("--admin"),
                                     QStringLiteral("admin"), QStringLiteral("--config"), config});
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        EXPECT_NE(said.find("cannot be written; nothing was created"), std::string::npos) << said;
        EXPECT_EQ(said.find("Password for"), std::string::npos) << said;
        EXPECT_FALSE(QFileInfo::exists(database));
    }
}

// A password on the command line is warned about (and never echoed).
TEST(Setup, APasswordOnTheCommandLineIsWarnedAbout)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    testing::internal::CaptureStderr();
    // The unwritable config folder ends the run before any question.
    schema::run({QStringLiteral("ordermgmt-setup"), QStringLiteral("--database"),
                QStringLiteral("Driver=PostgreSQL;Host=%1;Database=x;Password=Hunter2").arg(dir.path()),
                QStringLiteral("--admin"), QStringLiteral("admin"), QStringLiteral("--config"), blocker.fileName()});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("holds a password"), std::string::npos) << said;
    EXPECT_NE(said.find("PGPASSWORD"), std::string::npos) << said;
    EXPECT_EQ(said.find("Hunter2"), std::string::npos) << said;
}
