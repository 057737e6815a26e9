// The native SQLite reader: a statement prepared and bound through the engine's own interface
// on the connection Qt's driver opened (readRows and digestRows then step it), so that many rows
// are read without a variant per value; the failure of a step told as the driver tells it, and
// the types of the result columns as the driver would give them.
#include "db/Internal.h"

#include <QSqlDriver>
#include <QSqlError>

namespace db::internal {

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

}  // namespace db::internal
