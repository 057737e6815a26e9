#include "toolkit/DocumentStamp.h"

#include "schema/Schema.h"
#include "db/Database.h"

#include <QStringList>

#include <algorithm>

namespace toolkit {

namespace {

// One group of a document's stored rows: the rows of `table` whose `key` column equals the
// value bound for `match`, in the order of `sortColumn` (a table of one row per key has none);
// or, with `summary`, the one row of those aggregates over them.
struct Part {
    const char* table;
    const char* key;
    const char* sortColumn;
    const char* match;  // "?" or a subquery with one "?"
    const char* summary = nullptr;
};

// One statement over every part, its rows ordered by part and sort key. On PostgreSQL each
// row is the row's own text, hashed by the server so that only a digest a row travels. On
// SQLite each row is its columns as stored (the schema's list), padded with NULLs to the
// widest part, read and hashed by value without turning them into text.
QString statement(db::Engine engine, const QList<Part>& parts)
{
    QList<QStringList> columns;
    qsizetype widest = 0;
    for (const Part& p : parts) {
        QStringList names;
        if (p.summary) {
            names = QString::fromLatin1(p.summary).split(QStringLiteral(", "));
        } else {
            for (const schema::Column& column : schema::findTable(QLatin1String(p.table))->columns)
                names << QStringLiteral("t.") + column.name;
        }
        widest = std::max(widest, names.size());
        columns << names;
    }
    QStringList selects;
    for (int i = 0; i < parts.size(); ++i) {
        const Part& p = parts.at(i);
        QString values;
        if (engine == db::Engine::SQLite) {
            QStringList row = columns.at(i);
            while (row.size() < widest)
                row << QStringLiteral("NULL");
            values = row.join(QStringLiteral(", "));
        } else {
            // A row's text, never a joined list: it keeps an empty (NULL) value in its place.
            values = p.summary ? QStringLiteral("md5(ROW(%1)::text)").arg(columns.at(i).join(QStringLiteral(", ")))
                               : QStringLiteral("md5(t::text)");
        }
        selects << QStringLiteral("SELECT %1 AS part, %2 AS k, %3 FROM %4 t WHERE t.%5 = %6")
                       .arg(i)
                       .arg(p.sortColumn ? QStringLiteral("t.") + QLatin1String(p.sortColumn) : QStringLiteral("0"), values,
                            schema::sqlName(QLatin1String(p.table)), QLatin1String(p.key), QLatin1String(p.match));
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

// What an order's shipments are as a whole: how many, the last one, and what they billed. One
// row however often the order was shipped.
const char* const kShipmentsSummary = "COUNT(*), SUM(t.Freight), SUM(t.Miscellaneous), MAX(t.ID)";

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
        return statement(engine, {{"Orders", "ID", nullptr, "?"},
                                  {"OrderItems", "OrderID", "Row", "?"},
                                  {"Shipment", "OrderID", nullptr, "?", kShipmentsSummary}});
    });
    return StampReader::read(database, sql, {orderId, orderId, orderId});
}

DocumentStamp DocumentStamp::ofShipment(const QSqlDatabase& database, qint64 orderId, qint64 shipmentId)
{
    // What the order's shipments billed and how many there are, rather than each of their rows:
    // an order shipped many times still reads one row for them.
    const auto parts = [](const char* order) {
        return QList<Part> {{"Orders", "ID", nullptr, order},
                            {"OrderItems", "OrderID", "Row", order},
                            {"Shipment", "OrderID", nullptr, order, kShipmentsSummary},
                            {"Shipment", "ID", nullptr, "?"},
                            {"ShipmentItems", "ShipmentID", "Row", "?"}};
    };
    if (orderId == 0) {
        const QString& sql =
            statementFor(database, [&parts](db::Engine engine) { return statement(engine, parts(kShipmentOrder)); });
        return StampReader::read(database, sql, {shipmentId, shipmentId, shipmentId, shipmentId, shipmentId});
    }
    const QString& sql = statementFor(database, [&parts](db::Engine engine) { return statement(engine, parts("?")); });
    return StampReader::read(database, sql, {orderId, orderId, orderId, shipmentId, shipmentId});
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

}  // namespace toolkit
