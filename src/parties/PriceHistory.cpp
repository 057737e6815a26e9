/*
 * Reads and replaces the item prices kept for a customer, tied to the customer by name and to the
 * item by ID. The price window works on rows of text: priceHistoryRows supplies the stored ones
 * and newPriceRow a fresh one in the same eight-column order, and savePriceHistory turns texts
 * back into numbers. A save has no notion of a changed row; it deletes the customer's rows and
 * inserts the list it is given, so the caller must pass every row that is to stay.
 */
#include "parties/PriceHistory.h"

#include "db/Database.h"
#include "toolkit/EntryWindow.h"
#include "text/Numbers.h"

#include <QSqlQuery>

namespace parties {

namespace {

// A price text as it is stored: NULL when empty, otherwise a number.
QVariant storedPrice(const QString& text)
{
    // Tested first, because an unset price must stay distinct from a price of 0.
    if (text.isEmpty())
        return db::nullNumber();
    return text::numberOrZero(text);
}

}  // namespace

QStringList priceCustomerNames(const QSqlDatabase& database)
{
    return toolkit::readTexts(database, QStringLiteral("SELECT Name FROM Customer WHERE RetainItemPrice = 1 AND Inactive = 0 "
                                                     "ORDER BY %1, ID")
                                          .arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QStringList activeItemNames(const QSqlDatabase& database)
{
    return toolkit::readTexts(database, QStringLiteral("SELECT Name FROM Item WHERE Inactive = 0 ORDER BY %1, ID")
                                          .arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QList<QStringList> priceHistoryRows(const QSqlDatabase& database, const QString& customer)
{
    // The LEFT JOIN keeps prices whose item is gone: with ItemID 7 and no such item, Item.ID is
    // NULL and COALESCE falls back to the stored 7.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT COALESCE(Item.ID, CustomerPriceHistory.ItemID), Item.Name, "
                                          "Item.Description, CustomerPriceHistory.WarehousePrice, "
                                          "CustomerPriceHistory.FOBPrice, Item.WarehousePrice, Item.FOBPrice, "
                                          "CustomerPriceHistory.Modified "
                                          "FROM CustomerPriceHistory LEFT JOIN Item ON CustomerPriceHistory.ItemID = Item.ID "
                                          "WHERE CustomerPriceHistory.Customer = ? "
                                          // Rows without an item first, on both engines.
                                          "ORDER BY CASE WHEN Item.Name IS NULL THEN 0 ELSE 1 END, %1, "
                                          "CustomerPriceHistory.ItemID")
                               .arg(db::nameOrder(database, QStringLiteral("Item.Name"))),
                           {customer});
    QList<QStringList> rows;
    while (q.next()) {
        QStringList texts = text::rowTexts(q);
        // Column 7 is Modified, the only one shown as a formatted date and time.
        texts[7] = q.value(7).isNull() ? QString() : text::dateTimeText(db::toDateTime(q.value(7)));
        rows.append(texts);
    }
    return rows;
}

std::optional<QStringList> newPriceRow(const QSqlDatabase& database, const QString& itemName, const QDateTime& now)
{
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT ID, Name, Description, WarehousePrice, FOBPrice FROM Item WHERE Name = ? "
                                          "ORDER BY ID"),
                           {itemName});
    if (!q.next())
        return std::nullopt;
    const QStringList item = text::rowTexts(q);
    // Item prices of 5 and 4 fill both pairs: 5, 4 for the customer, then 5, 4 as the item's own.
    return QStringList {item[0], item[1], item[2], item[3], item[4], item[3], item[4], text::dateTimeText(now)};
}

void savePriceHistory(const QSqlDatabase& database, const QString& customer, const QList<PriceRow>& rows,
                      const QDateTime& now)
{
    // The rows go in a hundred at a time: one statement per row would make a long list slow.
    constexpr int kRowsPerInsert = 100;
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    db::exec(database, QStringLiteral("DELETE FROM CustomerPriceHistory WHERE Customer = ?"), {customer});
    // 250 rows go in as 100, 100 and 50. An empty list skips the loop, which leaves the customer
    // with no prices.
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerInsert) {
        const qsizetype count = qMin<qsizetype>(kRowsPerInsert, rows.size() - first);
        QVariantList values;
        for (qsizetype i = first; i < first + count; ++i) {
            const PriceRow& row = rows.at(i);
            bool isId = false;
            // Text that is no whole number, such as an empty ID, is stored as NULL.
            const qint64 itemId = row.itemId.toLongLong(&isId);
            values << customer << (isId ? QVariant(itemId) : db::nullInt()) << storedPrice(row.warehousePrice)
                   << storedPrice(row.fobPrice) << now;
        }
        // One group of five placeholders per row; their order must match the values appended
        // above.
        db::exec(database,
                 QStringLiteral("INSERT INTO CustomerPriceHistory (Customer, ItemID, WarehousePrice, FOBPrice, Modified) "
                                "VALUES %1")
                     .arg(QStringList(count, QStringLiteral("(?, ?, ?, ?, ?)")).join(QStringLiteral(", "))),
                 values);
    }
    transaction.commit();
}

}  // namespace parties
