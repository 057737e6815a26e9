#pragma once
// Stock locations: loading one, saving it, and the location list. Plain functions over a
// connection; every one throws db::DbError when the database fails.
#include "parties/Address.h"
#include "toolkit/RecordFields.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace parties {

struct Location {
    qint64 id = 0;  // 0: not stored yet
    QString name;
    Address address;
};

// The location's fields: Name (stored exactly as typed), then the address, each text
// of which a save writes only when it is not empty (an empty one leaves the stored value, NULL
// on a new location).
const toolkit::RecordFields<Location>& locationFields();

// The location with that ID, or nothing when there is no such row. NULL texts read as empty.
std::optional<Location> loadLocation(const QSqlDatabase& database, qint64 id);

using toolkit::SaveResult;

// Writes the location's fields. A new location (location.id 0) gets its ID in location.id.
// Names need not be unique.
SaveResult saveLocation(const QSqlDatabase& database, Location& location);

// Every location, by name.
QList<toolkit::ListEntry> locationList(const QSqlDatabase& database);

}  // namespace parties
