// The synchronisation window driven as a user: what each grid lists and shows, the selection
// and refresh buttons, the resize rule and the menu's permission.
#include "QBSyncFixture.h"

#include "app/MDI.h"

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

    shell::FlexGrid* g = grid("vsfgNew");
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
    shell::FlexGrid* d = grid("vsfgDelete");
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
    EXPECT_EQ(shell::findWindow<frmQBSync>(), nullptr);
}

TEST_P(QBSyncWindowTest, TheResizeRuleStretchesTheTabsAndGridsAndMovesExit)
{
    open();
    QMdiSubWindow* sub = w->subWindow();
    const auto tw = [](int twips) { return shell::twipsToPixelsX(twips); };
    const auto th = [](int twips) { return shell::twipsToPixelsY(twips); };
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
    MDI main;
    shell::setMdiArea(main.mdiArea());
    const qint64 clerk = addUser(s("clerk"));
    signIn(clerk, s("clerk"));
    main.mnuQBSync_Click();
    testsupport::expectOneMessage(messages, s("You do not have permission to view this screen."), s("Invalid Permission"),
                                  shell::Icon::Exclamation);
    EXPECT_EQ(shell::findWindow<frmQBSync>(), nullptr);
    grant(clerk, s("QB Sync"));
    main.mnuQBSync_Click();
    EXPECT_NE(shell::findWindow<frmQBSync>(), nullptr);
    shell::closeAllWindows();
    shell::setMdiArea(nullptr);
}

}  // namespace
INSTANTIATE_DB_TEST(QBSyncWindowTest);
}  // namespace synctest
