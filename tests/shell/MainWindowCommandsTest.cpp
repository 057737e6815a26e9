// Every command of the main window, the 46 of the menu and the 28 that no menu reaches, for a
// signed-in "User" without grants: the refusal it gives and that nothing opens, or the window
// it opens (by caption, once however often it is chosen), or the listing's own refusal; then,
// with the permission granted, what it opens.
#include "reports/ReportTestSupport.h"
#include "shell/MDI.h"
#include "shell/MainMod.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTemporaryDir>

using testsupport::MessageRecorder;
using testsupport::s;

namespace {

// The sales analysis request windows are built on other branches; their rows are checked
// once their windows are part of the program.
#if __has_include("reports/frmSalesByCustomer.h") && __has_include("reports/frmSalesByItemOnly.h") && \
    __has_include("reports/frmSalesByRep.h") && __has_include("reports/frmSalesByCustomerLocation.h") && \
    __has_include("reports/frmSalesByItemMonthReport.h") && __has_include("reports/frmSalesOrderSummaryReport.h") && \
    __has_include("reports/frmSalesByItem.h")
constexpr bool kSalesAnalysesPresent = true;
#else
// The rows stay in the table either way, which keeps its count at 74; with false, the loop over
// the table passes over those marked salesAnalysis.
constexpr bool kSalesAnalysesPresent = false;
#endif

// The refusals are compared word for word, and the rows point to these two strings, so a changed
// wording is corrected in one place.
const QString kScreen = s("You do not have permission to view this screen.");
const QString kViewReport = s("You do not have permission to view this report.");

// Selects the checks a row gets: Window rows are checked by caption and window count, Listing and
// Report rows by the previewed report, and Special rows are passed over in the loop.
enum class Then {
    Window,   // opens the window of that caption
    Listing,  // runs a listing that asks its own permission (view report refusal)
    Report,   // previews a report at once (the command holds the check)
    Special,  // Log Off, Exit, the rebuild and the upload: tested on their own below
};

// One row of the table. A row names at most one permission: either permission together with
// refusal, when the command itself asks, or listingPermission, when the listing does. A row with
// neither must open its window at the first try.
struct CommandCase {
    const char* entry;  // the menu entry's name, or nullptr for a command no menu reaches
    void (MDI::*command)();
    const char* permission;  // asked by the command itself; nullptr: none
    // Also decides the course of the test: when set, the first try must be refused with this text
    // and a second try follows after the grant.
    const QString* refusal;  // its refusal text
    Then then;
    // Compared exactly, so double spaces count, as in "Shipping Method  Entry".
    const char* target;             // the caption of the window, or the report definition
    const char* listingPermission;  // what a listing asks
    // The default lets the other rows leave the field out.
    bool salesAnalysis = false;
};

// A new command needs a row here as well as new totals in the test, which expects 46 rows with an
// entry name and 28 with nullptr. Several rows may share a permission, such as "Item Entry", and a
// caption may serve two commands, as "Item History Report" does.
const CommandCase kCommands[] = {
    // ---- The menu, in menu order ----
    {"CompanyInfo", &MDI::CompanyInfo_Click, "Company Info", &kScreen, Then::Window, "Setup", nullptr},
    {"LogOff", &MDI::LogOff_Click, nullptr, nullptr, Then::Special, nullptr, nullptr},
    {"Exit", &MDI::Exit_Click, nullptr, nullptr, Then::Special, nullptr, nullptr},
    {"OrderNavigator", &MDI::OrderNavigator_Click, "Order Navigator", &kViewReport, Then::Window, "Order Navigator", nullptr},
    {"OrderEntry", &MDI::OrderEntry_Click, "Order Entry", &kScreen, Then::Window, "Order Entry", nullptr},
    {"mnuProductionNavigator", &MDI::mnuProductionNavigator_Click, "Production Navigator", &kScreen, Then::Window,
     "Production Navigator", nullptr},
    {"ShipmentNavigator", &MDI::ShipmentNavigator_Click, "Shipment Navigator", &kScreen, Then::Window,
     "Shipment Navigator", nullptr},
    {"ShipmentEntry", &MDI::ShipmentEntry_Click, "Shipment Entry", &kScreen, Then::Window, "Shipment Entry", nullptr},
    {"InvoiceNavigator", &MDI::InvoiceNavigator_Click, "Invoice Navigator", &kScreen, Then::Window, "Invoice Navigator",
     nullptr},
    {"mnuQBSync", &MDI::mnuQBSync_Click, "QB Sync", &kScreen, Then::Window, "Quickbooks Sync", nullptr},
    {"CustomerEntry", &MDI::CustomerEntry_Click, "Customer Entry", &kScreen, Then::Window, "Customer Entry/Edit", nullptr},
    {"ItemEntry", &MDI::ItemEntry_Click, "Item Entry", &kScreen, Then::Window, "Item Entry/Edit", nullptr},
    {"mnuItemStatusEntry", &MDI::mnuItemStatusEntry_Click, "Item Entry", &kScreen, Then::Window, "Item Status Entry/Edit",
     nullptr},
    {"ShipMethodEntry", &MDI::ShipMethodEntry_Click, "Ship Method Entry", &kScreen, Then::Window, "Shipping Method  Entry",
     nullptr},
    {"StateEntry", &MDI::StateEntry_Click, "State Entry", &kScreen, Then::Window, "State Entry", nullptr},
    {"TermsEntry", &MDI::TermsEntry_Click, "Terms Entry", &kScreen, Then::Window, "Terms Entry/Edit", nullptr},
    {"UserEntry", &MDI::UserEntry_Click, "User Entry", &kScreen, Then::Window, "User Entry/Edit", nullptr},
    {"SalesOrder", &MDI::SalesOrder_Click, "Order Report", &kScreen, Then::Window, "Order Report", nullptr},
    {"SalesOrderBO", &MDI::SalesOrderBO_Click, nullptr, nullptr, Then::Window, "Sales Order Back Order Report", nullptr},
    {"PickTicket", &MDI::PickTicket_Click, nullptr, nullptr, Then::Window, "Pick Ticket Report", nullptr},
    {"mnuProductionDetail", &MDI::mnuProductionDetail_Click, "Production Detail Report", &kScreen, Then::Window,
     "Production Detail  Report", nullptr},
    {"PackingSlip", &MDI::PackingSlip_Click, "Packing Slip Report", &kScreen, Then::Window, "Packing Slip Report", nullptr},
    {"mnuBillofLading", &MDI::mnuBillofLading_Click, "Bill of Lading Report", &kScreen, Then::Window,
     "Bill of Lading Report", nullptr},
    {"Invoice", &MDI::Invoice_Click, nullptr, nullptr, Then::Window, "Invoice Report", nullptr},
    {"OpenInvoices", &MDI::OpenInvoices_Click, nullptr, nullptr, Then::Window, "Open Invoices Report", nullptr},
    {"Statements", &MDI::Statements_Click, nullptr, nullptr, Then::Window, "Customer Statements", nullptr},
    {"POReport", &MDI::POReport_Click, nullptr, nullptr, Then::Window, "Purchase Order Report", nullptr},
    {"POReceiptReport", &MDI::POReceiptReport_Click, nullptr, nullptr, Then::Window, "Print Purchase Order Receipt",
     nullptr},
    {"ItemPriceList", &MDI::ItemPriceList_Click, "Item Price List Report", &kViewReport, Then::Window,
     "Item Price List Report", nullptr},
    {"ItemListing", &MDI::ItemListing_Click, "Item Detail Report", &kViewReport, Then::Report, "crptItemDetailReport",
     nullptr},
    {"AvailableInventory", &MDI::AvailableInventory_Click, "Available Inventory Report", &kViewReport, Then::Window,
     "Available Inventory Report", nullptr},
    {"ReorderReport", &MDI::ReorderReport_Click, nullptr, nullptr, Then::Window, "Inventory Reorder Report", nullptr},
    {"ItemHistoryReport", &MDI::ItemHistoryReport_Click, "Item History Report", &kViewReport, Then::Window,
     "Item History Report", nullptr},
    {"InventoryTags", &MDI::InventoryTags_Click, nullptr, nullptr, Then::Window, "Item Showroom Barcode Labels", nullptr},
    {"KitBCTags", &MDI::KitBCTags_Click, nullptr, nullptr, Then::Window, "Kit Barcode Labels", nullptr},
    {"POBCLabels", &MDI::POBCLabels_Click, nullptr, nullptr, Then::Window, "PO Barcode Labels", nullptr},
    {"ShipmentBCLabels", &MDI::ShipmentBCLabels_Click, nullptr, nullptr, Then::Window, "Shipment Barcode Labels", nullptr},
    {"BoxLabel", &MDI::BoxLabel_Click, nullptr, nullptr, Then::Window, "Item Inventory Tag Report", nullptr},
    {"SalesByCustomer", &MDI::SalesByCustomer_Click, nullptr, nullptr, Then::Window, "Sales By Customer Report", nullptr,
     true},
    {"SalesByItemOnly", &MDI::SalesByItemOnly_Click, nullptr, nullptr, Then::Window, "Sales By Item Only Report", nullptr,
     true},
    {"SalesByRep", &MDI::SalesByRep_Click, nullptr, nullptr, Then::Window, "Sales By Rep Report", nullptr, true},
    {"CustomerListing", &MDI::CustomerListing_Click, nullptr, nullptr, Then::Listing, "crptCustomerListing",
     "Customer Listing Report"},
    {"CustomerListingActive", &MDI::CustomerListingActive_Click, nullptr, nullptr, Then::Listing, "crptCustomerListing",
     "Customer Listing Report"},
    {"CustomerContact", &MDI::CustomerContact_Click, nullptr, nullptr, Then::Listing, "crptCustomerContact",
     "Customer Listing Report"},
    {"SalesRepListing", &MDI::SalesRepListing_Click, nullptr, nullptr, Then::Listing, "crptSalesRepListing",
     "Sales Rep Listing Report"},
    {"About", &MDI::About_Click, nullptr, nullptr, Then::Window, "About Screen", nullptr},

    // ---- The commands that no menu reaches ----
    {nullptr, &MDI::CategoryEntry_Click, nullptr, nullptr, Then::Window, "Category Entry", nullptr},
    {nullptr, &MDI::CategoryListing_Click, nullptr, nullptr, Then::Listing, "crptCategoryListing",
     "Category Listing Report"},
    {nullptr, &MDI::CustomerPriceHistory_Click, nullptr, nullptr, Then::Window, "Customer Price History", nullptr},
    {nullptr, &MDI::DBMaint_Click, nullptr, nullptr, Then::Window, "Database Maintenance", nullptr},
    {nullptr, &MDI::ItemHistory_Click, nullptr, nullptr, Then::Window, "Item History Report", nullptr},
    {nullptr, &MDI::ItemNavigator_Click, "Item Navigator", &kScreen, Then::Window, "Item Navigator", nullptr},
    {nullptr, &MDI::KitEntry_Click, "Item Entry", &kScreen, Then::Window, "Kit Entry/Edit", nullptr},
    {nullptr, &MDI::LocationListing_Click, nullptr, nullptr, Then::Listing, "crptLocationListing",
     "Location Listing Report"},
    {nullptr, &MDI::RebuildInventoryNumbers_Click, "Rebuild Inventory Numbers", &kScreen, Then::Special, nullptr, nullptr},
    {nullptr, &MDI::PaymentMethodEntry_Click, nullptr, nullptr, Then::Window, "Payment Method  Entry", nullptr},
    {nullptr, &MDI::ProductCategoryForContainerEntry_Click, nullptr, nullptr, Then::Window,
     "Product Category for Container  Entry", nullptr},
    {nullptr, &MDI::PurchaseOrderEntry_Click, "Purchase Order Entry", &kScreen, Then::Window,
     "Purchase Order Entry/Receipt", nullptr},
    {nullptr, &MDI::PurchaseOrderNavigator_Click, "Purchase Order Navigator", &kScreen, Then::Window,
     "Purchase Order Navigator", nullptr},
    {nullptr, &MDI::ReceivePayment_Click, "Receive Payment", &kScreen, Then::Window, "Receive Payment", nullptr},
    {nullptr, &MDI::SalesByCustomerLocation_Click, nullptr, nullptr, Then::Window, "Sales By Customer and Location Report",
     nullptr, true},
    {nullptr, &MDI::SalesByItemMonth_Click, nullptr, nullptr, Then::Window, "Sales By Item and Month Report", nullptr,
     true},
    {nullptr, &MDI::SalesOrderSummary_Click, nullptr, nullptr, Then::Window, "Sales Order Summary Report", nullptr, true},
    {nullptr, &MDI::SalesTypeListing_Click, nullptr, nullptr, Then::Listing, "crptSalesTypeListing",
     "Sales Type Listing Report"},
    {nullptr, &MDI::InventoryAdjustment_Click, "Inventory Adjustment", &kScreen, Then::Window, "Inventory Adjustment",
     nullptr},
    {nullptr, &MDI::SalesByItem_Click, nullptr, nullptr, Then::Window, "Sales By Item Report", nullptr, true},
    {nullptr, &MDI::TermsListing_Click, nullptr, nullptr, Then::Listing, "crptTermsListing", "Terms Listing Report"},
    {nullptr, &MDI::TerritoryEntry_Click, nullptr, nullptr, Then::Window, "Territory  Entry", nullptr},
    {nullptr, &MDI::UploadDatabase_Click, nullptr, nullptr, Then::Special, nullptr, nullptr},
    {nullptr, &MDI::UserPrivilegeListing_Click, nullptr, nullptr, Then::Listing, "crptUserPrivilegeList",
     "User/Privilege Listing Report"},
    {nullptr, &MDI::VendorEntry_Click, nullptr, nullptr, Then::Window, "Vendor Entry/Edit", nullptr},
    {nullptr, &MDI::VendorListing_Click, nullptr, nullptr, Then::Listing, "crptVendorListing", "Vendor Listing Report"},
    {nullptr, &MDI::ZoneEntry_Click, nullptr, nullptr, Then::Window, "Shipping Zone  Entry", nullptr},
    {nullptr, &MDI::LocationEntry_Click, nullptr, nullptr, Then::Window, "Location Entry/Edit", nullptr},
};

// Gives each test a main window in the logged-in state and a signed-in user whose permissions the
// tests grant and revoke. The helpers choose a command from its row and count what it opened.
class MainWindowCommandsTest : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A skip in the base class only ends the base's SetUp, so this one has to stop by itself.
        // m_main then stays null, which the delete in TearDown accepts.
        if (IsSkipped())
            return;
        m_main = new MDI;
        // windowsCaptioned looks for the child windows in this area, so it must be set before a
        // command is chosen.
        shell::setMdiArea(m_main->mdiArea());
        m_main->show();
        QApplication::setActiveWindow(m_main);
        // The menu entries depend on the logged-in state, and triggering a disabled QAction does
        // nothing.
        m_main->setLoggedIn(true);
        m_userId = addUser(s("clerk"));
        signIn(m_userId, s("clerk"));
    }
    void TearDown() override
    {
        // The child windows are closed while the main window that holds their area still exists.
        // Afterwards the shell's pointer to the area is cleared, so that it does not outlive the
        // area.
        reporttest::closeWindows();
        delete m_main;
        shell::setMdiArea(nullptr);
        WindowTest::TearDown();
    }

    // The name a failure message shows for a row.
    static std::string label(const CommandCase& c)
    {
        // Finds the name through the pointer to the member function, because the rows that no menu
        // reaches carry no name of their own.
        for (const MDI::Command& command : MDI::commands())
            if (command.slot == c.command)
                return command.name.toStdString();
        return "(a command missing from the command list)";
    }
    // Chooses the command as the user would: its menu entry, or the command itself.
    void choose(const CommandCase& c)
    {
        if (c.entry) {
            QAction* action = m_main->entry(s(c.entry));
            // A failed ASSERT here leaves only this helper; the calling test records the failure
            // and goes on with its own checks.
            ASSERT_NE(action, nullptr) << c.entry;
            action->trigger();
        } else {
            (m_main->*c.command)();
        }
    }
    // The shown child windows with that caption.
    static int windowsCaptioned(const QString& caption)
    {
        // Hidden sub-windows are not counted, even if they are still in the area's list.
        int n = 0;
        for (QMdiSubWindow* sub : shell::mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget() && sub->widget()->windowTitle() == caption)
                ++n;
        return n;
    }
    static void expectRefusal(const MessageRecorder& messages, const QString& text)
    {
        // Expects this refusal to be the only message, so a command that refuses and then shows
        // something else fails too.
        testsupport::expectOneMessage(messages, text, s("Invalid Permission"), shell::Icon::Exclamation);
    }
    // Clears the grants of every user, not only those of the clerk.
    void revokeAll() const { db::exec(conn(), s("DELETE FROM UserPermission")); }

    MDI* m_main = nullptr;
    qint64 m_userId = 0;
};

TEST_P(MainWindowCommandsTest, EveryCommandRefusesOrOpensAsTabled)
{
    // Checks the table before any command runs: its total, then that each command in the program's
    // list has a row, then the share of menu rows. A command added without a row therefore fails
    // here by name.
    ASSERT_EQ(std::size(kCommands), size_t(46 + 28));
    QList<void (MDI::*)()> tabled;
    // The comparison goes by member function pointer, so a row counts as covering a command even
    // if its other columns are wrong.
    for (const CommandCase& c : kCommands)
        tabled << c.command;
    for (const MDI::Command& command : MDI::commands())
        EXPECT_TRUE(tabled.contains(command.slot)) << command.name.toStdString() << " has no row";
    int menuRows = 0;
    for (const CommandCase& c : kCommands)
        menuRows += c.entry ? 1 : 0;
    EXPECT_EQ(menuRows, 46);

    // One active and one inactive customer, so the two customer listings differ.
    db::exec(conn(), s("INSERT INTO Customer (Name, Inactive) VALUES (?, 0)"), {s("Active Customer")});
    // With these two customers the full listing must show two rows and the active one a single
    // row. Both use the same report definition, so its name alone could not tell them apart.
    db::exec(conn(), s("INSERT INTO Customer (Name, Inactive) VALUES (?, 1)"), {s("Former Customer")});

    bool salesAnalysesLeftOut = false;
    for (const CommandCase& c : kCommands) {
        if (c.then == Then::Special)
            continue;
        if (c.salesAnalysis && !kSalesAnalysesPresent) {
            // Only noted here, so that the remaining rows are still checked before the test
            // reports itself as skipped.
            salesAnalysesLeftOut = true;
            continue;
        }
        SCOPED_TRACE(label(c));
        reporttest::closeWindows();
        // Without this, a grant from an earlier row would let a later one through: ItemEntry,
        // mnuItemStatusEntry and KitEntry all ask for "Item Entry".
        revokeAll();

        // Without the permission: the command's refusal, or the listing's, and nothing opens.
        MessageRecorder messages;
        // The first try, without any grant. Rows that ask for nothing already open their window
        // here, and the block for refused rows is skipped for them.
        choose(c);
        if (c.refusal) {
            expectRefusal(messages, *c.refusal);
        } else if (c.then == Then::Listing) {
            // A listing's refusal is the report text for all Listing rows, so their refusal column
            // stays null.
            expectRefusal(messages, kViewReport);
        } else {
            EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
        }
        if (c.refusal || c.then == Then::Listing) {
            EXPECT_EQ(shell::openWindowCount(), 0);
            // A refused report must not leave an empty preview behind, which the window count
            // alone might not show.
            EXPECT_EQ(reporttest::viewer(), nullptr);
            if (c.then == Then::Window)
                EXPECT_EQ(windowsCaptioned(s(c.target)), 0);
            reporttest::closeWindows();
            messages.clear();
            // Grants the one permission the row names: CustomerEntry gets "Customer Entry" from
            // its own column, CustomerListing gets "Customer Listing Report" from the listing's.
            WindowTest::grant(m_userId, s(c.permission ? c.permission : c.listingPermission));
            // The second try, now permitted, must pass without any message.
            choose(c);
            EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
        }

        // Allowed: its window, opened once however often it is chosen, or its report.
        if (c.then == Then::Window) {
            // Both courses meet here with the window open once, either from the first try of a row
            // without a check or from the second try after the grant.
            EXPECT_EQ(windowsCaptioned(s(c.target)), 1);
            // Choosing it again must bring back the same window. The caption count stays at 1, and
            // the total of 1 also rules out a second window under another caption.
            choose(c);
            EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
            EXPECT_EQ(windowsCaptioned(s(c.target)), 1);
            EXPECT_EQ(shell::openWindowCount(), 1);
        } else {
            // Report and Listing rows both end here. The ASSERT stops the test if no report is
            // shown, since the lines below read from it.
            const auto shown = reporttest::shownReport();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->name(), s(c.target));
            if (c.command == &MDI::CustomerListing_Click)
                EXPECT_EQ(shown->rows().size(), 2);
            if (c.command == &MDI::CustomerListingActive_Click)
                EXPECT_EQ(shown->rows().size(), 1);
        }
        // overrideCursor is null only when every wait cursor that was set has been restored; a
        // leftover one would also carry over into the next row.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // GTEST_SKIP returns from the test at once, so it stands after the loop. A check that failed
    // earlier still makes the test fail rather than count as skipped.
    if (salesAnalysesLeftOut)
        GTEST_SKIP() << "the seven sales analysis commands (Sales By Customer, Sales By Item, Sales By Sales Rep, "
                        "and the commands for sales by customer and location, by item and month, the order summary "
                        "and sales by item detail) were left out: their request windows are not part of the program "
                        "yet; every other row was checked";
}

// Log Off closes the open windows and goes back to the logged-out state with the login window;
// the rebuild refuses before it asks; the upload runs at once, asking nothing.
TEST_P(MainWindowCommandsTest, LogOffTheRebuildAndTheUploadAsTabled)
{
    int logins = 0;
    // The counter takes the place of the login window, so LogOff can be checked without one
    // opening.
    MainMod::SetLoginWindowOpener([&logins] { ++logins; });
    // Opens a window first, so that LogOff has something to close; otherwise the count of 0 below
    // would prove nothing.
    m_main->entry(s("About"))->trigger();
    ASSERT_EQ(shell::openWindowCount(), 1);
    m_main->entry(s("LogOff"))->trigger();
    // Takes the opener away again, because the lambda refers to a local variable of this test.
    MainMod::SetLoginWindowOpener({});
    // No event loop runs in the test, so deletions posted with deleteLater are delivered by hand
    // before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell::openWindowCount(), 0);
    EXPECT_EQ(logins, 1);
    // Logged out, a working command is disabled while Exit stays available.
    EXPECT_FALSE(m_main->entry(s("OrderEntry"))->isEnabled());
    EXPECT_TRUE(m_main->Exit()->isEnabled());
    m_main->setLoggedIn(true);

    MessageRecorder messages;
    m_main->RebuildInventoryNumbers_Click();
    // Exactly one message, the refusal: the confirmation must not be asked of a user who may not
    // rebuild.
    expectRefusal(messages, kScreen);
    WindowTest::grant(m_userId, s("Rebuild Inventory Numbers"));
    messages.clear();
    // The answer is queued before the command runs, because the question is asked and answered
    // within the call. With No, the question remains the only message.
    messages.answerNext(shell::Answer::No);
    m_main->RebuildInventoryNumbers_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Confirmation"));
    EXPECT_EQ(messages.last().buttons, shell::Buttons::YesNo);

    // Without upload settings the upload says where it stopped: no refusal and no question.
    QTemporaryDir programFolder;
    // A fresh temporary folder is empty, so the upload finds no settings there whatever the
    // machine running the test holds.
    MainMod::SetProgramFolder(programFolder.path());
    messages.clear();
    m_main->UploadDatabase_Click();
    MainMod::SetProgramFolder({});
    // One message with only an Ok button, so the upload was reported and not asked about. The
    // clerk has no grant for it, and no refusal appears.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Upload Database"));
    EXPECT_EQ(messages.last().buttons, shell::Buttons::Ok);
    EXPECT_EQ(shell::openWindowCount(), 0);
}

// Exit closes the program's connection and ends through the replaceable exit function,
// asking nothing, with a window open.
TEST_P(MainWindowCommandsTest, ExitEndsAtOnceThroughTheExitFunction)
{
    // Exit closes the program's connection, so it gets a second one here; closing the test's own
    // would take the database away from the rest of the test and its cleanup.
    MainMod::g_Connection = database().openSecond(s("exiting"));
    QList<int> exits;
    // The real exit would end the test program. The replacement notes the code and returns, which
    // lets the test look at the state Exit leaves.
    MainMod::SetExitFunction([&exits](int code) { exits << code; });
    m_main->entry(s("About"))->trigger();
    MessageRecorder messages;
    m_main->entry(s("Exit"))->trigger();
    // Put back before the checks, since the lambda holds a reference to the local list.
    MainMod::SetExitFunction({});
    // One element means the exit function ran once, and the 0 is the code it was given.
    EXPECT_EQ(exits, QList<int> {0});
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(MainMod::g_Connection.isOpen());
    // The program's connection was closed by Exit; from here on it is the test's own again.
    MainMod::g_Connection = conn();
}

// Tests written with TEST_P run only for the parameters an instantiation supplies, so without this
// line none of the tests above would run.
INSTANTIATE_DB_TEST(MainWindowCommandsTest);

}  // namespace
