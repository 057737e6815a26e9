#include "parties/Locations.h"

#include "db/Database.h"

#include <QSqlQuery>

namespace parties {

namespace {

struct TextColumn {
    const char* column;
    QString Location::*field;
};
// The address texts, in the order a save writes them.
const TextColumn kAddress[] = {{"Address1", &Location::address1}, {"Address2", &Location::address2},
                               {"City", &Location::city},         {"State", &Location::state},
                               {"Zip", &Location::zip}};

}  // namespace

std::optional<Location> loadLocation(const QSqlDatabase& database, qint64 id)
{
    QSqlQuery row = db::exec(database,
                             QStringLiteral("SELECT Name, Address1, Address2, City, State, Zip FROM Location WHERE ID = ?"),
                             {id});
    if (!row.next())
        return std::nullopt;
    Location l;
    l.id = id;
    l.name = db::toText(row.value(0));
    int i = 1;
    for (const TextColumn& t : kAddress)
        l.*t.field = db::toText(row.value(i++));
    return l;
}

QList<schema::FieldValue> textValues(const Location& location)
{
    QList<schema::FieldValue> values = {{QStringLiteral("Name"), location.name}};
    for (const TextColumn& t : kAddress)
        values.append({QLatin1String(t.column), location.*t.field});
    return values;
}

SaveResult saveLocation(const QSqlDatabase& database, Location& location)
{
    QList<ColumnValue> columns = {{QStringLiteral("Name"), location.name}};
    for (const TextColumn& t : kAddress)
        addWhenNotEmpty(columns, QLatin1String(t.column), location.*t.field);
    return writeRow(database, QStringLiteral("Location"), location.id, columns);
}

QList<toolkit::ListEntry> locationList(const QSqlDatabase& database)
{
    return toolkit::readList(database,
                           QStringLiteral("SELECT ID, Name FROM Location ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

}  // namespace parties
