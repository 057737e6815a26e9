// The main window's commands: every one of them against its table (the permission it asks, its
// refusal, the window or report it opens), the listings, the stock counter rebuild, Log Off,
// Exit and the upload, and the command finder that lists them.
#include "reports/ReportTestSupport.h"
#include "app/MDI.h"
#include "session/MainMod.h"
#include "app/frmCommandFinder.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QDir>
#include <QTabWidget>
#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using testsupport::MessageRecorder;

class MdiCommandsTest : public testsupport::MainWindowTest {
protected:
    void grant(const char* permission) { WindowTest::grant(m_userId, QString::fromLatin1(permission)); }
    QString shownDefinition() const
    {
        auto shown = reporttest::shownReport();
        return shown ? shown->name() : QString();
    }

};

TEST_P(MdiCommandsTest, ListingCommandsAskTheirPermissionThenPreview)
{
    struct Case {
        void (app::MDI::*command)();
        const char* permission;
        const char* definition;
    };
    const Case cases[] = {
        {&app::MDI::ItemListing_Click, "Item Detail Report", "crptItemDetailReport"},
        {&app::MDI::CustomerListing_Click, "Customer Listing Report", "crptCustomerListing"},
        {&app::MDI::CustomerListingActive_Click, "Customer Listing Report", "crptCustomerListing"},
        {&app::MDI::SalesRepListing_Click, "Sales Rep Listing Report", "crptSalesRepListing"},
        {&app::MDI::VendorListing_Click, "Vendor Listing Report", "crptVendorListing"},
        {&app::MDI::TermsListing_Click, "Terms Listing Report", "crptTermsListing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.permission);
        toolkit::closeAllWindows();
        db::exec(conn(), QStringLiteral("DELETE FROM UserPermission"));
        MessageRecorder messages;
        (m_main->*c.command)();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to view this report."));
        EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Permission"));
        EXPECT_EQ(reporttest::viewer(), nullptr);

        grant(c.permission);
        messages.clear();
        (m_main->*c.command)();
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(shownDefinition(), QString::fromLatin1(c.definition));
    }
}

TEST_P(MdiCommandsTest, TheRebuildAsksPermissionThenConfirmation)
{
    const qint64 item = db::insertReturningId(conn(), QStringLiteral("INSERT INTO Item (Name, Inactive) VALUES (?, 0)"),
                                              {QStringLiteral("Chair")});
    db::exec(conn(), QStringLiteral("INSERT INTO ItemLocation (ItemID, LocationID, Quantity, SpokenFor, OnOrder) VALUES (?, 1, 5, 9, 9)"),
             {item});
    auto spokenFor = [&] {
        return db::toNumber(db::scalar(conn(), QStringLiteral("SELECT SpokenFor FROM ItemLocation")));
    };

    MessageRecorder messages;
    m_main->RebuildInventoryNumbers_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to view this screen."));
    EXPECT_EQ(spokenFor(), 9.0);

    grant("Rebuild Inventory Numbers");
    messages.clear();
    messages.answerNext(toolkit::Answer::No);
    m_main->RebuildInventoryNumbers_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Confirmation"));
    EXPECT_EQ(spokenFor(), 9.0);

    messages.clear();
    m_main->RebuildInventoryNumbers_Click();  // Yes
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(spokenFor(), 0.0);
}

// A command whose statement fails (here the permission check, its table gone) reports the
// failure in a message box and the program goes on; nothing opens.
TEST_P(MdiCommandsTest, AMenuCommandThatFailsIsReportedAndTheProgramGoesOn)
{
    db::exec(conn(), QStringLiteral("DROP TABLE UserPermission"));
    for (const char* name : {"CustomerEntry", "CompanyInfo"}) {
        SCOPED_TRACE(name);
        MessageRecorder messages;
        EXPECT_NO_THROW(m_main->entry(QString::fromLatin1(name))->trigger());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().title, QStringLiteral("Error"));
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral(".\n\nDetails: ")))
            << messages.last().text.toStdString();
        EXPECT_EQ(toolkit::openWindowCount(), 0);
    }
}

// ---- Every command of the main window, as its tables give it ----

namespace {

using testsupport::s;

const QString kScreen = s("You do not have permission to view this screen.");
const QString kViewReport = s("You do not have permission to view this report.");

enum class Then {
    Window,   // opens the window of that caption
    Listing,  // runs a listing that asks its own permission (view report refusal)
    Report,   // previews a report at once (the command holds the check)
    Special,  // Log Off, Exit, the rebuild and the upload: tested on their own below
};

struct CommandCase {
    const char* entry;  // the menu entry's name, or nullptr for a command no menu reaches
    void (app::MDI::*command)();
    const char* permission;  // asked by the command itself; nullptr: none
    const QString* refusal;  // its refusal text
    Then then;
    const char* target;             // the caption of the window, or the report definition
    const char* listingPermission;  // what a listing asks
};

const CommandCase kCommands[] = {
    // ---- The menu, in menu order ----
    {"CompanyInfo", &app::MDI::CompanyInfo_Click, "Company Info", &kScreen, Then::Window, "Setup", nullptr},
    {"LogOff", &app::MDI::LogOff_Click, nullptr, nullptr, Then::Special, nullptr, nullptr},
    {"Exit", &app::MDI::Exit_Click, nullptr, nullptr, Then::Special, nullptr, nullptr},
    {"OrderNavigator", &app::MDI::OrderNavigator_Click, "Order Navigator", &kViewReport, Then::Window, "Order Navigator", nullptr},
    {"OrderEntry", &app::MDI::OrderEntry_Click, "Order Entry", &kScreen, Then::Window, "Order Entry", nullptr},
    {"mnuProductionNavigator", &app::MDI::mnuProductionNavigator_Click, "Production Navigator", &kScreen, Then::Window,
     "Production Navigator", nullptr},
    {"ShipmentNavigator", &app::MDI::ShipmentNavigator_Click, "Shipment Navigator", &kScreen, Then::Window,
     "Shipment Navigator", nullptr},
    {"ShipmentEntry", &app::MDI::ShipmentEntry_Click, "Shipment Entry", &kScreen, Then::Window, "Shipment Entry", nullptr},
    {"InvoiceNavigator", &app::MDI::InvoiceNavigator_Click, "Invoice Navigator", &kScreen, Then::Window, "Invoice Navigator",
     nullptr},
    {"mnuQBSync", &app::MDI::mnuQBSync_Click, "QB Sync", &kScreen, Then::Window, "Quickbooks Sync", nullptr},
    {"CustomerEntry", &app::MDI::CustomerEntry_Click, "Customer Entry", &kScreen, Then::Window, "Customer Entry/Edit", nullptr},
    {"ItemEntry", &app::MDI::ItemEntry_Click, "Item Entry", &kScreen, Then::Window, "Item Entry/Edit", nullptr},
    {"mnuItemStatusEntry", &app::MDI::mnuItemStatusEntry_Click, "Item Entry", &kScreen, Then::Window, "Item Status Entry/Edit",
     nullptr},
    {"ShipMethodEntry", &app::MDI::ShipMethodEntry_Click, "Ship Method Entry", &kScreen, Then::Window, "Shipping Method  Entry",
     nullptr},
    {"StateEntry", &app::MDI::StateEntry_Click, "State Entry", &kScreen, Then::Window, "State Entry", nullptr},
    {"TermsEntry", &app::MDI::TermsEntry_Click, "Terms Entry", &kScreen, Then::Window, "Terms Entry/Edit", nullptr},
    {"UserEntry", &app::MDI::UserEntry_Click, "User Entry", &kScreen, Then::Window, "User Entry/Edit", nullptr},
    {"SalesOrder", &app::MDI::SalesOrder_Click, "Order Report", &kScreen, Then::Window, "Order Report", nullptr},
    {"SalesOrderBO", &app::MDI::SalesOrderBO_Click, nullptr, nullptr, Then::Window, "Sales Order Back Order Report", nullptr},
    {"PickTicket", &app::MDI::PickTicket_Click, nullptr, nullptr, Then::Window, "Pick Ticket Report", nullptr},
    {"mnuProductionDetail", &app::MDI::mnuProductionDetail_Click, "Production Detail Report", &kScreen, Then::Window,
     "Production Detail  Report", nullptr},
    {"PackingSlip", &app::MDI::PackingSlip_Click, "Packing Slip Report", &kScreen, Then::Window, "Packing Slip Report", nullptr},
    {"mnuBillofLading", &app::MDI::mnuBillofLading_Click, "Bill of Lading Report", &kScreen, Then::Window,
     "Bill of Lading Report", nullptr},
    {"Invoice", &app::MDI::Invoice_Click, nullptr, nullptr, Then::Window, "Invoice Report", nullptr},
    {"OpenInvoices", &app::MDI::OpenInvoices_Click, nullptr, nullptr, Then::Window, "Open Invoices Report", nullptr},
    {"Statements", &app::MDI::Statements_Click, nullptr, nullptr, Then::Window, "Customer Statements", nullptr},
    {"POReport", &app::MDI::POReport_Click, nullptr, nullptr, Then::Window, "Purchase Order Report", nullptr},
    {"POReceiptReport", &app::MDI::POReceiptReport_Click, nullptr, nullptr, Then::Window, "Print Purchase Order Receipt",
     nullptr},
    {"ItemPriceList", &app::MDI::ItemPriceList_Click, "Item Price List Report", &kViewReport, Then::Window,
     "Item Price List Report", nullptr},
    {"ItemListing", &app::MDI::ItemListing_Click, "Item Detail Report", &kViewReport, Then::Report, "crptItemDetailReport",
     nullptr},
    {"AvailableInventory", &app::MDI::AvailableInventory_Click, "Available Inventory Report", &kViewReport, Then::Window,
     "Available Inventory Report", nullptr},
    {"ReorderReport", &app::MDI::ReorderReport_Click, nullptr, nullptr, Then::Window, "Inventory Reorder Report", nullptr},
    {"ItemHistoryReport", &app::MDI::ItemHistoryReport_Click, "Item History Report", &kViewReport, Then::Window,
     "Item History Report", nullptr},
    {"InventoryTags", &app::MDI::InventoryTags_Click, nullptr, nullptr, Then::Window, "Item Showroom Barcode Labels", nullptr},
    {"KitBCTags", &app::MDI::KitBCTags_Click, nullptr, nullptr, Then::Window, "Kit Barcode Labels", nullptr},
    {"POBCLabels", &app::MDI::POBCLabels_Click, nullptr, nullptr, Then::Window, "PO Barcode Labels", nullptr},
    {"ShipmentBCLabels", &app::MDI::ShipmentBCLabels_Click, nullptr, nullptr, Then::Window, "Shipment Barcode Labels", nullptr},
    {"BoxLabel", &app::MDI::BoxLabel_Click, nullptr, nullptr, Then::Window, "Item Inventory Tag Report", nullptr},
    {"SalesByCustomer", &app::MDI::SalesByCustomer_Click, nullptr, nullptr, Then::Window, "Sales By Customer Report", nullptr},
    {"SalesByItemOnly", &app::MDI::SalesByItemOnly_Click, nullptr, nullptr, Then::Window, "Sales By Item Only Report", nullptr},
    {"SalesByRep", &app::MDI::SalesByRep_Click, nullptr, nullptr, Then::Window, "Sales By Rep Report", nullptr},
    {"CustomerListing", &app::MDI::CustomerListing_Click, nullptr, nullptr, Then::Listing, "crptCustomerListing",
     "Customer Listing Report"},
    {"CustomerListingActive", &app::MDI::CustomerListingActive_Click, nullptr, nullptr, Then::Listing, "crptCustomerListing",
     "Customer Listing Report"},
    {"CustomerContact", &app::MDI::CustomerContact_Click, nullptr, nullptr, Then::Listing, "crptCustomerContact",
     "Customer Listing Report"},
    {"SalesRepListing", &app::MDI::SalesRepListing_Click, nullptr, nullptr, Then::Listing, "crptSalesRepListing",
     "Sales Rep Listing Report"},
    {"About", &app::MDI::About_Click, nullptr, nullptr, Then::Window, "About Screen", nullptr},

    // ---- The commands that no menu reaches ----
    {nullptr, &app::MDI::CategoryEntry_Click, nullptr, nullptr, Then::Window, "Category Entry", nullptr},
    {nullptr, &app::MDI::CategoryListing_Click, nullptr, nullptr, Then::Listing, "crptCategoryListing",
     "Category Listing Report"},
    {nullptr, &app::MDI::CustomerPriceHistory_Click, nullptr, nullptr, Then::Window, "Customer Price History", nullptr},
    {nullptr, &app::MDI::DBMaint_Click, nullptr, nullptr, Then::Window, "Database Maintenance", nullptr},
    {nullptr, &app::MDI::ItemHistory_Click, nullptr, nullptr, Then::Window, "Item History Report", nullptr},
    {nullptr, &app::MDI::ItemNavigator_Click, "Item Navigator", &kScreen, Then::Window, "Item Navigator", nullptr},
    {nullptr, &app::MDI::KitEntry_Click, "Item Entry", &kScreen, Then::Window, "Kit Entry/Edit", nullptr},
    {nullptr, &app::MDI::LocationListing_Click, nullptr, nullptr, Then::Listing, "crptLocationListing",
     "Location Listing Report"},
    {nullptr, &app::MDI::RebuildInventoryNumbers_Click, "Rebuild Inventory Numbers", &kScreen, Then::Special, nullptr, nullptr},
    {nullptr, &app::MDI::PaymentMethodEntry_Click, nullptr, nullptr, Then::Window, "Payment Method  Entry", nullptr},
    {nullptr, &app::MDI::ProductCategoryForContainerEntry_Click, nullptr, nullptr, Then::Window,
     "Product Category for Container  Entry", nullptr},
    {nullptr, &app::MDI::PurchaseOrderEntry_Click, "Purchase Order Entry", &kScreen, Then::Window,
     "Purchase Order Entry/Receipt", nullptr},
    {nullptr, &app::MDI::PurchaseOrderNavigator_Click, "Purchase Order Navigator", &kScreen, Then::Window,
     "Purchase Order Navigator", nullptr},
    {nullptr, &app::MDI::ReceivePayment_Click, "Receive Payment", &kScreen, Then::Window, "Receive Payment", nullptr},
    {nullptr, &app::MDI::SalesByCustomerLocation_Click, nullptr, nullptr, Then::Window, "Sales By Customer and Location Report",
     nullptr},
    {nullptr, &app::MDI::SalesByItemMonth_Click, nullptr, nullptr, Then::Window, "Sales By Item and Month Report", nullptr},
    {nullptr, &app::MDI::SalesOrderSummary_Click, nullptr, nullptr, Then::Window, "Sales Order Summary Report", nullptr},
    {nullptr, &app::MDI::SalesTypeListing_Click, nullptr, nullptr, Then::Listing, "crptSalesTypeListing",
     "Sales Type Listing Report"},
    {nullptr, &app::MDI::InventoryAdjustment_Click, "Inventory Adjustment", &kScreen, Then::Window, "Inventory Adjustment",
     nullptr},
    {nullptr, &app::MDI::SalesByItem_Click, nullptr, nullptr, Then::Window, "Sales By Item Report", nullptr},
    {nullptr, &app::MDI::TermsListing_Click, nullptr, nullptr, Then::Listing, "crptTermsListing", "Terms Listing Report"},
    {nullptr, &app::MDI::TerritoryEntry_Click, nullptr, nullptr, Then::Window, "Territory  Entry", nullptr},
    {nullptr, &app::MDI::UploadDatabase_Click, nullptr, nullptr, Then::Special, nullptr, nullptr},
    {nullptr, &app::MDI::UserPrivilegeListing_Click, nullptr, nullptr, Then::Listing, "crptUserPrivilegeList",
     "User/Privilege Listing Report"},
    {nullptr, &app::MDI::VendorEntry_Click, nullptr, nullptr, Then::Window, "Vendor Entry/Edit", nullptr},
    {nullptr, &app::MDI::VendorListing_Click, nullptr, nullptr, Then::Listing, "crptVendorListing", "Vendor Listing Report"},
    {nullptr, &app::MDI::ZoneEntry_Click, nullptr, nullptr, Then::Window, "Shipping Zone  Entry", nullptr},
    {nullptr, &app::MDI::LocationEntry_Click, nullptr, nullptr, Then::Window, "Location Entry/Edit", nullptr},
};

// Chooses the command as the user would: its menu entry, or the command itself.
void choose(app::MDI* main, const CommandCase& c)
{
    if (c.entry) {
        QAction* action = main->entry(s(c.entry));
        ASSERT_NE(action, nullptr) << c.entry;
        action->trigger();
    } else {
        (main->*c.command)();
    }
}

// The shown child windows with that caption.
int windowsCaptioned(const QString& caption)
{
    int n = 0;
    for (QMdiSubWindow* sub : toolkit::mdiArea()->subWindowList())
        if (sub->isVisible() && sub->widget() && sub->widget()->windowTitle() == caption)
            ++n;
    return n;
}

// The name a failure message shows for a row.
std::string label(const CommandCase& c)
{
    for (const app::MDI::Command& command : app::MDI::commands())
        if (command.slot == c.command)
            return command.name.toStdString();
    return "(a command missing from the command list)";
}

void expectRefusal(const MessageRecorder& messages, const QString& text)
{
    testsupport::expectOneMessage(messages, text, s("Invalid Permission"), toolkit::Icon::Exclamation);
}

}  // namespace

TEST_P(MdiCommandsTest, EveryCommandRefusesOrOpensAsTabled)
{
    m_main->show();
    m_main->setLoggedIn(true);
    ASSERT_EQ(std::size(kCommands), size_t(46 + 28));
    QList<void (app::MDI::*)()> tabled;
    for (const CommandCase& c : kCommands)
        tabled << c.command;
    for (const app::MDI::Command& command : app::MDI::commands())
        EXPECT_TRUE(tabled.contains(command.slot)) << command.name.toStdString() << " has no row";
    int menuRows = 0;
    for (const CommandCase& c : kCommands)
        menuRows += c.entry ? 1 : 0;
    EXPECT_EQ(menuRows, 46);

    // One active and one inactive customer, so the two customer listings differ.
    db::exec(conn(), s("INSERT INTO Customer (Name, Inactive) VALUES (?, 0)"), {s("Active Customer")});
    db::exec(conn(), s("INSERT INTO Customer (Name, Inactive) VALUES (?, 1)"), {s("Former Customer")});

    for (const CommandCase& c : kCommands) {
        if (c.then == Then::Special)
            continue;
        SCOPED_TRACE(label(c));
        reporttest::closeWindows();
        db::exec(conn(), s("DELETE FROM UserPermission"));

        // Without the permission: the command's refusal, or the listing's, and nothing opens.
        MessageRecorder messages;
        choose(m_main, c);
        if (c.refusal) {
            expectRefusal(messages, *c.refusal);
        } else if (c.then == Then::Listing) {
            expectRefusal(messages, kViewReport);
        } else {
            EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
        }
        if (c.refusal || c.then == Then::Listing) {
            EXPECT_EQ(toolkit::openWindowCount(), 0);
            EXPECT_EQ(reporttest::viewer(), nullptr);
            if (c.then == Then::Window)
                EXPECT_EQ(windowsCaptioned(s(c.target)), 0);
            reporttest::closeWindows();
            messages.clear();
            WindowTest::grant(m_userId, s(c.permission ? c.permission : c.listingPermission));
            choose(m_main, c);
            EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
        }

        // Allowed: its window, opened once however often it is chosen, or its report.
        if (c.then == Then::Window) {
            EXPECT_EQ(windowsCaptioned(s(c.target)), 1);
            choose(m_main, c);
            EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
            EXPECT_EQ(windowsCaptioned(s(c.target)), 1);
            EXPECT_EQ(toolkit::openWindowCount(), 1);
        } else {
            const auto shown = reporttest::shownReport();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->name(), s(c.target));
            if (c.command == &app::MDI::CustomerListing_Click)
                EXPECT_EQ(shown->rows().size(), 2);
            if (c.command == &app::MDI::CustomerListingActive_Click)
                EXPECT_EQ(shown->rows().size(), 1);
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// Log Off closes the open windows and goes back to the logged-out state with the login window;
// the rebuild refuses before it asks; the upload runs at once, asking nothing.
TEST_P(MdiCommandsTest, LogOffTheRebuildAndTheUploadAsTabled)
{
    m_main->show();
    m_main->setLoggedIn(true);
    int logins = 0;
    MainMod::SetLoginWindowOpener([&logins] { ++logins; });
    m_main->entry(s("About"))->trigger();
    ASSERT_EQ(toolkit::openWindowCount(), 1);
    m_main->entry(s("LogOff"))->trigger();
    MainMod::SetLoginWindowOpener({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(toolkit::openWindowCount(), 0);
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(m_main->entry(s("OrderEntry"))->isEnabled());
    EXPECT_TRUE(m_main->Exit()->isEnabled());
    m_main->setLoggedIn(true);

    MessageRecorder messages;
    m_main->RebuildInventoryNumbers_Click();
    expectRefusal(messages, kScreen);
    WindowTest::grant(m_userId, s("Rebuild Inventory Numbers"));
    messages.clear();
    messages.answerNext(toolkit::Answer::No);
    m_main->RebuildInventoryNumbers_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Confirmation"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);

    // Without upload settings the upload says where it stopped: no refusal and no question.
    QTemporaryDir programFolder;
    MainMod::SetProgramFolder(programFolder.path());
    messages.clear();
    m_main->UploadDatabase_Click();
    MainMod::SetProgramFolder({});
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Upload Database"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::Ok);
    EXPECT_EQ(toolkit::openWindowCount(), 0);
}

// Exit closes the program's connection and ends through the replaceable exit function,
// asking nothing, with a window open.
TEST_P(MdiCommandsTest, ExitEndsAtOnceThroughTheExitFunction)
{
    m_main->show();
    MainMod::g_Connection = database().openSecond(s("exiting"));
    QList<int> exits;
    MainMod::SetExitFunction([&exits](int code) { exits << code; });
    m_main->entry(s("About"))->trigger();
    MessageRecorder messages;
    m_main->entry(s("Exit"))->trigger();
    MainMod::SetExitFunction({});
    EXPECT_EQ(exits, QList<int> {0});
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(MainMod::g_Connection.isOpen());
    MainMod::g_Connection = conn();
}

// A command whose window is open behind another brings it forward; no second one opens.
TEST_P(MdiCommandsTest, ACommandBringsItsOpenWindowForward)
{
    m_main->show();
    QApplication::setActiveWindow(m_main);
    m_main->VendorEntry_Click();
    QMdiSubWindow* vendors = m_main->mdiArea()->activeSubWindow();
    ASSERT_TRUE(vendors);
    m_main->LocationEntry_Click();
    ASSERT_NE(m_main->mdiArea()->activeSubWindow(), vendors);

    MessageRecorder messages;
    m_main->VendorEntry_Click();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(m_main->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(m_main->mdiArea()->activeSubWindow(), vendors);
    EXPECT_EQ(m_main->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), vendors);
}

// Closing a window gives the focus back to the window the user was in before it (the one that
// opened it), not to whichever window was opened first.
TEST_P(MdiCommandsTest, ClosingAWindowReturnsToTheOneUsedBeforeIt)
{
    MainMod::g_UserType = QStringLiteral("Admin");
    m_main->show();
    QApplication::setActiveWindow(m_main);
    m_main->VendorEntry_Click();
    m_main->LocationEntry_Click();
    QMdiSubWindow* locations = m_main->mdiArea()->activeSubWindow();
    m_main->StateEntry_Click();
    QMdiSubWindow* states = m_main->mdiArea()->activeSubWindow();
    ASSERT_NE(states, locations);

    states->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_main->mdiArea()->activeSubWindow(), locations);
}

// Every date picker of the navigators shows its whole date, the widest one included, also in
// a desktop font larger than the toolkit's own.
TEST_P(MdiCommandsTest, TheNavigatorsDatePickersShowTheWholeDate)
{
    MainMod::g_UserType = QStringLiteral("Admin");
    QFont large = m_main->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    m_main->setFont(large);
    m_main->show();
    const QList<void (app::MDI::*)()> navigators = {&app::MDI::OrderNavigator_Click, &app::MDI::mnuProductionNavigator_Click,
                                               &app::MDI::ShipmentNavigator_Click, &app::MDI::InvoiceNavigator_Click,
                                               &app::MDI::PurchaseOrderNavigator_Click};
    int pickers = 0;
    for (auto command : navigators) {
        (m_main->*command)();
        ASSERT_FALSE(m_main->mdiArea()->subWindowList().isEmpty());
        QMdiSubWindow* sub = m_main->mdiArea()->subWindowList().last();
        for (QDateEdit* picker : sub->widget()->findChildren<QDateEdit*>()) {
            SCOPED_TRACE((sub->windowTitle() + QLatin1Char(' ') + picker->objectName()).toStdString());
            ++pickers;
            picker->setDate(QDate(2024, 12, 28));
            auto* edit = picker->findChild<QLineEdit*>();
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit->text(), QStringLiteral("12/28/2024"));
            // The line edit keeps two pixels at each side of its text and one for the cursor.
            EXPECT_GE(edit->contentsRect().width() - 5, edit->fontMetrics().horizontalAdvance(edit->text()))
                << "the picker is " << picker->width() << " pixels wide";
            // Grown, it covers no other control and stays inside its frame.
            QWidget* frame = picker->parentWidget();
            EXPECT_TRUE(frame->rect().contains(picker->geometry()));
            for (QWidget* other : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != picker && !other->isHidden() && !qobject_cast<QGroupBox*>(other))
                    EXPECT_FALSE(other->geometry().intersects(picker->geometry())) << other->objectName().toStdString() << " " << other->metaObject()->className() << " " << other->geometry().x() << "," << other->geometry().y() << " " << other->width() << "x" << other->height() << " picker " << picker->x() << "," << picker->y() << " " << picker->width() << "x" << picker->height() << " " << (qobject_cast<QLabel*>(other) ? qobject_cast<QLabel*>(other)->text().toStdString() : "");
        }
    }
    EXPECT_EQ(pickers, 10);
}

// Every window a command opens shows whole inside its frame, in the toolkit's font and in a
// larger desktop font, with the longest names its lists hold: no box is cut off by a window
// sized before its lists were filled or its boxes took their width.
TEST_P(MdiCommandsTest, EveryWindowFitsItsFrame)
{
    MainMod::g_UserType = QStringLiteral("Admin");
    const QString longest = s("Northern Industrial Fasteners & Supply Company Ltd");
    insertRow(s("Customer"), {{"Name", longest}, {"Inactive", 0}});
    insertRow(s("Vendor"), {{"Name", longest}, {"Inactive", 0}});
    insertRow(s("Location"), {{"Name", longest}});
    insertRow(s("Item"), {{"Name", longest}, {"Inactive", 0}});
    db::exec(conn(), s("INSERT INTO PaymentType (PaymentType) VALUES (?)"), {longest});
    m_main->show();
    QFont large = m_main->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    for (const QFont& font : {m_main->font(), large}) {
        m_main->setFont(font);
        for (const CommandCase& c : kCommands) {
            if (c.then != Then::Window)
                continue;
            SCOPED_TRACE(label(c) + (font == large ? " in the larger font" : ""));
            reporttest::closeWindows();
            choose(m_main, c);
            QCoreApplication::processEvents();
            ASSERT_FALSE(m_main->mdiArea()->subWindowList().isEmpty());
            QMdiSubWindow* sub = m_main->mdiArea()->subWindowList().last();
            QWidget* window = sub->widget();
            EXPECT_TRUE(sub->contentsRect().contains(window->geometry()))
                << "the window lies at " << window->x() << "," << window->y() << " " << window->width() << "x"
                << window->height() << " in a frame of " << sub->width() << "x" << sub->height();
            EXPECT_GE(window->width(), window->minimumWidth());
            EXPECT_GE(window->height(), window->minimumHeight());
            // ORDERMGMT_WINDOW_SHOTS names a folder that takes a picture of each window as it
            // opens, to compare the windows before and after a change of their code.
            const QString shots = qEnvironmentVariable("ORDERMGMT_WINDOW_SHOTS");
            if (!shots.isEmpty() && font != large) {
                const QString name = s("%1-%2")
                                         .arg(QString::fromLatin1(c.target).replace(QLatin1Char('/'), QLatin1Char('_')),
                                              engine() == db::Engine::SQLite ? s("sqlite") : s("pg"));
                sub->grab().save(QDir(shots).filePath(name + s(".png")));
                int tabs = 0;
                for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
                    ++tabs;
                    for (int page = 1; page < pages->count(); ++page) {
                        pages->setCurrentIndex(page);
                        sub->grab().save(QDir(shots).filePath(s("%1-tabs%2-page%3.png").arg(name).arg(tabs).arg(page)));
                    }
                    pages->setCurrentIndex(0);
                }
            }
        }
    }
    reporttest::closeWindows();
}

INSTANTIATE_DB_TEST(MdiCommandsTest);

namespace {

class CommandFinderTest : public MdiCommandsTest {
protected:
    app::frmCommandFinder* finder() const { return m_main->findChild<app::frmCommandFinder*>(); }
};

// Every command once: the 46 entries of the menu tree that run a command and the 28 that no
// menu reaches; the menu tree keeps its 62 entries.
TEST_P(CommandFinderTest, ListsEveryCommandOnceAndLeavesTheMenusAlone)
{
    const QList<app::MDI::Command>& commands = app::MDI::commands();
    QSet<QString> names;
    QList<void (app::MDI::*)()> seen;
    for (const app::MDI::Command& c : commands) {
        names.insert(c.name);
        EXPECT_FALSE(seen.contains(c.slot)) << c.name.toStdString();
        seen.append(c.slot);
    }
    EXPECT_EQ(names.size(), commands.size());
    EXPECT_EQ(commands.size(), 46 + 28);
    EXPECT_EQ(m_main->Controls().size(), 62);
    EXPECT_FALSE(m_main->Controls().contains(m_main->commandFinderAction()));
}

// Ctrl+K only while signed in; typing filters; Enter runs the command with its own
// permission check.
TEST_P(CommandFinderTest, TypingFiltersAndEnterRunsTheCommandWithItsPermissionCheck)
{
    m_main->setLoggedIn(false);
    EXPECT_FALSE(m_main->commandFinderAction()->isEnabled());
    m_main->setLoggedIn(true);
    EXPECT_EQ(m_main->commandFinderAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    m_main->commandFinderAction()->trigger();
    app::frmCommandFinder* w = finder();
    ASSERT_NE(w, nullptr);
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    auto* list = w->findChild<QListWidget*>(QStringLiteral("lstCommands"));
    QTest::keyClicks(box, QStringLiteral("vendor l"));
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            shown << list->item(i)->text();
    EXPECT_EQ(shown, QStringList {QStringLiteral("Vendor Listing")});

    testsupport::MessageRecorder messages;
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finder(), nullptr);
    // The clerk lacks "Vendor Listing Report": refused as the menu command refuses.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("permission"), Qt::CaseInsensitive))
        << messages.last().text.toStdString();
}

// The first command of what is typed, and the window Enter opens. Among the commands whose own
// caption holds every typed word: a caption that starts with the words first, then entry
// windows before other windows and those before listings and reports, then the shorter
// caption; the commands that hold a word only in their menu path follow, in menu order. A word
// of four letters or more may have a letter missing, extra, wrong or swapped with the next;
// such commands come after those that hold the words as typed.
TEST_P(CommandFinderTest, TheFirstCommandOfWhatIsTypedIsTheOneEnterOpens)
{
    struct Case {
        const char* typed;
        const char* first;   // empty: nothing is shown
        const char* window;  // the class of the window Enter opens; empty: not looked at
    };
    const Case cases[] = {
        {"location", "Location Entry", "parties::frmLocationEntry"},  // before Location Listing
        {"customer", "Administrative > Customer Entry", "parties::frmCustomerEntry"},
        {"shipment navigator", "Shipments > Shipment Navgator", "shipping::frmShipmentNavigator"},  // the menu's spelling
        {"locaton", "Location Entry", "parties::frmLocationEntry"},                      // a letter missing
        {"custommer entry", "Administrative > Customer Entry", "parties::frmCustomerEntry"},  // one too many
        {"vendir", "Vendor Entry", ""},                                         // a wrong letter
        {"ivnentory adj", "Inventory Adjustment", ""},                          // two letters swapped
        {"navigator", "Item Navigator", ""},  // windows alike: the shorter; "Navgator" only by a slip
        {"order", "Orders > Order Entry", ""},  // an entry window before the shorter "Order" report
        {"inventory", "Inventory Adjustment", ""},
        {"labels", "Reports > Inventory > Shipment BC Labels", ""},  // reports alike: the shorter
        {"purchase order ent", "Purchase Order Entry", ""},
        {"order entry", "Orders > Order Entry", ""},  // starts with the words: before Purchase Order Entry
        {"reports sales", "Reports > Orders > Sales Order Back Order", ""},  // only through the path: menu order
        {"ITEM nav", "Item Navigator", ""},
        {"itm", "", ""},  // a word of three letters is taken as typed
    };
    m_main->setLoggedIn(true);
    grant("Customer Entry");
    grant("Shipment Navigator");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        toolkit::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main->commandFinderAction()->trigger();
        app::frmCommandFinder* w = finder();
        ASSERT_NE(w, nullptr);
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtFind"));
        auto* list = w->findChild<QListWidget*>(QStringLiteral("lstCommands"));
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QString firstShown;
        for (int i = 0; i < list->count() && firstShown.isEmpty(); ++i)
            if (!list->item(i)->isHidden())
                firstShown = list->item(i)->text();
        EXPECT_EQ(firstShown, QString::fromLatin1(c.first));
        EXPECT_EQ(list->currentItem() && !list->currentItem()->isHidden() ? list->currentItem()->text() : QString(),
                  QString::fromLatin1(c.first))
            << "Enter runs the first";
        if (!*c.window) {
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        MessageRecorder messages;
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(finder(), nullptr);
        EXPECT_TRUE(messages.empty());
        const QList<QMdiSubWindow*> opened = m_main->mdiArea()->subWindowList();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_STREQ(opened.first()->widget()->metaObject()->className(), c.window);
    }
    toolkit::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db::exec(conn(), QStringLiteral("DELETE FROM UserPermission"));

    // Enter on "purchase order ent" asks the purchase order entry's permission (the labels'
    // window would open without one).
    m_main->commandFinderAction()->trigger();
    auto* box = finder()->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    QTest::keyClicks(box, QStringLiteral("purchase order ent"));
    MessageRecorder messages;
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to view this screen."));
    EXPECT_EQ(m_main->mdiArea()->subWindowList().size(), 0);
}

INSTANTIATE_DB_TEST(CommandFinderTest);

}  // namespace
