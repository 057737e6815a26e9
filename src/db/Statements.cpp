// Running a statement: its values checked and bound, a moment as the workstation's wall time;
// a failure told as a sentence the user can act on, with every password of the session scrubbed
// from it; the statement hook of the tests; the single values and inserted keys read back
// (scalar, exists, insertReturningId); the transaction guard with its nesting and the writer's
// lock; and the reading of values from either engine (toDate, toNumber ...) and the NULLs bound
// for a column's kind.
#include "db/Internal.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlError>

#include <utility>

namespace db {

using namespace internal;

namespace {

// Passwords of the connections opened so far: scrubbed from every error text. Connections
// may be opened in several threads (each uses its own), so the set is guarded.
QMutex g_secretsMutex;

QSet<QString>& secrets()
{
    static QSet<QString> s;
    return s;
}

QString scrubAll(QString text)
{
    QMutexLocker lock(&g_secretsMutex);
    for (const QString& s : secrets())
        text = scrub(text, s);
    return text;
}

StatementHook& statementHook()
{
    static StatementHook hook;
    return hook;
}

// A thread whose statements the hook does not see (a grid's reader).
thread_local bool t_unhooked = false;

FailureKind classify(const QSqlError& error, bool sqlite)
{
    const QString code = error.nativeErrorCode();
    const QString text = error.text().toLower();
    if (sqlite) {
        bool ok = false;
        const int primary = code.toInt(&ok) & 0xff;
        if (ok && (primary == 5 || primary == 6))
            return FailureKind::Busy;
        if (ok && primary == 8)
            return FailureKind::ReadOnly;
        if (text.contains(QLatin1String("database is locked")))
            return FailureKind::Busy;
        if (text.contains(QLatin1String("readonly database")))
            return FailureKind::ReadOnly;
        return FailureKind::Other;
    }
    if (code == u"40P01" || code == u"55P03" || code == u"40001")
        return FailureKind::Busy;
    if (code.startsWith(u"08"))
        return FailureKind::Unreachable;
    for (const char* sign : {"could not connect", "server closed the connection", "no connection to the server",
                             "connection refused", "no such file or directory", "could not translate host name",
                             "timeout expired", "network is unreachable", "no route to host"})
        if (text.contains(QLatin1String(sign)))
            return FailureKind::Unreachable;
    return FailureKind::Other;
}

struct TxState {
    int depth = 0;
    bool rollbackOnly = false;
    bool writerLock = false;  // PostgreSQL: the advisory lock is held by this transaction
};

// Per thread: a connection belongs to the thread that opened it.
QHash<QString, TxState>& txStates()
{
    thread_local QHash<QString, TxState> s;
    return s;
}

}  // namespace

namespace internal {

void addSecret(const QString& secret)
{
    if (secret.isEmpty())
        return;
    QMutexLocker lock(&g_secretsMutex);
    secrets().insert(secret);
}

void callStatementHook(const QString& sql)
{
    if (!t_unhooked && statementHook())
        statementHook()(sql);
}

[[noreturn]] void fail(const QString& text, FailureKind kind)
{
    throw DbError(scrubAll(text).toStdString(), kind);
}

// A failure told as a sentence the user can act on, then the driver's text as detail.
[[noreturn]] void failWith(const QString& otherwise, const QSqlError& error, bool sqlite)
{
    const FailureKind kind = classify(error, sqlite);
    QString sentence;
    switch (kind) {
    case FailureKind::Busy:
        sentence = QStringLiteral("The database is busy: another workstation is saving. Try again in a moment.");
        break;
    case FailureKind::ReadOnly:
        sentence = QStringLiteral("The database file is read-only, so nothing can be saved. Ask the administrator "
                                  "to make it writable.");
        break;
    case FailureKind::Unreachable:
        sentence = QStringLiteral("The database server cannot be reached. Check the network and that the server "
                                  "is running, then try again.");
        break;
    default:
        sentence = otherwise;
        break;
    }
    fail(QStringLiteral("%1\n\nDetails: %2").arg(sentence, error.text().trimmed()), kind);
}

// A value as the layer binds it. A moment (QDateTime) goes as the wall time the workstation's
// clock shows, to the millisecond and without a zone ("2026-12-17T19:09:53.250"): stored so in
// a TIMESTAMP column whatever the server's zone (Qt's PostgreSQL driver would send it as UTC,
// which the server turns into its own zone), its own day in a DATE column, and on SQLite the
// text Qt's driver writes for a local moment. A moment given in another zone goes as its local
// wall time; an invalid one as NULL. Every other value goes as it is.
QVariant boundValue(const QVariant& value)
{
    if (value.typeId() != QMetaType::QDateTime)
        return value;
    const QDateTime moment = value.toDateTime();
    if (!moment.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// A statement run with its values. Forward only, the rows come as they are read (PostgreSQL
// streams them one by one); otherwise the whole result is fetched at once.
QSqlQuery run(const QSqlDatabase& database, const QString& sql, const QVariantList& params, bool forwardOnly)
{
    if (!database.isOpen())
        fail(QStringLiteral("The database connection is not open."));
    checkValues(params);
    callStatementHook(sql);
    QSqlQuery q(database);
    q.setForwardOnly(forwardOnly);
    const bool sqlite = engineOf(database) == Engine::SQLite;
    if (sqlite && txStates().value(database.connectionName()).depth == 0) {
        // A write outside a transaction is a transaction of its own: the same check as there.
        const QString verb = sql.trimmed().left(6).toUpper();
        if (verb == u"INSERT" || verb == u"UPDATE" || verb == u"DELETE")
            refuseReplacedFile(database);
    }
    if (params.isEmpty()) {
        // Without values the text runs as it is: PostgreSQL cannot prepare SET, BEGIN or DDL.
        if (!q.exec(sql))
            failWith(QStringLiteral("The database could not run a statement."), q.lastError(), sqlite);
        return q;
    }
    if (!q.prepare(sql))
        failWith(QStringLiteral("The database refused a statement."), q.lastError(), sqlite);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, boundValue(params.at(i)));
    if (!q.exec())
        failWith(QStringLiteral("The database could not run a statement."), q.lastError(), sqlite);
    return q;
}

}  // namespace internal

QString scrub(QString text, const QString& secret)
{
    if (secret.isEmpty())
        return text;
    if (secret.size() >= 4)
        return text.replace(secret, QStringLiteral("********"));
    // A short secret is taken out where it stands as a value: alone, after "=", ":" or a quote.
    const auto inWord = [&text](qsizetype i) { return i >= 0 && i < text.size() && text.at(i).isLetterOrNumber(); };
    const auto asValue = [&text](qsizetype i) {
        if (i >= 0 && text.at(i) == u' ')
            --i;
        return i >= 0 && (text.at(i) == u'=' || text.at(i) == u':' || text.at(i) == u'"' || text.at(i) == u'\'');
    };
    qsizetype from = 0;
    while ((from = text.indexOf(secret, from)) >= 0) {
        if (inWord(from - 1) || inWord(from + secret.size()) || !asValue(from - 1)) {
            from += secret.size();
            continue;
        }
        text.replace(from, secret.size(), QStringLiteral("********"));
        from += 8;
    }
    return text;
}

void checkValues(const QVariantList& params)
{
    for (const QVariant& value : params) {
        if (value.typeId() != QMetaType::QString)
            continue;
        // One pass over the UTF-16 units: a NUL, or a surrogate that is not one half of a pair
        // (a high one followed by a low one). SQLite would join a lone high half with the
        // character after it into another character, PostgreSQL's driver would store "?".
        const QString& text = *static_cast<const QString*>(value.constData());
        const char16_t* unit = reinterpret_cast<const char16_t*>(text.constData());
        const char16_t* const end = unit + text.size();
        for (; unit != end; ++unit) {
            const char16_t u = *unit;
            if (u == 0)
                fail(QStringLiteral("A text holds an invisible NUL character (code 0), which the database cannot take. "
                                    "Type the text again without it."));
            if (u < 0xD800 || u > 0xDFFF)
                continue;
            if (u <= 0xDBFF && unit + 1 != end && unit[1] >= 0xDC00 && unit[1] <= 0xDFFF) {
                ++unit;  // a whole pair: one character beyond the basic set
                continue;
            }
            fail(QStringLiteral("A text holds a character that is only half of a pair (a lone UTF-16 surrogate), "
                                "which cannot be stored. Type the text again."));
        }
    }
}

QSqlQuery exec(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    return run(database, sql, params, true);
}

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
    QSqlQuery q = exec(database, insertSql + QStringLiteral(" RETURNING ") + idColumn, params);
    if (!q.next())
        fail(QStringLiteral("The database returned no ID for the new row."));
    return q.value(0).toLongLong();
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
    if (text.size() <= 10)
        return QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A text with a zone (written by another program) as the workstation's local time.
    return dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime();
}

double toNumber(const QVariant& value)
{
    if (value.isNull())
        return 0.0;
    bool ok = false;
    const double d = value.toDouble(&ok);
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
    return static_cast<qint64>(value.toDouble());
}

QString toText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QVariant nullInt()
{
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

Transaction::Transaction(const QSqlDatabase& database, Lock lock) : m_db(database)
{
    TxState& st = txStates()[m_db.connectionName()];
    const bool sqlite = engineOf(m_db) == Engine::SQLite;
    if (st.depth == 0) {
        // A SQLite file deleted or replaced under the program would take every later save into
        // a file nobody can open again: refuse before writing anything.
        if (sqlite)
            refuseReplacedFile(m_db);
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
    ++st.depth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    TxState& st = txStates()[m_db.connectionName()];
    --st.depth;
    if (m_outermost) {
        if (m_db.isOpen()) {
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
        --st.depth;
        m_done = true;
        return;
    }
    if (st.rollbackOnly) {
        // Leave the rollback to the destructor.
        fail(QStringLiteral("The changes were not saved because an earlier step failed."));
    }
    exec(m_db, QStringLiteral("COMMIT"));
    --st.depth;
    m_done = true;
}

void leaveOutOfStatementHook()
{
    t_unhooked = true;
}

StatementHook setStatementHook(StatementHook hook)
{
    return std::exchange(statementHook(), std::move(hook));
}

}  // namespace db
