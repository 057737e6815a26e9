#pragma once
// The procedures that keep an order true to its shipments and store the accounting package's
// reference of an invoice. Plain functions over a connection (the shared one unless another is
// given); the order, production, shipment, payment, maintenance and synchronisation code call
// them directly.
#include "session/MainMod.h"

#include <QSqlDatabase>
#include <QString>

namespace MainMod {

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
void UpdateOrderStatus(qint64 orderID, qint64 invoiceID = 0, const QSqlDatabase& database = g_Connection);

// What storing an invoice's reference does to its NeedsUpdated mark: Clear when the package
// now holds the invoice as it is stored; Set ("YES") when the invoice changed after the
// document the reference names was built from it, so that the next update run sends it again.
enum class UpdateMark { Clear, Set };

// Stores the accounting package's reference of an invoice and clears or sets its NeedsUpdated
// mark, in one statement. A reference longer than the column allows is refused with
// db::DbError and nothing is written. Throws db::DbError.
void SetInvoiceQBID(qint64 invoiceID, const QString& reference, const QSqlDatabase& database = g_Connection,
                    UpdateMark mark = UpdateMark::Clear);

}  // namespace MainMod
