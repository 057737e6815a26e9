// The synchronisation window driven as a user: what each grid lists and shows, the selection
// and refresh buttons, the resize rule and the menu's permission; and the send and update runs
// while another workstation saves the invoice's shipment again.
#include "QBSyncFixture.h"

#include "app/MDI.h"
#include "shipping/Shipments.h"
#include "shipping/frmShipmentEntry.h"
#include "support/DocumentRecorder.h"
#include "support/OpenedDocuments.h"

#include <QLineEdit>
#include <QTabWidget>

namespace synctest {
namespace {

class QBSyncWindowTest : public QBSyncFixture {};

TEST_P(QBSyncWindowTest, EachGridListsItsInvoicesWithNullsEmptyAndMoneyFormattedForDisplayOnly)
{
    const qint64 zed = addCustomer(s("zed Co"));
    const qint64 alpha = addCustomer(s("Alpha Inc"));
    const Line one {s("Widget"), s("Blue"), db::nullText(), db::nullText(), 2, 5};
    InvoiceSetup setup;
    setup.lines = {one};
    setup.customerId = zed;
    setup.total = 1234.5;
    const qint64 unsentNull = addInvoice(setup);
    setup.customerId = alpha;
    setup.qbid = s("");
    setup.needsUpdated = s("YES");
    const qint64 unsentEmpty = addInvoice(setup);  // never in the update grid
    setup.customerId = 0;
    setup.qbid = db::nullText();
    const qint64 noCustomer = addInvoice(setup);
    setup.customerId = alpha;
    setup.qbid = s("REF-1");
    setup.needsUpdated = s("YES");
    const qint64 changed = addInvoice(setup);
    setup.needsUpdated = s("");
    addInvoice(setup);  // sent, not changed: in no grid
    setup.needsUpdated = db::nullText();
    addInvoice(setup);
    db::exec(conn(), s("DELETE FROM Orders WHERE ID = (SELECT OrderID FROM Invoice WHERE ID = ?)"), {noCustomer});
    db::exec(conn(), s("INSERT INTO QBInvoicesToBeDeleted (InvoiceID, QBID) VALUES (?, ?), (?, ?)"),
             {qint64(9), s("R9"), qint64(3), s("R3")});

    open();
    EXPECT_EQ(w->windowTitle(), s("Quickbooks Sync"));
    auto* tabs = w->findChild<QTabWidget*>(s("SSTab1"));
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(2), s("Delete Old Invoices"));

    grid::FlexGrid* g = grid("vsfgNew");
    ASSERT_EQ(g->Cols(), 17);
    EXPECT_EQ(g->TextMatrix(0, col::QBRef), s("QB Ref Number"));
    // The invoice without a customer first, then by name regardless of case.
    EXPECT_EQ(column(g, col::Invoice),
              (QStringList {QString::number(noCustomer), QString::number(unsentEmpty), QString::number(unsentNull)}));
    EXPECT_EQ(column(g, col::Customer), (QStringList {QString(), s("Alpha Inc"), s("zed Co")}));
    EXPECT_EQ(column(g, col::Transfer), (QStringList {s("False"), s("False"), s("False")}));
    const int r = rowOf(g, col::Invoice, QString::number(unsentNull));
    EXPECT_EQ(g->TextMatrix(r, col::InvoiceDate), s("1/5/2024"));
    EXPECT_EQ(g->TextMatrix(r, col::PONumber), s("PO-1"));
    EXPECT_EQ(g->TextMatrix(r, col::Total), s("1234.5"));
    EXPECT_EQ(g->DisplayText(r, col::Total), s("$1,234.50"));
    EXPECT_EQ(g->TextMatrix(r, col::Notes), QString());
    EXPECT_EQ(g->TextMatrix(r, col::QBRef), QString());
    EXPECT_EQ(g->TextMatrix(r, col::Result), QString());
    EXPECT_EQ(g->TextMatrix(1, col::PONumber), QString());  // its order is gone
    EXPECT_TRUE(g->ColCheckBox(0));
    EXPECT_TRUE(g->Editable());

    EXPECT_EQ(column(grid("vsfgUpdate"), col::Invoice), QStringList {QString::number(changed)});
    grid::FlexGrid* d = grid("vsfgDelete");
    ASSERT_EQ(d->Cols(), 4);
    EXPECT_EQ(column(d, 1), (QStringList {s("3"), s("9")}));
    EXPECT_EQ(column(d, 2), (QStringList {s("R3"), s("R9")}));
}

TEST_P(QBSyncWindowTest, SelectionAndRefreshTouchOnlyTheirOwnGrid)
{
    InvoiceSetup setup;
    setup.customerId = addCustomer(s("Alpha"));
    setup.lines = {{s("Widget"), db::nullText(), db::nullText(), db::nullText(), 1, 1}};
    addInvoice(setup);
    addInvoice(setup);
    setup.qbid = s("R");
    setup.needsUpdated = s("YES");
    addInvoice(setup);
    db::exec(conn(), s("INSERT INTO QBInvoicesToBeDeleted (InvoiceID, QBID) VALUES (1, 'X')"));
    open();

    click("btnNewSelectAll");
    click("btnUpdateSelectAll");
    click("btnDeleteSelectAll");
    EXPECT_EQ(column(grid("vsfgNew"), 0), (QStringList {s("True"), s("True")}));
    grid("vsfgUpdate")->setTextMatrix(1, col::Notes, s("typed"));
    click("btnNewSelectNone");
    EXPECT_EQ(column(grid("vsfgNew"), 0), (QStringList {s("False"), s("False")}));
    EXPECT_EQ(column(grid("vsfgUpdate"), 0), QStringList {s("True")});

    // A refresh discards its own grid's ticks and edits only.
    click("btnNewSelectAll");
    click("btnRefreshNew");
    EXPECT_EQ(column(grid("vsfgNew"), 0), (QStringList {s("False"), s("False")}));
    EXPECT_EQ(grid("vsfgUpdate")->TextMatrix(1, col::Notes), s("typed"));
    EXPECT_EQ(column(grid("vsfgDelete"), 0), QStringList {s("True")});
    click("btnRefreshUpdate");
    EXPECT_EQ(grid("vsfgUpdate")->TextMatrix(1, col::Notes), QString());
    click("btnRefreshDeleteGrid");
    EXPECT_EQ(column(grid("vsfgDelete"), 0), QStringList {s("False")});

    // An empty source: only the header row; the selection buttons change nothing.
    db::exec(conn(), s("DELETE FROM QBInvoicesToBeDeleted"));
    click("btnRefreshDeleteGrid");
    EXPECT_EQ(grid("vsfgDelete")->Rows(), 1);
    click("btnDeleteSelectAll");
    EXPECT_EQ(grid("vsfgDelete")->Rows(), 1);
    EXPECT_TRUE(messages.empty());

    click("btnExit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(toolkit::findWindow<accounting::frmQBSync>(), nullptr);
}

TEST_P(QBSyncWindowTest, TheResizeRuleStretchesTheTabsAndGridsAndMovesExit)
{
    open();
    QMdiSubWindow* sub = w->subWindow();
    const auto tw = [](int twips) { return toolkit::twipsToPixelsX(twips); };
    const auto th = [](int twips) { return toolkit::twipsToPixelsY(twips); };
    EXPECT_NEAR(sub->width(), tw(14000), 2);
    EXPECT_NEAR(sub->height(), th(8000), 2);

    auto* tabs = w->findChild<QTabWidget*>(s("SSTab1"));
    auto* exit = w->findChild<QPushButton*>(s("btnExit"));
    sub->resize(tw(10000), th(6000));
    EXPECT_NEAR(tabs->width(), tw(10000 - 340), 3);
    EXPECT_NEAR(tabs->height(), th(6000 - 1200), 3);
    for (const char* name : {"vsfgNew", "vsfgUpdate", "vsfgDelete"}) {
        EXPECT_NEAR(grid(name)->width(), tw(10000 - 340) - tw(200), 3) << name;
        EXPECT_NEAR(grid(name)->height(), th(6000 - 1200) - th(1000), 3) << name;
    }
    EXPECT_NEAR(exit->x(), tw(10000 - 1800), 3);
    EXPECT_NEAR(exit->y(), th(6000 - 1000), 3);

    // A tab control of 1000 twips or less in height leaves the grids' heights alone.
    const int gridHeight = grid("vsfgNew")->height();
    sub->resize(tw(10000), th(2100));
    EXPECT_NEAR(tabs->height(), th(900), 3);
    EXPECT_EQ(grid("vsfgNew")->height(), gridHeight);
    EXPECT_NEAR(exit->y(), th(1100), 3);
}

TEST_P(QBSyncWindowTest, TheMenuCommandAsksForQBSync)
{
    app::MDI main;
    toolkit::setMdiArea(main.mdiArea());
    const qint64 clerk = addUser(s("clerk"));
    signIn(clerk, s("clerk"));
    main.mnuQBSync_Click();
    testsupport::expectOneMessage(messages, s("You do not have permission to view this screen."), s("Invalid Permission"),
                                  toolkit::Icon::Exclamation);
    EXPECT_EQ(toolkit::findWindow<accounting::frmQBSync>(), nullptr);
    grant(clerk, s("QB Sync"));
    main.mnuQBSync_Click();
    EXPECT_NE(toolkit::findWindow<accounting::frmQBSync>(), nullptr);
    toolkit::closeAllWindows();
    toolkit::setMdiArea(nullptr);
}

// Orders shipped in full by one shipment each, saved with freight 10, and the invoices of
// those shipments; another workstation opens a shipment in its own shipment window and saves
// it again with another freight.
class QBSyncBesideShipmentsTest : public QBSyncFixture {
protected:
    void SetUp() override
    {
        QBSyncFixture::SetUp();
        if (IsSkipped())
            return;
        db::exec(conn(), s("INSERT INTO ShipMethod (Name) VALUES ('UPS')"));
        terms = insertRow(s("Term"), {{"Name", "Net 30"}, {"DueDays", 30}});
        customer = addCustomer(s("Acme Corp"));
    }

    // A new order of two lines, shipped in full with freight 10; its invoice is not sent.
    void shipNewOrder()
    {
        order = insertRow(s("Orders"), {{"CustomerID", customer}, {"OrderNumber", "SO-7"}, {"OrderDate", QDate(2025, 3, 4)},
                                        {"Status", "Open"}, {"ShipMethod", "UPS"}, {"TermsID", terms}});
        for (int row : {1, 2})
            db::exec(conn(),
                     s("INSERT INTO OrderItems (OrderID, Row, ItemName, Quantity, Shipped, PriceEach, Status) "
                       "VALUES (?, ?, ?, ?, 0, ?, 'Entered')"),
                     {order, row, s("Item %1").arg(row), 2 * row, 5.0 * row});
        shipping::ShipmentEntry entry = testsupport::newShipmentAsOpened(conn(), order);
        entry.shipMethod = s("UPS");
        entry.freight = 10;
        entry.total = entry.subtotal + entry.freight;
        const shipping::SaveResult saved = shipping::saveShipment(conn(), entry, s("setup"));
        ASSERT_EQ(saved.outcome, shipping::SaveOutcome::Saved);
        shipment = saved.shipmentId;
        invoice = saved.invoiceId;
        ASSERT_NE(invoice, 0);
    }

    // The other workstation opens the shipment, types the freight and saves.
    void saveFreightElsewhere(double freight)
    {
        testsupport::AtWorkstation there(otherWorkstation());
        shipping::frmShipmentEntry* entry = shipping::frmShipmentEntry::OpenShipment(shipment);
        ASSERT_TRUE(entry);
        auto* box = entry->findChild<QLineEdit*>(s("txtFreight"));
        box->setFocus();
        box->setText(QString::number(freight));
        entry->findChild<QLineEdit*>(s("txtMemo"))->setFocus();
        QCoreApplication::processEvents();
        entry->findChild<QPushButton*>(s("btnSave"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(messages.empty()) << messages.last().text.toStdString();
        ASSERT_EQ(db::toNumber(db::scalar(conn(), s("SELECT Freight FROM Invoice WHERE ID = ?"), {invoice})), freight);
    }

    // The freight the package holds on the document the invoice names (0 without a freight
    // line), read from the ledger file past the controls.
    double freightInPackage() const
    {
        const QString name = s("freightcheck");
        double freight = 0;
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(s("QSQLITE"), name);
            c.setDatabaseName(package.ledgerPath);
            EXPECT_TRUE(c.open());
            QSqlQuery q(c);
            q.prepare(s("SELECT Quantity * Rate FROM DocumentLines WHERE Reference = ? AND Item = 'Freight'"));
            q.addBindValue(db::toText(invoiceValue(invoice, "QBID")));
            EXPECT_TRUE(q.exec());
            if (q.next())
                freight = q.value(0).toDouble() / 100;
        }
        QSqlDatabase::removeDatabase(name);
        return freight;
    }

    QString rowText(const char* gridName, int column) const
    {
        return grid(gridName)->TextMatrix(rowOf(grid(gridName), col::Invoice, QString::number(invoice)), column);
    }

    DocumentRecorder printed;
    qint64 terms = 0, customer = 0;
    qint64 order = 0, shipment = 0, invoice = 0;
};

// The grid is filled and Select All pressed; the other workstation saves the shipment with
// freight 25 before the run (the grid still shows the old freight) or while the run writes
// the invoice into the package. Either the package receives 25 and the invoice is up to date,
// or the package holds the old freight and the invoice stays marked as needing an update, its
// row saying so, and the next update run sends 25. The same shipment saved again unchanged
// while the run writes leaves the invoice up to date: what was sent is what is stored.
TEST_P(QBSyncBesideShipmentsTest, AnInvoiceChangedAtAnotherWorkstationIsNeverLeftUpToDateWithTheGridsAmounts)
{
    enum When { AfterTheGridWasFilled, WhileThePackageWrites };
    struct Case {
        const char* what;
        bool update;
        When when;
        double freight;  // saved at the other workstation
    };
    const Case cases[] = {
        {"send, saved after the grid was filled", false, AfterTheGridWasFilled, 25},
        {"send, saved while the package writes", false, WhileThePackageWrites, 25},
        {"send, saved unchanged while the package writes", false, WhileThePackageWrites, 10},
        {"update, saved after the grid was filled", true, AfterTheGridWasFilled, 25},
        {"update, saved while the package writes", true, WhileThePackageWrites, 25},
    };
    const QString changedText = s("The invoice changed while it was sent: it stays marked as needing an update.");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        toolkit::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
        shipNewOrder();
        double before = 10;  // what the grid shows and the package would hold from it
        if (k.update) {
            open();
            click("btnNewSelectAll");
            click("btnSendNewInvoices");
            ASSERT_EQ(rowText("vsfgNew", col::Result), s("Successful"));
            saveFreightElsewhere(15);
            before = 15;
            click("btnRefreshUpdate");
        } else {
            open();
        }
        const char* gridName = k.update ? "vsfgUpdate" : "vsfgNew";
        const char* button = k.update ? "btnUpdateExistingInvoices" : "btnSendNewInvoices";
        ASSERT_EQ(grid(gridName)->Rows(), 2) << "the earlier cases' invoices are up to date";
        ASSERT_EQ(rowText(gridName, col::Freight), QString::number(before));
        click(k.update ? "btnUpdateSelectAll" : "btnNewSelectAll");

        if (k.when == AfterTheGridWasFilled)
            saveFreightElsewhere(k.freight);
        else
            package.log->atCall(s(k.update ? "Invoice.Save" : "Invoice.Add"), 1, [&] { saveFreightElsewhere(k.freight); });
        click(button);

        if (k.when == AfterTheGridWasFilled || k.freight == before) {
            EXPECT_EQ(rowText(gridName, col::Result), s("Successful"));
            EXPECT_EQ(freightInPackage(), k.freight);
            EXPECT_TRUE(db::toText(invoiceValue(invoice, "NeedsUpdated")).isEmpty());
            EXPECT_EQ(rowText(gridName, col::Freight), QString::number(k.freight)) << "the row shows what was sent";
            continue;
        }
        // The package holds what was built before the save; the invoice names it and waits
        // for the next update run.
        EXPECT_EQ(rowText(gridName, col::Result), changedText);
        EXPECT_EQ(freightInPackage(), before);
        EXPECT_EQ(db::toText(invoiceValue(invoice, "NeedsUpdated")), s("YES"));
        EXPECT_EQ(db::toText(invoiceValue(invoice, "QBID")), rowText(gridName, col::QBRef));
        if (!k.update) {
            if (rowOf(grid("vsfgUpdate"), col::Invoice, QString::number(invoice)) < 0) {
                ADD_FAILURE() << "the invoice is offered for update";
                continue;
            }
            click("btnUpdateSelectAll");
        }
        click("btnUpdateExistingInvoices");
        EXPECT_EQ(rowText("vsfgUpdate", col::Result), s("Successful"));
        EXPECT_EQ(freightInPackage(), k.freight);
        EXPECT_TRUE(db::toText(invoiceValue(invoice, "NeedsUpdated")).isEmpty());
        EXPECT_EQ(queueCount(), 0);
    }
    EXPECT_TRUE(messages.empty());
}

}  // namespace
INSTANTIATE_DB_TEST(QBSyncWindowTest);
INSTANTIATE_DB_TEST(QBSyncBesideShipmentsTest);
}  // namespace synctest
