#pragma once
// Items: the record the item window keeps (its information and the further columns of its
// "Details" page) with its vendors and cross-sale items, the item list, the delete, the rename
// that carries a new name into every line that copies it, and where an item's picture file
// lies. Plain functions over a connection; each throws db::DbError when the database fails.
#include "toolkit/PicturePath.h"
#include "toolkit/RecordFields.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace inventory {

// One item as the item window shows and saves it: its information and its "Details" page.
struct ItemRecord {
    qint64 id = 0;  // 0: not stored yet
    QString name;   // as typed; stored without leading and trailing blanks
    QString description;
    std::optional<double> price;  // NULL reads as nothing; nothing is stored as 0
    bool inactive = false;
    qint64 categoryId = 0;  // 0: none (NULL)
    // The costs, prices and measures: NULL where not given. The landed cost is written apart
    // (ItemExtras::landedCostChanged), and a new one moves the stored one to the previous
    // landed cost, which is only read.
    std::optional<double> factoryCost, landedCost, landedCostPrev;
    std::optional<double> distributorPrice, wholesalePrice, retailPrice, warehousePrice, fobPrice;
    std::optional<double> weight, cubes;
    std::optional<int> reorderPoint;
    QString vendorPartNumber;
    // The item's own vendor, a copy of the vendor's name (the purchase order window's kits
    // bring the members of the order's vendor): written apart (ItemExtras::vendorChanged).
    QString vendor;
    QString width, height, depth, binLocation;
    QString image;  // the picture's file name; written apart (ItemExtras::imageChanged)
    toolkit::Entered<QDate> entered;  // written with a new item only
};

// The item's fields, in the order of the statements: Name (stored without the blanks around
// it), Description, Price (nothing stored as 0), Inactive, CategoryID (NULL for none), the
// costs and prices, Weight and Cubes (NULL where not given), ReorderPoint (a whole number,
// NULL where not given), the texts of the "Details" page (as typed, never NULL), and the stamp
// of a new item. LandedCost, Vendor and Image are read and checked with them and written apart
// (saveItem), LandedCostPrev is only read.
const toolkit::RecordFields<ItemRecord>& itemFields();

// The item with that ID, or nothing.
std::optional<ItemRecord> loadItem(const QSqlDatabase& database, qint64 id);

enum class SaveResult {
    Inserted,
    Updated,
    Missing,  // the row of item.id no longer exists; nothing was written
};

// One vendor the item is bought from, as the item window saves it.
struct ItemVendorRow {
    qint64 vendorId = 0;
    QString partNumber;  // as typed
    double cost = 0;
    bool preferred = false;
};

// What a save of an item writes beside its fields: the fields written apart when they changed,
// the item's vendors and the items offered with it.
struct ItemExtras {
    // The vendor is written only when another one was chosen, so a name the list no longer
    // holds stays.
    bool vendorChanged = false;
    // The landed cost is written only when the user changed it; the value stored until then
    // becomes the previous landed cost, as a purchase order's update does.
    bool landedCostChanged = false;
    // The picture is written only when its file name changed: the name and the file's bytes
    // (an empty name clears both).
    bool imageChanged = false;
    QByteArray imageBlob;
    // The vendors, one row each (the caller refuses a second row of one vendor), and the
    // items offered with this one.
    QList<ItemVendorRow> vendors;
    QList<qint64> crossSaleItems;
};

// Writes the item's fields, those written apart as the extras say, and the item's ItemVendor
// and ItemCrossSale rows replaced by those given, all in one transaction: a new row when
// item.id is 0 (stamped with today and enteredBy; item.id is set to the new ID), otherwise the
// row with that ID. The caller checks the widths and the numbers first.
SaveResult saveItem(const QSqlDatabase& database, ItemRecord& item, const ItemExtras& extras, const QString& enteredBy,
                    const QDate& today = QDate::currentDate());

// Deletes the Item row, and nothing that refers to it.
void deleteItem(const QSqlDatabase& database, qint64 id);

// Every item, inactive ones included, by name.
QList<toolkit::ListEntry> itemList(const QSqlDatabase& database);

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

// The picture file of an item (the rule lives in the toolkit, where the report engine finds
// it too).
using toolkit::itemPicturePath;

}  // namespace inventory
