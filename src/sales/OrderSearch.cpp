#include "sales/OrderSearch.h"

#include "sales/Orders.h"
#include "db/Database.h"
#include "grid/GridSources.h"
#include "text/Numbers.h"

#include <QSqlQuery>

#include <array>
#include <charconv>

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
QStringList criteriaConditions(const QSqlDatabase& database, const OrderCriteria& c, QVariantList& params)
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
    return where;
}

QString columnsWithName(const QString& name)
{
    return QStringLiteral("o.ID, o.OrderNumber, %1, o.OrderDate, o.RequestedShipDate, o.Status, o.Total, o.EnteredBy, "
                          "o.EnteredDate, o.EditedBy, o.EditedDate")
        .arg(name);
}

// The nine texts of an orders grid row from a row of the search: texts as stored, dates in
// the short form (each distinct one converted once), the total as a plain number, "Entered" and
// "Edited" as the user, " - " and the time.
class OrderTexts {
public:
    void operator()(const db::RowView& row, grid::RowCells& cells)
    {
        cells.view(0, m_texts.text(row, 0));
        cells.view(1, m_texts.stored(row, 1));
        cells.view(2, m_texts.stored(row, 2));
        cells.view(3, m_texts.text(row, 3));
        cells.view(4, m_texts.text(row, 4));
        cells.view(5, m_texts.stored(row, 5));
        if (row.type(6) == db::RowView::Type::Real)
            amount(row.real(6), cells);
        else
            cells.view(6, m_texts.text(row, 6));
        const QLatin1StringView dash(" - ");
        cells.join(7, {m_texts.stored(row, 7), dash, m_texts.text(row, 8)});
        cells.join(8, {m_texts.stored(row, 9), dash, m_texts.text(row, 10)});
    }

private:
    // The total's text as QString::number(amount, 'g', 15) writes it: between 1e-4 and 1e15 the
    // shortest text that reads back, when it has fifteen significant digits or fewer.
    void amount(double value, grid::RowCells& cells)
    {
        if (value == 0) {
            cells.view(6, QLatin1StringView("0"));
            return;
        }
        if (qAbs(value) >= 1e-4 && qAbs(value) < 1e15) {
            const auto written = std::to_chars(m_amount.data(), m_amount.data() + m_amount.size(), value,
                                               std::chars_format::fixed);
            int significant = 0;
            bool leading = true;
            for (const char* c = m_amount.data(); c < written.ptr; ++c) {
                if (*c >= '1' && *c <= '9')
                    leading = false;
                if (!leading && *c >= '0' && *c <= '9')
                    ++significant;
            }
            if (written.ec == std::errc() && significant <= 15) {
                cells.view(6, QLatin1StringView(m_amount.data(), written.ptr - m_amount.data()));
                return;
            }
            cells.make(6, QString::number(value, 'g', 15));
            return;
        }
        cells.make(6, text::plainNumber(value));
    }

    grid::CellTexts m_texts;
    std::array<char, 400> m_amount {};
};

}  // namespace

QList<db::KeyedPart> searchParts(const QSqlDatabase& database, const OrderCriteria& criteria)
{
    QVariantList params;
    const QStringList where = criteriaConditions(database, criteria, params);
    // Within a customer: orders without a PO number first, then by PO number and ID.
    const QStringList poKey = {QStringLiteral("o.OrderNumber NULLS FIRST"), QStringLiteral("o.ID")};
    // Orders whose customer row is missing come first.
    QVariantList orphanParams = params;
    const QString missing = db::missingReference(database, QStringLiteral("Orders"), QStringLiteral("o"),
                                                 QStringLiteral("CustomerID"), QStringLiteral("Customer"), orphanParams);
    const db::KeyedPart orphans {columnsWithName(QStringLiteral("NULL")), QStringLiteral("Orders o"),
                                 where + QStringList {missing}, orphanParams, poKey};
    // Then the customers' orders by customer name, read through the customers' name index and
    // the orders' customer index, so that the first rows come without sorting every order.
    // A customer without a name sorts as the engine sorts a missing name: first on SQLite,
    // last on PostgreSQL.
    const QString customersOrders = QStringLiteral("Customer c JOIN Orders o ON o.CustomerID = c.ID");
    const db::KeyedPart unnamed {columnsWithName(QStringLiteral("c.Name")), customersOrders,
                                 where + QStringList {QStringLiteral("c.Name IS NULL")}, params, poKey};
    const db::KeyedPart named {columnsWithName(QStringLiteral("c.Name")), customersOrders,
                               where + QStringList {QStringLiteral("c.Name IS NOT NULL")}, params,
                               db::partyNameKey(database, QStringLiteral("Customer"), QStringLiteral("c")) + poKey};
    if (db::engineOf(database) == db::Engine::SQLite)
        return {orphans, unnamed, named};
    return {orphans, named, unnamed};
}

std::unique_ptr<grid::GridRowSource> searchRows(const QSqlDatabase& database, const OrderCriteria& criteria)
{
    return std::make_unique<grid::PagedRows>(db::KeyedPages(database, searchParts(database, criteria)),
                                              int(orderGridHeaders().size()), OrderTexts());
}

QList<QStringList> searchOrders(const QSqlDatabase& database, const OrderCriteria& criteria)
{
    return grid::readAll(*searchRows(database, criteria));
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
