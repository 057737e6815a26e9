// The created schema, the set-up rows and the dialect rules, on both engines.
#include "schema/Schema.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

using testsupport::DbTest;

namespace {

// Holds the schema to lists written out by hand, so a renamed column, a changed order or a missing
// set-up row shows up as a failed comparison. The fixture's connection, conn(), is the shared
// starting point: the tests expect the schema and its set-up rows to be there already, and no
// users. Structure is read back through empty queries, while rules such as ID reuse, private work
// tables and column widths are tried out with real inserts and deletes. The width test compares
// the program's own check with what the database accepts.
struct ExpectedTable {
    const char* name;
    // Column names in table order, parted by exactly one space: the test splits at each space and
    // keeps empty parts, so a doubled space would count as a nameless column and fail.
    const char* columns;
};

// Every permanent table with its columns in order, as the rest of the system names them.
const ExpectedTable kExpected[] = {
    {"State", "State"},
    {"Term", "ID Name Description DueDays DiscountDays Discount"},
    {"ShipMethod", "Name"},
    {"PaymentType", "PaymentType"},
    {"Zone", "Name"},
    {"Territory", "Name"},
    {"ProductCategoryForContainer", "ProductCategory"},
    {"SalesType", "ID Name Description"},
    {"ItemCategory", "ID Name"},
    {"ItemStatus", "ID Name"},
    {"Location", "ID Name Address1 Address2 City State Zip"},
    {"UserType", "Name"},
    {"Permission", "ID Name"},
    {"User", "ID Name Address1 Address2 City State Zip Phone Fax Email Type Username Password SalesRep Inactive SalesOrderPrintQty InvoicePrintQty PackingSlipPrintQty PickTicketPrintQty EnteredDate EnteredBy"},
    {"UserPermission", "UserID PermissionID"},
    {"Company", "Name Address1 Address2 City State Zip Phone Fax Email Website TaxID KeyPressDelay SalesOrderFooter InvoiceFooter PackingSlipFooter AcknowledgementFooter SalesOrderPrintQty InvoicePrintQty PackingSlipPrintQty PickTicketPrintQty DistributorMarkup WholesaleMarkup RetailMarkup TaxRate DefaultLocationID ID"},
    {"Customer", "ID Name Address1 Address2 City State Zip Contact Phone1 Phone2 Cell Fax Email ShipTo ShipAddress1 ShipAddress2 ShipCity ShipState ShipZip ShipContact ShipPhone1 ShipPhone2 ShipCell ShipFax ShipEmail TaxID TermsID SalesRepID Taxable Inactive Notes EnteredDate EnteredBy RetainItemPrice"},
    {"Vendor", "ID Name Address1 Address2 City State Zip Country Contact Phone1 Phone2 Cell Fax Email Website TermsID Notes Inactive EnteredDate EnteredBy"},
    {"CustomerPriceHistory", "Customer ItemID WarehousePrice FOBPrice Modified"},
    {"Item", "ID Name Description Price Inactive EnteredDate EnteredBy CategoryID LandedCost LandedCostPrev DistributorPrice WholesalePrice RetailPrice WarehousePrice FOBPrice Weight Cubes Height Width Depth ReorderPoint BinLocation Image ImageBlob FactoryCost VendorPartNumber Vendor"},
    {"ItemLocation", "ItemID LocationID Quantity SpokenFor OnOrder Item Location"},
    {"Adjustments", "ID EnteredDate ItemID LocationID AdjQty AdjOrder AdjAcFor Notes EnteredBy"},
    {"Kit", "KitID KitName DateAdded Status EnteredDate EnteredBy"},
    {"KitItems", "KitName ItemID"},
    {"ItemVendor", "ItemID VendorID VendorPartNumber Cost Preferred"},
    {"ItemCrossSale", "ItemID CrossSaleItemID"},
    {"Orders", "ID OrderNumber OrderDate RequestedShipDate CustomerID TermsID SalesRepID ShipMethod Status BillTo BillToAddress1 BillToAddress2 BillToCity BillToState BillToZip BillToContact BillToPhone1 BillToPhone2 BillToCell BillToFax BillToEmail ShipTo ShipToAddress1 ShipToAddress2 ShipToCity ShipToState ShipToZip ShipToContact ShipToPhone1 ShipToPhone2 ShipToCell ShipToFax ShipToEmail Taxable Freight Miscellaneous Tax SubTotal Total Memo EnteredBy EnteredDate EditedBy EditedDate FOB SalesType ShipDate ETA LocationID TotalCost Customer Location"},
    {"OrderItems", "OrderID Row ItemName ItemDescription Quantity Shipped PriceEach PriceExt Status PONumber JobNumber ItemID CostEach CostExt WeightEach WeightExt CubesEach CubesExt Item ItemNumber"},
    {"SODownPayment", "OrderID Amount"},
    {"OrderReqItems", "Item ItemName"},
    {"OrderItemBC", "ItemID ItemName"},
    {"Shipment", "ID OrderID CustomerID ShipDate ShipMethod ShipTo ShipToAddress1 ShipToAddress2 ShipToCity ShipToState ShipToZip BillTo BillToAddress1 BillToAddress2 BillToCity BillToState BillToZip TrackNumber Memo Freight Miscellaneous Tax SubTotal Total Revision Invoiced InvoiceDate EnteredBy EnteredDate EditedBy EditedDate LocationID Customer Location"},
    {"ShipmentItems", "ShipmentID OrderID Row Qty ItemName ItemDescription PONumber JobNumber ItemID Item"},
    {"Invoice", "ID ShipmentID OrderID CustomerID InvoiceDate DueDate Freight Miscellaneous Tax Subtotal Total TermsName TermDueDays TermDiscountDays TermDiscount MemoField Revision NeedsUpdated QBID TotalCost Customer"},
    {"Payments", "ID InvoiceID CustomerID EnteredDate Amount Adjustment Method CheckNum EnteredBy Customer"},
    {"QBInvoicesToBeDeleted", "InvoiceID QBID"},
    {"PurchaseOrder", "ID VendorID Status PODate ShipDate ETA TrackNumber ShipToLocationID ShipToAddress1 ShipToAddress2 ShipToCity ShipToState ShipToZip Freight Misc SubTotal Total TotalCubes TotalWeight Memo EnteredDate EnteredBy PO ShipToLocation"},
    {"PurchaseOrderItems", "POID Row ItemID ItemName VendorPartNumber Quantity Received PriceEach PriceExt CubesEach CubesExt WeightEach WeightExt PO Item ItemNumber"},
    {"PurchaseOrderReceiptHistory", "POID ReceiptDate PODateCount Row ItemID ItemName VendorPartNumber Received PriceEach PriceExt CubesEach CubesExt WeightEach WeightExt"},
    {"PurchaseOrderItemsBC", "POID ItemNumber Item Received"},
    {"InventoryCountBC", "CountDate ItemID ItemName Qty"},
};

// The permission names, spelled exactly as the checks ask for them.
const char* const kPermissions[] = {
    "Available Inventory Report",
    "Bill of Lading Report",
    "Category Entry",
    "Category Listing Report",
    "Company Info",
    "Customer Entry",
    "Customer Listing Report",
    "Customer Name Change",
    "Customer Statement Report",
    "DB Maint",
    "Delete Payments",
    "Inventory Adjustment",
    "Invoice Navigator",
    "Invoice Report",
    "Item Cost",
    "Item Detail Report",
    "Item Entry",
    "Item History Report",
    "Item Name Change",
    "Item Navigator",
    "Item Price List Report",
    "Location Entry",
    "Location Listing Report",
    "Open Invoices Report",
    "Order Entry",
    "Order Navigator",
    "Order Report",
    "Packing Slip Report",
    "Payment Method Entry",
    "Pick Ticket Report",
    "ProductCategoryForContainer Entry",
    "Production Detail Report",
    "Production Entry",
    "Production Navigator",
    "Purchase Order Entry",
    "Purchase Order Navigator",
    "Purchase Order Report",
    "QB Sync",
    "Rebuild Inventory Numbers",
    "Receive Payment",
    "Sales By Customer",
    "Sales By Item",
    "Sales By Rep",
    "Sales Order Report",
    "Sales Rep Listing Report",
    "Sales Type Listing Report",
    "Ship Method Entry",
    "Shipment Entry",
    "Shipment Navigator",
    "State Entry",
    "Terms Entry",
    "Terms Listing Report",
    "Territory Entry",
    "User Entry",
    "User/Privilege Listing Report",
    "Vendor Entry",
    "Vendor Listing Report",
    "Zone Entry",
};

// Gets the column names from the description of a result rather than from an engine's catalogue,
// so the same query serves SQLite and PostgreSQL. The condition is false for every row, yet the
// result still carries its fields, so an empty table works too. Names are lowered because
// PostgreSQL folds unquoted names to lower case while SQLite keeps them as declared.
QStringList columnsOf(const QSqlDatabase& conn, const QString& table)
{
    // The name goes through sqlName because User is a reserved word in PostgreSQL and has to be
    // quoted to mean the table.
    QSqlQuery q = db::exec(conn, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(schema::sqlName(table)));
    QStringList names;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i).toLower();
    return names;
}

}  // namespace

// Adds nothing to DbTest and so keeps its default of a database with the schema in place, unlike a
// fixture that overrides withSchema() to return false.
class SchemaTest : public DbTest {};

TEST_P(SchemaTest, EveryTableHasItsColumnsInOrder)
{
    // Counted by hand for the check after the loop. The loop alone finds a listed table that the
    // schema lacks or shapes differently, but not a schema table that nobody listed.
    int tables = 0;
    for (const ExpectedTable& t : kExpected) {
        ++tables;
        SCOPED_TRACE(t.name);
        // Both sides are lowered, so only spelling and order count. The lists are compared
        // position by position: two swapped columns fail even though the set of names is the same.
        const QStringList expected = QString::fromLatin1(t.columns).toLower().split(u' ');
        EXPECT_EQ(columnsOf(conn(), QString::fromLatin1(t.name)), expected);
    }
    EXPECT_EQ(tables, schema::tables().size()) << "a table of the schema is missing from this list";
    // A freshly created schema must carry the current version number, otherwise it would look like
    // one of another version.
    EXPECT_EQ(schema::storedVersion(conn()), schema::kVersion);
}

// Reads the rows back by ID, so this pins the order in which the permissions are numbered as well
// as their spelling. Inserting a name in the middle of the list shifts the expected position of
// those after it.
TEST_P(SchemaTest, SetUpRowsAreExact)
{
    QStringList expected;
    for (const char* p : kPermissions)
        expected << QString::fromLatin1(p);
    QStringList stored;
    QSqlQuery q = db::exec(conn(), QStringLiteral("SELECT Name FROM Permission ORDER BY ID"));
    while (q.next())
        stored << q.value(0).toString();
    EXPECT_EQ(stored, expected);
    // The list comparison above would still pass if two permissions shared an ID. Counting
    // distinct IDs rules that out: 58 names must have 58 different IDs.
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(DISTINCT ID) FROM Permission")).toInt(), 58);

    QStringList types;
    // UserType has no ID column, only Name, so the rows are sorted by name to get a fixed order.
    QSqlQuery t = db::exec(conn(), QStringLiteral("SELECT Name FROM UserType ORDER BY Name"));
    while (t.next())
        types << t.value(0).toString();
    EXPECT_EQ(types, (QStringList {QStringLiteral("Admin"), QStringLiteral("User")}));

    QStringList sales;
    QSqlQuery s = db::exec(conn(), QStringLiteral("SELECT Name FROM SalesType ORDER BY ID"));
    while (s.next())
        sales << s.value(0).toString();
    // Sorted by ID, so Regular must have the lower ID of the two; by name Container would come
    // first.
    EXPECT_EQ(sales, (QStringList {QStringLiteral("Regular"), QStringLiteral("Container")}));
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT Name FROM ItemStatus")).toString(), QStringLiteral("Entered"));
}

// The second creation has to fail with a DbError and leave the set-up rows as they were. Had it
// inserted them again before failing, the count would be above 58.
TEST_P(SchemaTest, CreatingTwiceFailsAndChangesNothing)
{
    EXPECT_TRUE(schema::hasSchema(conn()));
    EXPECT_THROW(schema::createSchema(conn()), db::DbError);
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Permission")).toInt(), 58);
}

// SQLite by default gives a new row the highest existing ID plus one, so deleting the newest row
// would hand its ID out again. The test deletes exactly that row, the only case in which the
// default shows.
TEST_P(SchemaTest, IdsAreNeverReusedAfterDeletingTheHighest)
{
    const QString insert = QStringLiteral("INSERT INTO \"User\" (Name, Username, Type) VALUES (?, ?, ?)");
    const qint64 a = db::insertReturningId(conn(), insert, {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("User")});
    const qint64 b = db::insertReturningId(conn(), insert, {QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("User")});
    EXPECT_GT(b, a);
    // Gives b a permission row before the user is deleted. The delete must succeed although this
    // row refers to the user, and a later user must not end up owning it.
    db::exec(conn(), QStringLiteral("INSERT INTO UserPermission (UserID, PermissionID) VALUES (?, 1)"), {b});
    db::exec(conn(), QStringLiteral("DELETE FROM \"User\" WHERE ID = ?"), {b});
    const qint64 c = db::insertReturningId(conn(), insert, {QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("User")});
    EXPECT_GT(c, b) << "a new user must not inherit the deleted user's ID and permission rows";
    // Looks for rows under c, not b: whether b's row went with its user is left open, as long as
    // the new user starts without permissions.
    EXPECT_FALSE(db::exists(conn(), QStringLiteral("SELECT 1 FROM UserPermission WHERE UserID = ?"), {c}));

    // The same holds for the business numbers users work with.
    const QString order = QStringLiteral("INSERT INTO Orders (Status) VALUES (?)");
    // The only order added here is deleted at once, so with reuse the next insert would get the
    // same number back and the strict comparison would fail.
    const qint64 o1 = db::insertReturningId(conn(), order, {QStringLiteral("Open")});
    db::exec(conn(), QStringLiteral("DELETE FROM Orders WHERE ID = ?"), {o1});
    EXPECT_GT(db::insertReturningId(conn(), order, {QStringLiteral("Open")}), o1);
}

// Without quotes, PostgreSQL takes User as the name of the current database role and not as the
// table. Writing one row and reading back its own values shows that the quoted name reaches the
// real table.
TEST_P(SchemaTest, TheUserTableIsTheOneRead)
{
    db::exec(conn(), QStringLiteral("INSERT INTO \"User\" (Name, Username, Type) VALUES (?, ?, ?)"),
             {QStringLiteral("Alice Smith"), QStringLiteral("alice"), QStringLiteral("Admin")});
    QSqlQuery q = db::exec(conn(), QStringLiteral("SELECT Username, Type FROM \"User\""));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("alice"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Admin"));
    // Exactly one row, which also shows that creating the schema adds no user of its own.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(schema::sqlName(QStringLiteral("User")), QStringLiteral("\"User\""));
}

TEST_P(SchemaTest, WorkTablesArePrivateToTheirConnection)
{
    schema::ensureWorkTable(conn(), QStringLiteral("tmpItemBoxLabelRptShip"));
    // The name has 53 characters and must go in without an error. A column limited to thirty would
    // make PostgreSQL refuse the insert.
    db::exec(conn(), QStringLiteral("INSERT INTO tmpItemBoxLabelRptShip (OrderID, ItemName) VALUES (?, ?)"),
             {qint64(7), QStringLiteral("a name longer than the thirty characters of the label")});
    schema::ensureWorkTable(conn(), QStringLiteral("tmpItemBoxLabelRptShip"));  // again: keeps its rows
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tmpItemBoxLabelRptShip")).toInt(), 1);

    // A second connection to the same database. It asks for a work table of the same name and must
    // get its own empty one, not the row written through the first connection.
    QSqlDatabase other = database().openSecond(QStringLiteral("second"));
    schema::ensureWorkTable(other, QStringLiteral("tmpItemBoxLabelRptShip"));
    EXPECT_EQ(db::scalar(other, QStringLiteral("SELECT COUNT(*) FROM tmpItemBoxLabelRptShip")).toInt(), 0);
    other.close();

    schema::ensureWorkTable(conn(), QStringLiteral("tmpCustomerStatement"));
    // Covers a date column in a work table. SQLite has no date type of its own, so the value is
    // read back through toDate, which has to give the same day on both engines.
    db::exec(conn(), QStringLiteral("INSERT INTO tmpCustomerStatement (Customer, Date, Total) VALUES (?, ?, ?)"),
             {QStringLiteral("Acme"), QDate(2026, 3, 1), 12.5});
    EXPECT_EQ(db::toDate(db::scalar(conn(), QStringLiteral("SELECT Date FROM tmpCustomerStatement"))), QDate(2026, 3, 1));
    // Orders is a permanent table, so asking for it as a work table must be refused rather than
    // quietly accepted because a table of that name exists.
    EXPECT_THROW(schema::ensureWorkTable(conn(), QStringLiteral("Orders")), db::DbError);
}

TEST_P(SchemaTest, WidthsComeFromTheSchema)
{
    // Name is filled to 50 and Email to 100 characters; both must pass, so a width is an inclusive
    // limit. A null result means that nothing is too long.
    const QList<schema::FieldValue> fits = {{QStringLiteral("Name"), QString(50, u'x')},
                                            {QStringLiteral("Email"), QString(100, u'x')}};
    EXPECT_EQ(schema::firstTooLong(QStringLiteral("Customer"), fits), nullptr);
    // Name comes first and just fits, so the check has to pass over it and report Notes, the field
    // that is too long.
    const QList<schema::FieldValue> tooLong = {{QStringLiteral("Name"), QString(50, u'x')},
                                               {QStringLiteral("Notes"), QString(256, u'x')}};
    const schema::FieldValue* bad = schema::firstTooLong(QStringLiteral("Customer"), tooLong);
    // An assertion that ends the test, because the next line reads through the pointer.
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->column, QStringLiteral("Notes"));

    // A width counts characters as the database does (PostgreSQL's VARCHAR(n) counts code
    // points): a text that fits is stored whole on both engines, one that does not is refused.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The smile is one code point but two UTF-16 units in a QString, so QString::size() gives the
    // wrong count. Repeated 26 times it has 52 units yet 26 characters and fits a width of 50; 50
    // repeats plus an x make 51 characters and do not.
    const struct {
        QString text;
        int characters;
    } texts[] = {{smile.repeated(26), 26},
                 {smile.repeated(50), 50},
                 {smile.repeated(50) + QStringLiteral("x"), 51},
                 {QStringLiteral("\u00C4rger ") + smile, 7},
                 {QString(1, QChar(0xD83D)) + QStringLiteral("x"), 2}};  // a lone half counts as one
    for (const auto& c : texts) {
        SCOPED_TRACE(c.characters);
        EXPECT_EQ(schema::characterCount(c.text), c.characters);
        // 50 is the width of Customer.City, the column used below, so the 50-character text lies
        // exactly on the limit and the 51-character one just over it.
        const bool fits = c.characters <= 50;
        EXPECT_EQ(schema::firstTooLong(QStringLiteral("Customer"), {{QStringLiteral("City"), c.text}}) == nullptr, fits);
        // Of the five texts only those of 26 and 50 characters are stored. The limit of 10 keeps
        // out the lone surrogate half, which is not valid Unicode and cannot be expected to
        // survive the trip to the database and back.
        if (fits && c.characters > 10) {
            const qint64 id = db::insertReturningId(conn(), QStringLiteral("INSERT INTO Customer (Name, City) VALUES (?, ?)"),
                                                    {QStringLiteral("Emoji"), c.text});
            EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT City FROM Customer WHERE ID = ?"), {id}).toString(), c.text);
        }
    }
    // Only PostgreSQL is asked, since SQLite does not enforce a declared VARCHAR length and would
    // take the 51 characters. The insert goes straight to the database without firstTooLong, so
    // the refusal is the engine's own.
    if (db::engineOf(conn()) == db::Engine::PostgreSQL)
        EXPECT_THROW(db::exec(conn(), QStringLiteral("INSERT INTO Customer (Name, City) VALUES (?, ?)"),
                              {QStringLiteral("Emoji"), smile.repeated(51)}),
                     db::DbError)
            << "the width the check holds is the database's own";
}

// Tests written with TEST_P are only patterns until they are given parameters; without this line
// none of those above would run.
INSTANTIATE_DB_TEST(SchemaTest);
