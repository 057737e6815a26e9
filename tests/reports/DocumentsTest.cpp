// The business documents: what each statement gives its definition, what the printed page
// says (read back from a PDF), the output rules, and the recorder that window tests use.
#include "DocumentFixture.h"

#include "reportengine/ReportPainter.h"
#include "reports/Documents.h"
#include "reports/ReportFrame.h"
#include "reports/Reports.h"
#include "support/DocumentRecorder.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reporttest;

// A plain TEST without the database fixture: the recorder takes the calls before they would need
// any data.
TEST(Documents, ARecorderSeesEachCallWithItsArgumentsAndStopsIt)
{
    // The recorder works from its construction to its destruction, so it has to exist before the
    // first call.
    DocumentRecorder recorder;
    reports::PrintPackingSlip(QStringLiteral("12"), false, 2);
    reports::PrintPurchaseOrder(QStringLiteral("7"), 1, true, true);
    BCMod::PrintOrderBoxLabels(QStringLiteral("3"));
    // Calls from both namespaces land in one list, in the order they were made and under their
    // bare function names.
    ASSERT_EQ(recorder.operations(),
              (QStringList{"PrintPackingSlip", "PrintPurchaseOrder", "PrintOrderBoxLabels"}));
    // The arguments are kept as typed values in the order of the parameters: text id, preview
    // flag, number of copies.
    EXPECT_EQ(recorder.calls[0].args, (QVariantList{QStringLiteral("12"), false, 2}));
    EXPECT_EQ(recorder.calls[1].args, (QVariantList{QStringLiteral("7"), 1, true, true}));
}

// The innermost living recorder takes the call. Invoice 5 goes to the inner one alone; once that
// is destroyed, invoice 6 reaches the outer one, whose count of 1 shows that it never saw the 5.
TEST(Documents, RecordersNestAndTheOuterOneComesBack)
{
    DocumentRecorder outer;
    {
        DocumentRecorder inner;
        reports::PrintInvoice(QStringLiteral("5"), true, 1);
        EXPECT_EQ(inner.calls.size(), 1u);
    }
    reports::PrintInvoice(QStringLiteral("6"), true, 1);
    ASSERT_EQ(outer.calls.size(), 1u);
    EXPECT_EQ(outer.calls[0].args.value(0).toString(), QStringLiteral("6"));
}

namespace {

// The helpers read whatever report is on view at that moment, so they belong after the call that
// shows it, and their answers change with the next report shown.
class DocumentsTest : public DocumentTest {
protected:
    // The document functions take their ids as text.
    QString id(qint64 v) const { return QString::number(v); }

    // The values of one field, by its position, over the rows shown.
    QVariantList column(int position) const
    {
        // Keeps the raw values instead of texts, so that a test can tell an empty value from 0.
        // Positions count from 0 and differ from one definition to another, even for the same
        // column.
        QVariantList out;
        for (const auto& row : shownReport()->rows())
            out << row.value(position);
        return out;
    }

    // Exports all pages and runs pdftotext on every call, which is slow; tests with several checks
    // keep the result in a variable.
    QString shownPdf() const { return pdfText(shownReport()->pages()); }

    // Checks what every successful preview has in common: no message, the right definition, the
    // number of bound rows and no override cursor left behind. Bound rows are not always printed
    // rows, as the back order shows.
    void expectShown(const QString& definition, int rows)
    {
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : messages.last().text.toStdString());
        // A failure here leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(shownReport());
        EXPECT_EQ(shownReport()->name(), definition);
        EXPECT_EQ(shownReport()->rows().size(), rows);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
};

}  // namespace

TEST_P(DocumentsTest, TheSalesOrderShowsTheOrderItsLinesAndBothStatusesApart)
{
    addOrder();
    // The arguments are the id, the copies, true for preview and false for printing, and a title.
    reports::PrintSalesOrder(id(orderId), 1, true, QString());
    expectShown(QStringLiteral("crptSalesOrderReport"), 3);
    // The order's own columns are repeated on each of its three lines.
    EXPECT_EQ(column(4), QVariantList(3, QStringLiteral("Partially Shipped"))) << "the order's status";
    EXPECT_EQ(column(37), (QVariantList {"In Production", "Entered", "Shipped"})) << "each line's status";
    EXPECT_TRUE(column(34)[1].isNull()) << "an empty shipped quantity stays empty";

    // The same two statuses are now checked as painted on the page, where the order's status
    // appears once and the line status once per line.
    const reportengine::Page& first = shownReport()->pages()[0];
    EXPECT_EQ(first.textsOf(QStringLiteral("infOrderStatus")), QStringList {"Partially Shipped"});
    EXPECT_EQ(first.textsOf(QStringLiteral("fldLineStatus")).join(QLatin1Char(' ')),
              QStringLiteral("In Production Entered Shipped"));
    // Joining the texts lets the check pass whether the title object is missing or painted with an
    // empty text.
    EXPECT_TRUE(first.textsOf(QStringLiteral("Title")).join(QString()).isEmpty());

    // The list mixes stored texts with formatted ones: dates print as month/day/year with leading
    // zeros, and $1,000.00 is the first line's 2 x 500.
    const QString text = shownPdf();
    for (const QString& expected :
         {"SALES ORDER", "12 Main St", "Springfield, IL 62701", "P: 555-1234 * F: 555-9876", "PO-4471", "03/02/2026",
          "03/20/2026", "Acme Homes", "1 Billing Way", "Dayton, OH 45402", "Acme Warehouse", "Xenia, OH 45385", "Rita Rep",
          "Net 30", "Truck", "Oak Table", "Ladder back chair", "CPO-1", "$500.00", "$1,000.00", "$1,537.50",
          "Call before delivery"})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    EXPECT_TRUE(text.contains(kLongDescription)) << "the long description printed whole: " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Oak Furniture"))) << "the layout names the company";

    // The last argument becomes the text of the Title object, which was empty in the first call.
    reports::PrintSalesOrder(id(orderId), 1, true, QStringLiteral("ACKNOWLEDGEMENT"));
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("Title")), QStringList {"ACKNOWLEDGEMENT"});
    EXPECT_TRUE(shownPdf().contains(QStringLiteral("ACKNOWLEDGEMENT")));
}

TEST_P(DocumentsTest, ProductionDetailPickTicketAndBackOrderTakeTheirOwnColumns)
{
    addOrder();
    reports::PrintProductionDetail(id(orderId), 1, true, QStringLiteral("RUSH"));
    expectShown(QStringLiteral("crptProductionDetailReport"), 3);
    // Makes sure that position 4 really is the order's status before its value is compared.
    EXPECT_EQ(shownReport()->definition().fields[4].name, QStringLiteral("OrderStatus"));
    EXPECT_EQ(column(4)[0].toString(), QStringLiteral("Partially Shipped"));
    EXPECT_TRUE(column(34)[1].isNull());
    QString text = shownPdf();
    EXPECT_TRUE(text.contains(QStringLiteral("RUSH")));
    // Job numbers are built from the row, so JOB-2 proves that the chairs' line was printed.
    EXPECT_TRUE(text.contains(QStringLiteral("JOB-2")));
    EXPECT_TRUE(text.contains(QStringLiteral("In Production"))) << "a line status longer than its column prints whole";

    reports::PrintPickTicket(id(orderId), true, 1);
    expectShown(QStringLiteral("crptPickTicketReport"), 3);
    // The chairs' shipped quantity is stored empty. The production detail above keeps it empty,
    // while this document turns it into 0.
    EXPECT_EQ(column(36), (QVariantList {1.0, 0.0, 1.0})) << "the pick ticket's missing shipped quantity is 0";
    // Only the first line has an item id, so only it can find a bin; the other two stay empty.
    EXPECT_EQ(column(43), (QVariantList {"A-12", QVariant(), QVariant()})) << "the bin of the line's item";
    text = shownPdf();
    for (const char* expected : {"PICK TICKET", "A-12", "Origin", "Retail"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;

    // All three lines are bound although only two are printed, so the row count here is 3 and the
    // item names below are 2.
    reports::ShowBackOrderReport(id(orderId));
    expectShown(QStringLiteral("crptSalesOrderBOReport"), 3);
    EXPECT_TRUE(column(36)[1].isNull());
    EXPECT_TRUE(column(43)[0].isNull()) << "no down payment: an empty amount";
    EXPECT_EQ(column(44)[0].toString(), QStringLiteral("TX-778"));
    // Only the lines still owed are printed: the table (1 of 2) and the chairs, not the bench.
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("fldItemName")), (QStringList {"Oak Table", "Oak Chair"}));
    // Owed is quantity less shipped: 2 - 1 = 1 for the table, and 6 for the chairs, whose empty
    // shipped quantity counts as nothing.
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("fldOwed")), (QStringList {"1.00", "6.00"}));

    // The report on view keeps the data it was built with, so it has to be shown again to pick up
    // the down payment.
    insertKeyless(QStringLiteral("SODownPayment"), {{"OrderID", orderId}, {"Amount", 200.0}});
    reports::ShowBackOrderReport(id(orderId));
    EXPECT_EQ(column(43)[0].toDouble(), 200.0);
    EXPECT_TRUE(shownPdf().contains(QStringLiteral("$200.00")));
}

// The back order's total is the sum of the lines it prints: a line shipped beyond its
// quantity owes nothing and is neither printed nor counted.
TEST_P(DocumentsTest, TheBackOrderTotalAddsTheLinesItPrints)
{
    addOrder();
    // Three shipped of one ordered gives 1 - 3 = -2. If that were counted at 150 each, the total
    // would drop by 300.
    addLine(4, "Oak Stool", "Bar stool", 1, 3, 150, "Shipped", QVariant());
    reports::ShowBackOrderReport(id(orderId));
    // Four lines are bound, but the bench with 0 owed and the stool with less than 0 are left out
    // of the print.
    expectShown(QStringLiteral("crptSalesOrderBOReport"), 4);
    const reportengine::Page& page = shownReport()->pages()[0];
    EXPECT_EQ(page.textsOf(QStringLiteral("fldItemName")), (QStringList {"Oak Table", "Oak Chair"}));
    // 1 table at 500 and 6 chairs at 50. Their sum, 800, must be the printed total; adding the
    // stool's -300 would give 500.
    EXPECT_EQ(page.textsOf(QStringLiteral("fldOwedAmount")), (QStringList {"$500.00", "$300.00"}));
    EXPECT_EQ(page.textsOf(QStringLiteral("totOwedTotal")), QStringList {"$800.00"});
}

TEST_P(DocumentsTest, AnOrderWithoutLinesOrAnUnknownIdGivesTheHeaderAndNoLines)
{
    addOrder();
    // The order itself stays, so the report still gets one row that carries the header values with
    // empty line columns.
    db::exec(conn(), QStringLiteral("DELETE FROM OrderItems"));
    reports::PrintSalesOrder(id(orderId), 1, true, QString());
    expectShown(QStringLiteral("crptSalesOrderReport"), 1);
    EXPECT_TRUE(column(30)[0].isNull()) << "the line columns of the one row are empty";
    EXPECT_TRUE(shownPdf().contains(QStringLiteral("PO-4471")));

    // An id that matches nothing, one that is no number, and one that would select every order if
    // it reached the statement as SQL. All three must end in no rows and no message.
    for (const QString& unknown : {QStringLiteral("999"), QStringLiteral("abc"), QStringLiteral("1 OR 1=1")}) {
        reports::PrintPickTicket(unknown, true, 1);
        expectShown(QStringLiteral("crptPickTicketReport"), 0);
        EXPECT_TRUE(shownPdf().contains(QStringLiteral("12 Main St"))) << "the header is still shown";
    }
}

TEST_P(DocumentsTest, PrintingSendsItsCopiesWithoutADialogZeroPrintsNothingAndTheViewerStays)
{
    addOrder();
    addShipment();
    addPurchaseOrder();
    // Must exist before the first print call: it collects the jobs with their definition, their
    // copies and whether the user would be asked.
    PrintRecorder printer;
    // Puts a report on view first, so that the test can check below that printing does not replace
    // it.
    reports::ShowBackOrderReport(id(orderId));
    const auto shown = shownReport();

    // The place of the copies differs between the functions: before the preview flag here, after
    // it for the pick ticket. Nearly every call uses a different number, so a mix-up shows in the
    // recorded job.
    reports::PrintSalesOrder(id(orderId), 2, false, QString());
    reports::PrintProductionDetail(id(orderId), 1, false, QString());
    reports::PrintPickTicket(id(orderId), false, 3);
    reports::PrintPackingSlip(id(shipmentId), false, 4);
    reports::PrintBillOfLading(id(shipmentId), false, 5);
    reports::PrintInvoice(id(invoiceId), false, 6);
    reports::PrintPurchaseOrder(id(poId), 7, false, false);
    // The 1 is the number of the receipt within its day, not a number of copies; this document is
    // expected to print once.
    reports::PrintPurchaseOrderReceipt(id(poId), QStringLiteral("2/9/2026"), 1, false);
    const QList<std::pair<QString, int>> expected {
        {"crptSalesOrderReport", 2}, {"crptProductionDetailReport", 1}, {"crptPickTicketReport", 3},
        {"crptPackingSlipReport", 4}, {"crptBOLReport", 5}, {"crptInvoiceReport", 6},
        {"crptPurchaseOrderReport", 7}, {"crptPurchaseOrderReceiptReport", 1}};
    // Stops the test when the counts differ, since the loop below indexes both lists.
    ASSERT_EQ(printer.jobs().size(), expected.size());
    // The jobs are compared by position, so they also have to arrive in the order of the calls.
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(printer.jobs()[i].definition, expected[i].first);
        EXPECT_EQ(printer.jobs()[i].copies, expected[i].second) << expected[i].first.toStdString();
        EXPECT_FALSE(printer.jobs()[i].askUser);
    }
    EXPECT_EQ(shownReport(), shown) << "printing leaves the report on view";
    EXPECT_TRUE(messages.empty());

    // The earlier report has to go first; otherwise the check for no viewer below could not hold.
    reporttest::closeWindows();
    // Zero copies for each document that takes a number, with -1 for the bill of lading so that a
    // negative number is covered as well.
    reports::PrintSalesOrder(id(orderId), 0, false, QString());
    reports::PrintProductionDetail(id(orderId), 0, false, QString());
    reports::PrintPickTicket(id(orderId), false, 0);
    reports::PrintPackingSlip(id(shipmentId), false, 0);
    reports::PrintBillOfLading(id(shipmentId), false, -1);
    reports::PrintInvoice(id(invoiceId), false, 0);
    reports::PrintPurchaseOrder(id(poId), 0, false, false);
    // The count is still that of the first round, so none of these calls added a job.
    EXPECT_EQ(printer.jobs().size(), expected.size()) << "0 copies print nothing";
    EXPECT_EQ(viewer(), nullptr) << "and show nothing";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The copies matter only when printing: with the preview flag set, 0 copies still shows the
    // report.
    reports::PrintPurchaseOrder(id(poId), 0, true, false);
    expectShown(QStringLiteral("crptPurchaseOrderReport"), 2);
    EXPECT_EQ(printer.jobs().size(), expected.size()) << "preview prints nothing, whatever the copies";
}

TEST_P(DocumentsTest, PackingSlipAndBillOfLadingListEveryShippedLine)
{
    addOrder();
    addShipment();
    reports::PrintPackingSlip(id(shipmentId), true, 1);
    expectShown(QStringLiteral("crptPackingSlipReport"), 3);
    // The chairs have a shipment row with 0, and the slip lists it instead of leaving the line
    // out.
    EXPECT_EQ(column(24), (QVariantList {1.0, 0.0, 1.0})) << "the line stored with 0 is listed with 0";
    EXPECT_EQ(column(29), (QVariantList {"In Production", "Entered", "Shipped"}));
    QString text = shownPdf();
    for (const char* expected : {"PACKING SLIP", "P: 555-1234 * F: 555-9876", "TRK-991", "03/10/2026", "Left at dock 4",
                                 "Ladder back chair", "Rita Rep", "PO-4471"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    EXPECT_TRUE(text.contains(kLongDescription));

    reports::PrintBillOfLading(id(shipmentId), true, 1);
    expectShown(QStringLiteral("crptBOLReport"), 3);
    // The shipment is stored without a phone, so the value can only come from the order.
    EXPECT_EQ(column(7)[0].toString(), QStringLiteral("555-0002")) << "the order's ship-to phone";
    EXPECT_EQ(column(27), (QVariantList {1.0, 0.0, 1.0}));
    EXPECT_EQ(column(30)[0].toDouble(), 75.0) << "the order's freight";
    // The order's own subtotal is 1450, so 650 shows that the invoice's amount was taken.
    EXPECT_EQ(column(31)[0].toDouble(), 650.0) << "the invoice's subtotal";
    text = shownPdf();
    for (const char* expected : {"BILL OF LADING", "Oak Furniture", "12 Main St", "Springfield, IL 62701", "$75.00", "$650.00"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    // The checks just above found other texts in the same PDF, so the missing fax number is not
    // due to an empty read.
    EXPECT_FALSE(text.contains(QStringLiteral("555-9876"))) << "the short header has no phone line";

    // Only the invoice is removed. The shipment must still give a report, with nothing in the
    // subtotal's place.
    db::exec(conn(), QStringLiteral("DELETE FROM Invoice"));
    reports::PrintBillOfLading(id(shipmentId), true, 1);
    EXPECT_TRUE(column(31)[0].isNull()) << "no invoice: an empty subtotal";
}

TEST_P(DocumentsTest, TheInvoiceListsItsShipmentsLinesAndItsPayments)
{
    addOrder();
    addShipment();
    reports::PrintInvoice(id(invoiceId), true, 1);
    expectShown(QStringLiteral("crptInvoiceReport"), 3);
    // With no payments the sums have to be 0, not empty.
    EXPECT_EQ(column(10), QVariantList(3, 0.0)) << "no payments: 0 paid";
    EXPECT_EQ(column(11), QVariantList(3, 0.0));

    // Two payments, only one of them with an adjustment: 400 paid and 25 adjusted.
    addPayment(300, 25);
    addPayment(100, QVariant());
    reports::PrintInvoice(id(invoiceId), true, 1);
    // Still three rows: the payments are summed and do not multiply the invoice's lines.
    expectShown(QStringLiteral("crptInvoiceReport"), 3);
    EXPECT_EQ(column(10)[0].toDouble(), 400.0);
    EXPECT_EQ(column(11)[0].toDouble(), 25.0);
    // The chairs are 0 in both columns for different reasons: the order line's quantity is empty,
    // while the shipment's row holds a 0. The other values agree because the order has a single
    // shipment.
    EXPECT_EQ(column(41), (QVariantList {1.0, 0.0, 1.0})) << "shipped to date, empty as 0";
    EXPECT_EQ(column(42), (QVariantList {1.0, 0.0, 1.0})) << "shipped in this shipment";
    EXPECT_EQ(column(29)[0].toDouble(), double(locationId));
    EXPECT_EQ(column(50)[0].toString(), QStringLiteral("TX-778"));
    const QString text = shownPdf();
    // $425.00 is 400 paid plus 25 adjusted, and $312.50 is what remains of the 737.50.
    for (const char* expected : {"INVOICE", "Oak Table", "Oak Bench", "$737.50", "$425.00", "$312.50", "Net 30",
                                 "04/09/2026", "Thank you"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
}

TEST_P(DocumentsTest, ThePurchaseOrderItsRedactedFormAndItsGate)
{
    addOrder();
    addPurchaseOrder();
    reports::PrintPurchaseOrder(id(poId), 1, true, false);
    expectShown(QStringLiteral("crptPurchaseOrderReport"), 2);
    // The first line's item gives its present description; the second line has no item and stays
    // empty.
    EXPECT_EQ(column(32), (QVariantList {"Current table text", QVariant()})) << "the item's current description";
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("hdrWeightExt")), QStringList {"Weight"})
        << "every line shows its weight";
    QString text = shownPdf();
    for (const char* expected : {"PURCHASE ORDER", "Timber Supply", "5 Mill Lane", "Eugene, OR 97401", "North Yard",
                                 "Oak Plank", "TS-1", "$111.00", "$1,110.00", "$1,234.00", "$56.00", "$7.00",
                                 "$1,297.00", "Kiln dried only"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;

    // The last argument asks for the redacted form. It has the same definition and the same two
    // lines, but prints no amounts.
    reports::PrintPurchaseOrder(id(poId), 1, true, true);
    expectShown(QStringLiteral("crptPurchaseOrderReport"), 2);
    text = shownPdf();
    // Amounts print with a dollar sign, so looking for the sign alone covers all of them. The item
    // name checked next proves that the PDF was read, since an empty text would pass this check
    // too.
    EXPECT_FALSE(text.contains(QLatin1Char('$'))) << "the redacted form holds no price: " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Oak Plank")));

    // Kept for comparison: the refused calls below must leave this very report on view.
    const auto shown = shownReport();
    // Signs in a user without any permissions. This has to come after the previews above, which
    // need the permission.
    signInUserWith({});
    // Starts the count afresh, so that 2 means one message for each refused call.
    messages.clear();
    reports::PrintPurchaseOrder(id(poId), 1, true, false);
    reports::PrintPurchaseOrderReceipt(id(poId), QStringLiteral("2/9/2026"), 1, true);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to view this report."));
    EXPECT_EQ(shownReport(), shown);
}

TEST_P(DocumentsTest, AReceiptListsTheLinesOfThatReceiptAlone)
{
    addOrder();
    addPurchaseOrder();
    // The arguments are the order, the day and the number of the receipt within that day. Number 2
    // picks the rows with -1 and 2 and leaves out the 5 of the first receipt.
    reports::PrintPurchaseOrderReceipt(id(poId), QStringLiteral("2/9/2026"), 2, true);
    expectShown(QStringLiteral("crptPurchaseOrderReceiptReport"), 2);
    EXPECT_EQ(column(30), (QVariantList {-1.0, 2.0})) << "a lowered quantity prints negative";
    // Each of the two rows carries the receipt's number, which is also 2: the first argument is
    // the length of the list, the second its value.
    EXPECT_EQ(column(25), QVariantList(2, 2));
    const QString text = shownPdf();
    for (const char* expected : {"PURCHASE ORDER RECEIPT", "02/09/2026", "Timber Supply", "Walnut Veneer", "-1.00"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;

    // The same day with number 1 gives the single row of the first receipt, so the date alone does
    // not choose the lines.
    reports::PrintPurchaseOrderReceipt(id(poId), QStringLiteral("2/9/2026"), 1, true);
    EXPECT_EQ(column(30), (QVariantList {5.0}));
    // A day without receipts and a text that is no date are treated alike: the report opens with
    // no lines and without a message.
    for (const QString& day : {QStringLiteral("2/10/2026"), QStringLiteral("not a date")}) {
        reports::PrintPurchaseOrderReceipt(id(poId), day, 1, true);
        expectShown(QStringLiteral("crptPurchaseOrderReceiptReport"), 0);
    }
}

// Every business document names the company above the address lines its header fills, with the
// installation's logo above the name where settings.ini names one; the header's own texts
// stay as they are. A name as long as the settings hold is written whole, never into the
// document's heading: at its own size where the heading leaves room, smaller where it does not.
TEST_P(DocumentsTest, EveryDocumentNamesTheCompanyAboveItsAddressLines)
{
    addOrder();
    addShipment();
    addPurchaseOrder();
    // Pairs a definition with the call that shows it. The calls are stored, not run, because each
    // one is repeated for both names, without and with the logo: 10 documents shown 4 times each.
    struct Case {
        const char* definition;
        std::function<void()> show;
    };
    const QList<Case> cases = {
        {"crptSalesOrderReport", [&] { reports::PrintSalesOrder(id(orderId), 1, true, QString()); }},
        {"crptProductionDetailReport", [&] { reports::PrintProductionDetail(id(orderId), 1, true, QString()); }},
        {"crptPickTicketReport", [&] { reports::PrintPickTicket(id(orderId), true, 1); }},
        {"crptSalesOrderBOReport", [&] { reports::ShowBackOrderReport(id(orderId)); }},
        {"crptPackingSlipReport", [&] { reports::PrintPackingSlip(id(shipmentId), true, 1); }},
        {"crptInvoiceReport", [&] { reports::PrintInvoice(id(invoiceId), true, 1); }},
        {"crptPurchaseOrderReport", [&] { reports::PrintPurchaseOrder(id(poId), 1, true, false); }},
        {"crptPurchaseOrderReceiptReport",
         [&] { reports::PrintPurchaseOrderReceipt(id(poId), QStringLiteral("2/9/2026"), 1, true); }},
        {"crptItemListing", [&] { reports::ShowItemPriceList(id(tableId)); }},
        {"crptCustomerStatements",
         [&] {
             // The range covers the invoice of 3/10/2026, so the customer has something to state.
             reports::ShowCustomerStatements(QStringLiteral("**All Customers**"), QStringLiteral("3/1/2026"),
                                             QStringLiteral("3/31/2026"), true);
         }},
    };
    // The written extent of a text op: right-aligned texts end at their box's right edge.
    const auto written = [](const reportengine::DrawOp& op) {
        // The box may be much wider than its text. A text 50 wide in a right-aligned box from 0 to
        // 200 covers 150 to 200; any other alignment is measured from the left edge.
        const double w = reportengine::textWidth(op.text, op.style);
        return op.style.align == reportengine::Align::Right ? QRectF(op.rect.right() - w, op.rect.top(), w, op.rect.height())
                                                       : QRectF(op.rect.left(), op.rect.top(), w, op.rect.height());
    };
    const QString longName = QStringLiteral("Northern Industrial Fasteners & Supply Company Ltd");
    // Guards the length this test depends on, in case the text above is edited.
    ASSERT_EQ(longName.size(), 50);
    // One round over both names and all documents. A failed ASSERT inside leaves only this lambda,
    // so the rest of the round is dropped but the test goes on, including its reset of the program
    // folder.
    const auto check = [&](bool logo) {
        for (const QString& company : {QStringLiteral("Oak Furniture"), longName})
            for (const Case& c : cases) {
                // Adds the document and the company name to every failure, which the line number
                // alone would not tell.
                SCOPED_TRACE(std::string(c.definition) + " named " + company.toStdString());
                // Set before the report is shown, so that its pages are built with this name.
                MainMod::g_CompanyName = company;
                c.show();
                ASSERT_TRUE(shownReport());
                EXPECT_EQ(shownReport()->name(), QLatin1String(c.definition));
                EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : messages.last().text.toStdString());
                const reportengine::Page& page = shownReport()->pages()[0];
                // The name is painted outside the header's text objects, so the loop below has to
                // find it by its text and not by its object.
                EXPECT_TRUE(page.textsOf(reportengine::headerObject::CompanyName).isEmpty()) << "no header text object holds the name";
                QList<reportengine::DrawOp> names, addresses, pictures, headings;
                for (const reportengine::DrawOp& op : page.ops) {
                    // Only an operation whose whole text is the name counts, and there must be
                    // exactly one, so a name painted twice fails as well.
                    if (op.kind == reportengine::DrawOp::Text && op.text == company)
                        names << op;
                    if (op.object == reportengine::headerObject::CompanyAddress1)
                        addresses << op;
                    if (op.kind == reportengine::DrawOp::Picture)
                        pictures << op;
                    if (op.object == QLatin1String("Heading"))
                        headings << op;
                }
                ASSERT_EQ(names.size(), 1);
                ASSERT_EQ(addresses.size(), 1);
                ASSERT_EQ(headings.size(), 1);
                EXPECT_EQ(addresses[0].text, QStringLiteral("12 Main St"));
                // Page positions grow downward, so the name's bottom may not lie below the top of
                // the address. The 0.01 allows for rounding.
                EXPECT_LE(names[0].rect.bottom(), addresses[0].rect.top() + 0.01) << "the name above the address lines";
                EXPECT_GT(names[0].style.size, addresses[0].style.size);
                // Compares the name with what fits its box in the chosen style; any shortening
                // would make the two differ.
                EXPECT_EQ(reportengine::fittedText(company, names[0].style, names[0].rect.width()).toStdString(),
                          company.toStdString())
                    << "the name is written whole";
                // Compares the written extents and not the boxes, which may overlap without the
                // texts touching.
                EXPECT_FALSE(written(names[0]).intersects(written(headings[0]))) << "the name runs into the heading";
                // "Oak Furniture" has 13 characters and must keep size 12. The 50-character name
                // may be made smaller, so its size is not checked here.
                if (company.size() < 20)
                    EXPECT_EQ(names[0].style.size, 12.0) << "a short name at its own size";
                int logos = 0;
                // Only a picture that ends above the name counts as the logo; pictures elsewhere
                // on the page are ignored. Its size must be that of the 60 x 30 image saved
                // further down.
                for (const reportengine::DrawOp& p : pictures)
                    if (p.rect.bottom() <= names[0].rect.top() + 0.01) {
                        ++logos;
                        EXPECT_EQ(p.image.size(), QSize(60, 30));
                    }
                EXPECT_EQ(logos, logo ? 1 : 0);
            }
    };
    // The round without a logo runs first, while no program folder with a picture has been set.
    check(false);
    // Beside a short heading the long name keeps its own size.
    MainMod::g_CompanyName = longName;
    // The long name is set again only for this preview, which looks at the size that check()
    // leaves open.
    reports::PrintInvoice(id(invoiceId), true, 1);
    ASSERT_TRUE(shownReport());
    EXPECT_TRUE(shownPdf().contains(longName)) << "the invoice's PDF names the company whole";
    for (const reportengine::DrawOp& op : shownReport()->pages()[0].ops)
        if (op.text == longName)
            EXPECT_EQ(op.style.size, 12.0);

    // Has to live until the second round is over, because both the settings and the picture lie in
    // it.
    QTemporaryDir folder;
    QImage picture(60, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("brand.png"))));
    QFile ini(folder.filePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The logo is given by its bare file name, which is looked up in the program folder.
    ini.write("[MainWindow]\nLogo=brand.png\n");
    // Closing writes the buffered text to disk, which must happen before the folder is handed
    // over.
    ini.close();
    MainMod::SetProgramFolder(folder.path());
    check(true);
    // The program folder outlives the test, so it is cleared here; otherwise later tests would be
    // left pointing at a deleted folder.
    MainMod::SetProgramFolder({});
}

// The TEST_P cases run only for the parameters supplied here; the two plain TEST cases at the top
// do not depend on it.
INSTANTIATE_DB_TEST(DocumentsTest);
