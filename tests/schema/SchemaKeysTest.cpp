// The primary keys of the line, counter and link tables, and the upgrade that gives an older
// database those keys.
#include "schema/Schema.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>

using testsupport::DbTest;

namespace {

// The keyed tables and their key columns, as the rest of the system relies on them.
const std::pair<const char*, const char*> kKeys[] = {
    {"SalesType", "ID"},
    {"Permission", "ID"},
    {"UserPermission", "UserID PermissionID"},
    {"ItemLocation", "ItemID LocationID"},
    {"ItemVendor", "ItemID VendorID"},
    {"ItemCrossSale", "ItemID CrossSaleItemID"},
    {"OrderItems", "OrderID Row"},
    {"SODownPayment", "OrderID"},
    {"ShipmentItems", "ShipmentID OrderID Row"},
    {"PurchaseOrderItems", "POID Row"},
    {"PurchaseOrderReceiptHistory", "POID ReceiptDate PODateCount Row"},
};

// Key values for a row of the table: every key column gets `base` (a date column the day
// `base` days after 2024-01-01).
QVariantList keyValues(const schema::Table& t, qint64 base)
{
    // The values follow the order of t.key, which insertKey relies on when it binds them. For a
    // key of two number columns, base 1000 gives (1000, 1000).
    QVariantList values;
    for (const QString& c : t.key)
        values << (t.column(c)->kind == schema::Kind::Date ? QVariant(QDate(2024, 1, 1).addDays(base)) : QVariant(base));
    return values;
}

void insertKey(const QSqlDatabase& c, const schema::Table& t, const QVariantList& values)
{
    // The first placeholder is in the text and the rest are repeated, so three key columns give
    // "?, ?, ?" and one gives "?". The key must not be empty. Only key columns are named, so the
    // other columns have to accept being left out.
    db::exec(c,
             QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                 .arg(t.name, t.key.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(t.key.size() - 1)),
             values);
}

qint64 count(const QSqlDatabase& c, const QString& table)
{
    // A table name cannot be bound as a parameter, so it is put into the statement text.
    return db::toId(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)));
}

// Uses the fixture's default, which supplies the schema, in contrast to UpgradeTest below, which
// turns that off.
class SchemaKeysTest : public DbTest {};

TEST_P(SchemaKeysTest, EachDeclaredKeyRefusesADuplicateAndAnEmptyKey)
{
    QStringList keyed;
    for (const schema::Table& t : schema::tables())
        if (!t.key.isEmpty())
            keyed << t.name + u':' + t.key.join(u' ');
    QStringList expected;
    for (const auto& [table, key] : kKeys)
        expected << QLatin1String(table) + u':' + QLatin1String(key);
    // Compares whole lists of entries such as "OrderItems:OrderID Row". A key that is missing,
    // added or has its columns in another order fails, and so does a change in the sequence of the
    // tables.
    EXPECT_EQ(keyed, expected);

    for (const auto& [name, key] : kKeys) {
        SCOPED_TRACE(name);
        const schema::Table& t = *schema::findTable(QLatin1String(name));
        insertKey(conn(), t, keyValues(t, 1000));
        EXPECT_THROW(insertKey(conn(), t, keyValues(t, 1000)), db::DbError);
        // A key of one column has no leading part to hold fixed, so it is done after the duplicate
        // check.
        if (t.key.size() > 1) {
            // A row that differs in the last key column only is another row.
            QVariantList other = keyValues(t, 1000);
            // Turns (1000, 1000) into (1000, 1001), which must be accepted: the last column really
            // is part of the key.
            other.last() = keyValues(t, 1001).last();
            EXPECT_NO_THROW(insertKey(conn(), t, other));
            // The leading columns take the unused 1002, so a refusal can come only from the empty
            // last column and not from a duplicate. The QVariant built from a type alone is null
            // but keeps the column's type for binding. SQLite by itself allows NULL in most
            // primary key columns, so this needs NOT NULL as well.
            QVariantList empty = keyValues(t, 1002);
            empty.last() = QVariant(other.last().metaType());
            EXPECT_THROW(insertKey(conn(), t, empty), db::DbError);
        }
    }
}

// A database as the first schema made it: the same tables without their keys, version 1.
class UpgradeTest : public DbTest {
protected:
    // Starts from a database without tables, because each test here builds the older state it
    // wants to upgrade.
    bool withSchema() const override { return false; }

    void createFirstSchema()
    {
        // Cuts the table-level key clause up to its first closing bracket, and each NOT NULL. "Row
        // INTEGER NOT NULL, PRIMARY KEY (OrderID, Row))" becomes "Row INTEGER)". Without the
        // second part the empty key test could not insert its row.
        static const QRegularExpression key(QStringLiteral(", PRIMARY KEY \\([^)]*\\)| NOT NULL"));
        db::Transaction tx(conn());
        // Each statement is taken as a copy because remove() changes the string in place.
        for (QString sql : schema::createStatements(engine()))
            db::exec(conn(), sql.remove(key));
        for (qint64 id = 1; id <= 3; ++id)
            db::exec(conn(), QStringLiteral("INSERT INTO Permission (ID, Name) VALUES (?, ?)"),
                     {id, QStringLiteral("Permission %1").arg(id)});
        db::exec(conn(), QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (1)"));
        tx.commit();
    }

    qint64 indexCount()
    {
        // PostgreSQL folds unquoted names to lower case, hence ix here and IX for SQLite. The
        // underscore is escaped because LIKE takes a bare one for any character, and SQLite needs
        // the escape character declared. Indexes that the engines create for primary keys have
        // other names and are not counted, so the number can be compared before and after the keys
        // are added.
        if (engine() == db::Engine::PostgreSQL)
            return db::toId(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = "
                                                              "current_schema() AND indexname LIKE 'ix\\_%'")));
        return db::toId(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                                          "AND name LIKE 'IX\\_%' ESCAPE '\\'")));
    }

    void addLines()
    {
        // The quantities are 2.5, 5 and 7.5, so a row can be recognised by its value after the
        // upgrade. The single ItemLocation row is the one the duplicate test repeats.
        for (int row = 1; row <= 3; ++row)
            db::exec(conn(), QStringLiteral("INSERT INTO OrderItems (OrderID, Row, Quantity) VALUES (?, ?, ?)"),
                     {qint64(7), row, row * 2.5});
        db::exec(conn(), QStringLiteral("INSERT INTO ItemLocation (ItemID, LocationID, Quantity) VALUES (?, ?, ?)"),
                 {qint64(1), qint64(1), 4.0});
    }
};

TEST_P(UpgradeTest, AnOlderDatabaseGetsItsKeysAndKeepsItsRows)
{
    createFirstSchema();
    addLines();
    const qint64 indexesBefore = indexCount();
    // Guards the comparison at the end: if the name pattern matched nothing, 0 would equal 0 and
    // prove nothing.
    EXPECT_GT(indexesBefore, 10);
    // The first databases lacked the item-key index of the shipment lines.
    db::exec(conn(), QStringLiteral("DROP INDEX IX_ShipmentItems_3"));
    // The return value is the version found before the upgrade, not the one reached. That is why a
    // second run returns kVersion.
    EXPECT_EQ(schema::upgradeSchema(conn()), 1);
    EXPECT_EQ(schema::storedVersion(conn()), schema::kVersion);

    EXPECT_EQ(count(conn(), QStringLiteral("OrderItems")), 3);
    // Row 3 was written with 3 times 2.5, so 7.5 shows that the contents came along and not just
    // the number of rows.
    EXPECT_DOUBLE_EQ(db::toNumber(db::scalar(conn(), QStringLiteral("SELECT Quantity FROM OrderItems WHERE Row = ?"), {3})), 7.5);
    EXPECT_EQ(count(conn(), QStringLiteral("Permission")), 3);
    // Order 7 already has a row 2, so this insert fails only if the new key is in force.
    EXPECT_THROW(db::exec(conn(), QStringLiteral("INSERT INTO OrderItems (OrderID, Row) VALUES (?, ?)"), {qint64(7), 2}),
                 db::DbError);
    EXPECT_THROW(db::exec(conn(), QStringLiteral("INSERT INTO Permission (ID, Name) VALUES (?, ?)"), {qint64(2), QStringLiteral("x")}),
                 db::DbError);
    // The tables made anew have their indexes again, and the missing one is made.
    EXPECT_EQ(indexCount(), indexesBefore);

    // A second run finds nothing to do.
    EXPECT_EQ(schema::upgradeSchema(conn()), schema::kVersion);
}

TEST_P(UpgradeTest, ADatabaseOfTheKeyedSchemaGetsTheCustomerOrderIndex)
{
    schema::createSchema(conn());
    // Counted before the index is dropped, so the equality after the upgrade requires that it was
    // made again.
    const qint64 indexesMade = indexCount();
    db::exec(conn(), QStringLiteral("INSERT INTO Customer (Name) VALUES (?)"), {QStringLiteral("Acme")});
    // As a database of the keyed schema is: without the index of the customer list's order.
    db::exec(conn(), QStringLiteral("DROP INDEX IX_Customer_3"));
    // The tables come from the current schema, so the older state consists of the dropped index
    // and this version number. Both must be set, or the upgrade would start from a mismatched
    // database.
    db::exec(conn(), QStringLiteral("UPDATE SchemaVersion SET Version = ?"), {2});

    EXPECT_EQ(schema::upgradeSchema(conn()), 2);
    EXPECT_EQ(schema::storedVersion(conn()), schema::kVersion);
    EXPECT_EQ(indexCount(), indexesMade);
    EXPECT_EQ(count(conn(), QStringLiteral("Customer")), 1);
    EXPECT_EQ(schema::upgradeSchema(conn()), schema::kVersion);
}

TEST_P(UpgradeTest, ADatabaseOfTheCustomerOrderSchemaGetsTheNavigatorsIndexes)
{
    schema::createSchema(conn());
    const qint64 indexesMade = indexCount();
    db::exec(conn(), QStringLiteral("INSERT INTO Customer (Name) VALUES (?)"), {QStringLiteral("Acme")});
    db::exec(conn(), QStringLiteral("INSERT INTO Orders (CustomerID, OrderNumber) VALUES (?, ?)"), {qint64(1), QStringLiteral("PO-1")});
    // The same set-up with three indexes on three different tables, each of which has to return
    // for the count to match.
    for (const char* index : {"IX_Orders_5", "IX_Vendor_2", "IX_Item_3"})
        db::exec(conn(), QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
    db::exec(conn(), QStringLiteral("UPDATE SchemaVersion SET Version = ?"), {3});

    EXPECT_EQ(schema::upgradeSchema(conn()), 3);
    EXPECT_EQ(schema::storedVersion(conn()), schema::kVersion);
    EXPECT_EQ(indexCount(), indexesMade);
    EXPECT_EQ(count(conn(), QStringLiteral("Orders")), 1);
}

TEST_P(UpgradeTest, ADatabaseOfTheNameKeySchemaGetsTheShipmentAndInvoiceIndexes)
{
    schema::createSchema(conn());
    const qint64 indexesMade = indexCount();
    // These rows are here to show that adding indexes to filled tables loses nothing; the invoice
    // is counted afterwards.
    db::exec(conn(), QStringLiteral("INSERT INTO Shipment (CustomerID, OrderID) VALUES (?, ?)"), {qint64(1), qint64(1)});
    db::exec(conn(), QStringLiteral("INSERT INTO Invoice (CustomerID, ShipmentID) VALUES (?, ?)"), {qint64(1), qint64(1)});
    for (const char* index : {"IX_Orders_6", "IX_Shipment_4", "IX_Invoice_5"})
        db::exec(conn(), QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
    db::exec(conn(), QStringLiteral("UPDATE SchemaVersion SET Version = ?"), {5});

    EXPECT_EQ(schema::upgradeSchema(conn()), 5);
    EXPECT_EQ(schema::storedVersion(conn()), schema::kVersion);
    EXPECT_EQ(indexCount(), indexesMade);
    EXPECT_EQ(count(conn(), QStringLiteral("Invoice")), 1);
    EXPECT_EQ(schema::upgradeSchema(conn()), schema::kVersion);
}

TEST_P(UpgradeTest, DuplicatesAreRefusedNamingTheTableAndNothingChanges)
{
    createFirstSchema();
    addLines();
    // UserPermission comes before ItemLocation: a duplicate there too must stay acceptable.
    db::exec(conn(), QStringLiteral("INSERT INTO ItemLocation (ItemID, LocationID, Quantity) VALUES (?, ?, ?)"),
             {qint64(1), qint64(1), 6.0});
    // A try block instead of EXPECT_THROW, because the message has to be read. FAIL() returns from
    // the test, so an accepted upgrade does not go on to the checks below.
    try {
        schema::upgradeSchema(conn());
        FAIL() << "the upgrade accepted duplicate rows";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ItemLocation"))) << e.what();
    }
    EXPECT_EQ(schema::storedVersion(conn()), 1);
    // Both rows are still there: the upgrade neither merges duplicates nor drops one to make the
    // key fit.
    EXPECT_EQ(count(conn(), QStringLiteral("ItemLocation")), 2);
    // No table got its key: UserPermission, checked and passed before, still takes a repeat.
    for (int i = 0; i < 2; ++i)
        db::exec(conn(), QStringLiteral("INSERT INTO UserPermission (UserID, PermissionID) VALUES (?, ?)"),
                 {qint64(1), qint64(1)});
    EXPECT_EQ(count(conn(), QStringLiteral("UserPermission")), 2);
}

TEST_P(UpgradeTest, AnEmptyKeyColumnIsRefused)
{
    createFirstSchema();
    // Possible only because createFirstSchema removed NOT NULL from the column.
    db::exec(conn(), QStringLiteral("INSERT INTO OrderItems (OrderID, Row) VALUES (?, ?)"), {qint64(7), db::nullInt()});
    try {
        schema::upgradeSchema(conn());
        FAIL() << "the upgrade accepted an empty key";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("OrderItems"))) << e.what();
    }
    // The refused upgrade leaves the version at 1, so the database still counts as the old one and
    // can be upgraded once the row is corrected.
    EXPECT_EQ(schema::storedVersion(conn()), 1);
}

// Each TEST_P suite needs its own instantiation to run, so a new fixture class in this file needs
// a line here too.
INSTANTIATE_DB_TEST(SchemaKeysTest);
INSTANTIATE_DB_TEST(UpgradeTest);

}  // namespace
