#include "shell/DocumentStamp.h"

#include "schema/Schema.h"
#include "shell/db/Database.h"

#include <QStringList>

namespace shell {

namespace {

// One group of a document's stored rows: the rows of `table` whose `key` column equals the
// value bound for `match`, in the order of `sortColumn` (a table of one row per key has none).
struct Part {
    const char* table;
    const char* key;
    const char* sortColumn;
    const char* match;  // "?" or a subquery with one "?"
};

// Every value of a row as one text: on PostgreSQL the row's own text, hashed by the server so
// that only a digest a row travels; on SQLite each column as an SQL literal (quote() tells
// NULL, numbers and texts apart), from the schema's column list.
QString rowValue(db::Engine engine, const char* table)
{
    if (engine == db::Engine::PostgreSQL)
        return QStringLiteral("md5(t::text)");
    QStringList columns;
    for (const schema::Column& column : schema::findTable(QLatin1String(table))->columns)
        columns << QStringLiteral("quote(t.%1)").arg(column.name);
    return columns.join(QStringLiteral(" || ',' || "));
}

// One statement over every part: (part number, sort key, row value), ordered.
QString statement(db::Engine engine, const QList<Part>& parts)
{
    QStringList selects;
    for (int i = 0; i < parts.size(); ++i) {
        const Part& p = parts.at(i);
        selects << QStringLiteral("SELECT %1 AS part, %2 AS k, %3 AS v FROM %4 t WHERE t.%5 = %6")
                       .arg(i)
                       .arg(p.sortColumn ? QStringLiteral("t.") + QLatin1String(p.sortColumn) : QStringLiteral("0"),
                            rowValue(engine, p.table), schema::sqlName(QLatin1String(p.table)), QLatin1String(p.key),
                            QLatin1String(p.match));
    }
    return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2");
}

// The statement of a document for the connection's engine, made once per engine.
template <class Make>
const QString& statementFor(const QSqlDatabase& database, Make make)
{
    static const QString sqlite = make(db::Engine::SQLite);
    static const QString postgres = make(db::Engine::PostgreSQL);
    return db::engineOf(database) == db::Engine::PostgreSQL ? postgres : sqlite;
}

const char* const kShipmentOrder = "(SELECT s.OrderID FROM Shipment s WHERE s.ID = ?)";

}  // namespace

struct StampReader {
    static DocumentStamp read(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
    {
        const db::RowsDigest rows = db::digestRows(database, sql, params);
        DocumentStamp stamp;
        stamp.m_digest = rows.digest;
        stamp.m_found = rows.rows > 0 && db::toId(rows.firstValue) == 0;
        return stamp;
    }
};

DocumentStamp DocumentStamp::ofOrder(const QSqlDatabase& database, qint64 orderId)
{
    const QString& sql = statementFor(database, [](db::Engine engine) {
        return statement(engine, {{"Orders", "ID", nullptr, "?"}, {"OrderItems", "OrderID", "Row", "?"}});
    });
    return StampReader::read(database, sql, {orderId, orderId});
}

DocumentStamp DocumentStamp::ofShipment(const QSqlDatabase& database, qint64 orderId, qint64 shipmentId)
{
    const auto parts = [](const char* order) {
        return QList<Part> {{"Orders", "ID", nullptr, order},
                            {"OrderItems", "OrderID", "Row", order},
                            {"Shipment", "OrderID", "ID", order},
                            {"ShipmentItems", "ShipmentID", "Row", "?"}};
    };
    if (orderId == 0) {
        const QString& sql =
            statementFor(database, [&parts](db::Engine engine) { return statement(engine, parts(kShipmentOrder)); });
        return StampReader::read(database, sql, {shipmentId, shipmentId, shipmentId, shipmentId});
    }
    const QString& sql = statementFor(database, [&parts](db::Engine engine) { return statement(engine, parts("?")); });
    return StampReader::read(database, sql, {orderId, orderId, orderId, shipmentId});
}

DocumentStamp DocumentStamp::ofPurchaseOrder(const QSqlDatabase& database, qint64 purchaseOrderId)
{
    const QString& sql = statementFor(database, [](db::Engine engine) {
        return statement(engine, {{"PurchaseOrder", "ID", nullptr, "?"}, {"PurchaseOrderItems", "POID", "Row", "?"}});
    });
    return StampReader::read(database, sql, {purchaseOrderId, purchaseOrderId});
}

QString changedElsewhereText(const QString& document)
{
    return QStringLiteral("This %1 was changed at another workstation after you opened it. Close it and open it again "
                          "to see the changes.")
        .arg(document);
}

}  // namespace shell
