// An order window and another workstation on the same order: a delete from a window filled
// before a shipment elsewhere deletes nothing, a shipped line keeps its item and never goes
// below what it shipped, and a window that shows another order starts from that order alone.
#include "OrderFixture.h"

#include "sales/OrderStatus.h"
#include "sales/Orders.h"
#include "sales/frmProductionEntry.h"
#include "shipping/Shipments.h"
#include "shipping/frmShipmentEntry.h"
#include "support/OpenedDocuments.h"
#include "text/Numbers.h"

using namespace ordertest;

class OrderElsewhereTest : public OrderFixture {
protected:
    // The other workstation's shipment window ships the quantities given (line, quantity) of
    // the order and saves.
    void shipThere(qint64 order, const QList<QPair<int, double>>& quantities)
    {
        testsupport::AtWorkstation there(otherWorkstation());
        shipping::frmShipmentEntry* shipment = shipping::frmShipmentEntry::NewShipment(order);
        auto* lines = shipment->findChild<grid::FlexGrid*>(s("vsfgItems"));
        for (const auto& [line, qty] : quantities)
            lines->setTextMatrix(line, 5, text::plainNumber(qty));
        QTest::mouseClick(shipment->findChild<QPushButton*>(s("btnSave")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(toolkit::findWindow<shipping::frmShipmentEntry>()) << "the shipment is saved";
    }
    // Every row of the tables an order's save or delete writes, as text.
    QStringList snapshot() const
    {
        QStringList rows;
        for (const char* sql : {"SELECT * FROM Orders ORDER BY ID", "SELECT * FROM OrderItems ORDER BY OrderID, Row",
                                "SELECT * FROM Shipment ORDER BY ID", "SELECT * FROM ShipmentItems ORDER BY ShipmentID, Row",
                                "SELECT * FROM Invoice ORDER BY ID", "SELECT * FROM QBInvoicesToBeDeleted ORDER BY InvoiceID"}) {
            QSqlQuery q = db::exec(conn(), s(sql));
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                rows << values.join(s("|"));
            }
        }
        return rows;
    }
    static QString changedText()
    {
        return s("This order was changed at another workstation after you opened it. Close it and open it again to see "
                 "the changes.");
    }
};

// The order is opened with nothing shipped; the other workstation's shipment window ships 3 of
// it (a shipment and its invoice); Delete, Yes here deletes nothing and says why, and the window
// keeps what it shows. Opened again, the order is deleted with its shipment and invoice.
TEST_P(OrderElsewhereTest, ADeleteFromAWindowOpenedBeforeAShipmentElsewhereDeletesNothing)
{
    const qint64 id = storeOrder(s("Open"), {{chair, 5, 0}, {desk, 2, 0}});
    openOrderWindow()->OpenOrder(id);
    shipThere(id, {{1, 3}});
    ASSERT_EQ(count(s("SELECT COUNT(*) FROM Invoice WHERE OrderID = ?"), {id}), 1);
    const QStringList before = snapshot();

    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, changedText());
    EXPECT_EQ(messages.last().title, s("Order Entry"));
    EXPECT_EQ(messages.last().icon, toolkit::Icon::Exclamation);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(snapshot(), before) << "nothing deleted";
    ASSERT_EQ(toolkit::findWindow<sales::frmOrderEntry>(), w) << "the window stays open";
    EXPECT_EQ(shownId(), id);
    EXPECT_EQ(gridColumn(4), (QStringList {s("0"), s("0")})) << "as it was opened";

    w->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openOrderWindow()->OpenOrder(id);
    messages.clear();
    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    EXPECT_EQ(messages.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(toolkit::findWindow<sales::frmOrderEntry>());
    for (const char* table : {"Orders WHERE ID", "OrderItems WHERE OrderID", "Shipment WHERE OrderID", "Invoice WHERE OrderID"})
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM %1 = ?").arg(QLatin1String(table)), {id}), 0) << table;
}

// The delete reads the order's stamp under the writer lock: whatever another workstation
// stored of the order, its lines or its shipments after the window was filled holds the
// delete back; what no window shows of an order (the accounting reference of its invoice)
// does not, and the delete queues the reference stored by then.
TEST_P(OrderElsewhereTest, TheDeleteOfAnOrderChecksItsStampUnderTheLock)
{
    struct Case {
        const char* name;
        std::function<void(qint64 order, qint64 invoice)> elsewhere;
        sales::DeleteResult result;
    };
    const auto exec = [this](const char* sql, const QVariantList& values) { db::exec(otherWorkstation(), s(sql), values); };
    const QList<Case> cases = {
        {"nothing", [](qint64, qint64) {}, sales::DeleteResult::Deleted},
        {"3 shipped",
         [this](qint64 order, qint64) {
             ASSERT_EQ(shipping::saveShipment(otherWorkstation(), testsupport::newShipmentAsOpened(otherWorkstation(), order, {{1, 3}}),
                                              s("other"))
                           .outcome,
                       shipping::SaveOutcome::Saved);
         },
         sales::DeleteResult::Changed},
        {"a shipment of nothing that bills freight",
         [this](qint64 order, qint64) {
             shipping::ShipmentEntry e = testsupport::newShipmentAsOpened(otherWorkstation(), order, {{1, 0}, {2, 0}});
             e.freight = 10;
             ASSERT_EQ(shipping::saveShipment(otherWorkstation(), e, s("other")).outcome, shipping::SaveOutcome::Saved);
         },
         sales::DeleteResult::Changed},
        {"freight billed again", [&](qint64 order, qint64) { exec("UPDATE Shipment SET Freight = 25 WHERE OrderID = ?", {order}); },
         sales::DeleteResult::Changed},
        {"the memo", [&](qint64 order, qint64) { exec("UPDATE Orders SET Memo = 'rush' WHERE ID = ?", {order}); },
         sales::DeleteResult::Changed},
        {"a line's status", [&](qint64 order, qint64) { exec("UPDATE OrderItems SET Status = 'Done' WHERE OrderID = ?", {order}); },
         sales::DeleteResult::Changed},
        {"a shipment's tax and tracking number",
         [&](qint64 order, qint64) { exec("UPDATE Shipment SET Tax = 5, TrackNumber = '1Z9' WHERE OrderID = ?", {order}); },
         sales::DeleteResult::Changed},
        {"a shipment's memo", [&](qint64 order, qint64) { exec("UPDATE Shipment SET Memo = 'fragile' WHERE OrderID = ?", {order}); },
         sales::DeleteResult::Changed},
        {"the invoice's total", [&](qint64, qint64 invoice) { exec("UPDATE Invoice SET Total = 11 WHERE ID = ?", {invoice}); },
         sales::DeleteResult::Changed},
        {"the invoice sent", [&](qint64, qint64 invoice) { exec("UPDATE Invoice SET QBID = 'QB-9' WHERE ID = ?", {invoice}); },
         sales::DeleteResult::Deleted},
        {"the invoice marked for an update",
         [&](qint64, qint64 invoice) { exec("UPDATE Invoice SET NeedsUpdated = 'YES' WHERE ID = ?", {invoice}); },
         sales::DeleteResult::Deleted},
        {"the order deleted",
         [this](qint64 order, qint64) {
             ASSERT_EQ(sales::deleteOrder(otherWorkstation(), order, {}), sales::DeleteResult::Deleted);
         },
         sales::DeleteResult::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = storeOrder(s("Partially Shipped"), {{chair, 5, 1}, {desk, 2, 0}});
        const qint64 shipment = ship(id, 1, 1);
        const qint64 invoice = insert(s("Invoice"), {{"ShipmentID", shipment}, {"OrderID", id}, {"QBID", ""}});
        const toolkit::DocumentStamp loaded = sales::orderStamp(conn(), id);
        c.elsewhere(id, invoice);
        const QStringList before = snapshot();
        EXPECT_EQ(sales::deleteOrder(conn(), id, loaded), c.result);
        if (c.result == sales::DeleteResult::Deleted) {
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Shipment WHERE OrderID = ?"), {id}), 0);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders WHERE ID = ?"), {id}), 0);
        } else {
            EXPECT_EQ(snapshot(), before) << "nothing written";
        }
    }
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM QBInvoicesToBeDeleted WHERE QBID = 'QB-9'")), 1)
        << "the reference stored meanwhile is queued";
}

// Every statement of an order's save and of its delete fails in turn: the database stays as it
// was.
TEST_P(OrderElsewhereTest, AFailureAtAnyStatementOfASaveOrDeleteLeavesTheOrderAsItWas)
{
    qint64 id = 0;
    const auto reset = [&] {
        for (const char* table : {"QBInvoicesToBeDeleted", "Invoice", "ShipmentItems", "Shipment", "OrderItems", "Orders"})
            db::exec(conn(), s("DELETE FROM %1").arg(QLatin1String(table)));
        id = storeOrder(s("Partially Shipped"), {{chair, 5, 2}, {desk, 2, 0}});
        const qint64 shipment = ship(id, 1, 2);
        insert(s("Invoice"), {{"ShipmentID", shipment}, {"OrderID", id}, {"QBID", "QB-1"}});
    };
    const struct {
        const char* name;
        std::function<void()> action;
    } actions[] = {
        {"save",
         [&] {
             testsupport::OpenedOrder o = testsupport::orderAsOpened(conn(), id);
             o.header.memo = s("changed");
             o.lines[0].quantity = 4;
             o.lines[1].status = s("Done");
             sales::saveOrder(conn(), o.header, o.lines, s("admin"));
         }},
        {"save billing the shipment again",
         [&] {
             testsupport::OpenedOrder o = testsupport::orderAsOpened(conn(), id);
             o.lines[0].priceEach = 12;
             sales::SaveReport report;
             sales::saveOrder(conn(), o.header, o.lines, s("admin"), {.taxRate = 0.0825}, &report);
             EXPECT_EQ(report.rebilled.size(), 1);
         }},
        {"delete", [&] { sales::deleteOrder(conn(), id, sales::orderStamp(conn(), id)); }},
    };
    for (const auto& a : actions) {
        reset();
        int statements = 0;
        db::setStatementHook([&statements](const QString&) { ++statements; });
        a.action();
        db::setStatementHook({});
        ASSERT_GT(statements, 4) << a.name;
        for (int target = 1; target <= statements; ++target) {
            SCOPED_TRACE(std::string(a.name) + " failing at statement " + std::to_string(target));
            reset();
            const QStringList before = snapshot();
            int n = 0;
            db::setStatementHook([&n, target](const QString& sql) {
                if (++n == target)
                    throw db::DbError("injected failure at: " + sql.toStdString());
            });
            EXPECT_THROW(a.action(), db::DbError);
            db::setStatementHook({});
            EXPECT_EQ(snapshot(), before);
        }
    }
}

// The other workstation's shipment window ships 4 of line 2; the order window opened after
// shows it. Line 2 then keeps its item and its quantity stays at 4 or more, in the order window
// and in production entry alike; the line that shipped nothing changes freely.
TEST_P(OrderElsewhereTest, AShippedLineKeepsItsItemAndNeverGoesBelowWhatItShipped)
{
    const qint64 id = storeOrder(s("Open"), {{chair, 5, 0}, {desk, 6, 0}});
    shipThere(id, {{2, 4}});
    struct Case {
        const char* name;
        bool production;
        int line;
        const char* item;  // nullptr: as loaded
        const char* qty;
        const char* refusal;  // nullptr: written back
    };
    const Case cases[] = {
        {"another item", false, 2, "Chair", nullptr, "Line 2 has 4 shipped: its item cannot be changed."},
        {"another item, more of it", false, 2, "Chair", "8", "Line 2 has 4 shipped: its item cannot be changed."},
        {"below the shipped", false, 2, nullptr, "1", "Line 2 has 4 shipped: its quantity cannot be less than that."},
        {"nothing", false, 2, nullptr, "0", "Line 2 has 4 shipped: its quantity cannot be less than that."},
        {"down to the shipped", false, 2, nullptr, "4", nullptr},
        {"more", false, 2, nullptr, "9", nullptr},
        {"the unshipped line's item and quantity", false, 1, "Desk", "1", nullptr},
        {"production, below the shipped", true, 2, nullptr, "3", "Line 2 has 4 shipped: its quantity cannot be less than that."},
        {"production, another item", true, 2, "Chair", nullptr, "Line 2 has 4 shipped: its item cannot be changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = c.production ? toolkit::openWindow<sales::frmProductionEntry>() : openOrderWindow();
        w->OpenOrder(id);
        ASSERT_EQ(gridColumn(4), (QStringList {s("0"), s("4")}));
        // As reopened: Insert goes straight to the line (production entry never reopens).
        label("lblStatus")->setText(s("Open"));
        const QStringList before = gridRow(c.line);
        selectLine(c.line);
        if (c.item)
            list("cmbItem")->selectText(QLatin1String(c.item));
        if (c.qty)
            box("txtQty")->setText(QLatin1String(c.qty));
        messages.clear();
        click("btnInsert");
        if (c.refusal) {
            testsupport::expectOneMessage(messages, QLatin1String(c.refusal), s("Cannot Change Line Item"), toolkit::Icon::None);
            EXPECT_EQ(gridRow(c.line), before) << "the line stays as it was";
            EXPECT_EQ(label("lblItem")->text(), QString::number(c.line)) << "the editor keeps what was typed";
            if (c.qty) {
                EXPECT_EQ(box("txtQty")->text(), QLatin1String(c.qty));
            }
            continue;
        }
        EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
        EXPECT_EQ(grid()->TextMatrix(c.line, 3), QLatin1String(c.qty));
        click("btnSave");
        EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
        EXPECT_DOUBLE_EQ(db::toNumber(lineRow(id, c.line).value("quantity")), QString::fromLatin1(c.qty).toDouble());
    }
    EXPECT_EQ(db::toId(lineRow(id, 2).value("itemid")), desk);
    EXPECT_EQ(lineRow(id, 2).value("itemname").toString(), s("Desk"));
}

// The save reads what each line has shipped from the shipment lines stored now, under the
// writer lock: a line the editor let through because it had shipped nothing when the window was
// filled is refused once a shipment holds more of it, even where its stamp did not change (a
// writer that stores shipment lines without the order's recalculation), and nothing is written.
// A line stored below its shipments already may keep its quantity or be raised; only lowering
// it is refused.
TEST_P(OrderElsewhereTest, TheSaveRefusesAShippedLineChangedByWhatIsStoredNow)
{
    struct Case {
        const char* name;
        double orderedBefore;   // line 2's quantity as stored
        double shippedBefore;   // what its shipment line holds when the window is filled
        double shippedNow;      // what it holds when the save runs (written without the recalculation)
        std::optional<double> quantity;  // line 2 as saved
        bool otherItem;
        sales::SaveResult result;
    };
    const QList<Case> cases = {
        {"shipped 4 meanwhile, lowered to 1", 6, 0, 4, 1.0, false, sales::SaveResult::ShippedQuantityBelow},
        {"shipped 4 meanwhile, emptied", 6, 0, 4, std::nullopt, false, sales::SaveResult::ShippedQuantityBelow},
        {"shipped 4 meanwhile, another item", 6, 0, 4, 6.0, true, sales::SaveResult::ShippedItemChanged},
        {"shipped 4 meanwhile, lowered to 4", 6, 0, 4, 4.0, false, sales::SaveResult::Updated},
        {"shipped 4 meanwhile, another item with nothing shipped", 6, 0, 0, 6.0, true, sales::SaveResult::Updated},
        {"stored below its shipments, kept", 3, 5, 5, 3.0, false, sales::SaveResult::Updated},
        {"stored below its shipments, raised", 3, 5, 5, 4.0, false, sales::SaveResult::Updated},
        {"stored below its shipments, lowered", 3, 5, 5, 2.0, false, sales::SaveResult::ShippedQuantityBelow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = storeOrder(s("Open"), {{chair, 5, 0}, {desk, c.orderedBefore, 0}});
        const qint64 shipment = ship(id, 2, c.shippedBefore);
        sales::UpdateOrderStatus(id, 0, conn());
        testsupport::OpenedOrder o = testsupport::orderAsOpened(conn(), id);
        db::exec(otherWorkstation(), s("UPDATE ShipmentItems SET Qty = ? WHERE ShipmentID = ?"), {c.shippedNow, shipment});
        o.lines[1].quantity = c.quantity;
        if (c.otherItem) {
            o.lines[1].itemId = chair;
            o.lines[1].itemName = s("Chair");
        }
        const QStringList before = snapshot();
        sales::SaveReport report;
        EXPECT_EQ(sales::saveOrder(conn(), o.header, o.lines, s("admin"), {}, &report), c.result);
        const sales::ShippedLine& refused = report.refused;
        if (c.result != sales::SaveResult::Updated) {
            EXPECT_EQ(snapshot(), before) << "nothing written";
            EXPECT_EQ(refused.row, 2);
            EXPECT_DOUBLE_EQ(refused.shipped, c.shippedNow);
        }
    }

    // Through the window: the editor lets line 2 down to 1 while it shows nothing shipped; a
    // shipment line of 4 stored meanwhile refuses the save, which names the line.
    const qint64 id = storeOrder(s("Open"), {{chair, 5, 0}, {desk, 6, 0}});
    const qint64 shipment = ship(id, 2, 0);
    openOrderWindow()->OpenOrder(id);
    selectLine(2);
    box("txtQty")->setText(s("1"));
    click("btnInsert");
    ASSERT_TRUE(messages.empty());
    db::exec(otherWorkstation(), s("UPDATE ShipmentItems SET Qty = 4 WHERE ShipmentID = ?"), {shipment});
    click("btnSave");
    testsupport::expectOneMessage(messages, s("Line 2 has 4 shipped: its quantity cannot be less than that, so nothing was saved."),
                                  s("Cannot Change Line Item"), toolkit::Icon::Exclamation);
    EXPECT_EQ(grid()->TextMatrix(2, 3), s("1")) << "the window keeps what was typed";
    EXPECT_DOUBLE_EQ(db::toNumber(lineRow(id, 2).value("quantity")), 6);
}

// A window that the navigators reuse for another order shows that order alone: nothing of the
// order shown before stays in the item list or the tax percent.
TEST_P(OrderElsewhereTest, AnOrderOpenedInTheWindowOfAnotherStartsFromItAlone)
{
    const qint64 first = storeOrder(s("Open"), {{chair, 1, 0}, {lamp, 2, 0}});
    db::exec(conn(), s("UPDATE OrderItems SET ItemName = 'Lamp' WHERE ItemID = ?"), {lamp});
    const qint64 dormant = db::toId(db::scalar(conn(), s("SELECT ID FROM Customer WHERE Name = 'Dormant'")));
    const qint64 second = insert(s("Orders"), {{"CustomerID", dormant}, {"Status", "Open"}, {"Taxable", 1}, {"TermsID", cod},
                                               {"SalesRepID", amy}, {"ShipMethod", "UPS"}});
    openOrderWindow();
    const QStringList listed = entries("cmbItem");
    w->OpenOrder(first);
    selectLine(2);  // the inactive item's name is lent to the list
    ASSERT_TRUE(entries("cmbItem").contains(s("Lamp")));
    box("txtTaxPercent")->setText(s("0.5"));

    w->OpenOrder(second);
    EXPECT_EQ(entries("cmbItem"), listed) << "no name of the order before is offered";
    EXPECT_EQ(box("txtTaxPercent")->text(), text::plainNumber(0.0825));
    insertLine(s("Desk"), s("1"), s("100"));
    EXPECT_EQ(box("txtTax")->text(), s("8.25")) << "the company's rate, not the percent typed for the order before";
}

INSTANTIATE_DB_TEST(OrderElsewhereTest);

// Line 1 is 6 chairs at 10.00 on a taxable order; the other workstation ships 4 of them (an
// invoice of 40.00 and its tax) and a desk in a second shipment. The order window opened after
// sets line 1's price to 25.00 and saves: the shipment of the chairs is billed again as a save of
// it would bill it now, its invoice, sent already, is marked for the accounting package's update,
// and the window names it. The desk's shipment holds the chairs' line with nothing shipped: its
// amounts stay, and its invoice, not sent yet, is left alone. A save of the chairs' shipment at
// the other workstation afterwards bills the very same amounts.
TEST_P(OrderElsewhereTest, ANewPriceOnAShippedLineBillsItsShipmentAgain)
{
    const qint64 id = storeOrder(s("Open"), {{chair, 6, 0}, {desk, 2, 0}});
    db::exec(conn(), s("UPDATE Orders SET Tax = 1, Taxable = 1 WHERE ID = ?"), {id});  // its shipments are taxed
    shipThere(id, {{1, 4}});
    shipThere(id, {{2, 1}});
    const auto invoiceOf = [this, id](const char* item) {
        return count(s("SELECT i.ID FROM Invoice i INNER JOIN ShipmentItems si ON si.ShipmentID = i.ShipmentID "
                       "INNER JOIN OrderItems oi ON oi.OrderID = si.OrderID AND oi.Row = si.Row "
                       "WHERE i.OrderID = ? AND si.Qty <> 0 AND oi.ItemName = ?"),
                     {id, QLatin1String(item)});
    };
    const qint64 chairs = invoiceOf("Chair"), desks = invoiceOf("Desk");
    ASSERT_NE(chairs, desks);
    db::exec(conn(), s("UPDATE Invoice SET QBID = 'QB-1', NeedsUpdated = NULL WHERE ID = ?"), {chairs});  // sent
    const auto amounts = [this](qint64 invoice) {
        const QVariantMap i = row(s("SELECT * FROM Invoice WHERE ID = ?"), {invoice});
        const QVariantMap sh = row(s("SELECT * FROM Shipment WHERE ID = ?"), {i.value("shipmentid")});
        QStringList texts;
        for (const QVariant& v : {i.value("subtotal"), i.value("tax"), i.value("total"), sh.value("subtotal"), sh.value("tax"),
                                  sh.value("total")})
            texts << text::plainNumber(db::toNumber(v));
        return texts.join(s(" "));
    };
    ASSERT_EQ(amounts(chairs), s("40 3.3 43.3 40 3.3 43.3"));
    const QString deskAmounts = amounts(desks);

    openOrderWindow()->OpenOrder(id);
    selectLine(1);
    box("txtPriceEach")->setText(s("25"));
    messages.answerNext(toolkit::Answer::Yes);  // the partly shipped order is opened again for the line
    click("btnInsert");
    messages.clear();
    click("btnSave");
    testsupport::expectOneMessage(messages,
                                  s("Invoice %1 was billed again at the new prices. Invoice %1 was already sent to the "
                                    "accounting package; \"Update Existing Invoices\" sends the new prices there.")
                                      .arg(chairs),
                                  s("Invoices Billed Again"), toolkit::Icon::Information);
    EXPECT_EQ(amounts(chairs), s("100 8.25 108.25 100 8.25 108.25")) << "4 x 25.00, taxed at the company's rate";
    EXPECT_EQ(row(s("SELECT NeedsUpdated FROM Invoice WHERE ID = ?"), {chairs}).value("needsupdated").toString(), s("YES"));
    EXPECT_TRUE(row(s("SELECT NeedsUpdated FROM Invoice WHERE ID = ?"), {desks}).value("needsupdated").toString().isEmpty());
    EXPECT_EQ(amounts(desks), deskAmounts) << "the desk's shipment ships no chair";

    const std::optional<shipping::ShipmentEntry> again =
        testsupport::shipmentAsOpened(otherWorkstation(), db::toId(row(s("SELECT ShipmentID FROM Invoice WHERE ID = ?"), {chairs})
                                                                       .value("shipmentid")));
    ASSERT_TRUE(again);
    ASSERT_EQ(shipping::saveShipment(otherWorkstation(), *again, s("other")).outcome, shipping::SaveOutcome::Saved);
    EXPECT_EQ(amounts(chairs), s("100 8.25 108.25 100 8.25 108.25")) << "a save of the shipment bills what the order's save did";
}

// A taxable order whose line 1 was shipped before its price was known (entered at 0.00, the
// price to follow). The shipment's tax was 0 then (nothing to tax), and the invoice read back
// as untaxed ever after: the order save that gives the line its price of 25.00 bills 4 x 25.00
// again with no tax, though the order and its customer are taxable.
TEST_P(OrderElsewhereTest, APriceGivenAfterShippingAtZeroIsTaxedOnATaxableOrder)
{
    const qint64 id = storeOrder(s("Open"), {{chair, 6, 0}});
    db::exec(conn(), s("UPDATE Orders SET Tax = 1, Taxable = 1 WHERE ID = ?"), {id});  // its shipments are taxed
    db::exec(conn(), s("UPDATE OrderItems SET PriceEach = 0, PriceExt = 0 WHERE OrderID = ?"), {id});
    shipThere(id, {{1, 4}});
    const qint64 invoice = count(s("SELECT ID FROM Invoice WHERE OrderID = ?"), {id});
    ASSERT_GT(invoice, 0);

    openOrderWindow()->OpenOrder(id);
    selectLine(1);
    box("txtPriceEach")->setText(s("25"));
    messages.answerNext(toolkit::Answer::Yes);  // the partly shipped order is opened again for the line
    click("btnInsert");
    messages.clear();
    click("btnSave");
    const QVariantMap i = row(s("SELECT Subtotal, Tax, Total FROM Invoice WHERE ID = ?"), {invoice});
    EXPECT_EQ(text::plainNumber(db::toNumber(i.value("subtotal"))), s("100"));
    EXPECT_EQ(text::plainNumber(db::toNumber(i.value("tax"))), s("8.25")) << "the taxable order's invoice bills its tax";
    EXPECT_EQ(text::plainNumber(db::toNumber(i.value("total"))), s("108.25"));
}

// A new price that differs from the stored one by less than the save's tolerance (0.00005) is
// stored as typed where the column keeps it (REAL on SQLite) but bills nothing again: 10,000
// chairs shipped at 10.00 and priced 10.00004 print 100,000.40 line by line on an invoice whose
// stored subtotal stays 100,000.00, until the shipment happens to be saved again.
TEST_P(OrderElsewhereTest, AnInvoiceBillsThePricesStoredAfterAnyOrderSave)
{
    const qint64 id = storeOrder(s("Open"), {{chair, 10000, 0}});
    shipThere(id, {{1, 10000}});
    testsupport::OpenedOrder o = testsupport::orderAsOpened(conn(), id);
    o.lines[0].priceEach = 10.00004;
    o.header.loaded = sales::orderStamp(conn(), id);
    sales::SaveReport report;
    ASSERT_EQ(sales::saveOrder(conn(), o.header, o.lines, s("admin"), {.taxRate = 0.0825}, &report), sales::SaveResult::Updated);
    const double billed = db::toNumber(db::scalar(conn(), s("SELECT SUM(si.Qty * oi.PriceEach) FROM ShipmentItems si "
                                                             "INNER JOIN OrderItems oi ON oi.OrderID = si.OrderID AND oi.Row = si.Row "
                                                             "WHERE si.OrderID = ?"), {id}));
    const double stored = db::toNumber(db::scalar(conn(), s("SELECT Subtotal FROM Invoice WHERE OrderID = ?"), {id}));
    EXPECT_EQ(text::plainNumber(text::roundToCents(billed)), text::plainNumber(stored))
        << "the invoice's lines as printed and its stored subtotal";
}

// The company's rate goes from 8.25 % to 10 % after two shipments of a taxable order: 4 chairs
// (invoice 40.00 + 3.30) and a desk. A new price for the desk, which the chairs' shipment holds
// with nothing shipped, leaves what the chairs' invoice bills alone: no line of it changed.
TEST_P(OrderElsewhereTest, ANewPriceOfALineAShipmentShipsNoneOfLeavesItsTaxAlone)
{
    const qint64 id = storeOrder(s("Open"), {{chair, 6, 0}, {desk, 2, 0}});
    db::exec(conn(), s("UPDATE Orders SET Tax = 1, Taxable = 1 WHERE ID = ?"), {id});  // its shipments are taxed
    shipThere(id, {{1, 4}});
    shipThere(id, {{2, 1}});
    const qint64 chairs = count(s("SELECT MIN(ID) FROM Invoice WHERE OrderID = ?"), {id});
    const auto billed = [this](qint64 invoice) {
        const QVariantMap i = row(s("SELECT Subtotal, Tax, Total FROM Invoice WHERE ID = ?"), {invoice});
        return s("%1 %2 %3").arg(text::plainNumber(db::toNumber(i.value("subtotal"))),
                                 text::plainNumber(db::toNumber(i.value("tax"))),
                                 text::plainNumber(db::toNumber(i.value("total"))));
    };
    ASSERT_EQ(billed(chairs), s("40 3.3 43.3"));
    const double rate = MainMod::g_TaxRate;
    MainMod::g_TaxRate = 0.10;  // the company's rate changed since
    openOrderWindow()->OpenOrder(id);
    selectLine(2);
    box("txtPriceEach")->setText(s("12"));
    messages.answerNext(toolkit::Answer::Yes);  // the partly shipped order is opened again for the line
    click("btnInsert");
    messages.clear();
    click("btnSave");
    MainMod::g_TaxRate = rate;
    EXPECT_EQ(billed(chairs), s("40 3.3 43.3")) << "the chairs' invoice bills no desk";
}

// Saves that change the price of no line a shipment ships bill nothing again: the price of a
// line added after the shipment, the same price typed another way, the memo. No message, and the
// shipments and invoices stay as they were. A line the shipment holds with nothing shipped is
// sent to the accounting package at its price all the same: an invoice already sent keeps its
// amounts and is marked for the package's update; one not sent yet is left alone.
TEST_P(OrderElsewhereTest, OnlyANewPriceOfALineAShipmentHoldsBillsAgain)
{
    const struct {
        const char* name;
        int line;
        const char* price;  // nullptr: the memo changes instead
        bool rebilled;
    } cases[] = {
        {"the price of a line added after the shipment", 3, "12", false},
        {"the same price typed again", 1, "10.00", false},
        {"the memo", 0, nullptr, false},
        {"the price of a line the shipment holds with nothing shipped", 2, "12", false},
        {"the same, its invoice sent", 2, "12", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qint64 id = storeOrder(s("Open"), {{chair, 6, 0}, {desk, 2, 0}});
        shipThere(id, {{1, 4}});
        insert(s("OrderItems"), {{"OrderID", id}, {"Row", 3}, {"ItemID", desk}, {"ItemName", "Desk"}, {"Quantity", 1},
                                 {"Shipped", 0}, {"PriceEach", 10}, {"PriceExt", 10}, {"Status", "Entered"}});
        db::exec(conn(), s("UPDATE Invoice SET NeedsUpdated = NULL, QBID = ? WHERE OrderID = ?"),
                 {c.rebilled ? QVariant(s("QB-1")) : db::nullText(), id});
        const qint64 invoice = count(s("SELECT ID FROM Invoice WHERE OrderID = ?"), {id});
        const auto billing = [this, id] {
            QStringList rows;
            for (const char* sql : {"SELECT * FROM Shipment WHERE OrderID = ? ORDER BY ID",
                                    "SELECT ID, Subtotal, Tax, Total, Freight, Miscellaneous FROM Invoice WHERE OrderID = ? ORDER BY ID"}) {
                QSqlQuery q = db::exec(conn(), s(sql), {id});
                while (q.next())
                    for (int i = 0; i < q.record().count(); ++i)
                        rows << q.value(i).toString();
            }
            return rows;
        };
        const QStringList billed = billing();
        openOrderWindow()->OpenOrder(id);
        if (c.price) {
            selectLine(c.line);
            box("txtPriceEach")->setText(QLatin1String(c.price));
            label("lblStatus")->setText(s("Open"));  // as reopened
            click("btnInsert");
        } else {
            box("txtMemo")->setText(s("rush"));
        }
        messages.clear();
        click("btnSave");
        EXPECT_EQ(billing(), billed) << "the amounts stay";
        const QString mark = row(s("SELECT NeedsUpdated FROM Invoice WHERE ID = ?"), {invoice}).value("needsupdated").toString();
        if (c.rebilled) {
            testsupport::expectOneMessage(messages,
                                          s("Invoice %1 was already sent to the accounting package; \"Update Existing "
                                            "Invoices\" sends the new prices there.")
                                              .arg(invoice),
                                          s("Invoices Billed Again"), toolkit::Icon::Information);
            EXPECT_EQ(mark, s("YES"));
        } else {
            EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
            EXPECT_TRUE(mark.isEmpty());
        }
    }
}
