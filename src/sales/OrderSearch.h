#pragma once
// The order search of the order and production navigators: the orders that meet the
// criteria, as the navigators' grid shows them, and the status text the search printouts take.
#include "db/KeyedPages.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

namespace grid {
class GridRowSource;
}

namespace sales {

struct OrderCriteria {
    qint64 customerId = 0;   // 0: any customer
    QStringList statuses;    // empty: any status
    bool useDates = false;   // order date from `from` to `to`, both included
    QDate from;
    QDate to;
    QString orderNumber;     // found anywhere in the PO number ("%" and "_" are LIKE patterns)
    qint64 salesRepId = 0;   // 0: any sales rep
};

// The headers of the orders grid, and the column of the order's ID and of its status.
const QStringList& orderGridHeaders();
// The headers of the navigators' line grid.
const QStringList& lineGridHeaders();

// The orders that meet the criteria, each as the nine texts of the orders grid ("Order ID",
// "PO Number", "Customer", "Order Date", "Req. Ship Date", "Status", "Total", "Entered",
// "Edited"); orders whose customer row is missing first, then by customer name (on SQLite
// customers without a name first, on PostgreSQL last), then orders without a PO number, then
// by PO number and ID.
QList<QStringList> searchOrders(const QSqlDatabase& database, const OrderCriteria& criteria);

// The same rows for the navigators' grid, read as the grid shows them.
std::unique_ptr<grid::GridRowSource> searchRows(const QSqlDatabase& database, const OrderCriteria& criteria);

// The search as the parts it is read in: the orders without a customer row, then those of the
// customers by name, each part in its order (for measuring the bare statements).
QList<db::KeyedPart> searchParts(const QSqlDatabase& database, const OrderCriteria& criteria);

// The order's lines as the ten texts of the navigators' line grid, by line number.
QList<QStringList> navigatorLineTexts(const QSqlDatabase& database, qint64 orderId);

// The statuses for the search printouts: each in single quotes, joined by commas without
// blanks ("'Open','Void'"); empty for none.
QString statusListText(const QStringList& statuses);

}  // namespace sales
