// What the order window makes of what is typed: every number box read one way, for the
// totals and the save alike; numbers its columns cannot hold refused before anything is
// written; and texts that look like dates kept as typed.
#include "OrderFixture.h"

#include "text/Numbers.h"
#include "support/NumberCases.h"

#include <QApplication>

using namespace ordertest;

class OrderValuesTest : public OrderFixture {
protected:
    // Types the text into the box and moves on, as the user does.
    void typeAndLeave(const char* name, const QString& text)
    {
        QLineEdit* b = box(name);
        b->setFocus();
        QApplication::processEvents();
        b->setText(text);
        box("txtOrderNumber")->setFocus();
        QApplication::processEvents();
    }
    double stored(const QVariant& value) const { return db::toNumber(value); }
    // Loads the first line into the editor, changes its quantity and price and writes it back.
    void changeFirstLine(const QString& qty, const QString& price) const
    {
        selectLine(0);
        selectLine(1);
        box("txtQty")->setText(qty);
        box("txtPriceEach")->setText(price);
        click("btnInsert");
    }
};

// Each text goes in once as the price of two units and once as the quantity at a price of two:
// the line, its extension, the totals and the stored line all take the table's reading, and a
// text the table refuses is refused by Insert.
TEST_P(OrderValuesTest, QuantityAndPriceReadOneWayForTheTotalsAndTheSave)
{
    openOrderWindow();
    fillHeader(s("Beta Co"));  // untaxed
    const QStringList texts = {s("$5.00"), s("(5.00)"), s("1,000"), s("12,345.5"), s("2,5"), s("abc"), s("-.25")};
    double subTotal = 0;
    QList<QPair<QString, double>> inserted;  // quantity text, extension
    for (const QString& text : texts) {
        for (const bool asPrice : {true, false}) {
            SCOPED_TRACE((asPrice ? "price " : "quantity ") + text.toStdString());
            messages.clear();
            const int lines = grid()->Rows();
            insertLine(s("Chair"), asPrice ? s("2") : text, asPrice ? text : s("2"));
            const std::optional<double> reading = testsupport::typedReading(text);
            if (!reading) {
                testsupport::expectOneMessage(messages, s("You must enter Item, Quantity, and Price before inserting."),
                                              s("Not Enough Information"), toolkit::Icon::None);
                EXPECT_EQ(grid()->Rows(), lines);
                continue;
            }
            EXPECT_TRUE(messages.empty());
            ASSERT_EQ(grid()->Rows(), lines + 1);
            EXPECT_EQ(grid()->TextMatrix(lines, 6), text::plainNumber(2 * *reading));
            subTotal += 2 * *reading;
            inserted.append({grid()->TextMatrix(lines, 3), 2 * *reading});
        }
    }
    EXPECT_EQ(box("lblSubTotal")->text(), text::plainNumber(text::roundHalfEven(subTotal, 2)));

    // Freight and miscellaneous charges typed with separators count in the total as stored.
    typeAndLeave("txtFreight", s("1,000"));
    typeAndLeave("txtMisc", s("12,345.5"));
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    const double total = text::roundHalfEven(subTotal + 1000 + 12345.5, 2);
    EXPECT_EQ(box("lblTotal")->text(), text::plainNumber(total));

    click("btnSave");
    ASSERT_TRUE(messages.empty()) << messages.last().text.toStdString();
    const qint64 id = shownId();
    const QVariantMap order = orderRow(id);
    EXPECT_DOUBLE_EQ(stored(order.value("freight")), 1000);
    EXPECT_DOUBLE_EQ(stored(order.value("miscellaneous")), 12345.5);
    EXPECT_DOUBLE_EQ(stored(order.value("subtotal")), text::roundHalfEven(subTotal, 2));
    EXPECT_DOUBLE_EQ(stored(order.value("total")), total);
    for (int i = 0; i < inserted.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QVariantMap line = lineRow(id, i + 1);
        EXPECT_DOUBLE_EQ(stored(line.value("quantity")), *testsupport::typedReading(inserted[i].first));
        EXPECT_DOUBLE_EQ(stored(line.value("priceext")), inserted[i].second);
        EXPECT_DOUBLE_EQ(stored(line.value("quantity")) * stored(line.value("priceeach")), stored(line.value("priceext")));
    }
}

// The money boxes refuse what the table refuses with their own message, and are set back.
TEST_P(OrderValuesTest, MoneyBoxesRefuseWhatIsNoNumber)
{
    openOrderWindow();
    for (const char* text : {"2,5", "$5.00", "(5.00)", "1,000"}) {
        SCOPED_TRACE(text);
        messages.clear();
        typeAndLeave("txtFreight", s(text));
        if (testsupport::typedReading(s(text))) {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(box("txtFreight")->text(), s(text));
        } else {
            testsupport::expectOneMessage(messages, s("You must enter a numeric value."), s("Invalid Freight"),
                                          toolkit::Icon::None);
            EXPECT_EQ(box("txtFreight")->text(), s("0.00"));
        }
    }
}

// A number its column cannot hold is refused by the save with the box's name, the same on both
// engines, and nothing is written.
TEST_P(OrderValuesTest, NumbersTheColumnsCannotHoldAreRefusedByName)
{
    openOrderWindow();
    fillHeader(s("Beta Co"));
    insertLine(s("Chair"), s("1"), s("9999999999999999999"));
    ASSERT_TRUE(messages.empty());
    click("btnSave");
    testsupport::expectOneMessage(
        messages, s("Line 1: Price Each is out of range: it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999."),
        s("Invalid Entry"), toolkit::Icon::Exclamation);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders")), 0);
    EXPECT_TRUE(label("lblID")->text().isEmpty());

    // Each part in range, their product not.
    messages.clear();
    changeFirstLine(s("200,000"), s("9,000,000,000"));
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(s("Line 1: Price Ext. is out of range"))) << messages.last().text.toStdString();

    // A charge: the header's box is named.
    messages.clear();
    changeFirstLine(s("1"), s("1"));
    typeAndLeave("txtFreight", s("-1,000,000,000,000,000"));
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(s("Freight is out of range"))) << messages.last().text.toStdString();
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders")), 0);

    messages.clear();
    typeAndLeave("txtFreight", s("999,999,999,999"));
    click("btnSave");
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    EXPECT_DOUBLE_EQ(stored(orderRow(shownId()).value("freight")), 999999999999.0);
}

// Texts of the lines that look like dates are stored and shown again as they were typed.
TEST_P(OrderValuesTest, LineTextsThatLookLikeDatesStayAsTyped)
{
    db::exec(conn(), s("UPDATE Item SET Name = '2025-01-18' WHERE ID = ?"), {chair});
    openOrderWindow();
    fillHeader(s("Beta Co"));
    insertLine(s("2025-01-18"), s("1"), s("1"), s("2025-01-17"), s("2025-02-03"), s("2025-03-04 10:30:00"));
    click("btnSave");
    ASSERT_TRUE(messages.empty());
    const qint64 id = shownId();
    const QVariantMap line = lineRow(id, 1);
    EXPECT_EQ(line.value("itemname").toString(), s("2025-01-18"));
    EXPECT_EQ(line.value("itemdescription").toString(), s("2025-01-17"));

    w->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openOrderWindow()->OpenOrder(id);
    EXPECT_EQ(gridRow(1).mid(1, 2), (QStringList {s("2025-01-18"), s("2025-01-17")}));
    EXPECT_EQ(gridRow(1).mid(8, 2), (QStringList {s("2025-02-03"), s("2025-03-04 10:30:00")}));
    // Saved again unchanged.
    click("btnSave");
    const QVariantMap again = lineRow(id, 1);
    EXPECT_EQ(again.value("itemname").toString(), s("2025-01-18"));
    EXPECT_EQ(again.value("itemdescription").toString(), s("2025-01-17"));
    EXPECT_EQ(again.value("ponumber").toString(), s("2025-02-03"));
    EXPECT_EQ(again.value("jobnumber").toString(), s("2025-03-04 10:30:00"));
}

INSTANTIATE_DB_TEST(OrderValuesTest);
