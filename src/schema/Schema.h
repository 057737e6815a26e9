#pragma once
// The database schema of the whole system, written once as data: the tables, their columns
// with kind and width, and the indexes. The DDL of both engines, the set-up rows, the width
// checks of the entry windows and the per-connection work tables all come from here.
#include "db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace schema {

// 1: the first schema. 2: the primary keys of the line, counter and link tables, and of
// Permission and SalesType. 3: the index of the customer list's order. 4: the indexes the
// navigators read in their order: each customer's orders with the order navigator's columns,
// and the vendors and items by name. 5 (kNameKeyVersion): on SQLite the name indexes of
// customers, vendors and items keyed by the program's own case folding (db::nameOrder), made
// again. 6: each customer's shipments and invoices with the shipment and invoice navigators'
// columns, and each customer's orders by ID with their numbers.
constexpr int kNameKeyVersion = 5;
constexpr int kVersion = 6;

enum class Kind {
    Identity,  // whole number the database assigns, never reused
    Integer,   // whole number (64-bit)
    Money,     // currency amount, kept to four decimals
    Quantity,  // number of units, kept as given
    Number,    // floating number
    Date,      // calendar date
    DateTime,  // date and time ("now")
    Flag,      // 0 or 1
    Text,      // text; width 0 = no width fixed
    Bytes,     // binary (a picture)
};

// The numbers a column takes beyond what its kind holds, declared with the column in the
// schema text after its kind: "[0,100]" from 0 to 100, "[0,1)" from 0 up to but not including 1.
struct Range {
    double low = 0;
    double high = 0;
    bool lowIncluded = true;
    bool highIncluded = true;
    bool holds(double value) const;
};

struct Column {
    QString name;
    Kind kind = Kind::Text;
    int width = 0;  // text columns only; 0 = no limit
    std::optional<Range> range;  // number columns only; none: what the kind holds

    // A rate held as a fraction (a number column ranging from 0 to 1): shown as a percent, and
    // typed as one ("8.25%") or as the fraction ("0.0825").
    bool holdsFraction() const;
};

struct Table {
    QString name;
    QList<Column> columns;
    QStringList key;             // primary key columns (empty: none, or the identity column)
    QList<QStringList> indexes;  // each a list of columns
    bool work = false;           // per-connection work table (temporary)

    const Column* column(const QString& name) const;  // case-insensitive
};

// Every permanent table, in creation order.
const QList<Table>& tables();
// The work tables that report runs fill; created per connection as temporary tables.
const QList<Table>& workTables();
// A table by name (case-insensitive), permanent or work; nullptr when unknown.
const Table* findTable(const QString& name);

// The name as it must appear in a statement ("User" is quoted on both engines).
QString sqlName(const QString& tableName);

// DDL for the permanent schema on one engine: tables, indexes, the version table.
QStringList createStatements(db::Engine engine);
// DDL for one work table on one engine (CREATE TEMPORARY TABLE IF NOT EXISTS ...).
QString createWorkTableStatement(const Table& table, db::Engine engine);

// True when the database already holds the schema (the version table exists).
bool hasSchema(const QSqlDatabase& database);
int storedVersion(const QSqlDatabase& database);

// Creates the schema and the set-up rows in one transaction. Throws db::DbError.
void createSchema(const QSqlDatabase& database);
// Brings a database of an older schema version up to kVersion, in one transaction; returns
// the version it found. A database that holds rows the newer schema refuses (two rows with
// the same key, or a key column left empty) is refused with a message naming the table, and
// nothing is changed. Throws db::DbError.
int upgradeSchema(const QSqlDatabase& database);
// Makes sure the connection has its own empty-or-filled copy of a work table.
void ensureWorkTable(const QSqlDatabase& database, const QString& name);

// The permission names every database carries, spelled as the checks ask for them.
const QStringList& permissionNames();
// The user types the user window offers.
const QStringList& userTypeNames();

// A value and the column it goes to, for the width check of a save.
struct FieldValue {
    QString column;
    QString value;
};
// The length of a text as the database counts it for a text column's width: in characters
// (Unicode code points, as PostgreSQL's VARCHAR(n) counts them), so a character outside the
// 16-bit range, such as an emoji, counts once.
int characterCount(QStringView text);
// The first count characters of a text, counted as characterCount counts them: a character
// outside the 16-bit range is kept or left out whole, never cut in half.
QString leftCharacters(const QString& text, int count);
// The first value longer than its column allows, or nullptr when all fit.
const FieldValue* firstTooLong(const QString& table, const QList<FieldValue>& values);

// A number and the column it goes to, for the range check of a save.
struct NumberValue {
    QString column;
    double value = 0.0;
};
// Does a column of this kind hold the number, on both engines alike? Money and quantities:
// what NUMERIC(19,4) holds, less than 10^15 either way (SQLite's REAL is held to the same);
// whole numbers: a whole number in 32 bits (a fraction would be rounded on PostgreSQL and kept
// on SQLite); floating numbers: any finite number. Other kinds hold no number.
bool holdsNumber(Kind kind, double value);
// Does the column take the number: its kind holds it, and it lies within the column's
// declared range?
bool holdsNumber(const Column& column, double value);
// The first number its column does not take, or nullptr when all fit.
const NumberValue* firstOutOfRange(const QString& table, const QList<NumberValue>& values);

}  // namespace schema
