// Connections: the connection string read into settings, a connection opened on either engine
// (on SQLite with the name folding registered and the file it opened remembered by device and
// inode) and closed again, and the checks on that file: deleted or replaced under the program,
// or not writable.
#include "db/Internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlError>

#include <sys/stat.h>

namespace db {

using namespace internal;

namespace {

// The file each SQLite connection opened (device and inode), by connection name.
struct FileIdentity {
    // Absolute, so that a later change of the working directory cannot make the check look at
    // another file.
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
};

// Guards openedFiles, since connections may be opened and closed in several threads.
QMutex g_filesMutex;

// Takes no lock itself: the caller holds g_filesMutex for as long as it uses the reference or an
// iterator from it. Being a local static, the table is built on first use.
QHash<QString, FileIdentity>& openedFiles()
{
    static QHash<QString, FileIdentity> files;
    return files;
}

// Splits on semicolons outside double quotes.
QStringList splitParts(const QString& text)
{
    QStringList parts;
    QString cur;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"') {
            // The quotes stay in the part, for unquote to strip later: Password="a;b";Timeout=5
            // gives the parts Password="a;b" and Timeout=5.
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
    // The last part is added even when empty, so a text ending in a semicolon yields an empty
    // part, which parseConnectionString skips.
    parts << cur;
    return parts;
}

// Trims the blanks outside the quotes and then removes one surrounding pair, so blanks inside
// quotes survive. The length test keeps a lone quote from counting as both the opening and the
// closing one.
QString unquote(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

}  // namespace

// Reads the parts from left to right, so a key given twice keeps its last value. Keys and driver
// names are matched without regard to case; a driver and a database are required, and the rest
// keep the defaults of ConnectionSettings.
ConnectionSettings parseConnectionString(const QString& text)
{
    ConnectionSettings s;
    bool haveDriver = false;
    bool afterPassword = false;
    int index = 0;
    for (const QString& raw : splitParts(text)) {
        // Counted before blank parts are skipped, so that the number in a message is the part's
        // position in the text as written.
        ++index;
        if (raw.trimmed().isEmpty())
            continue;
        // Only the first equals sign divides the part, so a value may hold more of them. The test
        // below refuses both a missing sign (-1) and one with nothing before it (0).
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
        // With Password=ab;cd=ef the second part has the unknown key "cd", which belongs to the
        // password; this flag makes the message give only "part 2". A blank part in between leaves
        // the flag as it was.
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
    // Registered here as well, because the settings need not come from parseConnectionString:
    // ConnectionTwin fills them from an open connection.
    addSecret(s.password);
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    QSqlDatabase database;
    if (s.engine == Engine::SQLite) {
        // SQLite creates a missing file when it opens one, so ExistingOnly has to be checked
        // beforehand. In-memory and "file:" names are not plain paths and skip the check.
        const bool memory = s.database == u":memory:" || s.database.startsWith(u"file:");
        if (!memory && mode == OpenMode::ExistingOnly && !QFileInfo::exists(s.database))
            fail(QStringLiteral("The database file \"%1\" does not exist.").arg(s.database));
        database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(s.database);
        // Qt's SQLite driver takes milliseconds, so 30 seconds becomes 30000; connect_timeout
        // below takes seconds.
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(s.timeoutSeconds * 1000));
    } else {
        database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        database.setDatabaseName(s.database);
        // What the settings leave out is not set, so that libpq applies its own defaults.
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
        // The error is copied before the handle goes, and the handle is reset before the name is
        // removed: Qt complains of a connection still in use while a copy of it exists.
        const QSqlError why = database.lastError();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        failWith(QStringLiteral("The database could not be opened."), why, s.engine == Engine::SQLite);
    }
    // SQLite keeps functions per connection, so each newly opened one needs the registration
    // again.
    if (s.engine == Engine::SQLite && !registerNameFold(database)) {
        // Without it no name could be compared, and no customer, vendor or item written.
        database.close();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        fail(QStringLiteral("The database could not be opened: the SQLite library the database driver uses does not "
                            "take the program's comparison of names."));
    }
    {
        // A reused name may still carry the file of its former connection; left there, it would be
        // checked in place of the new database.
        QMutexLocker lock(&g_filesMutex);
        openedFiles().remove(name);
    }
    if (s.engine == Engine::SQLite && s.database != u":memory:" && !s.database.startsWith(u"file:")) {
        struct stat st {};
        // Done after opening, when a newly created file exists. If it fails, no entry is made and
        // databaseFileReplaced answers false for this connection.
        if (::stat(QFile::encodeName(s.database).constData(), &st) == 0) {
            QMutexLocker lock(&g_filesMutex);
            openedFiles().insert(name, {QFileInfo(s.database).absoluteFilePath(), st.st_dev, st.st_ino});
        }
    }
    if (s.engine == Engine::SQLite) {
        // SQLite holds this setting per connection: declared foreign keys are not enforced on this
        // one.
        exec(database, QStringLiteral("PRAGMA foreign_keys = OFF"));
    } else {
        exec(database, QStringLiteral("SET client_min_messages TO WARNING"));
        // Dates come back as ISO text such as 2026-12-17, the form the readers parse; MDY settles
        // how the server reads an ambiguous input, 01/02/2026 being January 2.
        exec(database, QStringLiteral("SET datestyle TO ISO, MDY"));
    }
    return database;
}

// Whatever is not QPSQL counts as SQLite, an invalid connection included.
Engine engineOf(const QSqlDatabase& database)
{
    return database.driverName() == u"QPSQL" ? Engine::PostgreSQL : Engine::SQLite;
}

void closeConnection(const QString& connectionName)
{
    {
        // The inner block destroys this copy before removeDatabase runs; "false" keeps Qt from
        // opening a closed connection just to close it.
        QSqlDatabase database = QSqlDatabase::database(connectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    QMutexLocker lock(&g_filesMutex);
    openedFiles().remove(connectionName);
}

// Compares the file now at the remembered path with the one opened. A copy moved over the path has
// another inode and gives true; a file rewritten in place keeps its inode and gives false.
// Connections without an entry, such as PostgreSQL ones, give false.
bool databaseFileReplaced(const QSqlDatabase& database)
{
    FileIdentity opened;
    {
        QMutexLocker lock(&g_filesMutex);
        const auto it = openedFiles().constFind(database.connectionName());
        if (it == openedFiles().cend())
            return false;
        // Copied out so that the file system is asked without holding the lock.
        opened = *it;
    }
    struct stat now {};
    // Any failure to look the file up counts as replaced, not only a missing file.
    if (::stat(QFile::encodeName(opened.path).constData(), &now) != 0)
        return true;
    // Inode numbers are unique only within one device, so both are compared.
    return now.st_dev != opened.device || now.st_ino != opened.inode;
}

namespace internal {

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

}  // namespace internal

bool databaseFileReadOnly(const QSqlDatabase& database)
{
    if (engineOf(database) != Engine::SQLite)
        return false;
    QString path;
    {
        QMutexLocker lock(&g_filesMutex);
        // An unknown name yields a default entry, whose empty path is handled below.
        path = openedFiles().value(database.connectionName()).path;
    }
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    // The folder counts too, because SQLite creates its journal or write-ahead log beside the
    // database file.
    return !file.isWritable() || !QFileInfo(file.absolutePath()).isWritable();
}

}  // namespace db
