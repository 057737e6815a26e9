// The native PostgreSQL reader (libpq): the types and values of a result read in the server's
// text form as Qt's driver would give them, and a long result streamed straight through libpq,
// one row a result, with its placeholders numbered and its values sent as text; a reading
// stopped half-way cancels the statement and takes what is left.
#include "db/Internal.h"

#include <QSqlDriver>
#include <QSqlError>

#include <charconv>
#include <cmath>

namespace db {

using namespace internal;

namespace internal {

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

}  // namespace internal

namespace {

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

namespace internal {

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

}  // namespace internal

}  // namespace db
