#pragma once
// Stock locations: loading one, saving it, and the location list. Plain functions over a
// connection; every one throws db::DbError when the database fails.
#include "parties/RowWriter.h"
#include "schema/Schema.h"
#include "toolkit/EntryWindow.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace parties {

struct Location {
    qint64 id = 0;  // 0: not stored yet
    QString name;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString zip;
};

// The location with that ID, or nothing when there is no such row. NULL texts read as empty.
std::optional<Location> loadLocation(const QSqlDatabase& database, qint64 id);

// The text columns a save writes with their values, for the width check.
QList<schema::FieldValue> textValues(const Location& location);

// Writes the location: the name exactly as typed, and each address text only when it is not
// empty (an empty one leaves the stored value, NULL on a new location). A new location
// (location.id 0) gets its ID in location.id. Names need not be unique.
SaveResult saveLocation(const QSqlDatabase& database, Location& location);

// Every location, by name.
QList<toolkit::ListEntry> locationList(const QSqlDatabase& database);

}  // namespace parties
