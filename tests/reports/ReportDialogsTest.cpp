// The report request dialogs driven as a user: their lists, OK's permission and choice
// checks, the call each makes, closing after a run and staying open after a failure; the
// dialog kit's other lists; the menu commands that open the document dialogs.
#include "DocumentFixture.h"

#include "reports/ReportDialog.h"
#include "reports/frmBOLRpt.h"
#include "reports/frmInvoiceReport.h"
#include "reports/frmPackingSlipRpt.h"
#include "reports/frmPickTicketRpt.h"
#include "reports/frmProductionDetailReport.h"
#include "reports/frmPurchaseOrderReceiptPrint.h"
#include "reports/frmPurchaseOrderReport.h"
#include "reports/frmSalesOrderBORpt.h"
#include "reports/frmSalesOrderRpt.h"
#include "app/MDI.h"
#include "toolkit/CheckList.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"
#include "support/DocumentRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// A dialog of every other kind of list the kit offers, calling a recorded operation.
class TestKitDialog : public reports::ReportDialog {
public:
    // Fills all four control pointers, which have no initializers, so run() and the tests can use
    // them without looking the controls up by name.
    TestKitDialog() : ReportDialog(QStringLiteral("Kit"))
    {
        // The last argument adds an entry ahead of the customers. It sits at index 0, is shown
        // from the start and passes an empty ID.
        customers = addNameList(QStringLiteral("Customer:"), QStringLiteral("cmbCustomer"),
                                QStringLiteral("SELECT ID, Name FROM Customer ORDER BY Name"),
                                QStringLiteral("**All Customers**"));
        // This list gets no extra entry, so it opens with nothing chosen; its query reads names
        // alone, so run() takes the text and not an ID.
        names = addNameOnlyList(QStringLiteral("Location:"), QStringLiteral("cmbLocation"),
                                QStringLiteral("SELECT Name FROM Location ORDER BY Name"));
        items = addMultiList(QStringLiteral("Items:"), QStringLiteral("SELECT ID, Name FROM Item ORDER BY Name"));
        start = addDate(QStringLiteral("Start:"), QStringLiteral("dtStart"));
        // The condition is stored here and evaluated when OK is clicked, so it sees the ticks of
        // that moment. It is the one requirement set: an unchosen location does not stop the run.
        require([this] { return items->SelectedCount() > 0; }, QStringLiteral("You must select an Item."));
    }
    // Reached from OK once the checks pass. Handing the values to the interceptor lets
    // DocumentRecorder keep them as args in this order, and the tests read them by position: 0 the
    // customer ID, 2 the ticked item IDs.
    void run() override
    {
        reports::interceptDocument(QStringLiteral("Kit"),
                                   {customers->CurrentIdText(), names->Text(), items->SelectedIds(), start->Text()});
    }
    toolkit::IdCombo* customers;
    toolkit::IdCombo* names;
    toolkit::CheckList* items;
    toolkit::DatePicker* start;
};

// Adds window and control helpers to the document fixture, whose orderId, shipmentId, invoiceId
// and poId name the first record of each kind. Controls are reached by object name, so renaming
// one in a dialog breaks the tests here.
class ReportDialogsTest : public DocumentTest {
protected:
    template <class W>
    W* open()
    {
        return toolkit::openWindow<W>();
    }

    // A missing control is recorded as a failure with its name and null is returned, because the
    // fatal ASSERT macros cannot be used in a function that returns a value. A caller that must
    // stop asserts the result itself, as the case loop does.
    template <class T = QWidget>
    static T* control(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }

    // Takes the base QComboBox so that it reads the visible IdCombo lists and the hidden twin
    // lists alike.
    static QStringList entries(QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }

    // The click is delivered before this returns, so the checks, the call and the closing have
    // happened by the next line. After a successful run the dialog pointer must not be used again.
    static void clickOk(QWidget* dialog) { QTest::mouseClick(control<QPushButton>(dialog, "btnOK"), Qt::LeftButton); }

    // Three orders, shipments and invoices; the order fixture's order is the first.
    void addRecords()
    {
        // The fixture's records come first because the tests address the later ones as orderId + 1
        // and orderId + 2, and likewise for shipments and invoices. Inserting other rows in
        // between would shift those IDs.
        addOrder();
        addShipment();
        for (int i = 0; i < 2; ++i) {
            const qint64 order = insertRow(QStringLiteral("Orders"), {{"Status", "Open"}});
            const qint64 shipment = insertRow(QStringLiteral("Shipment"), {{"OrderID", order}});
            insertRow(QStringLiteral("Invoice"), {{"ShipmentID", shipment}, {"OrderID", order}});
        }
        // One purchase order only, so its dialog lists a single entry and the case loop has to
        // choose index 0 there.
        addPurchaseOrder();
    }
};

// One dialog's expectations: how to open it, the object name of its list, the entries in order,
// the refusal when nothing is chosen, and the operation with its arguments after a choice.
struct IdDialogCase {
    std::function<reports::ReportDialog*()> open;
    const char* list;
    QStringList entries;
    QString message;
    QString operation;
    QVariantList args;  // the chosen ID first
};

}  // namespace

// Runs every case through the same path: open, check the list, click OK with no choice and expect
// a refusal, then choose an entry and expect exactly one call and a closed dialog.
TEST_P(ReportDialogsTest, EachIdDialogListsNewestFirstRefusesNoChoiceAndCallsItsOperation)
{
    addRecords();
    // Values other than 1, and different from each other, show which setting a dialog passes on: 4
    // reaches the sales order and production detail calls, 3 the packing slip, while the others
    // pass 1 or no count.
    MainMod::g_SalesOrderPrintQty = 4;
    MainMod::g_PackingSlipPrintQty = 3;
    const QString o1 = QString::number(orderId), o2 = QString::number(orderId + 1), o3 = QString::number(orderId + 2);
    const QString s1 = QString::number(shipmentId), s3 = QString::number(shipmentId + 2);
    const QString i1 = QString::number(invoiceId), i3 = QString::number(invoiceId + 2);
    // Newest first means descending IDs, so index 1 is the middle record, orderId + 1, which is
    // the ID expected in the arguments below.
    const QStringList orders {o3, o2, o1}, shipments {s3, QString::number(shipmentId + 1), s1},
        invoices {i3, QString::number(invoiceId + 1), i1};
    const QString order = QStringLiteral("You must select an Order.");
    const QString shipment = QStringLiteral("You must select a Shipment.");
    // The arguments are compared as a whole, so their number and order count too: the back order
    // report takes the ID alone, the purchase order four values.
    const QList<IdDialogCase> cases {
        {[this] { return open<reports::frmSalesOrderRpt>(); }, "cmbOrdersID", orders, order, "PrintSalesOrder", {o2, 4, true, QString()}},
        {[this] { return open<reports::frmProductionDetailReport>(); }, "cmbOrdersID", orders, order, "PrintProductionDetail",
         {o2, 4, true, QString()}},
        {[this] { return open<reports::frmSalesOrderBORpt>(); }, "cmbOrdersID", orders, order, "ShowBackOrderReport", {o2}},
        {[this] { return open<reports::frmPickTicketRpt>(); }, "cmbOrders", orders, order, "PrintPickTicket", {o2, true, 1}},
        {[this] { return open<reports::frmPackingSlipRpt>(); }, "cmbShipment", shipments, shipment, "PrintPackingSlip",
         {QString::number(shipmentId + 1), true, 3}},
        {[this] { return open<reports::frmBOLRpt>(); }, "cmbShipment", shipments, shipment, "PrintBillOfLading",
         {QString::number(shipmentId + 1), true, 1}},
        {[this] { return open<reports::frmInvoiceReport>(); }, "cmbInvoice", invoices, QStringLiteral("You must select an Invoice."),
         "PrintInvoice", {QString::number(invoiceId + 1), true, 1}},
        {[this] { return open<reports::frmPurchaseOrderReport>(); }, "cmbPO", {QString::number(poId)},
         QStringLiteral("You must select a Purchase Order."), "PrintPurchaseOrder", {QString::number(poId), 1, true, false}},
    };
    for (const IdDialogCase& c : cases) {
        SCOPED_TRACE(c.operation.toStdString());
        // A fresh recorder for each case, so that calls starts empty and calls[0] belongs to this
        // dialog. It also stands in for the document, so no viewer window opens and the window
        // counts below concern the dialog alone.
        DocumentRecorder recorder;
        reports::ReportDialog* dialog = c.open();
        auto* list = control<toolkit::IdCombo>(dialog, c.list);
        // Stops the whole test, since the lines below dereference the list.
        ASSERT_TRUE(list);
        EXPECT_EQ(entries(list), c.entries) << "every ID, newest first";
        EXPECT_EQ(list->currentIndex(), -1) << "nothing chosen";
        EXPECT_EQ(control<QPushButton>(dialog, "btnOK")->text(), QStringLiteral("Ok"));
        EXPECT_EQ(control<QPushButton>(dialog, "btnCancel")->text(), QStringLiteral("Cancel"));

        messages.clear();
        clickOk(dialog);
        // A missing choice is told without an icon, whereas a missing permission shows the
        // exclamation icon.
        testsupport::expectOneMessage(messages, c.message, QStringLiteral("Invalid Selection"), toolkit::Icon::None);
        EXPECT_TRUE(recorder.calls.empty());
        EXPECT_EQ(toolkit::openWindowCount(), 1) << "the dialog stays open";

        // The second entry is chosen where there is one, so a dialog that always passed its first
        // entry would fail.
        list->setListIndex(c.entries.size() > 1 ? 1 : 0);
        clickOk(dialog);
        // Comparing the full list of operations proves a single call, and asserting it guards the
        // access to calls[0] below.
        ASSERT_EQ(recorder.operations(), QStringList {c.operation});
        EXPECT_EQ(recorder.calls[0].args, c.args);
        EXPECT_EQ(toolkit::openWindowCount(), 0) << "the dialog closes after the call";
        // No override cursor may be left behind, or the application would keep showing it after
        // the dialog has gone.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The clerk holds one report's permission, so the same OK path must refuse the sales order dialog
// and let the pick ticket dialog through.
TEST_P(ReportDialogsTest, ARefusedPermissionKeepsTheDialogAndItsChoice)
{
    addRecords();
    signInUserWith({QStringLiteral("Pick Ticket Report")});
    DocumentRecorder recorder;
    auto* dialog = open<reports::frmSalesOrderRpt>();
    // A choice is made before OK so that the refusal can only come from the permission. Index 2 is
    // neither the default nor the first entry, which makes its survival below meaningful.
    control<toolkit::IdCombo>(dialog, "cmbOrdersID")->setListIndex(2);
    clickOk(dialog);
    testsupport::expectOneMessage(messages, QStringLiteral("You do not have permission to run this report."),
                                  QStringLiteral("Invalid Permission"), toolkit::Icon::Exclamation);
    EXPECT_TRUE(recorder.calls.empty());
    // Compares the window itself and not just its type: a dialog that was closed and opened anew
    // would not count as kept.
    EXPECT_EQ(toolkit::findWindow<reports::frmSalesOrderRpt>(), dialog);
    EXPECT_EQ(control<toolkit::IdCombo>(dialog, "cmbOrdersID")->currentIndex(), 2);

    messages.clear();
    auto* pick = open<reports::frmPickTicketRpt>();
    control<toolkit::IdCombo>(pick, "cmbOrders")->setListIndex(0);
    clickOk(pick);
    EXPECT_TRUE(messages.empty());
    // The recorder has been in place since before the refused click, so a list with this one
    // operation also confirms that the sales order never ran.
    EXPECT_EQ(recorder.operations(), QStringList {"PrintPickTicket"});
}

// No DocumentRecorder here: the operations really run against the database and open the viewer,
// while PrintRecorder would catch any print job.
TEST_P(ReportDialogsTest, OkPreviewsTheDocumentAndClosesAFailedRunStaysOpen)
{
    addRecords();
    PrintRecorder printer;
    auto* dialog = open<reports::frmSalesOrderRpt>();
    auto* list = control<toolkit::IdCombo>(dialog, "cmbOrdersID");
    // Looked up by its text because the list is newest first and the fixture's order stands last.
    // The two orders added by addRecords() have only a status, so the three rows expected below
    // must come from this one.
    list->setListIndex(list->findText(QString::number(orderId)));
    clickOk(dialog);
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesOrderReport"));
    EXPECT_EQ(shownReport()->rows().size(), 3);
    EXPECT_TRUE(printer.jobs().isEmpty()) << "a document dialog never prints";
    EXPECT_EQ(toolkit::findWindow<reports::frmSalesOrderRpt>(), nullptr);

    // A run that fails is reported once and the dialog stays with its choice.
    db::exec(conn(), QStringLiteral("DROP TABLE SODownPayment"));
    // The table is dropped after the sales order has run, so only the back order report meets the
    // failure.
    messages.clear();
    auto* backOrder = open<reports::frmSalesOrderBORpt>();
    control<toolkit::IdCombo>(backOrder, "cmbOrdersID")->setListIndex(1);
    clickOk(backOrder);
    // Exactly one message, whose title alone is compared; the text of the failure is left open.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Report Error"));
    EXPECT_EQ(toolkit::findWindow<reports::frmSalesOrderBORpt>(), backOrder);
    EXPECT_EQ(control<toolkit::IdCombo>(backOrder, "cmbOrdersID")->currentIndex(), 1);
    // The cursor must be restored on the failing path as well as after a successful run.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The purchase order's own refusal is told by the operation, and the dialog closes.
    signInUserWith({});
    messages.clear();
    auto* po = open<reports::frmPurchaseOrderReport>();
    control<toolkit::IdCombo>(po, "cmbPO")->setListIndex(0);
    // With the box ticked and no permissions held, the refusal speaks of viewing this report,
    // whereas the dialog's own check speaks of running it. The wording shows that the call was
    // reached, and a call that returns after refusing still closes the dialog, unlike a run that
    // fails.
    control<QCheckBox>(po, "chkRedacted")->setChecked(true);
    clickOk(po);
    testsupport::expectOneMessage(messages, QStringLiteral("You do not have permission to view this report."),
                                  QStringLiteral("Invalid Permission"), toolkit::Icon::Exclamation);
    EXPECT_EQ(toolkit::findWindow<reports::frmPurchaseOrderReport>(), nullptr);
}

// The dialog keeps two lists in step: the visible cmbOrders and the hidden cmbOrdersID. The value
// passed is the hidden entry at the visible list's index.
TEST_P(ReportDialogsTest, ThePickTicketPassesTheHiddenEntryAtTheChosenIndex)
{
    addRecords();
    DocumentRecorder recorder;
    auto* dialog = open<reports::frmPickTicketRpt>();
    auto* twin = control<QComboBox>(dialog, "cmbOrdersID");
    EXPECT_FALSE(twin->isVisibleTo(dialog));
    EXPECT_EQ(entries(twin), entries(control<QComboBox>(dialog, "cmbOrders")));
    // Plants a value in the hidden list only. The visible entry 2 still reads as the first order's
    // ID, so 777 among the arguments can come from nowhere else.
    twin->setItemText(2, QStringLiteral("777"));
    control<toolkit::IdCombo>(dialog, "cmbOrders")->setListIndex(2);
    clickOk(dialog);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].args.value(0).toString(), QStringLiteral("777"));
}

// A receipt is identified by purchase order, date and count together. The visible list joins the
// three, and hidden lists hold them separately, row for row.
TEST_P(ReportDialogsTest, TheReceiptDialogListsEachReceiptNewestFirstAndPassesItsThreeParts)
{
    addRecords();
    // An older receipt inserted last. It must still be listed last, which shows that the order
    // follows the receipt date and not the insertion.
    insertKeyless(QStringLiteral("PurchaseOrderReceiptHistory"),
              {{"POID", poId}, {"ReceiptDate", QDate(2026, 1, 30)}, {"PODateCount", 1}, {"Row", 1}, {"Received", 1}});
    DocumentRecorder recorder;
    auto* dialog = open<reports::frmPurchaseOrderReceiptPrint>();
    auto* list = control<toolkit::IdCombo>(dialog, "cmbOrder");
    const QString po = QString::number(poId);
    // Within one date the higher count comes first: 2/9/2026 with 2, then with 1, then the receipt
    // of January.
    EXPECT_EQ(entries(list), (QStringList {po + "  -  2/9/2026  -  2", po + "  -  2/9/2026  -  1", po + "  -  1/30/2026  -  1"}));
    // The repeated date stays. Dropping duplicates would shift the rows, and the chosen index
    // would then pick the wrong date.
    EXPECT_EQ(entries(control<QComboBox>(dialog, "cmbDate")), (QStringList {"2/9/2026", "2/9/2026", "1/30/2026"}));
    EXPECT_EQ(entries(control<QComboBox>(dialog, "cmbCount")), (QStringList {"2", "1", "1"}));
    for (const char* hidden : {"cmbPO", "cmbDate", "cmbCount"})
        EXPECT_FALSE(control<QComboBox>(dialog, hidden)->isVisibleTo(dialog)) << hidden;

    clickOk(dialog);
    testsupport::expectOneMessage(messages, QStringLiteral("You must select a Purchase Order Receipt."),
                                  QStringLiteral("Invalid Selection"), toolkit::Icon::None);
    // No type-ahead: a letter does what the list itself does with it, and chooses nothing here.
    QTest::keyClick(list, Qt::Key_X);
    EXPECT_EQ(list->currentIndex(), -1);

    // Index 1 shares its date with index 0, so only the count, 1 and not 2, tells that the right
    // row was passed.
    list->setListIndex(1);
    clickOk(dialog);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].args, (QVariantList {po, QStringLiteral("2/9/2026"), 1, true}));
    EXPECT_EQ(toolkit::findWindow<reports::frmPurchaseOrderReceiptPrint>(), nullptr);

    // Shown for real: the receipt's one line.
    dialog = open<reports::frmPurchaseOrderReceiptPrint>();
    // Index 2 is the January receipt, which was inserted with a single row; hence the one line
    // expected below.
    control<toolkit::IdCombo>(dialog, "cmbOrder")->setListIndex(2);
    recorder.calls.clear();
    {
        // Setting an empty interceptor lets the operation show its document instead of being
        // recorded. The call returns the interceptor it replaced, so despite its name the variable
        // holds the recorder's, which is put back after the click.
        reports::DocumentInterceptor none = reports::setDocumentInterceptor({});
        clickOk(dialog);
        reports::setDocumentInterceptor(none);
    }
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptPurchaseOrderReceiptReport"));
    EXPECT_EQ(shownReport()->rows().size(), 1);
}

// Walks TestKitDialog through three openings: a run with the all-entry and two items, a run with
// one customer and one item, and a cancel.
TEST_P(ReportDialogsTest, TheKitsNameListsCheckListAndDatePicker)
{
    const qint64 acme = insertRow(QStringLiteral("Customer"), {{"Name", "Acme"}});
    insertRow(QStringLiteral("Customer"), {{"Name", "Bell"}});
    insertRow(QStringLiteral("Location"), {{"Name", "North"}});
    // IDs are kept in insertion order, Chair, Bench, Table, while the list sorts by name. List
    // rows 0, 1 and 2 therefore stand for items[1], items[0] and items[2].
    QList<qint64> items;
    for (const char* name : {"Chair", "Bench", "Table"})
        items << insertRow(QStringLiteral("Item"), {{"Name", name}, {"Inactive", 0}});
    DocumentRecorder recorder;
    auto* dialog = open<TestKitDialog>();
    EXPECT_EQ(dialog->customers->Text(), QStringLiteral("**All Customers**")) << "the all-entry is shown";
    EXPECT_EQ(dialog->names->currentIndex(), -1);
    EXPECT_EQ(dialog->start->Value(), QDate::currentDate());
    ASSERT_EQ(dialog->items->ListCount(), 3);
    EXPECT_EQ(dialog->items->List(0), QStringLiteral("Bench"));
    // The hidden list holds the IDs in the same rows as the visible names: row 0 is Bench, so its
    // ID is items[1].
    auto* twin = control<QListWidget>(dialog, "lstID");
    EXPECT_FALSE(twin->isVisibleTo(dialog));
    EXPECT_EQ(twin->item(0)->text(), QString::number(items[1]));

    clickOk(dialog);
    testsupport::expectOneMessage(messages, QStringLiteral("You must select an Item."), QStringLiteral("Invalid Selection"),
                                  toolkit::Icon::None);
    QTest::mouseClick(control<QPushButton>(dialog, "btnSelectAll"), Qt::LeftButton);
    EXPECT_EQ(dialog->items->SelectedCount(), 3);
    QTest::mouseClick(control<QPushButton>(dialog, "btnSelectNone"), Qt::LeftButton);
    EXPECT_EQ(dialog->items->SelectedCount(), 0);
    // Ticked in reverse on purpose: the IDs must still come out in list order, items[1] before
    // items[2].
    dialog->items->setSelected(2, true);
    dialog->items->setSelected(0, true);
    dialog->start->setValue(QDate(2026, 1, 5));

    // Type-ahead in the customer list.
    dialog->customers->setFocus();
    // This list has type-ahead: B moves from the all-entry to Bell. The receipt dialog's list
    // ignores a letter in the same situation.
    QTest::keyClick(dialog->customers, Qt::Key_B);
    EXPECT_EQ(dialog->customers->Text(), QStringLiteral("Bell"));
    // Returns to the all-entry; otherwise the run would pass Bell's ID instead of the empty one.
    dialog->customers->setListIndex(0);
    clickOk(dialog);
    ASSERT_EQ(recorder.calls.size(), 1u);
    // The second value is empty because no location was chosen, and the date is written without
    // leading zeros, 1/5/2026.
    EXPECT_EQ(recorder.calls[0].args,
              (QVariantList {QString(), QString(), QStringLiteral("%1,%2").arg(items[1]).arg(items[2]), "1/5/2026"}))
        << "the all-entry passes the empty ID; the ticked IDs in list order";

    // The first dialog closed after its run, so the pointer has to be replaced before any control
    // is touched. Row 1 is Chair, which is items[0].
    dialog = open<TestKitDialog>();
    dialog->customers->selectId(acme);
    dialog->items->setSelected(1, true);
    clickOk(dialog);
    EXPECT_EQ(recorder.calls[1].args.value(0).toString(), QString::number(acme));
    EXPECT_EQ(recorder.calls[1].args.value(2).toString(), QString::number(items[0]));

    dialog = open<TestKitDialog>();
    QTest::mouseClick(control<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
    EXPECT_EQ(toolkit::findWindow<TestKitDialog>(), nullptr);
    // Still the two calls of the earlier runs: Cancel closes the dialog without calling run().
    EXPECT_EQ(recorder.calls.size(), 2u);
}

// Goes through the commands twice: first as a user with no permissions, then with those the table
// names granted.
TEST_P(ReportDialogsTest, MenuCommandsOpenTheDocumentDialogsAfterTheirChecks)
{
    app::MDI mdi;
    struct Command {
        void (app::MDI::*command)();
        QString permission;  // empty: no check
        // A function for each row, because findWindow needs the dialog type at compile time while
        // the loop treats all rows alike.
        std::function<QWidget*()> find;
    };
    // The first four commands check a permission before opening. The other five open for anyone.
    const QList<Command> commands {
        {&app::MDI::SalesOrder_Click, "Order Report", [] { return toolkit::findWindow<reports::frmSalesOrderRpt>(); }},
        {&app::MDI::mnuProductionDetail_Click, "Production Detail Report", [] { return toolkit::findWindow<reports::frmProductionDetailReport>(); }},
        {&app::MDI::PackingSlip_Click, "Packing Slip Report", [] { return toolkit::findWindow<reports::frmPackingSlipRpt>(); }},
        {&app::MDI::mnuBillofLading_Click, "Bill of Lading Report", [] { return toolkit::findWindow<reports::frmBOLRpt>(); }},
        {&app::MDI::SalesOrderBO_Click, "", [] { return toolkit::findWindow<reports::frmSalesOrderBORpt>(); }},
        {&app::MDI::PickTicket_Click, "", [] { return toolkit::findWindow<reports::frmPickTicketRpt>(); }},
        {&app::MDI::Invoice_Click, "", [] { return toolkit::findWindow<reports::frmInvoiceReport>(); }},
        {&app::MDI::POReport_Click, "", [] { return toolkit::findWindow<reports::frmPurchaseOrderReport>(); }},
        {&app::MDI::POReceiptReport_Click, "", [] { return toolkit::findWindow<reports::frmPurchaseOrderReceiptPrint>(); }},
    };
    signInUserWith({});
    for (const Command& c : commands) {
        messages.clear();
        (mdi.*c.command)();
        if (c.permission.isEmpty()) {
            EXPECT_TRUE(messages.empty());
            EXPECT_TRUE(c.find());
        } else {
            // This refusal speaks of a screen and comes from the command, before a dialog exists;
            // the dialogs' own refusal on OK speaks of running the report.
            testsupport::expectOneMessage(messages, QStringLiteral("You do not have permission to view this screen."),
                                          QStringLiteral("Invalid Permission"), toolkit::Icon::Exclamation);
            EXPECT_FALSE(c.find()) << c.permission.toStdString();
        }
    }
    // Clears the dialogs opened in the first pass, so that those found in the second were opened
    // by it.
    closeWindows();
    // Granted to the user already signed in. The second pass expects the grants to count without a
    // new sign-in.
    for (const Command& c : commands)
        if (!c.permission.isEmpty())
            grant(MainMod::g_UserID, c.permission);
    // Each command runs twice to show that an open dialog is reused: eighteen calls must leave
    // nine windows.
    for (const Command& c : commands) {
        (mdi.*c.command)();
        (mdi.*c.command)();
        EXPECT_TRUE(c.find());
    }
    EXPECT_EQ(toolkit::openWindowCount(), commands.size()) << "one of each";
}

// The TEST_P bodies above run only through an instantiation of their suite, so a new fixture class
// needs its own line like this.
INSTANTIATE_DB_TEST(ReportDialogsTest);
