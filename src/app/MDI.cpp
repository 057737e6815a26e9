/*
 * The main window hosts the child windows in an MDI area and turns a menu click or a command
 * finder choice into an opened window, a listing or another command. Two constant tables drive it:
 * buildMenus makes the menu bar from kMenuTree, and commands() joins that table with
 * kUnreachedCommands into the list for the finder. Both routes end in the same _Click methods, run
 * under toolkit::RunGuarded, so a check made in such a method holds for either route. The
 * constructor registers the window as the one instance, builds the area, then the menus, then the
 * logo frame; after that setLoggedIn switches the entries on and off.
 */
#include "app/MDI.h"

#include "accounting/frmQBSync.h"
#include "inventory/frmCategoryEntry.h"
#include "inventory/frmInventoryAdjustment.h"
#include "inventory/frmItemEntry.h"
#include "inventory/frmItemNavigator.h"
#include "inventory/frmItemStatusEntry.h"
#include "inventory/frmKitEntry.h"
#include "parties/frmCustomerEntry.h"
#include "parties/frmCustomerPriceHistory.h"
#include "parties/frmLocationEntry.h"
#include "parties/frmPaymentMethodEntry.h"
#include "parties/frmProductCategoryForContainerEntry.h"
#include "parties/frmShipMethodEntry.h"
#include "parties/frmStateEntry.h"
#include "parties/frmTermsEntry.h"
#include "parties/frmTerritoryEntry.h"
#include "parties/frmVendorEntry.h"
#include "parties/frmZoneEntry.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "purchasing/frmPurchaseOrderNavigator.h"
#include "sales/frmOrderEntry.h"
#include "sales/frmOrderNavigator.h"
#include "sales/frmProductionNavigator.h"
#include "shipping/frmInvoiceNavigator.h"
#include "shipping/frmReceivePayment.h"
#include "shipping/frmShipmentEntry.h"
#include "shipping/frmShipmentNavigator.h"
#include "toolkit/ChildWindow.h"
#include "session/Installation.h"
#include "inventory/InventoryRebuild.h"
#include "session/MainMod.h"
#include "app/UploadDB.h"
#include "app/frmAbout.h"
#include "toolkit/MessageBox.h"
#include "app/frmCommandFinder.h"
#include "app/frmCompanyInfo.h"
#include "app/frmDBMaint.h"
#include "app/frmUserEntry.h"
#include "reports/Reports.h"
#include "reports/frmAvailableInventoryReport.h"
#include "reports/frmBOLRpt.h"
#include "reports/frmCustomerStatementReport.h"
#include "reports/frmSalesByCustomer.h"
#include "reports/frmSalesByCustomerLocation.h"
#include "reports/frmSalesByRep.h"
#include "reports/frmOpenInvoicesReport.h"
#include "reports/frmItemHistoryReport.h"
#include "reports/frmItemPriceListReport.h"
#include "reports/frmItemShowRoomBCTags.h"
#include "reports/frmReorderReport.h"
#include "reports/frmInvoiceReport.h"
#include "reports/frmItemInvTagReport.h"
#include "reports/frmKitBCTags.h"
#include "reports/frmPOBCLabels.h"
#include "reports/frmShipBCLabels.h"
#include "reports/frmPackingSlipRpt.h"
#include "reports/frmPickTicketRpt.h"
#include "reports/frmProductionDetailReport.h"
#include "reports/frmPurchaseOrderReceiptPrint.h"
#include "reports/frmPurchaseOrderReport.h"
#include "reports/frmSalesOrderBORpt.h"
#include "reports/frmSalesOrderRpt.h"
#include "reports/frmSalesByItem.h"
#include "reports/frmSalesByItemMonthReport.h"
#include "reports/frmSalesByItemOnly.h"
#include "reports/frmSalesOrderSummaryReport.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPainter>

#include <algorithm>

namespace app {

namespace {

// Shared by the MDI area and the logo frame, so the part of the frame that the picture does not
// cover merges with the area around it.
const QColor kBackground(224, 224, 224);

// Returns a reference to the pointer, so the constructor and destructor can set it while load()
// and instance() read it. It is null before the first window is built and again after that window
// is destroyed.
MDI*& theInstance()
{
    static MDI* instance = nullptr;
    return instance;
}

// The logo's frame: a borderless box of fixed size on the main window's background, beneath
// every child window. The logo is drawn at its natural size from its top-left corner.
class frmMDIBackgroundImage : public QWidget {
public:
    explicit frmMDIBackgroundImage(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("frmMDIBackgroundImage"));
        // The size is given in twips, 1440 to the inch. At 96 dpi, 15 twips make a pixel, so the
        // box would be 3255 / 15 = 217 by 1230 / 15 = 82 pixels. A larger picture is cut off at
        // the edge of the box, not scaled.
        setFixedSize(toolkit::twipsToPixelsX(3255), toolkit::twipsToPixelsY(1230));
        QPalette p = palette();
        p.setColor(QPalette::Window, kBackground);
        setPalette(p);
        // A plain child widget does not paint its palette colour by itself; without this the
        // colour set above would have no effect.
        setAutoFillBackground(true);
        // Clicks on the logo go to the area's viewport beneath it, as if the frame were not there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Fetched once, when the frame is made; paintEvent draws this copy and never asks the
        // session again.
        m_picture = session::logoPicture();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Without a logo the frame shows its background fill alone, which looks the same as the
        // area behind it.
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

// One entry of the menu tree: its name, its caption, its depth (0 for the menu bar), whether
// it is hidden, and the command of an entry without children.
struct MenuEntry {
    const char* name;
    const char* caption;
    // A row may be at most one level deeper than the row before it, because both readers of the
    // table keep just the chain of parents of the current row.
    int depth;
    // Acts on the menu bar alone: commands() does not look at it, so a hidden entry with a command
    // is still in the finder's list.
    bool hidden;
    // Null for a header. commands() knows a header by this null, buildMenus by a deeper row
    // following it, so the two must agree: a row without a command needs children, and a row with
    // children has no command.
    void (MDI::*command)();
};

// Gives the flag column a readable word, so hidden rows stand out from the plain false of the
// others.
constexpr bool kHidden = true;

// The order of rows is the order on screen, with each parent directly before its children. Names
// must be unique because entry() returns the first match; "SalesOrderS" (the submenu) and
// "SalesOrder" (its entry) differ by a single letter. Every row of depth 0 must have children,
// since a leaf there would have no open menu to go into.
const MenuEntry kMenuTree[] = {
    {"File", "File", 0, false, nullptr},
    {"CompanyInfo", "Setup", 1, false, &MDI::CompanyInfo_Click},
    {"LogOff", "Log Off", 1, false, &MDI::LogOff_Click},
    {"Exit", "Exit", 1, false, &MDI::Exit_Click},
    {"Orders", "Orders", 0, false, nullptr},
    {"OrderNavigator", "Order Navigator", 1, false, &MDI::OrderNavigator_Click},
    {"OrderEntry", "Order Entry", 1, false, &MDI::OrderEntry_Click},
    {"mnuProduction", "Production", 0, false, nullptr},
    {"mnuProductionNavigator", "Production Navigator", 1, false, &MDI::mnuProductionNavigator_Click},
    {"Shipments", "Shipments", 0, false, nullptr},
    {"ShipmentNavigator", "Shipment Navgator", 1, false, &MDI::ShipmentNavigator_Click},
    {"ShipmentEntry", "Shipment Entry", 1, false, &MDI::ShipmentEntry_Click},
    {"AR", "Accounts Receivable", 0, false, nullptr},
    {"InvoiceNavigator", "Invoice Navigator", 1, kHidden, &MDI::InvoiceNavigator_Click},
    {"mnuQBSync", "QB Sync", 1, false, &MDI::mnuQBSync_Click},
    {"Administrative", "Administrative", 0, false, nullptr},
    {"CustomerEntry", "Customer Entry", 1, false, &MDI::CustomerEntry_Click},
    {"ItemEntry", "Item Entry", 1, false, &MDI::ItemEntry_Click},
    {"mnuItemStatusEntry", "Item Status Entry", 1, false, &MDI::mnuItemStatusEntry_Click},
    {"ShipMethodEntry", "Ship Method Entry", 1, false, &MDI::ShipMethodEntry_Click},
    {"StateEntry", "State Entry", 1, false, &MDI::StateEntry_Click},
    {"TermsEntry", "Terms Entry", 1, false, &MDI::TermsEntry_Click},
    {"UserEntry", "User Entry", 1, false, &MDI::UserEntry_Click},
    {"Reports", "Reports", 0, false, nullptr},
    {"SalesOrderS", "Orders", 1, false, nullptr},
    {"SalesOrder", "Order", 2, false, &MDI::SalesOrder_Click},
    {"SalesOrderBO", "Sales Order Back Order ", 2, kHidden, &MDI::SalesOrderBO_Click},
    {"PickTicket", "Pick Ticket", 2, kHidden, &MDI::PickTicket_Click},
    {"ProductionReports", "Production Reports", 1, false, nullptr},
    {"mnuProductionDetail", "Production Detail", 2, false, &MDI::mnuProductionDetail_Click},
    {"ShipmentsReports", "Shipments", 1, false, nullptr},
    {"PackingSlip", "Packing Slip", 2, false, &MDI::PackingSlip_Click},
    {"mnuBillofLading", "Bill of Lading", 2, false, &MDI::mnuBillofLading_Click},
    {"ARReports", "Accounts Receivable", 1, kHidden, nullptr},
    {"Invoice", "Invoice", 2, false, &MDI::Invoice_Click},
    {"OpenInvoices", "Open Invoices", 2, false, &MDI::OpenInvoices_Click},
    {"Statements", "Statements", 2, false, &MDI::Statements_Click},
    {"Purchasing", "Purchasing", 1, kHidden, nullptr},
    {"POReport", "PO Report", 2, false, &MDI::POReport_Click},
    {"POReceiptReport", "PO Receipt Report", 2, false, &MDI::POReceiptReport_Click},
    {"InventoryReports", "Inventory", 1, kHidden, nullptr},
    {"ItemPriceList", "Item Price List", 2, false, &MDI::ItemPriceList_Click},
    {"ItemListing", "Item Listing Detail", 2, false, &MDI::ItemListing_Click},
    {"AvailableInventory", "Available Inventory", 2, false, &MDI::AvailableInventory_Click},
    {"ReorderReport", "Reorder Report", 2, false, &MDI::ReorderReport_Click},
    {"ItemHistoryReport", "Item History Report", 2, false, &MDI::ItemHistoryReport_Click},
    {"InventoryTags", "Showroom Inventory BC Tags", 2, false, &MDI::InventoryTags_Click},
    {"KitBCTags", "Kit BC Tags", 2, kHidden, &MDI::KitBCTags_Click},
    {"POBCLabels", "Purchase Order BC Labels", 2, kHidden, &MDI::POBCLabels_Click},
    {"ShipmentBCLabels", "Shipment BC Labels", 2, kHidden, &MDI::ShipmentBCLabels_Click},
    {"BoxLabel", "Inventory Box Labels", 2, kHidden, &MDI::BoxLabel_Click},
    {"Sales", "Sales", 1, false, nullptr},
    {"SalesByCustomer", "Sales By Customer", 2, false, &MDI::SalesByCustomer_Click},
    {"SalesByItemOnly", "Sales By Item", 2, false, &MDI::SalesByItemOnly_Click},
    {"SalesByRep", "Sales By Sales Rep", 2, kHidden, &MDI::SalesByRep_Click},
    {"Admin", "Administrative", 1, false, nullptr},
    {"CustomerListing", "Customer Listing - All", 2, false, &MDI::CustomerListing_Click},
    {"CustomerListingActive", "Customer Listing - Active", 2, false, &MDI::CustomerListingActive_Click},
    {"CustomerContact", "Customer Contact Info", 2, false, &MDI::CustomerContact_Click},
    {"SalesRepListing", "Sales Rep Listing", 2, false, &MDI::SalesRepListing_Click},
    {"Help", "Help", 0, false, nullptr},
    {"About", "About", 1, false, &MDI::About_Click},
};

// The commands that no menu entry reaches, by the name the command finder shows, with what
// each opens.
using Kind = MDI::Command::Kind;
// The kind is written out by hand because there is no menu path to derive it from. "Receive
// Payment", for one, is an Entry although its name does not end in that word.
struct UnreachedCommand {
    const char* name;
    void (MDI::*slot)();
    Kind kind;
};
// These follow the menu commands in commands(), in this order, and show their bare name without a
// path. A new _Click method that gets no menu row needs a row here to be listed in the finder.
const UnreachedCommand kUnreachedCommands[] = {
    {"Category Entry", &MDI::CategoryEntry_Click, Kind::Entry},
    {"Category Listing", &MDI::CategoryListing_Click, Kind::Report},
    {"Customer Price History", &MDI::CustomerPriceHistory_Click, Kind::Window},
    {"Database Maintenance", &MDI::DBMaint_Click, Kind::Window},
    {"Item History", &MDI::ItemHistory_Click, Kind::Report},
    {"Item Navigator", &MDI::ItemNavigator_Click, Kind::Window},
    {"Kit Entry", &MDI::KitEntry_Click, Kind::Entry},
    {"Location Listing", &MDI::LocationListing_Click, Kind::Report},
    {"Rebuild Inventory Numbers", &MDI::RebuildInventoryNumbers_Click, Kind::Window},
    {"Payment Method Entry", &MDI::PaymentMethodEntry_Click, Kind::Entry},
    {"Product Category For Container Entry", &MDI::ProductCategoryForContainerEntry_Click, Kind::Entry},
    {"Purchase Order Entry", &MDI::PurchaseOrderEntry_Click, Kind::Entry},
    {"Purchase Order Navigator", &MDI::PurchaseOrderNavigator_Click, Kind::Window},
    {"Receive Payment", &MDI::ReceivePayment_Click, Kind::Entry},
    {"Sales By Customer and Location", &MDI::SalesByCustomerLocation_Click, Kind::Report},
    {"Sales By Item and Month", &MDI::SalesByItemMonth_Click, Kind::Report},
    {"Sales Order Summary", &MDI::SalesOrderSummary_Click, Kind::Report},
    {"Sales Type Listing", &MDI::SalesTypeListing_Click, Kind::Report},
    {"Inventory Adjustment", &MDI::InventoryAdjustment_Click, Kind::Entry},
    {"Sales By Item Detail", &MDI::SalesByItem_Click, Kind::Report},
    {"Terms Listing", &MDI::TermsListing_Click, Kind::Report},
    {"Territory Entry", &MDI::TerritoryEntry_Click, Kind::Entry},
    {"Upload Database", &MDI::UploadDatabase_Click, Kind::Window},
    {"User/Privilege Listing", &MDI::UserPrivilegeListing_Click, Kind::Report},
    {"Vendor Entry", &MDI::VendorEntry_Click, Kind::Entry},
    {"Vendor Listing", &MDI::VendorListing_Click, Kind::Report},
    {"Zone Entry", &MDI::ZoneEntry_Click, Kind::Entry},
    {"Location Entry", &MDI::LocationEntry_Click, Kind::Entry},
};

}  // namespace

// The list is built by the lambda on the first call and kept for the rest of the program, so the
// returned reference stays valid. It depends on the two constant tables alone, not on who is
// logged in or on which entries are hidden.
const QList<MDI::Command>& MDI::commands()
{
    static const QList<Command> list = [] {
        QList<Command> out;
        QStringList path;
        for (const MenuEntry& e : kMenuTree) {
            // Cuts the path back to the parents of this row. After "Reports", "Orders", "Pick
            // Ticket" the row "Production Reports" has depth 1: the path shrinks to "Reports" and
            // then grows to "Reports", "Production Reports".
            path.resize(e.depth);
            // Trimming drops the blank at the end of "Sales Order Back Order ", which would
            // otherwise show in the finder. It also keeps such a blank from spoiling the " Entry"
            // test below.
            path.append(QString::fromLatin1(e.caption).trimmed());
            // A header is skipped only after its caption has joined the path, as the rows beneath
            // it need that caption.
            if (!e.command)
                continue;
            // The Reports menu holds the listings and reports; an entry window says so in its caption.
            const Kind kind = path.constFirst() == u"Reports"             ? Kind::Report
                              : path.constLast().endsWith(u" Entry") ? Kind::Entry
                                                                        : Kind::Window;
            // The Reports test comes first, so its rows are reports whatever their caption.
            // "Reports > Sales > Sales By Customer" is a Report, "Administrative > Customer Entry"
            // an Entry and "Orders > Order Navigator" a Window.
            out.append({path.join(QStringLiteral(" > ")), e.command, kind});
        }
        for (const UnreachedCommand& c : kUnreachedCommands)
            out.append({QString::fromLatin1(c.name), c.slot, c.kind});
        return out;
    }();
    return list;
}

// Calls the command on this window under the same guard as a menu click, so a failure is reported
// in the same way on both routes.
void MDI::runCommand(const Command& command)
{
    toolkit::RunGuarded([this, slot = command.slot] { (this->*slot)(); });
}

void MDI::CommandFinder_Click()
{
    app::runCommandFinder(this);
}

// Builds the window on first use. The result of new is not kept here because the constructor
// stores itself in theInstance(). The window gets no parent, so no other Qt object deletes it.
MDI* MDI::load()
{
    if (!theInstance())
        new MDI;
    return theInstance();
}

// Unlike load() this never builds the window, so callers must be ready for null.
MDI* MDI::instance()
{
    return theInstance();
}

MDI::MDI(QWidget* parent) : QMainWindow(parent)
{
    // Done before anything else, so code called during construction that asks for instance() gets
    // this window and load() does not build a second one. At that point its members are not yet
    // set up.
    theInstance() = this;
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(session::mainWindowCaption());
    setWindowIcon(QIcon(QStringLiteral(":/session/logo.png")));
    resize(1024, 768);
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    m_area->setBackground(kBackground);
    // A window closed hands the focus back to the one used before it.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_area);
    toolkit::setMdiArea(m_area);
    // Fills m_controls; before this entry() finds nothing and setLoggedIn has no menu entries to
    // switch.
    buildMenus();
    m_finderAction = new QAction(QStringLiteral("Find a Command"), this);
    m_finderAction->setObjectName(QStringLiteral("CommandFinder"));
    m_finderAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    // The key works while this main window is the active one, also when the focus is in a child
    // window of the area.
    m_finderAction->setShortcutContext(Qt::WindowShortcut);
    // Off until setLoggedIn(true), so the shortcut cannot open the finder before a login.
    m_finderAction->setEnabled(false);
    // The action stands in no menu, and a shortcut works only for an action that belongs to a
    // widget; adding it to the window is what makes Ctrl+K respond.
    addAction(m_finderAction);
    connect(m_finderAction, &QAction::triggered, this, &MDI::CommandFinder_Click);
    Form_Load();
}

MDI::~MDI()
{
    // Clears the pointer only while it still names this window, so destroying an older window does
    // not unregister a newer one. Afterwards load() builds a fresh window.
    if (theInstance() == this)
        theInstance() = nullptr;
}

// Turns the flat table into nested menus in one pass. Every row ends up as one QAction in
// m_controls, headers included, so that enabling, hiding and lookup treat menus and entries alike.
void MDI::buildMenus()
{
    // The header open at each depth while the flat tree is walked.
    QList<QMenu*> open;
    const int count = int(std::size(kMenuTree));
    for (int i = 0; i < count; ++i) {
        const MenuEntry& e = kMenuTree[i];
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromLatin1(e.caption);
        // A row is a header when the next row is deeper: "File" (0) before "CompanyInfo" (1) is
        // one, "Exit" (1) before "Orders" (0) is not. The last row has no successor; the count
        // test keeps the read inside the table and makes it a leaf.
        const bool header = i + 1 < count && kMenuTree[i + 1].depth > e.depth;
        // Closes the menus left behind, so open.last() is the direct parent of this row. For a row
        // of depth 1 just the top menu remains; for depth 0 the list is empty and the header goes
        // on the menu bar.
        open.resize(e.depth);
        QAction* action = nullptr;
        if (header) {
            QMenu* menu = e.depth == 0 ? menuBar()->addMenu(caption) : open.last()->addMenu(caption);
            menu->setObjectName(name);
            // The action that stands for the menu in its parent; disabling or hiding it acts on
            // the whole submenu.
            action = menu->menuAction();
            open.append(menu);
        } else {
            action = open.last()->addAction(caption);
            // A command that fails (a statement of its permission check, of the window it
            // opens or of its listing) is reported and the program goes on.
            connect(action, &QAction::triggered, this,
                    [this, command = e.command] { toolkit::RunGuarded([this, command] { (this->*command)(); }); });
        }
        action->setObjectName(name);
        // Hiding a header takes its children off the screen too, so they need no flag of their
        // own: "Invoice" is not marked, yet it cannot be seen under the hidden "ARReports".
        if (e.hidden)
            action->setVisible(false);
        m_controls.append(action);
    }
}

// Finds an action by the exact name in the table, case included, not by its caption. Gives null
// for an unknown name.
QAction* MDI::entry(const QString& name) const
{
    const auto it = std::find_if(m_controls.cbegin(), m_controls.cend(),
                                 [&name](const QAction* a) { return a->objectName() == name; });
    return it == m_controls.cend() ? nullptr : *it;
}

// Switches every menu entry and the finder shortcut together. It changes no window that is already
// open, which is why LogOff_Click closes those itself.
void MDI::setLoggedIn(bool loggedIn)
{
    // The const view keeps the loop from detaching (copying) the list.
    for (QAction* control : std::as_const(m_controls))
        control->setEnabled(loggedIn);
    m_finderAction->setEnabled(loggedIn);
    // Must follow the loop, which has just switched off everything. Exit stands inside the File
    // menu, so both are needed: an enabled entry under a disabled header could not be reached.
    if (!loggedIn) {
        File()->setEnabled(true);
        Exit()->setEnabled(true);
    }
}

// Runs at the end of the constructor, since it needs m_area.
void MDI::Form_Load()
{
    // Adds the maximized flag to the present state; the 1024 by 768 set earlier remains as the
    // size for when the window is restored.
    setWindowState(windowState() | Qt::WindowMaximized);
    // Made first, so it lies beneath every child window opened later.
    m_background = new frmMDIBackgroundImage(m_area->viewport());
    m_background->lower();
    m_background->show();
    // Installed only once m_background exists, because a resize caught by the filter leads to
    // Form_Resize, which uses that pointer unchecked.
    m_area->viewport()->installEventFilter(this);
    // Places the logo for the first time, without waiting for a resize event.
    Form_Resize();
}

// Centres the logo frame in the visible part of the area. With a viewport of 1000 by 700 and a
// frame of 217 by 82, x = 500 - 108.5 = 391.5, rounded to 392, and y = 350 - 41 = 309. In a
// viewport smaller than the frame the position turns negative and the logo is cropped on both
// sides.
void MDI::Form_Resize()
{
    const QSize client = m_area->viewport()->size();
    m_background->move(qRound(client.width() / 2.0 - m_background->width() / 2.0),
                       qRound(client.height() / 2.0 - m_background->height() / 2.0));
}

bool MDI::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport is watched rather than the main window, because its size is what the centring
    // uses and it can change by itself, for example when scroll bars appear.
    if (watched == m_area->viewport() && event->type() == QEvent::Resize)
        Form_Resize();
    // The event is passed on in every case; the filter only listens.
    return QMainWindow::eventFilter(watched, event);
}

// The program window closes only when every child window has agreed to. Each is asked first, and
// one that refuses keeps the main window open; those that had already closed stay closed.
void MDI::closeEvent(QCloseEvent* event)
{
    m_area->closeAllSubWindows();
    const QList<QMdiSubWindow*> left = m_area->subWindowList();
    // Visibility is tested, not an empty list, because a closed subwindow that is merely hidden
    // can still be in the list and must not block the exit.
    if (std::any_of(left.cbegin(), left.cend(), [](const QMdiSubWindow* w) { return w->isVisible(); })) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- File ----

void MDI::CompanyInfo_Click()
{
    // The permission check runs outside this inner guard, so a failure of the check goes to the
    // guard of the menu or finder, while a failure to open the window is caught here. The other
    // commands with their own guard around openWindow after a check work the same way.
    if (toolkit::CheckPermission(QStringLiteral("Company Info"), toolkit::Refusal::Screen))
        toolkit::RunGuarded([] { toolkit::openWindow<app::frmCompanyInfo>(); });
}

void MDI::LogOff_Click()
{
    // Open windows go first, as disabling the menu does not touch them. The entries are switched
    // off before the login window opens: the other way round, a login finished inside that call
    // would have its enabled entries switched off again.
    toolkit::closeAllWindows();
    setLoggedIn(false);
    MainMod::OpenLoginWindow();
}

void MDI::Exit_Click()
{
    MainMod::CloseAndExit();
}

// ---- The commands of the windows and reports of the other areas, wired with them ----

void MDI::OrderNavigator_Click()
{
    // The check comes before openWindow, so nothing is built for a user who is refused. The text
    // names a permission, not the menu caption, and the two can differ: the "Order" entry under
    // Reports asks for "Order Report".
    if (toolkit::CheckPermission(QStringLiteral("Order Navigator"), toolkit::Refusal::ViewReport))
        toolkit::openWindow<sales::frmOrderNavigator>();
}

void MDI::OrderEntry_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Order Entry"), toolkit::Refusal::Screen))
        toolkit::openWindow<sales::frmOrderEntry>();
}

void MDI::mnuProductionNavigator_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Production Navigator"), toolkit::Refusal::Screen))
        toolkit::openWindow<sales::frmProductionNavigator>();
}

void MDI::ShipmentNavigator_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Shipment Navigator"), toolkit::Refusal::Screen))
        toolkit::RunGuarded([] { toolkit::openWindow<shipping::frmShipmentNavigator>(); });
}

void MDI::ShipmentEntry_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Shipment Entry"), toolkit::Refusal::Screen))
        toolkit::RunGuarded([] { toolkit::openWindow<shipping::frmShipmentEntry>(); });
}

void MDI::InvoiceNavigator_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Invoice Navigator"), toolkit::Refusal::Screen))
        toolkit::RunGuarded([] { toolkit::openWindow<shipping::frmInvoiceNavigator>(); });
}

void MDI::mnuQBSync_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("QB Sync"), toolkit::Refusal::Screen))
        toolkit::openWindow<accounting::frmQBSync>();
}

void MDI::CustomerEntry_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Customer Entry"), toolkit::Refusal::Screen))
        toolkit::openWindow<parties::frmCustomerEntry>();
}
void MDI::ItemEntry_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Item Entry"), toolkit::Refusal::Screen))
        toolkit::openWindow<inventory::frmItemEntry>();
}

void MDI::mnuItemStatusEntry_Click()
{
    // Asks for the same permission as ItemEntry_Click and KitEntry_Click, so granting or
    // withdrawing "Item Entry" affects all three windows.
    if (toolkit::CheckPermission(QStringLiteral("Item Entry"), toolkit::Refusal::Screen))
        toolkit::openWindow<inventory::frmItemStatusEntry>();
}

void MDI::ShipMethodEntry_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Ship Method Entry"), toolkit::Refusal::Screen))
        toolkit::openWindow<parties::frmShipMethodEntry>();
}

void MDI::StateEntry_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("State Entry"), toolkit::Refusal::Screen))
        toolkit::openWindow<parties::frmStateEntry>();
}

void MDI::TermsEntry_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Terms Entry"), toolkit::Refusal::Screen))
        toolkit::openWindow<parties::frmTermsEntry>();
}

void MDI::UserEntry_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("User Entry"), toolkit::Refusal::Screen))
        toolkit::openWindow<frmUserEntry>();
}

void MDI::SalesOrder_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Order Report"), toolkit::Refusal::Screen))
        toolkit::openWindow<reports::frmSalesOrderRpt>();
}

// Hidden in the menu but still offered by the finder, as "Reports > Orders > Sales Order Back
// Order".
void MDI::SalesOrderBO_Click()
{
    toolkit::openWindow<reports::frmSalesOrderBORpt>();
}

void MDI::PickTicket_Click()
{
    toolkit::openWindow<reports::frmPickTicketRpt>();
}

void MDI::mnuProductionDetail_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Production Detail Report"), toolkit::Refusal::Screen))
        toolkit::openWindow<reports::frmProductionDetailReport>();
}

void MDI::PackingSlip_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Packing Slip Report"), toolkit::Refusal::Screen))
        toolkit::openWindow<reports::frmPackingSlipRpt>();
}

void MDI::mnuBillofLading_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Bill of Lading Report"), toolkit::Refusal::Screen))
        toolkit::openWindow<reports::frmBOLRpt>();
}

void MDI::Invoice_Click()
{
    toolkit::openWindow<reports::frmInvoiceReport>();
}

void MDI::OpenInvoices_Click()
{
    toolkit::openWindow<reports::frmOpenInvoicesReport>();
}

void MDI::Statements_Click()
{
    toolkit::openWindow<reports::frmCustomerStatementReport>();
}

void MDI::POReport_Click()
{
    toolkit::openWindow<reports::frmPurchaseOrderReport>();
}

void MDI::POReceiptReport_Click()
{
    toolkit::openWindow<reports::frmPurchaseOrderReceiptPrint>();
}

void MDI::ItemPriceList_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Item Price List Report"), toolkit::Refusal::ViewReport))
        toolkit::openWindow<reports::frmItemPriceListReport>();
}

void MDI::ItemListing_Click()
{
    // The item listing asks nothing itself: the command holds its check.
    if (toolkit::CheckPermission(QStringLiteral("Item Detail Report"), toolkit::Refusal::ViewReport))
        reports::ShowItemListing();
}
void MDI::AvailableInventory_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Available Inventory Report"), toolkit::Refusal::ViewReport))
        toolkit::openWindow<reports::frmAvailableInventoryReport>();
}

void MDI::ReorderReport_Click()
{
    toolkit::openWindow<reports::frmReorderReport>();
}

void MDI::ItemHistoryReport_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Item History Report"), toolkit::Refusal::ViewReport))
        toolkit::openWindow<reports::frmItemHistoryReport>();
}

void MDI::InventoryTags_Click()
{
    toolkit::openWindow<reports::frmItemShowRoomBCTags>();
}

void MDI::KitBCTags_Click()
{
    toolkit::openWindow<reports::frmKitBCTags>();
}

void MDI::POBCLabels_Click()
{
    toolkit::openWindow<reports::frmPOBCLabels>();
}

void MDI::ShipmentBCLabels_Click()
{
    toolkit::openWindow<reports::frmShipBCLabels>();
}

void MDI::BoxLabel_Click()
{
    toolkit::openWindow<reports::frmItemInvTagReport>();
}

void MDI::SalesByCustomer_Click()
{
    toolkit::openWindow<reports::frmSalesByCustomer>();
}

// The menu's "Sales By Item" opens this window; the similarly named SalesByItem_Click opens a
// different one, listed in the finder as "Sales By Item Detail".
void MDI::SalesByItemOnly_Click()
{
    toolkit::openWindow<reports::frmSalesByItemOnly>();
}

void MDI::SalesByRep_Click()
{
    toolkit::openWindow<reports::frmSalesByRep>();
}

// The first argument is what tells the two customer listings apart: true for "Customer Listing -
// All", false for "Customer Listing - Active".
void MDI::CustomerListing_Click()
{
    reports::ShowCustomerListing(true, QString());
}
void MDI::CustomerListingActive_Click()
{
    reports::ShowCustomerListing(false, QString());
}
void MDI::CustomerContact_Click()
{
    reports::ShowCustomerContactList();
}
void MDI::SalesRepListing_Click()
{
    reports::ShowSalesRepListing();
}
void MDI::About_Click()
{
    toolkit::openWindow<frmAbout>();
}


// From here to the end of the file the commands have no row in kMenuTree. commands() takes them
// from kUnreachedCommands, and runCommand supplies the guard that a menu click would.
void MDI::CategoryEntry_Click()
{
    toolkit::openWindow<inventory::frmCategoryEntry>();
}

void MDI::CategoryListing_Click()
{
    reports::ShowCategoryListing();
}
void MDI::CustomerPriceHistory_Click()
{
    toolkit::openWindow<parties::frmCustomerPriceHistory>();
}

void MDI::DBMaint_Click()
{
    toolkit::openWindow<frmDBMaint>();
}

void MDI::ItemHistory_Click()
{
    // The item history request window without the menu entry's check: its "Ok" asks.
    toolkit::openWindow<reports::frmItemHistoryReport>();
}

void MDI::ItemNavigator_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Item Navigator"), toolkit::Refusal::Screen))
        toolkit::openWindow<inventory::frmItemNavigator>();
}

void MDI::KitEntry_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Item Entry"), toolkit::Refusal::Screen))
        toolkit::openWindow<inventory::frmKitEntry>();
}

void MDI::LocationListing_Click()
{
    reports::ShowLocationListing();
}
// Carries its own guard, so a failed rebuild is reported even when the method is called directly
// and not through runCommand.
void MDI::RebuildInventoryNumbers_Click()
{
    toolkit::RunGuarded([] { inventory::RebuildInventoryNumbersCommand(); });
}
void MDI::PaymentMethodEntry_Click()
{
    toolkit::openWindow<parties::frmPaymentMethodEntry>();
}

void MDI::ProductCategoryForContainerEntry_Click()
{
    toolkit::openWindow<parties::frmProductCategoryForContainerEntry>();
}

void MDI::PurchaseOrderEntry_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Purchase Order Entry"), toolkit::Refusal::Screen))
        toolkit::openWindow<purchasing::frmPurchaseOrderEntry>();
}

void MDI::PurchaseOrderNavigator_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Purchase Order Navigator"), toolkit::Refusal::Screen))
        toolkit::openWindow<purchasing::frmPurchaseOrderNavigator>();
}

void MDI::ReceivePayment_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Receive Payment"), toolkit::Refusal::Screen))
        toolkit::RunGuarded([] { toolkit::openWindow<shipping::frmReceivePayment>(); });
}

void MDI::SalesByCustomerLocation_Click()
{
    toolkit::openWindow<reports::frmSalesByCustomerLocation>();
}

void MDI::SalesByItemMonth_Click()
{
    toolkit::openWindow<reports::frmSalesByItemMonthReport>();
}

void MDI::SalesOrderSummary_Click()
{
    toolkit::openWindow<reports::frmSalesOrderSummaryReport>();
}

void MDI::SalesTypeListing_Click()
{
    reports::ShowSalesTypeListing();
}
void MDI::InventoryAdjustment_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Inventory Adjustment"), toolkit::Refusal::Screen))
        toolkit::openWindow<inventory::frmInventoryAdjustment>();
}

void MDI::SalesByItem_Click()
{
    toolkit::openWindow<reports::frmSalesByItem>();
}

void MDI::TermsListing_Click()
{
    reports::ShowTermsListing();
}
void MDI::TerritoryEntry_Click()
{
    toolkit::openWindow<parties::frmTerritoryEntry>();
}

// Has no guard of its own: an exception from the upload passes through to the one in runCommand.
void MDI::UploadDatabase_Click()
{
    UploadDB::UploadDatabase();
}

void MDI::UserPrivilegeListing_Click()
{
    reports::ShowUserPrivilegeListing();
}
void MDI::VendorEntry_Click()
{
    toolkit::openWindow<parties::frmVendorEntry>();
}

void MDI::VendorListing_Click()
{
    reports::ShowVendorListing();
}
void MDI::ZoneEntry_Click()
{
    toolkit::openWindow<parties::frmZoneEntry>();
}

void MDI::LocationEntry_Click()
{
    toolkit::openWindow<parties::frmLocationEntry>();
}

}  // namespace app
