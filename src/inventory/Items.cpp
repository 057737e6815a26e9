/*
 * Reads and writes rows of the Item table through one shared field list, which serves the load as
 * well as the main write of a save. What that list leaves out of the write (vendor, landed cost,
 * picture) and the item's ItemVendor and ItemCrossSale rows have statements of their own, run
 * after the main write because they need the row's ID. Save and rename each run in a transaction
 * that commits only at the end, while the delete is a single statement.
 */
#include "inventory/Items.h"

#include "db/Database.h"

#include <QSqlQuery>

namespace inventory {

const toolkit::RecordFields<ItemRecord>& itemFields()
{
    using I = ItemRecord;
    // Built on the first call and shared from then on. Fields marked Apart are read with the
    // others but not written with them: writeChanged stores the vendor, landed cost and picture
    // when the extras say so, and the previous landed cost only ever takes over the stored landed
    // cost.
    static const toolkit::RecordFields<ItemRecord> fields("Item", {
        {"Name", &I::name, toolkit::Trimmed},
        {"Description", &I::description},
        {"Price", &I::price, toolkit::ZeroWhenAbsent},
        {"Inactive", &I::inactive},
        {"CategoryID", &I::categoryId},
        {"FactoryCost", &I::factoryCost},
        {"LandedCost", &I::landedCost, toolkit::Apart}, {"LandedCostPrev", &I::landedCostPrev, toolkit::Apart},
        {"DistributorPrice", &I::distributorPrice}, {"WholesalePrice", &I::wholesalePrice},
        {"RetailPrice", &I::retailPrice}, {"WarehousePrice", &I::warehousePrice}, {"FOBPrice", &I::fobPrice},
        {"Weight", &I::weight}, {"Cubes", &I::cubes},
        {"ReorderPoint", &I::reorderPoint},
        {"VendorPartNumber", &I::vendorPartNumber},
        {"Vendor", &I::vendor, toolkit::Apart},
        {"Width", &I::width}, {"Height", &I::height}, {"Depth", &I::depth},
        {"BinLocation", &I::binLocation},
        {"Image", &I::image, toolkit::Apart},
        {&I::entered, toolkit::enteredFields<QDate>()},
    });
    return fields;
}

std::optional<ItemRecord> loadItem(const QSqlDatabase& database, qint64 id)
{
    return itemFields().load(database, id);
}

namespace {

// The fields written apart, each only when it changed.
void writeChanged(const QSqlDatabase& database, qint64 id, const ItemRecord& item, const ItemExtras& extras)
{
    const toolkit::RecordFields<ItemRecord>& fields = itemFields();
    if (extras.vendorChanged)
        db::exec(database, QStringLiteral("UPDATE Item SET Vendor = ? WHERE ID = ?"),
                 {fields.field("Vendor").storedText(&item), id});
    // The right-hand sides see the row as it was before the statement, so one UPDATE can move the
    // old cost along: with 10 stored and 12 given, LandedCostPrev becomes 10 and LandedCost 12.
    if (extras.landedCostChanged)
        db::exec(database, QStringLiteral("UPDATE Item SET LandedCostPrev = LandedCost, LandedCost = ? WHERE ID = ?"),
                 {item.landedCost ? QVariant(*item.landedCost) : db::nullNumber(), id});
    if (extras.imageChanged) {
        // The file name decides for both columns: when it is empty the bytes are cleared too,
        // whatever imageBlob holds.
        const bool none = item.image.isEmpty();
        db::exec(database, QStringLiteral("UPDATE Item SET Image = ?, ImageBlob = ? WHERE ID = ?"),
                 {none ? db::nullText() : QVariant(item.image),
                  none ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(extras.imageBlob), id});
    }
}

}  // namespace

SaveResult saveItem(const QSqlDatabase& database, ItemRecord& item, const ItemExtras& extras, const QString& enteredBy,
                    const QDate& today)
{
    // The stamp goes into a copy, so the caller's record stays as it was when the row is missing
    // or a statement throws.
    ItemRecord written = item;
    written.entered = {today, enteredBy};
    qint64 id = item.id;
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    // The write puts a new row's ID into id, not into item.id, which is therefore still 0 here and
    // tells an insert from an update.
    const SaveResult result = itemFields().write(database, written, id) == toolkit::SaveResult::Missing ? SaveResult::Missing
                              : item.id == 0 ? SaveResult::Inserted
                                             : SaveResult::Updated;
    if (result == SaveResult::Missing)
        return result;
    writeChanged(database, id, written, extras);
    // Qt binds a null QString as NULL; this turns it into an empty text.
    const auto text = [](const QString& value) { return value.isNull() ? QStringLiteral("") : value; };
    // Both lists are replaced whole, so the extras must carry every vendor and related item, not
    // just the changed ones. An empty list leaves the item with none.
    db::exec(database, QStringLiteral("DELETE FROM ItemVendor WHERE ItemID = ?"), {id});
    for (const ItemVendorRow& v : extras.vendors)
        db::exec(database, QStringLiteral("INSERT INTO ItemVendor (ItemID, VendorID, VendorPartNumber, Cost, Preferred) VALUES (?, ?, ?, ?, ?)"),
                 {id, v.vendorId, text(v.partNumber), v.cost, v.preferred ? 1 : 0});
    db::exec(database, QStringLiteral("DELETE FROM ItemCrossSale WHERE ItemID = ?"), {id});
    for (qint64 related : extras.crossSaleItems)
        db::exec(database, QStringLiteral("INSERT INTO ItemCrossSale (ItemID, CrossSaleItemID) VALUES (?, ?)"), {id, related});
    transaction.commit();
    item.id = id;  // only once it is stored
    return result;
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
    // No item is exempt, so the present name of the item being renamed counts as taken too.
    return db::exists(database, QStringLiteral("SELECT 1 FROM Item WHERE %1").arg(db::nameEquals(database, QStringLiteral("Name"))), {name});
}

bool renameItem(const QSqlDatabase& database, qint64 id, const QString& newName)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    // Checked inside the transaction that also does the updates, so the answer and the writes
    // belong together.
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
    // Each statement takes the name first and the ID second; one added to the list must keep that
    // order.
    for (const char* sql : kUpdates)
        db::exec(database, QLatin1String(sql), {newName, id});
    transaction.commit();
    return true;
}

}  // namespace inventory
