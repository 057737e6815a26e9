/*
 * Reads items for display: search results, one item's details, its stock, vendors and cross-sale
 * items, and the items on offer. Each reader runs one query and turns its rows into texts or list
 * entries, so the caller holds plain values and no open query. Values are taken by column
 * position, so a SELECT list and the code that reads it must change together. Sorting by name ends
 * with an ID, which gives equal names a fixed order.
 */
#include "inventory/ItemLookup.h"

#include "inventory/Kits.h"
#include "db/Database.h"
#include "text/Numbers.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <utility>

namespace inventory {

namespace {

// The query must select ID, name and description in that order; the last two are joined into the
// entry's text.
QList<toolkit::ListEntry> entries(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    QList<toolkit::ListEntry> list;
    QSqlQuery q = db::exec(database, sql, params);
    while (q.next())
        list.append({kitEntryText(db::toText(q.value(1)), db::toText(q.value(2))), db::toId(q.value(0))});
    return list;
}

}  // namespace

const QStringList& searchHeaders()
{
    // These 13 headers match the columns of the SELECT in searchItems() one for one, so a column
    // is added or moved in both places.
    static const QStringList headers = {
        QStringLiteral("ID"),           QStringLiteral("Item"),           QStringLiteral("Description"),
        QStringLiteral("InActive"),     QStringLiteral("Category"),       QStringLiteral("Landed Cost"),
        QStringLiteral("Prev. Landed Cost"), QStringLiteral("Distributor Price"), QStringLiteral("Wholesale Price"),
        QStringLiteral("Retail Price"), QStringLiteral("Weight"),         QStringLiteral("Cubes"),
        QStringLiteral("Reorder Point"),
    };
    return headers;
}

QList<QStringList> searchItems(const QSqlDatabase& database, const QString& text, std::optional<qint64> categoryId)
{
    // The parentheses around the two LIKE tests matter: without them AND would bind tighter than
    // OR, and a match in the description would escape the conditions on Inactive and category. A
    // NULL Inactive fails the <> test, so such items are left out. The LEFT JOIN keeps items that
    // have no category.
    QString sql = QStringLiteral(
                      "SELECT Item.ID, Item.Name, Item.Description, Item.Inactive, ItemCategory.Name, Item.LandedCost, "
                      "Item.LandedCostPrev, Item.DistributorPrice, Item.WholesalePrice, Item.RetailPrice, Item.Weight, "
                      "Item.Cubes, Item.ReorderPoint FROM Item LEFT JOIN ItemCategory ON Item.CategoryID = ItemCategory.ID "
                      "WHERE Item.Inactive <> 1 AND (%1 OR %2)")
                      .arg(db::likeInsensitive(database, QStringLiteral("Item.Name")),
                           db::likeInsensitive(database, QStringLiteral("Item.Description")));
    const QString pattern = QStringLiteral("%") + text + QStringLiteral("%");
    // The parameters follow the order of the placeholders: name, description, then the category,
    // whose condition is appended last.
    QVariantList params = {pattern, pattern};
    if (categoryId) {
        sql += QStringLiteral(" AND Item.CategoryID = ?");
        params << *categoryId;
    }
    sql += QStringLiteral(" ORDER BY %1, Item.ID").arg(db::nameOrder(database, QStringLiteral("Item.Name")));
    QList<QStringList> rows;
    QSqlQuery q = db::exec(database, sql, params);
    while (q.next())
        rows << text::rowTexts(q);
    return rows;
}

std::optional<ItemDetails> loadItemDetails(const QSqlDatabase& database, qint64 id)
{
    // The picture itself is not fetched; the CASE only tells whether there is one.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT ID, Name, CategoryID, Description, LandedCost, LandedCostPrev, DistributorPrice, "
                                          "WholesalePrice, RetailPrice, Weight, Cubes, ReorderPoint, BinLocation, Width, Height, "
                                          "Depth, Inactive, CASE WHEN ImageBlob IS NULL THEN 0 ELSE 1 END, Image, FactoryCost, "
                                          "WarehousePrice, FOBPrice, VendorPartNumber, Vendor "
                                          "FROM Item WHERE ID = ?"),
                           {id});
    if (!q.next())
        return std::nullopt;
    ItemDetails d;
    d.id = db::toId(q.value(0));
    d.name = text::columnText(q, 1);
    // A NULL category leaves categoryId unset, which keeps "no category" apart from any ID.
    if (!q.value(2).isNull())
        d.categoryId = db::toId(q.value(2));
    // These 13 targets take columns 3 to 15 in SELECT order, from Description to Depth. The
    // columns after them are read by fixed number, so inserting one in the middle shifts both this
    // run and the numbers from 16 on.
    QString* texts[] = {&d.description, &d.landedCost, &d.landedCostPrev, &d.distributorPrice, &d.wholesalePrice, &d.retailPrice,
                        &d.weight,      &d.cubes,      &d.reorderPoint,   &d.binLocation,      &d.width,          &d.height,
                        &d.depth};
    int i = 3;
    for (QString* t : texts)
        *t = text::columnText(q, i++);
    d.inactive = db::toId(q.value(16)) != 0;
    d.hasImageBlob = db::toId(q.value(17)) != 0;
    d.image = db::toText(q.value(18));
    d.factoryCost = text::columnText(q, 19);
    d.warehousePrice = text::columnText(q, 20);
    d.fobPrice = text::columnText(q, 21);
    d.vendorPartNumber = text::columnText(q, 22);
    d.vendor = text::columnText(q, 23);
    return d;
}

QList<QStringList> stockRows(const QSqlDatabase& database, qint64 itemId)
{
    QList<QStringList> rows;
    // The LEFT JOIN keeps a stock row even if its location no longer exists. Rows come in the
    // order of the location IDs, not of the names.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT Location.Name, COALESCE(ItemLocation.Quantity, 0), COALESCE(ItemLocation.SpokenFor, 0), "
                                          "COALESCE(ItemLocation.OnOrder, 0) FROM ItemLocation "
                                          "LEFT JOIN Location ON ItemLocation.LocationID = Location.ID "
                                          "WHERE ItemLocation.ItemID = ? ORDER BY ItemLocation.LocationID"),
                           {itemId});
    while (q.next()) {
        const double quantity = db::toNumber(q.value(1));
        const double spokenFor = db::toNumber(q.value(2));
        // The fourth column is worked out here, not stored: 10 on hand with 4 spoken for shows 6,
        // and 4 on hand with 10 spoken for shows -6.
        rows << QStringList {db::toText(q.value(0)), text::plainNumber(quantity), text::plainNumber(spokenFor),
                             text::plainNumber(quantity - spokenFor), text::plainNumber(db::toNumber(q.value(3)))};
    }
    return rows;
}

// Adds up the texts made by stockRows(), so the total agrees with what is shown. Rows of 10, 4, 6,
// 2 and 5, 1, 4, 0 give 15, 5, 10, 2. A missing or unreadable cell counts as 0, and an empty list
// still yields a total row of zeros.
QStringList stockTotalRow(const QList<QStringList>& rows)
{
    double sums[4] = {0, 0, 0, 0};
    for (const QStringList& r : rows)
        for (int c = 0; c < 4; ++c)
            sums[c] += text::readRegionalNumber(r.value(c + 1)).value_or(0);
    QStringList total = {QStringLiteral("Total")};
    for (double sum : sums)
        total << text::formatNumber(sum, text::formats::Whole);
    return total;
}

// The columns come in the order of VendorEditor::Col, ready for fillGrid(). Preferred vendors
// stand first. The COALESCE in the ordering is needed because PostgreSQL sorts NULL above every
// value and SQLite below, which would put unflagged vendors at opposite ends.
QList<QStringList> vendorRows(const QSqlDatabase& database, qint64 itemId)
{
    QList<QStringList> rows;
    // A NULL flag counts as not preferred and a missing vendor as an empty name, the same on
    // both engines.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT Vendor.Name, ItemVendor.VendorPartNumber, ItemVendor.Cost, "
                                          "COALESCE(ItemVendor.Preferred, 0), ItemVendor.VendorID FROM ItemVendor "
                                          "LEFT JOIN Vendor ON ItemVendor.VendorID = Vendor.ID WHERE ItemVendor.ItemID = ? "
                                          "ORDER BY COALESCE(ItemVendor.Preferred, 0) DESC, %1, ItemVendor.VendorID")
                               .arg(db::nameOrder(database, QStringLiteral("COALESCE(Vendor.Name, '')"))),
                           {itemId});
    while (q.next())
        rows << QStringList {db::toText(q.value(0)), db::toText(q.value(1)), text::columnText(q, 2),
                             db::toId(q.value(3)) != 0 ? QStringLiteral("True") : QStringLiteral("False"), text::columnText(q, 4)};
    return rows;
}

// Active items that can still be linked: neither the item itself nor one already linked. The NULL
// test in the subquery is essential, because a single NULL in a NOT IN list makes the condition
// true for no row at all.
QList<toolkit::ListEntry> crossSaleCandidates(const QSqlDatabase& database, qint64 itemId)
{
    return entries(database,
                   QStringLiteral("SELECT ID, Name, Description FROM Item WHERE Inactive = 0 AND ID <> ? AND ID NOT IN "
                                  "(SELECT CrossSaleItemID FROM ItemCrossSale WHERE ItemID = ? AND CrossSaleItemID IS NOT NULL) "
                                  "ORDER BY %1, ID")
                       .arg(db::nameOrder(database, QStringLiteral("Name"))),
                   {itemId, itemId});
}

// Inactive is not tested here, so an item that was linked and later made inactive still appears,
// though crossSaleCandidates() would no longer offer it. A NULL in the subquery does no harm to
// IN.
QList<toolkit::ListEntry> crossSaleItems(const QSqlDatabase& database, qint64 itemId)
{
    return entries(database,
                   QStringLiteral("SELECT ID, Name, Description FROM Item WHERE ID <> ? AND ID IN "
                                  "(SELECT CrossSaleItemID FROM ItemCrossSale WHERE ItemID = ?) ORDER BY %1, ID")
                       .arg(db::nameOrder(database, QStringLiteral("Name"))),
                   {itemId, itemId});
}

QList<OfferedItem> offeredItems(const QSqlDatabase& database)
{
    QList<OfferedItem> items;
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT ID, Name, Description FROM Item WHERE Inactive = 0 ORDER BY %1, ID")
                                         .arg(db::nameOrder(database, QStringLiteral("Name"))));
    while (q.next())
        items.append(offeredItem(db::toText(q.value(1)), db::toText(q.value(2)), db::toId(q.value(0))));
    return items;
}

// The name is kept beside the entry because sorting needs it alone, while the entry's text also
// carries the description.
OfferedItem offeredItem(const QString& name, const QString& description, qint64 id)
{
    return {name, {kitEntryText(name, description), id}};
}

// Finds by binary search where an item belongs, without inserting it. The list must already be
// sorted by folded name and then ID, as offeredItems() asks of the database. With Chair 5, Chair 9
// and Table 2 listed, Chair 7 gets place 1; an item that sorts after all others gets the list's
// size.
qsizetype offeredItemPlace(const QList<OfferedItem>& items, const OfferedItem& item)
{
    // Folded once here, since the comparison runs several times against the same key.
    const QString key = db::foldName(item.name);
    const auto before = [](const OfferedItem& listed, const std::pair<QString, qint64>& placed) {
        const int byName = db::compareNameKeys(db::foldName(listed.name), placed.first);
        return byName < 0 || (byName == 0 && listed.entry.id < placed.second);
    };
    return std::lower_bound(items.begin(), items.end(), std::pair {key, item.entry.id}, before) - items.begin();
}

// The markup is a fraction, not a percentage: a cost of 100 with 0.25 gives 125. The result is not
// rounded.
double markedUpPrice(double landedCost, double markup)
{
    return landedCost + landedCost * markup;
}

}  // namespace inventory
