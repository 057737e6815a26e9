/*
 * Seeds the order, shipment and invoice rows that a test needs, then drives the synchronisation
 * window through its named grids and buttons. Rows go in through the inherited connection; open
 * stores the window in w, and grid and click look their widgets up under it, so open has to come
 * first. A test then ticks rows, clicks a run button and compares the grid text, the stored
 * invoice and the calls recorded by package.
 */
#pragma once
// Base of the synchronisation tests: a database on each engine with customers and invoices
// built from orders, shipments and their lines; the package's controls recorded over a ledger
// of the test; the window opened on demand.
#include "accounting/QBSync.h"
#include "accounting/frmQBSync.h"
#include "session/MainMod.h"
#include "grid/FlexGrid.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/RecordingAccounting.h"
#include "support/WindowTest.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace synctest {

using testsupport::s;
namespace col = accounting::col;

struct Line {
    QVariant item;
    QVariant description;
    QVariant po;
    QVariant job;
    QVariant qty;
    QVariant price;
};

// The defaults describe an invoice not yet sent: no reference and no update mark. Total is stored
// as given and not worked out from the lines, so a test can make it negative to get a credit memo
// whatever the lines add up to.
struct InvoiceSetup {
    qint64 customerId = 0;  // 0: none
    QList<Line> lines;
    double total = 100;
    double tax = 0;
    double freight = 0;
    double misc = 0;
    QVariant qbid = db::nullText();
    QVariant needsUpdated = db::nullText();
    QString orderNumber = QStringLiteral("PO-1");
};

class QBSyncFixture : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked again
        // here before anything uses the database or the main window.
        if (IsSkipped())
            return;
        signIn(0, s("boss"), s("Admin"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
    }

    // Column names become part of the SQL text while values are bound. Passing {{"City",
    // "Austin"}} gives INSERT INTO Customer (Name, City) VALUES (?, ?), with the name bound first.
    qint64 addCustomer(const QString& name, const QList<QPair<const char*, QVariant>>& more = {})
    {
        QStringList columns {s("Name")};
        QVariantList values {name};
        for (const auto& [c, v] : more) {
            columns << QLatin1String(c);
            values << v;
        }
        return db::insertReturningId(conn(),
                                     s("INSERT INTO Customer (%1) VALUES (%2)")
                                         .arg(columns.join(s(", ")), QStringList(columns.size(), s("?")).join(s(", "))),
                                     values);
    }

    // An order with its lines, one shipment of all of them, and its invoice. Returns the invoice.
    qint64 addInvoice(const InvoiceSetup& setup)
    {
        // Customer 0 is stored as null, on the order and the invoice alike.
        const QVariant customer = setup.customerId ? QVariant(setup.customerId) : db::nullInt();
        const qint64 order = db::insertReturningId(conn(), s("INSERT INTO Orders (CustomerID, OrderNumber, Status) VALUES (?, ?, ?)"),
                                                   {customer, setup.orderNumber, s("Open")});
        const qint64 shipment = db::insertReturningId(conn(), s("INSERT INTO Shipment (OrderID) VALUES (?)"), {order});
        int row = 0;
        for (const Line& l : setup.lines) {
            // Rows count from 1, and the same number goes into both item tables, which ties each
            // shipped line to its order line.
            ++row;
            db::exec(conn(),
                     s("INSERT INTO OrderItems (OrderID, Row, ItemName, ItemDescription, PONumber, JobNumber, Quantity, "
                       "PriceEach) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {order, row, l.item, l.description, l.po, l.job, l.qty, l.price});
            db::exec(conn(), s("INSERT INTO ShipmentItems (ShipmentID, OrderID, Row, Qty) VALUES (?, ?, ?, ?)"),
                     {shipment, order, row, l.qty});
        }
        return db::insertReturningId(conn(),
                                     s("INSERT INTO Invoice (ShipmentID, OrderID, CustomerID, InvoiceDate, DueDate, Total, Tax, "
                                       "Freight, Miscellaneous, TermsName, MemoField, QBID, NeedsUpdated) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                     {shipment, order, customer, QDate(2024, 1, 5), QDate(2024, 2, 4), setup.total, setup.tax,
                                      setup.freight, setup.misc, s("Net 30"), db::nullText(), setup.qbid, setup.needsUpdated});
    }

    // The column is spliced into the statement because a placeholder can stand only for a value,
    // not for an identifier.
    QVariant invoiceValue(qint64 invoice, const char* column) const
    {
        return db::scalar(conn(), s("SELECT %1 FROM Invoice WHERE ID = ?").arg(QLatin1String(column)), {invoice});
    }
    // Counts rows, not distinct references: one reference queued twice counts as 2.
    qint64 queueCount() const { return db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM QBInvoicesToBeDeleted"))); }

    accounting::frmQBSync* open()
    {
        w = toolkit::openWindow<accounting::frmQBSync>();
        EXPECT_TRUE(w);
        return w;
    }
    grid::FlexGrid* grid(const char* name) const { return w->findChild<grid::FlexGrid*>(QLatin1String(name)); }
    void click(const char* name) const
    {
        auto* b = w->findChild<QPushButton*>(QLatin1String(name));
        // The assertion leaves only this function; the calling test carries on after a missing
        // button.
        ASSERT_TRUE(b) << name;
        b->click();
    }
    // The data row of the grid whose column holds the text, or -1.
    static int rowOf(grid::FlexGrid* g, int column, const QString& text)
    {
        // Starts at 1 because row 0 holds no data.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, column) == text)
                return r;
        return -1;
    }
    static QStringList column(grid::FlexGrid* g, int c)
    {
        QStringList texts;
        for (int r = 1; r < g->Rows(); ++r)
            texts << g->TextMatrix(r, c);
        return texts;
    }
    static void tick(grid::FlexGrid* g, int row, int c = 0) { g->setTextMatrix(row, c, s("True")); }

    testsupport::RecordingAccounting package;
    testsupport::MessageRecorder messages;
    // Null until open runs. A test that closes all windows sets it back to null, so that the next
    // use opens a new window instead of reaching for the closed one.
    accounting::frmQBSync* w = nullptr;
};

}  // namespace synctest
