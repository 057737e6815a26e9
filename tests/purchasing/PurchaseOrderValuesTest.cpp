// What the purchase order window makes of what is typed: every number box and cell read one
// way, for the totals and the save alike; numbers the columns cannot hold refused before
// anything is written; texts that look like dates stored and shown as typed.
#include "EntryFixture.h"

#include "text/Numbers.h"
#include "support/NumberCases.h"

using namespace purchasetest;

class PurchaseOrderValuesTest : public EntryFixture {
protected:
    qint64 lastPO() const { return db::toId(db::scalar(conn(), s("SELECT MAX(ID) FROM PurchaseOrder"))); }
    void save()
    {
        messages.answerNext(toolkit::Answer::No);  // landed cost
        click("btnSave");
    }
};

// The charge boxes take the table's reading (0 for what it refuses) and the total follows; the
// editor's price refuses what the table refuses.
TEST_P(PurchaseOrderValuesTest, ChargesAndLinesReadOneWay)
{
    pickVendor(s("Acme Supply"));
    pickLocation(s("Main Warehouse"));
    enterLine(s("Widget"), s("1,000"), s("2"));
    ASSERT_EQ(grid()->Rows(), 2);
    EXPECT_EQ(rows("vsfgItems", {3, 5, 6}), QStringList {s("1000 2 2000")});
    for (const char* typed : {"1,000", "12,345.5", "$5.00", "(5)", "2,5", "-.25"}) {
        SCOPED_TRACE(typed);
        box("txtFreight")->setText(s(typed));
        visitAndLeave(box("txtFreight"), box("txtMisc"));
        const std::optional<double> reading = testsupport::typedReading(s(typed));
        EXPECT_EQ(text("txtFreight"), text::plainNumber(reading.value_or(0)));
        EXPECT_EQ(text("lblTotal"), text::plainNumber(2000 + reading.value_or(0)));
    }
    for (const char* typed : {"$5.00", "(5)", "2,5"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        enterLine(s("Gadget"), s("2"), s(typed));
        testsupport::expectOneMessage(messages, s("You must enter Item, Quantity, and Price before saving."),
                                      s("Not Enough Information"), toolkit::Icon::None);
        EXPECT_EQ(grid()->Rows(), 2);
    }
    messages.clear();
    box("txtFreight")->setText(s("1,000"));
    visitAndLeave(box("txtFreight"), box("txtMisc"));
    save();
    ASSERT_EQ(messages.count(), 1) << messages.last().text.toStdString();
    const qint64 po = lastPO();
    EXPECT_EQ(db::toNumber(db::scalar(conn(), s("SELECT Freight FROM PurchaseOrder WHERE ID = ?"), {po})), 1000);
    EXPECT_EQ(db::toNumber(db::scalar(conn(), s("SELECT Total FROM PurchaseOrder WHERE ID = ?"), {po})), 3000);
    EXPECT_EQ(storedLines(po), QStringList {s("1 Widget 1000 0 2000 %1").arg(widget)});
}

// A price its column cannot hold is refused by the save with the line's box named, the same on
// both engines, and nothing is written.
TEST_P(PurchaseOrderValuesTest, NumbersTheColumnsCannotHoldAreRefusedByName)
{
    pickVendor(s("Acme Supply"));
    pickLocation(s("Main Warehouse"));
    enterLine(s("Widget"), s("1"), s("9999999999999999999"));
    ASSERT_EQ(grid()->Rows(), 2);
    messages.clear();
    click("btnSave");
    testsupport::expectOneMessage(
        messages, s("Line 1: Price Each is out of range: it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999."),
        s("Invalid Entry"), toolkit::Icon::Exclamation);
    EXPECT_EQ(count(s("PurchaseOrder")), 0);
    EXPECT_EQ(counters(widget, home), s("none"));

    // A charge beyond the range: the header's box is named.
    grid()->setRow(1);
    box("txtPriceEach")->setText(s("2"));
    click("btnInsert");
    box("txtMisc")->setText(s("-1,000,000,000,000,000"));
    visitAndLeave(box("txtMisc"), box("txtFreight"));
    messages.clear();
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(s("Miscellaneous is out of range"))) << messages.last().text.toStdString();
    EXPECT_EQ(count(s("PurchaseOrder")), 0);
}

// The order's texts and a line's vendor part number that look like dates come back and are
// saved again as typed.
TEST_P(PurchaseOrderValuesTest, TextsThatLookLikeDatesStayAsTyped)
{
    db::exec(conn(), s("UPDATE ItemVendor SET VendorPartNumber = '2025-01-21' WHERE ItemID = ?"), {widget});
    pickVendor(s("Acme Supply"));
    pickLocation(s("Main Warehouse"));
    enterLine(s("Widget"), s("2"), s("3"));
    EXPECT_EQ(grid()->TextMatrix(1, 2), s("2025-01-21"));
    const QList<QPair<const char*, QString>> typed = {{"txtETA", s("2025-01-17")},
                                                     {"txtTrackNumber", s("2025-01-18")},
                                                     {"txtAddress1", s("2025-01-19")},
                                                     {"txtAddress2", s("2025-01-19 10:30:00")},
                                                     {"txtMemo", s("2025-01-20")}};
    for (const auto& [name, value] : typed)
        box(name)->setText(value);
    save();
    const qint64 po = lastPO();
    ASSERT_GT(po, 0);
    const auto stored = [this, po] {
        QSqlQuery q = db::exec(conn(),
                               s("SELECT ETA, TrackNumber, ShipToAddress1, ShipToAddress2, Memo, VendorPartNumber "
                                 "FROM PurchaseOrder JOIN PurchaseOrderItems ON POID = PurchaseOrder.ID WHERE PurchaseOrder.ID = ?"),
                               {po});
        QStringList texts;
        if (q.next())
            for (int i = 0; i < 6; ++i)
                texts << q.value(i).toString();
        return texts;
    };
    const QStringList expected = {s("2025-01-17"), s("2025-01-18"), s("2025-01-19"), s("2025-01-19 10:30:00"),
                                  s("2025-01-20"), s("2025-01-21")};
    EXPECT_EQ(stored(), expected);

    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    for (const auto& [name, value] : typed)
        EXPECT_EQ(text(name), value) << name;
    EXPECT_EQ(grid()->TextMatrix(1, 2), s("2025-01-21"));
    save();
    EXPECT_EQ(stored(), expected) << "saved again unchanged";
}

INSTANTIATE_DB_TEST(PurchaseOrderValuesTest);
