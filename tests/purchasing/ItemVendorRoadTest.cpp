// From a new item entered with its vendor in the item window to a received purchase order,
// through the windows alone.
#include "EntryFixture.h"

#include "inventory/frmItemEntry.h"

#include <QCheckBox>

using namespace purchasetest;

class ItemVendorRoadTest : public EntryFixture {
protected:
    // "Fresh Crate" entered in the item window (cubes 2, weight 3), bought from Bolt Co as
    // FC-1 at 7.5, preferred, with the item's own vendor when one is given; its ID.
    qint64 enterCrate(const QString& itemVendor = QString())
    {
        auto* items = toolkit::openWindow<inventory::frmItemEntry>();
        EXPECT_TRUE(items);
        if (!items)
            return 0;
        const auto itemBox = [items](const char* name) { return items->findChild<QLineEdit*>(QLatin1String(name)); };
        const auto itemList = [items](const char* name) { return items->findChild<toolkit::IdCombo*>(QLatin1String(name)); };
        itemBox("txtItem")->setText(s("Fresh Crate"));
        itemBox("txtCubes")->setText(s("2"));
        itemBox("txtWeight")->setText(s("3"));
        if (!itemVendor.isEmpty())
            EXPECT_TRUE(itemList("cmbItemVendor")->selectText(itemVendor));
        EXPECT_TRUE(itemList("cmbVendor")->selectText(s("Bolt Co")));
        itemBox("txtVendorPart")->setText(s("FC-1"));
        itemBox("txtVendorCost")->setText(s("7.5"));
        items->findChild<QCheckBox*>(QStringLiteral("chkPreferredVendor"))->setChecked(true);
        QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("btnAddVendor")), Qt::LeftButton);
        QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
        EXPECT_TRUE(messages.empty());
        items->Unload();
        return db::toId(db::scalar(conn(), s("SELECT ID FROM Item WHERE Name = 'Fresh Crate'")));
    }
};

TEST_P(ItemVendorRoadTest, AnItemSavedWithItsVendorIsOfferedByThePurchaseOrderWindowAndReceived)
{
    const qint64 crate = enterCrate();
    ASSERT_GT(crate, 0);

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
    messages.answerNext(toolkit::Answer::Yes);  // landed cost
    click("btnSave");
    EXPECT_FALSE(window()) << "saved and closed";
    EXPECT_EQ(counters(crate, home), s("4/0"));
    EXPECT_DOUBLE_EQ(db::toNumber(db::scalar(conn(), s("SELECT LandedCost FROM Item WHERE ID = ?"), {crate})), 7.5);
}

// A kit on a purchase order brings the members whose own vendor is the order's vendor: the
// item window is where that vendor is chosen.
TEST_P(ItemVendorRoadTest, AKitBringsAnItemWhoseVendorTheItemWindowChose)
{
    const qint64 crate = enterCrate(s("Bolt Co"));
    ASSERT_GT(crate, 0);
    db::exec(conn(), s("INSERT INTO KitItems (KitName, ItemID) VALUES (?, ?)"), {s("Starter Kit"), crate});

    pickVendor(s("Bolt Co"));
    ASSERT_TRUE(list("cmbKit")->selectText(s("Starter Kit")));
    box("txtQty")->setText(s("3"));
    click("btnInsert");
    EXPECT_TRUE(rows("vsfgItems", {1, 2, 3, 5}).contains(s("Fresh Crate FC-1 3 7.5")));
}

INSTANTIATE_DB_TEST(ItemVendorRoadTest);
