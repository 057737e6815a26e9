#pragma once
// Items: the basic record the item window keeps (name, description, default price, inactive
// flag), the item list, the delete, the rename that carries a new name into every line that
// copies it, and where an item's picture file lies. Plain functions over a connection; each
// throws db::DbError when the database fails.
#include "shell/toolkit/EntryWindow.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace inventory {

// One item as the item window shows and saves it.
struct ItemRecord {
    qint64 id = 0;        // 0: not stored yet
    QString name;         // as typed; stored without leading and trailing blanks
    QString description;  // as typed
    double price = 0;
    QString priceText;    // as loaded: the stored price as plain number text, empty for NULL
    bool inactive = false;
};

// The item with that ID, or nothing. NULL texts and a NULL price read as empty text, a NULL
// flag as not inactive.
std::optional<ItemRecord> loadItem(const QSqlDatabase& database, qint64 id);

enum class SaveResult {
    Inserted,
    Updated,
    Missing,  // the row of item.id no longer exists; nothing was written
};

// Writes Name, Description, Price and Inactive: a new row when item.id is 0 (stamped with
// today and enteredBy; item.id is set to the new ID), otherwise the row with that ID. The
// caller checks the widths first.
SaveResult saveItem(const QSqlDatabase& database, ItemRecord& item, const QString& enteredBy,
                    const QDate& today = QDate::currentDate());

// Deletes the Item row, and nothing that refers to it.
void deleteItem(const QSqlDatabase& database, qint64 id);

// Every item, inactive ones included, by name.
QList<shell::ListEntry> itemList(const QSqlDatabase& database);

// ---- Rename ----

// Does an item carry this name (compared the database's way: case and trailing blanks
// ignored)?
bool itemNameTaken(const QSqlDatabase& database, const QString& name);

// Gives the item the new name (stored as given) and writes it into every line that copies
// the item's name: OrderItemBC, OrderItems, PurchaseOrderItems and ShipmentItems through
// ItemID, OrderReqItems through its Item column. All six updates or none. Answers false,
// writing nothing, when no item has that ID.
bool renameItem(const QSqlDatabase& database, qint64 id, const QString& newName);

// ---- Pictures ----

// The picture file of an item: the stored Image value taken as a bare file name inside the
// data folder's "items" folder. Nothing (an empty text) for an empty value, a value with a
// folder part of either kind, "." or "..", an absolute path, a file that does not exist, or
// one whose real path (links followed) lies outside the items folder. dataPath is the data
// folder as configured, with or without a trailing separator of either kind.
QString itemPicturePath(const QString& dataPath, const QString& image);

}  // namespace inventory
