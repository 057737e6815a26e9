#pragma once
// Writing one row of a table with an identity ID from the values of an entry window: a new
// row when the ID is 0, otherwise the row with that ID. The vendor, location and terms saves
// leave out an optional text whose box is empty, so that emptying a box never erases what is
// stored (a new row keeps NULL there).
#include "db/Database.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace parties {

enum class SaveResult {
    Inserted,
    Updated,
    Missing,  // the row of the ID no longer exists; nothing was written
};

// One column of a save and the value bound for it.
struct ColumnValue {
    QString column;
    QVariant value;
};

// Adds the column to the save only when its text is not empty.
void addWhenNotEmpty(QList<ColumnValue>& columns, const QString& column, const QString& text);

// Inserts the columns as a new row when id is 0 (id is then set to the new row's ID), or
// updates them in the row with that ID. One statement. Throws db::DbError.
SaveResult writeRow(const QSqlDatabase& database, const QString& table, qint64& id, const QList<ColumnValue>& columns);

}  // namespace parties
