// Saving, opening, deleting, reopening and voiding orders: through the window and through
// the business functions underneath it.
#include "OrderFixture.h"

#include "sales/Orders.h"
#include "shipping/Shipments.h"
#include "support/TimeZone.h"

#include <QApplication>

using namespace ordertest;

// Exercises saving, opening, deleting and voiding an order from two sides: by driving the controls
// of the order window, and by calling sales::saveOrder with a header and lines built by hand. A
// test usually stores or types an order, acts on it, then reads the database rows back, because
// what the window shows and what is stored can differ. The window's messages collect in one shared
// list, so a test clears it before counting again, and an answer to a question has to be queued
// before the click that asks it. The helpers here take snapshots of the window for comparison,
// reopen it, and make the insert of one chosen line fail.
class OrderSaveTest : public OrderFixture {
protected:
    // Every header control's text (lists: the chosen text), by name.
    QMap<QString, QString> headerTexts() const
    {
        QMap<QString, QString> texts;
        // The search goes through all levels, so it also finds the line edit inside an editable
        // combo box. Those are skipped by their parent, as the combo's text is collected below,
        // and unnamed edits are skipped because they would all share the empty key.
        for (QLineEdit* b : w->findChildren<QLineEdit*>()) {
            if (!b->objectName().isEmpty() && !qobject_cast<QComboBox*>(b->parent()))
                texts.insert(b->objectName(), b->text());
        }
        for (toolkit::IdCombo* l : w->findChildren<toolkit::IdCombo*>())
            texts.insert(l->objectName(), l->Text());
        // Labels are picked by name. The "entered" and "edited" labels are left out, as a save
        // changes them, and a comparison of two snapshots would then fail.
        for (QLabel* l : {label("lblID"), label("lblStatus")})
            texts.insert(l->objectName(), l->text());
        // The dates are taken as values and written in ISO form, so the snapshot does not depend
        // on the display format of the picker.
        texts.insert(s("dtOrderDate"), picker("dtOrderDate")->date().toString(Qt::ISODate));
        texts.insert(s("dtReqShipDate"), picker("dtReqShipDate")->date().toString(Qt::ISODate));
        texts.insert(s("chkTaxable"), tick("chkTaxable")->isChecked() ? s("1") : s("0"));
        return texts;
    }
    QList<QStringList> allGridRows() const
    {
        QList<QStringList> rows;
        // Row 0 of the grid holds the headings, so the lines start at 1. An order without lines
        // has a row count of 1 and gives an empty list.
        for (int r = 1; r < grid()->Rows(); ++r) {
            QStringList texts;
            for (int c = 0; c < grid()->Cols(); ++c)
                texts << grid()->TextMatrix(r, c);
            rows << texts;
        }
        return rows;
    }
    void reopenWindow(qint64 id)
    {
        // Closing may leave the window waiting for a deferred deletion, which Qt carries out when
        // control is back in an event loop. Sending those events by hand gets rid of the old
        // window first, so the order is read into a new one and not into controls that still hold
        // earlier values.
        w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openOrderWindow()->OpenOrder(id);
    }
    // A trigger that fails the insert of a line whose item name is "boom".
    void failLinesNamedBoom()
    {
        // Each engine needs its own form of the trigger. In SQLite, RAISE(ABORT) undoes the
        // failing statement but leaves the transaction open with its earlier writes, so a save
        // that should write nothing has to roll back itself.
        if (engine() == db::Engine::SQLite) {
            db::exec(conn(), s("CREATE TRIGGER boom BEFORE INSERT ON OrderItems WHEN NEW.ItemName = 'boom' "
                               "BEGIN SELECT RAISE(ABORT, 'boom'); END"));
        } else {
            // PostgreSQL wants the trigger's body in a function. RETURN NEW is essential: a BEFORE
            // row trigger that returns NULL makes the server skip the insert silently, and lines
            // with other names would then vanish.
            db::exec(conn(), s("CREATE FUNCTION boom() RETURNS trigger AS $$ BEGIN IF NEW.ItemName = 'boom' THEN "
                               "RAISE EXCEPTION 'boom'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
            db::exec(conn(), s("CREATE TRIGGER boom BEFORE INSERT ON OrderItems FOR EACH ROW EXECUTE FUNCTION boom()"));
        }
    }
};

// One order is checked in three places: in its stored rows, in the row counts after a second save,
// and in a reopened window compared with a snapshot taken before the first save. The leap day is
// there as a date that is easily lost in a conversion.
TEST_P(OrderSaveTest, EveryFieldAndLineSurvivesSaveAndReopen)
{
    openOrderWindow();
    fillHeader();
    box("txtOrderNumber")->setText(s("CUST-PO-9"));
    picker("dtOrderDate")->setDate(QDate(2024, 2, 29));
    picker("dtReqShipDate")->setDate(QDate(2024, 3, 15));
    list("cmbSalesRep")->selectText(s("Amy Rep"));
    list("cmbShipMethod")->selectText(s("Freight Line"));
    box("txtBillAddress2")->setText(s("Floor 3"));
    list("cmbShipState")->selectText(s("TX"));
    box("txtMemo")->setText(s("Call first"));
    insertLine(s("Chair"), s("2"), s("10.5"), s("Oak chair"), s("PO-77"), s("J-12"));
    list("cmbStatusLineItem")->selectText(s("Cutting"));
    insertLine(s("Desk"), s("1.5"), s("200"), s("Walnut desk"), s("PO-78"), s("J-13"));
    box("txtFreight")->setText(s("25"));
    box("txtMisc")->setText(s("4.5"));
    // The totals have to include the freight and the miscellaneous amount before the snapshot is
    // taken, because the snapshot is later compared with the stored amounts shown after reopening.
    w->UpdateTotals();
    const QMap<QString, QString> before = headerTexts();
    QList<QStringList> linesBefore = allGridRows();
    for (QStringList& line : linesBefore)
        line.last() = line.first();  // once saved, each line is known by the number it is stored under

    const QDateTime start = QDateTime::currentDateTime();
    click("btnSave");
    const QDateTime end = QDateTime::currentDateTime();
    ASSERT_TRUE(messages.empty()) << messages.last().text.toStdString();
    const qint64 id = shownId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(label("lblStatus")->text(), s("Open"));

    // Column names are looked up in lower case here and in the other tests; PostgreSQL folds
    // unquoted names that way.
    const QVariantMap o = orderRow(id);
    EXPECT_EQ(o.value("ordernumber").toString(), s("CUST-PO-9"));
    EXPECT_EQ(db::toDate(o.value("orderdate")), QDate(2024, 2, 29));
    EXPECT_EQ(db::toDate(o.value("requestedshipdate")), QDate(2024, 3, 15));
    EXPECT_EQ(db::toId(o.value("customerid")), alpha);
    EXPECT_EQ(db::toId(o.value("termsid")), net30);
    EXPECT_EQ(db::toId(o.value("salesrepid")), amy);
    EXPECT_EQ(o.value("shipmethod").toString(), s("Freight Line"));
    EXPECT_EQ(o.value("status").toString(), s("Open"));
    EXPECT_EQ(o.value("billto").toString(), s("Alpha Inc"));
    EXPECT_EQ(o.value("billtoaddress2").toString(), s("Floor 3"));
    EXPECT_EQ(o.value("billtostate").toString(), s("NY"));
    EXPECT_EQ(o.value("shiptostate").toString(), s("TX"));
    EXPECT_EQ(o.value("shiptoemail").toString(), s("dock@alpha.test"));
    EXPECT_EQ(db::toId(o.value("taxable")), 1);
    EXPECT_DOUBLE_EQ(db::toNumber(o.value("freight")), 25);
    EXPECT_DOUBLE_EQ(db::toNumber(o.value("miscellaneous")), 4.5);
    // The lines give 2 x 10.5 = 21 and 1.5 x 200 = 300, together 321. Tax is taken on that sum
    // alone, and the total is 321 + 26.48 + 25 freight + 4.5 miscellaneous = 376.98.
    EXPECT_DOUBLE_EQ(db::toNumber(o.value("subtotal")), 321);
    EXPECT_DOUBLE_EQ(db::toNumber(o.value("tax")), 26.48);  // 321 x 0.0825 = 26.4825
    EXPECT_DOUBLE_EQ(db::toNumber(o.value("total")), 376.98);
    EXPECT_EQ(o.value("memo").toString(), s("Call first"));
    EXPECT_EQ(o.value("enteredby").toString(), s("admin"));
    EXPECT_EQ(o.value("editedby").toString(), s("admin"));
    EXPECT_TRUE(testsupport::clockShowedBetween(db::toDateTime(o.value("entereddate")), start, end));
    EXPECT_TRUE(testsupport::clockShowedBetween(db::toDateTime(o.value("editeddate")), start, end));

    const QVariantMap line2 = lineRow(id, 2);
    EXPECT_EQ(line2.value("itemname").toString(), s("Desk"));
    EXPECT_EQ(line2.value("itemdescription").toString(), s("Walnut desk"));
    EXPECT_DOUBLE_EQ(db::toNumber(line2.value("quantity")), 1.5);
    EXPECT_DOUBLE_EQ(db::toNumber(line2.value("shipped")), 0);
    EXPECT_DOUBLE_EQ(db::toNumber(line2.value("priceeach")), 200);
    EXPECT_DOUBLE_EQ(db::toNumber(line2.value("priceext")), 300);
    EXPECT_EQ(line2.value("status").toString(), s("Cutting"));
    EXPECT_EQ(line2.value("ponumber").toString(), s("PO-78"));
    EXPECT_EQ(line2.value("jobnumber").toString(), s("J-13"));
    EXPECT_EQ(db::toId(line2.value("itemid")), desk) << "a new line gets its item's ID";

    // A second save updates the same row.
    click("btnSave");
    // A save that inserted again would leave two orders, and one that added the lines without
    // replacing the old ones would leave four lines.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders")), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OrderItems")), 2);

    reopenWindow(id);
    QMap<QString, QString> after = headerTexts();
    QMap<QString, QString> expected = before;
    // The snapshot was taken before the order had a number, so the two labels that the save fills
    // are set here. The other header texts must come back exactly as they were entered.
    expected[s("lblID")] = QString::number(id);
    expected[s("lblStatus")] = s("Open");
    // The editor is empty after opening; the amounts are the stored ones.
    for (const char* name : {"cmbItem", "cmbStatusLineItem", "txtQty", "txtPriceEach", "lblPriceExt", "txtDescription",
                             "txtPOLineItem", "txtJobNumber", "txtShipped"}) {
        expected.remove(QString::fromUtf8(name));
        after.remove(QString::fromUtf8(name));
    }
    EXPECT_EQ(after, expected);
    EXPECT_EQ(allGridRows(), linesBefore);
    EXPECT_TRUE(label("lblEntered")->text().startsWith(s("admin - ")));
    EXPECT_TRUE(label("lblEdited")->text().startsWith(s("admin - ")));
    // The line status was taken out of both maps above, so its value is checked on its own: the
    // editor goes back to "Entered" and does not keep "Cutting".
    EXPECT_EQ(list("cmbStatusLineItem")->Text(), s("Entered"));
}


// A save in the hour the clocks repeat, just after daylight saving ended: its stamps are the
// wall time the clock showed during the save (clockShowedBetween, which holds in any hour of
// the year). A wall time alone names two moments then: the clock showed the same figures an
// hour before the save too, and taken as that moment the stamp lies before the save, so a
// comparison of the stamp as one moment with a reading of the clock fails.
TEST_P(OrderSaveTest, TheStampsOfASaveInTheRepeatedHourAreTheWallTimeOfTheClock)
{
    // The zone is set before the window opens and stays in scope to the end, so the save and both
    // clock readings see the same time zone.
    const testsupport::WorkstationZone goneBack(testsupport::zoneJustGoneBack(10));
    openOrderWindow();
    fillHeader();
    insertLine(s("Chair"), s("1"), s("10"));
    const QDateTime before = QDateTime::currentDateTime();
    // Makes sure the clock really went back within the last hour; in any other hour the checks
    // below would prove nothing. For example, with an offset of -5 hours now, the offset an hour
    // ago must have been -4 hours, which is 3600 seconds more.
    ASSERT_EQ(before.addSecs(-3600).offsetFromUtc(), before.offsetFromUtc() + 3600) << "an hour ago the clock was ahead";
    click("btnSave");
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_TRUE(messages.empty()) << messages.last().text.toStdString();
    const QVariantMap o = orderRow(shownId());
    for (const char* column : {"entereddate", "editeddate"}) {
        SCOPED_TRACE(column);
        const QDateTime stamp = db::toDateTime(o.value(QLatin1String(column)));
        EXPECT_TRUE(testsupport::clockShowedBetween(stamp, before, after));
        EXPECT_TRUE(testsupport::clockShowedBetween(stamp, before.addSecs(-3600), after.addSecs(-3600)))
            << "the clock showed the same time an hour earlier";
        // Reads the stamp with the offset in force before the change. With offsets of -4 and then
        // -5 hours, a save at 01:30 happens at 06:30 UTC, but the same 01:30 read at -4 is 05:30
        // UTC, an hour before the save began.
        const QDateTime asTheFirst(stamp.date(), stamp.time(), Qt::OffsetFromUTC, before.offsetFromUtc() + 3600);
        EXPECT_LT(asTheFirst, before) << "taken as the first of its two moments, the stamp lies before the save";
    }
}
TEST_P(OrderSaveTest, LoadedHiddenValuesSurviveASaveAndTheItemIdFollowsTheChoice)
{
    const qint64 id = storeOrder(s("Open"), {{chair, 2, 0}, {desk, 1, 0}});
    // The window has no control for these columns, so a save that rewrites the lines has to carry
    // them along. The extensions fit the line's quantity of 2: 2 x 3.25 = 6.5, 2 x 1.5 = 3 and 2 x
    // 0.75 = 1.5.
    db::exec(conn(), s("UPDATE OrderItems SET CostEach = 3.25, CostExt = 6.5, WeightEach = 1.5, WeightExt = 3, "
                       "CubesEach = 0.75, CubesExt = 1.5 WHERE OrderID = ? AND Row = 1"),
             {id});
    db::exec(conn(), s("UPDATE OrderItems SET ItemID = ?, ItemName = 'Lamp' WHERE OrderID = ? AND Row = 2"), {lamp, id});
    openOrderWindow()->OpenOrder(id);
    selectLine(2);  // "Lamp" comes from the grid, with no ID of its own
    box("txtQty")->setText(s("4"));
    click("btnInsert");
    insertLine(s("Desk"), s("1"), s("1"));
    click("btnSave");
    ASSERT_TRUE(messages.empty());

    const QVariantMap first = lineRow(id, 1);
    EXPECT_EQ(db::toId(first.value("itemid")), chair);
    EXPECT_DOUBLE_EQ(db::toNumber(first.value("costeach")), 3.25);
    EXPECT_DOUBLE_EQ(db::toNumber(first.value("costext")), 6.5);
    EXPECT_DOUBLE_EQ(db::toNumber(first.value("weighteach")), 1.5);
    EXPECT_DOUBLE_EQ(db::toNumber(first.value("weightext")), 3);
    EXPECT_DOUBLE_EQ(db::toNumber(first.value("cubeseach")), 0.75);
    EXPECT_DOUBLE_EQ(db::toNumber(first.value("cubesext")), 1.5);
    EXPECT_EQ(db::toId(lineRow(id, 2).value("itemid")), lamp);
    EXPECT_DOUBLE_EQ(db::toNumber(lineRow(id, 2).value("quantity")), 4);
    EXPECT_EQ(db::toId(lineRow(id, 3).value("itemid")), desk);
    // A line added in the window was not loaded with a cost, and it is stored as NULL. The check
    // is on NULL itself, so that a stored 0 would not pass for it.
    EXPECT_TRUE(lineRow(id, 3).value("costeach").isNull());

    // A loaded line changed to another item of the list takes that item's ID.
    selectLine(1);
    list("cmbItem")->selectText(s("Desk"));
    click("btnInsert");
    click("btnSave");
    EXPECT_EQ(db::toId(lineRow(id, 1).value("itemid")), desk);
}

// A loaded line whose item or quantity changes keeps its cost, weight and cubes in step: the
// extensions are the each values times the new quantity, the each values those of the new item
// where the item changed (its cost as the maintenance window fills it: the factory cost on a
// "Container" order, the landed cost on a "Regular" one, none otherwise). A line edited
// otherwise keeps what it was loaded with.
TEST_P(OrderSaveTest, AChangedLineCarriesTheMeasuresOfItsItemAndQuantity)
{
    // Landed and factory cost differ for both items, so the stored cost tells which of the two was
    // used.
    db::exec(conn(), s("UPDATE Item SET Weight = 20, Cubes = 4, LandedCost = 100, FactoryCost = 60 WHERE ID = ?"), {desk});
    db::exec(conn(), s("UPDATE Item SET Weight = 5, Cubes = 1, LandedCost = 30, FactoryCost = 25 WHERE ID = ?"), {chair});
    const struct {
        const char* salesType;
        QVariant deskCost;
    } types[] = {{"Regular", 100.0}, {"container", 60.0}, {"Retail", QVariant()}};
    for (const auto& type : types) {
        SCOPED_TRACE(type.salesType);
        const qint64 id = storeOrder(s("Open"), {{chair, 1, 0}, {chair, 2, 0}, {chair, 1, 0}});
        db::exec(conn(), s("UPDATE Orders SET SalesType = ? WHERE ID = ?"), {s(type.salesType), id});
        db::exec(conn(), s("UPDATE OrderItems SET CostEach = 30, CostExt = 30 * Quantity, WeightEach = 5, "
                           "WeightExt = 5 * Quantity, CubesEach = 1, CubesExt = 7 WHERE OrderID = ?"),
                 {id});
        // Each pass stores an order of its own and starts without the window of the pass before,
        // so no line or editor text carries over.
        toolkit::closeAllWindows();
        openOrderWindow()->OpenOrder(id);
        selectLine(1);  // Chair x 1 becomes Desk x 3
        list("cmbItem")->selectText(s("Desk"));
        box("txtQty")->setText(s("3"));
        click("btnInsert");
        selectLine(2);  // Chair x 2 becomes Chair x 5
        box("txtQty")->setText(s("5"));
        click("btnInsert");
        selectLine(3);  // only the description changes
        box("txtDescription")->setText(s("Blue"));
        click("btnInsert");
        click("btnSave");
        ASSERT_TRUE(messages.empty()) << messages.last().text.toStdString();

        // Collects the six measures of a stored line in a fixed order, the one the expected lists
        // below use. NULL becomes an empty QVariant, which keeps "no cost" apart from a cost of 0.
        const auto measures = [&](int lineNo) {
            const QVariantMap r = lineRow(id, lineNo);
            QVariantList out;
            for (const char* column : {"costeach", "costext", "weighteach", "weightext", "cubeseach", "cubesext"})
                out << (r.value(QLatin1String(column)).isNull() ? QVariant() : QVariant(db::toNumber(r.value(QLatin1String(column)))));
            return out;
        };
        EXPECT_EQ(db::toId(lineRow(id, 1).value("itemid")), desk);
        // Without a cost for the item the extension has none either. Otherwise it follows the new
        // quantity of 3: 300 for "Regular" and 180 for "container".
        const QVariant deskExt = type.deskCost.isNull() ? QVariant() : QVariant(type.deskCost.toDouble() * 3);
        EXPECT_EQ(measures(1), (QVariantList {type.deskCost, deskExt, 20.0, 60.0, 4.0, 12.0}));
        EXPECT_EQ(measures(2), (QVariantList {30.0, 150.0, 5.0, 25.0, 1.0, 5.0}));
        EXPECT_EQ(measures(3), (QVariantList {30.0, 30.0, 5.0, 5.0, 1.0, 7.0})) << "as loaded";
    }
}

// A line written back without another item chosen keeps the cost, weight and cubes it was
// loaded with, also where the list cannot show its own item: a line known by its name only
// (no item ID) takes the ID of the item of that name, and a line whose item was made inactive,
// while another item of the same name is offered, keeps its own.
TEST_P(OrderSaveTest, ALineEditedWithoutChoosingAnotherItemKeepsItsMeasures)
{
    // These values differ from those stored on the lines below, so a line filled again from its
    // item would show a cost of 30 and not 7.
    db::exec(conn(), s("UPDATE Item SET Weight = 5, Cubes = 1, LandedCost = 30, FactoryCost = 25 WHERE ID = ?"), {chair});
    const qint64 oldChair = insert(s("Item"), {{"Name", "Chair"}, {"Inactive", 1}});
    const qint64 id = storeOrder(s("Open"), {{chair, 1, 0}, {oldChair, 2, 0}});
    // The sales type is one that has a cost; with another one, a wrong refill from the item could
    // not bring in the landed cost of 30.
    db::exec(conn(), s("UPDATE Orders SET SalesType = 'Regular' WHERE ID = ?"), {id});
    db::exec(conn(), s("UPDATE OrderItems SET CostEach = 7, CostExt = 7 * Quantity, WeightEach = 2, WeightExt = 2 * Quantity, "
                       "CubesEach = 0.5, CubesExt = 0.5 * Quantity WHERE OrderID = ?"),
             {id});
    db::exec(conn(), s("UPDATE OrderItems SET ItemID = NULL WHERE OrderID = ? AND Row = 1"), {id});
    openOrderWindow()->OpenOrder(id);
    for (const int line : {1, 2}) {
        selectLine(line);
        box("txtDescription")->setText(s("Blue"));
        click("btnInsert");
    }
    click("btnSave");
    ASSERT_TRUE(messages.empty()) << messages.last().text.toStdString();

    const struct {
        int line;
        qint64 item;
        double quantity;
    } expected[] = {{1, chair, 1}, {2, oldChair, 2}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.line);
        const QVariantMap r = lineRow(id, e.line);
        EXPECT_EQ(r.value("itemdescription").toString(), s("Blue"));
        EXPECT_EQ(db::toId(r.value("itemid")), e.item);
        for (const auto& [measure, each] : {std::pair {"cost", 7.0}, {"weight", 2.0}, {"cubes", 0.5}}) {
            EXPECT_DOUBLE_EQ(db::toNumber(r.value(QLatin1String(measure) + s("each"))), each) << measure;
            EXPECT_DOUBLE_EQ(db::toNumber(r.value(QLatin1String(measure) + s("ext"))), each * e.quantity) << measure;
        }
    }
}

TEST_P(OrderSaveTest, ANewOrderGetsTheDefaultLocationAndAResaveKeepsTheStoredOne)
{
    const qint64 main = insert(s("Location"), {{"Name", "Main"}});
    const qint64 other = insert(s("Location"), {{"Name", "Other"}});
    // The default is a global, and the first save picks it up. The test changes it between two
    // saves of the same order to show that the second one leaves the stored location alone.
    MainMod::g_DefaultLocationID = main;
    openOrderWindow();
    fillHeader();
    insertLine(s("Chair"), s("1"), s("1"));
    click("btnSave");
    const qint64 id = shownId();
    EXPECT_EQ(db::toId(orderRow(id).value("locationid")), main);
    MainMod::g_DefaultLocationID = other;
    click("btnSave");
    EXPECT_EQ(db::toId(orderRow(id).value("locationid")), main);

    // A default of 0 means that there is none, and it must reach the database as NULL, not as a
    // reference to location 0. The function is called directly here, and the order is then looked
    // up by the ID in the header passed to it.
    MainMod::g_DefaultLocationID = 0;
    sales::OrderHeader h;
    h.status = s("Open");
    sales::saveOrder(conn(), h, {}, s("x"));
    EXPECT_TRUE(orderRow(h.id).value("locationid").isNull());
}

// Several refused saves in one window, each with a single thing wrong. The row counts at the end
// cover all of them, since a write by any one would still be there.
TEST_P(OrderSaveTest, RequiredFieldsAndTooLongTextsWriteNothing)
{
    openOrderWindow();
    fillHeader();
    click("btnSave");  // no line
    testsupport::expectOneMessage(messages, s("Customer, Terms, Sales Rep, Ship Method, and Line Items are required"),
                                  s("Required Fields"), toolkit::Icon::None);
    insertLine(s("Chair"), s("1"), s("1"));
    // Index -1 removes the choice, so the customer, the rep, the ship method and a line are all
    // present and Terms alone is at fault.
    list("cmbTerms")->setListIndex(-1);
    messages.clear();
    click("btnSave");
    EXPECT_EQ(messages.count(), 1);
    list("cmbTerms")->selectText(s("COD"));

    messages.clear();
    // One character over the limit of 50 that the message names.
    box("txtBillCity")->setText(QString(51, QChar('c')));
    click("btnSave");
    testsupport::expectOneMessage(messages,
                                  s("Billing City is too long: it can hold at most 50 characters, and it holds 51."),
                                  s("Invalid Entry"), toolkit::Icon::Exclamation);
    box("txtBillCity")->setText(s("Albany"));
    messages.clear();
    // Selecting the line first makes the insert button write back to it instead of adding another.
    // One message is expected for the insert and the save together, and it names the line.
    selectLine(1);
    box("txtJobNumber")->setText(QString(251, QChar('j')));
    click("btnInsert");
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(s("Line 1: Job Number is too long"))) << messages.last().text.toStdString();
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OrderItems")), 0);
    // A refused save must not leave an order number in the window, or the next save would look for
    // a row that does not exist.
    EXPECT_EQ(label("lblID")->text(), QString());
}

TEST_P(OrderSaveTest, SavingRecalculatesTheStatusUnlessTheOrderIsVoid)
{
    const qint64 id = storeOrder(s("Open"), {{chair, 5, 0}, {desk, 2, 0}});
    // Ships 2 of the 5 chairs without touching the order's own status and shipped columns, so the
    // values expected below have to be worked out from the shipments during the save.
    ship(id, 1, 2);
    openOrderWindow()->OpenOrder(id);
    click("btnSave");
    EXPECT_EQ(orderRow(id).value("status").toString(), s("Partially Shipped"));
    EXPECT_DOUBLE_EQ(db::toNumber(lineRow(id, 1).value("shipped")), 2);
    EXPECT_EQ(label("lblStatus")->text(), s("Partially Shipped")) << "the window shows the order as stored";
    // Column 4 of the grid holds the shipped quantities. The save itself changed them and the
    // status in the database, and the next save must not mistake that for a change made at another
    // workstation.
    EXPECT_EQ(gridColumn(4), (QStringList {s("2"), s("0")}));
    click("btnSave");
    EXPECT_TRUE(messages.empty()) << "a second save follows the first";

    // Void: the status stays and the lines keep the shipped values of the grid (a shipment
    // stored without the recalculation before the window opened).
    db::exec(conn(), s("UPDATE Orders SET Status = 'Void' WHERE ID = ?"), {id});
    ship(id, 2, 2);
    reopenWindow(id);
    click("btnSave");
    EXPECT_EQ(orderRow(id).value("status").toString(), s("Void"));
    EXPECT_DOUBLE_EQ(db::toNumber(lineRow(id, 2).value("shipped")), 0);

    // "Open Order", then Save: recalculated from the shipments again.
    messages.answerNext(toolkit::Answer::Yes);
    click("btnOpenOrder");
    EXPECT_EQ(messages.last().text, s("Are you sure you want to open this order?"));
    EXPECT_EQ(label("lblStatus")->text(), s("Open"));
    click("btnSave");
    EXPECT_EQ(orderRow(id).value("status").toString(), s("Partially Shipped"));
    EXPECT_DOUBLE_EQ(db::toNumber(lineRow(id, 2).value("shipped")), 2);

    // The hidden Void button, answered Yes.
    messages.answerNext(toolkit::Answer::Yes);
    // The button is pressed through Qt directly; click() on a push button also works while it is
    // hidden, as long as it is enabled.
    control<QPushButton>("btnVoid")->click();
    EXPECT_EQ(messages.last().title, s("Void Order Confirmations"));
    EXPECT_EQ(label("lblStatus")->text(), s("Void"));
    click("btnSave");
    EXPECT_EQ(orderRow(id).value("status").toString(), s("Void"));
}

TEST_P(OrderSaveTest, OpeningShowsStoredValuesAndNotWhatTheListsLack)
{
    const qint64 first = storeOrder(s("Open"), {{chair, 1, 0}});
    // The subtotal matches neither the line nor the freight, so seeing $1,234.50 shows that
    // opening displays the stored amount and does not calculate a new one.
    db::exec(conn(), s("UPDATE Orders SET RequestedShipDate = ?, Freight = 7, SubTotal = 1234.5 WHERE ID = ?"),
             {QDate(2023, 5, 6), first});
    // An order with gaps: no dates, no freight, no lines, an empty state and a rep who is no
    // longer listed. It is opened over a filled window, so a control that opening fails to reset
    // would still show the first order's value.
    const qint64 second = insert(s("Orders"), {{"CustomerID", alpha}, {"SalesRepID", gone}, {"Status", "Open"},
                                               {"BillToState", ""}, {"BillToCity", "Stored City"}});
    openOrderWindow()->OpenOrder(first);
    EXPECT_EQ(picker("dtReqShipDate")->date(), QDate(2023, 5, 6));
    EXPECT_EQ(box("txtFreight")->text(), s("7"));
    EXPECT_EQ(control<toolkit::FormattedEdit>("lblSubTotal")->shownText(), s("$1,234.50"));
    // Puts a line into the editor, which opening the next order has to clear.
    selectLine(1);

    w->OpenOrder(second);  // replaces the shown order without asking
    EXPECT_EQ(label("lblID")->text(), QString::number(second));
    EXPECT_EQ(picker("dtOrderDate")->date(), QDate::currentDate()) << "no stored date shows today";
    EXPECT_EQ(picker("dtReqShipDate")->date(), QDate::currentDate());
    EXPECT_EQ(list("cmbSalesRep")->ListIndex(), -1) << "an inactive rep is not listed";
    EXPECT_EQ(list("cmbBillState")->ListIndex(), -1);
    EXPECT_EQ(box("txtBillCity")->text(), s("Stored City"));
    EXPECT_EQ(box("txtFreight")->text(), QString());
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_EQ(label("lblItem")->text(), QString()) << "the editor holds no line of the order before";

    // An order of an inactive customer: no customer chosen, the stored addresses shown.
    db::exec(conn(), s("UPDATE Customer SET Inactive = 1 WHERE ID = ?"), {alpha});
    // The customer was made inactive after the window had filled its list, so the list is read
    // again before the order is opened.
    w->BindCustomers();
    w->OpenOrder(first);
    EXPECT_EQ(list("cmbCustomer")->ListIndex(), -1);
    messages.clear();
    click("btnSave");
    EXPECT_EQ(messages.last().title, s("Required Fields"));

    // An ID without a row leaves the window as it was. The single message counted below is the one
    // from the refused save above, so this call adds none.
    w->OpenOrder(999999);
    EXPECT_EQ(label("lblID")->text(), QString::number(first));
    EXPECT_TRUE(messages.count() == 1);
}

TEST_P(OrderSaveTest, AnOrderDeletedElsewhereIsNotSavedAgain)
{
    const qint64 id = storeOrder(s("Open"), {{chair, 1, 0}});
    openOrderWindow()->OpenOrder(id);
    // The window still holds the order's ID and lines. The save has to notice that the row is gone
    // and must not store the order again under a new number.
    db::exec(conn(), s("DELETE FROM OrderItems"));
    db::exec(conn(), s("DELETE FROM Orders"));
    click("btnSave");
    testsupport::expectOneMessage(messages, s("This order has been deleted at another workstation, so nothing was saved."),
                                  s("Order Not Found"), toolkit::Icon::Exclamation);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OrderItems")), 0);
}

TEST_P(OrderSaveTest, AFailedLineInsertLeavesTheStoredOrderUnchanged)
{
    // The order is stored before the trigger exists. The save then changes the memo and passes a
    // good line ahead of the failing one, so there are earlier writes that have to be undone: the
    // old memo, both lines and the quantity of 3 must still be there.
    const qint64 id = storeOrder(s("Open"), {{chair, 3, 0}, {desk, 1, 0}});
    failLinesNamedBoom();
    sales::OrderHeader h;
    h.id = id;
    h.status = s("Open");
    h.memo = s("changed");
    sales::OrderLine good;
    good.row = 1;
    good.itemName = s("Chair");
    sales::OrderLine bad = good;
    bad.row = 2;
    bad.itemName = s("boom");
    EXPECT_THROW(sales::saveOrder(conn(), h, {good, bad}, s("x")), db::DbError);
    EXPECT_EQ(orderRow(id).value("memo").toString(), QString());
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OrderItems WHERE OrderID = ?"), {id}), 2);
    EXPECT_DOUBLE_EQ(db::toNumber(lineRow(id, 1).value("quantity")), 3);

    // The same through the window: reported, nothing written, the window as it was.
    openOrderWindow()->OpenOrder(id);
    selectLine(2);
    // The list does not offer this name, so it is added for the test, with ID 0, to let the window
    // send a line that the trigger rejects.
    list("cmbItem")->AddItem(s("boom"), qint64(0));
    list("cmbItem")->selectText(s("boom"));
    click("btnInsert");
    click("btnSave");
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(lineRow(id, 2).value("itemname").toString(), s("Desk"));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders")), 1);
}

TEST_P(OrderSaveTest, DeleteRemovesTheOrderWithShipmentsAndInvoicesButKeepsPayments)
{
    const qint64 id = storeOrder(s("Partially Shipped"), {{chair, 5, 3}});
    const qint64 keep = storeOrder(s("Open"), {{desk, 1, 0}});
    const qint64 s1 = ship(id, 1, 1);
    const qint64 s2 = ship(id, 1, 2);
    // Just the first of the two invoices has a QBID. Both are deleted with the order, but that one
    // alone is expected in QBInvoicesToBeDeleted, with its ID and QBID kept, since its own row is
    // gone by then.
    const qint64 sent = insert(s("Invoice"), {{"ShipmentID", s1}, {"OrderID", id}, {"QBID", "QB-1"}});
    const qint64 unsent = insert(s("Invoice"), {{"ShipmentID", s2}, {"OrderID", id}, {"QBID", ""}});
    insert(s("Payments"), {{"InvoiceID", sent}, {"Amount", 10}});
    const qint64 other = ship(keep, 1, 1);
    const qint64 loc = insert(s("Location"), {{"Name", "Main"}});
    // The stock row has quantities that a deletion could be expected to lower. SpokenFor must
    // still be 5 afterwards.
    insert(s("ItemLocation"), {{"ItemID", chair}, {"LocationID", loc}, {"Quantity", 9}, {"SpokenFor", 5}, {"OnOrder", 1}});

    openOrderWindow()->OpenOrder(id);
    // Answering No comes first, while there is still an order whose survival can be checked.
    messages.answerNext(toolkit::Answer::No);
    click("btnDelete");
    EXPECT_EQ(messages.last().text, s("Are you sure you want to delete this Order? This will permanently delete the "
                                      "Order, Shipments and Invoices. This cannot be undone."));
    EXPECT_EQ(messages.last().title, s("Delete Confirmation"));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders WHERE ID = ?"), {id}), 1);

    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(toolkit::findWindow<sales::frmOrderEntry>(), nullptr);
    const QVariantMap queued = row(s("SELECT * FROM QBInvoicesToBeDeleted"), {});
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM QBInvoicesToBeDeleted")), 1);
    EXPECT_EQ(db::toId(queued.value("invoiceid")), sent);
    EXPECT_EQ(queued.value("qbid").toString(), s("QB-1"));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Invoice WHERE ID IN (?, ?)"), {sent, unsent}), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Shipment WHERE OrderID = ?"), {id}), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM ShipmentItems WHERE OrderID = ?"), {id}), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OrderItems WHERE OrderID = ?"), {id}), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders WHERE ID = ?"), {id}), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Payments")), 1);
    EXPECT_DOUBLE_EQ(db::toNumber(db::scalar(conn(), s("SELECT SpokenFor FROM ItemLocation"))), 5);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM ShipmentItems WHERE ShipmentID = ?"), {other}), 1) << "other orders stay";
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OrderItems WHERE OrderID = ?"), {keep}), 1);

    // A new order that was never saved: asked, then the window closes.
    openOrderWindow();
    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    EXPECT_EQ(toolkit::findWindow<sales::frmOrderEntry>(), nullptr);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders")), 1);
}

TEST_P(OrderSaveTest, ALineRemovedInAWindowNeverHandsItsShipmentToAnotherItem)
{
    const qint64 id = storeOrder(s("Open"), {{chair, 1, 0}, {desk, 4, 0}, {chair, 3, 0}});
    openOrderWindow()->OpenOrder(id);
    selectLine(1);
    messages.answerNext(toolkit::Answer::Yes);
    click("btnRemove");
    ASSERT_EQ(gridColumn(1), (QStringList {s("Desk"), s("Chair")}));

    // Meanwhile two desks of line 2 are shipped at the other workstation.
    shipping::ShipmentEntry shipment;
    shipment.orderId = id;
    shipment.customerId = alpha;
    shipment.termsId = net30;
    shipment.shipDate = QDate::currentDate();
    // The shipment lists every stored line with its number, including those that ship 0. It goes
    // through the second workstation's connection, so the open window is not told about it.
    shipment.lines = {{1, 0, s("Chair"), {}, {}, {}}, {2, 2, s("Desk"), {}, {}, {}}, {3, 0, s("Chair"), {}, {}, {}}};
    ASSERT_EQ(shipping::saveShipment(otherWorkstation(), shipment, s("other")).outcome, shipping::SaveOutcome::Saved);

    messages.clear();
    click("btnSave");
    testsupport::expectOneMessage(messages,
                                  s("This order was changed at another workstation after you opened it. Close it and open "
                                    "it again to see the changes."),
                                  s("Order Entry"), toolkit::Icon::Exclamation);
    EXPECT_EQ(gridColumn(1), (QStringList {s("Desk"), s("Chair")})) << "the window keeps the removal";
    // The stored order keeps its three lines and the desk its shipped quantity of 2, so the
    // refused save wrote no part of the removal.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OrderItems WHERE OrderID = ?"), {id}), 3);
    EXPECT_EQ(lineRow(id, 2).value("itemname").toString(), s("Desk"));
    EXPECT_DOUBLE_EQ(db::toNumber(lineRow(id, 2).value("shipped")), 2);
    EXPECT_DOUBLE_EQ(db::toNumber(lineRow(id, 1).value("shipped")), 0);
}

TEST_P(OrderSaveTest, ASaveNeverMovesOrDropsAStoredLineThatHasShipped)
{
    // Each case: the lines saved as (line number, the stored line it was loaded from; 0 for
    // a new line), over an order whose line 2 has shipped 2 and line 3 only 0.
    struct Case {
        const char* name;
        QList<QPair<int, int>> lines;
        sales::SaveResult result;
    };
    const QList<Case> cases = {
        {"every line kept", {{1, 1}, {2, 2}, {3, 3}}, sales::SaveResult::Updated},
        {"line 1 removed, the rest renumbered", {{1, 2}, {2, 3}}, sales::SaveResult::ShippedLineMoved},
        {"the shipped line removed", {{1, 1}, {2, 3}}, sales::SaveResult::ShippedLineMoved},
        {"a new line in the shipped line's place", {{1, 1}, {2, 0}, {3, 3}}, sales::SaveResult::ShippedLineMoved},
        {"the line shipped with 0 removed", {{1, 1}, {2, 2}}, sales::SaveResult::Updated},
        {"a line added", {{1, 1}, {2, 2}, {3, 3}, {4, 0}}, sales::SaveResult::Updated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = storeOrder(s("Open"), {{chair, 1, 0}, {desk, 4, 0}, {chair, 3, 0}});
        const qint64 shipment = insert(s("Shipment"), {{"OrderID", id}});
        // The shipment rows are inserted directly and the order lines keep their shipped value of
        // 0, so a refusal has to come from the shipment rows themselves.
        for (const auto& [lineNo, qty] : {std::pair {2, 2.0}, std::pair {3, 0.0}})
            insert(s("ShipmentItems"), {{"ShipmentID", shipment}, {"OrderID", id}, {"Row", lineNo}, {"Qty", qty}});
        const QList<QStringList> stored = sales::orderLineTexts(conn(), id);

        sales::OrderHeader h;
        h.id = id;
        h.customerId = alpha;
        h.status = s("Open");
        QList<sales::OrderLine> lines;
        for (const auto& [lineNo, from] : c.lines) {
            sales::OrderLine l;
            l.row = lineNo;
            l.storedRow = from;
            // Stored line numbers start at 1 and the list at 0, hence from - 1. Name and quantity
            // are copied from the stored line, so a refusal can be due to nothing but the moved or
            // dropped line.
            l.itemName = from > 0 ? stored.at(from - 1).at(1) : s("Desk");
            l.quantity = from > 0 ? stored.at(from - 1).at(3).toDouble() : 1;  // a shipped line is never lowered
            lines << l;
        }
        EXPECT_EQ(sales::saveOrder(conn(), h, lines, s("admin"), {.taxRate = 0.0825}), c.result);
        if (c.result != sales::SaveResult::Updated) {
            EXPECT_EQ(sales::orderLineTexts(conn(), id), stored) << "nothing written";
        }
    }
}

TEST_P(OrderSaveTest, AnOrderOfACustomerDeletedMeanwhileIsNotSaved)
{
    // This local hides the fixture's own "gone", which another test uses as a sales rep. The
    // customer is inserted and deleted again to get an ID that was valid once and now has no row.
    const qint64 gone = insert(s("Customer"), {{"Name", "Gone Ltd"}, {"Inactive", 0}});
    const qint64 id = storeOrder(s("Open"), {{chair, 1, 0}});
    db::exec(conn(), s("DELETE FROM Customer WHERE ID = ?"), {gone});
    const QList<QStringList> stored = sales::orderLineTexts(conn(), id);
    // ID 0 takes the path of a new order, the other that of an update, and both must refuse. The
    // update also carries a changed memo, which shows whether the header was written before the
    // customer was checked.
    for (qint64 orderId : {qint64(0), id}) {
        sales::OrderHeader h;
        h.id = orderId;
        h.customerId = gone;
        h.status = s("Open");
        h.memo = s("changed");
        sales::OrderLine l;
        l.row = 1;
        l.storedRow = orderId == 0 ? 0 : 1;
        l.itemName = s("Chair");
        EXPECT_EQ(sales::saveOrder(conn(), h, {l}, s("admin")), sales::SaveResult::CustomerMissing);
    }
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders")), 1);
    EXPECT_EQ(orderRow(id).value("memo").toString(), QString());
    EXPECT_EQ(db::toId(orderRow(id).value("customerid")), alpha);
    EXPECT_EQ(sales::orderLineTexts(conn(), id), stored);
}

// Tests written with TEST_P run just for the parameters their suite is instantiated with, so this
// line has to stay with the class. The tests see the current database engine through engine().
INSTANTIATE_DB_TEST(OrderSaveTest);
