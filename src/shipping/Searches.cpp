#include "shipping/Searches.h"

#include "db/Database.h"
#include "grid/GridSources.h"

#include <QStringList>
#include <QVariantList>

namespace shipping {

namespace {

QString contains(const QString& text)
{
    return QStringLiteral("%") + text + QStringLiteral("%");
}

// The rows of `table` (written `alias`) without a customer name: their customer is missing, or
// its name is empty or missing. They sort first, as an empty name.
QString withoutName(const QSqlDatabase& database, const QString& table, const QString& alias, QVariantList& params)
{
    return db::missingReference(database, table, alias, QStringLiteral("CustomerID"), QStringLiteral("Customer"), params,
                                QStringLiteral("Name IS NULL OR Name = ''"));
}

}  // namespace

QList<db::KeyedPart> shipmentSearchParts(const QSqlDatabase& database, const ShipmentCriteria& c)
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
    const QString columns =
        QStringLiteral("c.Name, o.OrderNumber, s.ID, s.ShipDate, o.ID, "
                       "COALESCE(s.ShipTo, '') || ', ' || COALESCE(s.ShipToAddress1, '') || ', ' || "
                       "COALESCE(s.ShipToAddress2, '') || ', ' || COALESCE(s.ShipToCity, '') || ', ' || "
                       "COALESCE(s.ShipToState, '') || '  ' || COALESCE(s.ShipToZip, ''), "
                       "s.TrackNumber, i.ID, "
                       "CASE WHEN s.Invoiced IS NULL THEN '' WHEN s.Invoiced <> 0 THEN 'True' ELSE 'False' END");
    const QString joins = QStringLiteral(" LEFT JOIN Orders o ON o.ID = s.OrderID LEFT JOIN Invoice i ON i.ShipmentID = s.ID");
    // By customer name (a missing customer or name as an empty one), then order number and ID.
    const QStringList ownKey = {QStringLiteral("COALESCE(o.OrderNumber, '')"), QStringLiteral("s.ID"),
                                QStringLiteral("i.ID NULLS FIRST")};
    QVariantList unnamedParams = params;
    const db::KeyedPart unnamed {columns, QStringLiteral("Shipment s LEFT JOIN Customer c ON c.ID = s.CustomerID") + joins,
                                 conditions + QStringList {withoutName(database, QStringLiteral("Shipment"), QStringLiteral("s"),
                                                                       unnamedParams)},
                                 unnamedParams, ownKey};
    const db::KeyedPart named {columns, QStringLiteral("Customer c JOIN Shipment s ON s.CustomerID = c.ID") + joins,
                               conditions + QStringList {QStringLiteral("c.Name <> ''")}, params,
                               db::partyNameKey(database, QStringLiteral("Customer"), QStringLiteral("c")) + ownKey};
    return {unnamed, named};
}

std::unique_ptr<grid::GridRowSource> findShipments(const QSqlDatabase& database, const ShipmentCriteria& criteria)
{
    return std::make_unique<grid::PagedRows>(db::KeyedPages(database, shipmentSearchParts(database, criteria)), 9);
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

QList<db::KeyedPart> invoiceSearchParts(const QSqlDatabase& database, const InvoiceCriteria& c)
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
    const QString columns = QStringLiteral("i.ID, c.Name, i.InvoiceDate, i.DueDate, i.Subtotal, i.Freight, i.Miscellaneous, "
                                           "i.Tax, i.Total, i.TermsName, i.ShipmentID, i.OrderID, i.MemoField");
    // By customer name (a missing customer or name as an empty one), then invoice number.
    const QStringList ownKey = {QStringLiteral("i.ID")};
    QVariantList unnamedParams = params;
    const db::KeyedPart unnamed {columns, QStringLiteral("Invoice i LEFT JOIN Customer c ON c.ID = i.CustomerID"),
                                 conditions + QStringList {withoutName(database, QStringLiteral("Invoice"), QStringLiteral("i"),
                                                                       unnamedParams)},
                                 unnamedParams, ownKey};
    const db::KeyedPart named {columns, QStringLiteral("Customer c JOIN Invoice i ON i.CustomerID = c.ID"),
                               conditions + QStringList {QStringLiteral("c.Name <> ''")}, params,
                               db::partyNameKey(database, QStringLiteral("Customer"), QStringLiteral("c")) + ownKey};
    return {unnamed, named};
}

std::unique_ptr<grid::GridRowSource> findInvoices(const QSqlDatabase& database, const InvoiceCriteria& criteria)
{
    return std::make_unique<grid::PagedRows>(db::KeyedPages(database, invoiceSearchParts(database, criteria)), 13);
}

QSqlQuery invoicePayments(const QSqlDatabase& database, qint64 invoiceId)
{
    return db::exec(database,
                    QStringLiteral("SELECT ID, EnteredDate, Amount, Adjustment, Method, CheckNum, EnteredBy FROM Payments "
                                   "WHERE InvoiceID = ? ORDER BY ID"),
                    {invoiceId});
}

}  // namespace shipping
