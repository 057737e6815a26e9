// The database layer: connection strings, the dialect rules, values and transactions.
#include "db/Database.h"
#include "text/Numbers.h"
#include "support/QtText.h"
#include "support/TestDatabase.h"
#include "support/TimeZone.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <thread>

using testsupport::DbTest;

TEST(ConnectionString, ReadsEveryKeyWithoutRegardToCase)
{
    const db::ConnectionSettings s = db::parseConnectionString(
        QStringLiteral("driver=PostgreSQL; DATABASE=orders ;Host=db.office;Port=5433;User=clerk;Password=s3cret;Timeout=20;"));
    EXPECT_EQ(s.engine, db::Engine::PostgreSQL);
    EXPECT_EQ(s.database, QStringLiteral("orders"));
    EXPECT_EQ(s.host, QStringLiteral("db.office"));
    EXPECT_EQ(s.port, 5433);
    EXPECT_EQ(s.user, QStringLiteral("clerk"));
    EXPECT_EQ(s.password, QStringLiteral("s3cret"));
    EXPECT_EQ(s.timeoutSeconds, 20);

    const db::ConnectionSettings lite = db::parseConnectionString(QStringLiteral("Driver=SQLite;Database=/srv/orders/orders.db"));
    EXPECT_EQ(lite.engine, db::Engine::SQLite);
    EXPECT_EQ(lite.database, QStringLiteral("/srv/orders/orders.db"));
    EXPECT_EQ(lite.timeoutSeconds, 10);

    const db::ConnectionSettings quoted =
        db::parseConnectionString(QStringLiteral("Driver=PostgreSQL;Database=orders;Password=\"a;b=c\""));
    EXPECT_EQ(quoted.password, QStringLiteral("a;b=c"));
}

TEST(ConnectionString, BadStringsGiveClearErrorsWithoutThePassword)
{
    struct Case {
        const char* text;
        const char* expectedPart;
    };
    const Case cases[] = {
        {"Database=x.db;Password=hunter2", "names no driver"},
        {"Driver=Oracle;Database=x;Password=hunter2", "unknown driver"},
        {"Driver=SQLite;Password=hunter2", "names no database"},
        {"Driver=SQLite;Database=x;hunter2", "not of the form Key=Value"},
        {"Driver=SQLite;Database=x;Colour=blue;Password=hunter2", "unknown key"},
        {"Driver=PostgreSQL;Database=x;Port=http;Password=hunter2", "port"},
        {"Driver=PostgreSQL;Database=x;Timeout=soon;Password=hunter2", "time-out"},
        {"Driver=PostgreSQL;Database=x;Password=\"hunter2", "not closed"},
        {"Driver=PostgreSQL;Database=x;Timeout=0;Password=hunter2", "from 1 to 3600"},
        {"Driver=PostgreSQL;Database=x;Timeout=3601;Password=hunter2", "from 1 to 3600"},
        {"Driver=PostgreSQL;Database=x;Timeout=99999999999;Password=hunter2", "from 1 to 3600"},
        // An unquoted password holding ';' and '=': no part of it is repeated.
        {"Driver=PostgreSQL;Database=x;Password=hunter2;Xw=Vy", "double quotes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            db::parseConnectionString(QString::fromLatin1(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.expectedPart))) << e.what();
            EXPECT_FALSE(e.message().contains(QLatin1String("hunter2"))) << e.what();
            EXPECT_FALSE(e.message().contains(QLatin1String("Xw"))) << e.what();
        }
    }
}

// A secret leaves the text; a short one only where it stands alone, so the text stays readable.
TEST(ConnectionString, ScrubbingRemovesThePasswordAndNothingElse)
{
    const std::pair<const char*, const char*> cases[][1] = {
        {{"attempt to write a readonly database", "attempt to write a readonly database"}},
        {{"password \"a\" rejected for a", "password \"********\" rejected for a"}},
        {{"password=a user=a", "password=******** user=********"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::scrub(QString::fromLatin1(c[0].first), QStringLiteral("a")), QString::fromLatin1(c[0].second));
    EXPECT_EQ(db::scrub(QStringLiteral("user=clerk password=Zq9-secretword"), QStringLiteral("Zq9-secret")),
              QStringLiteral("user=clerk password=********word"));
}

TEST(ConnectionString, AFailedConnectionDoesNotShowThePassword)
{
    // A PostgreSQL server that is not there: the error names the failure, never the password.
    const db::ConnectionSettings s = db::parseConnectionString(
        QStringLiteral("Driver=PostgreSQL;Host=/nonexistent-socket-dir;Database=orders;User=clerk;Password=Zq9-secret;Timeout=2"));
    try {
        db::openConnection(s, QStringLiteral("bad"));
        ADD_FAILURE() << "opened";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.message().contains(QLatin1String("Zq9-secret"))) << e.what();
        EXPECT_TRUE(e.message().startsWith(QLatin1String("The database server cannot be reached."))) << e.what();
        EXPECT_TRUE(e.message().contains(QLatin1String("\n\nDetails: "))) << e.what();
        EXPECT_EQ(e.kind(), db::FailureKind::Unreachable);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bad"));

    // A SQLite file that does not exist is refused, not silently created.
    EXPECT_THROW(db::openConnection(db::parseConnectionString(QStringLiteral("Driver=SQLite;Database=/nonexistent/x.db")),
                                    QStringLiteral("bad2")),
                 db::DbError);
    QSqlDatabase::removeDatabase(QStringLiteral("bad2"));
}

// The failures a user can act on are told as such, with the driver's text as detail.
TEST(DatabaseFailures, BusyAndReadOnlyAreToldAsSentences)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("Driver=SQLite;Database=%1;Timeout=1").arg(dir.filePath(QStringLiteral("o.db")));
    {
        QSqlDatabase a = db::openConnection(db::parseConnectionString(text), QStringLiteral("a"), db::OpenMode::CreateIfMissing);
        QSqlDatabase b = db::openConnection(db::parseConnectionString(text), QStringLiteral("b"));
        db::exec(a, QStringLiteral("CREATE TABLE t (x INTEGER)"));
        {
            db::Transaction writing(a, db::Transaction::Lock::Immediate);
            try {
                db::Transaction other(b, db::Transaction::Lock::Immediate);
                ADD_FAILURE() << "a second writer got in";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.kind(), db::FailureKind::Busy);
                EXPECT_TRUE(e.message().startsWith(QLatin1String("The database is busy: another workstation is saving."))) << e.what();
                EXPECT_TRUE(e.message().contains(QLatin1String("Details: "))) << e.what();
            }
        }
        db::exec(b, QStringLiteral("PRAGMA query_only = ON"));
        try {
            db::exec(b, QStringLiteral("INSERT INTO t (x) VALUES (?)"), {1});
            ADD_FAILURE() << "written";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::FailureKind::ReadOnly);
            EXPECT_TRUE(e.message().startsWith(QLatin1String("The database file is read-only"))) << e.what();
        }
        a.close();
        b.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("a"));
    QSqlDatabase::removeDatabase(QStringLiteral("b"));
}

// A database file deleted or replaced while the program runs: the next save is refused and
// writes nothing, neither into the unlinked file nor into the new one.
TEST(DatabaseFailures, AReplacedOrDeletedFileIsRefusedAtTheNextSave)
{
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "deleted");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("o.db"));
        {
            QSqlDatabase c = db::openConnection(db::parseConnectionString(QStringLiteral("Driver=SQLite;Database=%1").arg(path)),
                                                QStringLiteral("c"), db::OpenMode::CreateIfMissing);
            db::exec(c, QStringLiteral("CREATE TABLE t (x INTEGER)"));
            {
                db::Transaction tx(c, db::Transaction::Lock::Immediate);
                db::exec(c, QStringLiteral("INSERT INTO t (x) VALUES (?)"), {1});
                tx.commit();
            }
            ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".moved")));
            if (replace)
                ASSERT_TRUE(QFile::copy(path + QStringLiteral(".moved"), path));
            try {
                db::Transaction tx(c, db::Transaction::Lock::Immediate);
                db::exec(c, QStringLiteral("INSERT INTO t (x) VALUES (?)"), {2});
                tx.commit();
                ADD_FAILURE() << "saved";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.kind(), db::FailureKind::Gone);
                EXPECT_TRUE(e.message().startsWith(QLatin1String("The database file is gone"))) << e.what();
            }
            // A single statement outside a transaction is refused just the same.
            try {
                db::exec(c, QStringLiteral("INSERT INTO t (x) VALUES (?)"), {3});
                ADD_FAILURE() << "inserted";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.kind(), db::FailureKind::Gone);
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("c"));
        for (const QString& file : {path + QStringLiteral(".moved"), replace ? path : QString()}) {
            if (file.isEmpty())
                continue;
            QSqlDatabase check = db::openConnection(db::parseConnectionString(QStringLiteral("Driver=SQLite;Database=%1").arg(file)),
                                                    QStringLiteral("check"));
            EXPECT_EQ(db::toId(db::scalar(check, QStringLiteral("SELECT COUNT(*) FROM t"))), 1);
            check.close();
            check = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("check"));
        }
    }
}

// Every statement of the system writes the user table quoted: unquoted, PostgreSQL reads the
// login role instead of failing.
TEST(SourceRules, TheUserTableIsAlwaysQuoted)
{
    const QRegularExpression unquoted(QStringLiteral("\\b(FROM|INTO|UPDATE|JOIN)\\s+\\[?User\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
    QDirIterator it(QStringLiteral(ORDERMGMT_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ++files;
        const QString text = QString::fromUtf8(f.readAll());
        const auto m = unquoted.match(text);
        EXPECT_FALSE(m.hasMatch()) << qPrintable(f.fileName()) << ": " << qPrintable(m.captured(0));
    }
    EXPECT_GT(files, 0);
}

class DialectTest : public DbTest {};

TEST_P(DialectTest, NamesCompareWithoutCaseAndTrailingBlanks)
{
    for (const char* n : {"Order Entry", "Zebra", "apple", "Mango  "})
        db::exec(conn(), QStringLiteral("INSERT INTO ShipMethod (Name) VALUES (?)"), {QString::fromLatin1(n)});
    struct Case {
        const char* asked;
        int matches;
    };
    const Case cases[] = {
        {"Order Entry", 1}, {"order entry", 1}, {"ORDER ENTRY  ", 1}, {"mango", 1},
        {" Order Entry", 0}, {"Order", 0}, {"Order  Entry", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ShipMethod WHERE ") + db::nameEquals(conn(), QStringLiteral("Name")),
                             {QString::fromLatin1(c.asked)})
                      .toInt(),
                  c.matches);
    }
    QStringList order;
    QSqlQuery q = db::exec(conn(), QStringLiteral("SELECT Name FROM ShipMethod ORDER BY ") + db::nameOrder(conn(), QStringLiteral("Name")));
    while (q.next())
        order << q.value(0).toString().trimmed();
    EXPECT_EQ(order, (QStringList {QStringLiteral("apple"), QStringLiteral("Mango"), QStringLiteral("Order Entry"),
                                   QStringLiteral("Zebra")}));
}

// Every search of the system matches through one helper: case ignored, "%" and "_" keep their
// pattern meaning, and a backslash means itself on both engines (PostgreSQL would otherwise
// read it as an escape).
TEST_P(DialectTest, LikeSearchesIgnoreCaseAndTakeABackslashAsItself)
{
    for (const char* n : {"Order Entry", "A\\B", "AB", "A_B", "C:\\Temp\\x", "50% off"})
        db::exec(conn(), QStringLiteral("INSERT INTO ShipMethod (Name) VALUES (?)"), {QString::fromLatin1(n)});
    const struct {
        const char* pattern;
        QStringList found;
    } cases[] = {
        {"%ENTRY%", {"Order Entry"}},
        {"%A\\B%", {"A\\B"}},
        {"%\\t%", {"C:\\Temp\\x"}},
        {"%\\%", {"A\\B", "C:\\Temp\\x"}},
        {"A_B", {"A\\B", "A_B"}},
        {"%0\\%%", {}},
        {"%0% o%", {"50% off"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        QStringList found;
        QSqlQuery q = db::exec(conn(),
                               QStringLiteral("SELECT Name FROM ShipMethod WHERE %1")
                                   .arg(db::likeInsensitive(conn(), QStringLiteral("Name"))),
                               {QString::fromLatin1(c.pattern)});
        while (q.next())
            found << q.value(0).toString();
        found.sort();
        EXPECT_EQ(found, c.found);
    }
}

// A NUL character cannot travel to PostgreSQL (its driver cuts the statement there). The layer
// refuses a text holding one before any statement runs, on both engines alike, with a sentence
// the windows show; a blob may still hold NUL bytes.
TEST_P(DialectTest, ATextHoldingANulCharacterIsRefusedBeforeAnyStatement)
{
    const QString nul = QStringLiteral("Gr") + QChar(0) + QStringLiteral("ound");
    QStringList ran;
    db::setStatementHook([&ran](const QString& sql) { ran << sql; });
    const struct {
        const char* label;
        std::function<void()> call;
    } cases[] = {
        {"insert", [&] { db::exec(conn(), QStringLiteral("INSERT INTO ShipMethod (Name) VALUES (?)"), {nul}); }},
        {"search", [&] { db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ShipMethod WHERE ") + db::nameEquals(conn(), QStringLiteral("Name")), {nul}); }},
        {"list", [&] { db::readKeyedTexts(conn(), QStringLiteral("SELECT ID, Name FROM Term WHERE Name = ?"), {nul}); }},
        {"new ID", [&] { db::insertReturningId(conn(), QStringLiteral("INSERT INTO Term (Name, DueDays) VALUES (?, ?)"), {nul, 30}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ran.clear();
        try {
            c.call();
            ADD_FAILURE() << "the text went through";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(
                "A text holds an invisible NUL character (code 0), which the database cannot take.")))
                << e.message().toStdString();
            EXPECT_EQ(e.kind(), db::FailureKind::Other);
        }
        EXPECT_TRUE(ran.isEmpty()) << ran.join(QLatin1Char(' ')).toStdString();
    }

    // Inside a save: the statements before it are rolled back with it.
    try {
        db::Transaction tx(conn(), db::Transaction::Lock::Immediate);
        db::exec(conn(), QStringLiteral("INSERT INTO Term (Name, DueDays) VALUES (?, ?)"), {QStringLiteral("Net 30"), 30});
        db::exec(conn(), QStringLiteral("INSERT INTO ShipMethod (Name) VALUES (?)"), {nul});
        tx.commit();
        ADD_FAILURE() << "the text went through";
    } catch (const db::DbError&) {
    }
    db::setStatementHook({});
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ShipMethod")).toInt(), 0);
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Term")).toInt(), 0);

    const QByteArray bytes("p\0q\0", 4);
    const qint64 item = db::insertReturningId(conn(), QStringLiteral("INSERT INTO Item (Name, ImageBlob) VALUES (?, ?)"),
                                              {QStringLiteral("Pictured"), bytes});
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT ImageBlob FROM Item WHERE ID = ?"), {item}).toByteArray(), bytes);
}

// A character beyond the basic set is written in UTF-16 as a pair of surrogates; either half
// alone is no character, and neither engine stores it as it is (SQLite joins a lone first half
// with the character after it, PostgreSQL's driver writes "?"). The layer refuses such a text
// before any statement runs, as it refuses a NUL; a whole pair is stored exactly as given.
TEST_P(DialectTest, HalfOfASurrogatePairIsRefusedAndAWholePairStoredAsGiven)
{
    const QChar high(char16_t(0xD83D));  // the halves of U+1F600
    const QChar low(char16_t(0xDE00));
    const auto text = [](std::initializer_list<QString> parts) {
        QString t;
        for (const QString& p : parts)
            t += p;
        return t;
    };
    const QString ab = QStringLiteral("ab"), cd = QStringLiteral("cd");
    const struct {
        const char* label;
        QString text;
    } refused[] = {
        {"a first half before an ordinary character", text({ab, QString(QChar(char16_t(0xD800))), cd})},
        {"a first half at the end", text({ab, QString(high)})},
        {"a first half at the start", text({QString(high), cd})},
        {"a second half at the start", text({QString(low), cd})},
        {"a second half in the middle", text({ab, QString(low), cd})},
        {"a second half at the end", text({ab, QString(low)})},
        {"two first halves before a second", text({QString(high), QString(high), QString(low)})},
        {"the halves the wrong way round", text({QString(low), QString(high)})},
    };
    QStringList ran;
    db::setStatementHook([&ran](const QString& sql) { ran << sql; });
    for (const auto& c : refused) {
        SCOPED_TRACE(c.label);
        for (const auto& [path, call] : std::initializer_list<std::pair<const char*, std::function<void()>>> {
                 {"insert", [&] { db::exec(conn(), QStringLiteral("INSERT INTO ShipMethod (Name) VALUES (?)"), {c.text}); }},
                 {"list", [&] { db::readKeyedTexts(conn(), QStringLiteral("SELECT ID, Name FROM Term WHERE Name = ?"), {c.text}); }},
             }) {
            SCOPED_TRACE(path);
            ran.clear();
            try {
                call();
                ADD_FAILURE() << "the text went through";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("A text holds a character that is only half of a pair (a lone UTF-16 "
                                                      "surrogate), which cannot be stored. Type the text again."));
                EXPECT_EQ(e.kind(), db::FailureKind::Other);
            }
            EXPECT_TRUE(ran.isEmpty()) << ran.join(QLatin1Char(' ')).toStdString();
        }
    }
    db::setStatementHook({});
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ShipMethod")).toInt(), 0);

    // Whole pairs anywhere in a text, among them the character SQLite made of "ab", a lone
    // first half and "cd" (U+10063).
    const QString grin = QString(high) + low;
    for (const QString& whole : {text({ab, QString::fromUcs4(U"\U00010063"), QStringLiteral("d")}), grin,
                                 text({grin, cd}), text({ab, grin}), text({grin, grin}), text({ab, grin, cd})}) {
        SCOPED_TRACE(whole.toStdString());
        const qint64 id = db::insertReturningId(conn(), QStringLiteral("INSERT INTO Term (Name, DueDays) VALUES (?, ?)"),
                                                {whole, 30});
        EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT Name FROM Term WHERE ID = ?"), {id}).toString(), whole);
        const QList<db::KeyedText> listed =
            db::readKeyedTexts(conn(), QStringLiteral("SELECT ID, Name FROM Term WHERE Name = ?"), {whole});
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed.first().text, whole);
    }
}

TEST_P(DialectTest, DatesMoneyAndFlagsRoundTrip)
{
    const QDate day(2026, 2, 28);
    const QDateTime moment(QDate(2026, 12, 17), QTime(14, 5, 9, 250));
    const qint64 id = db::insertReturningId(
        conn(),
        QStringLiteral("INSERT INTO Orders (OrderDate, EnteredDate, Freight, Total, Taxable) VALUES (?, ?, ?, ?, ?)"),
        {day, moment, 0.9999, 1234567.89, 1});
    QSqlQuery q = db::exec(conn(), QStringLiteral("SELECT OrderDate, EnteredDate, Freight, Total, Taxable FROM Orders WHERE ID = ?"), {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(db::toDate(q.value(0)), day);
    EXPECT_EQ(db::toDateTime(q.value(1)), moment);
    EXPECT_DOUBLE_EQ(db::toNumber(q.value(2)), 0.9999);
    EXPECT_DOUBLE_EQ(db::toNumber(q.value(3)), 1234567.89);
    EXPECT_EQ(q.value(4).toInt(), 1);

    // Half-open date ranges: the whole last day is in, the next day is not.
    db::exec(conn(), QStringLiteral("INSERT INTO Orders (OrderDate, EnteredDate) VALUES (?, ?)"),
             {QDate(2026, 3, 1), QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59))});
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Orders WHERE EnteredDate >= ? AND EnteredDate < ?"),
                         {QDate(2026, 2, 28), QDate(2026, 2, 28).addDays(1)})
                  .toInt(),
              1);
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Orders WHERE OrderDate >= ? AND OrderDate < ?"),
                         {QDate(2026, 2, 1), QDate(2026, 2, 28).addDays(1)})
                  .toInt(),
              1);

    // A NULL flag fails both "= 0" and "<> 1".
    db::exec(conn(), QStringLiteral("INSERT INTO Customer (Name, Inactive) VALUES (?, ?)"), {QStringLiteral("Null Flag"), db::nullInt()});
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Customer WHERE Inactive <> 1")).toInt(), 0);
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Customer WHERE InActive = 0")).toInt(), 0);
    EXPECT_EQ(db::toNumber(db::scalar(conn(), QStringLiteral("SELECT Freight FROM Orders WHERE OrderDate = ?"), {QDate(2026, 3, 1)})), 0.0);
}

namespace {

// The wall time a moment shows on the workstation's clock, to the millisecond.
QString wallTime(const QDateTime& moment)
{
    return moment.isValid() ? moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QStringLiteral("invalid");
}

// The moments an office stores, in the workstation's zone: near midnight, at the ends of a
// month and a year, with milliseconds, at each change of the clocks (the last millisecond
// before it, the first after it, and half an hour later, which falls in the hour a change back
// shows twice), and one moment given in UTC.
std::vector<QDateTime> officeMoments()
{
    std::vector<QDateTime> moments = {
        QDateTime(QDate(2026, 12, 17), QTime(19, 9, 53, 250)),
        QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59, 999)),
        QDateTime(QDate(2026, 12, 18), QTime(0, 0)),
        QDateTime(QDate(2026, 12, 18), QTime(0, 0, 0, 1)),
        QDateTime(QDate(2026, 11, 30), QTime(23, 30)),
        QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 500)),
        QDateTime(QDate(2027, 1, 1), QTime(0, 30, 0, 7)),
        QDateTime(QDate(2026, 6, 30), QTime(22, 45, 1, 10)),
        QDateTime(QDate(2026, 12, 17), QTime(23, 0), Qt::UTC),
    };
    for (const QDateTime& change : testsupport::clockChanges(2026)) {
        moments.push_back(change.addMSecs(-1));
        moments.push_back(change);
        moments.push_back(change.addSecs(30 * 60));
    }
    return moments;
}

}  // namespace

// A moment is the wall time the workstation's clock showed, stored and shown as such on both
// engines, whatever the zone of the workstation and whatever the server's (its TimeZone
// setting): written through a bound value and read back through the driver, the rows read
// whole and the rows read streamed; a moment bound into a date column stores its own day.
TEST_P(DialectTest, MomentsAreTheWallTimeOfTheWorkstationInEveryZone)
{
    const bool pg = engine() == db::Engine::PostgreSQL;
    std::vector<QByteArray> zones = testsupport::zonesAroundTheWorld();
    zones.insert(zones.begin(), qgetenv("TZ"));  // the zone the suite runs in
    const QStringList serverZones = pg ? QStringList {QString(), QStringLiteral("Asia/Tokyo"), QStringLiteral("America/Los_Angeles")}
                                       : QStringList {QString()};
    for (const QString& serverZone : serverZones) {
        if (!serverZone.isEmpty())
            db::exec(conn(), QStringLiteral("SELECT set_config('TimeZone', ?, false)"), {serverZone});
        for (const QByteArray& zone : zones) {
            if (zone.isEmpty())
                continue;
            const testsupport::WorkstationZone workstation(zone);
            db::exec(conn(), QStringLiteral("DELETE FROM Orders"));
            const std::vector<QDateTime> moments = officeMoments();
            QList<qint64> ids;
            for (const QDateTime& moment : moments)
                ids << db::insertReturningId(conn(), QStringLiteral("INSERT INTO Orders (EnteredDate, OrderDate) VALUES (?, ?)"),
                                             {moment, moment});
            const QString select = QStringLiteral("SELECT EnteredDate, OrderDate, CAST(EnteredDate AS TEXT) FROM Orders WHERE ID = ?");
            for (size_t i = 0; i < moments.size(); ++i) {
                const QDateTime& moment = moments[i];
                SCOPED_TRACE(QStringLiteral("%1 on a workstation in %2, server zone %3")
                                 .arg(moment.toString(Qt::ISODateWithMs), QString::fromLatin1(zone),
                                      serverZone.isEmpty() ? QStringLiteral("as started") : serverZone)
                                 .toStdString());
                const QString wall = wallTime(moment);
                const QDate day = moment.toLocalTime().date();
                const QVariantList id = {ids[qsizetype(i)]};

                QSqlQuery q = db::exec(conn(), select, id);
                ASSERT_TRUE(q.next());
                EXPECT_EQ(wallTime(db::toDateTime(q.value(0))), wall) << "read through the driver";
                EXPECT_EQ(db::toDate(q.value(1)), day) << "a moment in a date column";
                EXPECT_EQ(wallTime(db::toDateTime(q.value(2))), wall) << "as stored";
                EXPECT_EQ(text::rowTexts(q).value(0), text::dateTimeText(moment.toLocalTime())) << "as shown";
                for (const db::Fetch fetch : {db::Fetch::Whole, db::Fetch::Streamed}) {
                    QStringList read;
                    db::readRows(conn(), select, id, [&read](const db::RowView& r) {
                        read << wallTime(db::toDateTime(r.value(0))) << db::toDate(r.value(1)).toString(Qt::ISODate);
                    }, fetch);
                    EXPECT_EQ(read, (QStringList {wall, day.toString(Qt::ISODate)}))
                        << (fetch == db::Fetch::Whole ? "read whole" : "read streamed");
                }
            }
        }
    }
}

TEST_P(DialectTest, AFailedTransactionLeavesNothingBehind)
{
    try {
        db::Transaction tx(conn());
        db::exec(conn(), QStringLiteral("INSERT INTO Term (Name, DueDays) VALUES (?, ?)"), {QStringLiteral("Net 30"), 30});
        db::exec(conn(), QStringLiteral("INSERT INTO NoSuchTable (X) VALUES (?)"), {1});
        tx.commit();
        ADD_FAILURE() << "the bad statement ran";
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Term")).toInt(), 0);

    // An exception of any kind rolls back too.
    try {
        db::Transaction tx(conn());
        db::exec(conn(), QStringLiteral("INSERT INTO Term (Name, DueDays) VALUES (?, ?)"), {QStringLiteral("Net 10"), 10});
        throw std::runtime_error("user cancelled");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Term")).toInt(), 0);

    // A nested step that fails spoils the outer save, even when the outer code goes on.
    {
        db::Transaction outer(conn(), db::Transaction::Lock::Immediate);
        db::exec(conn(), QStringLiteral("INSERT INTO Term (Name, DueDays) VALUES (?, ?)"), {QStringLiteral("Net 60"), 60});
        try {
            db::Transaction inner(conn());
            throw std::runtime_error("inner step failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_THROW(outer.commit(), db::DbError);
    }
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Term")).toInt(), 0);

    // And a clean nested save commits once, at the outermost guard.
    {
        db::Transaction outer(conn());
        {
            db::Transaction inner(conn());
            db::exec(conn(), QStringLiteral("INSERT INTO Term (Name, DueDays) VALUES (?, ?)"), {QStringLiteral("Net 15"), 15});
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Term")).toInt(), 1);
}

// A row read as the texts a grid shows: columns that hold dates show short dates on both
// engines, text columns keep what was stored even when it looks like a date.
TEST_P(DialectTest, RowTextsConvertOnlyColumnsThatHoldDates)
{
    const QString looksLikeADate = QStringLiteral("2025-01-17");
    const qint64 po = db::insertReturningId(
        conn(), QStringLiteral("INSERT INTO PurchaseOrder (PODate, ETA, TrackNumber, Memo) VALUES (?, ?, ?, ?)"),
        {QDate(2024, 3, 5), looksLikeADate, QStringLiteral("2025-01-17 10:30:00"), looksLikeADate});
    QSqlQuery q = db::exec(conn(),
                           QStringLiteral("SELECT PODate, ETA, TrackNumber, Memo AS Note, PurchaseOrder.ShipToAddress1, "
                                          "PODate AS Ordered FROM PurchaseOrder WHERE ID = ?"),
                           {po});
    ASSERT_TRUE(q.next());
    const std::vector<QMetaType> types = db::columnTypes(q);
    ASSERT_EQ(types.size(), 6u);
    EXPECT_EQ(types[0].id(), QMetaType::QDate);
    EXPECT_EQ(types[5].id(), QMetaType::QDate) << "an alias keeps the column's kind";
    EXPECT_EQ(text::rowTexts(q), (QStringList {QStringLiteral("3/5/2024"), looksLikeADate, QStringLiteral("2025-01-17 10:30:00"),
                                                looksLikeADate, QString(), QStringLiteral("3/5/2024")}));

    const qint64 order = db::insertReturningId(conn(), QStringLiteral("INSERT INTO Orders (EnteredDate, OrderNumber) VALUES (?, ?)"),
                                               {QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9)), looksLikeADate});
    QSqlQuery o = db::exec(conn(), QStringLiteral("SELECT EnteredDate, OrderNumber FROM Orders WHERE ID = ?"), {order});
    ASSERT_TRUE(o.next());
    EXPECT_EQ(db::columnTypes(o)[0].id(), QMetaType::QDateTime);
    EXPECT_EQ(text::rowTexts(o), (QStringList {QStringLiteral("3/5/2024 2:05:09 PM"), looksLikeADate}));
}

// A row read as it streams (on PostgreSQL each row as the server sends it) is the row read
// whole: every kind of value, NULLs, and every row of a long result in order.
TEST_P(DialectTest, RowsReadStreamedAreTheRowsReadWhole)
{
    const QByteArray bytes("p\0q\\x", 5);
    db::insertReturningId(conn(), QStringLiteral("INSERT INTO Item (Name, ImageBlob, Price) VALUES (?, ?, ?)"),
                          {QStringLiteral("Grüße \u00e9t\u00e9 \U0001F600"), bytes, 12.345});
    db::insertReturningId(conn(), QStringLiteral("INSERT INTO Item (Name) VALUES (?)"), {QStringLiteral("Bare")});
    db::insertReturningId(
        conn(), QStringLiteral("INSERT INTO Orders (OrderDate, EnteredDate, Freight, Total, Taxable, OrderNumber) VALUES (?, ?, ?, ?, ?, ?)"),
        {QDate(2026, 2, 28), QDateTime(QDate(2026, 12, 17), QTime(14, 5, 9, 250)), -0.5, 1234567.89, 1, QStringLiteral("2025-01-17")});
    db::exec(conn(), QStringLiteral("INSERT INTO Orders (Total) VALUES (NULL)"));
    const QString sql = QStringLiteral(
        "SELECT o.ID, o.OrderDate, o.EnteredDate, o.Freight, o.Total, o.Taxable, o.OrderNumber, i.Name, i.ImageBlob, "
        "i.Price, i.ID * 10000000000 FROM Orders o CROSS JOIN Item i ORDER BY o.ID, i.ID");
    const auto read = [&](db::Fetch fetch) {
        QList<QVariantList> rows;
        db::readRows(conn(), sql, {}, [&rows](const db::RowView& r) {
            QVariantList row;
            for (int i = 0; i < r.columns(); ++i) {
                row << r.value(i) << int(r.type(i)) << r.columnType(i).id();
                if (r.type(i) == db::RowView::Type::Text)
                    row << r.text(i).toString();
                else if (r.type(i) == db::RowView::Type::Integer)
                    row << r.integer(i);
                else if (r.type(i) == db::RowView::Type::Real)
                    row << r.real(i);
            }
            rows << row;
        }, fetch);
        return rows;
    };
    const QList<QVariantList> whole = read(db::Fetch::Whole);
    ASSERT_EQ(whole.size(), 4);
    EXPECT_EQ(read(db::Fetch::Streamed), whole);

    // A long result: in order, every row once.
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 45001) SELECT n, 'row ' || n FROM s");
    qint64 expected = 1;
    bool inOrder = true;
    db::readRows(conn(), numbers, {}, [&](const db::RowView& r) {
        inOrder = inOrder && r.integer(0) == expected && r.text(1).toString() == QStringLiteral("row %1").arg(expected);
        ++expected;
    }, db::Fetch::Streamed);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(expected, 45002);

    // A statement that the engine refuses (PostgreSQL cannot type a value on its own here) fails
    // streamed as it fails read whole, and leaves the connection ready.
    const QString refused = QStringLiteral("SELECT ID FROM Term WHERE ? IS NULL OR NoSuchColumn = ?");
    for (const db::Fetch fetch : {db::Fetch::Whole, db::Fetch::Streamed})
        EXPECT_THROW(db::readRows(conn(), refused, {QVariant(), 3}, [](const db::RowView&) {}, fetch), db::DbError);
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Item")).toInt(), 2);

    // A statement without rows runs and hands on none.
    int handed = 0;
    db::readRows(conn(), QStringLiteral("UPDATE Item SET Price = ? WHERE Name = ?"), {2.5, QStringLiteral("Bare")},
                 [&handed](const db::RowView&) { ++handed; }, db::Fetch::Streamed);
    EXPECT_EQ(handed, 0);
    EXPECT_DOUBLE_EQ(db::toNumber(db::scalar(conn(), QStringLiteral("SELECT Price FROM Item WHERE Name = 'Bare'"))), 2.5);
}

// The values a streamed reading is given pick the rows they pick read whole: an amount that
// has no exact binary form (stored exactly as a decimal on PostgreSQL), a date, a moment, texts
// holding quotes, a question mark and a backslash, a whole number beyond 32 bits.
TEST_P(DialectTest, ValuesGivenToAStreamedReadingPickTheRowsTheyPickReadWhole)
{
    const QString text = QStringLiteral("it's \"a\" ? \\ Grüße");
    const QList<QVariantList> orders = {
        {0.1, 19.99, QDate(2026, 2, 28), QDateTime(QDate(2026, 12, 17), QTime(14, 5, 9, 250)), text},
        {1234567.89, -0.3, QDate(2026, 3, 1), QDateTime(QDate(2026, 12, 17), QTime(14, 5, 9, 251)), QStringLiteral("other")},
    };
    for (const QVariantList& o : orders)
        db::insertReturningId(conn(), QStringLiteral("INSERT INTO Orders (Total, Freight, OrderDate, EnteredDate, OrderNumber) "
                                                     "VALUES (?, ?, ?, ?, ?)"),
                              o);
    const struct {
        const char* condition;
        QVariant value;
        int rows;
    } cases[] = {
        {"Total = ?", 0.1, 1},
        {"Total <= ?", 0.1, 1},
        {"Total >= ?", 1234567.89, 1},
        {"Freight = ?", 19.99, 1},
        {"Freight = ?", -0.3, 1},
        {"OrderDate = ?", QDate(2026, 3, 1), 1},
        {"EnteredDate = ?", QDateTime(QDate(2026, 12, 17), QTime(14, 5, 9, 250)), 1},
        {"OrderNumber = ?", text, 1},
        {"ID < ?", qlonglong(1) << 40, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 with %2").arg(QString::fromLatin1(c.condition), c.value.toString()).toStdString());
        const QString sql = QStringLiteral("SELECT ID FROM Orders WHERE %1 ORDER BY ID").arg(QString::fromLatin1(c.condition));
        const auto read = [&](db::Fetch fetch) {
            QList<qint64> ids;
            db::readRows(conn(), sql, {c.value}, [&ids](const db::RowView& r) { ids << r.integer(0); }, fetch);
            return ids;
        };
        const QList<qint64> whole = read(db::Fetch::Whole);
        EXPECT_EQ(whole.size(), c.rows);
        EXPECT_EQ(read(db::Fetch::Streamed), whole);
    }
}

// A statement given a moment picks the rows of the wall times it names, the same rows read
// streamed (on PostgreSQL straight through libpq) or whole (through the driver), in every zone:
// equal to the millisecond, the half-open range of a day given as dates or as moments, and the
// moments before and after one near midnight.
TEST_P(DialectTest, AMomentPicksTheSameRowsReadStreamedOrWholeInEveryZone)
{
    const QDate day(2026, 12, 17);
    const auto at = [](const QDate& d, int h, int m, int s = 0, int ms = 0) { return QDateTime(d, QTime(h, m, s, ms)); };
    const struct {
        const char* condition;
        QVariantList values;
        QStringList found;  // the order numbers of the rows picked
    } cases[] = {
        {"EnteredDate = ?", {at(day, 23, 59, 59, 999)}, {"E"}},
        {"EnteredDate = ?", {at(day, 19, 9, 53, 250)}, {"D"}},
        {"EnteredDate >= ? AND EnteredDate < ?", {day, day.addDays(1)}, {"C", "D", "E"}},
        {"EnteredDate >= ? AND EnteredDate < ?", {at(day, 0, 0), at(day.addDays(1), 0, 0)}, {"C", "D", "E"}},
        {"EnteredDate > ?", {at(day, 23, 59, 59, 999)}, {"F", "G"}},
        {"EnteredDate <= ?", {at(day.addDays(-1), 23, 30)}, {"A", "B"}},
        {"EnteredDate < ?", {at(day, 3, 30)}, {"A", "B", "C"}},
    };
    std::vector<QByteArray> zones = testsupport::zonesAroundTheWorld();
    zones.insert(zones.begin(), qgetenv("TZ"));
    for (const QByteArray& zone : zones) {
        if (zone.isEmpty())
            continue;
        const testsupport::WorkstationZone workstation(zone);
        db::exec(conn(), QStringLiteral("DELETE FROM Orders"));
        const QList<std::pair<const char*, QDateTime>> rows = {
            {"A", at(day.addDays(-1), 20, 31)}, {"B", at(day.addDays(-1), 23, 30)}, {"C", at(day, 0, 0)},
            {"D", at(day, 19, 9, 53, 250)},     {"E", at(day, 23, 59, 59, 999)},    {"F", at(day.addDays(1), 0, 0)},
            {"G", at(day.addDays(1), 3, 30)},
        };
        for (const auto& [number, moment] : rows)
            db::exec(conn(), QStringLiteral("INSERT INTO Orders (OrderNumber, EnteredDate) VALUES (?, ?)"),
                     {QString::fromLatin1(number), moment});
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 with %2 on a workstation in %3")
                             .arg(QString::fromLatin1(c.condition), c.values.first().toString(), QString::fromLatin1(zone))
                             .toStdString());
            const QString sql =
                QStringLiteral("SELECT OrderNumber FROM Orders WHERE %1 ORDER BY OrderNumber").arg(QString::fromLatin1(c.condition));
            const auto read = [&](db::Fetch fetch) {
                QStringList found;
                db::readRows(conn(), sql, c.values, [&found](const db::RowView& r) { found << db::toText(r.value(0)); }, fetch);
                return found;
            };
            EXPECT_EQ(read(db::Fetch::Whole), c.found);
            EXPECT_EQ(read(db::Fetch::Streamed), c.found);
        }
    }
}

// A reading its caller stops half-way (a new Find, a closed window) leaves the connection as
// it was: no transaction or cursor left open, the next statement and the next reading run.
TEST_P(DialectTest, AStreamedReadingStoppedHalfWayLeavesTheConnectionAsItWas)
{
    struct Stop {};
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 100000) SELECT n FROM s");
    for (const int stopAt : {1, 20000, 20001, 30000}) {
        int rows = 0;
        EXPECT_THROW(db::readRows(conn(), numbers, {}, [&](const db::RowView&) {
            if (++rows == stopAt)
                throw Stop();
        }, db::Fetch::Streamed), Stop);
        EXPECT_EQ(rows, stopAt);
        if (db::engineOf(conn()) == db::Engine::PostgreSQL)
            EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM pg_cursors")).toInt(), 0) << stopAt;
        // A write outside a transaction is kept: none was left open by the reading.
        db::exec(conn(), QStringLiteral("INSERT INTO Term (Name) VALUES (?)"), {QStringLiteral("after %1").arg(stopAt)});
        qint64 all = 0;
        db::readRows(conn(), numbers, {}, [&all](const db::RowView&) { ++all; }, db::Fetch::Streamed);
        EXPECT_EQ(all, 100000) << stopAt;
    }
    const QSqlDatabase second = database().openSecond(QStringLiteral("other workstation"));
    EXPECT_EQ(db::scalar(second, QStringLiteral("SELECT COUNT(*) FROM Term WHERE Name LIKE 'after %'")).toInt(), 4);
}

namespace {

// The numbers 1 to `rows` as column n, with further columns computed from it.
QString numbersUpTo(int rows, const QString& columns = QStringLiteral("n"))
{
    return QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) SELECT %2 FROM s WHERE n <= %1")
        .arg(rows)
        .arg(columns);
}

// A value told whole: its type, NULL or not, and its text to the last digit (a moment with its
// zone, bytes in hexadecimal).
QString described(const QVariant& v)
{
    QString text;
    switch (v.typeId()) {
    case QMetaType::Double: text = QString::number(v.toDouble(), 'g', 17); break;
    case QMetaType::QDateTime: text = v.toDateTime().toString(Qt::ISODateWithMs); break;
    case QMetaType::QByteArray: text = QString::fromLatin1(v.toByteArray().toHex()); break;
    default: text = v.toString(); break;
    }
    return QStringLiteral("%1%2 %3").arg(QString::fromLatin1(v.typeName()), v.isNull() ? QStringLiteral(" NULL") : QString(), text);
}

}  // namespace

// A value read as it streams (on PostgreSQL from a cursor's block in the server's text form) is
// the value the driver gives for the result read whole, for every type a column or an
// expression of the system's statements has, at the edges of each.
TEST_P(DialectTest, ValuesReadStreamedAreTheDriversValues)
{
    struct Case {
        const char* postgres;
        const char* sqlite;  // null: no such value there
    };
    const Case cases[] = {
        {"(-32768)::smallint", "-32768"},
        {"0::bigint", "0"},
        {"9223372036854775807::bigint", "9223372036854775807"},
        {"(-9223372036854775807 - 1)::bigint", "-9223372036854775807 - 1"},
        {"COUNT(*)", "COUNT(*)"},
        {"(-1234.5)::numeric(19,4)", "-1234.5"},
        {"123456789012345.6789::numeric(19,4)", "123456789012345.6789"},
        {"'NaN'::numeric", nullptr},
        {"'NaN'::float8", nullptr},
        {"'-Infinity'::float8", "-1e999"},
        {"1e-320::float8", "1e-320"},
        {"'1999-12-31'::date", "'1999-12-31'"},
        {"'0044-03-15 BC'::date", nullptr},
        {"'infinity'::date", nullptr},
        {"'1969-07-20 20:17:40.123'::timestamp(3)", "'1969-07-20 20:17:40.123'"},
        {"'2026-12-17 14:05:09'::timestamp(3)", "'2026-12-17 14:05:09'"},
        {"'2026-12-17 23:59:59.9999'::timestamp", nullptr},
        {"'2026-12-17 14:05:09.25+00'::timestamptz", nullptr},
        {"'2026-07-17 14:05:09+05:30'::timestamptz", nullptr},
        {"'14:05:09.25'::time", "'14:05:09.25'"},
        {"'\\x00ff5c27415c'::bytea", "X'00ff5c27415c'"},
        {"''::bytea", "X''"},
        {"'Grüße \\ ok'::varchar(20)", "'Grüße \\ ok'"},
        {"'ab '::char(4)", nullptr},
        {"1 > 0", "1 > 0"},
        {"4294967295::oid", nullptr},
        {"NULL::bigint", "NULL"},
        {"NULL::numeric(19,4)", nullptr},
        {"NULL::date", nullptr},
        {"NULL::timestamp(3)", nullptr},
        {"NULL::bytea", nullptr},
        {"NULL::boolean", nullptr},
    };
    for (const Case& c : cases) {
        const char* expression = engine() == db::Engine::PostgreSQL ? c.postgres : c.sqlite;
        if (!expression)
            continue;
        SCOPED_TRACE(expression);
        const QString sql = QStringLiteral("SELECT %1").arg(QString::fromUtf8(expression));
        const auto read = [&sql, this](db::Fetch fetch) {
            QString value;
            db::readRows(conn(), sql, {}, [&value](const db::RowView& r) {
                value = described(r.value(0)) + QStringLiteral(" in ") + QString::fromLatin1(r.columnType(0).name());
            }, fetch);
            return value;
        };
        EXPECT_EQ(read(db::Fetch::Streamed), read(db::Fetch::Whole));
    }
}

// However a streamed reading ends (its last row, its caller stopping, the server failing, another
// thread interrupting it while the server still works on the statement or after it has sent its
// last row), the reader's connection is left ready: no cursor or transaction open, nothing left
// to read, the next statements run.
TEST_P(DialectTest, EveryWayAStreamedReadingEndsLeavesItsConnectionReady)
{
    const bool pg = engine() == db::Engine::PostgreSQL;
    const QSqlDatabase reader = database().openSecond(QStringLiteral("reader"));
    const qint64 readerPid = pg ? db::scalar(reader, QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
    enum class Ends { Read, Stopped, Failed, Either };
    struct Case {
        const char* what;
        int rows;
        int stopAt;       // the caller stops at this row
        int failAt;       // the server fails at this row
        int slowAt;       // the server takes its time over this row: the statement stays at work
        int interruptAt;  // another thread interrupts the statement when this row is handed
        Ends ends;
    };
    const Case cases[] = {
        {"no rows", 0, 0, 0, 0, 0, Ends::Read},
        {"40,000 rows", 40000, 0, 0, 0, 0, Ends::Read},
        {"45,001 rows", 45001, 0, 0, 0, 0, Ends::Read},
        {"stopped at the last row but one", 45001, 45000, 0, 0, 0, Ends::Stopped},
        {"the server fails early", 45001, 0, 5000, 0, 0, Ends::Failed},
        {"the server fails after the rows read", 45001, 0, 30000, 0, 0, Ends::Failed},
        {"interrupted while the server works", 45001, 0, 0, 30000, 100, Ends::Failed},
        {"interrupted near the end", 45001, 0, 0, 0, 44000, Ends::Either},
    };
    struct Stop {};
    int written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString columns = QStringLiteral("n");
        if (c.failAt)
            columns += pg ? QStringLiteral(", 1 / (n - %1)").arg(c.failAt)
                          : QStringLiteral(", CASE WHEN n = %1 THEN json('not json') END").arg(c.failAt);
        if (c.slowAt && pg)
            columns += QStringLiteral(", CASE WHEN n = %1 THEN pg_sleep(30)::text END").arg(c.slowAt);
        db::Interrupter interrupter(reader);
        qint64 rows = 0;
        Ends ended = Ends::Read;
        try {
            db::readRows(reader, numbersUpTo(c.rows, columns), {}, [&](const db::RowView& r) {
                EXPECT_EQ(r.integer(0), ++rows);
                if (rows == c.interruptAt) {
                    // On PostgreSQL once the server is seen at work on the statement.
                    while (pg && c.slowAt && !db::exists(conn(), QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ? AND state = 'active' AND query LIKE 'WITH RECURSIVE%'"), {readerPid}))
                        QThread::msleep(5);
                    std::thread([&interrupter] { interrupter.interrupt(); }).join();
                }
                if (rows == c.stopAt)
                    throw Stop();
            }, db::Fetch::Streamed);
            EXPECT_EQ(rows, c.rows);
        } catch (const Stop&) {
            ended = Ends::Stopped;
        } catch (const db::DbError&) {
            ended = Ends::Failed;
            if (c.failAt)
                EXPECT_LT(rows, c.failAt);  // never a row from past the failure
        }
        if (c.ends != Ends::Either)
            EXPECT_EQ(int(ended), int(c.ends));
        if (pg)
            EXPECT_EQ(db::scalar(reader, QStringLiteral("SELECT COUNT(*) FROM pg_cursors")).toInt(), 0);
        // A write outside a transaction is kept at once: none was left open by the reading.
        db::exec(reader, QStringLiteral("INSERT INTO Term (Name) VALUES (?)"), {QString::fromUtf8(c.what)});
        EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Term")).toInt(), ++written);
        qint64 again = 0;
        db::readRows(reader, numbersUpTo(20001), {}, [&again](const db::RowView&) { ++again; }, db::Fetch::Streamed);
        EXPECT_EQ(again, 20001);
    }
}

// A streamed reading whose server connection is lost while it waits for rows says that the
// server cannot be reached, as every other statement does.
TEST_P(DialectTest, AStreamedReadingWhoseConnectionIsLostSaysTheServerCannotBeReached)
{
    if (engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a connection to a server";
    const QSqlDatabase reader = database().openSecond(QStringLiteral("reader"));
    const qint64 pid = db::scalar(reader, QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    qint64 rows = 0;
    try {
        db::readRows(reader, numbersUpTo(45001, QStringLiteral("n, CASE WHEN n = 30000 THEN pg_sleep(30)::text END")), {},
                     [&](const db::RowView&) {
                         if (++rows == 100)
                             db::scalar(conn(), QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
                     }, db::Fetch::Streamed);
        ADD_FAILURE() << "the reading went on";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::FailureKind::Unreachable) << qPrintable(e.message());
    }
}

INSTANTIATE_DB_TEST(DialectTest);
