#pragma once
// Small writers of orders, shipments, invoices, purchase orders and stock counters for the
// tests of the order status and the counter rebuild. Only the columns those procedures read
// are filled. A QVariant argument may be a NULL of its kind (db::nullNumber() and friends).
#include "db/Database.h"

#include <QDate>
#include <QVariant>

#include <optional>

namespace orderfixtures {

inline qint64 addLocation(const QSqlDatabase& c, const QString& name)
{
    return db::insertReturningId(c, QStringLiteral("INSERT INTO Location (Name) VALUES (?)"), {name});
}

inline qint64 addItem(const QSqlDatabase& c, const QString& name)
{
    return db::insertReturningId(c, QStringLiteral("INSERT INTO Item (Name, Inactive) VALUES (?, 0)"), {name});
}

inline qint64 addOrder(const QSqlDatabase& c, const QDate& date, const QVariant& status,
                       const QVariant& locationID = db::nullInt())
{
    return db::insertReturningId(c, QStringLiteral("INSERT INTO Orders (OrderDate, Status, LocationID) VALUES (?, ?, ?)"),
                                 {date, status, locationID});
}

inline void addLine(const QSqlDatabase& c, qint64 orderID, int row, const QVariant& itemID, const QVariant& quantity,
                    const QVariant& shipped)
{
    db::exec(c, QStringLiteral("INSERT INTO OrderItems (OrderID, Row, ItemID, Quantity, Shipped) VALUES (?, ?, ?, ?, ?)"),
             {orderID, row, itemID, quantity, shipped});
}

inline qint64 addShipment(const QSqlDatabase& c, qint64 orderID)
{
    return db::insertReturningId(c, QStringLiteral("INSERT INTO Shipment (OrderID) VALUES (?)"), {orderID});
}

inline void addShipmentLine(const QSqlDatabase& c, qint64 shipmentID, qint64 orderID, int row, const QVariant& qty)
{
    db::exec(c, QStringLiteral("INSERT INTO ShipmentItems (ShipmentID, OrderID, Row, Qty) VALUES (?, ?, ?, ?)"),
             {shipmentID, orderID, row, qty});
}

inline qint64 addInvoice(const QSqlDatabase& c, qint64 shipmentID, const QVariant& orderID)
{
    return db::insertReturningId(c, QStringLiteral("INSERT INTO Invoice (ShipmentID, OrderID) VALUES (?, ?)"),
                                 {shipmentID, orderID});
}

inline qint64 addPurchaseOrder(const QSqlDatabase& c, const QVariant& status, const QVariant& locationID)
{
    return db::insertReturningId(c, QStringLiteral("INSERT INTO PurchaseOrder (Status, ShipToLocationID) VALUES (?, ?)"),
                                 {status, locationID});
}

inline void addPurchaseLine(const QSqlDatabase& c, qint64 poID, int row, const QVariant& itemID,
                            const QVariant& quantity, const QVariant& received)
{
    db::exec(c,
             QStringLiteral("INSERT INTO PurchaseOrderItems (POID, Row, ItemID, Quantity, Received) VALUES (?, ?, ?, ?, ?)"),
             {poID, row, itemID, quantity, received});
}

inline void addItemLocation(const QSqlDatabase& c, qint64 itemID, qint64 locationID, const QVariant& quantity,
                            const QVariant& spokenFor, const QVariant& onOrder)
{
    db::exec(c,
             QStringLiteral("INSERT INTO ItemLocation (ItemID, LocationID, Quantity, SpokenFor, OnOrder) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {itemID, locationID, quantity, spokenFor, onOrder});
}

// A stored quantity as a number, or nothing for NULL (so a test can tell an empty value from 0).
inline std::optional<double> stored(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(db::toNumber(v));
}

}  // namespace orderfixtures
