#include "db/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <cmath>
#include <sys/stat.h>
#include <utility>

namespace db {

namespace {

// Passwords of the connections opened so far: scrubbed from every error text. Connections
// may be opened in several threads (each uses its own), so the set is guarded.
QMutex g_secretsMutex;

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

StatementHook& statementHook()
{
    static StatementHook hook;
    return hook;
}

// A thread whose statements the hook does not see (a grid's reader).
thread_local bool t_unhooked = false;

void callStatementHook(const QString& sql)
{
    if (!t_unhooked && statementHook())
        statementHook()(sql);
}

[[noreturn]] void fail(const QString& text, FailureKind kind = FailureKind::Other)
{
    throw DbError(scrubAll(text).toStdString(), kind);
}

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

// The file each SQLite connection opened (device and inode), by connection name.
struct FileIdentity {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
};

QMutex g_filesMutex;

QHash<QString, FileIdentity>& openedFiles()
{
    static QHash<QString, FileIdentity> files;
    return files;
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

// Splits on semicolons outside double quotes.
QStringList splitParts(const QString& text)
{
    QStringList parts;
    QString cur;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"') {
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
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

// The lower-case letter of one character, as PostgreSQL's LOWER gives it in a UTF-8 database
// (the C library's towlower: Unicode's simple mapping, one character for one). Qt's table
// keeps the dotted capital I as it is, among the letters whose full lower case is two
// characters; the simple mapping lowers it to "i".
char32_t lowerLetter(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    if (c == 0x130)
        return U'i';
    return QChar::toLower(c);
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Appends a UTF-8 text with each letter lowered. A byte that begins no well-formed character
// is kept as it is.
void appendFolded(std::string& out, const unsigned char* text, size_t size)
{
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            out += char(lead >= 'A' && lead <= 'Z' ? lead + ('a' - 'A') : lead);
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t c = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        }
        bool whole = length > 0 && i + length <= size;
        for (size_t k = 1; whole && k < length; ++k) {
            whole = (text[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (text[i + k] & 0x3F);
        }
        // Too long a form, a surrogate, or beyond the last character.
        if (whole && ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
                      (length == 4 && (c < 0x10000 || c > 0x10FFFF))))
            whole = false;
        if (!whole) {
            out += char(lead);
            ++i;
            continue;
        }
        const char32_t lower = lowerLetter(c);
        if (lower == c)
            out.append(reinterpret_cast<const char*>(text + i), length);
        else
            appendUtf8(out, lower);
        i += length;
    }
}

// kNameFold on SQLite: its argument's text with each letter lowered; NULL stays NULL.
void sqliteNameFold(sqlite3_context* context, int, sqlite3_value** values)
{
    const unsigned char* text = sqlite3_value_text(values[0]);
    if (!text) {
        if (sqlite3_value_type(values[0]) != SQLITE_NULL)
            sqlite3_result_error_nomem(context);
        return;
    }
    thread_local std::string folded;
    folded.clear();
    appendFolded(folded, text, size_t(sqlite3_value_bytes(values[0])));
    sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The connection's SQLite handle, or null for another engine or another SQLite library.
sqlite3* sqliteHandle(const QSqlDatabase& database)
{
    if (engineOf(database) != Engine::SQLite || !database.driver())
        return nullptr;
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Registers kNameFold on a SQLite connection: deterministic, so that an index may hold it, and
// harmless, so that the schema may use it however the engine trusts its schema.
bool registerNameFold(const QSqlDatabase& database)
{
    sqlite3* handle = sqliteHandle(database);
    int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
#ifdef SQLITE_INNOCUOUS
    flags |= SQLITE_INNOCUOUS;
#endif
    return handle && sqlite3_create_function_v2(handle, kNameFold, 1, flags, nullptr, sqliteNameFold, nullptr, nullptr,
                                                nullptr) == SQLITE_OK;
}

}  // namespace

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

bool databaseFileReplaced(const QSqlDatabase& database)
{
    FileIdentity opened;
    {
        QMutexLocker lock(&g_filesMutex);
        const auto it = openedFiles().constFind(database.connectionName());
        if (it == openedFiles().cend())
            return false;
        opened = *it;
    }
    struct stat now {};
    if (::stat(QFile::encodeName(opened.path).constData(), &now) != 0)
        return true;
    return now.st_dev != opened.device || now.st_ino != opened.inode;
}

namespace {

// Refuses, writing nothing, when the SQLite file of the connection was deleted or replaced.
void refuseReplacedFile(const QSqlDatabase& database)
{
    if (databaseFileReplaced(database))
        fail(QStringLiteral("The database file is gone: it was deleted or replaced while the program was "
                            "running, so nothing was saved. Close the program and ask the administrator to "
                            "restore the file.\n\nDetails: %1 no longer names the file that was opened.")
                 .arg(QDir::toNativeSeparators(database.databaseName())),
             FailureKind::Gone);
}

}  // namespace

bool databaseFileReadOnly(const QSqlDatabase& database)
{
    if (engineOf(database) != Engine::SQLite)
        return false;
    QString path;
    {
        QMutexLocker lock(&g_filesMutex);
        path = openedFiles().value(database.connectionName()).path;
    }
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    return !file.isWritable() || !QFileInfo(file.absolutePath()).isWritable();
}

ConnectionSettings parseConnectionString(const QString& text)
{
    ConnectionSettings s;
    bool haveDriver = false;
    bool afterPassword = false;
    int index = 0;
    for (const QString& raw : splitParts(text)) {
        ++index;
        if (raw.trimmed().isEmpty())
            continue;
        const qsizetype eq = raw.indexOf(u'=');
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
            if (!ok || s.timeoutSeconds < 1 || s.timeoutSeconds > 3600)
                fail(QStringLiteral("The connection string gives a time-out that is not a whole number of seconds "
                                    "from 1 to 3600."));
        } else if (afterPassword) {
            // Most likely the rest of a password that holds a semicolon: never repeated.
            fail(QStringLiteral("The connection string has an unknown key in part %1. A value that holds a "
                                "semicolon, such as a password, must be written in double quotes.")
                     .arg(index));
        } else {
            fail(QStringLiteral("The connection string has an unknown key \"%1\".").arg(raw.left(eq).trimmed()));
        }
        afterPassword = key == u"password";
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
    addSecret(s.password);
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    QSqlDatabase database;
    if (s.engine == Engine::SQLite) {
        const bool memory = s.database == u":memory:" || s.database.startsWith(u"file:");
        if (!memory && mode == OpenMode::ExistingOnly && !QFileInfo::exists(s.database))
            fail(QStringLiteral("The database file \"%1\" does not exist.").arg(s.database));
        database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(s.database);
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
        const QSqlError why = database.lastError();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        failWith(QStringLiteral("The database could not be opened."), why, s.engine == Engine::SQLite);
    }
    if (s.engine == Engine::SQLite && !registerNameFold(database)) {
        // Without it no name could be compared, and no customer, vendor or item written.
        database.close();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        fail(QStringLiteral("The database could not be opened: the SQLite library the database driver uses does not "
                            "take the program's comparison of names."));
    }
    {
        QMutexLocker lock(&g_filesMutex);
        openedFiles().remove(name);
    }
    if (s.engine == Engine::SQLite && s.database != u":memory:" && !s.database.startsWith(u"file:")) {
        struct stat st {};
        if (::stat(QFile::encodeName(s.database).constData(), &st) == 0) {
            QMutexLocker lock(&g_filesMutex);
            openedFiles().insert(name, {QFileInfo(s.database).absoluteFilePath(), st.st_dev, st.st_ino});
        }
    }
    if (s.engine == Engine::SQLite) {
        exec(database, QStringLiteral("PRAGMA foreign_keys = OFF"));
    } else {
        exec(database, QStringLiteral("SET client_min_messages TO WARNING"));
        exec(database, QStringLiteral("SET datestyle TO ISO, MDY"));
    }
    return database;
}

Engine engineOf(const QSqlDatabase& database)
{
    return database.driverName() == u"QPSQL" ? Engine::PostgreSQL : Engine::SQLite;
}

void checkValues(const QVariantList& params)
{
    for (const QVariant& value : params) {
        if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0)))
            fail(QStringLiteral("A text holds an invisible NUL character (code 0), which the database cannot take. "
                                "Type the text again without it."));
    }
}

namespace {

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

}  // namespace

QSqlQuery exec(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    return run(database, sql, params, true);
}

namespace {

// Binds the values as Qt's SQLite driver binds them (a moment as boundValue gives it); false for
// a kind it converts first (dates and the like), which then go through the driver.
bool bindNative(sqlite3_stmt* statement, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant v = boundValue(params.at(i));
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
                rc = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(statement, i + 1, v.toDouble());
                break;
            case QMetaType::QString: {
                const QString text = v.toString();
                rc = sqlite3_bind_text16(statement, i + 1, text.utf16(), int(text.size() * sizeof(QChar)),
                                         SQLITE_TRANSIENT);
                break;
            }
            default: return false;
            }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// The failure as Qt's driver reports it for the same step: the engine's message, then the
// driver's own words, and the engine's code.
[[noreturn]] void failNative(const QString& engineText, int rc, const QString& driverText, const QString& otherwise)
{
    failWith(otherwise, QSqlError(driverText, engineText, QSqlError::StatementError, QString::number(rc)), true);
}

}  // namespace

namespace {

// Prepares a statement through the engine's own interface on a SQLite connection and binds its
// values. Null for another engine, and for values the driver converts first (the caller then
// runs the statement through the driver). Throws DbError.
sqlite3_stmt* prepareNative(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    sqlite3* handle = database.isOpen() ? sqliteHandle(database) : nullptr;
    if (!handle)
        return nullptr;
    checkValues(params);
    callStatementHook(sql);
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare16_v2(handle, sql.utf16(), int(sql.size() * sizeof(QChar)), &statement, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        failNative(why, rc, QStringLiteral("Unable to execute statement"), QStringLiteral("The database refused a statement."));
    }
    if (!bindNative(statement, params)) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

// Ends a native statement whose last step gave rc, raising the failure of a step that failed.
void finishNative(sqlite3_stmt* statement, int rc)
{
    const QString why = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        failNative(why, rc, QStringLiteral("Unable to fetch row"), QStringLiteral("The database could not run a statement."));
}

// The type of a result column as columnTypes gives it: the declared type of the table column
// behind it read as Qt's driver reads it (DATE and DATETIME as dates); for a column that is no
// table column, the kind of value of the first row, as the driver takes it.
QMetaType declaredType(sqlite3_stmt* statement, int i)
{
    const char* text = sqlite3_column_decltype(statement, i);
    if (!text || !*text) {
        switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER: return QMetaType::fromType<int>();
        case SQLITE_FLOAT: return QMetaType::fromType<double>();
        case SQLITE_BLOB: return QMetaType::fromType<QByteArray>();
        case SQLITE_TEXT: return QMetaType::fromType<QString>();
        default: return QMetaType();
        }
    }
    const QString declared = QString::fromUtf8(text).toLower();
    if (declared == u"date")
        return QMetaType::fromType<QDate>();
    if (declared == u"datetime")
        return QMetaType::fromType<QDateTime>();
    if (declared == u"integer" || declared == u"int")
        return QMetaType::fromType<int>();
    if (declared == u"double" || declared == u"float" || declared == u"real" || declared.startsWith(u"numeric"))
        return QMetaType::fromType<double>();
    if (declared == u"blob")
        return QMetaType::fromType<QByteArray>();
    if (declared == u"boolean" || declared == u"bool")
        return QMetaType::fromType<bool>();
    return QMetaType::fromType<QString>();
}

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

}  // namespace

namespace {

// PostgreSQL's types of the values read in their text form (the catalogue's fixed numbers).
enum PgType : Oid {
    PgInt8 = 20,
    PgInt2 = 21,
    PgInt4 = 23,
    PgText = 25,
    PgOid = 26,
    PgFloat4 = 700,
    PgFloat8 = 701,
    PgBpchar = 1042,
    PgVarchar = 1043,
    PgDate = 1082,
    PgNumeric = 1700,
};

// The type Qt's driver gives a result column of the server's type.
QMetaType pgMetaType(Oid type)
{
    switch (type) {
    case 16: return QMetaType::fromType<bool>();
    case 17: return QMetaType::fromType<QByteArray>();
    case PgInt8: return QMetaType::fromType<qlonglong>();
    case PgInt2:
    case PgInt4: return QMetaType::fromType<int>();
    case PgFloat4:
    case PgFloat8:
    case PgNumeric: return QMetaType::fromType<double>();
    case PgDate: return QMetaType::fromType<QDate>();
    case 1083:  // time
    case 1266: return QMetaType::fromType<QTime>();
    case 1114:  // timestamp
    case 1184: return QMetaType::fromType<QDateTime>();
    default: return QMetaType::fromType<QString>();
    }
}

// A value of a result in the server's text form, as Qt's driver gives it for the column's type.
QVariant pgValue(const PGresult* result, int row, int i, QMetaType type)
{
    if (PQgetisnull(result, row, i))
        return QVariant(type);
    const char* text = PQgetvalue(result, row, i);
    const int length = PQgetlength(result, row, i);
    const QLatin1StringView latin1(text, length);
    switch (type.id()) {
    case QMetaType::Bool:
        return length > 0 && text[0] == 't';
    case QMetaType::Int: {
        int n = 0;
        std::from_chars(text, text + length, n);
        return n;
    }
    case QMetaType::LongLong: {
        // The driver gives a number without a sign as unsigned.
        if (length > 0 && text[0] == '-') {
            qlonglong n = 0;
            std::from_chars(text, text + length, n);
            return n;
        }
        qulonglong n = 0;
        std::from_chars(text, text + length, n);
        return n;
    }
    case QMetaType::Double: {
        double x = 0;
        std::from_chars(text, text + length, x);
        return x;
    }
    case QMetaType::QDate:
        return QDate::fromString(latin1, Qt::ISODate);
    case QMetaType::QTime:
        return QTime::fromString(latin1, Qt::ISODate);
    case QMetaType::QDateTime: {
        // "2026-12-17 14:05:09.25": the ISO form but for the space before the time.
        QString iso = latin1.toString();
        if (iso.size() > 10 && iso.at(10) == u' ')
            iso[10] = u'T';
        // A moment with its zone (timestamp with time zone) in the local time, as the driver.
        const QDateTime moment = QDateTime::fromString(iso, Qt::ISODate);
        return moment.timeSpec() == Qt::LocalTime ? moment : moment.toLocalTime();
    }
    case QMetaType::QByteArray: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        const QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return value;
    }
    default:
        return QString::fromUtf8(text, length);
    }
}

}  // namespace

RowView::Type RowView::type(int i) const
{
    if (m_statement) {
        switch (sqlite3_column_type(m_statement, i)) {
        case SQLITE_NULL: return Type::Null;
        case SQLITE_INTEGER: return Type::Integer;
        case SQLITE_FLOAT: return Type::Real;
        case SQLITE_TEXT: return Type::Text;
        default: return Type::Other;
        }
    }
    if (m_result) {
        if (PQgetisnull(m_result, m_row, i))
            return Type::Null;
        switch (PQftype(m_result, i)) {
        case PgInt2:
        case PgInt4:
        case PgInt8:
        case PgOid:
            return Type::Integer;
        case PgFloat4:
        case PgFloat8:
        case PgNumeric:
            return Type::Real;
        case PgText:
        case PgBpchar:
        case PgVarchar:
        case PgDate:  // ISO text ("2024-01-05"), its column typed as a date
            return Type::Text;
        default:
            return Type::Other;
        }
    }
    const QVariant& v = fetched(i);
    if (v.isNull())
        return Type::Null;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Type::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Type::Real;
    case QMetaType::QString:
        return Type::Text;
    default:
        return Type::Other;
    }
}

qint64 RowView::integer(int i) const
{
    if (m_statement)
        return sqlite3_column_int64(m_statement, i);
    if (!m_result)
        return fetched(i).toLongLong();
    const Oid type = PQftype(m_result, i);
    if (type == PgFloat4 || type == PgFloat8 || type == PgNumeric)
        return qint64(real(i));
    const char* text = PQgetvalue(m_result, m_row, i);
    qint64 n = 0;
    std::from_chars(text, text + PQgetlength(m_result, m_row, i), n);
    return n;
}

double RowView::real(int i) const
{
    if (m_statement)
        return sqlite3_column_double(m_statement, i);
    if (m_result) {
        // The server writes numbers in one form whatever the locale; NaN and Infinity by name.
        const char* text = PQgetvalue(m_result, m_row, i);
        double x = 0;
        std::from_chars(text, text + PQgetlength(m_result, m_row, i), x);
        return x;
    }
    return fetched(i).toDouble();
}

QAnyStringView RowView::text(int i) const
{
    if (m_statement) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, i));
        return QUtf8StringView(text, sqlite3_column_bytes(m_statement, i));
    }
    if (m_result)
        return QUtf8StringView(PQgetvalue(m_result, m_row, i), PQgetlength(m_result, m_row, i));
    const QVariant& v = fetched(i);
    return v.typeId() == QMetaType::QString ? QAnyStringView(*static_cast<const QString*>(v.constData())) : QAnyStringView();
}

const QVariant& RowView::fetched(int i) const
{
    if (!m_fetched[size_t(i)]) {
        m_values[size_t(i)] = m_query->value(i);
        m_fetched[size_t(i)] = 1;
    }
    return m_values[size_t(i)];
}

QVariant RowView::value(int i) const
{
    if (!m_statement && !m_query)
        return pgValue(m_result, m_row, i, m_types[size_t(i)]);
    if (!m_statement)
        return fetched(i);
    switch (sqlite3_column_type(m_statement, i)) {
    case SQLITE_NULL: return QVariant(m_types[size_t(i)]);
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(m_statement, i));
    case SQLITE_FLOAT: return sqlite3_column_double(m_statement, i);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, i)), sqlite3_column_bytes(m_statement, i));
    default: return text(i).toString();
    }
}

namespace {

// The connection's libpq handle, or null for another engine.
PGconn* pgHandle(const QSqlDatabase& database)
{
    if (engineOf(database) != Engine::PostgreSQL || !database.driver())
        return nullptr;
    // Qt's driver names the type by its structure.
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

// The statement with its '?' placeholders numbered as libpq numbers them ($1, $2 ...); quoted
// texts and names are left as they are.
QByteArray numberedPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out.toUtf8();
}

// A value in the text form the server reads for the type it infers from the statement.
QByteArray pgText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::Double:
    case QMetaType::Float: {
        // As the driver writes a number: the shortest text that reads back as the same value,
        // so that an amount compared with a decimal column is the amount the user typed.
        const double x = value.toDouble();
        if (std::isnan(x))
            return "NaN";
        if (std::isinf(x))
            return x > 0 ? "Infinity" : "-Infinity";
        return value.toString().toUtf8();
    }
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
    default:
        return value.toString().toUtf8();
    }
}

// The failure a libpq result tells (or the connection, without a result), as a DbError.
[[noreturn]] void failPg(PGconn* connection, const PGresult* result)
{
    const char* code = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // A lost connection told as the driver tells it: the server's last words and the loss.
    const bool lost = !result || PQstatus(connection) == CONNECTION_BAD;
    const QString text = QString::fromUtf8(lost ? PQerrorMessage(connection) : PQresultErrorMessage(result));
    failWith(QStringLiteral("The database could not read a statement's rows."),
             QSqlError(QString(), text, QSqlError::StatementError, QString::fromLatin1(code ? code : "")), false);
}

struct PgResultFree {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResultPtr = std::unique_ptr<PGresult, PgResultFree>;

}  // namespace

// A long result read on PostgreSQL as the server sends it, each row handed on where libpq
// holds it (one row a result): the statement planned for the whole result, never held whole,
// and the server reading on while the rows are handed on, as far as the connection buffers.
struct StreamedRows {
    PGconn* connection;
    bool running = false;  // the statement's results must be taken before anything else

    // The statement's results left, taken so that the connection takes statements again.
    void takeRest()
    {
        while (PGresult* rest = PQgetResult(connection))
            PQclear(rest);
        running = false;
    }

    // After a failure, or the caller stopping the reading: the statement is cancelled and its
    // results taken.
    void abandon()
    {
        if (!running)
            return;
        if (PGcancel* cancel = PQgetCancel(connection)) {
            char why[256];
            PQcancel(cancel, why, int(sizeof why));
            PQfreeCancel(cancel);
        }
        takeRest();
    }

    // False, with nothing read, when the server refuses the statement as written (a value
    // whose type it cannot tell): the caller then reads it through the driver.
    bool readAll(const QByteArray& sql, const std::vector<const char*>& values,
                 const std::function<void(const RowView&)>& row)
    {
        if (!PQsendQueryParams(connection, sql.constData(), int(values.size()), nullptr, values.data(), nullptr,
                               nullptr, 0))
            failPg(connection, nullptr);
        running = true;
        if (!PQsetSingleRowMode(connection)) {
            abandon();
            failPg(connection, nullptr);
        }
        RowView view;
        bool any = false;
        while (PGresult* next = PQgetResult(connection)) {
            const PgResultPtr result(next);
            const ExecStatusType status = PQresultStatus(next);
            if (status == PGRES_SINGLE_TUPLE) {
                if (view.m_types.empty())
                    for (int i = 0; i < PQnfields(next); ++i)
                        view.m_types.push_back(pgMetaType(PQftype(next, i)));
                view.m_result = next;
                view.m_row = 0;
                any = true;
                row(view);
            } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
                takeRest();
                const char* code = PQresultErrorField(next, PG_DIAG_SQLSTATE);
                if (!any && code && qstrncmp(code, "42", 2) == 0 && PQstatus(connection) == CONNECTION_OK)
                    return false;
                failPg(connection, next);
            }
        }
        running = false;
        return true;
    }
};

namespace {

bool readStreaming(const QSqlDatabase& database, const QString& sql, const QVariantList& params,
                   const std::function<void(const RowView&)>& row)
{
    PGconn* connection = pgHandle(database);
    if (!connection)
        return false;
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    texts.reserve(size_t(params.size()));
    for (const QVariant& value : params) {
        // A moment as the driver's path binds it: the workstation's wall time.
        const QVariant v = boundValue(value);
        texts.push_back(v.isNull() ? QByteArray() : pgText(v));
        values.push_back(v.isNull() ? nullptr : texts.back().constData());
    }
    StreamedRows rows {connection};
    try {
        return rows.readAll(numberedPlaceholders(sql), values, row);
    } catch (...) {
        rows.abandon();
        throw;
    }
}

}  // namespace

void readRows(const QSqlDatabase& database, const QString& sql, const QVariantList& params,
              const std::function<void(const RowView&)>& row, Fetch fetch)
{
    if (fetch == Fetch::Streamed && engineOf(database) == Engine::PostgreSQL) {
        checkValues(params);
        callStatementHook(sql);
        if (readStreaming(database, sql, params, row))
            return;
    }
    std::unique_ptr<sqlite3_stmt, Finalizer> statement(prepareNative(database, sql, params));
    RowView view;
    if (!statement) {
        // Another engine, or values the driver converts first: the rows come through the driver,
        // fetched at once unless streamed (one by one, PostgreSQL makes a result of each row).
        QSqlQuery q = run(database, sql, params, fetch == Fetch::Streamed);
        view.m_types = columnTypes(q);
        view.m_values.resize(view.m_types.size());
        view.m_fetched.resize(view.m_types.size());
        view.m_query = &q;
        // On PostgreSQL the fetched result is read where it lies, without a value made for each
        // column (values of other types still come through the driver).
        const auto pgResult = [&q]() -> PGresult* {
            const QVariant result = q.result() ? q.result()->handle() : QVariant();
            if (result.isValid() && qstrcmp(result.typeName(), "pg_result*") == 0)
                return *static_cast<PGresult* const*>(result.constData());
            return nullptr;
        };
        if (fetch == Fetch::Whole)
            view.m_result = pgResult();
        while (q.next()) {
            std::fill(view.m_fetched.begin(), view.m_fetched.end(), 0);
            view.m_row = q.at();
            if (fetch == Fetch::Streamed) {
                // Streamed, each row is a result of its own.
                view.m_result = pgResult();
                if (view.m_result && PQresultStatus(view.m_result) == PGRES_SINGLE_TUPLE)
                    view.m_row = 0;
                else if (view.m_result && view.m_row >= PQntuples(view.m_result))
                    view.m_result = nullptr;
            }
            row(view);
        }
        if (fetch == Fetch::Streamed && q.lastError().isValid())
            failWith(QStringLiteral("The database could not read a statement's rows."), q.lastError(), false);
        return;
    }
    view.m_statement = statement.get();
    const int columns = sqlite3_column_count(view.m_statement);
    int rc;
    while ((rc = sqlite3_step(view.m_statement)) == SQLITE_ROW) {
        // The types once the first row is there (a column of no table takes its value's).
        if (view.m_types.empty())
            for (int i = 0; i < columns; ++i)
                view.m_types.push_back(declaredType(view.m_statement, i));
        row(view);
    }
    finishNative(statement.release(), rc);
}

std::optional<ConnectionTwin> ConnectionTwin::of(const QSqlDatabase& database)
{
    ConnectionTwin twin;
    twin.m_settings.engine = engineOf(database);
    twin.m_settings.database = database.databaseName();
    // The time-out the connection was opened with (seconds to connect, or to wait for a lock).
    static const QRegularExpression timeout(QStringLiteral("(?:connect_timeout|QSQLITE_BUSY_TIMEOUT)=(\\d+)"));
    if (const QRegularExpressionMatch m = timeout.match(database.connectOptions()); m.hasMatch()) {
        const int value = m.captured(1).toInt();
        twin.m_settings.timeoutSeconds =
            std::max(1, twin.m_settings.engine == Engine::SQLite ? (value + 999) / 1000 : value);
    }
    if (twin.m_settings.engine == Engine::SQLite) {
        if (twin.m_settings.database.isEmpty() || twin.m_settings.database == u":memory:" ||
            twin.m_settings.database.startsWith(u"file:"))
            return std::nullopt;
        // Without the write-ahead log a long reading would keep every writer waiting.
        if (scalar(database, QStringLiteral("PRAGMA journal_mode")).toString().compare(u"wal", Qt::CaseInsensitive) != 0)
            return std::nullopt;
    } else {
        twin.m_settings.host = database.hostName();
        twin.m_settings.port = std::max(database.port(), 0);
        twin.m_settings.user = database.userName();
        twin.m_settings.password = database.password();
        twin.m_searchPath = scalar(database, QStringLiteral("SELECT current_setting('search_path')")).toString();
    }
    return twin;
}

QSqlDatabase ConnectionTwin::open(const QString& connectionName) const
{
    QSqlDatabase database = openConnection(m_settings, connectionName);
    if (!m_searchPath.isEmpty())
        exec(database, QStringLiteral("SELECT set_config('search_path', ?, false)"), {m_searchPath});
    return database;
}

Interrupter::Interrupter(const QSqlDatabase& database)
{
    m_sqlite = sqliteHandle(database);
    if (PGconn* connection = m_sqlite ? nullptr : pgHandle(database))
        m_cancel = PQgetCancel(connection);
}

Interrupter::~Interrupter()
{
    if (m_cancel)
        PQfreeCancel(m_cancel);
}

void Interrupter::interrupt()
{
    if (m_released)
        return;
    if (m_cancel) {
        // The request holds what it needs of the connection: it goes without a lock.
        char why[256];
        PQcancel(m_cancel, why, int(sizeof why));
        return;
    }
    const std::lock_guard lock(m_mutex);
    if (m_sqlite)
        sqlite3_interrupt(m_sqlite);
}

void Interrupter::release()
{
    m_released = true;
    const std::lock_guard lock(m_mutex);
    m_sqlite = nullptr;
}

QList<KeyedText> readKeyedTexts(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    QList<KeyedText> rows;
    readRows(database, sql, params, [&rows](const RowView& r) {
        KeyedText row;
        switch (r.type(0)) {
        case RowView::Type::Null: break;
        case RowView::Type::Integer: row.key = r.integer(0); break;
        case RowView::Type::Real: row.key = toId(r.real(0)); break;
        default: row.key = toId(r.value(0)); break;
        }
        switch (r.type(1)) {
        case RowView::Type::Null: break;
        case RowView::Type::Integer: row.text = QString::number(r.integer(1)); break;
        case RowView::Type::Real: row.text = QVariant(r.real(1)).toString(); break;
        case RowView::Type::Text: row.text = r.text(1).toString(); break;
        default: row.text = toText(r.value(1)); break;
        }
        rows.append(std::move(row));
    });
    return rows;
}

RowsDigest digestRows(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    // Each value goes in with its kind and, for texts, its length, so that no two different
    // results give the same stream of bytes; the stream is hashed once, at the end.
    QByteArray stream;
    RowsDigest result;
    const auto addBytes = [&stream](char kind, const char* data, qint64 size) {
        stream.append(kind);
        stream.append(reinterpret_cast<const char*>(&size), sizeof size);
        stream.append(data, size);
    };
    sqlite3_stmt* statement = prepareNative(database, sql, params);
    if (statement) {
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (result.rows++ == 0)
                result.firstValue = sqlite3_column_type(statement, 0) == SQLITE_NULL
                                        ? QVariant()
                                        : QVariant(qint64(sqlite3_column_int64(statement, 0)));
            const int columns = sqlite3_column_count(statement);
            stream.append('R');
            for (int i = 0; i < columns; ++i) {
                switch (sqlite3_column_type(statement, i)) {
                case SQLITE_NULL: stream.append('N'); break;
                case SQLITE_INTEGER: {
                    const qint64 v = sqlite3_column_int64(statement, i);
                    stream.append('I').append(reinterpret_cast<const char*>(&v), sizeof v);
                    break;
                }
                case SQLITE_FLOAT: {
                    const double v = sqlite3_column_double(statement, i);
                    stream.append('F').append(reinterpret_cast<const char*>(&v), sizeof v);
                    break;
                }
                default: {
                    const char* data = static_cast<const char*>(sqlite3_column_blob(statement, i));
                    addBytes('T', data, sqlite3_column_bytes(statement, i));
                    break;
                }
                }
            }
        }
        finishNative(statement, rc);
    } else {
        QSqlQuery q = exec(database, sql, params);
        while (q.next()) {
            if (result.rows++ == 0)
                result.firstValue = q.value(0);
            const int columns = q.record().count();
            stream.append('R');
            for (int i = 0; i < columns; ++i) {
                const QVariant v = q.value(i);
                if (v.isNull()) {
                    stream.append('N');
                } else {
                    const QByteArray text = v.toString().toUtf8();
                    addBytes('T', text.constData(), text.size());
                }
            }
        }
    }
    result.digest = QCryptographicHash::hash(stream, QCryptographicHash::Sha1);
    return result;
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

QString nameOrder(Engine engine, const QString& column)
{
    if (engine == Engine::PostgreSQL)
        return QStringLiteral("LOWER(%1)").arg(column);
    return QStringLiteral("%1(%2)").arg(QLatin1String(kNameFold), column);
}

QString nameOrder(const QSqlDatabase& database, const QString& column)
{
    return nameOrder(engineOf(database), column);
}

QString nameEquals(const QSqlDatabase& database, const QString& column)
{
    const Engine engine = engineOf(database);
    return QStringLiteral("%1 = %2")
        .arg(nameOrder(engine, QStringLiteral("RTRIM(%1)").arg(column)), nameOrder(engine, QStringLiteral("RTRIM(?)")));
}

QString likeInsensitive(const QSqlDatabase& database, const QString& column)
{
    // PostgreSQL reads a backslash in a pattern as an escape unless it is told there is none;
    // SQLite has none unless told, and refuses an empty one. (SQLite's LIKE ignores the case of
    // ASCII letters itself; both sides are lowered already.)
    const Engine engine = engineOf(database);
    const QString like = QStringLiteral("%1 LIKE %2").arg(nameOrder(engine, column), nameOrder(engine, QStringLiteral("?")));
    return engine == Engine::PostgreSQL ? like + QStringLiteral(" ESCAPE ''") : like;
}

QString foldName(QStringView name)
{
    QString folded;
    folded.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        char32_t c = name[i].unicode();
        qsizetype units = 1;
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            units = 2;
        }
        const char32_t lower = lowerLetter(c);
        if (lower == c)
            folded.append(name.mid(i, units));
        else
            folded.append(QStringView(QChar::fromUcs4(lower)));
        i += units;
    }
    return folded;
}

int compareNameKeys(QStringView a, QStringView b)
{
    // UTF-16 writes the characters beyond U+FFFF with units (0xD800-0xDFFF) below those of
    // U+E000-U+FFFF; moved above them, the units compare as their characters' code points.
    const auto inOrder = [](char16_t unit) -> int {
        return unit >= 0xE000 ? unit - 0x800 : unit >= 0xD800 ? unit + 0x2000 : unit;
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i)
        if (a[i] != b[i])
            return inOrder(a[i].unicode()) - inOrder(b[i].unicode());
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::vector<QMetaType> columnTypes(const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    std::vector<QMetaType> types;
    types.reserve(static_cast<size_t>(record.count()));
    for (int i = 0; i < record.count(); ++i)
        types.push_back(record.field(i).metaType());
    // SQLite keeps dates as text: the declared type of the table column behind each result
    // column tells a date from a text that merely looks like one.
    const QSqlResult* result = query.result();
    const QVariant handle = result ? result->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return types;
    sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
    if (!statement)
        return types;
    for (int i = 0; i < record.count() && i < sqlite3_column_count(statement); ++i) {
        const char* declared = sqlite3_column_decltype(statement, i);
        if (!declared)
            continue;
        if (qstricmp(declared, "DATE") == 0)
            types[static_cast<size_t>(i)] = QMetaType::fromType<QDate>();
        else if (qstricmp(declared, "DATETIME") == 0)
            types[static_cast<size_t>(i)] = QMetaType::fromType<QDateTime>();
    }
    return types;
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

void closeConnection(const QString& connectionName)
{
    {
        QSqlDatabase database = QSqlDatabase::database(connectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    QMutexLocker lock(&g_filesMutex);
    openedFiles().remove(connectionName);
}

StatementHook setStatementHook(StatementHook hook)
{
    return std::exchange(statementHook(), std::move(hook));
}

}  // namespace db
