#include "shipping/Searches.h"

#include "db/Database.h"

#include <QStringList>
#include <QVariantList>

namespace shipping {

namespace {

QString contains(const QString& text)
{
    return QStringLiteral("%") + text + QStringLiteral("%");
}

QString where(const QStringList& conditions)
{
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

}  // namespace

QSqlQuery findShipments(const QSqlDatabase& database, const ShipmentCriteria& c)
{
    QStringList conditions;
    QVariantList params;
    if (c.customerId != 0) {
        conditions << QStringLiteral("s.CustomerID = ?");
        params << c.customerId;
    }
    if (c.useDates) {
        conditions << QStringLiteral("s.ShipDate >= ? AND s.ShipDate < ?");
        params << c.from << c.to.addDays(1);
    }
    if (!c.orderNumber.isEmpty()) {
        conditions << db::likeInsensitive(database, QStringLiteral("o.OrderNumber"));
        params << contains(c.orderNumber);
    }
    if (!c.trackNumber.isEmpty()) {
        conditions << db::likeInsensitive(database, QStringLiteral("s.TrackNumber"));
        params << contains(c.trackNumber);
    }
    const QString sql =
        QStringLiteral("SELECT c.Name, o.OrderNumber, s.ID, s.ShipDate, o.ID, "
                       "COALESCE(s.ShipTo, '') || ', ' || COALESCE(s.ShipToAddress1, '') || ', ' || "
                       "COALESCE(s.ShipToAddress2, '') || ', ' || COALESCE(s.ShipToCity, '') || ', ' || "
                       "COALESCE(s.ShipToState, '') || '  ' || COALESCE(s.ShipToZip, ''), "
                       "s.TrackNumber, i.ID, "
                       "CASE WHEN s.Invoiced IS NULL THEN '' WHEN s.Invoiced <> 0 THEN 'True' ELSE 'False' END "
                       "FROM Shipment s LEFT JOIN Orders o ON o.ID = s.OrderID "
                       "LEFT JOIN Invoice i ON i.ShipmentID = s.ID "
                       "LEFT JOIN Customer c ON c.ID = s.CustomerID%1 "
                       "ORDER BY %2, COALESCE(o.OrderNumber, ''), s.ID")
            .arg(where(conditions), db::nameOrder(QStringLiteral("COALESCE(c.Name, '')")));
    return db::exec(database, sql, params);
}

QSqlQuery shipmentLines(const QSqlDatabase& database, qint64 shipmentId)
{
    return db::exec(database,
                    QStringLiteral("SELECT oi.Row, oi.Quantity, si.Qty, oi.ItemName, oi.ItemDescription, oi.PriceEach, "
                                   "si.Qty * oi.PriceEach, oi.PONumber, oi.JobNumber "
                                   "FROM ShipmentItems si LEFT JOIN OrderItems oi ON oi.OrderID = si.OrderID AND oi.Row = si.Row "
                                   "WHERE si.ShipmentID = ? ORDER BY si.Row"),
                    {shipmentId});
}

QSqlQuery findInvoices(const QSqlDatabase& database, const InvoiceCriteria& c)
{
    QStringList conditions;
    QVariantList params;
    if (c.customerId != 0) {
        conditions << QStringLiteral("i.CustomerID = ?");
        params << c.customerId;
    }
    if (c.invoiceId != 0) {
        conditions << QStringLiteral("i.ID = ?");
        params << c.invoiceId;
    }
    if (c.useDates) {
        conditions << QStringLiteral("i.InvoiceDate >= ? AND i.InvoiceDate < ?");
        params << c.from << c.to.addDays(1);
    }
    const QString sql = QStringLiteral("SELECT i.ID, c.Name, i.InvoiceDate, i.DueDate, i.Subtotal, i.Freight, i.Miscellaneous, "
                                       "i.Tax, i.Total, i.TermsName, i.ShipmentID, i.OrderID, i.MemoField "
                                       "FROM Invoice i LEFT JOIN Customer c ON c.ID = i.CustomerID%1 ORDER BY %2, i.ID")
                            .arg(where(conditions), db::nameOrder(QStringLiteral("COALESCE(c.Name, '')")));
    return db::exec(database, sql, params);
}

QSqlQuery invoicePayments(const QSqlDatabase& database, qint64 invoiceId)
{
    return db::exec(database,
                    QStringLiteral("SELECT ID, EnteredDate, Amount, Adjustment, Method, CheckNum, EnteredBy FROM Payments "
                                   "WHERE InvoiceID = ? ORDER BY ID"),
                    {invoiceId});
}

}  // namespace shipping
