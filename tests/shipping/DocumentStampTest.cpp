// The stamps of the stored documents (order, shipment, purchase order): any change to any value
// of the rows a stamp covers changes it, from NULL to a value, to the least other value a column
// holds, and back again; rows of other documents leave it as it was.
#include "purchasing/PurchaseOrders.h"
#include "sales/Orders.h"
#include "schema/Schema.h"
#include "shipping/Shipments.h"
#include "support/QtText.h"
#include "support/TestDatabase.h"

#include <cmath>
#include <functional>
#include <limits>

namespace documentstamptest {

using testsupport::s;

// Rows a stamp covers: the row of `table` that `where` finds (its one "?" bound to the
// document's key) and the columns whose values the stamp holds, every column when none is
// named. A column that ties the row to its document moves it out when changed: changed once
// it must change the stamp, changed again it may leave it so.
struct Covered {
    const char* table;
    const char* where;
    QStringList columns = {};
    QStringList ties = {};
};

struct Document {
    const char* name;
    std::function<toolkit::DocumentStamp()> stamp;
    qint64 key;
    QList<Covered> rows;
};

class DocumentStampTest : public testsupport::DbTest {
protected:
    qint64 insert(const QString& sql, const QVariantList& values) { return db::insertReturningId(conn(), sql, values); }
    void exec(const QString& sql, const QVariantList& values) { db::exec(conn(), sql, values); }

    // An order of three lines, shipped twice, each shipment with a line of each.
    qint64 addOrder(const QString& number)
    {
        const qint64 order = insert(s("INSERT INTO Orders (OrderNumber, CustomerID, Status) VALUES (?, 1, 'Open')"), {number});
        for (int row = 1; row <= 3; ++row)
            exec(s("INSERT INTO OrderItems (OrderID, Row, ItemName, Quantity) VALUES (?, ?, ?, ?)"),
                 {order, row, s("Item %1").arg(row), 5.0});
        for (int shipment = 0; shipment < 2; ++shipment) {
            const qint64 id = insert(s("INSERT INTO Shipment (OrderID, CustomerID, Freight) VALUES (?, 1, 10)"), {order});
            for (int row = 1; row <= 3; ++row)
                exec(s("INSERT INTO ShipmentItems (ShipmentID, OrderID, Row, Qty) VALUES (?, ?, ?, 1)"), {id, order, row});
        }
        return order;
    }
    qint64 addPurchaseOrder()
    {
        const qint64 po = insert(s("INSERT INTO PurchaseOrder (VendorID, Status) VALUES (1, 'Open')"), {});
        for (int row = 1; row <= 2; ++row)
            exec(s("INSERT INTO PurchaseOrderItems (POID, Row, ItemID, Quantity) VALUES (?, ?, 1, 4)"), {po, row});
        return po;
    }
    qint64 lastShipmentOf(qint64 order)
    {
        return db::toId(db::scalar(conn(), s("SELECT MAX(ID) FROM Shipment WHERE OrderID = ?"), {order}));
    }

    // Another value of the column: a first one for NULL, otherwise the least step its kind keeps
    // (a whole number steps past the keys of the other rows).
    static QVariant changed(const schema::Column& column, const QVariant& value)
    {
        const bool none = value.isNull();
        switch (column.kind) {
        case schema::Kind::Integer:
        case schema::Kind::Identity: return none ? qint64(1) : db::toId(value) + 1000;  // past every other row's
        case schema::Kind::Flag: return none ? 0 : 1 - db::toId(value);
        case schema::Kind::Money:
        case schema::Kind::Quantity: return none ? 1.0 : db::toNumber(value) + 0.0001;
        case schema::Kind::Number:
            return none ? 1.0 : std::nextafter(db::toNumber(value), std::numeric_limits<double>::infinity());
        case schema::Kind::Date: return none ? QDate(2024, 1, 31) : db::toDate(value).addDays(1);
        case schema::Kind::DateTime:
            return none ? QDateTime(QDate(2024, 1, 31), QTime(8, 0)) : db::toDateTime(value).addMSecs(1);
        case schema::Kind::Text: return none ? s("") : db::toText(value) + s("x");
        case schema::Kind::Bytes: return none ? QByteArray() : db::toText(value).toUtf8() + "x";
        }
        return {};
    }
};

TEST_P(DocumentStampTest, AnyValueOfTheRowsAStampCoversChangesIt)
{
    const qint64 order = addOrder(s("SO-1"));
    const qint64 other = addOrder(s("SO-2"));
    const qint64 shipment = lastShipmentOf(order);
    const qint64 po = addPurchaseOrder();
    const qint64 otherPo = addPurchaseOrder();
    const QSqlDatabase c = conn();

    const QList<Covered> orderRows = {{"Orders", "ID = ?", {}, {"ID"}},
                                      {"OrderItems", "OrderID = ? AND Row = 2", {}, {"OrderID", "Row"}},
                                      {"OrderItems", "OrderID = ? AND Row = 3", {"Quantity", "Shipped", "ItemName"}},
                                      {"Shipment", "ID = (SELECT MIN(ID) FROM Shipment WHERE OrderID = ?)",
                                       {"Freight", "Miscellaneous", "OrderID"}, {"OrderID"}}};
    QList<Covered> shipmentRows = orderRows;
    shipmentRows << Covered {"Shipment", "ID = (SELECT MAX(ID) FROM Shipment WHERE OrderID = ?)", {}, {"ID", "OrderID"}}
                 << Covered {"ShipmentItems", "ShipmentID = (SELECT MAX(ID) FROM Shipment WHERE OrderID = ?) AND Row = 2",
                             {}, {"ShipmentID", "Row"}};
    const QList<Document> documents = {
        {"order", [&] { return sales::orderStamp(c, order); }, order, orderRows},
        {"stored shipment", [&] { return shipping::shipmentStamp(c, 0, shipment); }, order, shipmentRows},
        {"shipment of the order", [&] { return shipping::shipmentStamp(c, order, shipment); }, order,
         shipmentRows},
        {"new shipment of the order", [&] { return shipping::shipmentStamp(c, order, 0); }, order, orderRows},
        {"purchase order",
         [&] { return purchasing::purchaseOrderStamp(c, po); },
         po,
         {{"PurchaseOrder", "ID = ?", {}, {"ID"}}, {"PurchaseOrderItems", "POID = ? AND Row = 2", {}, {"POID", "Row"}}}},
    };
    for (const Document& d : documents) {
        const toolkit::DocumentStamp original = d.stamp();
        ASSERT_TRUE(original.isTaken()) << d.name;
        for (const Covered& covered : d.rows) {
            const schema::Table* table = schema::findTable(QLatin1String(covered.table));
            for (const schema::Column& column : table->columns) {
                if (!covered.columns.isEmpty() && !covered.columns.contains(column.name))
                    continue;
                SCOPED_TRACE(std::string(d.name) + ": " + covered.table + "." + column.name.toStdString());
                const QString where = QString::fromLatin1(covered.where);
                const QString read = s("SELECT %1 FROM %2 WHERE %3").arg(column.name, QLatin1String(covered.table), where);
                const QString write = s("UPDATE %1 SET %2 = ? WHERE %3").arg(QLatin1String(covered.table), column.name, where);
                {
                    db::Transaction rolledBack(c, db::Transaction::Lock::Immediate);
                    const QVariant first = changed(column, db::scalar(c, read, {d.key}));
                    exec(write, {first, d.key});
                    const toolkit::DocumentStamp once = d.stamp();
                    EXPECT_NE(once, original);
                    if (!covered.ties.contains(column.name)) {
                        exec(write, {changed(column, first), d.key});
                        const toolkit::DocumentStamp twice = d.stamp();
                        EXPECT_NE(twice, once);
                        EXPECT_NE(twice, original);
                    }
                }
                EXPECT_EQ(d.stamp(), original) << "the same values give the same stamp";
            }
        }
    }

    // The rows of other documents, and what a stamp leaves out of the order's shipments.
    const QList<Document> stamps = {documents.at(0), documents.at(1), documents.at(4)};
    QList<toolkit::DocumentStamp> before;
    for (const Document& d : stamps)
        before << d.stamp();
    exec(s("UPDATE Orders SET Memo = 'x' WHERE ID = ?"), {other});
    exec(s("UPDATE OrderItems SET Quantity = 9 WHERE OrderID = ?"), {other});
    exec(s("UPDATE Shipment SET Freight = 99 WHERE OrderID = ?"), {other});
    exec(s("UPDATE ShipmentItems SET Qty = 9 WHERE OrderID = ?"), {other});
    exec(s("UPDATE PurchaseOrder SET Memo = 'x' WHERE ID = ?"), {otherPo});
    exec(s("UPDATE PurchaseOrderItems SET Quantity = 9 WHERE POID = ?"), {otherPo});
    for (int i = 0; i < stamps.size(); ++i)
        EXPECT_EQ(stamps.at(i).stamp(), before.at(i)) << stamps.at(i).name;
}

INSTANTIATE_DB_TEST(DocumentStampTest);

}  // namespace documentstamptest
