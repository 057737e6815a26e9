#include "shell/InventoryRebuild.h"

#include "shell/db/Database.h"
#include "shell/toolkit/Hourglass.h"
#include "shell/toolkit/MessageBox.h"

namespace MainMod {

namespace {

const QString kVoid = QStringLiteral("Void");

// A date comparison that the planner may not answer through the column's index. Most orders
// are dated after the cut-off: walking the date index over them and looking up each order's
// lines costs far more than reading the lines in their stored order and each order by its key.
// SQLite takes a unary plus as "use no index"; PostgreSQL decides by its statistics.
QString unindexed(const QSqlDatabase& database, const QString& column)
{
    return db::engineOf(database) == db::Engine::SQLite ? QStringLiteral("+") + column : column;
}

// The connection's two work tables, emptied: the order lines whose Shipped changes, and the
// open quantity of each (location, item) pair.
void prepareWorkTables(const QSqlDatabase& database)
{
    const QString number =
        db::engineOf(database) == db::Engine::SQLite ? QStringLiteral("REAL") : QStringLiteral("NUMERIC");
    db::exec(database, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS tmpRebuildShipped "
                                      "(OrderID BIGINT NOT NULL, Row INTEGER NOT NULL, Shipped %1 NOT NULL)")
                           .arg(number));
    db::exec(database, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS tmpRebuildOpen "
                                      "(LocationID BIGINT NOT NULL, ItemID BIGINT NOT NULL, Qty %1 NOT NULL, "
                                      "PRIMARY KEY (LocationID, ItemID))")
                           .arg(number));
    db::exec(database, QStringLiteral("DELETE FROM tmpRebuildShipped"));
    db::exec(database, QStringLiteral("DELETE FROM tmpRebuildOpen"));
}

// PostgreSQL plans a temporary table without statistics as if it held a thousand rows and
// then reads every order line to join a few hundred changed ones: the table is measured first.
void measureWorkTable(const QSqlDatabase& database, const QString& table)
{
    if (db::engineOf(database) == db::Engine::PostgreSQL)
        db::exec(database, QStringLiteral("ANALYZE %1").arg(table));
}

// Sets one counter of every ItemLocation row to the open quantities gathered in
// tmpRebuildOpen, 0 for a pair that has none there. Only rows whose counter changes (an empty
// one included) are written; pairs without a row get none.
void setCounter(const QSqlDatabase& database, const QString& column)
{
    measureWorkTable(database, QStringLiteral("tmpRebuildOpen"));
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
    db::exec(database, QStringLiteral("DELETE FROM tmpRebuildOpen"));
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
        prepareWorkTables(database);

        db::exec(database, QStringLiteral("UPDATE OrderItems SET Shipped = 0 WHERE Shipped IS NULL"));

        // One pass over the recent lines and their shipment lines finds the lines whose
        // Shipped is not the sum of their shipments (0 without any); only those are written.
        db::exec(database,
                 QStringLiteral("INSERT INTO tmpRebuildShipped (OrderID, Row, Shipped) "
                                "SELECT oi.OrderID, oi.Row, COALESCE(SUM(si.Qty), 0) "
                                "FROM OrderItems oi JOIN Orders o ON o.ID = oi.OrderID "
                                "LEFT JOIN ShipmentItems si ON si.OrderID = oi.OrderID AND si.Row = oi.Row "
                                "WHERE %1 >= ? "
                                "GROUP BY oi.OrderID, oi.Row, oi.Shipped "
                                "HAVING oi.Shipped <> COALESCE(SUM(si.Qty), 0)")
                     .arg(orderDate),
                 {cutOff});
        measureWorkTable(database, QStringLiteral("tmpRebuildShipped"));
        db::exec(database, QStringLiteral("UPDATE OrderItems SET Shipped = t.Shipped FROM tmpRebuildShipped t "
                                          "WHERE OrderItems.OrderID = t.OrderID AND OrderItems.Row = t.Row"));

        // Open sales per (location, item) of orders not "Void" (an empty status counts as
        // "Void") dated on or after the cut-off; lines without an item or order without a
        // location belong to no pair.
        db::exec(database,
                 QStringLiteral("INSERT INTO tmpRebuildOpen (LocationID, ItemID, Qty) "
                                "SELECT o.LocationID, oi.ItemID, SUM(COALESCE(oi.Quantity, 0) - COALESCE(oi.Shipped, 0)) "
                                "FROM OrderItems oi JOIN Orders o ON o.ID = oi.OrderID "
                                "WHERE %1 >= ? AND o.Status <> ? AND o.LocationID IS NOT NULL AND oi.ItemID IS NOT NULL "
                                "GROUP BY o.LocationID, oi.ItemID")
                     .arg(orderDate),
                 {cutOff, kVoid});
        setCounter(database, QStringLiteral("SpokenFor"));

        // Open purchases per (location, item) of purchase orders not "Void", at any date.
        db::exec(database,
                 QStringLiteral("INSERT INTO tmpRebuildOpen (LocationID, ItemID, Qty) "
                                "SELECT po.ShipToLocationID, poi.ItemID, "
                                "SUM(COALESCE(poi.Quantity, 0) - COALESCE(poi.Received, 0)) "
                                "FROM PurchaseOrderItems poi JOIN PurchaseOrder po ON po.ID = poi.POID "
                                "WHERE po.Status <> ? AND po.ShipToLocationID IS NOT NULL AND poi.ItemID IS NOT NULL "
                                "GROUP BY po.ShipToLocationID, poi.ItemID"),
                 {kVoid});
        setCounter(database, QStringLiteral("OnOrder"));

        db::exec(database, QStringLiteral("UPDATE ItemLocation SET Quantity = 0 WHERE Quantity IS NULL"));
        db::exec(database, QStringLiteral("DELETE FROM tmpRebuildShipped"));
        tx.commit();
    }
    // The planner's statistics follow the data the rebuild has just read. They only guide
    // plans: the rebuild is done whether or not they could be refreshed.
    if (db::engineOf(database) == db::Engine::SQLite) {
        try {
            db::exec(database, QStringLiteral("PRAGMA optimize"));
        } catch (const db::DbError&) {
        }
    }
}

void RebuildInventoryNumbersCommand()
{
    if (!shell::CheckPermission(QStringLiteral("Rebuild Inventory Numbers"), shell::Refusal::Screen))
        return;
    const shell::Answer answer =
        shell::MsgBox(QStringLiteral("This will recalculate all On Order and Spoken For Numbers. This cannot be "
                                     "undone. Are you sure you want to continue?"),
                      QStringLiteral("Confirmation"), shell::Buttons::YesNo, shell::Icon::None);
    if (answer != shell::Answer::Yes)
        return;
    shell::Hourglass hourglass;
    RebuildInventoryNumbers(g_Connection);
}

}  // namespace MainMod
