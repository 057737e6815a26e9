/*
 * Opens SQLite or PostgreSQL connections from a key=value string, runs SQL on them and converts
 * the results to plain Qt values. Statements go through exec, and errors go through fail, which
 * masks the registered passwords before throwing DbError. Transaction guards can nest: they share
 * a state per connection name and thread, the outermost one sends BEGIN and COMMIT, and an inner
 * one that ends uncommitted stops the outer commit.
 */
#include "shell/db/Database.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

namespace db {

namespace {

// Passwords of the connections opened so far: scrubbed from every error text. Connections
// may be opened in several threads (each uses its own), so the set is guarded.
QMutex g_secretsMutex;

// Takes no lock itself, so the caller must hold g_secretsMutex for as long as it uses the
// reference.
QSet<QString>& secrets()
{
    static QSet<QString> s;
    return s;
}

void addSecret(const QString& secret)
{
    if (secret.isEmpty())
        return;
    QMutexLocker lock(&g_secretsMutex);
    secrets().insert(secret);
}

QString scrubAll(QString text)
{
    QMutexLocker lock(&g_secretsMutex);
    for (const QString& s : secrets())
        text = scrub(text, s);
    return text;
}

// One hook for the whole process, not one per thread or connection. It is empty until
// setStatementHook installs one.
StatementHook& statementHook()
{
    static StatementHook hook;
    return hook;
}

[[noreturn]] void fail(const QString& text)
{
    throw DbError(scrubAll(text).toStdString());
}

struct TxState {
    // Guards that have neither committed nor been destroyed; at 0 the next guard must send BEGIN.
    int depth = 0;
    // Set when an inner guard fails; the outermost commit then throws. The next BEGIN clears it.
    bool rollbackOnly = false;
    bool writerLock = false;  // PostgreSQL: the advisory lock is held by this transaction
};

// Per thread: a connection belongs to the thread that opened it.
QHash<QString, TxState>& txStates()
{
    thread_local QHash<QString, TxState> s;
    return s;
}

// Splits on semicolons outside double quotes.
QStringList splitParts(const QString& text)
{
    QStringList parts;
    QString cur;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"') {
            // The quotes stay in the part for unquote to remove later. Password="a;b";Port=5432
            // gives two parts, Password="a;b" and Port=5432.
            quoted = !quoted;
            cur += c;
        } else if (c == u';' && !quoted) {
            parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (quoted)
        fail(QStringLiteral("The connection string is malformed: a double quote is not closed."));
    parts << cur;
    return parts;
}

QString unquote(QString v)
{
    v = v.trimmed();
    // The size check keeps a lone quote from counting as both ends. Trimming came first, so blanks
    // inside the quotes survive.
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

}  // namespace

QString scrub(QString text, const QString& secret)
{
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("********"));
    return text;
}

// Keys match without regard to case, and a repeated key overwrites the earlier value. The driver
// and a non-empty database are required; other absent keys keep the defaults of
// ConnectionSettings.
ConnectionSettings parseConnectionString(const QString& text)
{
    ConnectionSettings s;
    bool haveDriver = false;
    int index = 0;
    for (const QString& raw : splitParts(text)) {
        // Empty parts count too, so the number reported matches the position in the text:
        // Driver=SQLite;;oops complains about part 3.
        ++index;
        if (raw.trimmed().isEmpty())
            continue;
        const qsizetype eq = raw.indexOf(u'=');
        // The index is -1 without an equals sign and 0 with an empty key. Only the first sign
        // splits, so Password=a=b yields the value a=b.
        if (eq <= 0)
            fail(QStringLiteral("The connection string is malformed: part %1 is not of the form Key=Value.")
                     .arg(index));
        const QString key = raw.left(eq).trimmed().toLower();
        const QString value = unquote(raw.mid(eq + 1));
        if (key == u"driver") {
            const QString d = value.toLower();
            if (d == u"sqlite")
                s.engine = Engine::SQLite;
            else if (d == u"postgresql" || d == u"postgres")
                s.engine = Engine::PostgreSQL;
            else
                fail(QStringLiteral("The connection string names an unknown driver \"%1\"; use SQLite or PostgreSQL.")
                         .arg(value));
            haveDriver = true;
        } else if (key == u"database") {
            s.database = value;
        } else if (key == u"host" || key == u"server") {
            s.host = value;
        } else if (key == u"port") {
            bool ok = false;
            s.port = value.toInt(&ok);
            if (!ok || s.port <= 0 || s.port > 65535)
                fail(QStringLiteral("The connection string gives a port that is not a number from 1 to 65535."));
        } else if (key == u"user" || key == u"username") {
            s.user = value;
        } else if (key == u"password") {
            s.password = value;
        } else if (key == u"timeout") {
            bool ok = false;
            s.timeoutSeconds = value.toInt(&ok);
            if (!ok || s.timeoutSeconds <= 0)
                fail(QStringLiteral("The connection string gives a time-out that is not a whole number of seconds."));
        } else {
            fail(QStringLiteral("The connection string has an unknown key \"%1\".").arg(raw.left(eq).trimmed()));
        }
    }
    if (!haveDriver)
        fail(QStringLiteral("The connection string names no driver; add Driver=SQLite or Driver=PostgreSQL."));
    if (s.database.isEmpty())
        fail(QStringLiteral("The connection string names no database; add Database=..."));
    addSecret(s.password);
    return s;
}

QSqlDatabase openConnection(const ConnectionSettings& s, const QString& name, OpenMode mode)
{
    // Settings may be filled in without parseConnectionString, so the password is registered here
    // too, before the driver can produce an error text. The set ignores a repeat.
    addSecret(s.password);
    // Reopening under a name drops the former connection, so no query or handle on it may still be
    // in use.
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    QSqlDatabase database;
    if (s.engine == Engine::SQLite) {
        const bool memory = s.database == u":memory:" || s.database.startsWith(u"file:");
        // SQLite would create a missing file on opening, so ExistingOnly has to be checked
        // beforehand. In-memory and file: names are not plain paths and skip the check.
        if (!memory && mode == OpenMode::ExistingOnly && !QFileInfo::exists(s.database))
            fail(QStringLiteral("The database file \"%1\" does not exist.").arg(s.database));
        database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(s.database);
        // This option is in milliseconds, so 30 seconds becomes 30000; the PostgreSQL option below
        // takes seconds.
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(s.timeoutSeconds * 1000));
    } else {
        database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        database.setDatabaseName(s.database);
        if (!s.host.isEmpty())
            database.setHostName(s.host);
        if (s.port > 0)
            database.setPort(s.port);
        if (!s.user.isEmpty())
            database.setUserName(s.user);
        if (!s.password.isEmpty())
            database.setPassword(s.password);
        database.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(s.timeoutSeconds));
    }
    if (!database.isValid())
        fail(QStringLiteral("The database driver for %1 is not installed.")
                 .arg(s.engine == Engine::SQLite ? u"SQLite" : u"PostgreSQL"));
    if (!database.open()) {
        // The order matters: copy the error text, release the handle, then remove the connection,
        // because removeDatabase expects no handle to be left.
        const QString why = database.lastError().text();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        fail(QStringLiteral("The database could not be opened: %1").arg(why));
    }
    if (s.engine == Engine::SQLite) {
        exec(database, QStringLiteral("PRAGMA foreign_keys = OFF"));
    } else {
        exec(database, QStringLiteral("SET client_min_messages TO WARNING"));
        // ISO puts the year first in output. MDY settles ambiguous input: 01/02/2024 is read as
        // January 2.
        exec(database, QStringLiteral("SET datestyle TO ISO, MDY"));
    }
    return database;
}

Engine engineOf(const QSqlDatabase& database)
{
    // Any driver other than QPSQL counts as SQLite.
    return database.driverName() == u"QPSQL" ? Engine::PostgreSQL : Engine::SQLite;
}

// Returns the executed query positioned before its first row, so callers must call next() before
// reading a value. With params, the values are bound by position in the order of the placeholders.
QSqlQuery exec(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    if (!database.isOpen())
        fail(QStringLiteral("The database connection is not open."));
    // The hook gets the SQL text without the bound values, and before the run, so it also sees
    // statements that then fail.
    if (statementHook())
        statementHook()(sql);
    QSqlQuery q(database);
    // Must be set before execution. The rows can then be walked once, forwards, which spares the
    // driver from caching them.
    q.setForwardOnly(true);
    if (params.isEmpty()) {
        // Without values the text runs as it is: PostgreSQL cannot prepare SET, BEGIN or DDL.
        if (!q.exec(sql))
            fail(QStringLiteral("The database could not run a statement: %1").arg(q.lastError().text()));
        return q;
    }
    if (!q.prepare(sql))
        fail(QStringLiteral("The database refused a statement: %1").arg(q.lastError().text()));
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec())
        fail(QStringLiteral("The database could not run a statement: %1").arg(q.lastError().text()));
    return q;
}

// Gives the first column of the first row. No row yields an invalid variant, which the converters
// below treat like NULL.
QVariant scalar(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = exec(database, sql, params);
    if (q.next())
        return q.value(0);
    return {};
}

bool exists(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = exec(database, sql, params);
    return q.next();
}

qint64 insertReturningId(const QSqlDatabase& database, const QString& insertSql, const QVariantList& params,
                         const QString& idColumn)
{
    // The clause is appended as text, so insertSql must not end in a semicolon or have its own
    // RETURNING.
    QSqlQuery q = exec(database, insertSql + QStringLiteral(" RETURNING ") + idColumn, params);
    if (!q.next())
        fail(QStringLiteral("The database returned no ID for the new row."));
    return q.value(0).toLongLong();
}

QString nameEquals(const QString& column)
{
    // Ignores case and trailing spaces on both sides, so "Bolt " equals "bolt". The column is
    // pasted into the SQL and must come from code, not from input; the compared value is bound to
    // the single placeholder.
    return QStringLiteral("LOWER(RTRIM(%1)) = LOWER(RTRIM(?))").arg(column);
}

QString nameOrder(const QString& column)
{
    return QStringLiteral("LOWER(%1)").arg(column);
}

QString likeInsensitive(const QString& column)
{
    // The caller adds the wildcards to the bound value; any % or _ already in it also acts as one.
    return QStringLiteral("LOWER(%1) LIKE LOWER(?)").arg(column);
}

QDate toDate(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    // The first ten characters hold the ISO date, so "2024-03-05 14:30:00" gives 2024-03-05.
    // Unreadable text gives an invalid date.
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    return d;
}

QDateTime toDateTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    const QString text = value.toString().trimmed();
    // Ten characters or fewer can only be a date, such as "2024-03-05", which becomes midnight of
    // that day. Longer text tries the formats below in turn, and stays invalid if none fits.
    if (text.size() <= 10)
        return QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt;
}

double toNumber(const QVariant& value)
{
    if (value.isNull())
        return 0.0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    // Unreadable text becomes 0.0, just like NULL, so callers cannot tell either from a real zero.
    return ok ? d : 0.0;
}

qint64 toId(const QVariant& value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    if (ok)
        return id;
    // Text such as "12.0" is refused as an integer but reads as a double, giving 12. Text that is
    // no number at all ends up as 0.
    return static_cast<qint64>(value.toDouble());
}

QString toText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QVariant nullInt()
{
    // The null keeps its type, so a binding still says which kind of value is absent.
    return QVariant(QMetaType::fromType<qint64>());
}

QVariant nullNumber()
{
    return QVariant(QMetaType::fromType<double>());
}

QVariant nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

// Starts a transaction, or joins the one already open under this connection name. On SQLite an
// inner guard asking for Lock::Immediate changes nothing, since BEGIN has already run.
Transaction::Transaction(const QSqlDatabase& database, Lock lock) : m_db(database)
{
    TxState& st = txStates()[m_db.connectionName()];
    const bool sqlite = engineOf(m_db) == Engine::SQLite;
    if (st.depth == 0) {
        // BEGIN IMMEDIATE takes SQLite's write lock now rather than at the first write. If this
        // throws, the state is untouched and the depth stays 0.
        exec(m_db, sqlite && lock == Lock::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        st.rollbackOnly = false;
        st.writerLock = false;
        m_outermost = true;
    }
    if (!sqlite && lock == Lock::Immediate && !st.writerLock) {
        // Writers that read before they write take the program's one advisory lock, held
        // until COMMIT or ROLLBACK, so they run one after another as on SQLite. Readers
        // never ask for it. (An inner guard takes it too when the outer one did not.)
        try {
            exec(m_db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWriterLockKey));
        } catch (...) {
            // A constructor that throws gets no destructor call, so the rollback must happen here.
            // The direct query reports failure without throwing, which lets the original error
            // travel on.
            if (m_outermost) {
                QSqlQuery q(m_db);
                q.exec(QStringLiteral("ROLLBACK"));
            } else {
                st.rollbackOnly = true;
            }
            throw;
        }
        st.writerLock = true;
    }
    // Counted last, so a constructor that threw leaves no depth to undo.
    ++st.depth;
}

// Must run on the thread that built the guard, as the state is per thread. Example: outer and
// inner guard make depth 2; the inner one ends uncommitted, leaving depth 1 and rollbackOnly set;
// the outer commit throws, and its destructor rolls back and reaches 0.
Transaction::~Transaction()
{
    if (m_done)
        return;
    TxState& st = txStates()[m_db.connectionName()];
    --st.depth;
    if (m_outermost) {
        if (m_db.isOpen()) {
            // Bypasses exec, which can throw; an exception leaving a destructor would end the
            // program.
            QSqlQuery q(m_db);
            q.exec(QStringLiteral("ROLLBACK"));
        }
        st.rollbackOnly = false;
    } else {
        // An inner step failed: the whole transaction must not commit.
        st.rollbackOnly = true;
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    TxState& st = txStates()[m_db.connectionName()];
    if (!m_outermost) {
        // An inner commit sends nothing to the database; its changes last only if the outermost
        // guard commits.
        --st.depth;
        m_done = true;
        return;
    }
    if (st.rollbackOnly) {
        // Leave the rollback to the destructor.
        fail(QStringLiteral("The changes were not saved because an earlier step failed."));
    }
    // If COMMIT throws, m_done is still false, so the destructor sends ROLLBACK and lowers the
    // depth.
    exec(m_db, QStringLiteral("COMMIT"));
    --st.depth;
    m_done = true;
}

// Returns the former hook so that a caller can put it back later; passing an empty one turns the
// calls off.
StatementHook setStatementHook(StatementHook hook)
{
    StatementHook previous = std::move(statementHook());
    statementHook() = std::move(hook);
    return previous;
}

}  // namespace db
