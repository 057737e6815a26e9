#include "inventory/Items.h"

#include "db/Database.h"
#include "text/Numbers.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

namespace inventory {

std::optional<ItemRecord> loadItem(const QSqlDatabase& database, qint64 id)
{
    QSqlQuery row = db::exec(database, QStringLiteral("SELECT ID, Name, Description, Price, Inactive FROM Item WHERE ID = ?"), {id});
    if (!row.next())
        return std::nullopt;
    ItemRecord item;
    item.id = db::toId(row.value(0));
    item.name = db::toText(row.value(1));
    item.description = db::toText(row.value(2));
    item.priceText = text::columnText(row, 3);
    item.price = db::toNumber(row.value(3));
    item.inactive = db::toId(row.value(4)) != 0;
    return item;
}

namespace {

QVariant numberOrNull(const std::optional<double>& value)
{
    return value ? QVariant(*value) : db::nullNumber();
}

// Writes the four columns of the item window's first page: a new row, or the row of item.id.
// Answers false, writing nothing, when that row no longer exists.
bool writeItem(const QSqlDatabase& database, ItemRecord& item, const QString& enteredBy, const QDate& today)
{
    const QString name = item.name.trimmed();
    const QString description = item.description.isNull() ? QStringLiteral("") : item.description;
    const int inactive = item.inactive ? 1 : 0;
    if (item.id == 0) {
        item.id = db::insertReturningId(
            database,
            QStringLiteral("INSERT INTO Item (Name, Description, Price, Inactive, EnteredDate, EnteredBy) VALUES (?, ?, ?, ?, ?, ?)"),
            {name, description, item.price, inactive, today, enteredBy.isNull() ? QStringLiteral("") : enteredBy});
        return true;
    }
    const QSqlQuery update = db::exec(database,
                                      QStringLiteral("UPDATE Item SET Name = ?, Description = ?, Price = ?, Inactive = ? WHERE ID = ?"),
                                      {name, description, item.price, inactive, item.id});
    return update.numRowsAffected() >= 1;
}

void writeExtras(const QSqlDatabase& database, qint64 id, const ItemExtras& extras)
{
    const auto text = [](const QString& value) { return value.isNull() ? QStringLiteral("") : value; };
    db::exec(database,
             QStringLiteral("UPDATE Item SET CategoryID = ?, FactoryCost = ?, DistributorPrice = ?, WholesalePrice = ?, "
                            "RetailPrice = ?, WarehousePrice = ?, FOBPrice = ?, Weight = ?, Cubes = ?, ReorderPoint = ?, "
                            "VendorPartNumber = ?, Width = ?, Height = ?, Depth = ?, BinLocation = ? WHERE ID = ?"),
             {extras.categoryId ? QVariant(*extras.categoryId) : db::nullInt(), numberOrNull(extras.factoryCost),
              numberOrNull(extras.distributorPrice), numberOrNull(extras.wholesalePrice), numberOrNull(extras.retailPrice),
              numberOrNull(extras.warehousePrice), numberOrNull(extras.fobPrice), numberOrNull(extras.weight),
              numberOrNull(extras.cubes), extras.reorderPoint ? QVariant(*extras.reorderPoint) : db::nullInt(),
              text(extras.vendorPartNumber), text(extras.width), text(extras.height), text(extras.depth),
              text(extras.binLocation), id});
    if (extras.vendorChanged)
        db::exec(database, QStringLiteral("UPDATE Item SET Vendor = ? WHERE ID = ?"), {text(extras.vendor), id});
    if (extras.landedCostChanged)
        db::exec(database, QStringLiteral("UPDATE Item SET LandedCostPrev = LandedCost, LandedCost = ? WHERE ID = ?"),
                 {numberOrNull(extras.landedCost), id});
    if (extras.imageChanged) {
        const bool none = extras.image.isEmpty();
        db::exec(database, QStringLiteral("UPDATE Item SET Image = ?, ImageBlob = ? WHERE ID = ?"),
                 {none ? db::nullText() : QVariant(extras.image),
                  none ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(extras.imageBlob), id});
    }
    db::exec(database, QStringLiteral("DELETE FROM ItemVendor WHERE ItemID = ?"), {id});
    for (const ItemVendorRow& v : extras.vendors)
        db::exec(database, QStringLiteral("INSERT INTO ItemVendor (ItemID, VendorID, VendorPartNumber, Cost, Preferred) VALUES (?, ?, ?, ?, ?)"),
                 {id, v.vendorId, text(v.partNumber), v.cost, v.preferred ? 1 : 0});
    db::exec(database, QStringLiteral("DELETE FROM ItemCrossSale WHERE ItemID = ?"), {id});
    for (qint64 related : extras.crossSaleItems)
        db::exec(database, QStringLiteral("INSERT INTO ItemCrossSale (ItemID, CrossSaleItemID) VALUES (?, ?)"), {id, related});
}

SaveResult save(const QSqlDatabase& database, ItemRecord& item, const ItemExtras* extras, const QString& enteredBy, const QDate& today)
{
    const bool inserting = item.id == 0;
    ItemRecord written = item;
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    if (!writeItem(database, written, enteredBy, today))
        return SaveResult::Missing;
    if (extras)
        writeExtras(database, written.id, *extras);
    transaction.commit();
    item.id = written.id;  // only once it is stored
    return inserting ? SaveResult::Inserted : SaveResult::Updated;
}

}  // namespace

SaveResult saveItem(const QSqlDatabase& database, ItemRecord& item, const QString& enteredBy, const QDate& today)
{
    return save(database, item, nullptr, enteredBy, today);
}

SaveResult saveItem(const QSqlDatabase& database, ItemRecord& item, const ItemExtras& extras, const QString& enteredBy, const QDate& today)
{
    return save(database, item, &extras, enteredBy, today);
}

void deleteItem(const QSqlDatabase& database, qint64 id)
{
    db::exec(database, QStringLiteral("DELETE FROM Item WHERE ID = ?"), {id});
}

QList<toolkit::ListEntry> itemList(const QSqlDatabase& database)
{
    return toolkit::readList(database, QStringLiteral("SELECT ID, Name FROM Item ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

bool itemNameTaken(const QSqlDatabase& database, const QString& name)
{
    return db::exists(database, QStringLiteral("SELECT 1 FROM Item WHERE %1").arg(db::nameEquals(database, QStringLiteral("Name"))), {name});
}

bool renameItem(const QSqlDatabase& database, qint64 id, const QString& newName)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    if (!db::exists(database, QStringLiteral("SELECT 1 FROM Item WHERE ID = ?"), {id}))
        return false;
    // The item first, then the lines that copy its name, each reached through the item's key.
    static const char* const kUpdates[] = {
        "UPDATE Item SET Name = ? WHERE ID = ?",
        "UPDATE OrderItemBC SET ItemName = ? WHERE ItemID = ?",
        "UPDATE OrderItems SET ItemName = ? WHERE ItemID = ?",
        "UPDATE OrderReqItems SET ItemName = ? WHERE Item = ?",
        "UPDATE PurchaseOrderItems SET ItemName = ? WHERE ItemID = ?",
        "UPDATE ShipmentItems SET ItemName = ? WHERE ItemID = ?",
    };
    for (const char* sql : kUpdates)
        db::exec(database, QLatin1String(sql), {newName, id});
    transaction.commit();
    return true;
}

}  // namespace inventory
