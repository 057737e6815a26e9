// The benchmarks' data generator: the business it writes at a small scale is the one recorded
// from its first version, row for row, on both engines, so that figures measured on the data
// it writes now compare with those measured before.
#include "schema/Schema.h"
#include "support/BulkLoad.h"
#include "support/DataGenerator.h"
#include "support/TestDatabase.h"

#include "db/Database.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QStringList>

#include <charconv>

using testsupport::DbTest;

namespace {

// Every row of the table in its key's order, every column of the schema, each value written as
// a number (whole or not alike), a text or a NULL, so that both engines give the same digest
// for the same rows. The digest in hex and the number of rows.
struct TableRows {
    QByteArray digest;
    qint64 rows = 0;
};

TableRows tableRows(const QSqlDatabase& database, const QString& tableName)
{
    const schema::Table* table = schema::findTable(tableName);
    if (!table)
        throw db::DbError(QStringLiteral("No table %1").arg(tableName).toStdString());
    QStringList columns;
    for (const schema::Column& c : table->columns)
        columns << c.name;
    const QStringList key = table->key.isEmpty() ? QStringList {QStringLiteral("ID")} : table->key;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    TableRows result;
    db::readRows(database,
                 QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                     .arg(columns.join(u','), schema::sqlName(table->name), key.join(u',')),
                 {}, [&](const db::RowView& row) {
                     QByteArray line;
                     for (int i = 0; i < row.columns(); ++i) {
                         switch (row.type(i)) {
                         case db::RowView::Type::Null: line += "-"; break;
                         case db::RowView::Type::Integer:
                         case db::RowView::Type::Real: {
                             char text[64];
                             const auto written = std::to_chars(text, text + sizeof text, row.real(i));
                             line += 'n';
                             line.append(text, written.ptr - text);
                             break;
                         }
                         default: line += 't' + row.value(i).toString().toUtf8(); break;
                         }
                         line += '\x1f';
                     }
                     hash.addData(line + '\x1e');
                     ++result.rows;
                 });
    result.digest = hash.result().toHex();
    return result;
}

struct Recorded {
    const char* table;
    qint64 rows;
    const char* digest;
};

void expectRecorded(const QSqlDatabase& database, const QList<Recorded>& recorded)
{
    for (const Recorded& r : recorded) {
        const TableRows found = tableRows(database, QString::fromLatin1(r.table));
        // On a difference, the table's line as it would be recorded.
        const std::string line = std::string("{\"") + r.table + "\", " + std::to_string(found.rows) + ", \"" +
                                 found.digest.toStdString() + "\"},";
        EXPECT_EQ(found.rows, r.rows) << line;
        EXPECT_EQ(found.digest.toStdString(), r.digest) << line;
    }
}

// The indexes of the database, each with its definition.
QStringList indexes(const QSqlDatabase& database)
{
    QStringList result;
    QSqlQuery q = db::exec(database, db::engineOf(database) == db::Engine::SQLite
                                         ? QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' ORDER BY name")
                                         : QStringLiteral("SELECT indexname, indexdef FROM pg_indexes "
                                                          "WHERE schemaname = current_schema() ORDER BY indexname"));
    while (q.next())
        result << q.value(0).toString() + QStringLiteral(": ") + q.value(1).toString();
    return result;
}

class DataGeneratorTest : public DbTest {};

// 20,000 lines: a few tables of thousands of rows, each kind of empty value the generator
// leaves (a missing item, a missing shipped quantity, an order without a status) among them.
TEST_P(DataGeneratorTest, WritesTheRecordedBusiness)
{
    const QStringList madeBySchema = indexes(conn());
    const benchsupport::GeneratedCounts n = benchsupport::generate(conn(), 20000);
    EXPECT_EQ(n.orderLines, 20000);
    EXPECT_EQ(n.orders, 2520);
    EXPECT_EQ(n.shipments, 3092);
    EXPECT_EQ(n.shipmentLines, 24491);
    EXPECT_EQ(n.invoices, 3092);
    EXPECT_EQ(n.payments, 2577);
    EXPECT_EQ(n.purchaseOrders, 206);
    EXPECT_EQ(n.purchaseLines, 2000);
    EXPECT_EQ(n.items, 100);
    EXPECT_EQ(n.itemLocations, 850);
    EXPECT_EQ(n.customers, 40);
    EXPECT_EQ(n.vendors, 5);
    expectRecorded(conn(), {
                               {"Term", 1, "ac724e4861c719feea160055b8112a7c8a96a17b"},
                               {"Location", 12, "e7429bbb930c608b5fdbc30b558f0c24d260c586"},
                               {"Item", 100, "9ee9ce479fe6a0579c468fe44f339f852e652873"},
                               {"ItemLocation", 850, "7de37d213619f55d7511fb5b7dd972eb211bebf4"},
                               {"Customer", 40, "a402435b380a1ad9f861e609f24773af83d33575"},
                               {"Vendor", 5, "8aa43646d3c26029d5244f256e528dfe11beac37"},
                               {"Orders", 2520, "19250fb1bc74381504a5af8d07d276d23267ed07"},
                               {"OrderItems", 20000, "955a6b73e405b79ba0b90f663a8489dd4ed9ef82"},
                               {"Shipment", 3092, "bbf3e98f8967575d44fd69a36a3a9e1864dee1c1"},
                               {"ShipmentItems", 24491, "5652cd06b4e82ad3b386fdae205461cdb3aca659"},
                               {"Invoice", 3092, "0319dac7d340813df4ccc30d69cab91f77528669"},
                               {"Payments", 2577, "6b14e272d99965fb7cce7247ba77f57b6b69005f"},
                               {"PurchaseOrder", 206, "7c6883bf31c89b4058c6f4451181093f4282d064"},
                               {"PurchaseOrderItems", 2000, "14ec9fc00136a30d237cb4ec86bd980a3233ef46"},
                           });
    // The indexes dropped for the load are all there again, as the schema made them.
    EXPECT_EQ(indexes(conn()), madeBySchema);
    // A SQLite file keeps its write-ahead log, as set-up makes it.
    if (engine() == db::Engine::SQLite) {
        EXPECT_EQ(db::scalar(conn(), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }
}

// The customers added after the generated ones, every searched column filled.
TEST_P(DataGeneratorTest, AddsTheRecordedCustomers)
{
    benchsupport::generate(conn(), 1000);
    EXPECT_EQ(benchsupport::addCustomers(conn(), 500), 500);
    expectRecorded(conn(), {{"Customer", 520, "ef8981a93eeb2c3161e70a075db8b463e8375ea1"}});
}

// Values that the text of a bulk write must carry through unchanged: the characters that COPY
// escapes, a text that reads like its NULL, an empty text beside a NULL, other scripts, numbers
// and dates; each read back as bound.
TEST_P(DataGeneratorTest, BulkWrittenValuesReadBackAsBound)
{
    struct Case {
        QVariant name;
        QVariant description;
        QVariant price;
        QVariant date;
    };
    const QList<Case> cases = {
        {QStringLiteral("Tab\there"), QStringLiteral("two\nlines\r\nand a return"), 0.1, QDate(2006, 1, 1)},
        {QStringLiteral("back\\slash \\N \\t"), QStringLiteral("\\N"), 1234567.25, QDate(2024, 12, 31)},
        {QString(), db::nullText(), -0.5, QVariant(QMetaType(QMetaType::QDate))},
        {QStringLiteral("Caf\u00e9 \u6f22\u5b57 \u2014 'quoted' \"too\""), QStringLiteral(" "), db::nullNumber(),
         QDate(2000, 2, 29)},
    };
    {
        db::Transaction tx(conn(), db::Transaction::Lock::Immediate);
        benchsupport::BulkLoad load(conn(), {QStringLiteral("Item")});
        benchsupport::BulkLoad::Table& item =
            load.table(QStringLiteral("Item"), QStringLiteral("ID, Name, Description, Price, EnteredDate"));
        for (qsizetype i = 0; i < cases.size(); ++i)
            item({qint64(i + 1), cases[i].name, cases[i].description, cases[i].price,
                  cases[i].date});
        EXPECT_EQ(item.rows(), cases.size());
        load.finish();
        tx.commit();
    }
    QSqlQuery q = db::exec(conn(), QStringLiteral("SELECT Name, Description, Price, EnteredDate FROM Item ORDER BY ID"));
    for (const Case& c : cases) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).isNull(), c.name.isNull()) << c.name.toString().toStdString();
        EXPECT_EQ(q.value(0).toString(), c.name.toString());
        EXPECT_EQ(q.value(1).isNull(), c.description.isNull()) << c.name.toString().toStdString();
        EXPECT_EQ(q.value(1).toString(), c.description.toString());
        EXPECT_EQ(q.value(2).isNull(), c.price.isNull()) << c.name.toString().toStdString();
        EXPECT_EQ(q.value(2).toDouble(), c.price.toDouble());
        EXPECT_EQ(db::toDate(q.value(3)), c.date.toDate()) << c.name.toString().toStdString();
    }
    EXPECT_FALSE(q.next());
}

// With a folder for the run's generated data (ORDERMGMT_BENCH_SHARE, as scripts/run-bench sets),
// the programs of a run that ask for the same scale get the same business, each on a database of
// its own: what one program writes, the next one does not see. On SQLite the business of a scale
// is generated once, into one file of that folder, that each program copies.
TEST_P(DataGeneratorTest, ProgramsOfARunGetTheSameBusinessEachOnItsOwnDatabase)
{
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    qputenv("ORDERMGMT_BENCH_SHARE", share.path().toLocal8Bit());
    const auto unset = qScopeGuard([] { qunsetenv("ORDERMGMT_BENCH_SHARE"); });
    const QStringList tables = {QStringLiteral("Orders"), QStringLiteral("OrderItems"), QStringLiteral("Shipment"),
                                QStringLiteral("Invoice"), QStringLiteral("Payments"), QStringLiteral("ItemLocation")};
    const auto rowsOf = [&](const QSqlDatabase& database) {
        QList<QByteArray> digests;
        for (const QString& table : tables)
            digests << tableRows(database, table).digest;
        return digests;
    };

    std::unique_ptr<benchsupport::BenchDatabase> first, second;
    benchsupport::generatedDatabase(first, QStringLiteral("share_first"), 2000, false, engine());
    const QList<QByteArray> generated = rowsOf(first->connection);
    EXPECT_EQ(first->counts.orderLines, 2000);
    const QStringList sharedFiles = QDir(share.path()).entryList(QDir::Files);
    const QDateTime generatedAt = QFileInfo(share.filePath(sharedFiles.value(0))).lastModified();
    db::exec(first->connection, QStringLiteral("DELETE FROM OrderItems WHERE OrderID > ?"), {qint64(10)});

    benchsupport::generatedDatabase(second, QStringLiteral("share_second"), 2000, false, engine());
    EXPECT_EQ(rowsOf(second->connection), generated);
    EXPECT_EQ(db::scalar(second->connection, QStringLiteral("SELECT COUNT(*) FROM OrderItems")).toLongLong(), 2000);
    EXPECT_EQ(second->counts.orders, first->counts.orders);
    EXPECT_EQ(second->counts.shipmentLines, first->counts.shipmentLines);
    EXPECT_EQ(db::scalar(second->connection, QStringLiteral("SELECT COUNT(*) FROM Shipment")).toLongLong(),
              second->counts.shipments);
    if (engine() == db::Engine::SQLite) {
        EXPECT_NE(first->connection.databaseName(), second->connection.databaseName());
        // Generated once: the shared files are those of the first program, unchanged.
        EXPECT_FALSE(sharedFiles.isEmpty());
        EXPECT_EQ(QDir(share.path()).entryList(QDir::Files), sharedFiles);
        EXPECT_EQ(QFileInfo(share.filePath(sharedFiles.value(0))).lastModified(), generatedAt);
        EXPECT_EQ(db::scalar(second->connection, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }
}

INSTANTIATE_DB_TEST(DataGeneratorTest);

}  // namespace
