#pragma once
// What a shipment bills: its lines' extensions, subtotal, tax and total, worked out the one way
// the shipment window shows them and its save stores them; and the billing again of an order's
// shipments whose lines' prices the order's save changed, so that an invoice, its printout and
// what the accounting package is sent always bill the order lines' prices. Plain functions;
// the rebilling throws db::DbError when the database fails.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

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

// An invoice an order save wrote.
struct RebilledInvoice {
    qint64 id = 0;
    bool billed = false;  // its amounts were worked out again; otherwise only marked for the package
    bool sent = false;    // it was sent to the accounting package already (QBID set)
};

// What the rebilling works with.
struct Rebilling {
    qint64 orderId = 0;
    QHash<int, double> pricesBefore;  // the lines whose price the save may have changed: Row, price stored before
    bool orderTaxable = false;        // the order's Taxable flag as saved
    double taxRate = 0;               // the company's rate
    QString userName;
    QDateTime now;
};

// After an order save has written its lines, inside its transaction: the lines of
// `pricesBefore` whose stored price now differs from it are the ones repriced. Each shipment
// that ships some of one of them is billed again as a save of it would bill it now (the order's
// lines as stored, the shipment's quantities, freight and miscellaneous, taxed at the company's
// rate when it was taxed, or, where its stored amounts cannot tell because it billed nothing
// taxable, when the order is taxable), written into the shipment (stamped edited, its revision
// raised) and its invoice, whose NeedsUpdated mark is set as a shipment save sets it. The
// accounting package is sent every line of a shipment at its order line's price, those shipped
// at 0 too: an invoice already sent whose shipment holds a repriced line at 0 only keeps its
// amounts and is marked for the package's update. Answers the invoices written, by number.
QList<RebilledInvoice> rebillShipments(const QSqlDatabase& database, const Rebilling& rebilling);

}  // namespace sales
