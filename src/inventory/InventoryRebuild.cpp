#include "inventory/InventoryRebuild.h"

#include "db/Database.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"

namespace inventory {

namespace {

const QString kVoid = QStringLiteral("Void");

bool onSQLite(const QSqlDatabase& database)
{
    return db::engineOf(database) == db::Engine::SQLite;
}

// How the rebuild's statements name its two values, the cut-off day and the "Void" status.
// SQLite binds them in each statement. PostgreSQL fills the work tables with CREATE TABLE ...
// AS, which it cannot prepare with values (and the driver prepares every statement that has
// some), so there both are bound once into settings of the transaction, which the statements
// read back. The date turns into text and back within one session, so it reads back as the
// date it was.
struct RebuildValues {
    QString cutOff;
    QString voided;
};

RebuildValues bindRebuildValues(const QSqlDatabase& database, const QDate& cutOff)
{
    if (onSQLite(database))
        return {QStringLiteral("?"), QStringLiteral("?")};
    db::exec(database,
             QStringLiteral("SELECT set_config('ordermgmt.rebuild_cut_off', CAST(CAST(? AS DATE) AS TEXT), true), "
                            "set_config('ordermgmt.rebuild_void', ?, true)"),
             {cutOff, kVoid});
    return {QStringLiteral("CAST(current_setting('ordermgmt.rebuild_cut_off') AS DATE)"),
            QStringLiteral("current_setting('ordermgmt.rebuild_void')")};
}

// A date comparison that the planner may not answer through the column's index. Most orders
// are dated after the cut-off: walking the date index over them and looking up each order's
// lines costs far more than reading the lines in their stored order and each order by its key.
// SQLite takes a unary plus as "use no index"; PostgreSQL decides by its statistics.
QString unindexed(const QSqlDatabase& database, const QString& column)
{
    return onSQLite(database) ? QStringLiteral("+") + column : column;
}

// SQLite: the connection's two work tables, emptied: the order lines whose Shipped changes,
// and the open quantity of each (location, item) pair. PostgreSQL makes each afresh from its
// query (fillWorkTable).
void prepareWorkTables(const QSqlDatabase& database)
{
    if (!onSQLite(database))
        return;
    db::exec(database, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS tmpRebuildShipped "
                                      "(OrderID BIGINT NOT NULL, Row INTEGER NOT NULL, Shipped REAL NOT NULL)"));
    db::exec(database, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS tmpRebuildOpen "
                                      "(LocationID BIGINT NOT NULL, ItemID BIGINT NOT NULL, Qty REAL NOT NULL, "
                                      "PRIMARY KEY (LocationID, ItemID))"));
    db::exec(database, QStringLiteral("DELETE FROM tmpRebuildShipped"));
    db::exec(database, QStringLiteral("DELETE FROM tmpRebuildOpen"));
}

// Fills a work table with the rows of a query whose columns are the table's, in its order and
// under its names. SQLite inserts them into the emptied table, binding `sqliteValues`.
// PostgreSQL makes the table from the query, dropped after use or else with the transaction: a
// statement that inserts is always carried out by one process, one that makes a table from a
// query may be shared out among the server's parallel workers, as the bare query would be.
// Such a fresh table needs no statistics: the planner counts its pages.
void fillWorkTable(const QSqlDatabase& database, const QString& table, const QString& query,
                   const QVariantList& sqliteValues)
{
    if (onSQLite(database))
        db::exec(database, QStringLiteral("INSERT INTO %1 %2").arg(table, query), sqliteValues);
    else
        db::exec(database, QStringLiteral("CREATE TEMPORARY TABLE %1 ON COMMIT DROP AS %2").arg(table, query));
}

// Empties a work table for its next use within the rebuild.
void emptyWorkTable(const QSqlDatabase& database, const QString& table)
{
    db::exec(database,
             (onSQLite(database) ? QStringLiteral("DELETE FROM %1") : QStringLiteral("DROP TABLE %1")).arg(table));
}

// The sum of every recent line's shipments is cheapest read in key order: both line tables
// through their (OrderID, Row) indexes, merged and summed as they come, in little memory.
// PostgreSQL's planner would rather gather a NUMERIC sum per line in a hash table (hundreds of
// megabytes at a million lines, spilled to disk within its working memory) or look up each
// line's shipments by the index one by one; both take about twice as long. While `on`,
// statements are planned without hash aggregation and with random reads costed as the cached
// pages they are (random_page_cost 1.1, the usual figure for data in memory or on solid-state
// disks), which leaves the plan in key order.
void planInKeyOrder(const QSqlDatabase& database, bool on)
{
    if (onSQLite(database))
        return;
    if (on) {
        db::exec(database, QStringLiteral("SET LOCAL enable_hashagg = off"));
        db::exec(database, QStringLiteral("SET LOCAL random_page_cost = 1.1"));
    } else {
        db::exec(database, QStringLiteral("SET LOCAL enable_hashagg TO DEFAULT"));
        db::exec(database, QStringLiteral("SET LOCAL random_page_cost TO DEFAULT"));
    }
}

// Sets one counter of every ItemLocation row to the open quantities gathered in
// tmpRebuildOpen, 0 for a pair that has none there. Only rows whose counter changes (an empty
// one included) are written; pairs without a row get none.
void setCounter(const QSqlDatabase& database, const QString& column)
{
    db::exec(database,
             QStringLiteral("UPDATE ItemLocation SET %1 = a.Qty FROM tmpRebuildOpen a "
                            "WHERE a.LocationID = ItemLocation.LocationID AND a.ItemID = ItemLocation.ItemID "
                            "AND (ItemLocation.%1 IS NULL OR ItemLocation.%1 <> a.Qty)")
                 .arg(column));
    db::exec(database,
             QStringLiteral("UPDATE ItemLocation SET %1 = 0 WHERE (%1 IS NULL OR %1 <> 0) AND NOT EXISTS "
                            "(SELECT 1 FROM tmpRebuildOpen a "
                            "WHERE a.LocationID = ItemLocation.LocationID AND a.ItemID = ItemLocation.ItemID)")
                 .arg(column));
    emptyWorkTable(database, QStringLiteral("tmpRebuildOpen"));
}

}  // namespace

QDate InventoryRebuildCutOff()
{
    return QDate(2010, 1, 1);
}

void RebuildInventoryNumbers(const QSqlDatabase& database)
{
    const QDate cutOff = InventoryRebuildCutOff();
    const QString orderDate = unindexed(database, QStringLiteral("o.OrderDate"));
    {
        db::Transaction tx(database, db::Transaction::Lock::Immediate);
        const RebuildValues values = bindRebuildValues(database, cutOff);
        prepareWorkTables(database);

        // The order lines whose Shipped changes, each to be written once: the recent lines
        // whose Shipped is empty or not the sum of their shipments (0 without any), found in
        // one pass over them and their shipment lines, and the other lines whose Shipped is
        // empty (0).
        planInKeyOrder(database, true);
        fillWorkTable(database, QStringLiteral("tmpRebuildShipped"),
                      QStringLiteral("SELECT oi.OrderID AS OrderID, oi.Row AS Row, COALESCE(SUM(si.Qty), 0) AS Shipped "
                                     "FROM OrderItems oi JOIN Orders o ON o.ID = oi.OrderID "
                                     "LEFT JOIN ShipmentItems si ON si.OrderID = oi.OrderID AND si.Row = oi.Row "
                                     "WHERE %1 >= %2 "
                                     "GROUP BY oi.OrderID, oi.Row, oi.Shipped "
                                     "HAVING oi.Shipped IS NULL OR oi.Shipped <> COALESCE(SUM(si.Qty), 0) "
                                     "UNION ALL "
                                     "SELECT oi.OrderID, oi.Row, 0 FROM OrderItems oi "
                                     "WHERE oi.Shipped IS NULL AND NOT EXISTS "
                                     "(SELECT 1 FROM Orders o WHERE o.ID = oi.OrderID AND %1 >= %2)")
                          .arg(orderDate, values.cutOff),
                      {cutOff, cutOff});
        planInKeyOrder(database, false);
        db::exec(database, QStringLiteral("UPDATE OrderItems SET Shipped = t.Shipped FROM tmpRebuildShipped t "
                                          "WHERE OrderItems.OrderID = t.OrderID AND OrderItems.Row = t.Row"));

        // Open sales per (location, item) of orders not "Void" (an empty status counts as
        // "Void") dated on or after the cut-off; lines without an item or order without a
        // location belong to no pair.
        fillWorkTable(database, QStringLiteral("tmpRebuildOpen"),
                      QStringLiteral("SELECT o.LocationID AS LocationID, oi.ItemID AS ItemID, "
                                     "SUM(COALESCE(oi.Quantity, 0) - COALESCE(oi.Shipped, 0)) AS Qty "
                                     "FROM OrderItems oi JOIN Orders o ON o.ID = oi.OrderID "
                                     "WHERE %1 >= %2 AND o.Status <> %3 AND o.LocationID IS NOT NULL "
                                     "AND oi.ItemID IS NOT NULL "
                                     "GROUP BY o.LocationID, oi.ItemID")
                          .arg(orderDate, values.cutOff, values.voided),
                      {cutOff, kVoid});
        setCounter(database, QStringLiteral("SpokenFor"));

        // Open purchases per (location, item) of purchase orders not "Void", at any date.
        fillWorkTable(database, QStringLiteral("tmpRebuildOpen"),
                      QStringLiteral("SELECT po.ShipToLocationID AS LocationID, poi.ItemID AS ItemID, "
                                     "SUM(COALESCE(poi.Quantity, 0) - COALESCE(poi.Received, 0)) AS Qty "
                                     "FROM PurchaseOrderItems poi JOIN PurchaseOrder po ON po.ID = poi.POID "
                                     "WHERE po.Status <> %1 AND po.ShipToLocationID IS NOT NULL "
                                     "AND poi.ItemID IS NOT NULL "
                                     "GROUP BY po.ShipToLocationID, poi.ItemID")
                          .arg(values.voided),
                      {kVoid});
        setCounter(database, QStringLiteral("OnOrder"));

        db::exec(database, QStringLiteral("UPDATE ItemLocation SET Quantity = 0 WHERE Quantity IS NULL"));
        // Within a caller's larger transaction the next rebuild makes its tables again.
        emptyWorkTable(database, QStringLiteral("tmpRebuildShipped"));
        tx.commit();
    }
    // The planner's statistics follow the data the rebuild has just read. They only guide
    // plans: the rebuild is done whether or not they could be refreshed.
    if (onSQLite(database)) {
        try {
            db::exec(database, QStringLiteral("PRAGMA optimize"));
        } catch (const db::DbError&) {
        }
    }
}

void RebuildInventoryNumbersCommand()
{
    if (!toolkit::CheckPermission(QStringLiteral("Rebuild Inventory Numbers"), toolkit::Refusal::Screen))
        return;
    const toolkit::Answer answer =
        toolkit::MsgBox(QStringLiteral("This will recalculate all On Order and Spoken For Numbers. This cannot be "
                                     "undone. Are you sure you want to continue?"),
                      QStringLiteral("Confirmation"), toolkit::Buttons::YesNo, toolkit::Icon::None);
    if (answer != toolkit::Answer::Yes)
        return;
    toolkit::Hourglass hourglass;
    RebuildInventoryNumbers(MainMod::g_Connection);
}

}  // namespace inventory
