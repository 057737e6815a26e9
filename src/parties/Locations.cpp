/*
 * Names the Location columns once, in a field list that both load and save go through; only the
 * name list has SQL of its own.
 */
#include "parties/Locations.h"

#include "db/Database.h"

#include <QSqlQuery>

namespace parties {

const toolkit::RecordFields<Location>& locationFields()
{
    // Built on the first call and shared by every later one.
    static const toolkit::RecordFields<Location> fields("Location", {
        {"Name", &Location::name},
        {&Location::address, addressFields().savedWhenGiven()},
    });
    return fields;
}

std::optional<Location> loadLocation(const QSqlDatabase& database, qint64 id)
{
    return locationFields().load(database, id);
}

SaveResult saveLocation(const QSqlDatabase& database, Location& location)
{
    return locationFields().write(database, location, location.id);
}

QList<toolkit::ListEntry> locationList(const QSqlDatabase& database)
{
    // ID settles the order of locations with equal names.
    return toolkit::readList(database,
                           QStringLiteral("SELECT ID, Name FROM Location ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

}  // namespace parties
