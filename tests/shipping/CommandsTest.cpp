// The main window's shipping commands: each opens its window only for a user granted its
// permission, and refuses the others with the screen refusal.
#include "ShippingFixture.h"

#include "app/MDI.h"
#include "shipping/frmInvoiceNavigator.h"
#include "shipping/frmReceivePayment.h"
#include "shipping/frmShipmentNavigator.h"

using namespace shippingtest;

class ShippingCommandsTest : public ShippingFixture {};

TEST_P(ShippingCommandsTest, EachCommandAsksItsPermissionBeforeItOpensItsWindow)
{
    const struct {
        void (app::MDI::*command)();
        const char* permission;
        std::function<bool()> open;
    } cases[] = {
        {&app::MDI::ShipmentEntry_Click, "Shipment Entry", [] { return toolkit::findWindow<shipping::frmShipmentEntry>() != nullptr; }},
        {&app::MDI::ShipmentNavigator_Click, "Shipment Navigator", [] { return toolkit::findWindow<shipping::frmShipmentNavigator>() != nullptr; }},
        {&app::MDI::InvoiceNavigator_Click, "Invoice Navigator", [] { return toolkit::findWindow<shipping::frmInvoiceNavigator>() != nullptr; }},
        {&app::MDI::ReceivePayment_Click, "Receive Payment", [] { return toolkit::findWindow<shipping::frmReceivePayment>() != nullptr; }},
    };
    app::MDI main;
    toolkit::setMdiArea(main.mdiArea());
    const qint64 clerk = addUser(s("clerk"));
    signIn(clerk, s("clerk"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.permission);
        messages.clear();
        (main.*c.command)();
        testsupport::expectOneMessage(messages, s("You do not have permission to view this screen."),
                                      s("Invalid Permission"), toolkit::Icon::Exclamation);
        EXPECT_FALSE(c.open());
        grant(clerk, s(c.permission));
        (main.*c.command)();
        EXPECT_TRUE(c.open());
        EXPECT_EQ(messages.count(), 1);
    }
    toolkit::closeAllWindows();
    toolkit::setMdiArea(nullptr);
}

INSTANTIATE_DB_TEST(ShippingCommandsTest);
