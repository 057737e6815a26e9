/*
 * Builds the order tests on one seeded database and a recorder for messages and another for
 * document calls. SetUp signs the user in and inserts the lookup rows, keeping their IDs in
 * members that tests compare against. A test then opens the window with openOrderWindow, which
 * sets the pointer that the control helpers search, so none of those may run before it. Other
 * helpers work on the database directly: insert, storeOrder and ship write rows, while row and
 * count read back what the window saved.
 */
#pragma once
// Base of the order window tests: a database on each engine with states, terms, ship methods,
// line statuses, sales reps, items and customers, an administrator signed in, the message box
// and the document calls recorded. The window is opened by the test (openOrderWindow).
#include "sales/frmOrderEntry.h"
#include "session/MainMod.h"
#include "toolkit/ChildWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/IdCombo.h"
#include "support/DocumentRecorder.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/WindowTest.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace ordertest {

using testsupport::s;

class OrderFixture : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this return the
        // inserts below would run with no database ready.
        if (IsSkipped())
            return;
        MainMod::g_UserType = s("Admin");
        MainMod::g_UserName = s("admin");
        MainMod::g_TaxRate = 0.0825;
        // Written with db::exec because insert() would ask for a new ID for these tables.
        for (const char* state : {"TX", "CA", "NY"})
            db::exec(conn(), s("INSERT INTO State (State) VALUES (?)"), {s(state)});
        for (const char* method : {"UPS", "Freight Line"})
            db::exec(conn(), s("INSERT INTO ShipMethod (Name) VALUES (?)"), {s(method)});
        for (const char* status : {"Cutting", "Done"})  // "Entered" comes with every database
            insert(s("ItemStatus"), {{"Name", status}});
        net30 = insert(s("Term"), {{"Name", "Net 30"}});
        cod = insert(s("Term"), {{"Name", "COD"}});
        // Zed goes in before Amy, so ID order is the reverse of name order and a list sorted by
        // name can be told from one sorted by ID. The other two are an inactive rep and an active
        // user who is no rep.
        zed = insert(s("User"), {{"Name", "Zed Rep"}, {"Username", "zed"}, {"Type", "User"}, {"SalesRep", 1}, {"Inactive", 0}});
        amy = insert(s("User"), {{"Name", "Amy Rep"}, {"Username", "amy"}, {"Type", "User"}, {"SalesRep", 1}, {"Inactive", 0}});
        gone = insert(s("User"), {{"Name", "Old Rep"}, {"Username", "old"}, {"Type", "User"}, {"SalesRep", 1}, {"Inactive", 1}});
        clerk = insert(s("User"), {{"Name", "Carl Clerk"}, {"Username", "carl"}, {"Type", "User"}, {"SalesRep", 0}, {"Inactive", 0}});
        chair = insert(s("Item"), {{"Name", "Chair"}, {"Inactive", 0}});
        desk = insert(s("Item"), {{"Name", "Desk"}, {"Inactive", 0}});
        lamp = insert(s("Item"), {{"Name", "Lamp"}, {"Inactive", 1}});
        insert(s("Item"), {{"Name", "Ghost"}});  // Inactive NULL: not listed
        // Every address, phone and contact value differs between the billing and shipping halves,
        // so a value copied into the wrong box shows up. Even the states differ, NY against CA.
        alpha = insert(s("Customer"),
                       {{"Name", "Alpha Inc"},       {"Address1", "1 Main St"},     {"Address2", "Suite 2"},
                        {"City", "Albany"},          {"State", "NY"},               {"Zip", "12207"},
                        {"Contact", "Ann Able"},     {"Phone1", "5185550101"},      {"Phone2", "5185550102"},
                        {"Cell", "5185550103"},      {"Fax", "5185550104"},         {"Email", "ann@alpha.test"},
                        {"ShipTo", "Alpha Dock"},    {"ShipAddress1", "9 Pier Rd"}, {"ShipAddress2", "Gate 4"},
                        {"ShipCity", "Oakland"},     {"ShipState", "CA"},           {"ShipZip", "94607"},
                        {"ShipContact", "Dan Dock"}, {"ShipPhone1", "5105550201"},  {"ShipPhone2", "5105550202"},
                        {"ShipCell", "5105550203"},  {"ShipFax", "5105550204"},     {"ShipEmail", "dock@alpha.test"},
                        {"TermsID", net30},          {"SalesRepID", zed},           {"Taxable", 1},
                        {"Inactive", 0}});
        // The counterpart to Alpha: not taxable, no sales rep (0) and no shipping columns, which
        // are left out of the insert.
        beta = insert(s("Customer"), {{"Name", "Beta Co"}, {"City", "Boston"}, {"State", "TX"}, {"TermsID", cod},
                                      {"SalesRepID", 0}, {"Taxable", 0}, {"Inactive", 0}});
        insert(s("Customer"), {{"Name", "Dormant"}, {"Inactive", 1}});
        insert(s("Customer"), {{"Name", "Nullish"}});  // Inactive NULL: not listed
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
    }

    void TearDown() override
    {
        // The hook is held by the class, not by a window, so one set in a test would otherwise
        // last into the next.
        sales::frmOrderEntry::setNavigatorRefresh({});
        WindowTest::TearDown();
    }

    sales::frmOrderEntry* openOrderWindow()
    {
        w = toolkit::openWindow<sales::frmOrderEntry>();
        return w;
    }

    // Inserts a row and returns its ID (tables with an identity column; 0 for the others).
    qint64 insert(const QString& table, const QList<QPair<const char*, QVariant>>& values)
    {
        QStringList columns;
        QVariantList params;
        // Names and values are collected in one pass, so the nth placeholder always belongs to the
        // nth column.
        for (const auto& [column, value] : values) {
            columns << QLatin1String(column);
            params << value;
        }
        // USER is a reserved word in SQL, so this table name has to be quoted; callers pass it
        // plain.
        const QString name = table == s("User") ? s("\"User\"") : table;
        // For Item with Name and Inactive this gives INSERT INTO Item (Name, Inactive) VALUES (?,
        // ?).
        const QString sql = s("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(name, columns.join(s(", ")), QStringList(columns.size(), s("?")).join(s(", ")));
        // A new table without an identity column must be added here, or insert() will ask for an
        // ID that does not exist. The check uses the unquoted name.
        const QStringList withoutId = {s("OrderItems"), s("ShipmentItems"), s("QBInvoicesToBeDeleted"), s("ItemLocation")};
        if (withoutId.contains(table)) {
            db::exec(conn(), sql, params);
            return 0;
        }
        return db::insertReturningId(conn(), sql, params);
    }

    // A stored row by lower-case column name.
    QVariantMap row(const QString& sql, const QVariantList& params) const
    {
        // Only the first record is read, so a query that can match several needs its own ORDER BY.
        // No match gives an empty map, which tests can check with isEmpty(). Lowering the names
        // lets one spelling of a key serve every engine.
        QSqlQuery q = db::exec(conn(), sql, params);
        QVariantMap map;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                map.insert(q.record().fieldName(i).toLower(), q.value(i));
        return map;
    }
    QVariantMap orderRow(qint64 id) const { return row(s("SELECT * FROM Orders WHERE ID = ?"), {id}); }
    QVariantMap lineRow(qint64 orderId, int lineNo) const
    {
        return row(s("SELECT * FROM OrderItems WHERE OrderID = ? AND Row = ?"), {orderId, lineNo});
    }
    qint64 count(const QString& sql, const QVariantList& params = {}) const
    {
        return db::toId(db::scalar(conn(), sql, params));
    }

    template <class T>
    T* control(const char* name) const
    {
        // The search needs both the object name and the type to match. A missing control is
        // reported by name with EXPECT, since ASSERT cannot be used in a function that returns a
        // value; the caller then gets null.
        T* found = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    toolkit::IdCombo* list(const char* name) const { return control<toolkit::IdCombo>(name); }
    QCheckBox* tick(const char* name) const { return control<QCheckBox>(name); }
    QLabel* label(const char* name) const { return control<QLabel>(name); }
    grid::FlexGrid* grid() const { return control<grid::FlexGrid>("vsfgItems"); }
    QDateEdit* picker(const char* name) const { return control<QDateEdit>(name); }
    QStringList entries(const char* name) const
    {
        QStringList texts;
        toolkit::IdCombo* l = list(name);
        for (int i = 0; i < l->ListCount(); ++i)
            texts << l->List(i);
        return texts;
    }
    // Sends a real mouse click instead of calling the slot, so a disabled button does not react.
    void click(const char* button) const { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // A failed ASSERT here leaves only this helper; the test itself goes on with the failure
    // recorded.
    void chooseCustomer(const QString& name) const { ASSERT_TRUE(list("cmbCustomer")->selectText(name)); }

    // Fills the line editor and presses Insert.
    void insertLine(const QString& item, const QString& qty, const QString& price, const QString& description = {},
                    const QString& po = {}, const QString& job = {}) const
    {
        // The item is chosen first, so that the arguments replace whatever its selection may have
        // put in the boxes. Arguments left out empty their boxes, so no text stays from an earlier
        // line.
        ASSERT_TRUE(list("cmbItem")->selectText(item)) << item.toStdString();
        box("txtDescription")->setText(description);
        box("txtQty")->setText(qty);
        box("txtPriceEach")->setText(price);
        box("txtPOLineItem")->setText(po);
        box("txtJobNumber")->setText(job);
        click("btnInsert");
    }
    // Selects a grid row, as a click on it does, which loads it into the editor.
    void selectLine(int r) const { grid()->setRow(r); }
    // One row of the grid, the ten shown columns.
    QStringList gridRow(int r) const
    {
        QStringList texts;
        for (int c = 0; c < 10; ++c)
            texts << grid()->TextMatrix(r, c);
        return texts;
    }
    QStringList gridColumn(int c) const
    {
        QStringList texts;
        // Row 0 holds the headings, so entry 0 of the result is grid row 1.
        for (int r = 1; r < grid()->Rows(); ++r)
            texts << grid()->TextMatrix(r, c);
        return texts;
    }
    // Chooses a customer and the header lists, so that Save accepts the order once it has lines.
    void fillHeader(const QString& customer = s("Alpha Inc")) const
    {
        // The customer comes first because its own terms and rep may fill the lists below. Those
        // are set only while nothing is chosen (ListIndex below 0), so the customer's values stay.
        chooseCustomer(customer);
        ASSERT_TRUE(list("cmbShipMethod")->selectText(s("UPS")));
        if (list("cmbTerms")->ListIndex() < 0)
            list("cmbTerms")->selectText(s("COD"));
        if (list("cmbSalesRep")->ListIndex() < 0)
            list("cmbSalesRep")->selectText(s("Amy Rep"));
    }
    // Text that is no number, an empty label included, gives 0.
    qint64 shownId() const { return label("lblID")->text().toLongLong(); }

    // A stored order of Alpha with lines (item ID, quantity, shipped), written directly.
    qint64 storeOrder(const QVariant& status, const QList<std::tuple<qint64, double, double>>& lines)
    {
        // The status is a QVariant so that a test can also store NULL.
        const qint64 id = insert(s("Orders"), {{"CustomerID", alpha}, {"Status", status}, {"OrderDate", QDate(2024, 3, 4)},
                                               {"TermsID", net30}, {"SalesRepID", zed}, {"ShipMethod", "UPS"}});
        int r = 0;
        // Lines are numbered from 1 in the order given. With {desk, 3, 1} first, Row 1 gets the
        // name Desk, quantity 3, shipped 1 and an extended price of 10 * 3 = 30. An item other
        // than desk is named Chair, so pass only those two.
        for (const auto& [item, qty, shipped] : lines) {
            ++r;
            insert(s("OrderItems"), {{"OrderID", id}, {"Row", r}, {"ItemID", item},
                                     {"ItemName", item == desk ? "Desk" : "Chair"}, {"Quantity", qty},
                                     {"Shipped", shipped}, {"PriceEach", 10}, {"PriceExt", 10 * qty},
                                     {"Status", "Entered"}});
        }
        return id;
    }
    // A shipment of the order with one line.
    qint64 ship(qint64 orderId, int lineNo, double qty)
    {
        // The shipment goes in first because its line needs the new ID. Shipped in OrderItems is
        // left alone; a test that needs both to agree passes the shipped quantity to storeOrder.
        const qint64 shipment = insert(s("Shipment"), {{"OrderID", orderId}});
        insert(s("ShipmentItems"), {{"ShipmentID", shipment}, {"OrderID", orderId}, {"Row", lineNo}, {"Qty", qty}});
        return shipment;
    }

    // As members, both recorders exist before SetUp runs and until after TearDown, so they also
    // cover what happens while windows open and close there.
    testsupport::MessageRecorder messages;
    DocumentRecorder documents;
    sales::frmOrderEntry* w = nullptr;
    qint64 net30 = 0, cod = 0, zed = 0, amy = 0, gone = 0, clerk = 0;
    qint64 chair = 0, desk = 0, lamp = 0;
    qint64 alpha = 0, beta = 0;
};

}  // namespace ordertest
