#include "sales/OrderSearch.h"

#include "sales/Orders.h"
#include "shell/db/Database.h"
#include "shell/toolkit/GridSources.h"
#include "shell/toolkit/Numbers.h"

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

namespace {

// The conditions of the criteria, on the order's own columns.
QStringList criteriaConditions(const OrderCriteria& c, QVariantList& params)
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
        where << db::likeInsensitive(QStringLiteral("o.OrderNumber"));
        params << QStringLiteral("%") + c.orderNumber + QStringLiteral("%");
    }
    if (c.salesRepId != 0) {
        where << QStringLiteral("o.SalesRepID = ?");
        params << c.salesRepId;
    }
    return where;
}

QString columnsWithName(const QString& name)
{
    return QStringLiteral("o.ID, o.OrderNumber, %1, o.OrderDate, o.RequestedShipDate, o.Status, o.Total, o.EnteredBy, "
                          "o.EnteredDate, o.EditedBy, o.EditedDate")
        .arg(name);
}

// The nine texts of an orders grid row from a row of the search. Dates repeat from order to
// order: each distinct one is converted once.
class OrderTexts {
public:
    void operator()(const QSqlQuery& rows, std::vector<QString>& texts)
    {
        if (m_types.empty()) {
            const QSqlRecord record = rows.record();
            for (int i = 0; i < record.count(); ++i)
                m_types.push_back(record.field(i).metaType());
            m_dates.resize(m_types.size());
        }
        texts[0] = text(rows, 0);
        texts[1] = text(rows, 1);
        texts[2] = text(rows, 2);
        texts[3] = text(rows, 3);
        texts[4] = text(rows, 4);
        texts[5] = text(rows, 5);
        texts[6] = text(rows, 6);
        texts[7] = text(rows, 7) + QStringLiteral(" - ") + text(rows, 8);
        texts[8] = text(rows, 9) + QStringLiteral(" - ") + text(rows, 10);
    }

private:
    QString text(const QSqlQuery& rows, int i)
    {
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
            QHash<QString, QString>& seen = m_dates[size_t(i)];
            auto found = seen.constFind(raw);
            if (found == seen.cend())
                found = seen.insert(raw, shell::valueText(value, m_types[size_t(i)]));
            return *found;
        }
        case 6:
            // An amount read as a floating number: its plain text, without going through text.
            if (value.typeId() == QMetaType::Double) {
                const double amount = value.toDouble();
                if (amount == 0 || (qAbs(amount) >= 1e-4 && qAbs(amount) < 1e15))
                    return QString::number(amount, 'g', 15);
            }
            return shell::valueText(value, m_types[size_t(i)]);
        default:
            return shell::valueText(value, m_types[size_t(i)]);
        }
    }

    std::vector<QMetaType> m_types;
    std::vector<QHash<QString, QString>> m_dates;
};

}  // namespace

QList<db::KeyedPart> searchParts(const QSqlDatabase& database, const OrderCriteria& criteria)
{
    QVariantList params;
    const QStringList where = criteriaConditions(criteria, params);
    // Within a customer: orders without a PO number first, then by PO number and ID.
    const QStringList poKey = {QStringLiteral("CASE WHEN o.OrderNumber IS NULL THEN 0 ELSE 1 END"),
                               QStringLiteral("COALESCE(o.OrderNumber, '')"), QStringLiteral("o.ID")};
    // Orders whose customer row is missing come first.
    const db::KeyedPart orphans {
        columnsWithName(QStringLiteral("NULL")), QStringLiteral("Orders o"),
        where + QStringList {QStringLiteral("(o.CustomerID IS NULL OR o.CustomerID NOT IN (SELECT ID FROM Customer))")},
        params, poKey};
    // Then the customers' orders by customer name, read through the customers' name index and
    // the orders' customer index, so that the first rows come without sorting every order.
    // A customer without a name sorts as the engine sorts a missing name: first on SQLite,
    // last on PostgreSQL.
    const QString customersOrders = QStringLiteral("Customer c JOIN Orders o ON o.CustomerID = c.ID");
    const db::KeyedPart unnamed {columnsWithName(QStringLiteral("c.Name")), customersOrders,
                                 where + QStringList {QStringLiteral("c.Name IS NULL")}, params, poKey};
    const db::KeyedPart named {columnsWithName(QStringLiteral("c.Name")), customersOrders,
                               where + QStringList {QStringLiteral("c.Name IS NOT NULL")}, params,
                               QStringList {db::nameOrder(QStringLiteral("c.Name"))} + poKey};
    if (db::engineOf(database) == db::Engine::SQLite)
        return {orphans, unnamed, named};
    return {orphans, named, unnamed};
}

std::unique_ptr<shell::GridRowSource> searchRows(const QSqlDatabase& database, const OrderCriteria& criteria)
{
    return std::make_unique<shell::PagedRows>(db::KeyedPages(database, searchParts(database, criteria)),
                                              int(orderGridHeaders().size()), OrderTexts());
}

QList<QStringList> searchOrders(const QSqlDatabase& database, const OrderCriteria& criteria)
{
    db::KeyedPages pages(database, searchParts(database, criteria));
    OrderTexts texts;
    std::vector<QString> row(size_t(orderGridHeaders().size()));
    QList<QStringList> result;
    while (pages.next(0, [&](const QSqlQuery& q) {
        texts(q, row);
        result << QStringList(row.begin(), row.end());
    })) {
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
