// From a new item entered with its vendor in the item window to a received purchase order,
// through the windows alone.
#include "EntryFixture.h"

#include "inventory/frmItemEntry.h"

#include <QCheckBox>

using namespace purchasetest;

class ItemVendorRoadTest : public EntryFixture {};

TEST_P(ItemVendorRoadTest, AnItemSavedWithItsVendorIsOfferedByThePurchaseOrderWindowAndReceived)
{
    auto* items = shell::openWindow<frmItemEntry>();
    ASSERT_TRUE(items);
    const auto itemBox = [items](const char* name) { return items->findChild<QLineEdit*>(QLatin1String(name)); };
    const auto itemList = [items](const char* name) { return items->findChild<shell::IdCombo*>(QLatin1String(name)); };
    itemBox("txtItem")->setText(s("Fresh Crate"));
    itemBox("txtCubes")->setText(s("2"));
    itemBox("txtWeight")->setText(s("3"));
    ASSERT_TRUE(itemList("cmbVendor")->selectText(s("Bolt Co")));
    itemBox("txtVendorPart")->setText(s("FC-1"));
    itemBox("txtVendorCost")->setText(s("7.5"));
    items->findChild<QCheckBox*>(QStringLiteral("chkPreferredVendor"))->setChecked(true);
    QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("btnAddVendor")), Qt::LeftButton);
    QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    const qint64 crate = db::toId(db::scalar(conn(), s("SELECT ID FROM Item WHERE Name = 'Fresh Crate'")));
    ASSERT_GT(crate, 0);
    items->Unload();

    pickVendor(s("Bolt Co"));
    EXPECT_TRUE(entries("cmbItem").contains(s("Fresh Crate")));
    pickVendor(s("Acme Supply"));
    EXPECT_FALSE(entries("cmbItem").contains(s("Fresh Crate"))) << "only the item's own vendor offers it";

    pickVendor(s("Bolt Co"));
    pickLocation(s("Main Warehouse"));
    chooseItem(s("Fresh Crate"));
    EXPECT_EQ(text("txtPriceEach"), s("7.5"));
    EXPECT_EQ(text("txtVendorPartNumber"), s("FC-1"));
    EXPECT_EQ(text("txtCubesEach"), s("2"));
    EXPECT_EQ(text("txtWeightEach"), s("3"));
    box("txtQty")->setText(s("4"));
    click("btnInsert");
    click("btnReceive");
    messages.answerNext(shell::Answer::Yes);  // landed cost
    click("btnSave");
    EXPECT_FALSE(window()) << "saved and closed";
    EXPECT_EQ(counters(crate, home), s("4/0"));
    EXPECT_DOUBLE_EQ(db::toNumber(db::scalar(conn(), s("SELECT LandedCost FROM Item WHERE ID = ?"), {crate})), 7.5);
}

INSTANTIATE_DB_TEST(ItemVendorRoadTest);
