/*
 * Reads and writes both name tables with one set of queries. tableOf() puts the table name into
 * the SQL text, because it cannot be a bound parameter; names and IDs are bound.
 */
#include "inventory/ItemLists.h"

#include "db/Database.h"

#include <QSqlQuery>

namespace inventory {

QString tableOf(NameList list)
{
    return list == NameList::Category ? QStringLiteral("ItemCategory") : QStringLiteral("ItemStatus");
}

QList<toolkit::ListEntry> names(const QSqlDatabase& database, NameList list)
{
    return toolkit::readList(database,
                           QStringLiteral("SELECT ID, Name FROM %1 ORDER BY %2, ID").arg(tableOf(list), db::nameOrder(database, QStringLiteral("Name"))));
}

std::optional<QString> nameOf(const QSqlDatabase& database, NameList list, qint64 id)
{
    QSqlQuery row = db::exec(database, QStringLiteral("SELECT Name FROM %1 WHERE ID = ?").arg(tableOf(list)), {id});
    if (!row.next())
        return std::nullopt;
    return db::toText(row.value(0));
}

bool saveName(const QSqlDatabase& database, NameList list, qint64& id, const QString& name)
{
    // Qt binds a null string as SQL NULL, so a null name is stored as an empty text instead.
    const QString stored = name.trimmed().isNull() ? QStringLiteral("") : name.trimmed();
    if (id == 0) {
        id = db::insertReturningId(database, QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(tableOf(list)), {stored});
        return true;
    }
    // PostgreSQL and SQLite count matched rows, so saving an unchanged name still answers true.
    return db::exec(database, QStringLiteral("UPDATE %1 SET Name = ? WHERE ID = ?").arg(tableOf(list)), {stored, id})
               .numRowsAffected()
           > 0;
}

}  // namespace inventory
