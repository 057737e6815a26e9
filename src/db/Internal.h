#pragma once
// What the rooms of the database layer share among themselves and nothing outside it uses: the
// raising of failures, the running of a statement through Qt's driver, the check on the SQLite
// file, the name folding's registration, and the engines' own handles and readers (SQLite's
// native statements, libpq's results and stream). Included only by the layer's own sources; the
// rest of the program sees Database.h.
#include "db/Database.h"

#include <QSqlError>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace db::internal {

// Failures (Statements.cpp). A DbError of the text, every password of the session scrubbed.
[[noreturn]] void fail(const QString& text, FailureKind kind = FailureKind::Other);
// A driver's failure: a sentence the user can act on for its kind (else `otherwise`), then the
// driver's text as detail.
[[noreturn]] void failWith(const QString& otherwise, const QSqlError& error, bool sqlite);
// A password to scrub from every failure's text from now on.
void addSecret(const QString& secret);

// Statements (Statements.cpp).
void callStatementHook(const QString& sql);
// A value as the layer binds it: a moment as the workstation's wall time, without a zone.
QVariant boundValue(const QVariant& value);
// A statement run through Qt's driver with its values checked and bound. Throws DbError.
QSqlQuery run(const QSqlDatabase& database, const QString& sql, const QVariantList& params, bool forwardOnly);

// Connections (Connection.cpp): refuses, writing nothing, when the SQLite file of the
// connection was deleted or replaced. Throws DbError.
void refuseReplacedFile(const QSqlDatabase& database);

// The dialect (Dialect.cpp): registers kNameFold on a SQLite connection; false when it cannot.
bool registerNameFold(const QSqlDatabase& database);

// The native SQLite reader (SqliteReader.cpp).
sqlite3* sqliteHandle(const QSqlDatabase& database);
sqlite3_stmt* prepareNative(const QSqlDatabase& database, const QString& sql, const QVariantList& params);
void finishNative(sqlite3_stmt* statement, int rc);
QMetaType declaredType(sqlite3_stmt* statement, int i);
struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// The native PostgreSQL reader (PgReader.cpp).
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
PGconn* pgHandle(const QSqlDatabase& database);
QMetaType pgMetaType(Oid type);
QVariant pgValue(const PGresult* result, int row, int i, QMetaType type);
// Reads a statement's rows streamed straight through libpq. False, with nothing read, for
// another engine, or when the server refuses the statement as written (the caller then reads
// it through the driver). Throws DbError.
bool readStreaming(const QSqlDatabase& database, const QString& sql, const QVariantList& params,
                   const std::function<void(const RowView&)>& row);

}  // namespace db::internal
