#pragma once
// The procedure that keeps an order true to its shipments. A plain function over a connection
// (the shared one unless another is given); the order, production, shipment, payment and
// maintenance code call it directly.
#include "session/MainMod.h"

#include <QSqlDatabase>
#include <QString>

namespace sales {

// Brings an order's shipped quantities and status up to date with its shipments.
//
// Every line of the order gets Shipped = the sum of Qty of its shipment lines (same OrderID
// and Row), 0 when there are none. The status becomes "Fully Shipped" when every line's
// Quantity equals its shipped sum (an order without lines included), otherwise "Partially
// Shipped" when some line's shipped sum is not 0 (negative sums count), otherwise "Open".
// The status it replaces is not looked at: a "Void" order gets the computed status too, so
// the order windows call this only for orders that are not "Void".
//
// With orderID 0 the order is the one of invoice invoiceID (the payment window); when that
// invoice does not exist, or names no order, nothing changes. Both writes run in one
// transaction (joining the caller's, if any). Throws db::DbError.
void UpdateOrderStatus(qint64 orderID, qint64 invoiceID = 0, const QSqlDatabase& database = MainMod::g_Connection);

}  // namespace sales
