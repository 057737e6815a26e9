#pragma once
// The order search of the order and production navigators: the orders that meet the
// criteria, as the navigators' grid shows them, and the status text the search printouts take.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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
// "Edited"); orders whose customer row is missing first, then by customer name and PO number.
QList<QStringList> searchOrders(const QSqlDatabase& database, const OrderCriteria& criteria);

// The statement of that search with its values, for measuring the bare query.
QString searchStatement(const QSqlDatabase& database, const OrderCriteria& criteria, QVariantList& params);

// The order's lines as the ten texts of the navigators' line grid, by line number.
QList<QStringList> navigatorLineTexts(const QSqlDatabase& database, qint64 orderId);

// The statuses for the search printouts: each in single quotes, joined by commas without
// blanks ("'Open','Void'"); empty for none.
QString statusListText(const QStringList& statuses);

}  // namespace sales
