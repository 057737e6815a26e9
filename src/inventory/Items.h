#pragma once
// Items: the basic record the item window keeps (name, description, default price, inactive
// flag), the item list, the delete, the rename that carries a new name into every line that
// copies it, and where an item's picture file lies. Plain functions over a connection; each
// throws db::DbError when the database fails.
#include "toolkit/EntryWindow.h"
#include "toolkit/PicturePath.h"

#include <QByteArray>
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

// One vendor the item is bought from, as the item window saves it.
struct ItemVendorRow {
    qint64 vendorId = 0;
    QString partNumber;  // as typed
    double cost = 0;
    bool preferred = false;
};

// The rest of an item, on the item window's further pages. Numbers without a value (an empty
// box) are stored as NULL; texts as typed.
struct ItemExtras {
    std::optional<qint64> categoryId;
    std::optional<double> factoryCost;
    std::optional<double> distributorPrice;
    std::optional<double> wholesalePrice;
    std::optional<double> retailPrice;
    std::optional<double> warehousePrice;
    std::optional<double> fobPrice;
    std::optional<double> weight;
    std::optional<double> cubes;
    std::optional<qint64> reorderPoint;  // within the 32-bit range: the caller checks
    QString vendorPartNumber;
    // The item's own vendor, a copy of the vendor's name (the purchase order window's kits
    // bring the members of the order's vendor): written only when another one was chosen.
    bool vendorChanged = false;
    QString vendor;
    QString width;
    QString height;
    QString depth;
    QString binLocation;
    // The landed cost is written only when the user changed it; the value stored until then
    // becomes the previous landed cost, as a purchase order's update does.
    bool landedCostChanged = false;
    std::optional<double> landedCost;
    // The picture is written only when its file name changed: the name and the file's bytes
    // (an empty name clears both).
    bool imageChanged = false;
    QString image;
    QByteArray imageBlob;
    // The vendors, one row each (the caller refuses a second row of one vendor), and the
    // items offered with this one.
    QList<ItemVendorRow> vendors;
    QList<qint64> crossSaleItems;
};

// saveItem, and with it the extras: the further columns, and the item's ItemVendor and
// ItemCrossSale rows replaced by those given, all in the one transaction. The caller checks
// the widths first.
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
