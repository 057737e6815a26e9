// The main window's purchasing commands: each asks its permission, then opens its window.
#include "purchasing/frmPurchaseOrderEntry.h"
#include "purchasing/frmPurchaseOrderNavigator.h"
#include "app/MDI.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/MainWindowTest.h"

using testsupport::s;

// An empty subclass gives these tests a suite name of their own, which INSTANTIATE_DB_TEST needs;
// m_main, m_userId and grant() are inherited.
class PurchaseCommandsTest : public testsupport::MainWindowTest {};

TEST_P(PurchaseCommandsTest, EachCommandAsksItsPermissionThenOpensItsWindow)
{
    testsupport::MessageRecorder messages;
    m_main->PurchaseOrderEntry_Click();
    m_main->PurchaseOrderNavigator_Click();
    // Checked before the grants, because a window opened by a refused command would also satisfy
    // the checks at the end.
    EXPECT_FALSE(toolkit::findWindow<purchasing::frmPurchaseOrderEntry>());
    EXPECT_FALSE(toolkit::findWindow<purchasing::frmPurchaseOrderNavigator>());
    ASSERT_EQ(messages.count(), 2);
    for (const auto& m : messages.messages()) {
        EXPECT_EQ(m.text, s("You do not have permission to view this screen."));
        EXPECT_EQ(m.title, s("Invalid Permission"));
    }

    // The same main window is used after the grants, so a permission answer remembered from the
    // first clicks would fail here.
    grant(m_userId, s("Purchase Order Entry"));
    grant(m_userId, s("Purchase Order Navigator"));
    m_main->PurchaseOrderEntry_Click();
    m_main->PurchaseOrderNavigator_Click();
    EXPECT_TRUE(toolkit::findWindow<purchasing::frmPurchaseOrderEntry>());
    EXPECT_TRUE(toolkit::findWindow<purchasing::frmPurchaseOrderNavigator>());
    // Still the two refusals.
    EXPECT_EQ(messages.count(), 2);
}

INSTANTIATE_DB_TEST(PurchaseCommandsTest);
