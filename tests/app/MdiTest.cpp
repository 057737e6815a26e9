// The main window: its menu tree, the two menu states, Log Off, the logo and the caption.
#include "toolkit/ChildWindow.h"
#include "session/Installation.h"
#include "app/MDI.h"
#include "session/MainMod.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The menu tree as the user is meant to meet it: two blanks of indent a level, the entry's
// name, its caption in quotes, and "hidden" for the entries never shown.
const char* const kExpectedTree = R"(
File "File"
  CompanyInfo "Setup"
  LogOff "Log Off"
  Exit "Exit"
Orders "Orders"
  OrderNavigator "Order Navigator"
  OrderEntry "Order Entry"
mnuProduction "Production"
  mnuProductionNavigator "Production Navigator"
Shipments "Shipments"
  ShipmentNavigator "Shipment Navgator"
  ShipmentEntry "Shipment Entry"
AR "Accounts Receivable"
  InvoiceNavigator "Invoice Navigator" hidden
  mnuQBSync "QB Sync"
Administrative "Administrative"
  CustomerEntry "Customer Entry"
  ItemEntry "Item Entry"
  mnuItemStatusEntry "Item Status Entry"
  ShipMethodEntry "Ship Method Entry"
  StateEntry "State Entry"
  TermsEntry "Terms Entry"
  UserEntry "User Entry"
Reports "Reports"
  SalesOrderS "Orders"
    SalesOrder "Order"
    SalesOrderBO "Sales Order Back Order " hidden
    PickTicket "Pick Ticket" hidden
  ProductionReports "Production Reports"
    mnuProductionDetail "Production Detail"
  ShipmentsReports "Shipments"
    PackingSlip "Packing Slip"
    mnuBillofLading "Bill of Lading"
  ARReports "Accounts Receivable" hidden
    Invoice "Invoice"
    OpenInvoices "Open Invoices"
    Statements "Statements"
  Purchasing "Purchasing" hidden
    POReport "PO Report"
    POReceiptReport "PO Receipt Report"
  InventoryReports "Inventory" hidden
    ItemPriceList "Item Price List"
    ItemListing "Item Listing Detail"
    AvailableInventory "Available Inventory"
    ReorderReport "Reorder Report"
    ItemHistoryReport "Item History Report"
    InventoryTags "Showroom Inventory BC Tags"
    KitBCTags "Kit BC Tags" hidden
    POBCLabels "Purchase Order BC Labels" hidden
    ShipmentBCLabels "Shipment BC Labels" hidden
    BoxLabel "Inventory Box Labels" hidden
  Sales "Sales"
    SalesByCustomer "Sales By Customer"
    SalesByItemOnly "Sales By Item"
    SalesByRep "Sales By Sales Rep" hidden
  Admin "Administrative"
    CustomerListing "Customer Listing - All"
    CustomerListingActive "Customer Listing - Active"
    CustomerContact "Customer Contact Info"
    SalesRepListing "Sales Rep Listing"
Help "Help"
  About "About"
)";

// One line per entry of a menu tree: indent, name, quoted caption, " hidden".
void describe(const QList<QAction*>& actions, int depth, QStringList& lines, QList<QAction*>& walked)
{
    // Walks the menu depth first and in order, so an entry comes before the entries of its own
    // submenu, and lines and walked grow in step, one item per entry.
    for (QAction* action : actions) {
        // Separators have no name or caption to compare. Skipping them keeps them out of both the
        // expected tree and the count of 62.
        if (action->isSeparator())
            continue;
        walked << action;
        // The hidden mark tells the entry's own flag, not that of its header: Invoice carries no
        // mark although ARReports above it is hidden. The four texts go in with one arg call, so a
        // percent sign within a caption would not be taken for a placeholder.
        lines << QStringLiteral("%1%2 \"%3\"%4")
                     .arg(QString(depth * 2, u' '), action->objectName(), action->text(),
                          action->isVisible() ? QString() : QStringLiteral(" hidden"));
        if (QMenu* menu = action->menu()) {
            // A header and the menu it opens are two objects. Both must carry the same name, or a
            // lookup by name would depend on which of the two is searched for.
            EXPECT_EQ(menu->objectName(), action->objectName());
            describe(menu->actions(), depth + 1, lines, walked);
        }
    }
}

// The captions the user can reach under a header: visible entries of visible headers.
QStringList reachable(const app::MDI& mdi, const QString& header)
{
    QStringList captions;
    const QAction* h = mdi.entry(header);
    // An unknown header and a hidden one both answer an empty list. Only the header's own flag is
    // looked at, not those of the menus above it.
    if (!h || !h->isVisible())
        return captions;
    // The header must have a menu here, since the pointer is used unchecked; the tests pass only
    // entries that open one.
    for (const QAction* a : h->menu()->actions())
        if (a->isVisible())
            captions << a->text();
    return captions;
}

// Each test gets a fresh fixture, and with it an empty program folder and a login count of 0.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder is set before a test builds its main window, so the settings are
        // looked for in the empty temporary folder and not in a real installation.
        MainMod::SetProgramFolder(folder.path());
        // Log Off would otherwise open a real login window; here the call is only counted.
        MainMod::SetLoginWindowOpener([this] { ++loginsOpened; });
    }
    void TearDown() override
    {
        // Child windows still open after a test that stopped early are closed first, while the
        // folder and the login opener are still those of the fixture.
        toolkit::closeAllWindows();
        MainMod::SetProgramFolder({});
        // The opener holds a pointer to this fixture, so it must be taken out before the fixture
        // is destroyed.
        MainMod::SetLoginWindowOpener({});
    }

    QTemporaryDir folder;
    int loginsOpened = 0;
};

}  // namespace

TEST_F(MainWindow, MenuTreeHoldsEveryEntryWithItsNameCaptionAndVisibility)
{
    app::MDI mdi;
    QStringList lines;
    QList<QAction*> walked;
    describe(mdi.menuBar()->actions(), 0, lines, walked);

    // The raw text starts and ends with a line break. Skipping empty parts drops the blank pieces
    // these would give, so the lists compare line for line.
    const QStringList expected = QString::fromUtf8(kExpectedTree).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(walked.size(), 62);
    // This compares pointers, not names, so Controls() must hand out the very actions that hang in
    // the menus, hidden ones included.
    EXPECT_EQ(mdi.Controls(), walked);  // the controls in menu order, File first and About last

    int headers = 0;
    for (const QAction* a : walked)
        headers += a->menu() ? 1 : 0;
    // Eight headers stand in the menu bar and eight under Reports. That leaves 46 of the 62
    // entries that run something.
    EXPECT_EQ(headers, 16);

    for (const QAction* a : walked) {
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
        EXPECT_FALSE(a->isCheckable()) << a->objectName().toStdString();
        // Qt reads an ampersand in a caption as the mark of a keyboard mnemonic, so its absence
        // means that no entry has one.
        EXPECT_FALSE(a->text().contains(u'&')) << a->objectName().toStdString();
        // A name must belong to one action only, because entry() finds an action by its name
        // alone.
        EXPECT_EQ(mdi.findChildren<QAction*>(a->objectName()).size(), 1) << a->objectName().toStdString();
    }
}

TEST_F(MainWindow, HiddenEntriesLeaveOnlyTheirVisibleNeighboursReachable)
{
    app::MDI mdi;
    // Signing in must not reveal a hidden entry, so visibility is checked in the state with the
    // most entries enabled.
    mdi.setLoggedIn(true);
    EXPECT_EQ(reachable(mdi, QStringLiteral("AR")), QStringList {QStringLiteral("QB Sync")});
    EXPECT_EQ(reachable(mdi, QStringLiteral("SalesOrderS")), QStringList {QStringLiteral("Order")});
    // Reports has eight submenus. ARReports, Purchasing and InventoryReports are hidden, which
    // leaves these five in menu order.
    EXPECT_EQ(reachable(mdi, QStringLiteral("Reports")),
              (QStringList {QStringLiteral("Orders"), QStringLiteral("Production Reports"), QStringLiteral("Shipments"),
                            QStringLiteral("Sales"), QStringLiteral("Administrative")}));
    EXPECT_EQ(reachable(mdi, QStringLiteral("Sales")),
              (QStringList {QStringLiteral("Sales By Customer"), QStringLiteral("Sales By Item")}));
    // Six of the ten entries below are visible by their own flag, yet none can be reached, because
    // the header itself is hidden.
    EXPECT_TRUE(reachable(mdi, QStringLiteral("InventoryReports")).isEmpty());
}

TEST_F(MainWindow, LoggedInEnablesEveryEntryAndLoggedOutOnlyFileAndExit)
{
    app::MDI mdi;
    mdi.setLoggedIn(true);
    // Enabled or not, the hidden entries stay hidden (and a hidden entry never reads as enabled).
    int hidden = 0;
    for (const QAction* a : mdi.Controls()) {
        if (a->isVisible())
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        else
            ++hidden;
    }
    // The 11 are the lines marked hidden in the expected tree. Counting them shows that the loop
    // did not skip more entries than that.
    EXPECT_EQ(hidden, 11);

    mdi.setLoggedIn(false);
    for (const QAction* a : mdi.Controls()) {
        // Exit lies in the File menu, so File has to stay enabled as well or the user could not
        // get to it.
        const bool usable = a == mdi.File() || a == mdi.Exit();
        EXPECT_EQ(a->isEnabled(), usable) << a->objectName().toStdString();
    }
    // The loop above trusts File() and Exit() to name the two exceptions. These checks tie them to
    // the right entries, as two wrong ones could satisfy the loop just as well.
    EXPECT_EQ(mdi.File()->objectName(), QStringLiteral("File"));
    EXPECT_EQ(mdi.Exit()->objectName(), QStringLiteral("Exit"));
    EXPECT_EQ(mdi.entry(QStringLiteral("NoSuchEntry")), nullptr);
}

namespace {

// A window with an unsaved edit that would ask before closing.
class EditingWindow : public toolkit::ChildWindow {
public:
    // The counts are static because the window is created by openWindow and gone once closed,
    // while the test still has to read them. Each test that uses them sets them back to 0 first.
    static inline int queries = 0;
    static inline int unloads = 0;

protected:
    bool Form_QueryUnload() override
    {
        ++queries;
        // False refuses the closing, as unsaved edits would when the user chooses to stay.
        return false;
    }
    void Form_Unload() override { ++unloads; }
};

// A window that keeps the default closing and so does not object. It stands beside the editing one
// to show both kinds being closed.
class PlainWindow : public toolkit::ChildWindow {};

}  // namespace

TEST_F(MainWindow, LogOffClosesEveryChildWindowWithoutAskingAndOpensTheLogin)
{
    app::MDI mdi;
    mdi.show();
    mdi.setLoggedIn(true);
    MainMod::g_UserName = QStringLiteral("clerk");
    // The counts outlive a test, so they start from 0 here whatever ran before.
    EditingWindow::queries = EditingWindow::unloads = 0;
    toolkit::openWindow<EditingWindow>();
    toolkit::openWindow<PlainWindow>();
    ASSERT_EQ(toolkit::openWindowCount(), 2);
    // The recorder starts once the windows are open, so what it holds comes from Log Off alone.
    testsupport::MessageRecorder messages;

    mdi.entry(QStringLiteral("LogOff"))->trigger();

    EXPECT_EQ(toolkit::openWindowCount(), 0);
    // No query but one unload: Log Off skips the question that could refuse, yet the window still
    // runs its own clean-up.
    EXPECT_EQ(EditingWindow::queries, 0);
    EXPECT_EQ(EditingWindow::unloads, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(loginsOpened, 1);
    for (const QAction* a : mdi.Controls())
        EXPECT_EQ(a->isEnabled(), a == mdi.File() || a == mdi.Exit()) << a->objectName().toStdString();
    EXPECT_EQ(MainMod::g_UserName, QStringLiteral("clerk"));  // the user stays until the next login
    // The logo lives in the same area as the child windows but is not one of them, so closing them
    // all must leave it in place.
    EXPECT_NE(mdi.findChild<QWidget*>(QStringLiteral("frmMDIBackgroundImage")), nullptr);

    // Log Off is greyed now: a second one does nothing.
    mdi.entry(QStringLiteral("LogOff"))->trigger();
    // Triggering a disabled action does nothing in Qt, so the count stays at 1.
    EXPECT_EQ(loginsOpened, 1);
    // The user name is a global and would carry over into the tests that follow.
    MainMod::g_UserName.clear();
}

TEST_F(MainWindow, ClosingTheMainWindowClosesEachChildThroughItsOwnClosing)
{
    app::MDI mdi;
    mdi.show();
    EditingWindow::queries = EditingWindow::unloads = 0;
    toolkit::openWindow<EditingWindow>();
    // Unlike Log Off, closing the main window asks each child. One refusal makes close() answer
    // false and the main window stays visible.
    EXPECT_FALSE(mdi.close());  // the window with unsaved edits keeps everything open
    EXPECT_EQ(EditingWindow::queries, 1);
    EXPECT_TRUE(mdi.isVisible());
    // This closes the editing window without its consent. If it stayed, the second close() below
    // would be refused again.
    toolkit::closeAllWindows();

    toolkit::openWindow<PlainWindow>();
    EXPECT_TRUE(mdi.close());
    EXPECT_EQ(toolkit::openWindowCount(), 0);
}

TEST_F(MainWindow, TheLogoStaysCentredOnTheGreyBackgroundAtItsOwnSize)
{
    app::MDI mdi;
    EXPECT_TRUE(mdi.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(mdi.mdiArea()->background().color(), QColor(224, 224, 224));
    QWidget* logo = mdi.findChild<QWidget*>(QStringLiteral("frmMDIBackgroundImage"));
    ASSERT_NE(logo, nullptr);
    // The logo's size is given in twips, 1440 to the inch. At 96 dots per inch that is 15 to a
    // pixel, so 3255 by 1230 twips come to 217 by 82 pixels.
    const QSize size(toolkit::twipsToPixelsX(3255), toolkit::twipsToPixelsY(1230));
    EXPECT_EQ(logo->size(), size);

    mdi.show();
    // A large, a wide and low, and a small window: the logo must move with each and neither grow
    // nor shrink.
    for (const QSize& windowSize : {QSize(900, 700), QSize(1300, 640), QSize(500, 400)}) {
        // The window starts maximised, and a size set in that state would not be the one it shows.
        mdi.showNormal();
        mdi.resize(windowSize);
        // The resize reaches the area and the logo through events, so these must run before the
        // positions are read.
        QCoreApplication::processEvents();
        const QSize client = mdi.mdiArea()->viewport()->size();
        EXPECT_EQ(logo->size(), size);
        // Whole pixels allow a difference of 1. In a client 900 wide, a logo 217 wide starts at
        // 341 and ends at 557; QRect puts its centre at 449, while half of 900 is 450.
        EXPECT_LE(std::abs(logo->geometry().center().x() - client.width() / 2), 1) << client.width();
        EXPECT_LE(std::abs(logo->geometry().center().y() - client.height() / 2), 1) << client.height();
    }

    // Child windows open above it.
    toolkit::openWindow<PlainWindow>();
    const QObjectList children = mdi.mdiArea()->viewport()->children();
    // Qt draws sibling widgets in the order of the child list, so a lower index means further
    // down.
    EXPECT_LT(children.indexOf(logo), children.indexOf(toolkit::findWindow<PlainWindow>()->subWindow()));
}

TEST_F(MainWindow, CaptionAndLogoComeFromTheInstallationSettings)
{
    {
        // No settings file exists yet, so this is the default caption. The block ends this window
        // before the settings change.
        app::MDI mdi;
        EXPECT_EQ(mdi.windowTitle(), QStringLiteral("Order Management"));
    }
    const QPixmap builtIn = session::logoPicture();
    ASSERT_FALSE(builtIn.isNull());
    // The built-in picture must fit the logo's frame in both directions to be shown whole.
    EXPECT_LE(builtIn.width(), toolkit::twipsToPixelsX(3255));
    EXPECT_LE(builtIn.height(), toolkit::twipsToPixelsY(1230));

    // The built-in picture is saved under another name, which gives the second case a file whose
    // size is already known.
    ASSERT_TRUE(builtIn.save(folder.filePath(QStringLiteral("ours.png"))));
    QPixmap small(40, 20);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(folder.filePath(QStringLiteral("small.png"))));
    struct Case {
        const char* settings;
        QString caption;
        QSize logo;  // empty: no picture
    };
    // A logo that is named but missing, and one left empty, both mean no picture; neither falls
    // back to the built-in one. A caption that is not set keeps its default whatever the logo
    // says.
    const Case cases[] = {
        {"[MainWindow]\nCaption=Acme Supply Co.\nLogo=small.png\n", QStringLiteral("Acme Supply Co."), QSize(40, 20)},
        {"[MainWindow]\nLogo=ours.png\n", QStringLiteral("Order Management"), builtIn.size()},
        {"[MainWindow]\nLogo=missing.png\n", QStringLiteral("Order Management"), QSize()},
        {"[MainWindow]\nLogo=\n", QStringLiteral("Order Management"), QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        QFile file(session::installationSettingsPath());
        // Truncating leaves only this case's settings in the file, so a caption from the case
        // before cannot remain.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.settings);
        // Closing writes the text out to disk before the main window reads it.
        file.close();
        testsupport::MessageRecorder messages;
        app::MDI mdi;
        EXPECT_EQ(mdi.windowTitle(), c.caption);
        const QPixmap logo = session::logoPicture();
        // A null pixmap has the size 0 by 0, while QSize() is -1 by -1. The null case is therefore
        // turned into QSize() to match the table.
        EXPECT_EQ(logo.isNull() ? QSize() : logo.size(), c.logo);
        // A logo file that cannot be found must not trouble the user with a message.
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("config.txt"))));  // never written
}
