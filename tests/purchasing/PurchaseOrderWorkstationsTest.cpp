// The purchase order window beside other windows and another workstation: a window the item
// navigator turns to another order starts from that order alone, and removing a line keeps
// every receipt and scan with the line it was recorded for.
#include "EntryFixture.h"
#include "app/Startup.h"

#include "inventory/frmItemNavigator.h"
#include "support/OpenedDocuments.h"
#include "support/SlowFill.h"

#include <QComboBox>
#include <QDateEdit>

#include <functional>

using namespace purchasetest;

namespace {

// Everything the purchase order window shows and lets the user do, control by control: texts,
// choices, dates and whether each is enabled; the three line grids cell by cell; copy mode.
QStringList windowState(const purchasing::frmPurchaseOrderEntry* w)
{
    QStringList state;
    for (const QWidget* c : w->findChildren<QWidget*>()) {
        const QString name = c->objectName();
        if (name.isEmpty() || name.startsWith(s("qt_")))
            continue;
        QString shown;
        if (const auto* grid = qobject_cast<const grid::FlexGrid*>(c)) {
            for (int r = 0; r < grid->Rows(); ++r) {
                QStringList cells;
                for (int col = 0; col < grid->Cols(); ++col)
                    cells << grid->TextMatrix(r, col);
                shown += cells.join(s("|")) + s(";");
            }
        } else if (const auto* combo = qobject_cast<const toolkit::IdCombo*>(c)) {
            shown = combo->Text() + s(" #") + combo->CurrentIdText();
        } else if (const auto* date = qobject_cast<const QDateEdit*>(c)) {
            shown = date->date().toString(Qt::ISODate);
        } else if (const auto* box = qobject_cast<const QLineEdit*>(c)) {
            if (qobject_cast<const QComboBox*>(box->parentWidget()) || qobject_cast<const QDateEdit*>(box->parentWidget()))
                continue;
            shown = box->text();
        } else if (const auto* label = qobject_cast<const QLabel*>(c)) {
            shown = label->text();
        } else if (!qobject_cast<const QPushButton*>(c)) {
            continue;
        }
        state << s("%1=%2%3").arg(name, shown, c->isEnabled() ? QString() : s(" (disabled)"));
    }
    state.sort();
    state << s("copy mode=%1").arg(MainMod::g_POCopyMode);
    return state;
}

}  // namespace

class PurchaseOrderWorkstationsTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        app::installWindowLinks();  // the item navigator opens this window as the start-up links it
    }
    void addScan(qint64 po, const QVariant& lineNo, qint64 item, double received, const QSqlDatabase& at)
    {
        db::exec(at, s("INSERT INTO PurchaseOrderItemsBC (POID, ItemNumber, Item, Received) VALUES (?, ?, ?, ?)"),
                 {po, lineNo, item, received});
    }
    // "line:item:received" of the order's stored scans, by line.
    QStringList scans(qint64 po) const
    {
        QSqlQuery q = db::exec(conn(), s("SELECT ItemNumber, Item, Received FROM PurchaseOrderItemsBC WHERE POID = ? "
                                         "ORDER BY ItemNumber, Item"),
                               {po});
        QStringList rows;
        while (q.next())
            rows << s("%1:%2:%3").arg(num(q.value(0)), name(db::toId(q.value(1))), num(q.value(2)));
        return rows;
    }
    // A receipt saved at another workstation as its window would save it: the line of that
    // number received up to `received`.
    void receiveElsewhere(qint64 po, int row, const QString& received)
    {
        purchasing::SaveInput in = testsupport::purchaseOrderAsOpened(otherWorkstation(), po);
        for (purchasing::Line& l : in.lines)
            if (l[purchasing::ColRow].toInt() == row)
                l[purchasing::ColReceived] = received;
        const purchasing::SaveResult result = purchasing::savePurchaseOrder(otherWorkstation(), in);
        ASSERT_FALSE(result.changed);
    }
    // The item navigator: Find, the item's total row, then a double click on the purchase line
    // of that order.
    void doubleClickInItemNavigator(qint64 item, qint64 po)
    {
        auto* navigator = toolkit::openWindow<inventory::frmItemNavigator>();
        ASSERT_TRUE(navigator);
        QTest::mouseClick(navigator->findChild<QPushButton*>(s("btnFind")), Qt::LeftButton);
        auto* stock = navigator->findChild<grid::FlexGrid*>(s("vsfgItems"));
        testsupport::letFillEnd(stock);
        int total = -1;
        for (int r = 1; r < stock->Rows() && total < 0; ++r)
            if (stock->IsSubtotal(r) && stock->TextMatrix(r, 11) == QString::number(item))
                total = r;
        ASSERT_GT(total, 0) << "the item is listed";
        stock->setRow(total);
        auto* purchases = navigator->findChild<grid::FlexGrid*>(s("vsfgPurchaseOrders"));
        int line = -1;
        for (int r = 1; r < purchases->Rows() && line < 0; ++r)
            if (purchases->TextMatrix(r, 0) == QString::number(po))
                line = r;
        ASSERT_GT(line, 0) << "the order's line is listed";
        purchases->setRow(line);
        emit purchases->DblClick();
        QApplication::processEvents();
    }
    void saveAnsweringNo()
    {
        messages.answerNext(toolkit::Answer::No);  // landed cost
        click("btnSave");
    }
    void removeLine(int row)
    {
        grid()->setRow(-1);
        grid()->setRow(row);
        messages.answerNext(toolkit::Answer::Yes);
        click("btnRemove");
    }
};

// Load BC on one order, then the navigator turns the window to another and it is saved: the
// first order's scans stay stored, to be received when it is opened again.
TEST_P(PurchaseOrderWorkstationsTest, AWindowTurnedToAnotherOrderLeavesTheFirstOrdersLoadedScansStored)
{
    const qint64 x = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("0"), s("2.5"))});
    const qint64 y = storeOrder(acme, home, {line(1, s("Gadget"), gadget, s("5"), s("0"), s("10"))});
    setCounters(widget, home, 0, 10);
    setCounters(gadget, home, 0, 5);
    addScan(x, 1, widget, 5, conn());
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(x, false);
    click("btnLoadBC");
    ASSERT_EQ(rows("vsfgItems", {4}), QStringList {s("5")});

    doubleClickInItemNavigator(gadget, y);
    ASSERT_TRUE(window());
    EXPECT_EQ(text("txtPONumber"), QString::number(y));
    EXPECT_EQ(rows("vsfgItems", {1, 4}), QStringList {s("Gadget 0")});
    messages.clear();
    saveAnsweringNo();
    EXPECT_FALSE(window());
    EXPECT_EQ(scans(x), QStringList {s("1:Widget:5")}) << "the scan was never received";
    EXPECT_EQ(storedLines(x), QStringList {s("1 Widget 10 0 25 %1").arg(widget)});
    EXPECT_EQ(storedLines(y), QStringList {s("1 Gadget 5 0 50 %1").arg(gadget)});
    EXPECT_TRUE(receipts(x).isEmpty());
    EXPECT_TRUE(receipts(y).isEmpty());
    EXPECT_EQ(counters(widget, home), s("0/10"));
    EXPECT_EQ(counters(gadget, home), s("0/5"));

    // Opened again, the first order loads its scan and receives it.
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(x, false);
    click("btnLoadBC");
    EXPECT_EQ(rows("vsfgItems", {4}), QStringList {s("5")});
    saveAnsweringNo();
    EXPECT_TRUE(scans(x).isEmpty());
    EXPECT_EQ(storedLines(x), QStringList {s("1 Widget 10 5 25 %1").arg(widget)});
    EXPECT_EQ(receipts(x), QStringList {s("#1 row1 Widget 5 12.5 5 10")});
    EXPECT_EQ(counters(widget, home), s("5/5"));
}

// Whatever the window held for the first order (its void view, copy mode, texts the second
// order leaves empty, its location, a line in the editor, a removed line, a receipt typed),
// turned to the second order it shows exactly what a window opened on that order shows.
TEST_P(PurchaseOrderWorkstationsTest, AWindowTurnedToAnotherOrderShowsItAsAFreshWindowDoes)
{
    // The second order: no ETA, tracking number, address, memo or location of its own.
    const qint64 y = insert(s("PurchaseOrder"), {{"VendorID", acme}, {"Status", "Open"}, {"PODate", QDate(2024, 4, 2)},
                                                 {"ShipDate", QDate(2024, 4, 9)}, {"Freight", 0}, {"Misc", 0}});
    db::exec(conn(), s("INSERT INTO PurchaseOrderItems (POID, Row, ItemName, Quantity, Received, PriceEach, ItemID) "
                       "VALUES (?, 1, ?, 5, 0, 10, ?)"),
             {y, s("Gadget"), gadget});
    setCounters(gadget, home, 0, 5);
    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(y, false);
    const QStringList fresh = windowState(window());
    click("btnExit");

    struct Case {
        const char* first;
        std::function<void()> open;
    };
    const QList<purchasing::Line> lines = {line(1, s("Widget"), widget, s("10"), s("0"), s("2.5")),
                                           line(2, s("Sprocket"), sprocket, s("4"), s("0"), s("1"))};
    const Case cases[] = {
        {"a void order", [&, this] {
             purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(storeOrder(acme, west, lines, s("Void")), false);
         }},
        {"a copy", [&, this] { purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(storeOrder(acme, west, lines), true); }},
        {"an order being edited", [&, this] {
             purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(storeOrder(acme, west, lines), false);
             typeIntoCell(1, 4, s("3"));
             removeLine(2);
             grid()->setRow(1);
             box("txtQty")->setText(s("12"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        c.open();
        ASSERT_TRUE(window());
        doubleClickInItemNavigator(gadget, y);
        ASSERT_TRUE(window());
        EXPECT_EQ(windowState(window()), fresh);
        toolkit::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Line 1 removed from an order whose line 2 has a receipt and whose line 3 scans: the receipt
// and the scans stay with their lines, so the history names each line's item, a scan loaded
// after the removal is received on its line, and one recorded meanwhile is received there at
// the next workstation.
TEST_P(PurchaseOrderWorkstationsTest, RemovingALineTakesTheLaterLinesReceiptsAndScansAlong)
{
    const qint64 po = storeOrder(acme, home, {line(1, s("Widget"), widget, s("10"), s("0"), s("2.5")),
                                              line(2, s("Gadget"), gadget, s("5"), s("0"), s("10")),
                                              line(3, s("Sprocket"), sprocket, s("10"), s("0"), s("1"))});
    setCounters(widget, home, 0, 10);
    setCounters(gadget, home, 0, 5);
    setCounters(sprocket, home, 0, 10);
    receiveElsewhere(po, 2, s("3"));
    addScan(po, 3, sprocket, 4, conn());

    purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
    removeLine(1);
    ASSERT_EQ(rows("vsfgItems", {0, 1}), (QStringList {s("1 Gadget"), s("2 Sprocket")}));
    click("btnLoadBC");
    EXPECT_EQ(rows("vsfgItems", {1, 4}), (QStringList {s("Gadget 3"), s("Sprocket 4")}));
    addScan(po, 3, sprocket, 1, otherWorkstation());  // scanned against the printed order meanwhile
    saveAnsweringNo();
    EXPECT_FALSE(window());
    EXPECT_EQ(storedLines(po), (QStringList {s("1 Gadget 5 3 50 %1").arg(gadget), s("2 Sprocket 10 4 10 %1").arg(sprocket)}));
    EXPECT_EQ(receipts(po), (QStringList {s("#1 row1 Gadget 3 30 3 6"), s("#2 row2 Sprocket 4 4 4 8")}));
    EXPECT_EQ(scans(po), QStringList {s("2:Sprocket:1")});

    // The other workstation loads the waiting scan onto the sprocket's line and receives it.
    {
        testsupport::AtWorkstation there(otherWorkstation());
        purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
        click("btnLoadBC");
        EXPECT_EQ(rows("vsfgItems", {1, 4}), (QStringList {s("Gadget 3"), s("Sprocket 5")}));
        saveAnsweringNo();
    }
    EXPECT_EQ(storedLines(po), (QStringList {s("1 Gadget 5 3 50 %1").arg(gadget), s("2 Sprocket 10 5 10 %1").arg(sprocket)}));
    EXPECT_EQ(receipts(po), (QStringList {s("#1 row1 Gadget 3 30 3 6"), s("#2 row2 Sprocket 4 4 4 8"),
                                          s("#3 row2 Sprocket 1 1 1 2")}));
    EXPECT_TRUE(scans(po).isEmpty());
    EXPECT_EQ(counters(widget, home), s("0/0"));
    EXPECT_EQ(counters(gadget, home), s("3/2"));
    EXPECT_EQ(counters(sprocket, home), s("5/5"));
}

// A line that shows nothing received but has receipts (received and taken back) or scans
// waiting cannot be removed: the editor refuses, and so does the save when they were recorded
// at another workstation after the removal; then nothing is saved and the window keeps what
// the user did.
TEST_P(PurchaseOrderWorkstationsTest, ALineWithReceiptsOrScansIsNeverRemoved)
{
    struct Case {
        const char* what;
        std::function<void(qint64 po)> record;
    };
    const Case cases[] = {
        {"received and taken back", [this](qint64 po) {
             receiveElsewhere(po, 2, s("3"));
             receiveElsewhere(po, 2, s("0"));
         }},
        {"a scan", [this](qint64 po) { addScan(po, 2, gadget, 1, otherWorkstation()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<purchasing::Line> stored = {line(1, s("Widget"), widget, s("10"), s("0"), s("2.5")),
                                    line(2, s("Gadget"), gadget, s("5"), s("0"), s("10")),
                                    line(3, s("Sprocket"), sprocket, s("4"), s("0"), s("1"))};

        // Recorded before the window opens: the editor refuses.
        const qint64 before = storeOrder(acme, home, stored);
        c.record(before);
        purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(before, false);
        messages.clear();
        removeLine(2);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, s("One or more Receipts exists for this Order. The line item cannot be deleted."));
        EXPECT_EQ(messages.last().title, s("Cannot Delete Line Item"));
        EXPECT_EQ(grid()->Rows(), 4);
        click("btnExit");

        // Recorded at another workstation after the removal: the save refuses.
        const qint64 after = storeOrder(acme, home, stored);
        receiveElsewhere(after, 1, s("0"));  // saved once, so that its totals are stored as every save stores them
        purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(after, false);
        removeLine(2);
        ASSERT_EQ(grid()->Rows(), 3);
        box("txtMemo")->setText(s("second delivery"));
        const QString lines = storedLines(after).join(s(","));
        c.record(after);
        const QStringList recorded = receipts(after) + scans(after);
        ASSERT_FALSE(recorded.isEmpty());
        messages.clear();
        saveAnsweringNo();
        ASSERT_EQ(messages.count(), 2) << "the landed cost question, then the refusal";
        EXPECT_EQ(messages.last().text, s("Receipts or barcode scans were recorded for line 2 (Gadget) at another "
                                          "workstation. The line item cannot be deleted; nothing was saved."));
        EXPECT_EQ(messages.last().title, s("Cannot Delete Line Item"));
        EXPECT_EQ(messages.last().icon, toolkit::Icon::Exclamation);
        ASSERT_TRUE(window()) << "the window stays open with what was typed";
        EXPECT_EQ(text("txtMemo"), s("second delivery"));
        EXPECT_EQ(grid()->Rows(), 3);
        EXPECT_EQ(storedLines(after).join(s(",")), lines);
        EXPECT_EQ(header(after)["memo"].toString(), s("rush"));
        EXPECT_EQ(receipts(after) + scans(after), recorded);
        EXPECT_TRUE(documents.calls.empty());
        click("btnExit");
    }
}

INSTANTIATE_DB_TEST(PurchaseOrderWorkstationsTest);
