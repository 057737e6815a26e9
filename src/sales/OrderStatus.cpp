#include "sales/OrderStatus.h"

#include "db/Database.h"

#include <QStringList>
#include <QtGlobal>

namespace sales {

namespace {

// Quantities are REAL on SQLite, so a sum of shipments may differ from the ordered quantity
// in its last bits (0.1 + 0.2 against 0.3). Two quantities closer than this are equal; both
// engines keep four decimals, so a real difference is never smaller.
const QString kSameQuantity = QStringLiteral("0.00005");

}  // namespace

void UpdateOrderStatus(qint64 orderID, qint64 invoiceID, const QSqlDatabase& database)
{
    db::Transaction tx(database, db::Transaction::Lock::Immediate);

    if (orderID == 0) {
        orderID = db::toId(db::scalar(database, QStringLiteral("SELECT OrderID FROM Invoice WHERE ID = ?"), {invoiceID}));
        if (orderID == 0) {
            tx.commit();
            return;
        }
    }

    // Every line's shipped quantity from its shipment lines, in one statement.
    db::exec(database,
             QStringLiteral("UPDATE OrderItems SET Shipped = COALESCE((SELECT SUM(si.Qty) FROM ShipmentItems si "
                            "WHERE si.OrderID = OrderItems.OrderID AND si.Row = OrderItems.Row), 0) "
                            "WHERE OrderID = ?"),
             {orderID});

    // Lines whose ordered quantity differs from their shipped sum (over-shipped ones included),
    // and lines that have shipped something other than 0. An empty quantity counts as 0.
    QSqlQuery counts = db::exec(
        database,
        QStringLiteral("SELECT "
                       "COALESCE(SUM(CASE WHEN ABS(COALESCE(Quantity, 0) - COALESCE(Shipped, 0)) >= %1 "
                       "THEN 1 ELSE 0 END), 0), "
                       "COALESCE(SUM(CASE WHEN ABS(COALESCE(Shipped, 0)) >= %1 THEN 1 ELSE 0 END), 0) "
                       "FROM OrderItems WHERE OrderID = ?")
            .arg(kSameQuantity),
        {orderID});
    counts.next();
    const bool allShipped = db::toId(counts.value(0)) == 0;
    const bool anyShipped = db::toId(counts.value(1)) != 0;

    const QString status = allShipped   ? QStringLiteral("Fully Shipped")
                           : anyShipped ? QStringLiteral("Partially Shipped")
                                        : QStringLiteral("Open");
    db::exec(database, QStringLiteral("UPDATE Orders SET Status = ? WHERE ID = ?"), {status, orderID});
    tx.commit();
}

}  // namespace sales
