// The main window's commands of the item windows: each asks its permission, shows the screen
// refusal without it, and opens its window with it; the category window asks nothing.
#include "InventoryFixture.h"

#include "inventory/frmCategoryEntry.h"
#include "inventory/frmInventoryAdjustment.h"
#include "inventory/frmItemEntry.h"
#include "inventory/frmItemNavigator.h"
#include "inventory/frmItemStatusEntry.h"
#include "inventory/frmKitEntry.h"
#include "app/MDI.h"

#include <functional>

using namespace inventorytest;

// Calls the main window's click handlers directly from a table that pairs each handler with a
// permission name and a probe looking for the opened window by its type. Each table row runs its
// handler twice against an emptied UserPermission table, first expecting the refusal and then,
// after the grant, the window. The category command follows on its own with no grant at all. The
// toolkit's MDI area must be set before the first command and cleared before the local main window
// goes away.
class InventoryCommandsTest : public InventoryFixture {};

TEST_P(InventoryCommandsTest, EachCommandAsksItsPermissionThenOpensItsWindow)
{
    app::MDI main;
    toolkit::setMdiArea(main.mdiArea());
    signInUserWith({});
    struct Case {
        void (app::MDI::*command)();
        const char* permission;
        std::function<bool()> open;
    };
    const Case cases[] = {
        {&app::MDI::ItemEntry_Click, "Item Entry", [] { return toolkit::findWindow<inventory::frmItemEntry>() != nullptr; }},
        {&app::MDI::mnuItemStatusEntry_Click, "Item Entry", [] { return toolkit::findWindow<inventory::frmItemStatusEntry>() != nullptr; }},
        {&app::MDI::KitEntry_Click, "Item Entry", [] { return toolkit::findWindow<inventory::frmKitEntry>() != nullptr; }},
        {&app::MDI::ItemNavigator_Click, "Item Navigator", [] { return toolkit::findWindow<inventory::frmItemNavigator>() != nullptr; }},
        {&app::MDI::InventoryAdjustment_Click, "Inventory Adjustment", [] { return toolkit::findWindow<inventory::frmInventoryAdjustment>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.permission);
        toolkit::closeAllWindows();
        // The first three rows share "Item Entry", so a grant left from one row would let the next
        // one through and its refusal would never show.
        db::exec(conn(), s("DELETE FROM UserPermission"));
        messages.clear();
        (main.*c.command)();
        testsupport::expectOneMessage(messages, s("You do not have permission to view this screen."), s("Invalid Permission"),
                                      toolkit::Icon::Exclamation);
        EXPECT_FALSE(c.open());
        grant(MainMod::g_UserID, QLatin1String(c.permission));
        (main.*c.command)();
        EXPECT_TRUE(c.open());
    }
    messages.clear();
    db::exec(conn(), s("DELETE FROM UserPermission"));
    main.CategoryEntry_Click();
    EXPECT_TRUE(toolkit::findWindow<inventory::frmCategoryEntry>()) << "no permission asked";
    EXPECT_TRUE(messages.empty());
    toolkit::closeAllWindows();
    // main is destroyed as this scope ends, so the toolkit must not go on holding its MDI area.
    toolkit::setMdiArea(nullptr);
}

INSTANTIATE_DB_TEST(InventoryCommandsTest);
