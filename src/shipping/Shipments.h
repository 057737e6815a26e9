#pragma once
// Shipments of sales orders: what the shipment window reads to show an order or a stored
// shipment, the save of a shipment with its lines and its one invoice, and the deletion of a
// shipment with its invoice. Plain functions over a connection; every one throws db::DbError
// when the database fails.
#include "parties/Address.h"
#include "schema/Schema.h"
#include "toolkit/DocumentStamp.h"
#include "toolkit/EntryWindow.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace shipping {

// ---- Reading ----

// Customers that may be shipped to: Inactive not 1 (an empty flag is left out too), by name.
QList<toolkit::ListEntry> activeCustomerList(const QSqlDatabase& database);
// Every ship method name, by name.
QStringList shipMethodList(const QSqlDatabase& database);
// The entry text of an order in the order list: order number, " - ", order date.
QString orderEntryText(const QString& orderNumber, const QDate& orderDate);
// The customer's orders that can still be shipped ("Open", "Partially Shipped"), by order
// number, each as its entry text and ID.
QList<toolkit::ListEntry> shippableOrders(const QSqlDatabase& database, qint64 customerId);
// A customer's name, or nothing when there is no such customer.
std::optional<QString> customerName(const QSqlDatabase& database, qint64 customerId);
// A term's name, or nothing when there is no such term.
std::optional<QString> termName(const QSqlDatabase& database, qint64 termId);

// The header of an order as the shipment window copies it. Empty texts read as "".
struct OrderHeader {
    qint64 id = 0;
    qint64 customerId = 0;
    QString orderNumber;
    QDate orderDate;
    // The order's ShipTo and BillTo with their street columns (no contact).
    parties::DocumentAddress shipTo, billTo;
    double tax = 0;
    QString shipMethod;
    qint64 termsId = 0;
    QString freight;        // as text, "0" when empty
    QString miscellaneous;  // as text, "0" when empty
    QString memo;
};
std::optional<OrderHeader> loadOrderHeader(const QSqlDatabase& database, qint64 orderId);

// Freight and miscellaneous billed by the order's stored shipments, leaving one shipment out
// (0: none left out). Empty amounts count as 0.
struct BilledCharges {
    double freight = 0;
    double miscellaneous = 0;
};
BilledCharges billedCharges(const QSqlDatabase& database, qint64 orderId, qint64 exceptShipmentId = 0);

// The order's lines in line-number order, as the grid shows them: Row, ItemName,
// ItemDescription, Quantity, Shipped, PriceEach, Status, PONumber, JobNumber (cell texts).
QList<QStringList> orderLines(const QSqlDatabase& database, qint64 orderId);

// The stored quantities of a shipment: (Row, Qty) per shipment line.
QList<QPair<double, double>> shipmentQuantities(const QSqlDatabase& database, qint64 shipmentId);

// A stored shipment with what the window shows of its order and customer.
struct StoredShipment {
    qint64 id = 0;
    qint64 customerId = 0;
    QString customerName;  // "" when the customer is gone
    qint64 orderId = 0;
    QString orderNumber;
    QDate orderDate;
    qint64 orderTermsId = 0;
    QDate shipDate;        // invalid when empty
    double tax = 0;
    QString revision;      // "" when empty
    QString trackNumber;
    QString orderFreight, orderMiscellaneous;  // "0" when empty
    QString freight, miscellaneous;            // "0" when empty
    QString shipMethod;
    parties::DocumentAddress shipTo, billTo;  // the name and the street columns (no contact)
    QString memo;
};
// One left-join read of the shipment, its order and its customer; nothing when the shipment
// is not stored.
std::optional<StoredShipment> loadShipment(const QSqlDatabase& database, qint64 shipmentId);

// ---- Saving ----

// One line of the grid as the save stores it.
struct ShipmentLine {
    qint64 row = 0;
    double qty = 0;
    QString itemName, itemDescription, poNumber, jobNumber;
};

// What the shipment window saves.
struct ShipmentEntry {
    qint64 id = 0;       // 0: a new shipment
    qint64 orderId = 0;
    QString revision;    // the stored revision of an opened shipment; "" for a new one
    qint64 customerId = 0;
    qint64 termsId = 0;
    QDate shipDate;
    QString shipMethod;
    parties::DocumentAddress shipTo, billTo;  // the name and the street columns; the contact is not stored
    QString trackNumber;
    QString memo;
    double freight = 0, miscellaneous = 0, tax = 0;
    double subtotal = 0;  // as the subtotal box shows it (two decimals)
    double total = 0;     // unrounded
    QList<ShipmentLine> lines;
    // The shipment and its order as the window was filled from them; none to check nothing.
    toolkit::DocumentStamp loaded;
};

// The stamp of a shipment of an order (toolkit/DocumentStamp.h): the order's stamp
// (sales::orderStampParts) and the shipment's own Shipment row and ShipmentItems. A new shipment
// has shipmentId 0. With orderId 0 the order is the stored shipment's own. found() when the
// order's row is stored.
toolkit::DocumentStamp shipmentStamp(const QSqlDatabase& database, qint64 orderId, qint64 shipmentId);

// The text columns of a shipment save with their values, for the width check.
QList<schema::FieldValue> textValues(const ShipmentEntry& entry);
// The amounts of a shipment save with their values, for the range check.
QList<schema::NumberValue> numberValues(const ShipmentEntry& entry);

// The due date of an invoice: the ship date plus the terms' days, in calendar days.
QDate dueDate(const QDate& shipDate, qint64 dueDays);

enum class SaveOutcome {
    Saved,
    ShipmentMissing,  // the opened shipment was deleted elsewhere; nothing written
    OrderMissing,     // the order was deleted elsewhere; nothing written
    TermsMissing,     // the terms were deleted elsewhere; nothing written
    Changed,          // the shipment or its order changed since the window loaded them; nothing written
    ExcessQuantity,   // a line would be shipped beyond its quantity ordered; nothing written
};
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    qint64 shipmentId = 0;
    qint64 invoiceId = 0;
    // ExcessQuantity: the first line refused, its quantity ordered and what the order's other
    // shipments have stored of it.
    qint64 excessRow = 0;
    double excessOrdered = 0;
    double excessOthers = 0;
};

// Stores the shipment, one line per entry line, its one invoice (added on the first save,
// rewritten in place and marked NeedsUpdated "YES" later; QBID never written), marks the
// shipment invoiced today and brings the order's shipped quantities and status up to date,
// all in one transaction. Shipment.LocationID comes from the order, each line's ItemID from
// its order line. Prints nothing: the caller prints the documents after this returns.
//
// Under the writer lock and before anything is written the save refuses, writing nothing: an
// order, terms or opened shipment that are gone, and a shipment or order no longer as
// entry.loaded says the window was filled (Changed; without a stamp this is not checked).
// A line that raises its order line's shipped total, summed over every shipment line stored
// now, beyond the quantity ordered is refused too (ExcessQuantity): the transaction is rolled
// back and nothing stays written.
SaveResult saveShipment(const QSqlDatabase& database, const ShipmentEntry& entry, const QString& userName,
                        const QDateTime& now = QDateTime::currentDateTime());

// Writes the shipment's invoice (inside the caller's transaction), its subtotal and total
// rounded to cents, and marks the shipment invoiced on `today`; returns the invoice ID, or 0
// when the terms no longer exist.
qint64 createInvoice(const QSqlDatabase& database, const ShipmentEntry& entry, qint64 shipmentId, const QDate& today);

enum class DeleteOutcome {
    Deleted,
    Missing,  // the shipment was no longer stored; nothing was written
    Changed,  // the shipment or its order differ from what the window loaded; nothing was written
};

// Deletes the shipment with its lines and invoice, queuing each invoice already sent to the
// accounting package, and brings the order's shipped quantities and status up to date, in
// one transaction. Payments stay. Under the writer lock and before anything is written the
// delete reads the shipment's stamp, as a save does: a shipment that is gone, or no longer as
// `loaded` says the window was filled (saved again at another workstation, say), is not
// deleted. An empty stamp checks nothing but that the shipment is stored.
DeleteOutcome deleteShipment(const QSqlDatabase& database, qint64 shipmentId, const toolkit::DocumentStamp& loaded);

}  // namespace shipping
