#include "shell/InventoryRebuild.h"

#include "shell/db/Database.h"
#include "shell/toolkit/Hourglass.h"
#include "shell/toolkit/MessageBox.h"

namespace MainMod {

namespace {

const QString kVoid = QStringLiteral("Void");

// The shipped quantity of the order line being updated: the sum of its shipment lines.
const QString kShippedSum =
    QStringLiteral("COALESCE((SELECT SUM(si.Qty) FROM ShipmentItems si "
                   "WHERE si.OrderID = OrderItems.OrderID AND si.Row = OrderItems.Row), 0)");

// Open sales quantity per (location, item): bound values cut-off date, "Void".
const QString kOpenSales =
    QStringLiteral("SELECT o.LocationID AS LocationID, oi.ItemID AS ItemID, "
                   "SUM(COALESCE(oi.Quantity, 0) - COALESCE(oi.Shipped, 0)) AS Qty "
                   "FROM OrderItems oi JOIN Orders o ON o.ID = oi.OrderID "
                   "WHERE o.OrderDate >= ? AND o.Status <> ? "
                   "GROUP BY o.LocationID, oi.ItemID");

// Open purchase quantity per (location, item): bound value "Void".
const QString kOpenPurchases =
    QStringLiteral("SELECT po.ShipToLocationID AS LocationID, poi.ItemID AS ItemID, "
                   "SUM(COALESCE(poi.Quantity, 0) - COALESCE(poi.Received, 0)) AS Qty "
                   "FROM PurchaseOrderItems poi JOIN PurchaseOrder po ON po.ID = poi.POID "
                   "WHERE po.Status <> ? "
                   "GROUP BY po.ShipToLocationID, poi.ItemID");

// Sets one counter of every ItemLocation row to the sums of an aggregate, 0 where the pair
// has none. The counter is first set to 0 on every row (which also turns empty counters into
// 0), then the pairs that have a sum get it; rows already holding their value are not
// rewritten. Pairs without a row get none.
void setCounter(const QSqlDatabase& database, const QString& column, const QString& aggregate,
                const QVariantList& params)
{
    db::exec(database, QStringLiteral("UPDATE ItemLocation SET %1 = 0 WHERE %1 IS NULL OR %1 <> 0").arg(column));
    db::exec(database,
             QStringLiteral("UPDATE ItemLocation SET %1 = a.Qty FROM (%2) a "
                            "WHERE ItemLocation.LocationID = a.LocationID AND ItemLocation.ItemID = a.ItemID "
                            "AND ItemLocation.%1 <> a.Qty")
                 .arg(column, aggregate),
             params);
}

}  // namespace

QDate InventoryRebuildCutOff()
{
    return QDate(2010, 1, 1);
}

void RebuildInventoryNumbers(const QSqlDatabase& database)
{
    const QDate cutOff = InventoryRebuildCutOff();
    db::Transaction tx(database, db::Transaction::Lock::Immediate);

    db::exec(database, QStringLiteral("UPDATE OrderItems SET Shipped = 0 WHERE Shipped IS NULL"));

    // Shipped quantities of the recent lines; a line already holding its sum is not rewritten.
    db::exec(database,
             QStringLiteral("UPDATE OrderItems SET Shipped = %1 "
                            "WHERE OrderID IN (SELECT ID FROM Orders WHERE OrderDate >= ?) AND Shipped <> %1")
                 .arg(kShippedSum),
             {cutOff});

    setCounter(database, QStringLiteral("SpokenFor"), kOpenSales, {cutOff, kVoid});
    setCounter(database, QStringLiteral("OnOrder"), kOpenPurchases, {kVoid});

    db::exec(database, QStringLiteral("UPDATE ItemLocation SET Quantity = 0 WHERE Quantity IS NULL"));
    tx.commit();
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
