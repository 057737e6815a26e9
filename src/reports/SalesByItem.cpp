// The analyses of what was sold: invoiced shipment lines by item (with cost, or prices only),
// the sales orders of a period with or without their lines, and the quantities of chosen items
// shipped from one location month by month, side by side.
#include "reports/Reports.h"
#include "reports/SalesByItem.h"

#include "schema/Schema.h"
#include "session/MainMod.h"
#include "db/Database.h"
#include "text/Numbers.h"

#include <QHash>

#include <algorithm>
#include <set>
#include <vector>

namespace reports {

namespace {

using reports::DayPeriod;
using reports::ReportJob;

const QString kPeriodStart = QStringLiteral("PeriodStart");
const QString kPeriodEnd = QStringLiteral("PeriodEnd");

// The listing header, then the two period texts as the operation received them.
void setPeriodTexts(ReportJob& job, const QString& start, const QString& end)
{
    job.header = reportengine::Header::Listing;
    job.options = [start, end](reportengine::ReportInstance& r) {
        r.setText(kPeriodStart, start);
        r.setText(kPeriodEnd, end);
    };
}

void runSalesByItem(bool withCost, const QString& itemId, const QString& locationId, const QString& startDate,
                    const QString& endDate)
{
    const std::optional<DayPeriod> period = reports::readPeriod(startDate, endDate);
    if (!period)
        return;
    ReportJob job;
    job.definition = withCost ? QStringLiteral("crptSalesByItem") : QStringLiteral("crptSalesByItemOnly");
    job.sql = reports::salesByItemStatement(withCost, itemId, locationId, *period, job.params);
    setPeriodTexts(job, startDate, endDate);
    reports::runReport(job);
}

// The order columns both summaries list; the customer's name keeps its name, the rep's is Rep.
QString orderSummaryStatement(bool openOnly, bool lines, const DayPeriod& period, QVariantList& params)
{
    QString sql = QStringLiteral(
        "SELECT Orders.ID, Orders.OrderNumber, Orders.OrderDate, Orders.ShipDate, Orders.RequestedShipDate, Orders.ETA, "
        "Customer.Name, Orders.BillToPhone1, Orders.BillToContact, Orders.Status, Orders.Memo, Orders.ShipMethod, "
        "Orders.SalesType, Rep.Name AS Rep, Orders.TotalCost, Orders.SubTotal, Orders.Freight, Orders.Miscellaneous, "
        "Orders.Tax, Orders.Total");
    if (lines)
        sql += QStringLiteral(", OrderItems.Row, OrderItems.ItemID, OrderItems.ItemName, OrderItems.ItemDescription AS "
                              "Description, OrderItems.Quantity, OrderItems.Shipped, OrderItems.PriceEach, "
                              "OrderItems.PriceExt, OrderItems.WeightEach, OrderItems.WeightExt, OrderItems.CubesEach, "
                              "OrderItems.CubesExt");
    sql += QStringLiteral(" FROM Orders LEFT JOIN Customer ON Orders.CustomerID = Customer.ID LEFT JOIN ") +
           schema::sqlName(QStringLiteral("User")) + QStringLiteral(" Rep ON Orders.SalesRepID = Rep.ID");
    if (lines)
        sql += QStringLiteral(" LEFT JOIN OrderItems ON Orders.ID = OrderItems.OrderID");
    sql += QStringLiteral(" WHERE Orders.OrderDate >= ? AND Orders.OrderDate < ?");
    params << period.first << period.end();
    if (openOnly) {
        sql += QStringLiteral(" AND Orders.Status IN (?, ?)");
        params << QStringLiteral("Open") << QStringLiteral("Partially Shipped");
    }
    // Orders whose customer is gone first, on both engines.
    sql += QStringLiteral(" ORDER BY CASE WHEN Customer.Name IS NULL THEN 0 ELSE 1 END, ") +
           db::nameOrder(MainMod::g_Connection, QStringLiteral("Customer.Name")) + QStringLiteral(", Orders.ID");
    if (lines)
        sql += QStringLiteral(", OrderItems.Row");
    return sql;
}

void runOrderSummary(const QString& definition, bool lines, bool openOnly, const QString& startDate,
                     const QString& endDate)
{
    const std::optional<DayPeriod> period = reports::readPeriod(startDate, endDate);
    if (!period)
        return;
    ReportJob job;
    job.definition = definition;
    job.sql = orderSummaryStatement(openOnly, lines, *period, job.params);
    setPeriodTexts(job, startDate, endDate);
    reports::runReport(job);
}

// ---- The item-by-month table ----

constexpr int kMonthSlots = 12;

// Calendar months from the start's to the end's, both counted.
int monthsTouched(const QDate& start, const QDate& end)
{
    return (end.year() * 12 + end.month()) - (start.year() * 12 + start.month()) + 1;
}

}  // namespace

void ShowSalesByItem(const QString& itemId, const QString& locationId, const QString& startDate, const QString& endDate)
{
    runSalesByItem(true, itemId, locationId, startDate, endDate);
}

void ShowSalesByItemOnly(const QString& itemId, const QString& startDate, const QString& endDate)
{
    runSalesByItem(false, itemId, QString(), startDate, endDate);
}

void ShowSalesOrderSummary(bool openOnly, const QString& startDate, const QString& endDate)
{
    runOrderSummary(QStringLiteral("crptSalesOrderSummaryReport"), false, openOnly, startDate, endDate);
}

void ShowSalesOrderSummaryDetail(bool openOnly, const QString& startDate, const QString& endDate)
{
    runOrderSummary(QStringLiteral("crptSalesOrderSummaryReportDetail"), true, openOnly, startDate, endDate);
}

void ShowSalesByItemMonth(const QString& itemIds, const QString& locationName, const QDate& startDate,
                          const QDate& endDate)
{
    QString problem;
    const std::optional<QList<qint64>> ids = reports::readIdList(itemIds, &problem);
    if (!ids) {
        reports::refuseInput(problem);
        return;
    }
    // Twelve slots: a longer period could give more month columns than the report holds.
    const int touched = monthsTouched(startDate, endDate);
    if (touched > kMonthSlots) {
        reports::refuseInput(QStringLiteral("The period from %1 to %2 spans %3 calendar months; the month report shows "
                                            "at most twelve.")
                                 .arg(text::shortDate(startDate), text::shortDate(endDate))
                                 .arg(touched));
        return;
    }
    const QSet<qint64> items(ids->cbegin(), ids->cend());
    const auto labels = std::make_shared<QStringList>();
    ReportJob job;
    job.definition = QStringLiteral("crptSalesByItemMonthReport");
    job.header = reportengine::Header::Listing;
    job.rows = [=] {
        reports::MonthTable table = reports::readMonthTable(items, locationName, {startDate, endDate});
        *labels = table.months;
        // Bound by position: the month columns fill the slots from the first, whatever their labels.
        QStringList columns {QStringLiteral("ID"), QStringLiteral("Name")};
        for (int k = 1; k <= table.months.size(); ++k)
            columns << QStringLiteral("2005-%1").arg(k, 2, 10, QLatin1Char('0'));
        return reports::BuiltRows {columns, table.rows};
    };
    job.options = [=](reportengine::ReportInstance& r) {
        r.setText(kPeriodStart, text::shortDate(startDate));
        r.setText(kPeriodEnd, text::shortDate(endDate));
        const int monthCount = int(labels->size());
        for (int k = kMonthSlots; k > monthCount; --k)
            for (const char* object : {"fldMonth%1", "totMonth%1", "hdrMonth%1"})
                r.suppress(QString::fromLatin1(object).arg(k));
        for (int k = 1; k <= monthCount; ++k)
            r.setText(QStringLiteral("hdrMonth%1").arg(k), labels->at(k - 1));
    };
    reports::runReport(job);
}

}  // namespace reports

namespace reports {

namespace {

const QString kWithCost = QStringLiteral(
    "Customer.Name AS CustomerName, ShipmentItems.ItemID, ShipmentItems.ItemName, OrderItems.ItemDescription, "
    "ShipmentItems.Qty AS QtyShipped, OrderItems.CostEach, OrderItems.CostExt, OrderItems.PriceEach, OrderItems.PriceExt, "
    "Invoice.ID, Invoice.InvoiceDate, Invoice.OrderID AS \"Order\", Invoice.ShipmentID");
// The same without the item's ID and the cost columns.
const QString kPricesOnly = QStringLiteral(
    "Customer.Name AS CustomerName, ShipmentItems.ItemName, OrderItems.ItemDescription, ShipmentItems.Qty AS QtyShipped, "
    "OrderItems.PriceEach, OrderItems.PriceExt, Invoice.ID, Invoice.InvoiceDate, Invoice.OrderID AS \"Order\", "
    "Invoice.ShipmentID");

}  // namespace

// The invoiced shipment lines of the invoices dated within the period: of all lines of the
// invoice's order, those of the invoice's own shipment (a line shipped with quantity 0
// included). The customer stays optional: an invoice whose customer is gone keeps its lines.
QString salesByItemStatement(bool withCost, const QString& itemId, const QString& locationId, const DayPeriod& period,
                             QVariantList& params)
{
    QString sql = QStringLiteral("SELECT ") + (withCost ? kWithCost : kPricesOnly) +
                  QStringLiteral(" FROM Invoice JOIN Orders ON Invoice.OrderID = Orders.ID "
                                 "JOIN OrderItems ON Orders.ID = OrderItems.OrderID "
                                 "JOIN ShipmentItems ON OrderItems.OrderID = ShipmentItems.OrderID "
                                 "AND OrderItems.Row = ShipmentItems.Row AND Invoice.ShipmentID = ShipmentItems.ShipmentID "
                                 "LEFT JOIN Customer ON Invoice.CustomerID = Customer.ID");
    if (!locationId.isEmpty())
        sql += QStringLiteral(" JOIN Shipment ON ShipmentItems.ShipmentID = Shipment.ID");
    sql += QStringLiteral(" WHERE Invoice.InvoiceDate >= ? AND Invoice.InvoiceDate < ?");
    params << period.first << period.end();
    if (!itemId.isEmpty()) {
        sql += QStringLiteral(" AND ShipmentItems.ItemID = ?");
        params << reports::recordId(itemId);
    }
    if (!locationId.isEmpty()) {
        sql += QStringLiteral(" AND Shipment.LocationID = ?");
        params << reports::recordId(locationId);
    }
    // Lines without an item name first on both engines; one name's lines stay together.
    return sql + QStringLiteral(" ORDER BY CASE WHEN ShipmentItems.ItemName IS NULL THEN 0 ELSE 1 END, ") +
           db::nameOrder(MainMod::g_Connection, QStringLiteral("ShipmentItems.ItemName")) +
           QStringLiteral(", ShipmentItems.ItemName, Invoice.InvoiceDate, Invoice.ID");
}

// Read per item and day for every item shipped from the location within the period, then
// narrowed to the chosen items and summed month by month in C++: no month label and no ID
// from data ever enters the statement's text, and the period's dates lead the read whatever
// the number of items chosen.
QString monthQuantitiesStatement(const QString& locationName, const DayPeriod& period, QVariantList& params)
{
    params << locationName << period.first << period.end();
    return QStringLiteral("SELECT Item.ID, Item.Name, Shipment.ShipDate, SUM(ShipmentItems.Qty) FROM Shipment "
                          "JOIN Location ON Shipment.LocationID = Location.ID "
                          "JOIN ShipmentItems ON ShipmentItems.ShipmentID = Shipment.ID "
                          "JOIN Item ON ShipmentItems.ItemID = Item.ID WHERE ") +
           db::nameEquals(MainMod::g_Connection, QStringLiteral("Location.Name")) +
           QStringLiteral(" AND Shipment.ShipDate >= ? AND Shipment.ShipDate < ? GROUP BY Item.ID, Item.Name, Shipment.ShipDate");
}

namespace {

// The month of a ship date as year * 12 + month - 1. The ISO text SQLite gives back is read
// in place; other values go through the date reader.
int monthOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.size() >= 7 && text.at(4) == QLatin1Char('-')) {
            bool yearOk = false, monthOk = false;
            const int year = QStringView(text).left(4).toInt(&yearOk);
            const int month = QStringView(text).mid(5, 2).toInt(&monthOk);
            if (yearOk && monthOk && month >= 1 && month <= 12)
                return year * 12 + month - 1;
        }
    }
    const QDate day = db::toDate(value);
    return day.year() * 12 + day.month() - 1;
}

}  // namespace

MonthTable readMonthTable(const QSet<qint64>& items, const QString& locationName, const DayPeriod& period)
{
    QVariantList params;
    const QString sql = monthQuantitiesStatement(locationName, period, params);
    // Months as year * 12 + month - 1 while reading (a few per item, kept in a short list);
    // their labels once at the end.
    struct ItemMonths {
        qint64 id = 0;
        QString name;
        std::vector<std::pair<int, double>> quantities;
        void add(int month, double quantity)
        {
            for (auto& [m, q] : quantities)
                if (m == month) {
                    q += quantity;
                    return;
                }
            quantities.emplace_back(month, quantity);
        }
        double at(int month) const
        {
            for (const auto& [m, q] : quantities)
                if (m == month)
                    return q;
            return 0.0;
        }
    };
    std::vector<ItemMonths> byItem;
    QHash<qint64, size_t> position;
    std::set<int> months;
    QSqlQuery q = db::exec(MainMod::g_Connection, sql, params);
    while (q.next()) {
        const qint64 id = db::toId(q.value(0));
        if (!items.contains(id))
            continue;
        const int month = monthOf(q.value(2));
        auto at = position.constFind(id);
        if (at == position.constEnd()) {
            at = position.insert(id, byItem.size());
            byItem.push_back({id, db::toText(q.value(1)), {}});
        }
        byItem[*at].add(month, db::toNumber(q.value(3)));
        months.insert(month);
    }

    // Items by name as the database orders names (then ID, so that equal names keep one order
    // on both engines).
    std::sort(byItem.begin(), byItem.end(), [](const ItemMonths& a, const ItemMonths& b) {
        const int byName = db::compareNameKeys(db::foldName(a.name), db::foldName(b.name));
        return byName != 0 ? byName < 0 : a.id < b.id;
    });
    MonthTable table;
    for (const int month : months)
        table.months << QStringLiteral("%1-%2").arg(month / 12, 4, 10, QLatin1Char('0')).arg(month % 12 + 1, 2, 10, QLatin1Char('0'));
    table.rows.reserve(qsizetype(byItem.size()));
    for (const ItemMonths& item : byItem) {
        reportengine::Row row;
        row.reserve(qsizetype(2 + months.size()));
        row << item.id << item.name;
        for (const int month : months)
            row << item.at(month);
        table.rows << row;
    }
    return table;
}

}  // namespace reports
