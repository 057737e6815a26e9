#pragma once
// What a shipment bills: its lines' extensions, subtotal, tax and total, worked out the one way
// the shipment window shows them and its save stores them; and the billing again of an order's
// shipments whose lines' prices the order's save changed, so that an invoice, its printout and
// what the accounting package is sent always bill the order lines' prices. Plain functions;
// the rebilling throws db::DbError when the database fails.
#include <QList>
#include <QSqlDatabase>

namespace sales {

// One line of a shipment: the order line's price and the quantity shipped of it.
struct BilledLine {
    double priceEach = 0;
    double quantity = 0;
};

// The amounts of a shipment.
struct ShipmentAmounts {
    QList<double> extensions;  // price x quantity, line by line, unrounded
    double subtotal = 0;       // the sum of the extensions, unrounded
    double shownSubtotal = 0;  // the subtotal as its box shows it (two decimals) and the save stores it
    double tax = 0;            // the subtotal times the rate, to the cent (halves to even); 0 when not taxable
    double total = 0;          // tax + freight + miscellaneous + the unrounded subtotal
};

// The extensions are summed in line order, the running sum kept as the subtotal box keeps it
// (its text, as the number box reads it back), so that the window and every save agree to the
// last digit.
ShipmentAmounts shipmentAmounts(const QList<BilledLine>& lines, double freight, double miscellaneous, bool taxable,
                                double taxRate);

// An invoice billed again.
struct RebilledInvoice {
    qint64 id = 0;
    bool sent = false;  // it was sent to the accounting package already (QBID set)
};

// Bills again, inside the caller's transaction, each shipment of the order that holds a line of
// `rows`, of any quantity (its document in the accounting package lists every line at its
// price, those of quantity 0 too): its amounts as a save of that shipment would store them
// now (the order's lines as stored, the shipment's quantities, freight and miscellaneous, taxed
// at `taxRate` when its stored tax is not 0), written into the shipment and its invoice, whose
// NeedsUpdated mark is set as a shipment save sets it. Answers the invoices written, by number.
QList<RebilledInvoice> rebillShipments(const QSqlDatabase& database, qint64 orderId, const QList<int>& rows,
                                       double taxRate);

}  // namespace sales
