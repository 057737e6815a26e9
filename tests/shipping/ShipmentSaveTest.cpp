// The shipment save with its invoice, reopening and deletion, through the window's controls
// and the plain functions, on both engines.
#include "ShippingFixture.h"

#include "sales/frmOrderEntry.h"
#include "text/Numbers.h"
#include "shipping/Shipments.h"
#include "support/NumberCases.h"
#include "support/TimeZone.h"

using namespace shippingtest;

// Exercises saving, reopening and deleting shipments. A test usually writes an order, opens the
// entry window with NewShipment or OpenShipment, works its controls, and then compares the stored
// rows, the order's status and shipped quantities, the messages and the document calls. Where two
// workstations matter, saveShipment and deleteShipment are called directly or through a second
// connection, and snapshots of the database taken before and after show that a refused action
// wrote nothing.
class ShipmentSaveTest : public ShippingFixture {};

TEST_P(ShipmentSaveTest, ANewShipmentStoresEveryLineItsInvoiceAndPrintsAfterwards)
{
    // The rows are numbered 1, 2 and 5, so a save that stored line positions instead of the
    // order's own row numbers would show up below.
    const qint64 order = addOrder(acme, s("S-1"), {{1, "Bolt", 10, 2.5}, {2, "Nut", 4, 1.25}, {5, "Cap", 1, 7}});
    shipping::frmShipmentEntry::NewShipment(order);
    // The last day of January, so that the 30 days of the terms run across the whole of February.
    control<QDateEdit>("dtDate")->setDate(QDate(2025, 1, 31));
    typeQty(1, s("4"));
    // Quotes and an apostrophe must come back unchanged, which fails if the text is ever pasted
    // into a statement.
    box("txtTrackNumber")->setText(s("1Z \"quoted\" O'Neil"));
    box("txtShipTo")->setText(s("O'Brien's \"Dock\""));
    // The two clock readings around the click bound the entry time the save may store.
    const QDateTime before = QDateTime::currentDateTime();
    click("btnSave");
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
    EXPECT_FALSE(window()) << "the window closes after a save";

    ASSERT_EQ(count(s("Shipment")), 1);
    // The map has the column names in lower case, whatever their spelling in the statements.
    const QVariantMap sh = row(s("SELECT * FROM Shipment"));
    const qint64 shipment = db::toId(sh["id"]);
    EXPECT_EQ(db::toId(sh["orderid"]), order);
    EXPECT_EQ(db::toId(sh["customerid"]), acme);
    EXPECT_EQ(db::toDate(sh["shipdate"]), QDate(2025, 1, 31));
    EXPECT_EQ(db::toText(sh["shipmethod"]), s("UPS"));
    EXPECT_EQ(db::toText(sh["shipto"]), s("O'Brien's \"Dock\""));
    EXPECT_EQ(db::toText(sh["tracknumber"]), s("1Z \"quoted\" O'Neil"));
    EXPECT_EQ(db::toText(sh["billtostate"]), s("NY"));
    EXPECT_EQ(db::toText(sh["memo"]), s("Order memo"));
    // The whole freight of the order: no other shipment has billed any of it yet.
    EXPECT_DOUBLE_EQ(db::toNumber(sh["freight"]), 100);
    EXPECT_DOUBLE_EQ(db::toNumber(sh["miscellaneous"]), 20);
    // 4 pieces at 2.5; the two lines not shipped add nothing.
    EXPECT_DOUBLE_EQ(db::toNumber(sh["subtotal"]), 10);
    EXPECT_DOUBLE_EQ(db::toNumber(sh["tax"]), 0.82) << "10 x 0.0825 = 0.825, half to even";
    // 10 goods + 0.82 tax + 100 freight + 20 miscellaneous.
    EXPECT_DOUBLE_EQ(db::toNumber(sh["total"]), 130.82);
    // The first save is revision 0; counting starts with the second.
    EXPECT_EQ(db::toId(sh["revision"]), 0);
    EXPECT_EQ(db::toId(sh["invoiced"]), 1);
    EXPECT_EQ(db::toDate(sh["invoicedate"]), QDate::currentDate()) << "the day of the save, not the ship date";
    EXPECT_EQ(db::toId(sh["locationid"]), location);
    EXPECT_EQ(db::toText(sh["enteredby"]), s("shipper"));
    EXPECT_EQ(db::toText(sh["editedby"]), s("shipper"));
    EXPECT_TRUE(testsupport::clockShowedBetween(db::toDateTime(sh["entereddate"]), before, after));
    // On a first save both times are the same value, not two readings of the clock.
    EXPECT_EQ(db::toDateTime(sh["entereddate"]), db::toDateTime(sh["editeddate"]));

    // One line per order line, the unshipped ones with 0, item IDs from the order lines.
    QSqlQuery lines = db::exec(conn(), s("SELECT Row, Qty, ItemName, ItemDescription, PONumber, JobNumber, ItemID, OrderID "
                                         "FROM ShipmentItems WHERE ShipmentID = ? ORDER BY Row"), {shipment});
    // Collects each line as one text, so that the comparison below covers order, count and
    // contents at once.
    QStringList got;
    while (lines.next()) {
        got << s("%1:%2:%3:%4:%5:%6").arg(lines.value(0).toString(), text::plainNumber(db::toNumber(lines.value(1))),
                                           lines.value(2).toString(), lines.value(3).toString(), lines.value(4).toString(),
                                           lines.value(5).toString());
        EXPECT_EQ(db::toId(lines.value(6)), widget);
        EXPECT_EQ(db::toId(lines.value(7)), order);
    }
    EXPECT_EQ(got, (QStringList {s("1:4:Bolt:Bolt desc:PO-1:J-1"), s("2:0:Nut:Nut desc:PO-2:J-2"), s("5:0:Cap:Cap desc:PO-5:J-5")}));

    // The invoice: terms copied, due date across the month end, QBID and NeedsUpdated empty.
    ASSERT_EQ(count(s("Invoice")), 1);
    const QVariantMap inv = row(s("SELECT * FROM Invoice"));
    const qint64 invoice = db::toId(inv["id"]);
    EXPECT_EQ(db::toId(inv["shipmentid"]), shipment);
    EXPECT_EQ(db::toId(inv["orderid"]), order);
    EXPECT_EQ(db::toId(inv["customerid"]), acme);
    // The invoice is dated with the ship date, unlike the invoice date kept on the shipment, which
    // is the day of the save.
    EXPECT_EQ(db::toDate(inv["invoicedate"]), QDate(2025, 1, 31));
    // January 31 plus 28 days is February 28, and the 2 days left lead to March 2.
    EXPECT_EQ(db::toDate(inv["duedate"]), QDate(2025, 3, 2));
    EXPECT_EQ(db::toText(inv["termsname"]), s("Net 30"));
    EXPECT_EQ(db::toId(inv["termduedays"]), 30);
    EXPECT_EQ(db::toId(inv["termdiscountdays"]), 10);
    EXPECT_DOUBLE_EQ(db::toNumber(inv["termdiscount"]), 2);
    EXPECT_DOUBLE_EQ(db::toNumber(inv["total"]), 130.82);
    EXPECT_EQ(db::toText(inv["memofield"]), s("Order memo"));
    EXPECT_EQ(db::toId(inv["revision"]), 0);
    EXPECT_TRUE(db::toText(inv["needsupdated"]).isEmpty());
    EXPECT_TRUE(db::toText(inv["qbid"]).isEmpty());

    // The documents, after the commit, in order.
    ASSERT_EQ(documents.operations(), (QStringList {s("PrintInvoice"), s("PrintPackingSlip")}));
    // The arguments are the document's ID as text, false, and the number of copies.
    EXPECT_EQ(documents.calls[0].args, (QVariantList {QString::number(invoice), false, 2}));
    EXPECT_EQ(documents.calls[1].args, (QVariantList {QString::number(shipment), false, 3}));

    EXPECT_EQ(status(order), s("Partially Shipped"));
    // Quantities per order line, added up over the order's shipments; here there is just this one.
    EXPECT_EQ(shipped(order), (QList<double> {4, 0, 0}));
}

// The quantity cells and the charge boxes read one way for the totals and the save; a charge
// the amount columns cannot hold is refused by name; the texts copied from the order lines
// are stored and shown again as they were, also when they look like dates.
TEST_P(ShipmentSaveTest, NumbersReadOneWayAndTextsStayAsTyped)
{
    // The order number and the item name look like dates, to catch any step that would convert
    // them. The charges and the tax are 0, so the totals come from what is typed.
    const qint64 order = addOrder(acme, s("2025-01-17"), {{1, "2025-01-17", 5000, 2}, {2, "Nut", 10, 1}},
                                  {{"Freight", 0.0}, {"Miscellaneous", 0.0}, {"Tax", 0.0}});
    db::exec(conn(), s("UPDATE OrderItems SET ItemDescription = '2025-01-18', PONumber = '2025-01-19', "
                       "JobNumber = '2025-01-20 08:00:00' WHERE OrderID = ? AND Row = 1"),
             {order});
    shipping::frmShipmentEntry::NewShipment(order);
    // Columns 1, 2, 9 and 10 are the item name, description, PO number and job number.
    const QStringList copied = {grid()->TextMatrix(1, 1), grid()->TextMatrix(1, 2), grid()->TextMatrix(1, 9),
                                grid()->TextMatrix(1, 10)};
    EXPECT_EQ(copied, (QStringList {s("2025-01-17"), s("2025-01-18"), s("2025-01-19"), s("2025-01-20 08:00:00")}));

    for (const char* typed : {"1,000", "2,5", "$5", "12,345.5"}) {
        SCOPED_TRACE(typed);
        // Goes back to 0 first, so that an entry that is not taken leaves 0 and not the quantity
        // of the text before it.
        typeQty(2, s("0"));
        typeQty(2, s(typed));
        // Empty when the text is not a number, which then counts as 0.
        const std::optional<double> reading = testsupport::typedReading(s(typed));
        const double shipped = reading ? std::min(*reading, 10.0) : 0.0;  // never more than what is left
        // Column 7 is the extension. The price is 1, so it shows the quantity exactly as it was
        // read.
        EXPECT_EQ(grid()->TextMatrix(2, 7), text::plainNumber(shipped));
    }
    // Drops what the entries above may have reported, so that the next check speaks for the valid
    // entries alone.
    messages.clear();
    typeQty(1, s("1,000"));
    typeQty(2, s("0"));
    typeAndLeave("txtFreight", s("1,000"));
    typeAndLeave("txtMisc", s("12,345.5"));
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    EXPECT_EQ(grid()->TextMatrix(1, 7), s("2000"));
    // 2000 goods + 1000 freight + 12345.5 miscellaneous.
    EXPECT_EQ(text("txtTotal"), s("15345.5"));

    // Just above the largest amount named in the message, which ends in .9999.
    typeAndLeave("txtFreight", s("1,000,000,000,000,000"));
    click("btnSave");
    testsupport::expectOneMessage(
        messages, s("Freight is out of range: it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999."),
        s("Invalid Entry"), toolkit::Icon::Exclamation);
    EXPECT_EQ(count(s("Shipment")), 0);
    messages.clear();

    // Corrected in the same window: the refusal must leave it usable, with the other entries in
    // place.
    typeAndLeave("txtFreight", s("1,000"));
    click("btnSave");
    ASSERT_TRUE(messages.empty()) << messages.last().text.toStdString();
    const QVariantMap sh = row(s("SELECT * FROM Shipment"));
    EXPECT_DOUBLE_EQ(db::toNumber(sh["freight"]), 1000);
    EXPECT_DOUBLE_EQ(db::toNumber(sh["miscellaneous"]), 12345.5);
    EXPECT_DOUBLE_EQ(db::toNumber(sh["total"]), 15345.5);
    const QVariantMap line = row(s("SELECT * FROM ShipmentItems WHERE Row = 1"));
    EXPECT_DOUBLE_EQ(db::toNumber(line["qty"]), 1000);
    EXPECT_EQ(db::toText(line["itemname"]), s("2025-01-17"));
    EXPECT_EQ(db::toText(line["itemdescription"]), s("2025-01-18"));
    EXPECT_EQ(db::toText(line["ponumber"]), s("2025-01-19"));
    EXPECT_EQ(db::toText(line["jobnumber"]), s("2025-01-20 08:00:00"));

    // Stored and read back once more, since a conversion could also happen on the way into the
    // grid.
    shipping::frmShipmentEntry::OpenShipment(db::toId(sh["id"]));
    EXPECT_EQ(grid()->TextMatrix(1, 2), s("2025-01-18"));
    EXPECT_EQ(grid()->TextMatrix(1, 10), s("2025-01-20 08:00:00"));
    // Column 5 is the quantity of this shipment, shown without the separator it was typed with.
    EXPECT_EQ(grid()->TextMatrix(1, 5), s("1000"));
}

// A quantity its column cannot hold is refused by its line before anything is written, also
// on a free line, whose extension adds nothing to the totals.
TEST_P(ShipmentSaveTest, AQuantityTheColumnCannotHoldIsRefusedByItsLine)
{
    // The second line is free: whatever its quantity, its extension is 0, so a check on the totals
    // alone could not notice it.
    const qint64 order = addOrder(acme, s("S-9"), {{1, "Bolt", 10, 2.5}, {2, "Sample", 5, 0}});
    shipping::frmShipmentEntry::NewShipment(order);
    typeQty(1, s("1"));
    typeQty(2, s("-9999999999999999999"));  // below what is left, so the line check lets it pass
    messages.clear();
    click("btnSave");
    testsupport::expectOneMessage(
        messages,
        s("Line 2: This Shipment is out of range: it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999."),
        s("Invalid Entry"), toolkit::Icon::Exclamation);
    // The first line was valid, yet neither it nor the shipment is stored: one bad line holds back
    // the whole save.
    EXPECT_EQ(count(s("Shipment")), 0);
    EXPECT_EQ(count(s("ShipmentItems")), 0);
    EXPECT_EQ(shipped(order), (QList<double> {0, 0}));

    messages.clear();
    // A negative quantity that fits the column is accepted.
    typeQty(2, s("-5"));
    click("btnSave");
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    EXPECT_EQ(count(s("Shipment")), 1);
    // The negative quantity goes into the order's shipped figure with its sign.
    EXPECT_EQ(shipped(order), (QList<double> {1, -5}));
}

// Saves one shipment four times and follows its revision and its invoice.
TEST_P(ShipmentSaveTest, SavingAgainMakesARevisionAndRewritesTheSameInvoice)
{
    const qint64 order = addOrder(acme, s("S-2"), {{1, "Bolt", 10, 1}});
    shipping::frmShipmentEntry::NewShipment(order);
    typeQty(1, s("3"));
    click("btnSave");
    const qint64 shipment = db::toId(db::scalar(conn(), s("SELECT ID FROM Shipment")));
    const qint64 invoice = db::toId(db::scalar(conn(), s("SELECT ID FROM Invoice")));
    // Kept to show later that a second save leaves the entry time alone.
    const QVariantMap first = row(s("SELECT * FROM Shipment"));
    // With a QBID on the invoice the rewrite has something to preserve and a reason to set
    // NeedsUpdated.
    db::exec(conn(), s("UPDATE Invoice SET QBID = 'QB-9' WHERE ID = ?"), {invoice});
    // The order's terms change afterwards; the rewrite takes the new ones.
    db::exec(conn(), s("UPDATE Orders SET TermsID = ? WHERE ID = ?"), {cod, order});

    // Makes the first recorded call below belong to the second save.
    documents.calls.clear();
    // The name the save writes is read from this global, so changing it stands in for another
    // user.
    MainMod::g_UserName = s("editor");
    shipping::frmShipmentEntry::OpenShipment(shipment);
    EXPECT_EQ(text("txtRevision"), s("0"));
    // An earlier date than the first save used, so the due date below can come from the rewrite
    // alone.
    control<QDateEdit>("dtDate")->setDate(QDate(2024, 1, 31));
    typeQty(1, s("10"));
    click("btnSave");
    EXPECT_TRUE(messages.empty());

    EXPECT_EQ(count(s("Shipment")), 1);
    EXPECT_EQ(count(s("Invoice")), 1);
    const QVariantMap sh = row(s("SELECT * FROM Shipment"));
    EXPECT_EQ(db::toId(sh["id"]), shipment);
    EXPECT_EQ(db::toId(sh["revision"]), 1);
    // Who entered it stays, who edited it changes.
    EXPECT_EQ(db::toText(sh["enteredby"]), s("shipper"));
    EXPECT_EQ(db::toText(sh["editedby"]), s("editor"));
    EXPECT_EQ(db::toDateTime(sh["entereddate"]), db::toDateTime(first["entereddate"]));
    const QVariantMap inv = row(s("SELECT * FROM Invoice"));
    EXPECT_EQ(db::toId(inv["id"]), invoice) << "the same invoice number";
    EXPECT_EQ(db::toText(inv["qbid"]), s("QB-9"));
    EXPECT_EQ(db::toText(inv["needsupdated"]), s("YES"));
    EXPECT_EQ(db::toId(inv["revision"]), 1);
    EXPECT_EQ(db::toText(inv["termsname"]), s("COD"));
    // Under the new terms the due date is the ship date itself; the old 30 days would give March
    // 1, 2024.
    EXPECT_EQ(db::toDate(inv["duedate"]), QDate(2024, 1, 31));
    EXPECT_DOUBLE_EQ(db::toNumber(inv["subtotal"]), 10);
    EXPECT_EQ(documents.calls[0].args.at(0), QVariant(QString::number(invoice)));
    // The second save replaces the quantity 3 by 10, the whole order; adding them would give 13.
    EXPECT_EQ(status(order), s("Fully Shipped"));

    // A third save: revision 2; a stored revision that is empty saves as 0.
    shipping::frmShipmentEntry::OpenShipment(shipment);
    // Nothing was edited in between, and the revision still goes from 1 to 2.
    click("btnSave");
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT Revision FROM Shipment"))), 2);
    db::exec(conn(), s("UPDATE Shipment SET Revision = NULL"));
    shipping::frmShipmentEntry::OpenShipment(shipment);
    // The missing revision is shown as empty, not as 0, and the next save starts again from 0
    // instead of 1.
    EXPECT_EQ(text("txtRevision"), QString());
    click("btnSave");
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT Revision FROM Shipment"))), 0);
}

// Calls the date function directly, without a window or stored terms.
TEST_P(ShipmentSaveTest, DueDatesCountCalendarDays)
{
    // The same 30 days from January 31 end on March 2 in 2025 but on March 1 in 2024, whose
    // February has 29 days. A negative count goes back over the month end, and 0 keeps the ship
    // date.
    const struct {
        QDate ship;
        qint64 days;
        QDate due;
    } cases[] = {
        {QDate(2025, 1, 31), 30, QDate(2025, 3, 2)},
        {QDate(2024, 1, 31), 30, QDate(2024, 3, 1)},
        {QDate(2024, 2, 28), 1, QDate(2024, 2, 29)},
        {QDate(2025, 3, 1), -1, QDate(2025, 2, 28)},
        {QDate(2025, 12, 31), 0, QDate(2025, 12, 31)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shipping::dueDate(c.ship, c.days), c.due) << c.ship.toString(Qt::ISODate).toStdString();
}

TEST_P(ShipmentSaveTest, TheInvoiceRoundsToCentsWhileTheShipmentKeepsItsTotal)
{
    // Three pieces at 0.3333 come to 0.9999, an amount that is not a whole number of cents.
    const qint64 order = addOrder(acme, s("R-1"), {{1, "Bolt", 3, 0.3333}},
                                  {{"Freight", 0.0}, {"Miscellaneous", 0.0}, {"Tax", 0.0}});
    // Without day counts the due date falls back to the ship date.
    db::exec(conn(), s("UPDATE Term SET DueDays = NULL, DiscountDays = NULL WHERE ID = ?"), {net30});
    // No copies of the packing slip; the last check shows that the document is still asked for,
    // with 0.
    MainMod::g_PackingSlipPrintQty = 0;
    shipping::frmShipmentEntry::NewShipment(order);
    control<QDateEdit>("dtDate")->setDate(QDate(2025, 6, 10));
    click("btnShipAll");
    click("btnSave");
    const QVariantMap sh = row(s("SELECT * FROM Shipment"));
    // The total keeps its fraction while the subtotal next to it is rounded to 1.00. The tolerance
    // allows for the binary product.
    EXPECT_NEAR(db::toNumber(sh["total"]), 0.9999, 1e-9);
    EXPECT_DOUBLE_EQ(db::toNumber(sh["subtotal"]), 1.0);
    const QVariantMap inv = row(s("SELECT * FROM Invoice"));
    EXPECT_DOUBLE_EQ(db::toNumber(inv["total"]), 1.0);
    EXPECT_DOUBLE_EQ(db::toNumber(inv["subtotal"]), 1.0);
    EXPECT_EQ(db::toDate(inv["duedate"]), QDate(2025, 6, 10)) << "an empty day count reads as 0";
    EXPECT_EQ(db::toId(inv["termdiscountdays"]), 0);
    // The second call is the packing slip, after the invoice.
    EXPECT_EQ(documents.calls.at(1).args.at(2), QVariant(0)) << "the copies are passed as they are";
}

TEST_P(ShipmentSaveTest, TheInvoiceTakesHalfCentsAwayFromZero)
{
    // Half a cent above and below zero: the invoice rounds away from zero, the shipment keeps
    // its total as computed.
    const struct {
        // The freight as typed into the box; the negative one pulls the total below zero.
        const char* freight;
        double shipmentTotal;
        double invoiceTotal;
    } cases[] = {{"0", 0.125, 0.13}, {"-0.25", -0.125, -0.13}};
    for (const auto& c : cases) {
        // The checks read the one row of each table, so the rows of the case before have to go,
        // the shipment after those that refer to it.
        db::exec(conn(), s("DELETE FROM Invoice"));
        db::exec(conn(), s("DELETE FROM ShipmentItems"));
        db::exec(conn(), s("DELETE FROM Shipment"));
        // 0.125 and 0.25 are exact in binary, so the totals are true half cents. Rounding half to
        // even would give 0.12, as it does for the tax; 0.13 shows the other rule.
        const qint64 order = addOrder(acme, s("H-%1").arg(QLatin1String(c.freight)), {{1, "Bolt", 1, 0.125}},
                                      {{"Freight", 0.0}, {"Miscellaneous", 0.0}, {"Tax", 0.0}});
        shipping::frmShipmentEntry::NewShipment(order);
        click("btnShipAll");
        box("txtFreight")->setText(s(c.freight));
        click("btnSave");
        EXPECT_TRUE(messages.empty());
        const QVariantMap sh = row(s("SELECT * FROM Shipment"));
        EXPECT_DOUBLE_EQ(db::toNumber(sh["subtotal"]), 0.13) << c.freight;
        // 0.125 for the goods, and 0.125 - 0.25 = -0.125 with the negative freight.
        EXPECT_NEAR(db::toNumber(sh["total"]), c.shipmentTotal, 1e-9) << c.freight;
        const QVariantMap inv = row(s("SELECT * FROM Invoice"));
        EXPECT_DOUBLE_EQ(db::toNumber(inv["subtotal"]), 0.13) << c.freight;
        EXPECT_DOUBLE_EQ(db::toNumber(inv["total"]), c.invoiceTotal) << c.freight;
    }
}

// Goes through the reasons a save can be refused, mostly in one window, and compares the database
// with a single snapshot at the end of the first group.
TEST_P(ShipmentSaveTest, RefusedSavesWriteNothingAndKeepTheWindow)
{
    const qint64 order = addOrder(acme, s("N-1"), {{1, "Bolt", 2, 1}});
    const qint64 empty = addOrder(acme, s("N-2"), {});
    // Taken after both orders are stored and before any window opens, so each refusal up to the
    // comparison is covered by it.
    const QStringList before = snapshot();
    const QString required = s("Customer, Order, Ship Method, Terms, and Shipment Quantities are required.");

    // An order without lines, and a missing ship method.
    shipping::frmShipmentEntry::NewShipment(empty);
    // The order has no lines, so there are no shipment quantities to save.
    click("btnSave");
    testsupport::expectOneMessage(messages, required, s("Unable to Save"), toolkit::Icon::None);
    ASSERT_TRUE(window());
    messages.clear();
    shipping::frmShipmentEntry::NewShipment(order);
    // With no ship method chosen, the message is the same as for the order without lines.
    list("cmbShipMethod")->setListIndex(-1);
    click("btnSave");
    testsupport::expectOneMessage(messages, required, s("Unable to Save"), toolkit::Icon::None);
    messages.clear();

    // A text longer than its column.
    list("cmbShipMethod")->setListIndex(0);
    typeQty(1, s("2"));
    // 51 characters are more than the column holds; the message has to name the field, so that the
    // user knows which one to shorten.
    box("txtShipCity")->setText(QString(51, QLatin1Char('c')));
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Invalid Entry"));
    EXPECT_TRUE(messages.last().text.contains(s("Shipping City"))) << messages.last().text.toStdString();
    box("txtShipCity")->setText(s("Oakland"));
    messages.clear();

    // The order deleted at another workstation.
    db::exec(conn(), s("UPDATE Orders SET ID = ID + 1000 WHERE ID = ?"), {order});
    // The order's ID was moved away, which to this save looks the same as a deleted order.
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Order Not Found"));
    // Puts the ID back, so that the snapshots can be compared and the same window can save further
    // down.
    db::exec(conn(), s("UPDATE Orders SET ID = ? WHERE ID = ?"), {order, order + 1000});
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(documents.calls.empty());
    ASSERT_TRUE(window());
    EXPECT_EQ(cell(1, 5), s("2")) << "every entry stays";

    // A shipment deleted at another workstation before it is saved again.
    messages.clear();
    // The window refused so far now saves without new entries, which shows that the refusals left
    // its state intact.
    click("btnSave");
    ASSERT_TRUE(messages.empty());
    const qint64 shipment = db::toId(db::scalar(conn(), s("SELECT ID FROM Shipment")));
    shipping::frmShipmentEntry::OpenShipment(shipment);
    // Deletes behind the open window's back; the empty stamp means no check for changes.
    shipping::deleteShipment(conn(), shipment, {});
    // Taken after the deletion, so the comparison shows that the save does not bring the shipment
    // back.
    const QStringList afterDelete = snapshot();
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Shipment Not Found"));
    EXPECT_EQ(snapshot(), afterDelete);
}

TEST_P(ShipmentSaveTest, ReopeningKeepsStoredChargesAndQuantities)
{
    const qint64 order = addOrder(acme, s("O-1"), {{1, "Bolt", 10, 2}, {2, "Nut", 6, 1}});
    addShipment(order, 30, 1, {{1, 2}});
    // The second of two shipments of the order. Its stored values differ from what the order and
    // the customer would fill in, so a refill on opening would be noticed.
    const qint64 mine = addShipment(order, 12.5, 0, {{1, 4}, {2, 0}},
                                    {{"ShipDate", QDate(2025, 2, 3)}, {"Tax", 0.0}, {"Revision", 2}, {"TrackNumber", s("TRK")},
                                     {"ShipMethod", s("Will Call")}, {"ShipTo", s("Stored Dock")}, {"ShipToState", s("TX")},
                                     {"BillTo", s("Stored Bill")}, {"Memo", s("stored memo")}});
    // A line added to the order since.
    db::exec(conn(), s("INSERT INTO OrderItems (OrderID, Row, ItemName, Quantity, Shipped, PriceEach) VALUES (?, 3, 'New', 2, 0, 5)"),
             {order});

    shipping::frmShipmentEntry::OpenShipment(mine);
    // Tells a stored shipment from a new one, which decides whether the save rewrites or inserts.
    EXPECT_EQ(text("txtNewShipment"), s("no"));
    EXPECT_EQ(text("txtID"), QString::number(mine));
    EXPECT_EQ(text("txtRevision"), s("2"));
    EXPECT_TRUE(list("cmbCustomer")->isEnabled());
    EXPECT_EQ(list("cmbCustomer")->Text(), s("Acme Corp"));
    EXPECT_EQ(entries("cmbOrder"), QStringList {s("O-1 - 3/4/2025")});
    EXPECT_EQ(control<QDateEdit>("dtDate")->date(), QDate(2025, 2, 3));
    EXPECT_EQ(text("txtFreight"), s("12.5")) << "the stored charge, not what is left";
    // The freight of the order's other shipments; the 12.5 of this one is not in it.
    EXPECT_EQ(text("txtPrevFreight"), s("30"));
    EXPECT_EQ(text("txtOrderFreight"), s("100"));
    EXPECT_EQ(list("cmbShipMethod")->Text(), s("Will Call"));
    EXPECT_EQ(text("txtShipTo"), s("Stored Dock"));
    EXPECT_EQ(list("cmbShipState")->Text(), s("TX"));
    // No billing state was stored, so none is chosen.
    EXPECT_EQ(list("cmbBillState")->ListIndex(), -1);
    EXPECT_EQ(text("txtMemo"), s("stored memo"));
    EXPECT_FALSE(control<QCheckBox>("chkTaxable")->isChecked()) << "stored tax 0 opens untaxed";
    // The third line was added to the order after the shipment was stored; it has no shipment line
    // yet and shows 0.
    EXPECT_EQ(column(5), (QStringList {s("4"), s("0"), s("0")}));
    // Column 4 counts all shipments with this one: 2 from the other and 4 from here make 6.
    EXPECT_EQ(column(4), (QStringList {s("6"), s("0"), s("0")}));

    // A customer choice changes nothing in this mode.
    list("cmbCustomer")->setListIndex(1);
    EXPECT_EQ(text("txtID"), QString::number(mine));
    // The header and the three order lines.
    EXPECT_EQ(grid()->Rows(), 4);
    list("cmbCustomer")->setListIndex(0);

    // Saved again without changes: the stored values stay, one line per current order line.
    click("btnSave");
    const QVariantMap sh = row(s("SELECT * FROM Shipment WHERE ID = ?"), {mine});
    EXPECT_DOUBLE_EQ(db::toNumber(sh["freight"]), 12.5);
    EXPECT_EQ(db::toText(sh["tracknumber"]), s("TRK"));
    EXPECT_EQ(db::toText(sh["shipmethod"]), s("Will Call"));
    EXPECT_EQ(db::toText(sh["memo"]), s("stored memo"));
    EXPECT_EQ(db::toId(sh["revision"]), 3);
    // The save writes a line for the order line added since, so two stored lines become three.
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM ShipmentItems WHERE ShipmentID = ?"), {mine})), 3);
    // Still 2 + 4: saving again replaces this shipment's 4 and does not add to it.
    EXPECT_EQ(shipped(order), (QList<double> {6, 0, 0}));
}

TEST_P(ShipmentSaveTest, DeletionQueuesOnlySentInvoicesAndLeavesPayments)
{
    const qint64 order = addOrder(acme, s("D-1"), {{1, "Bolt", 10, 1}});
    const qint64 other = addShipment(order, 0, 0, {{1, 10}});
    // Ships nothing, so deleting it leaves the order fully shipped through the other one.
    const qint64 mine = addShipment(order, 0, 0, {{1, 0}});
    EXPECT_EQ(status(order), s("Fully Shipped"));
    // An invoice with a QBID counts as sent, so its deletion has to be queued; the one below has
    // an empty QBID.
    const qint64 sent = insertRow(s("Invoice"), {{"ShipmentID", mine}, {"OrderID", order}, {"QBID", s("QB-1")}});
    const qint64 unsent = insertRow(s("Invoice"), {{"ShipmentID", other}, {"OrderID", order}, {"QBID", s("")}});
    insertRow(s("Payments"), {{"InvoiceID", sent}, {"Amount", 5.0}});
    const QString question = s("Are you sure you want to delete this shipment? This will permanently delete the shipment and "
                               "invoice. This cannot be undone.");

    shipping::frmShipmentEntry::OpenShipment(mine);
    // The answer is queued before the click, because the question is asked and answered while the
    // click runs.
    messages.answerNext(toolkit::Answer::No);
    click("btnDelete");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, question);
    EXPECT_EQ(messages.last().title, s("Delete Confirmation"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
    ASSERT_TRUE(window());
    // After No, both shipments are still stored.
    EXPECT_EQ(count(s("Shipment")), 2);

    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    EXPECT_FALSE(window());
    EXPECT_EQ(count(s("Shipment")), 1);
    // What is left is the other shipment's invoice.
    EXPECT_EQ(count(s("Invoice")), 1);
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM ShipmentItems WHERE ShipmentID = ?"), {mine})), 0);
    // The invoice ID on the expected side is read from the row itself, so this comparison pins the
    // QBID; the next check pins the ID.
    EXPECT_EQ(row(s("SELECT InvoiceID, QBID FROM QBInvoicesToBeDeleted")),
              (QVariantMap {{s("invoiceid"), row(s("SELECT InvoiceID FROM QBInvoicesToBeDeleted"))["invoiceid"]},
                            {s("qbid"), s("QB-1")}}));
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT InvoiceID FROM QBInvoicesToBeDeleted"))), sent);
    // The payment stays, although the invoice it names is gone.
    EXPECT_EQ(count(s("Payments")), 1);
    EXPECT_EQ(status(order), s("Fully Shipped"));

    // The unsent invoice's shipment: nothing queued; the order reopens.
    shipping::frmShipmentEntry::OpenShipment(other);
    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    // Still the one entry from before: the invoice without a QBID added none.
    EXPECT_EQ(count(s("QBInvoicesToBeDeleted")), 1);
    EXPECT_EQ(count(s("Invoice")), 0);
    // With no shipment left, the order goes from fully shipped back to open.
    EXPECT_EQ(status(order), s("Open"));
    EXPECT_EQ(shipped(order), QList<double> {0});
    Q_UNUSED(unsent);

    // Yes on a shipment never saved closes the window and changes nothing.
    shipping::frmShipmentEntry::NewShipment(order);
    const QStringList before = snapshot();
    // The question is asked for an unsaved shipment too, so an answer has to be waiting.
    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    EXPECT_FALSE(window());
    EXPECT_EQ(snapshot(), before);
}

TEST_P(ShipmentSaveTest, TheOrderStatusFollowsShipmentsSavedAndDeleted)
{
    const qint64 order = addOrder(acme, s("ST-1"), {{1, "Bolt", 4, 1}, {2, "Nut", 2, 1}});
    shipping::frmShipmentEntry::NewShipment(order);
    click("btnSave");  // all quantities 0
    // A shipment that ships nothing does not change the status, although its two lines are stored.
    EXPECT_EQ(status(order), s("Open"));
    EXPECT_EQ(count(s("ShipmentItems")), 2);

    shipping::frmShipmentEntry::NewShipment(order);
    typeQty(1, s("4"));
    click("btnSave");
    EXPECT_EQ(status(order), s("Partially Shipped"));

    shipping::frmShipmentEntry::NewShipment(order);
    click("btnShipAll");
    EXPECT_EQ(column(5), (QStringList {s("0"), s("2")}));
    click("btnSave");
    EXPECT_EQ(status(order), s("Fully Shipped"));
    EXPECT_EQ(shipped(order), (QList<double> {4, 2}));

    // Deleting the middle shipment: line 1 unshipped again.
    const qint64 middle = db::toId(db::scalar(conn(), s("SELECT ID FROM Shipment ORDER BY ID LIMIT 1 OFFSET 1")));
    shipping::frmShipmentEntry::OpenShipment(middle);
    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    EXPECT_EQ(status(order), s("Partially Shipped"));
    EXPECT_EQ(shipped(order), (QList<double> {0, 2}));
}

// Learns how many statements an action needs, then repeats the action once per statement with that
// one failing.
TEST_P(ShipmentSaveTest, AFailureAtAnyStatementOfSaveOrDeleteLeavesTheDatabaseAsItWas)
{
    const qint64 order = addOrder(acme, s("X-1"), {{1, "Bolt", 4, 1}, {2, "Nut", 2, 1}});
    // Set anew by each reset. The actions below capture it by reference and so open the current
    // shipment.
    qint64 earlier = 0;

    // Count the statements of one save and of one delete, then fail each in turn.
    const auto countStatements = [&](const std::function<void()>& action) {
        int n = 0;
        // The hook refers to the local counter, so it has to be removed before this lambda
        // returns.
        db::setStatementHook([&n](const QString&) { ++n; });
        action();
        db::setStatementHook({});
        return n;
    };
    const auto failAt = [](int target) {
        // Shared, because the hook goes on counting after failAt has returned.
        auto n = std::make_shared<int>(0);
        db::setStatementHook([n, target](const QString& sql) {
            // True just once per run, so the statements after the failure, such as those of a
            // clean-up, go through.
            if (++*n == target)
                throw db::DbError("injected failure at: " + sql.toStdString());
        });
    };

    // Each run starts from the same rows: one earlier shipment with a sent invoice.
    const auto reset = [&] {
        // The rows that refer to a shipment go before the shipment itself.
        db::exec(conn(), s("DELETE FROM ShipmentItems"));
        db::exec(conn(), s("DELETE FROM Invoice"));
        db::exec(conn(), s("DELETE FROM Shipment"));
        db::exec(conn(), s("DELETE FROM QBInvoicesToBeDeleted"));
        earlier = addShipment(order, 1, 1, {{1, 1}, {2, 0}}, {{"Revision", 0}, {"ShipMethod", s("UPS")}});
        // With a QBID, so that the delete also writes its queue entry and that statement gets its
        // turn to fail.
        insertRow(s("Invoice"), {{"ShipmentID", earlier}, {"OrderID", order}, {"QBID", s("QB-7")}});
    };
    struct Action {
        const char* name;
        std::function<void()> prepare;
        const char* button;
        // One message for a save and two for a delete, which asks first.
        int messages;  // the question of a delete, then the failure
    };
    const Action actions[] = {
        {"new shipment", [&] { shipping::frmShipmentEntry::NewShipment(order); typeQty(2, s("2")); }, "btnSave", 1},
        {"opened shipment", [&] { shipping::frmShipmentEntry::OpenShipment(earlier); typeQty(2, s("2")); }, "btnSave", 1},
        {"delete", [&] { shipping::frmShipmentEntry::OpenShipment(earlier); messages.answerNext(toolkit::Answer::Yes); }, "btnDelete", 2},
    };
    for (const Action& a : actions) {
        reset();
        a.prepare();
        // Just the click is counted; the statements that open the window in prepare() lie outside.
        const int statements = countStatements([&] { click(a.button); });
        // Guards the loop: an action refused early would run few statements and leave little to
        // fail.
        ASSERT_GT(statements, 4) << a.name << (messages.empty() ? "" : messages.last().text.toStdString());
        for (int target = 1; target <= statements; ++target) {
            SCOPED_TRACE(std::string(a.name) + " failing at statement " + std::to_string(target));
            reset();
            // Taken anew each time, because the reset stores the earlier shipment again.
            const QStringList before = snapshot();
            a.prepare();
            // Forgets the recorded messages; the Yes queued by prepare() must still be there for
            // the click.
            messages.clear();
            documents.calls.clear();
            // Set after prepare(), so that the count starts with the click, as it did in the
            // counting run.
            failAt(target);
            click(a.button);
            // Removed before the snapshot, whose own statements would otherwise go through the
            // hook.
            db::setStatementHook({});
            EXPECT_EQ(snapshot(), before);
            EXPECT_EQ(messages.count(), a.messages) << "the failure is reported";
            EXPECT_TRUE(window()) << "the window stays open";
            // Documents are asked for after the commit, so a failed save must not have printed
            // any.
            EXPECT_TRUE(documents.calls.empty()) << "nothing printed";
        }
    }
}

TEST_P(ShipmentSaveTest, TwoWindowsShippingOneOrderShipAndInvoiceItOnce)
{
    const qint64 order = addOrder(acme, s("S-9"), {{1, "Bolt", 5, 10}});
    shipping::frmShipmentEntry::NewShipment(order);
    // Fills in all 5 while nothing is shipped yet; the window holds this state from here on.
    click("btnShipAll");
    ASSERT_EQ(column(5), QStringList {s("5")});

    // The other workstation's window, opened on the same order, ships all of it first.
    const shipping::SaveResult first =
        shipping::saveShipment(otherWorkstation(), testsupport::newShipmentAsOpened(otherWorkstation(), order), s("other"));
    // Fatal, because without the other save there would be nothing for this window to collide
    // with.
    ASSERT_EQ(first.outcome, shipping::SaveOutcome::Saved);

    click("btnSave");
    // Both shipments would be valid on their own; together they would ship 10 of 5. The window is
    // told to reopen instead.
    testsupport::expectOneMessage(messages,
                                  s("This shipment was changed at another workstation after you opened it. Close it and "
                                    "open it again to see the changes."),
                                  s("Shipment Entry"), toolkit::Icon::Exclamation);
    ASSERT_TRUE(window()) << "the window stays open with what was entered";
    EXPECT_EQ(column(5), QStringList {s("5")});
    EXPECT_TRUE(documents.calls.empty());
    // The 5 come from the other workstation's shipment alone.
    EXPECT_EQ(shipped(order), QList<double> {5});
    EXPECT_EQ(count(s("Shipment")), 1);
    EXPECT_EQ(count(s("Invoice")), 1);
    EXPECT_EQ(status(order), s("Fully Shipped"));
}

// Calls the save directly with entries that carry no stamp, then repeats the check through the
// window.
TEST_P(ShipmentSaveTest, NoLineIsShippedBeyondItsQuantityByWhatIsStoredNow)
{
    // Each case: what another shipment already holds of line 1 (ordered 5) and line 2
    // (ordered 3), stored after this shipment's entries were gathered; what this shipment
    // ships; whether it is saved.
    struct Case {
        const char* name;
        // Row number and quantity of the other shipment; an empty list means there is none.
        QList<QPair<int, double>> before;
        QMap<int, double> now;
        bool saved;
    };
    // On a line of 5, 4 + 1 fits and 4 + 2 does not. A line already at 6 of 5 does not block the
    // save as long as this shipment adds nothing to it.
    const QList<Case> cases = {
        {"fits exactly", {{1, 4}}, {{1, 1}, {2, 3}}, true},
        {"one over on line 1", {{1, 4}}, {{1, 2}}, false},
        {"line 2 over, line 1 not shipped", {{2, 1}}, {{2, 3}}, false},
        {"an over-shipped line shipped nothing more", {{1, 6}}, {{2, 1}}, true},
        {"nothing stored before", {}, {{1, 5}, {2, 3}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 order = addOrder(acme, s(c.name), {{1, "Bolt", 5, 10}, {2, "Nut", 3, 1}});
        // Built before the other shipment is stored, so the entry itself knows nothing of it and
        // the save has to look at what is stored.
        shipping::ShipmentEntry entry = testsupport::newShipmentAsOpened(conn(), order, c.now);
        entry.loaded = {};  // without a stamp: only the quantities hold it back
        if (!c.before.isEmpty())
            addShipment(order, 0, 0, c.before);
        // Taken after the other shipment is stored, so that a difference could come from the save
        // alone.
        const QStringList before = snapshot();
        const shipping::SaveResult result = shipping::saveShipment(otherWorkstation(), entry, s("other"));
        EXPECT_EQ(result.outcome, c.saved ? shipping::SaveOutcome::Saved : shipping::SaveOutcome::ExcessQuantity);
        if (!c.saved) {
            EXPECT_EQ(snapshot(), before) << "nothing written";
        }
    }

    // An opened shipment saved again counts its own stored quantity once.
    const qint64 order = addOrder(acme, s("again"), {{1, "Bolt", 5, 10}});
    // Own 3 and the other's 2 fill the 5 exactly; counting the stored 3 as well as the new 3 would
    // give 8 and refuse the save.
    const qint64 mine = addShipment(order, 0, 0, {{1, 3}});
    addShipment(order, 0, 0, {{1, 2}});
    shipping::ShipmentEntry entry = testsupport::newShipmentAsOpened(conn(), order, {{1, 3}});
    entry.loaded = {};
    // The ID turns the entry from a new shipment into the stored one.
    entry.id = mine;
    entry.revision = s("0");
    EXPECT_EQ(shipping::saveShipment(conn(), entry, s("me")).outcome, shipping::SaveOutcome::Saved);
    // The save just made raised the stored revision, and the entry has to follow it.
    entry.revision = s("1");
    // 4 + 2 = 6, one more than ordered.
    entry.lines[0].qty = 4;
    EXPECT_EQ(shipping::saveShipment(conn(), entry, s("me")).outcome, shipping::SaveOutcome::ExcessQuantity);

    // Through the window: a quantity written at another workstation without the status
    // recalculation still counts.
    const qint64 third = addOrder(acme, s("window"), {{1, "Bolt", 5, 10}});
    // A shipment of 0, so that Ship All still offers the full 5; its quantity is raised after the
    // window has been filled.
    const qint64 empty = addShipment(third, 0, 0, {{1, 0}});
    shipping::frmShipmentEntry::NewShipment(third);
    click("btnShipAll");
    // Writes the shipment line alone and leaves the order line's shipped figure as it was, so the
    // check has to add up the shipment lines: 2 + 5 is more than 5.
    db::exec(otherWorkstation(), s("UPDATE ShipmentItems SET Qty = 2 WHERE ShipmentID = ?"), {empty});
    messages.clear();
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Excess Quantity Shipped"));
    EXPECT_EQ(messages.last().text, s("Quantity Shipped cannot be greater than Quantity Ordered: line 1 has 5 ordered and "
                                      "2 shipped by other shipments. Nothing was saved."));
    EXPECT_TRUE(window());
    // The one shipment is the one stored beforehand.
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM Shipment WHERE OrderID = ?"), {third})), 1);
}

TEST_P(ShipmentSaveTest, ANewShipmentSeesEveryChangeOfWhatTheOrderWasBilledBefore)
{
    // A new shipment bills the freight and miscellaneous charges the order's other shipments
    // have not billed yet. Each case: the other shipment's two charges as this window read
    // them, then as another writer left them before this save; the save is refused.
    struct Case {
        const char* name;
        const char* orderNumber;
        QVariant freight, misc, freightNow, miscNow;
    };
    // An empty charge of number type, which the cases below keep apart from 0.
    const QVariant none = db::nullNumber();
    // In the first case the two charges add up to 5 before and after, so comparing sums would miss
    // the move. In the third an empty freight becomes 0: the amount is the same, and it still
    // counts as a change.
    const QList<Case> cases = {
        {"a charge moved from one column to the other, the other empty", "B-1", none, 5.0, 5.0, none},
        {"a charge changed", "B-2", 5.0, 0.0, 6.0, 0.0},
        {"an empty charge filled", "B-3", none, 5.0, 0.0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 order = addOrder(acme, s(c.orderNumber), {{1, "Bolt", 5, 10}});
        const qint64 other = addShipment(order, 0, 0, {{1, 1}});
        db::exec(conn(), s("UPDATE Shipment SET Freight = ?, Miscellaneous = ? WHERE ID = ?"), {c.freight, c.misc, other});
        // Has to stand between the two updates: the entry remembers the charges as they were
        // before the second one.
        const shipping::ShipmentEntry entry = testsupport::newShipmentAsOpened(conn(), order, {{1, 1}});
        db::exec(otherWorkstation(), s("UPDATE Shipment SET Freight = ?, Miscellaneous = ? WHERE ID = ?"),
                 {c.freightNow, c.miscNow, other});
        // The quantities fit, 1 + 1 of 5, so the refusal can come from the changed charges alone.
        EXPECT_EQ(shipping::saveShipment(conn(), entry, s("me")).outcome, shipping::SaveOutcome::Changed);
        EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM Shipment WHERE OrderID = ?"), {order})), 1);
    }
}

// A shipment is opened here; at the other workstation the order window raises the order's
// line, changing what the shipment was filled from. Delete, Yes here deletes nothing and says
// why, and the window keeps what it shows; opened again, the shipment is deleted.
TEST_P(ShipmentSaveTest, ADeleteFromAWindowOpenedBeforeAChangeElsewhereDeletesNothing)
{
    // The order window saves this order further down, with this user as its sales rep.
    const qint64 rep = insertRow(s("User"), {{"Name", s("Rep")}, {"Username", s("rep")}, {"SalesRep", 1}, {"Inactive", 0}});
    const qint64 order = addOrder(acme, s("D-1"), {{1, "Bolt", 5, 10}, {2, "Nut", 2, 1}}, {{"SalesRepID", rep}});
    const qint64 shipment = addShipment(order, 10, 0, {{1, 2}, {2, 0}}, {{"Revision", 0}, {"ShipMethod", s("UPS")}});
    insertRow(s("Invoice"), {{"ShipmentID", shipment}, {"OrderID", order}, {"QBID", s("QB-3")}});
    shipping::frmShipmentEntry::OpenShipment(shipment);
    {
        // Until the end of this block the code acts as the other workstation, while the shipment
        // window opened above stays as it was.
        testsupport::AtWorkstation there(otherWorkstation());
        auto* orders = toolkit::openWindow<sales::frmOrderEntry>();
        orders->OpenOrder(order);
        // The line is chosen first, then its new quantity typed; btnInsert puts it into the
        // order's grid and btnSave stores the order.
        orders->findChild<grid::FlexGrid*>(s("vsfgItems"))->setRow(1);
        orders->findChild<QLineEdit*>(s("txtQty"))->setText(s("8"));
        messages.answerNext(toolkit::Answer::Yes);  // the partly shipped order opened again
        QTest::mouseClick(orders->findChild<QPushButton*>(s("btnInsert")), Qt::LeftButton);
        QTest::mouseClick(orders->findChild<QPushButton*>(s("btnSave")), Qt::LeftButton);
        // Just the question answered above; a second message would mean that the order was not
        // saved as intended.
        ASSERT_EQ(messages.count(), 1) << messages.last().text.toStdString();
        // Closed inside the block, while the other workstation is still the acting one.
        orders->Unload();
    }
    messages.clear();
    // Makes sure the change reached the database before the delete is tried against it.
    ASSERT_EQ(db::toNumber(db::scalar(conn(), s("SELECT Quantity FROM OrderItems WHERE OrderID = ? AND Row = 1"), {order})), 8);
    const QStringList before = snapshot();

    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    // The question first, then the refusal: the check for changes comes after the Yes.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, s("This shipment was changed at another workstation after you opened it. Close it and "
                                      "open it again to see the changes."));
    EXPECT_EQ(messages.last().title, s("Shipment Entry"));
    EXPECT_EQ(messages.last().icon, toolkit::Icon::Exclamation);
    EXPECT_EQ(snapshot(), before) << "nothing deleted";
    ASSERT_TRUE(window()) << "the window stays open";
    // Column 3 is the quantity ordered; the window still shows 5, although 8 is stored by now.
    EXPECT_EQ(column(3), (QStringList {s("5"), s("2")})) << "as it was opened";

    // Opening again reads the current state, so the same delete now goes through.
    shipping::frmShipmentEntry::OpenShipment(shipment);
    messages.clear();
    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    EXPECT_EQ(messages.count(), 1);
    EXPECT_FALSE(window());
    EXPECT_EQ(count(s("Shipment")), 0);
    EXPECT_EQ(count(s("Invoice")), 0);
    // The invoice had a QBID, so its deletion is queued.
    EXPECT_EQ(count(s("QBInvoicesToBeDeleted")), 1);
    EXPECT_EQ(shipped(order), (QList<double> {0, 0}));
}

// The delete reads the shipment's stamp under the writer lock: the shipment saved again
// elsewhere, another shipment of its order, or a change of the order holds it back; the
// accounting reference stored on its invoice does not, and the delete queues that reference.
TEST_P(ShipmentSaveTest, TheDeleteOfAShipmentChecksItsStampUnderTheLock)
{
    struct Case {
        const char* name;
        // Runs between reading the stamp and deleting, in the place of the other workstation.
        std::function<void(qint64 order, qint64 shipment)> elsewhere;
        shipping::DeleteOutcome outcome;
    };
    const QSqlDatabase there = otherWorkstation();
    const QList<Case> cases = {
        {"nothing", [](qint64, qint64) {}, shipping::DeleteOutcome::Deleted},
        {"saved again with freight 25",
         [&](qint64 order, qint64 shipment) {
             // Built like a new shipment, then turned into a later save of the stored one by its
             // stamp, ID and revision.
             shipping::ShipmentEntry e = testsupport::newShipmentAsOpened(there, order, {{1, 2}});
             e.loaded = shipping::shipmentStamp(there, 0, shipment);
             e.id = shipment;
             e.revision = s("0");
             // The stored freight is 10, so this save really changes the shipment.
             e.freight = 25;
             // A fatal check inside a lambda ends just the lambda; the outcome check in the loop
             // still runs afterwards.
             ASSERT_EQ(shipping::saveShipment(there, e, s("other")).outcome, shipping::SaveOutcome::Saved);
         },
         shipping::DeleteOutcome::Changed},
        {"another shipment of the order",
         [&](qint64 order, qint64) {
             ASSERT_EQ(shipping::saveShipment(there, testsupport::newShipmentAsOpened(there, order, {{1, 1}}), s("other")).outcome,
                       shipping::SaveOutcome::Saved);
         },
         shipping::DeleteOutcome::Changed},
        {"the order's memo",
         [&](qint64 order, qint64) { db::exec(there, s("UPDATE Orders SET Memo = 'rush' WHERE ID = ?"), {order}); },
         shipping::DeleteOutcome::Changed},
        {"the invoice sent",
         [&](qint64, qint64 shipment) {
             // Touches the invoice alone. The stamp must not react to it, or a shipment could not
             // be deleted once its invoice had been sent.
             db::exec(there, s("UPDATE Invoice SET QBID = 'QB-9' WHERE ShipmentID = ?"), {shipment});
         },
         shipping::DeleteOutcome::Deleted},
        {"deleted there",
         [&](qint64, qint64 shipment) {
             ASSERT_EQ(shipping::deleteShipment(there, shipment, {}), shipping::DeleteOutcome::Deleted);
         },
         shipping::DeleteOutcome::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name serves as order number, so each case works on an order of its own and
        // the rows of earlier cases do no harm.
        const qint64 order = addOrder(acme, s(c.name), {{1, "Bolt", 5, 10}});
        const qint64 shipment = addShipment(order, 10, 0, {{1, 2}}, {{"Revision", 0}});
        insertRow(s("Invoice"), {{"ShipmentID", shipment}, {"OrderID", order}, {"QBID", s("")}});
        // Read before the change elsewhere, as a window would do on opening.
        const toolkit::DocumentStamp loaded = shipping::shipmentStamp(conn(), 0, shipment);
        c.elsewhere(order, shipment);
        // Taken after the change elsewhere, so the comparison measures the delete alone.
        const QStringList before = snapshot();
        EXPECT_EQ(shipping::deleteShipment(conn(), shipment, loaded), c.outcome);
        if (c.outcome == shipping::DeleteOutcome::Deleted) {
            EXPECT_FALSE(db::exists(conn(), s("SELECT 1 FROM Shipment WHERE ID = ?"), {shipment}));
            // The deleted shipment was the order's sole one, so the order is open again.
            EXPECT_EQ(status(order), s("Open"));
        } else {
            EXPECT_EQ(snapshot(), before) << "nothing written";
        }
    }
    // Counted over the whole run: the invoice had an empty QBID when the stamp was read, so the
    // delete must have read the invoice afresh to queue this one.
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM QBInvoicesToBeDeleted WHERE QBID = 'QB-9'"))), 1)
        << "the reference stored meanwhile is queued";
}

INSTANTIATE_DB_TEST(ShipmentSaveTest);
