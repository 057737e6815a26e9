/*
 * Builds one INSERT or UPDATE from a list of columns and values, the ID deciding which. Column
 * names become part of the SQL text and values are bound, so both lists keep the same order.
 */
#include "parties/RowWriter.h"

#include <QStringList>

namespace parties {

void addWhenNotEmpty(QList<ColumnValue>& columns, const QString& column, const QString& text)
{
    if (!text.isEmpty())
        columns.append({column, text});
}

SaveResult writeRow(const QSqlDatabase& database, const QString& table, qint64& id, const QList<ColumnValue>& columns)
{
    QStringList names;
    QVariantList values;
    for (const ColumnValue& c : columns) {
        names << c.column;
        values << c.value;
    }
    if (id == 0) {
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, names.join(QStringLiteral(", ")),
                                     QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        id = db::insertReturningId(database, sql, values);
        return SaveResult::Inserted;
    }
    // Name and Notes give "SET Name = ?, Notes = ? WHERE ID = ?".
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(table, names.join(QStringLiteral(" = ?, ")));
    // Last, because the ID's placeholder ends the statement.
    values << id;
    const QSqlQuery update = db::exec(database, sql, values);
    return update.numRowsAffected() < 1 ? SaveResult::Missing : SaveResult::Updated;
}

}  // namespace parties
