/*
 * Fills the test database with one connected set of business records and turns painted report
 * pages into plain text, so that a test can compare what was stored with what prints. The methods
 * build on each other through the id members: addOrder comes first, addShipment and
 * addPurchaseOrder use the ids it leaves, and addPayment needs the invoice from addShipment. An id
 * whose method has not run is still 0, so a wrong order of calls links rows to record 0. The PDF
 * reading stands apart from the fixture and needs only the pages.
 */
#pragma once
// An order with its lines, a shipment, its invoice and payments, and a purchase order with a
// receipt, written straight into the tables, for the document tests; and the text of a
// report as a PDF reader sees it.
#include "ReportDbTest.h"

#include "reportengine/ReportPainter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace reporttest {

// The text of the pages as pdftotext reads it from an exported PDF, blanks and line breaks
// folded into single blanks.
inline QString pdfText(const reportengine::Pages& pages)
{
    // The folder and the PDF in it are deleted on return, so the text must be read before this
    // object goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    reportengine::exportPdf(pages, path, QStringLiteral("Document"));
    QProcess p;
    // The "-" in place of an output file makes pdftotext write to standard output, which is read
    // below. The program must be found on the PATH.
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // The wait ends after 30 seconds at the latest. If nothing was read the result is an empty
    // text, so a test that a text is absent should also check that another one is present.
    p.waitForFinished(30000);
    // Ligatures ("fi") come back as one character: compatibility forms make them letters again.
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // A long description wraps over several printed lines; with each break folded into one blank,
    // a caller can look for the whole sentence with a single contains().
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// GoogleTest builds a new object for each test, so the ids start at 0 again every time.
class DocumentTest : public ReportDbTest {
protected:
    // Over 200 characters, for checking that a long text is printed to its end. Each piece but the
    // last ends in a blank, which keeps the words apart when the pieces are joined.
    static inline const QString kLongDescription = QStringLiteral(
        "Solid white oak dining table with turned legs and a hand rubbed oil finish, two leaves that extend it "
        "to seat ten guests, brass fittings throughout, delivered assembled and wrapped in moving blankets, "
        "with a care kit of wax");

    void SetUp() override
    {
        // A skip inside the base SetUp returns from that function only, so it has to be asked for
        // here before going on.
        ReportDbTest::SetUp();
        if (IsSkipped())
            return;
        // These are globals shared by the whole process, and a test may change them, so they are
        // set again before each one. City, state and zip print as one line, "Springfield, IL
        // 62701".
        MainMod::g_CompanyAddress1 = QStringLiteral("12 Main St");
        MainMod::g_CompanyCity = QStringLiteral("Springfield");
        MainMod::g_CompanyState = QStringLiteral("IL");
        MainMod::g_CompanyZip = QStringLiteral("62701");
        MainMod::g_CompanyPhone = QStringLiteral("555-1234");
        MainMod::g_CompanyFax = QStringLiteral("555-9876");
        MainMod::g_CompanyName = QStringLiteral("Oak Furniture");
    }

    // An order of a customer with a sales rep and terms, three lines: a table (long
    // description, partly shipped), chairs (shipped quantity empty) and a bench (all shipped).
    void addOrder()
    {
        repId = insertRow(QStringLiteral("User"),
                          {{"Name", "Rita Rep"}, {"Username", "rita"}, {"SalesRep", 1}, {"Inactive", 0}});
        termsId = insertRow(QStringLiteral("Term"), {{"Name", "Net 30"}});
        customerId = insertRow(QStringLiteral("Customer"), {{"Name", "Acme Homes"}, {"TaxID", "TX-778"}, {"Inactive", 0}});
        // The description differs from the one on the order line, so a test can tell whether a
        // document prints the item's present text or the text stored with the line.
        tableId = insertRow(QStringLiteral("Item"), {{"Name", "Oak Table"}, {"BinLocation", "A-12"}, {"Inactive", 0},
                                                        {"Description", "Current table text"}});
        // The amounts agree with the lines below: 2 x 500 + 6 x 50 + 1 x 150 = 1450, and with
        // freight 75 and tax 12.50 the total is 1537.50.
        orderId = insertRow(QStringLiteral("Orders"),
                            {{"OrderNumber", "PO-4471"}, {"OrderDate", QDate(2026, 3, 2)}, {"RequestedShipDate", QDate(2026, 3, 20)},
                             {"FOB", "Origin"}, {"SalesType", "Retail"}, {"Status", "Partially Shipped"},
                             {"Memo", "Call before delivery"}, {"ShipMethod", "Truck"}, {"BillTo", "Acme Homes"},
                             {"BillToAddress1", "1 Billing Way"}, {"BillToCity", "Dayton"}, {"BillToState", "OH"},
                             {"BillToZip", "45402"}, {"BillToContact", "Bill Payer"}, {"BillToPhone1", "555-0001"},
                             {"ShipTo", "Acme Warehouse"}, {"ShipToAddress1", "9 Dock Road"}, {"ShipToCity", "Xenia"},
                             {"ShipToState", "OH"}, {"ShipToZip", "45385"}, {"ShipToContact", "Doris Dock"},
                             {"ShipToPhone1", "555-0002"}, {"SubTotal", 1450.0}, {"Freight", 75.0}, {"Miscellaneous", 0.0},
                             {"Tax", 12.5}, {"Total", 1537.5}, {"CustomerID", customerId}, {"SalesRepID", repId},
                             {"TermsID", termsId}});
        // Still owed are 1 table, 6 chairs and no bench. Only this line is linked to an item, and
        // no line has the same status as the order.
        addLine(1, "Oak Table", kLongDescription, 2, 1, 500, "In Production", tableId);
        addLine(2, "Oak Chair", "Ladder back chair", 6, QVariant(), 50, "Entered", QVariant());
        addLine(3, "Oak Bench", "Hall bench", 1, 1, 150, "Shipped", QVariant());
    }

    // Works out the dependent columns from its arguments and adds the line to orderId. Row 2 with
    // 6 chairs at 50 gets an extended price of 300, the number CPO-2, a weight of 20 each and 120
    // in all, and 9 cubes.
    void addLine(int row, const char* name, const QString& description, double qty, const QVariant& shipped, double price,
                 const char* status, const QVariant& itemId)
    {
        insertKeyless(QStringLiteral("OrderItems"),
                  {{"OrderID", orderId}, {"Row", row}, {"ItemName", name}, {"ItemDescription", description},
                   {"Quantity", qty}, {"Shipped", shipped}, {"PriceEach", price}, {"PriceExt", qty * price},
                   {"Status", status}, {"PONumber", QStringLiteral("CPO-%1").arg(row)},
                   {"JobNumber", QStringLiteral("JOB-%1").arg(row)}, {"ItemID", itemId},
                   {"WeightEach", 10.0 * row}, {"WeightExt", 10.0 * row * qty}, {"CubesEach", 1.5}, {"CubesExt", 1.5 * qty}});
    }

    // A shipment of the order: one table and one bench, the chairs stored with 0; its invoice
    // with two payments.
    void addShipment()
    {
        locationId = insertRow(QStringLiteral("Location"), {{"Name", "Main"}});
        shipmentId = insertRow(QStringLiteral("Shipment"),
                               {{"OrderID", orderId}, {"ShipTo", "Acme Warehouse"}, {"ShipToAddress1", "9 Dock Road"},
                                {"ShipToCity", "Xenia"}, {"ShipToState", "OH"}, {"ShipToZip", "45385"},
                                {"BillTo", "Acme Homes"}, {"BillToAddress1", "1 Billing Way"}, {"BillToCity", "Dayton"},
                                {"BillToState", "OH"}, {"BillToZip", "45402"}, {"ShipDate", QDate(2026, 3, 10)},
                                {"ShipMethod", "Truck"}, {"TrackNumber", "TRK-991"}, {"Memo", "Left at dock 4"},
                                {"LocationID", locationId}});
        // The row numbers match the order's lines. The chairs get a real row with quantity 0,
        // which is not the same as having no row.
        const QList<QPair<int, double>> lines {{1, 1}, {2, 0}, {3, 1}};
        for (const auto& [row, qty] : lines)
            insertKeyless(QStringLiteral("ShipmentItems"),
                      {{"ShipmentID", shipmentId}, {"OrderID", orderId}, {"Row", row}, {"Qty", qty}});
        // The subtotal covers only what was shipped, 500 + 150 = 650; freight 75 and tax 12.50
        // bring the total to 737.50.
        invoiceId = insertRow(QStringLiteral("Invoice"),
                              {{"ShipmentID", shipmentId}, {"OrderID", orderId}, {"CustomerID", customerId},
                               {"InvoiceDate", QDate(2026, 3, 10)}, {"DueDate", QDate(2026, 4, 9)}, {"TermsName", "Net 30"},
                               {"Subtotal", 650.0}, {"Freight", 75.0}, {"Miscellaneous", 0.0}, {"Tax", 12.5},
                               {"Total", 737.5}, {"MemoField", "Thank you"}});
    }

    // Each call adds another row to the same invoice, so the amounts add up. QVariant() stands for
    // no adjustment.
    void addPayment(double amount, const QVariant& adjustment)
    {
        insertRow(QStringLiteral("Payments"),
                  {{"InvoiceID", invoiceId}, {"CustomerID", customerId}, {"EnteredDate", QDate(2026, 3, 15)},
                   {"Amount", amount}, {"Adjustment", adjustment}, {"Method", "Check"}});
    }

    // A purchase order of two lines from a vendor, and two receipts of one day.
    void addPurchaseOrder()
    {
        const qint64 vendor = insertRow(QStringLiteral("Vendor"),
                                        {{"Name", "Timber Supply"}, {"Address1", "5 Mill Lane"}, {"City", "Eugene"},
                                         {"State", "OR"}, {"Zip", "97401"}, {"Inactive", 0}});
        const qint64 location = insertRow(QStringLiteral("Location"), {{"Name", "North Yard"}});
        // 1110 + 124 = 1234 for the two lines, and freight 56 and miscellaneous 7 make 1297.
        poId = insertRow(QStringLiteral("PurchaseOrder"),
                         {{"VendorID", vendor}, {"ShipToLocationID", location}, {"PODate", QDate(2026, 2, 1)},
                          {"Status", "Open"}, {"Memo", "Kiln dried only"}, {"SubTotal", 1234.0}, {"Freight", 56.0},
                          {"Misc", 7.0}, {"Total", 1297.0}, {"TotalCubes", 3.0}, {"TotalWeight", 80.0}});
        // Linked to the item from addOrder, while the second line has no item, so a lookup through
        // the item gives one value and one empty.
        insertKeyless(QStringLiteral("PurchaseOrderItems"),
                  {{"POID", poId}, {"Row", 1}, {"ItemID", tableId}, {"ItemName", "Oak Plank"}, {"VendorPartNumber", "TS-1"},
                   {"Quantity", 10}, {"Received", 4}, {"PriceEach", 111.0}, {"PriceExt", 1110.0}});
        insertKeyless(QStringLiteral("PurchaseOrderItems"),
                  {{"POID", poId}, {"Row", 2}, {"ItemName", "Walnut Veneer"}, {"VendorPartNumber", "TS-2"},
                   {"Quantity", 4}, {"Received", 0}, {"PriceEach", 31.0}, {"PriceExt", 124.0}});
        // Both receipts have the same date and differ only in PODateCount. The first takes in 5 of
        // row 1; the second lowers row 1 by 1 and takes in 2 of row 2. For row 1, 5 - 1 is the 4
        // stored above as received.
        for (const auto& [count, row, received] : QList<std::tuple<int, int, double>> {{1, 1, 5}, {2, 1, -1}, {2, 2, 2}})
            insertKeyless(QStringLiteral("PurchaseOrderReceiptHistory"),
                      {{"POID", poId}, {"ReceiptDate", QDate(2026, 2, 9)}, {"PODateCount", count}, {"Row", row},
                       {"ItemName", row == 1 ? "Oak Plank" : "Walnut Veneer"}, {"VendorPartNumber", "TS"},
                       {"Received", received}, {"PriceEach", 111.0}});
    }

    // Rep, terms, customer, table and order are set by addOrder, location, shipment and invoice by
    // addShipment, and poId by addPurchaseOrder.
    qint64 repId = 0, termsId = 0, customerId = 0, tableId = 0, orderId = 0, locationId = 0, shipmentId = 0,
           invoiceId = 0, poId = 0;
};

}  // namespace reporttest
