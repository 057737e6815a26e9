#pragma once
// The benchmarks' data written in bulk: the rows of a few tables, added one by one as the
// generator makes them and written as fast as each engine takes them, inside the caller's
// transaction.
//
// On SQLite each table's rows go through one INSERT prepared once on the engine's own
// interface, the values bound as Qt's driver binds them. On PostgreSQL they are written as the
// text of COPY ... FROM STDIN and sent on the connection's libpq handle whenever a megabyte of
// a table has gathered, and at the end; into a table empty at the start the rows are written
// frozen (COPY FREEZE after emptying it again in the transaction), as the server's own upkeep
// leaves the rows of a database in use, so that index-only reads need not visit the table.
// The tables' own indexes (all but their primary keys) are dropped at the start and made again
// at the end, each sorted once instead of growing row by row. The rows are those that one
// INSERT per row with the same values would write.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace benchsupport {

class BulkLoad {
public:
    class Table {
    public:
        virtual ~Table() = default;
        // Adds a row: a value for each column, in order. Throws db::DbError.
        virtual void operator()(const QVariantList& values) = 0;
        qint64 rows() const { return m_rows; }
        // Writes what is gathered. Throws db::DbError.
        virtual void flush() {}

    protected:
        qint64 m_rows = 0;
    };

    // Begins the load of the tables, inside a transaction the caller has opened on the
    // connection (with the write lock) and commits after finish(). Throws db::DbError.
    BulkLoad(const QSqlDatabase& database, const QStringList& tables);
    ~BulkLoad();
    BulkLoad(const BulkLoad&) = delete;
    BulkLoad& operator=(const BulkLoad&) = delete;

    // The writer of one of the load's tables, for the columns listed as after the table's name
    // in an INSERT ("ID, Name, City").
    Table& table(const QString& name, const QString& columns);

    // Writes every row still gathered and makes the indexes again. Throws db::DbError.
    void finish();

private:
    QSqlDatabase m_database;
    QStringList m_tables;
    QStringList m_frozen;           // PostgreSQL: the tables written frozen
    QStringList m_indexStatements;  // the indexes dropped, to be made again
    QString m_cacheSize;            // SQLite: the page cache's size before the load
    QList<std::shared_ptr<Table>> m_writers;
};

}  // namespace benchsupport
