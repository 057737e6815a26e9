#pragma once
// Kits: named lists of items. A kit is known by its name alone (compared the database's way:
// case and trailing blanks ignored); one Kit row says who created it and one KitItems row per
// member joins the name to an item, in the order the members were listed.
#include "toolkit/RecordFields.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace inventory {

// A kit's row of the Kit table, keyed by KitID.
struct Kit {
    qint64 id = 0;  // 0: not stored yet
    QString name;   // as typed
    toolkit::Entered<QDateTime> entered;
};

// The kit's fields: KitName (stored as typed) and the stamp of a new kit.
const toolkit::RecordFields<Kit>& kitFields();

// The text an item shows in the kit lists: its name, " -- " and its description.
QString kitEntryText(const QString& name, const QString& description);

// Every active item (Inactive = 0) as kitEntryText, by name.
QList<toolkit::ListEntry> activeItemEntries(const QSqlDatabase& database);

// Every kit name, in ascending order.
QStringList kitNames(const QSqlDatabase& database);

// The members of the kit of that name, by item name; a member whose item is gone shows
// " -- " with its ID. Empty for a name that is no kit and for a kit without members.
QList<toolkit::ListEntry> kitMembers(const QSqlDatabase& database, const QString& kitName);

// Saves the kit in one transaction: adds a Kit row (now, enteredBy) when the name has none,
// leaves an existing one unchanged, and rewrites the kit's KitItems rows to the members
// given, in their order, duplicates kept, under the kit's name as stored (whatever case and
// trailing blanks kitName has). The caller checks the width first.
void saveKit(const QSqlDatabase& database, const QString& kitName, const QList<qint64>& memberIds,
             const QString& enteredBy, const QDateTime& now = QDateTime::currentDateTime());

// Deletes the Kit and KitItems rows of the name, in one transaction.
void deleteKit(const QSqlDatabase& database, const QString& kitName);

}  // namespace inventory
