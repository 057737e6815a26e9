#pragma once
// The statements behind the sales-by-item analyses and the item-by-month table, for the report
// operations of Reports.h and for measuring them against their bare reads.
#include "reports/ReportFrame.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace reports {

// The invoiced shipment lines of the invoices dated within the period, by item name, invoice
// date and invoice number: the columns of crptSalesByItem (withCost) or crptSalesByItemOnly.
// An empty item or location ID means all; the values are appended to params.
QString salesByItemStatement(bool withCost, const QString& itemId, const QString& locationId, const DayPeriod& period,
                             QVariantList& params);

// The quantities of every item shipped from the named location per item and day within the
// period (item ID, item name, ship date, quantity); the values are appended to params.
QString monthQuantitiesStatement(const QString& locationName, const DayPeriod& period, QVariantList& params);

// That read, narrowed to the chosen items, made into the cross-table: one column per calendar
// month with shipments of them, labelled
// "YYYY-MM" in ascending order; one row per item with shipments (ID, name, then a quantity per
// month, 0 where it has none), by name.
struct MonthTable {
    QStringList months;
    QList<reportengine::Row> rows;
};
MonthTable readMonthTable(const QSet<qint64>& items, const QString& locationName, const DayPeriod& period);

}  // namespace reports
