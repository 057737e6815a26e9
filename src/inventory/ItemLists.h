#pragma once
// The two one-column pick lists of items: the item categories (ItemCategory) and the
// order-line statuses (ItemStatus). A name is added or renamed; nothing is deleted.
#include "toolkit/EntryWindow.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace inventory {

enum class NameList { Category, Status };

// The table of a list: "ItemCategory" or "ItemStatus".
QString tableOf(NameList list);

// Every row of the list, by name.
QList<toolkit::ListEntry> names(const QSqlDatabase& database, NameList list);

// The name of the row with that ID; nothing when the row is gone.
std::optional<QString> nameOf(const QSqlDatabase& database, NameList list, qint64 id);

// Stores the name without leading and trailing blanks: a new row when id is 0 (id is set to
// the new ID), otherwise the row with that ID. Answers false, writing nothing, when that row
// no longer exists. The caller checks the width first.
bool saveName(const QSqlDatabase& database, NameList list, qint64& id, const QString& name);

}  // namespace inventory
