// The sales analyses by customer (summary, with the shipped lines, by shipping location) and by
// sales rep. Each reads the invoices of a period of whole days; the period texts on the report
// are the texts received. None of them writes anything.
#include "reports/Reports.h"

#include "reports/ReportFrame.h"
#include "db/Database.h"
#include "session/MainMod.h"

namespace reports {

namespace {

using reports::DayPeriod;

// The customer and invoice columns the three customer analyses begin with; the invoice's ID
// under the name its field has.
QString invoiceColumns(const QString& idField)
{
    return QStringLiteral("Customer.Name AS CustomerName, Invoice.ID AS %1, Invoice.InvoiceDate, Invoice.Subtotal, "
                          "Invoice.Freight, Invoice.Miscellaneous, Invoice.Tax, Invoice.Total, "
                          "Invoice.OrderID AS \"Order\", Invoice.ShipmentID")
        .arg(idField);
}

// Rows without a name first on both engines (PostgreSQL alone would put them last), then by
// name without regard to case.
QString byName(const QString& column)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, ").arg(column) + db::nameOrder(MainMod::g_Connection, column);
}

// The conditions of the customer analyses: the customer when one is given, and the invoice
// date within the period.
QString customerConditions(const QString& customerId, const DayPeriod& period, QVariantList& params)
{
    QString where = QStringLiteral(" WHERE Invoice.InvoiceDate >= ? AND Invoice.InvoiceDate < ?");
    params << period.first << period.end();
    if (!customerId.isEmpty()) {
        where += QStringLiteral(" AND Invoice.CustomerID = ?");
        params << reports::recordId(customerId);
    }
    return where;
}

// The period texts: the start and end exactly as received.
void setPeriodTexts(reportengine::ReportInstance& r, const QString& startDate, const QString& endDate)
{
    r.setText(QStringLiteral("PeriodStart"), startDate);
    r.setText(QStringLiteral("PeriodEnd"), endDate);
}

// Runs one customer analysis: listing header, the two period texts as received and, where
// the layout has it, the third period text emptied.
void runCustomerAnalysis(const QString& definition, const QString& sql, const QVariantList& params,
                         const QString& startDate, const QString& endDate, bool emptyThirdText)
{
    reports::ReportJob job;
    job.definition = definition;
    job.sql = sql;
    job.params = params;
    job.options = [startDate, endDate, emptyThirdText](reportengine::ReportInstance& r) {
        setPeriodTexts(r, startDate, endDate);
        if (emptyThirdText)
            r.setText(QStringLiteral("PeriodNote"), QString());
    };
    reports::runReport(job);
}

}  // namespace

void ShowSalesByCustomer(const QString& customerId, const QString& startDate, const QString& endDate)
{
    const std::optional<DayPeriod> period = reports::readPeriod(startDate, endDate);
    if (!period)
        return;
    QVariantList params;
    QString sql = QStringLiteral("SELECT ") + invoiceColumns(QStringLiteral("InvoiceID")) +
                  QStringLiteral(" FROM Invoice LEFT JOIN Customer ON Invoice.CustomerID = Customer.ID");
    sql += customerConditions(customerId, *period, params);
    sql += QStringLiteral(" ORDER BY ") + byName(QStringLiteral("Customer.Name")) +
           QStringLiteral(", Invoice.InvoiceDate, Invoice.ID");
    runCustomerAnalysis(QStringLiteral("crptSalesByCustomer"), sql, params, startDate, endDate, true);
}

void ShowSalesByCustomerDetail(const QString& customerId, const QString& startDate, const QString& endDate)
{
    const std::optional<DayPeriod> period = reports::readPeriod(startDate, endDate);
    if (!period)
        return;
    QVariantList params;
    // Each order line of the invoiced order with its row in the invoice's own shipment (a
    // quantity of 0 included); the line's extension is what was shipped at the line's price.
    QString sql = QStringLiteral("SELECT ") + invoiceColumns(QStringLiteral("ID")) +
                  QStringLiteral(", OrderItems.Row, OrderItems.ItemName, OrderItems.ItemDescription, ShipmentItems.Qty, "
                                 "OrderItems.PriceEach, ShipmentItems.Qty * OrderItems.PriceEach AS PriceExt, "
                                 "OrderItems.PONumber, OrderItems.JobNumber "
                                 "FROM Invoice LEFT JOIN OrderItems ON Invoice.OrderID = OrderItems.OrderID "
                                 "LEFT JOIN ShipmentItems ON OrderItems.OrderID = ShipmentItems.OrderID "
                                 "AND OrderItems.Row = ShipmentItems.Row "
                                 "LEFT JOIN Customer ON Invoice.CustomerID = Customer.ID");
    sql += customerConditions(customerId, *period, params);
    sql += QStringLiteral(" AND Invoice.ShipmentID = ShipmentItems.ShipmentID ORDER BY ") +
           byName(QStringLiteral("Customer.Name")) + QStringLiteral(", Invoice.InvoiceDate, Invoice.ID, OrderItems.Row");
    runCustomerAnalysis(QStringLiteral("crptSalesByCustomerDetail"), sql, params, startDate, endDate, true);
}

void ShowSalesByCustomerLocation(const QString& customerId, const QString& startDate, const QString& endDate)
{
    const std::optional<DayPeriod> period = reports::readPeriod(startDate, endDate);
    if (!period)
        return;
    QVariantList params;
    // The location's name through the shipment's location ID; the payments counted are those
    // entered within the same days as the invoices listed.
    QString sql = QStringLiteral("SELECT ") + invoiceColumns(QStringLiteral("ID")) +
                  QStringLiteral(", Location.Name AS LocationName, Invoice.TotalCost, COALESCE(InPeriod.Paid, 0) AS Paid "
                                 "FROM Invoice LEFT JOIN Shipment ON Invoice.ShipmentID = Shipment.ID "
                                 "LEFT JOIN Customer ON Invoice.CustomerID = Customer.ID "
                                 "LEFT JOIN Location ON Shipment.LocationID = Location.ID LEFT JOIN ") +
                  reports::paidInPeriodTable(QStringLiteral("InPeriod"), *period, params) +
                  QStringLiteral(" ON InPeriod.InvoiceID = Invoice.ID");
    sql += customerConditions(customerId, *period, params);
    sql += QStringLiteral(" ORDER BY ") + byName(QStringLiteral("Customer.Name")) + QStringLiteral(", ") +
           byName(QStringLiteral("Location.Name")) + QStringLiteral(", Invoice.InvoiceDate, Invoice.ID");
    runCustomerAnalysis(QStringLiteral("crptSalesByCustomerLocation"), sql, params, startDate, endDate, false);
}

void ShowSalesByRep(const QString& salesRepId, const QString& startDate, const QString& endDate, bool cashBasis,
                    bool hideCost)
{
    const std::optional<DayPeriod> period = reports::readPeriod(startDate, endDate);
    if (!period)
        return;
    QVariantList params;
    // The rep is the one stored on the invoice's order, not the customer's.
    QString sql = QStringLiteral(
                      "SELECT \"User\".Name AS Name, Customer.Name AS CustomerName, Invoice.ID, Invoice.InvoiceDate, "
                      "Invoice.Subtotal, Invoice.Freight, Invoice.Miscellaneous, Invoice.Tax, Invoice.Total, "
                      "Invoice.OrderID AS \"Order\", Invoice.ShipmentID, Invoice.TotalCost, COALESCE(InPeriod.Paid, 0) AS Paid "
                      "FROM Invoice LEFT JOIN Orders ON Invoice.OrderID = Orders.ID "
                      "LEFT JOIN \"User\" ON Orders.SalesRepID = \"User\".ID "
                      "LEFT JOIN Customer ON Invoice.CustomerID = Customer.ID LEFT JOIN ") +
                  reports::paidInPeriodTable(QStringLiteral("InPeriod"), *period, params) +
                  QStringLiteral(" ON InPeriod.InvoiceID = Invoice.ID");
    QStringList conditions;
    if (!salesRepId.isEmpty()) {
        conditions << QStringLiteral("Orders.SalesRepID = ?");
        params << reports::recordId(salesRepId);
    }
    if (cashBasis) {
        // Whatever the invoice's date: something was paid on it within the period.
        conditions << reports::paidIsNotZero(QStringLiteral("COALESCE(InPeriod.Paid, 0)"));
    } else {
        conditions << QStringLiteral("Invoice.InvoiceDate >= ? AND Invoice.InvoiceDate < ?");
        params << period->first << period->end();
    }
    sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + byName(QStringLiteral("\"User\".Name")) + QStringLiteral(", ") +
           byName(QStringLiteral("Customer.Name")) + QStringLiteral(", Invoice.InvoiceDate, Invoice.ID");

    reports::ReportJob job;
    job.definition = QStringLiteral("crptSalesByRep");
    job.sql = sql;
    job.params = params;
    job.options = [startDate, endDate, hideCost](reportengine::ReportInstance& r) {
        setPeriodTexts(r, startDate, endDate);
        if (hideCost) {
            // The cost heading and the cost of each invoice, of each rep and of the report.
            for (const char* name : {"hdrTotalCost", "fldTotalCost", "grpTotalCost", "totTotalCost"})
                r.suppress(QLatin1String(name));
        }
    };
    reports::runReport(job);
}

}  // namespace reports
