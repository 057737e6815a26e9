/*
 * Each test starts from a freshly seeded database: SetUp fills the lookup tables and keeps the new
 * ids in members, and addOrder and addShipment then write sales rows with plain SQL, outside the
 * window under test. The window helpers find controls by object name and send them clicks, keys
 * and focus changes, then run the pending events so that the next lookup sees the result. The
 * database helpers read back what was stored. An order must exist before a shipment of it is
 * added, and the window must be open before a control helper is used.
 */
#pragma once
// Base of the shipping tests: a database on each engine with states, ship methods, terms,
// customers, and orders with lines seeded here, an administrator signed in, the message box
// and the document operations recorded, and helpers that drive the shipment window.
#include "shipping/frmShipmentEntry.h"
#include "sales/OrderStatus.h"
#include "shipping/Shipments.h"
#include "grid/FlexGrid.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/IdCombo.h"
#include "support/DocumentRecorder.h"
#include "support/MessageRecorder.h"
#include "support/OpenedDocuments.h"
#include "support/QtText.h"
#include "support/WindowTest.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace shippingtest {

using testsupport::s;

// One order line as addOrder stores it. The row number is also the key by which addShipment's
// pairs refer to the line.
struct Line {
    int row;
    const char* item;
    double quantity;
    double price;
};

class ShippingFixture : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The base can skip the test during its own SetUp. Nothing is seeded then and the id
        // members stay 0.
        if (IsSkipped())
            return;
        // These globals outlive a single test, so they are set again each time and a value changed
        // by one test does not reach the next.
        MainMod::g_UserType = s("Admin");
        MainMod::g_UserName = s("shipper");
        MainMod::g_TaxRate = 0.0825;
        // The two print quantities differ, so a test can tell which one was used.
        MainMod::g_InvoicePrintQty = 2;
        MainMod::g_PackingSlipPrintQty = 3;
        for (const char* state : {"TX", "CA", "NY"})
            db::exec(conn(), s("INSERT INTO State (State) VALUES (?)"), {s(state)});
        for (const char* method : {"UPS", "Freight Line", "Will Call"})
            db::exec(conn(), s("INSERT INTO ShipMethod (Name) VALUES (?)"), {s(method)});
        net30 = insertRow(s("Term"), {{"Name", "Net 30"}, {"DueDays", 30}, {"DiscountDays", 10}, {"Discount", 2}});
        cod = insertRow(s("Term"), {{"Name", "COD"}, {"DueDays", 0}, {"DiscountDays", 0}, {"Discount", 0}});
        acme = insertRow(s("Customer"), {{"Name", "Acme Corp"}, {"Inactive", 0}});
        bolt = insertRow(s("Customer"), {{"Name", "Bolt Bros"}, {"Inactive", 0}});
        dormant = insertRow(s("Customer"), {{"Name", "Dormant LLC"}, {"Inactive", 1}});
        location = insertRow(s("Location"), {{"Name", "Main"}});
        widget = insertRow(s("Item"), {{"Name", "Widget"}, {"Inactive", 0}});
        // Focus and key events need a window that is on screen. If it is not exposed in time, this
        // fatal failure keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
    }

    void TearDown() override
    {
        // Cleared before the base tears down, so that a hook set by a test does not see the
        // statements run there or in later tests.
        db::setStatementHook({});
        WindowTest::TearDown();
    }

    // An order of a customer with its header and lines; extra columns override the defaults.
    qint64 addOrder(qint64 customer, const QString& number, const QList<Line>& lines,
                    const QList<QPair<const char*, QVariant>>& extra = {})
    {
        QList<QPair<const char*, QVariant>> values = {
            {"CustomerID", customer},       {"OrderNumber", number},           {"OrderDate", QDate(2025, 3, 4)},
            {"Status", s("Open")},          {"ShipTo", s("Dock 9")},           {"ShipToAddress1", s("1 Pier Rd")},
            {"ShipToAddress2", s("Gate 4")}, {"ShipToCity", s("Oakland")},     {"ShipToState", s("CA")},
            {"ShipToZip", s("94607")},      {"BillTo", s("Acme Billing")},     {"BillToAddress1", s("2 Main St")},
            {"BillToAddress2", s("")},      {"BillToCity", s("Albany")},       {"BillToState", s("NY")},
            {"BillToZip", s("12207")},      {"Tax", 5.0},                      {"ShipMethod", s("UPS")},
            {"TermsID", net30},             {"Freight", 100.0},                {"Miscellaneous", 20.0},
            {"Memo", s("Order memo")},      {"LocationID", location}};
        // A column already in the list gets its value replaced in place, and a new one is
        // appended: {"Freight", 50.0} turns 100.0 into 50.0. The comparison is case-sensitive, so
        // a name must be spelled as above to replace a default.
        for (const auto& [column, value] : extra) {
            bool replaced = false;
            for (auto& v : values)
                if (qstrcmp(v.first, column) == 0) {
                    v.second = value;
                    replaced = true;
                }
            if (!replaced)
                values.append({column, value});
        }
        const qint64 id = insertRow(s("Orders"), values);
        // Line {2, "Bolt", 10, 1.5} becomes row 2 with description "Bolt desc", PO-2 and J-2, and
        // nothing shipped. Each line gets the widget's ItemID, whatever its item name.
        for (const Line& l : lines)
            db::exec(conn(),
                     s("INSERT INTO OrderItems (OrderID, Row, ItemName, ItemDescription, Quantity, Shipped, PriceEach, "
                       "Status, PONumber, JobNumber, ItemID) VALUES (?, ?, ?, ?, ?, 0, ?, 'Entered', ?, ?, ?)"),
                     {id, l.row, s(l.item), s(l.item) + s(" desc"), l.quantity, l.price, s("PO-%1").arg(l.row),
                      s("J-%1").arg(l.row), widget});
        return id;
    }

    // A stored shipment of an order with its lines (Row, Qty), as an earlier save left it.
    qint64 addShipment(qint64 order, double freight, double misc, const QList<QPair<int, double>>& quantities,
                       const QList<QPair<const char*, QVariant>>& extra = {})
    {
        QList<QPair<const char*, QVariant>> values = {{"OrderID", order}, {"CustomerID", acme}, {"Freight", freight},
                                                      {"Miscellaneous", misc}};
        // Unlike in addOrder, extra columns are only appended, so they must not name one of the
        // four above. The customer is acme even when the order belongs to another.
        values += extra;
        const qint64 id = insertRow(s("Shipment"), values);
        for (const auto& [row, qty] : quantities)
            db::exec(conn(), s("INSERT INTO ShipmentItems (ShipmentID, OrderID, Row, Qty) VALUES (?, ?, ?, ?)"),
                     {id, order, row, qty});
        // Runs last, so that the shipment and its lines are already stored when the order is
        // updated.
        sales::UpdateOrderStatus(order, 0, conn());
        return id;
    }

    // ---- The window ----
    shipping::frmShipmentEntry* window() const { return toolkit::findWindow<shipping::frmShipmentEntry>(); }
    // Matches both the object name and the type T. A failed lookup is recorded with EXPECT, since
    // ASSERT cannot be used in a function that returns a value, and null is returned.
    template <class T>
    T* control(const char* name) const
    {
        shipping::frmShipmentEntry* w = window();
        EXPECT_TRUE(w) << "the shipment window is open";
        if (!w)
            return nullptr;
        T* found = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    QString text(const char* name) const { return box(name)->text(); }
    toolkit::IdCombo* list(const char* name) const { return control<toolkit::IdCombo>(name); }
    grid::FlexGrid* grid() const { return control<grid::FlexGrid>("vsfgItems"); }
    grid::FlexGrid* copy() const { return control<grid::FlexGrid>("vsfgItemsCopy"); }
    QString cell(int row, int col) const { return grid()->TextMatrix(row, col); }
    // Starts at 1 to leave out row 0, so a grid with Rows() of 4 gives three texts and one with a
    // single row gives an empty list.
    QStringList column(int col) const
    {
        QStringList texts;
        for (int r = 1; r < grid()->Rows(); ++r)
            texts << cell(r, col);
        return texts;
    }
    QStringList entries(const char* name) const
    {
        QStringList texts;
        for (int i = 0; i < list(name)->ListCount(); ++i)
            texts << list(name)->List(i);
        return texts;
    }
    void click(const char* button) const
    {
        QPushButton* b = control<QPushButton>(button);
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
        // Objects released with deleteLater are destroyed now, so a window closed by the click is
        // not found by the next lookup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Types a quantity into "This Shipment" of a line, as the user does.
    void typeQty(int row, const QString& qty) const
    {
        grid::FlexGrid* g = grid();
        // The current cell must be set before F2, because the edit opens there. Return then ends
        // it.
        g->setFocus();
        g->setRow(row);
        g->setCol(5);
        QTest::keyClick(g, Qt::Key_F2);
        auto* editor = g->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor) << "an edit starts in This Shipment";
        editor->setText(qty);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Without this, the next call could find the old editor under the viewport instead of the
        // new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes
    }

    // Types a text into a box and leaves it (the focus goes to the memo or the ship-to box).
    void typeAndLeave(const char* name, const QString& value) const
    {
        QLineEdit* b = box(name);
        b->setFocus();
        b->setText(value);
        // The target must be another box than the one typed into, or focus would not move and the
        // leave handling would not run.
        QWidget* next = qstrcmp(name, "txtShipTo") == 0 ? box("txtMemo") : box("txtShipTo");
        next->setFocus();
        QCoreApplication::processEvents();
    }

    // ---- The database ----
    QVariantMap row(const QString& sql, const QVariantList& params = {}) const
    {
        QSqlQuery q = db::exec(conn(), sql, params);
        QVariantMap map;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                map.insert(q.record().fieldName(i).toLower(), q.value(i));
        return map;
    }
    qint64 count(const QString& table) const
    {
        return db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM %1").arg(table)));
    }
    QString status(qint64 order) const
    {
        return db::toText(db::scalar(conn(), s("SELECT Status FROM Orders WHERE ID = ?"), {order}));
    }
    // Ordered by Row, so list positions follow the lines: 0 shipped on row 1 and 5 on row 2 give
    // {0, 5}.
    QList<double> shipped(qint64 order) const
    {
        QList<double> values;
        QSqlQuery q = db::exec(conn(), s("SELECT Shipped FROM OrderItems WHERE OrderID = ? ORDER BY Row"), {order});
        while (q.next())
            values << db::toNumber(q.value(0));
        return values;
    }
    // Every row of the tables a save or delete writes, as text, to compare before and after.
    QStringList snapshot() const
    {
        QStringList rows;
        for (const char* sql : {"SELECT * FROM Shipment ORDER BY ID", "SELECT * FROM ShipmentItems ORDER BY ShipmentID, Row",
                                "SELECT * FROM Invoice ORDER BY ID", "SELECT * FROM QBInvoicesToBeDeleted ORDER BY InvoiceID",
                                "SELECT * FROM Orders ORDER BY ID", "SELECT * FROM OrderItems ORDER BY OrderID, Row",
                                "SELECT * FROM Payments ORDER BY ID"}) {
            QSqlQuery q = db::exec(conn(), s(sql));
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                rows << values.join(s("|"));
            }
        }
        return rows;
    }

    testsupport::MessageRecorder messages;
    DocumentRecorder documents;
    // Filled by SetUp with the ids of the seeded rows, for tests to pass to addOrder or compare
    // with stored columns.
    qint64 net30 = 0, cod = 0, acme = 0, bolt = 0, dormant = 0, location = 0, widget = 0;
};

}  // namespace shippingtest
