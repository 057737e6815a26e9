// Rows read where they lie: readRows chooses the way for the engine and the fetch (the native
// SQLite reader, the libpq stream, or Qt's driver with the result read in place on PostgreSQL)
// and hands each row over as a RowView; the lists of a key and a text read through it; and the
// kinds of a result's columns (columnTypes), dates told apart on SQLite by the declared type.
#include "db/Internal.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <charconv>

namespace db {

using namespace internal;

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

}  // namespace db
