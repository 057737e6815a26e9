#include "shipping/Searches.h"

#include "db/Database.h"
#include "grid/GridSources.h"

#include <QStringList>
#include <QThread>
#include <QVariantList>

#include <algorithm>
#include <array>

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

// The rows of named customers, of every customer (customerId 0) cut into ranges of the
// customer's name that the grid's fill reads at the same time, each on a connection of its own:
// reading and sorting a million rows takes one thread of the database several seconds.
//
// SQLite reads each range in a thread of the program, its work in proportion to the range's
// rows: as many ranges as the workstation has processors, from 4 to 8. A PostgreSQL server
// gives each range workers of its own and scans its tables whole for each (the shipments' ranges
// hash every order and invoice): 4 ranges, whatever the workstation.
QList<db::KeyedPart> namedPieces(const QSqlDatabase& database, const db::KeyedPart& named, qint64 customerId)
{
    if (customerId != 0)
        return {named};
    const int pieces =
        db::engineOf(database) == db::Engine::SQLite ? std::clamp(QThread::idealThreadCount(), 4, 8) : 4;
    return db::byPartyNameRanges(database, named, QStringLiteral("Customer"), pieces);
}

// The nine texts of a shipments grid row from a row of the search: its columns as valueText
// writes them, the ship-to parts joined as stored ("name, address 1, address 2, city, state  zip",
// a missing part as empty).
class ShipmentTexts {
public:
    void operator()(const db::RowView& row, grid::RowCells& cells)
    {
        for (int i = 0; i < 5; ++i)
            cells.view(i, m_texts.text(row, i));
        const QLatin1StringView comma(", ");
        cells.join(5, {m_texts.stored(row, 5), comma, m_texts.stored(row, 6), comma, m_texts.stored(row, 7), comma,
                       m_texts.stored(row, 8), comma, m_texts.stored(row, 9), QLatin1StringView("  "),
                       m_texts.stored(row, 10)});
        for (int i = 6; i < 9; ++i)
            cells.view(i, m_texts.text(row, i + 5));
    }

private:
    grid::CellTexts m_texts;
};

}  // namespace

QList<db::KeyedPart> shipmentSearchParts(const QSqlDatabase& database, const ShipmentCriteria& c)
{
    // SQLite looks up each shipment's order among its customer's orders, through the index of each
    // customer's orders by ID with their numbers: next to the customer's other orders, so that a
    // customer's few index pages serve all its shipments (SQLite is told to take that index, as
    // it would otherwise read the order's row by its ID). An order of another customer, which
    // the look-up misses, is then read by its ID alone. PostgreSQL joins every order at once by
    // its ID, which costs it less than a look-up for each shipment.
    const bool sqlite = db::engineOf(database) == db::Engine::SQLite;
    const QString orderJoin = sqlite ? QStringLiteral(" LEFT JOIN Orders o INDEXED BY IX_Orders_6 "
                                                      "ON o.CustomerID = s.CustomerID AND o.ID = s.OrderID")
                                     : QStringLiteral(" LEFT JOIN Orders o ON o.ID = s.OrderID");
    const QString orderNumber = sqlite ? QStringLiteral("CASE WHEN o.ID IS NOT NULL THEN o.OrderNumber "
                                                        "ELSE (SELECT x.OrderNumber FROM Orders x WHERE x.ID = s.OrderID) END")
                                       : QStringLiteral("o.OrderNumber");
    const QString orderId = sqlite ? QStringLiteral("CASE WHEN o.ID IS NOT NULL THEN o.ID "
                                                    "ELSE (SELECT x.ID FROM Orders x WHERE x.ID = s.OrderID) END")
                                   : QStringLiteral("o.ID");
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
        conditions << db::likeInsensitive(database, orderNumber);
        params << contains(c.orderNumber);
    }
    if (!c.trackNumber.isEmpty()) {
        conditions << db::likeInsensitive(database, QStringLiteral("s.TrackNumber"));
        params << contains(c.trackNumber);
    }
    // Every column the grid shows is in the index of each customer's shipments (and the
    // invoice's number in the index of the invoices' shipments), so a customer's shipments are
    // read together without a look at their rows. The ship-to parts are joined into one text
    // as the rows are turned into the grid's texts (ShipmentTexts), not by the database, whose
    // sort of each customer's rows then carries them as stored.
    const QString columns =
        QStringLiteral("c.Name, %1, s.ID, s.ShipDate, %2, s.ShipTo, s.ShipToAddress1, s.ShipToAddress2, s.ShipToCity, "
                       "s.ShipToState, s.ShipToZip, s.TrackNumber, i.ID, "
                       "CASE WHEN s.Invoiced IS NULL THEN '' WHEN s.Invoiced <> 0 THEN 'True' ELSE 'False' END")
            .arg(orderNumber, orderId);
    const QString joins = orderJoin + QStringLiteral(" LEFT JOIN Invoice i ON i.ShipmentID = s.ID");
    // By customer name (a missing customer or name as an empty one), then order number and ID.
    const QStringList ownKey = {QStringLiteral("COALESCE(%1, '')").arg(orderNumber), QStringLiteral("s.ID"),
                                QStringLiteral("i.ID NULLS FIRST")};
    QVariantList unnamedParams = params;
    const db::KeyedPart unnamed {columns, QStringLiteral("Shipment s LEFT JOIN Customer c ON c.ID = s.CustomerID") + joins,
                                 conditions + QStringList {withoutName(database, QStringLiteral("Shipment"), QStringLiteral("s"),
                                                                       unnamedParams)},
                                 unnamedParams, ownKey};
    const db::KeyedPart named {columns, QStringLiteral("Customer c JOIN Shipment s ON s.CustomerID = c.ID") + joins,
                               conditions + QStringList {QStringLiteral("c.Name <> ''")}, params,
                               db::partyNameKey(database, QStringLiteral("Customer"), QStringLiteral("c")) + ownKey};
    return QList<db::KeyedPart> {unnamed} + namedPieces(database, named, c.customerId);
}

std::function<void(const db::RowView&, grid::RowCells&)> shipmentTexts()
{
    return ShipmentTexts();
}

std::unique_ptr<grid::GridRowSource> findShipments(const QSqlDatabase& database, const ShipmentCriteria& criteria)
{
    // Each range's reader seeks every shipment's invoice by the shipment's number, all over the
    // invoices' index (14 MB for the benchmark's million shipments): in SQLite's default cache of
    // 2 MB nearly every seek would read its page from the file again.
    constexpr int kReaderCacheKiB = 16 * 1024;
    db::KeyedPages pages(database, shipmentSearchParts(database, criteria));
    pages.setReaderCacheKiB(kReaderCacheKiB);
    return std::make_unique<grid::PagedRows>(std::move(pages), 9, ShipmentTexts());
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
    return QList<db::KeyedPart> {unnamed} + namedPieces(database, named, c.customerId);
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
