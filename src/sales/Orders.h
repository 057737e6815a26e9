#pragma once
// Sales orders as the order and production windows store them: the header and its lines,
// saved together with the status recalculation, read back, and deleted with the order's
// shipments and invoices; and the lists those windows pick from. Plain functions over a
// connection; every one throws db::DbError when the database fails.
#include "sales/Billing.h"
#include "schema/Schema.h"
#include "parties/Address.h"
#include "toolkit/DocumentStamp.h"
#include "toolkit/EntryWindow.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace sales {

// One address block of an order (BillTo or ShipTo and the eleven columns after it).
using Address = parties::DocumentAddress;

// The header of an order as the windows write it.
struct OrderHeader {
    qint64 id = 0;  // 0: not stored yet
    QString orderNumber;
    QDate orderDate;
    QDate requestedShipDate;
    qint64 customerId = 0;  // 0: none (NULL)
    qint64 termsId = 0;
    qint64 salesRepId = 0;
    QString shipMethod;
    QString status;
    Address billTo;
    Address shipTo;
    bool taxable = false;
    double freight = 0;
    double miscellaneous = 0;
    double tax = 0;
    double subTotal = 0;  // stored rounded to the cent
    double total = 0;     // stored rounded to the cent
    QString memo;
    // The stored order as the window was filled from it; none for a new order.
    toolkit::DocumentStamp loaded;
};

// One line as the grid holds it. Quantities and prices are the numbers the cells read as
// (nothing for an empty or unreadable cell, stored as NULL); the item ID and the cost,
// weight and cube values are the ones the line was loaded with (or the chosen item's ID for
// a new line), carried unchanged through a save.
struct OrderLine {
    int row = 0;
    int storedRow = 0;  // the stored line it was loaded as; 0 for a line added in the window
    QString itemName;
    QString description;
    std::optional<double> quantity;
    std::optional<double> shipped;
    std::optional<double> priceEach;
    std::optional<double> priceExt;
    QString status;
    QString poNumber;
    QString jobNumber;
    QVariant itemId;  // NULL when unknown
    QVariant costEach;
    QVariant costExt;
    QVariant weightEach;
    QVariant weightExt;
    QVariant cubesEach;
    QVariant cubesExt;
};

// The text columns of a save with their values, for the width check (schema::firstTooLong).
QList<schema::FieldValue> headerTextValues(const OrderHeader& header);
QList<schema::FieldValue> lineTextValues(const OrderLine& line);
// The amounts and quantities of a save with their values, for the range check
// (schema::firstOutOfRange); a line's empty cells are left out.
QList<schema::NumberValue> headerNumberValues(const OrderHeader& header);
QList<schema::NumberValue> lineNumberValues(const OrderLine& line);

enum class SaveResult {
    Inserted,
    Updated,
    Missing,              // the row of header.id no longer exists; nothing was written
    Changed,              // stored rows differ from what the window loaded; nothing was written
    CustomerMissing,      // the customer no longer exists; nothing was written
    ShippedLineMoved,     // a stored line with shipments would be removed or renumbered; nothing was written
    ShippedItemChanged,   // a stored line with shipments would name another item; nothing was written
    ShippedQuantityBelow, // a stored line would be ordered less than it has shipped; nothing was written
};

// The line a save refused as ShippedItemChanged or ShippedQuantityBelow: its number and what
// its shipment lines hold of it as stored when the save ran.
struct ShippedLine {
    int row = 0;
    double shipped = 0;
};

// What a save takes besides the order.
struct SaveOptions {
    qint64 defaultLocationId = 0;  // the location of a new order; 0: none
    // The company's rate, at which a shipment billed again is taxed: a save that changes the
    // price of a line that shipment lines hold throws std::logic_error without it.
    std::optional<double> taxRate;
    QDateTime now = QDateTime::currentDateTime();
};

// What a save tells besides its result.
struct SaveReport {
    ShippedLine refused;                // ShippedItemChanged, ShippedQuantityBelow: the line refused
    QList<RebilledInvoice> rebilled;    // the invoices billed again at the lines' new prices, by number
};

// Saves an order in one transaction, all or nothing: a new Orders row when header.id is 0
// (stamped EnteredBy/EnteredDate, with LocationID = options.defaultLocationId when that is above
// 0; header.id is set to the new ID), otherwise the row with that ID, whose other columns stay.
// Every save stamps EditedBy/EditedDate. The order's lines are replaced by `lines`, in their
// order. Unless the status is "Void", the shipped quantities and the status are then
// recalculated from the shipments (UpdateOrderStatus). The caller checks the widths.
//
// Under the writer lock and before anything is written the save refuses, writing nothing:
// a stored order that is gone (Missing) or no longer as header.loaded says the window was
// filled (Changed; a save without a stamp skips this check), a customer ID that names no
// customer (CustomerMissing), and lines that would remove or renumber a stored line with a
// shipped quantity other than 0 (ShippedLineMoved): every such line must be saved under its
// own number, as the line it was loaded as (OrderLine::storedRow). Such a line also keeps its
// item (ShippedItemChanged: its item name, and its item ID where both have one) and
// is never lowered below what it has shipped (ShippedQuantityBelow: a quantity less than both
// the shipped sum and the quantity stored; an empty quantity counts as 0). What a line has
// shipped is summed from the shipment lines stored now, whatever the window showed; the report,
// when given, gets the first line refused so.
//
// A shipped line may take a new price: in the same transaction the shipments that ship some of it
// are billed again at it, as a save of each of them would bill it now (rebillShipments, at
// options.taxRate), and their invoices are marked as needing an update, as is an invoice already
// sent whose shipment lists the line with nothing shipped; the report lists them.
SaveResult saveOrder(const QSqlDatabase& database, OrderHeader& header, const QList<OrderLine>& lines,
                     const QString& userName, const SaveOptions& options = {}, SaveReport* report = nullptr);

// An order as stored, every value as the database gives it (NULL stays NULL), by column
// name: the columns that saveOrder writes plus EnteredBy, EnteredDate, EditedBy, EditedDate.
struct StoredOrder {
    qint64 id = 0;
    QHash<QString, QVariant> values;
    QVariant value(const QString& column) const { return values.value(column.toLower()); }
    // The address block of that prefix ("BillTo", "ShipTo"), NULL read as empty.
    Address address(const QString& prefix) const;
};
std::optional<StoredOrder> loadOrder(const QSqlDatabase& database, qint64 id);

// The order's lines by Row, each as the grid's seventeen texts: the ten shown columns ("#",
// "Item", "Description", "Qty", "Shipped", "Price Each", "Price Ext.", "Status", "PO Number",
// "Job Number") and the hidden ItemID, CostEach, CostExt, WeightEach, WeightExt, CubesEach,
// CubesExt. NULL is empty text.
QList<QStringList> orderLineTexts(const QSqlDatabase& database, qint64 orderId);

// What one unit of an item brings to an order line: the item's Weight and Cubes, and its cost
// as the maintenance window fills order lines (FactoryCost on an order of the sales type
// "Container", LandedCost on a "Regular" one, none on other orders and on an order not stored
// yet). NULL where the item has no value, and all three for an item that does not exist.
struct UnitMeasures {
    QVariant cost;
    QVariant weight;
    QVariant cubes;
};
UnitMeasures unitMeasures(const QSqlDatabase& database, qint64 itemId, qint64 orderId);

// ---- The order's stamp (toolkit/DocumentStamp.h) ----
// What of an order its stamp covers, the order named by `order` ("?", or a subquery with one
// "?"): its Orders row and its OrderItems (status, shipped quantities, line statuses and every
// other column included), and every column of the order's shipments and invoices but the
// invoices' accounting reference and mark: a shipment saved elsewhere changes the stamp
// whatever it changed, so a delete of the order never takes it along unseen.
QList<toolkit::StampPart> orderStampParts(const char* order);
// The stamp of the stored order; found() when its row is stored.
toolkit::DocumentStamp orderStamp(const QSqlDatabase& database, qint64 orderId);

// Does any stored line of the order have a shipped quantity other than 0 (NULL counts as 0)?
bool anyLineShipped(const QSqlDatabase& database, qint64 orderId);

enum class DeleteResult {
    Deleted,
    Missing,  // the order was no longer stored; nothing was written
    Changed,  // the order or its shipments differ from what the window loaded; nothing was written
};

// Deletes an order with its shipments and invoices, in one transaction: the sent invoices
// (QBID neither empty nor NULL) are queued in QBInvoicesToBeDeleted, then the order's
// invoices, shipment lines, shipments, lines and the order go. Payments and stock counters stay.
// Under the writer lock and before anything is written the delete reads the order's stamp, as
// a save does: an order that is gone, or no longer as `loaded` says the window was filled (a
// shipment saved at another workstation meanwhile, say), is not deleted. An empty stamp checks
// nothing but that the order is stored.
DeleteResult deleteOrder(const QSqlDatabase& database, qint64 orderId, const toolkit::DocumentStamp& loaded);

// ---- The lists of the order windows ----
// Active customers (Inactive <> 1, so NULL is left out too) by name.
QList<toolkit::ListEntry> activeCustomers(const QSqlDatabase& database);
// Active items by name.
QList<toolkit::ListEntry> activeItems(const QSqlDatabase& database);
// Every line status by name.
QStringList lineStatuses(const QSqlDatabase& database);
// Every state.
QStringList states(const QSqlDatabase& database);
// Every ship method by name.
QStringList shipMethods(const QSqlDatabase& database);
// Every payment term by name.
QList<toolkit::ListEntry> terms(const QSqlDatabase& database);
// Active sales reps (SalesRep = 1 AND Inactive <> 1) by name.
QList<toolkit::ListEntry> activeSalesReps(const QSqlDatabase& database);

}  // namespace sales
