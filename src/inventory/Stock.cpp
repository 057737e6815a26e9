/*
 * Reads stock for the windows and books adjustments to it. The stock navigator gets its rows in
 * keyed pages, formatted cell by cell as they are read, while open sales lines, open purchase
 * lines and the adjustment list are read whole into texts. saveAdjustments changes the quantities
 * in ItemLocation, logs each change in Adjustments and can use up a day's count from
 * InventoryCountBC. It runs countedItems again to see whether the count is still the one the
 * caller loaded, so both must get the same items in the same order.
 */
#include "inventory/Stock.h"

#include "db/Database.h"
#include "grid/GridSources.h"
#include "text/Numbers.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace inventory {

namespace {

// Gives the columns in the order of the SELECT, so a statement run through here must list them as
// its header function does.
QList<QStringList> rows(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    QList<QStringList> result;
    QSqlQuery q = db::exec(database, sql, params);
    while (q.next())
        result << text::rowTexts(q);
    return result;
}

}  // namespace

const QStringList& stockHeaders()
{
    static const QStringList headers = {
        QStringLiteral("Item"),         QStringLiteral("Description"),       QStringLiteral("Location"),
        QStringLiteral("Qty On Hand"),  QStringLiteral("Spoken For"),        QStringLiteral("On Order"),
        QStringLiteral("Avail"),        QStringLiteral("Landed Cost"),       QStringLiteral("Distributor Price"),
        QStringLiteral("Wholesale Price"), QStringLiteral("Retail Price"),   QStringLiteral("ID"),
    };
    return headers;
}

QList<db::KeyedPart> navigatorStockParts(const QSqlDatabase& database, const StockCriteria& criteria)
{
    // A row shows when at least one counter is not 0, so 5 on hand with 5 spoken for stays
    // although none are available. Items without an ItemLocation row have three zeros and drop
    // out.
    QStringList where = {QStringLiteral("(COALESCE(ItemLocation.Quantity, 0) <> 0 OR COALESCE(ItemLocation.SpokenFor, 0) <> 0 "
                                        "OR COALESCE(ItemLocation.OnOrder, 0) <> 0)")};
    // The placeholders are filled by position, so each value must be added together with its
    // condition and in the same order.
    QVariantList params;
    if (criteria.locationId) {
        where << QStringLiteral("ItemLocation.LocationID = ?");
        params << *criteria.locationId;
    }
    if (criteria.itemId) {
        where << QStringLiteral("Item.ID = ?");
        params << *criteria.itemId;
    }
    // The percent signs let the text match anywhere in the name: "lamp" finds "Desk Lamp".
    if (!criteria.nameContains.isEmpty()) {
        where << db::likeInsensitive(database, QStringLiteral("Item.Name"));
        params << QStringLiteral("%") + criteria.nameContains + QStringLiteral("%");
    }
    // StockTexts reads these columns by number: 3 to 5 are the counters, 6 to 9 the cost and
    // prices, 10 the ID. A change here must be made there too.
    const QString columns = QStringLiteral(
        "Item.Name, Item.Description, Location.Name, COALESCE(ItemLocation.Quantity, 0), "
        "COALESCE(ItemLocation.SpokenFor, 0), COALESCE(ItemLocation.OnOrder, 0), Item.LandedCost, Item.DistributorPrice, "
        "Item.WholesalePrice, Item.RetailPrice, Item.ID");
    // Stock at a location whose Location row is gone still shows, with an empty location name,
    // hence the COALESCE in the sort key below.
    const QString from = QStringLiteral("Item LEFT JOIN ItemLocation ON ItemLocation.ItemID = Item.ID "
                                        "LEFT JOIN Location ON Location.ID = ItemLocation.LocationID");
    // By item name, items without one as the engine sorts a missing name (first on SQLite, last
    // on PostgreSQL), then by item ID and location name, read through the items' name index.
    const QStringList itemKey = {QStringLiteral("Item.ID"), db::nameOrder(database, QStringLiteral("COALESCE(Location.Name, '')")),
                                 QStringLiteral("ItemLocation.LocationID")};
    // In SQL a NULL name is neither less nor greater than another, so items without a name get a
    // part of their own, whose key leaves the name out. Both parts use the same parameters, as the
    // NULL tests bind none.
    const db::KeyedPart unnamed {columns, from, where + QStringList {QStringLiteral("Item.Name IS NULL")}, params, itemKey};
    const db::KeyedPart named {columns, from, where + QStringList {QStringLiteral("Item.Name IS NOT NULL")}, params,
                               QStringList {db::nameOrder(database, QStringLiteral("Item.Name"))} + itemKey};
    if (db::engineOf(database) == db::Engine::SQLite)
        return {unnamed, named};
    return {named, unnamed};
}

std::unique_ptr<grid::GridRowSource> navigatorStockRows(const QSqlDatabase& database, const StockCriteria& criteria)
{
    // The texts as read, but for the counters, written as plain numbers, and the quantity
    // available (on hand less spoken for) after them.
    class StockTexts {
    public:
        // The availability has no column of its own in the statement, so cells after it sit one
        // place further on: column 6, the landed cost, goes to cell 7 and column 10, the ID, to
        // cell 11. With 10 on hand and 3 spoken for, cell 6 shows 7.
        void operator()(const db::RowView& row, grid::RowCells& cells)
        {
            for (int i = 0; i < 3; ++i)
                cells.view(i, m_texts.text(row, i));
            const double onHand = db::toNumber(row.value(3));
            const double spokenFor = db::toNumber(row.value(4));
            cells.make(3, text::plainNumber(onHand));
            cells.make(4, text::plainNumber(spokenFor));
            cells.make(5, text::plainNumber(db::toNumber(row.value(5))));
            cells.make(6, text::plainNumber(onHand - spokenFor));
            for (int i = 6; i <= 10; ++i)
                cells.view(i + 1, m_texts.text(row, i));
        }

    private:
        grid::CellTexts m_texts;
    };
    // The width comes from the headers, whose twelve entries must match cells 0 to 11 filled
    // above.
    return std::make_unique<grid::PagedRows>(db::KeyedPages(database, navigatorStockParts(database, criteria)),
                                              int(stockHeaders().size()), StockTexts());
}

const QStringList& salesLineHeaders()
{
    static const QStringList headers = {
        QStringLiteral("ID"),       QStringLiteral("Order"),  QStringLiteral("Customer"),   QStringLiteral("Phone"),
        QStringLiteral("Order Date"), QStringLiteral("Ship Date"), QStringLiteral("Qty Open"), QStringLiteral("Status"),
        QStringLiteral("Sales Type"), QStringLiteral("Sales Rep"), QStringLiteral("Memo"),
    };
    return headers;
}

QList<QStringList> openSalesLines(const QSqlDatabase& database, qint64 itemId)
{
    // One row per order line, so an order that lists the item twice shows twice. The COALESCE on
    // Status keeps orders without a status, which a plain comparison with NULL would drop. Only a
    // difference of exactly 0 hides a line: 5 ordered and 7 shipped shows -2. "User" is quoted
    // because it is a reserved word in PostgreSQL.
    return rows(database,
                QStringLiteral("SELECT Orders.ID, Orders.OrderNumber, Customer.Name, Orders.BillToPhone1, Orders.OrderDate, "
                               "Orders.ShipDate, COALESCE(OrderItems.Quantity, 0) - COALESCE(OrderItems.Shipped, 0), Orders.Status, "
                               "Orders.SalesType, \"User\".Name, Orders.Memo FROM Orders "
                               "LEFT JOIN \"User\" ON Orders.SalesRepID = \"User\".ID "
                               "LEFT JOIN OrderItems ON OrderItems.OrderID = Orders.ID "
                               "LEFT JOIN Customer ON Orders.CustomerID = Customer.ID "
                               "WHERE OrderItems.ItemID = ? AND COALESCE(Orders.Status, '') <> ? "
                               "AND COALESCE(OrderItems.Quantity, 0) - COALESCE(OrderItems.Shipped, 0) <> 0 "
                               "ORDER BY Orders.ID, OrderItems.Row"),
                {itemId, QStringLiteral("Void")});
}

const QStringList& purchaseLineHeaders()
{
    static const QStringList headers = {
        QStringLiteral("PO"),        QStringLiteral("Vendor"), QStringLiteral("Qty Open"), QStringLiteral("Order Date"),
        QStringLiteral("Ship Date"), QStringLiteral("ETA"),    QStringLiteral("Status"),   QStringLiteral("Ship Location"),
    };
    return headers;
}

QList<QStringList> openPurchaseLines(const QSqlDatabase& database, qint64 itemId)
{
    // Unlike the sales lines, these are chosen by the order's status alone: a line with 10 ordered
    // and 10 received still shows, with 0 open, while its order is "Open". An order without a
    // status is left out.
    return rows(database,
                QStringLiteral("SELECT PurchaseOrder.ID, Vendor.Name, "
                               "COALESCE(PurchaseOrderItems.Quantity, 0) - COALESCE(PurchaseOrderItems.Received, 0), "
                               "PurchaseOrder.PODate, PurchaseOrder.ShipDate, PurchaseOrder.ETA, PurchaseOrder.Status, Location.Name "
                               "FROM PurchaseOrder LEFT JOIN PurchaseOrderItems ON PurchaseOrderItems.POID = PurchaseOrder.ID "
                               "LEFT JOIN Vendor ON PurchaseOrder.VendorID = Vendor.ID "
                               "LEFT JOIN Location ON PurchaseOrder.ShipToLocationID = Location.ID "
                               "WHERE PurchaseOrder.Status = ? AND PurchaseOrderItems.ItemID = ? "
                               "ORDER BY PurchaseOrder.ID, PurchaseOrderItems.Row"),
                {QStringLiteral("Open"), itemId});
}

const QStringList& adjustmentHeaders()
{
    static const QStringList headers = {
        QStringLiteral("Item"), QStringLiteral("Qty On Hand"), QStringLiteral("Adjustment"), QStringLiteral("New Qty On Hand"),
        QStringLiteral("ID"),   QStringLiteral("Description"), QStringLiteral("Category"),
    };
    return headers;
}

QList<QStringList> adjustmentRows(const QSqlDatabase& database, qint64 locationId)
{
    QList<QStringList> result;
    // The location is tested in the join and not in the WHERE, so an item with no row at that
    // location still appears, with quantity 0. Items whose Inactive is NULL are left out, since
    // NULL <> 1 is not true.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT Item.Name, COALESCE(ItemLocation.Quantity, 0), Item.ID, Item.Description, "
                                          "ItemCategory.Name FROM Item "
                                          "LEFT JOIN ItemLocation ON ItemLocation.ItemID = Item.ID AND ItemLocation.LocationID = ? "
                                          "LEFT JOIN ItemCategory ON Item.CategoryID = ItemCategory.ID "
                                          "WHERE Item.Inactive <> 1 ORDER BY %1, Item.ID")
                               .arg(db::nameOrder(database, QStringLiteral("Item.Name"))),
                           {locationId});
    // The two "0" texts fill the Adjustment and New Qty On Hand columns, which are not read from
    // the database. They push the ID from column 2 of the statement to place 4 of the row.
    while (q.next())
        result << QStringList {db::toText(q.value(0)), text::plainNumber(db::toNumber(q.value(1))), QStringLiteral("0"),
                               QStringLiteral("0"), text::columnText(q, 2), db::toText(q.value(3)), db::toText(q.value(4))};
    return result;
}

bool saveAdjustments(const QSqlDatabase& database, qint64 locationId, const QList<Adjustment>& adjustments, const QDate& date,
                     const QString& notes, const QString& enteredBy, const std::optional<LoadedCount>& count)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    // Compared inside the transaction, before anything is written. If an item was loaded with 12
    // and its count now adds up to 15, the answer is false and neither stock nor count changes.
    if (count && countedItems(database, count->date) != count->items)
        return false;
    // Without a location (0 or less) no stock is changed and nothing is logged, but a count that
    // was given is still checked above and cleared below.
    if (locationId > 0) {
        for (const Adjustment& a : adjustments) {
            if (a.quantity == 0)
                continue;
            // Relative to the quantity stored now; writers run one at a time, so a missing
            // row is added once.
            const QSqlQuery update = db::exec(
                database, QStringLiteral("UPDATE ItemLocation SET Quantity = COALESCE(Quantity, 0) + ? WHERE ItemID = ? AND LocationID = ?"),
                {a.quantity, a.itemId, locationId});
            // When no row was updated, the adjustment itself becomes the quantity, as if added to
            // 0. With 10 stored, an adjustment of -3 leaves 7; with no row it stores -3.
            if (update.numRowsAffected() < 1)
                db::exec(database, QStringLiteral("INSERT INTO ItemLocation (ItemID, LocationID, Quantity) VALUES (?, ?, ?)"),
                         {a.itemId, locationId, a.quantity});
        }
        // Logs the same adjustments that changed the stock, again passing over those of 0. The log
        // holds the change, not the resulting quantity.
        for (const Adjustment& a : adjustments) {
            if (a.quantity == 0)
                continue;
            db::exec(database,
                     QStringLiteral("INSERT INTO Adjustments (EnteredDate, ItemID, LocationID, AdjQty, Notes, EnteredBy) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {date, a.itemId, locationId, a.quantity, notes, enteredBy.isNull() ? QStringLiteral("") : enteredBy});
        }
    }
    // Cleared in the same transaction that books it, so a count is used up exactly when its
    // adjustments are stored. Saving it again would find other items than those loaded and answer
    // false.
    if (count)
        db::exec(database, QStringLiteral("DELETE FROM InventoryCountBC WHERE CountDate = ?"), {count->date});
    transaction.commit();
    return true;
}

QList<QDate> countDates(const QSqlDatabase& database)
{
    QList<QDate> dates;
    // Each day comes once, oldest first; rows without a date are passed over.
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT DISTINCT CountDate FROM InventoryCountBC WHERE CountDate IS NOT NULL ORDER BY CountDate"));
    while (q.next())
        dates << db::toDate(q.value(0));
    return dates;
}

QList<CountedItem> countedItems(const QSqlDatabase& database, const QDate& countDate)
{
    QList<CountedItem> items;
    // Several counts of one item on the day are added up: 4 and 6 give 10, and a missing quantity
    // counts as 0. MIN picks one name when the rows carry different ones. ItemID as the last sort
    // key fixes the order of items with equal names, which the comparison in saveAdjustments
    // relies on.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT ItemID, MIN(ItemName), SUM(COALESCE(Qty, 0)) FROM InventoryCountBC "
                                          "WHERE CountDate = ? GROUP BY ItemID ORDER BY %1, ItemID")
                               .arg(db::nameOrder(database, QStringLiteral("MIN(COALESCE(ItemName, ''))"))),
                           {countDate});
    while (q.next())
        items.append({db::toId(q.value(0)), db::toText(q.value(1)), db::toNumber(q.value(2))});
    return items;
}

}  // namespace inventory
