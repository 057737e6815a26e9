/*
 * Fills tables through the engines' own C interfaces, a prepared sqlite3 statement or libpq's
 * COPY, on the connection that Qt has opened. Constructing a BulkLoad saves and drops the indexes
 * of its tables; table() then gives a writer that takes one row per call, and finish() sends the
 * rows still buffered and makes the indexes again. Call finish() after the last row, because the
 * destructor does neither. On PostgreSQL the whole load belongs in one transaction, on which both
 * the frozen COPY and SET LOCAL depend.
 */
#include "support/BulkLoad.h"

#include "db/Database.h"
#include "schema/Schema.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <vector>

namespace benchsupport {

namespace {

db::DbError loadError(const QString& table, const QString& why)
{
    return db::DbError(QStringLiteral("Cannot write the rows of %1: %2").arg(table, why).toStdString());
}

// The handles of Qt's drivers, as they name their types.
sqlite3* sqliteHandle(const QSqlDatabase& database)
{
    const QVariant handle = database.driver()->handle();
    // The type name is compared before the cast, since the variant's data is read as a raw
    // pointer. The variant holds the handle itself, so its data is a pointer to that pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw db::DbError("The SQLite connection gives no handle of the engine");
    return *static_cast<sqlite3* const*>(handle.constData());
}

PGconn* pgHandle(const QSqlDatabase& database)
{
    const QVariant handle = database.driver()->handle();
    // Both spellings are accepted: pg_conn is the struct and PGconn its typedef.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        throw db::DbError("The PostgreSQL connection gives no libpq handle");
    return *static_cast<PGconn* const*>(handle.constData());
}

// The shortest text of a number that reads back as it, as the streamed reading sends numbers.
void appendNumber(QByteArray& out, double value)
{
    // The longest shortest form of a double has 24 characters, as in -2.2250738585072014e-308.
    // to_chars writes no terminating zero, so the length comes from the returned end.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr - text);
}

// One INSERT prepared once, its values bound as Qt's SQLite driver binds them: whole numbers
// and flags as integers, other numbers as reals, dates as their ISO text, bytes as a blob,
// everything else as its text.
class SQLiteTable final : public BulkLoad::Table {
public:
    SQLiteTable(const QSqlDatabase& database, const QString& table, const QStringList& columns) : m_table(table)
    {
        // Two columns A and B give "(A,B) VALUES (?,?)".
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(schema::sqlName(table), columns.join(u','),
                                     QStringList(columns.size(), QStringLiteral("?")).join(u','));
        sqlite3* handle = sqliteHandle(database);
        // A failed prepare leaves the statement null, so there is nothing to finalize although the
        // destructor does not run after this throw.
        if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &m_statement, nullptr) != SQLITE_OK)
            throw loadError(table, QString::fromUtf8(sqlite3_errmsg(handle)));
        m_columns = int(columns.size());
        m_texts.resize(size_t(m_columns));
    }
    ~SQLiteTable() override { sqlite3_finalize(m_statement); }

    void operator()(const QVariantList& values) override
    {
        // A short row must be refused: resetting a statement keeps its bindings, so the missing
        // columns would repeat the previous row's values.
        if (values.size() != m_columns)
            throw loadError(m_table, QStringLiteral("%1 values for %2 columns").arg(values.size()).arg(m_columns));
        // SQLite numbers parameters from 1, the list from 0.
        for (int i = 0; i < m_columns; ++i)
            bind(i + 1, values[i]);
        const int rc = sqlite3_step(m_statement);
        // Reset before the result is checked, so the statement can be bound again whether or not
        // the step failed.
        sqlite3_reset(m_statement);
        if (rc != SQLITE_DONE)
            throw loadError(m_table, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement))));
        ++m_rows;
    }

private:
    void bind(int i, const QVariant& value)
    {
        int rc = SQLITE_OK;
        // Tested before the type, because a null variant can still carry one.
        if (value.isNull()) {
            rc = sqlite3_bind_null(m_statement, i);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(m_statement, i, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_statement, i, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                // SQLite copies the blob here, as the local bytes are gone at the end of this
                // block.
                rc = sqlite3_bind_blob(m_statement, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                // In the database's own encoding, held until the value is bound again.
                QByteArray& text = m_texts[size_t(i - 1)];
                text = value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate).toLatin1()
                                                          : value.toString().toUtf8();
                // SQLite keeps only the pointer, which saves a copy. The text must therefore
                // outlive the step, so each column has its own buffer: parameter 3 uses
                // m_texts[2].
                rc = sqlite3_bind_text(m_statement, i, text.constData(), int(text.size()), SQLITE_STATIC);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw loadError(m_table, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement))));
    }

    QString m_table;
    sqlite3_stmt* m_statement = nullptr;
    int m_columns = 0;
    std::vector<QByteArray> m_texts;
};

// The rows as the text of COPY ... FROM STDIN: tab-separated values, \N for NULL, the
// backslash, tab, newline and carriage return of a text escaped; numbers in their shortest
// text, dates in ISO form, bytes in hex. Sent a megabyte at a time.
class PostgreSQLTable final : public BulkLoad::Table {
public:
    PostgreSQLTable(const QSqlDatabase& database, const QString& table, const QStringList& columns, bool frozen)
        : m_connection(pgHandle(database)), m_table(table), m_columns(int(columns.size()))
    {
        // PostgreSQL accepts FREEZE only for a table created or truncated in the current
        // transaction; the BulkLoad constructor truncates the tables it marks as frozen.
        m_copy = QStringLiteral("COPY %1 (%2) FROM STDIN%3")
                     .arg(schema::sqlName(table), columns.join(u','), frozen ? QStringLiteral(" WITH (FREEZE)") : QString())
                     .toUtf8();
    }

    void operator()(const QVariantList& values) override
    {
        if (values.size() != m_columns)
            throw loadError(m_table, QStringLiteral("%1 values for %2 columns").arg(values.size()).arg(m_columns));
        db::checkValues(values);
        for (int i = 0; i < m_columns; ++i) {
            if (i > 0)
                m_text += '\t';
            append(values[i]);
        }
        m_text += '\n';
        ++m_rows;
        // Checked after a whole row, so a batch never splits one and may exceed the limit by part
        // of a row.
        if (m_text.size() >= kBatchBytes)
            flush();
    }

    void flush() override
    {
        // finish() flushes writers that may have received no rows, or none since their last batch.
        if (m_text.isEmpty())
            return;
        // Each batch is a COPY command of its own; PQexec returns once the server is waiting for
        // data.
        PGresult* result = PQexec(m_connection, m_copy.constData());
        const bool copying = PQresultStatus(result) == PGRES_COPY_IN;
        PQclear(result);
        if (!copying)
            throw loadError(m_table, QString::fromUtf8(PQerrorMessage(m_connection)));
        const bool sent = PQputCopyData(m_connection, m_text.constData(), int(m_text.size())) == 1;
        // A message in place of null makes the server fail the COPY, so a partly sent batch is not
        // stored.
        const bool ended = PQputCopyEnd(m_connection, sent ? nullptr : "the rows were not sent") == 1;
        bool written = sent && ended;
        QString why = QString::fromUtf8(PQerrorMessage(m_connection));
        // Results are read until null even after a failure, since libpq accepts no new command
        // before that. An error from the server replaces the connection's earlier message.
        while (PGresult* end = PQgetResult(m_connection)) {
            if (PQresultStatus(end) != PGRES_COMMAND_OK) {
                written = false;
                why = QString::fromUtf8(PQresultErrorMessage(end));
            }
            PQclear(end);
        }
        if (!written)
            throw loadError(m_table, why);
        m_text.clear();
    }

private:
    static constexpr qsizetype kBatchBytes = 1 << 20;

    void append(const QVariant& value)
    {
        if (value.isNull()) {
            m_text += "\\N";
            return;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            m_text += QByteArray::number(value.toLongLong());
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            appendNumber(m_text, value.toDouble());
            return;
        case QMetaType::QDate:
            m_text += value.toDate().toString(Qt::ISODate).toLatin1();
            return;
        case QMetaType::QByteArray:
            // The source's four backslashes put two in the text, which COPY reads as one: bytes 01
            // and FF are sent as \\x01ff and arrive as the bytea input \x01ff.
            m_text += "\\\\x" + value.toByteArray().toHex();
            return;
        default:
            break;
        }
        const QByteArray text = value.toString().toUtf8();
        // Going byte by byte is enough, because the bytes of a multi-byte UTF-8 character are all
        // 0x80 or above and cannot match these escapes.
        for (const char c : text) {
            switch (c) {
            case '\\': m_text += "\\\\"; break;
            case '\t': m_text += "\\t"; break;
            case '\n': m_text += "\\n"; break;
            case '\r': m_text += "\\r"; break;
            default: m_text += c; break;
            }
        }
    }

    // Belongs to Qt's driver and is not closed here.
    PGconn* m_connection;
    QString m_table;
    int m_columns;
    QByteArray m_copy;
    QByteArray m_text;
};

}  // namespace

BulkLoad::BulkLoad(const QSqlDatabase& database, const QStringList& tables) : m_database(database), m_tables(tables)
{
    const bool sqlite = db::engineOf(database) == db::Engine::SQLite;
    // Indexes behind a primary key are left in place, as are those SQLite makes itself for
    // constraints, which have no SQL text and cannot be dropped.
    for (const QString& table : tables) {
        // The table's own indexes, kept to be made again after the rows.
        const QString indexes =
            sqlite ? QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                                    "AND tbl_name = ? COLLATE NOCASE")
                   : QStringLiteral("SELECT c.relname, pg_get_indexdef(c.oid) FROM pg_index x "
                                    "JOIN pg_class c ON c.oid = x.indexrelid "
                                    "WHERE x.indrelid = CAST(? AS regclass) AND NOT x.indisprimary");
        QStringList names;
        QSqlQuery found = db::exec(database, indexes, {schema::sqlName(table)});
        while (found.next()) {
            names << found.value(0).toString();
            m_indexStatements << found.value(1).toString();
        }
        // Ends the read before the drops, since SQLite refuses to drop an index while a query is
        // still active.
        found.finish();
        for (const QString& name : names)
            db::exec(database, QStringLiteral("DROP INDEX %1").arg(name));
        // Only tables found empty are marked, so the TRUNCATE below removes no rows.
        if (!sqlite && !db::exists(database, QStringLiteral("SELECT 1 FROM %1").arg(schema::sqlName(table))))
            m_frozen << table;
    }
    if (sqlite) {
        // A page cache large enough for the tables' growing ends and the sorts of their indexes.
        m_cacheSize = db::scalar(database, QStringLiteral("PRAGMA cache_size")).toString();
        // A negative size counts KiB, so this is 256 MiB. The old setting is kept for the
        // destructor, and stays empty on PostgreSQL.
        db::exec(database, QStringLiteral("PRAGMA cache_size = -262144"));
    } else if (!m_frozen.isEmpty()) {
        QStringList names;
        for (const QString& table : m_frozen)
            names << schema::sqlName(table);
        // One command names all the tables, because PostgreSQL refuses to truncate a table
        // referenced by a foreign key unless the referencing table is in the same command.
        db::exec(database, QStringLiteral("TRUNCATE %1").arg(names.join(QStringLiteral(", "))));
    }
}

BulkLoad::~BulkLoad()
{
    // Releases the prepared statements first; references returned by table() end here.
    m_writers.clear();
    if (!m_cacheSize.isEmpty() && m_database.isOpen()) {
        // An exception leaving a destructor would end the program, so a failed restore is ignored.
        try {
            db::exec(m_database, QStringLiteral("PRAGMA cache_size = %1").arg(m_cacheSize.toInt()));
        } catch (const db::DbError&) {
        }
    }
}

BulkLoad::Table& BulkLoad::table(const QString& name, const QString& columnList)
{
    QStringList columns;
    for (const QString& column : columnList.split(u','))
        columns << column.trimmed();
    // Only tables given to the constructor have had their indexes dropped and their emptiness
    // checked.
    if (!m_tables.contains(name))
        throw loadError(name, QStringLiteral("the table is not one of the load's"));
    if (db::engineOf(m_database) == db::Engine::SQLite)
        m_writers << std::make_shared<SQLiteTable>(m_database, name, columns);
    else
        m_writers << std::make_shared<PostgreSQLTable>(m_database, name, columns, m_frozen.contains(name));
    // The list holds pointers, so the reference stays valid as further writers are added.
    return *m_writers.last();
}

void BulkLoad::finish()
{
    for (const auto& writer : m_writers)
        writer->flush();
    // Gives the index builds more memory for sorting; the setting lapses when the transaction
    // ends.
    if (db::engineOf(m_database) == db::Engine::PostgreSQL)
        db::exec(m_database, QStringLiteral("SET LOCAL maintenance_work_mem = '256MB'"));
    // Runs after the last flush, so each index is built once over the full table. Duplicates under
    // a dropped unique index come to light here, not when the row is written.
    for (const QString& sql : m_indexStatements)
        db::exec(m_database, sql);
    // Cleared so that a second finish() does not try to create the same indexes again.
    m_indexStatements.clear();
}

}  // namespace benchsupport
