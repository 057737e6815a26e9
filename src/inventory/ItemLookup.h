#pragma once
// What the item browser reads: the quick search, one item's details, its stock per location,
// its vendors and its cross-sale lists, and the price calculator. Reading only; each throws
// db::DbError when the database fails.
#include "toolkit/EntryWindow.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace inventory {

// The thirteen columns of the search result, as texts: ID, Item, Description, InActive,
// Category, Landed Cost, Prev. Landed Cost, Distributor, Wholesale and Retail Price, Weight,
// Cubes, Reorder Point. NULL is empty, numbers plain.
const QStringList& searchHeaders();
// Active items (Inactive <> 1, NULL left out) whose name or description contains the text
// (case ignored; "%" and "_" act as wildcards), in the category when categoryId is given, by
// name.
QList<QStringList> searchItems(const QSqlDatabase& database, const QString& text, std::optional<qint64> categoryId);

// One item as the first tab shows it: every text as the box would take it (NULL is empty,
// numbers plain and unrounded).
struct ItemDetails {
    qint64 id = 0;
    QString name;
    std::optional<qint64> categoryId;  // nothing when NULL
    QString description;
    QString landedCost;
    QString landedCostPrev;
    QString distributorPrice;
    QString wholesalePrice;
    QString retailPrice;
    QString weight;
    QString cubes;
    QString reorderPoint;
    QString binLocation;
    QString width;
    QString height;
    QString depth;
    bool inactive = false;
    bool hasImageBlob = false;
    // Read for the item window only.
    QString factoryCost;
    QString warehousePrice;
    QString fobPrice;
    QString vendorPartNumber;
    QString vendor;
    QString image;
};
std::optional<ItemDetails> loadItemDetails(const QSqlDatabase& database, qint64 id);

// The item's stock rows: location name, quantity, spoken for, available, on order (NULL as
// 0, numbers plain), by location; and the total row (caption, the four sums as whole numbers).
QList<QStringList> stockRows(const QSqlDatabase& database, qint64 itemId);
QStringList stockTotalRow(const QList<QStringList>& rows);

// The item's vendors: name, part number, cost, "True"/"False", vendor ID; preferred first,
// then by vendor name.
QList<QStringList> vendorRows(const QSqlDatabase& database, qint64 itemId);

// The cross-sale lists: active items neither related to the item nor the item itself, and
// the related items (inactive ones too, the item itself never), each by name, shown as name,
// " -- ", description.
QList<toolkit::ListEntry> crossSaleCandidates(const QSqlDatabase& database, qint64 itemId);
QList<toolkit::ListEntry> crossSaleItems(const QSqlDatabase& database, qint64 itemId);

// Every active item as the cross-sale chooser offers it (name, " -- ", description), by name
// and ID, each with its name: read once by a window that shows one item after another, which
// leaves out the shown item and its related ones itself and keeps the list up to date with
// the items it saves.
struct OfferedItem {
    QString name;
    toolkit::ListEntry entry;
};
QList<OfferedItem> offeredItems(const QSqlDatabase& database);
// The offered item of this name, description and ID, and where it goes in such a list: by
// name without regard to case, then by ID, as the statement orders them.
OfferedItem offeredItem(const QString& name, const QString& description, qint64 id);
qsizetype offeredItemPlace(const QList<OfferedItem>& items, const OfferedItem& item);

// A price from the landed cost and a markup (a fraction): cost + cost x markup.
double markedUpPrice(double landedCost, double markup);

}  // namespace inventory
