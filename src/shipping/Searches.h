#pragma once
// What the shipment and invoice navigators search and list. Each function runs its statement
// and hands back the query, positioned before its first row, with the columns in the order
// of the grid it fills. Throws db::DbError.
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace shipping {

struct ShipmentCriteria {
    qint64 customerId = 0;  // 0: any customer
    QString orderNumber;    // contained in the order's number; empty: any
    QString trackNumber;    // contained in the tracking number; empty: any
    bool useDates = false;  // ship date from `from` through `to`, both days included
    QDate from, to;
};

// Customer, Order Number, Shipment ID, Shipment Date, Order ID, Ship To, Tracking #,
// Invoice #, Invoiced ("True", "False" or empty); by customer name, then order number.
QSqlQuery findShipments(const QSqlDatabase& database, const ShipmentCriteria& criteria);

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
// Shipment, Order, Memo; by customer name, then invoice number.
QSqlQuery findInvoices(const QSqlDatabase& database, const InvoiceCriteria& criteria);

// Payment ID, Date, Pmt Amount, Adj Amount, Pmt Method, Check No, Entered By of one
// invoice, by payment ID.
QSqlQuery invoicePayments(const QSqlDatabase& database, qint64 invoiceId);

}  // namespace shipping
