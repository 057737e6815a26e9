#pragma once
// What the shipment and invoice navigators search and list, with the columns in the order of
// the grid they fill: the searches as sources of the grid's rows, read as the grid fills, the
// lines and payments as queries positioned before their first row. Throws db::DbError.
#include "db/KeyedPages.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <memory>

namespace grid {
class GridRowSource;
class RowCells;
}

namespace shipping {

struct ShipmentCriteria {
    qint64 customerId = 0;  // 0: any customer
    QString orderNumber;    // contained in the order's number; empty: any
    QString trackNumber;    // contained in the tracking number; empty: any
    bool useDates = false;  // ship date from `from` through `to`, both days included
    QDate from, to;
};

// Customer, Order Number, Shipment ID, Shipment Date, Order ID, Ship To, Tracking #,
// Invoice #, Invoiced ("True", "False" or empty); by customer name (a missing one as empty),
// then order number (a missing one as empty) and shipment ID.
std::unique_ptr<grid::GridRowSource> findShipments(const QSqlDatabase& database, const ShipmentCriteria& criteria);
// That search as the parts it is read in (for measuring the bare statements), and the grid's
// nine texts of a row of theirs (the ship-to name and address are read as their parts).
QList<db::KeyedPart> shipmentSearchParts(const QSqlDatabase& database, const ShipmentCriteria& criteria);
std::function<void(const db::RowView&, grid::RowCells&)> shipmentTexts();

// The shipment's lines with their current order lines: Row, Qty Ordered, Qty Shipped, Item,
// Description, Price Each, Price Ext. (shipped quantity times the current price), PO Number,
// Job Number; by line number.
QSqlQuery shipmentLines(const QSqlDatabase& database, qint64 shipmentId);

struct InvoiceCriteria {
    qint64 customerId = 0;  // 0: any customer
    qint64 invoiceId = 0;   // 0: any invoice
    bool useDates = false;  // invoice date from `from` through `to`, both days included
    QDate from, to;
};

// Invoice #, Customer, Invoice Date, Due Date, Subtotal, Freight, Misc., Tax, Total, Terms,
// Shipment, Order, Memo; by customer name (a missing one as empty), then invoice number.
std::unique_ptr<grid::GridRowSource> findInvoices(const QSqlDatabase& database, const InvoiceCriteria& criteria);
// That search as the parts it is read in (for measuring the bare statements).
QList<db::KeyedPart> invoiceSearchParts(const QSqlDatabase& database, const InvoiceCriteria& criteria);

// Payment ID, Date, Pmt Amount, Adj Amount, Pmt Method, Check No, Entered By of one
// invoice, by payment ID.
QSqlQuery invoicePayments(const QSqlDatabase& database, qint64 invoiceId);

}  // namespace shipping
