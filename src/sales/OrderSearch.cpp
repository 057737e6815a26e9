#include "sales/OrderSearch.h"

#include "sales/Orders.h"
#include "db/Database.h"
#include "toolkit/Numbers.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

namespace sales {

const QStringList& orderGridHeaders()
{
    static const QStringList headers = {
        QStringLiteral("Order ID"), QStringLiteral("PO Number"), QStringLiteral("Customer"),
        QStringLiteral("Order Date"), QStringLiteral("Req. Ship Date"), QStringLiteral("Status"),
        QStringLiteral("Total"), QStringLiteral("Entered"), QStringLiteral("Edited")};
    return headers;
}

const QStringList& lineGridHeaders()
{
    static const QStringList headers = {
        QStringLiteral("Row"), QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("Ordered"),
        QStringLiteral("Shipped"), QStringLiteral("Price Each"), QStringLiteral("Price Ext."), QStringLiteral("Status"),
        QStringLiteral("PO Number"), QStringLiteral("Job Number")};
    return headers;
}

QString searchStatement(const QSqlDatabase& database, const OrderCriteria& c, QVariantList& params)
{
    QStringList where;
    if (c.customerId != 0) {
        where << QStringLiteral("o.CustomerID = ?");
        params << c.customerId;
    }
    if (!c.statuses.isEmpty()) {
        where << QStringLiteral("o.Status IN (%1)").arg(QStringList(c.statuses.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        for (const QString& status : c.statuses)
            params << status;
    }
    if (c.useDates) {
        where << QStringLiteral("o.OrderDate >= ? AND o.OrderDate < ?");
        params << c.from << c.to.addDays(1);
    }
    if (!c.orderNumber.isEmpty()) {
        where << db::likeInsensitive(database, QStringLiteral("o.OrderNumber"));
        params << QStringLiteral("%") + c.orderNumber + QStringLiteral("%");
    }
    if (c.salesRepId != 0) {
        where << QStringLiteral("o.SalesRepID = ?");
        params << c.salesRepId;
    }
    // A missing customer and an empty PO number come first on both engines.
    return QStringLiteral("SELECT o.ID, o.OrderNumber, c.Name, o.OrderDate, o.RequestedShipDate, o.Status, o.Total, "
                          "o.EnteredBy, o.EnteredDate, o.EditedBy, o.EditedDate "
                          "FROM Orders o LEFT JOIN Customer c ON c.ID = o.CustomerID%1 "
                          "ORDER BY CASE WHEN c.ID IS NULL THEN 0 ELSE 1 END, %2, "
                          "CASE WHEN o.OrderNumber IS NULL THEN 0 ELSE 1 END, o.OrderNumber, o.ID")
        .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
             db::nameOrder(QStringLiteral("c.Name")));
}

QList<QStringList> searchOrders(const QSqlDatabase& database, const OrderCriteria& criteria)
{
    QVariantList params;
    QSqlQuery rows = db::exec(database, searchStatement(database, criteria, params), params);
    const std::vector<QMetaType> types = db::columnTypes(rows);
    // Dates repeat from order to order: each distinct one is converted once.
    std::vector<QHash<QString, QString>> dateTexts(types.size());
    const auto text = [&rows, &types, &dateTexts](int i) {
        const QVariant value = rows.value(i);
        if (value.isNull())
            return QString();
        switch (i) {
        case 0:
            return QString::number(value.toLongLong());
        case 1:
        case 2:
        case 5:
        case 7:
        case 9:
            return value.toString();
        case 3:
        case 4:
        case 8:
        case 10: {
            const QString raw = value.toString();
            auto found = dateTexts[size_t(i)].constFind(raw);
            if (found == dateTexts[size_t(i)].cend())
                found = dateTexts[size_t(i)].insert(raw, shell::valueText(value, types[size_t(i)]));
            return *found;
        }
        case 6:
            // An amount read as a floating number: its plain text, without going through text.
            if (value.typeId() == QMetaType::Double) {
                const double amount = value.toDouble();
                if (amount == 0 || (qAbs(amount) >= 1e-4 && qAbs(amount) < 1e15))
                    return QString::number(amount, 'g', 15);
            }
            return shell::valueText(value, types[size_t(i)]);
        default:
            return shell::valueText(value, types[size_t(i)]);
        }
    };
    QList<QStringList> result;
    while (rows.next()) {
        result << QStringList {text(0), text(1), text(2), text(3), text(4), text(5), text(6),
                               text(7) + QStringLiteral(" - ") + text(8), text(9) + QStringLiteral(" - ") + text(10)};
    }
    return result;
}

QList<QStringList> navigatorLineTexts(const QSqlDatabase& database, qint64 orderId)
{
    QList<QStringList> lines = orderLineTexts(database, orderId);
    for (QStringList& line : lines)
        line = line.mid(0, 10);
    return lines;
}

QString statusListText(const QStringList& statuses)
{
    QStringList quoted;
    for (const QString& status : statuses)
        quoted << QStringLiteral("'") + status + QStringLiteral("'");
    return quoted.join(QStringLiteral(","));
}

}  // namespace sales
