#pragma once
// The prices agreed with a customer for items, kept under the customer's name, and the lists
// the price history window picks from. Plain functions over a connection; every one throws
// db::DbError when the database fails.
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace parties {

// The names of the customers that keep item prices (RetainItemPrice 1 and Inactive 0; a NULL
// in either leaves a customer out), by name.
QStringList priceCustomerNames(const QSqlDatabase& database);
// The names of the items whose Inactive is 0, by name.
QStringList activeItemNames(const QSqlDatabase& database);

// The customer's stored prices, ordered by item name, each as the eight texts of the grid:
// item ID, name, description, the customer's two prices (WarehousePrice, FOBPrice), the
// item's two prices, and when they were saved. A row whose item no longer exists keeps its
// item ID and shows empty item values. NULL is an empty text; numbers are plain number text.
QList<QStringList> priceHistoryRows(const QSqlDatabase& database, const QString& customer);

// The grid row that adding the item of that name starts with: its ID, name, description, its
// WarehousePrice and FOBPrice as the customer's prices and again as its own, and now. The
// first item of the name; nothing when there is none.
std::optional<QStringList> newPriceRow(const QSqlDatabase& database, const QString& itemName,
                                       const QDateTime& now = QDateTime::currentDateTime());

// One row of a save: the item and the customer's two prices as the grid holds them.
struct PriceRow {
    QString itemId;
    QString warehousePrice;
    QString fobPrice;
};

// Replaces every row stored under the customer's name by the rows given, in one transaction,
// all stamped with the same time. A price text that is empty stores NULL; any other text is
// stored as the number it reads as (0 when it is no number).
void savePriceHistory(const QSqlDatabase& database, const QString& customer, const QList<PriceRow>& rows,
                      const QDateTime& now = QDateTime::currentDateTime());

}  // namespace parties
