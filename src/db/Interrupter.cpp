// What a reader thread needs of the connection it reads beside: the connection's twin (the
// settings for opening a second connection to the same file, or the same server, user and
// search path) and the interrupter that stops a connection's statement from another thread
// (sqlite3_interrupt, or a libpq cancel request).
#include "db/Internal.h"

#include <QRegularExpression>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace db {

using namespace internal;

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

QSqlDatabase ConnectionTwin::open(const QString& connectionName, int cacheKiB) const
{
    QSqlDatabase database = openConnection(m_settings, connectionName);
    if (m_settings.engine == Engine::SQLite && cacheKiB > 0)
        exec(database, QStringLiteral("PRAGMA cache_size = -%1").arg(cacheKiB));
    if (!m_searchPath.isEmpty())
        exec(database, QStringLiteral("SELECT set_config('search_path', ?, false)"), {m_searchPath});
    return database;
}

void ConnectionTwin::close(const QString& connectionName)
{
    closeConnection(connectionName);
#ifdef __GLIBC__
    // The cache's pages are freed with the connection, but the allocator would keep them for
    // the reader's thread, which is ending.
    malloc_trim(0);
#endif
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

}  // namespace db
