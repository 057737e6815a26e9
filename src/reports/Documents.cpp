/*
 * Builds and runs the printed documents of orders, shipments, invoices and purchase orders, and
 * passes box label calls on to the label module. A public operation first offers its name and
 * arguments to the one installed interceptor, which can end the call before any SQL is built.
 * Otherwise it joins shared column and join fragments into one SELECT, binds its values by
 * position, and hands a job to runReport. The two order search printouts share one builder that
 * assembles the WHERE clause from the filters given. The installed interceptor is the only
 * changeable state kept here.
 */
#include "reports/Documents.h"

#include "db/Database.h"
#include "reports/BCMod.h"
#include "reports/ReportFrame.h"
#include "session/MainMod.h"
#include "toolkit/Hook.h"
#include "text/Numbers.h"

namespace {
using reportengine::Header;
using reports::Output;

using reports::recordId;

// One document of one record: its statement with the ID bound, the header variant, and
// preview, or printing of the copies asked for.
reports::RunResult document(const QString& definition, const QString& sql, const QVariantList& params, Header header,
                            bool preview, int copies, const QString& permission = QString(),
                            std::function<void(reportengine::ReportInstance&)> options = {})
{
    // The values in params must stand in the order of the question marks in sql, because they are
    // bound by position. The copies asked for are passed along for a preview as well as for
    // printing. An empty options function means the report runs exactly as its definition stands.
    reports::ReportJob job;
    job.permission = permission;
    job.definition = definition;
    job.sql = sql;
    job.params = params;
    job.header = header;
    job.output = preview ? Output::Preview : Output::Print;
    job.copies = copies;
    job.options = std::move(options);
    return reports::runReport(job);
}

// The columns of an order that every order document starts with, after its own leading ones.
const QString kOrderAddresses = QStringLiteral(
    "Orders.BillTo, Orders.BillToAddress1, Orders.BillToAddress2, Orders.BillToCity, Orders.BillToState, "
    "Orders.BillToZip, Orders.BillToContact, Orders.BillToPhone1, Orders.ShipTo, Orders.ShipToAddress1, "
    "Orders.ShipToAddress2, Orders.ShipToCity, Orders.ShipToState, Orders.ShipToZip, Orders.ShipToContact, "
    "Orders.ShipToPhone1, Orders.SubTotal AS Subtotal, Orders.Freight, Orders.Miscellaneous, Orders.Tax, Orders.Total, "
    "\"User\".Name AS Rep, Term.Name AS TermName, OrderItems.Row, OrderItems.ItemName, "
    "OrderItems.ItemDescription AS Description, OrderItems.Quantity, ");
// The joins are LEFT JOINs so that an order without lines, sales rep or terms still gives a row,
// with those columns empty. An inner join on OrderItems would make an order without lines print
// nothing at all. The text starts with a space because it follows directly on the last column
// name.
const QString kOrderJoins = QStringLiteral(
    " FROM Orders LEFT JOIN OrderItems ON OrderItems.OrderID = Orders.ID "
    "LEFT JOIN \"User\" ON \"User\".ID = Orders.SalesRepID LEFT JOIN Term ON Term.ID = Orders.TermsID");
// Holds the statement's single parameter, the order ID, and has to come last: further joins must
// be added before the WHERE. Sorting by Row prints the lines in their order on the sales order.
const QString kOneOrder = QStringLiteral(" WHERE Orders.ID = ? ORDER BY OrderItems.Row");

// The orderStatus text is pasted into the SQL as a column expression, not bound, so pass only
// fixed text from the code. It lets two documents share the statement while the status column goes
// by a different name in each.
QString salesOrderStatement(const QString& orderStatus)
{
    // The fragments fit together by their punctuation: kOrderAddresses ends with a comma and a
    // space, so a column must follow it, while the last column here has no comma because
    // kOrderJoins begins with FROM. A column added at the end must keep that pattern.
    return QStringLiteral("SELECT Orders.ID, Orders.OrderNumber, Orders.OrderDate, Orders.RequestedShipDate, ") + orderStatus +
           QStringLiteral(", Orders.Memo, Orders.ShipMethod, ") + kOrderAddresses +
           QStringLiteral("OrderItems.Shipped, OrderItems.PriceEach, OrderItems.PriceExt, OrderItems.Status, "
                          "OrderItems.PONumber, OrderItems.JobNumber") +
           kOrderJoins + kOneOrder;
}

// The pick ticket's and the back order's columns up to the line measures.
QString pickStatement(const QString& shipped, const QString& more, const QString& joins)
{
    // All three arguments are SQL text pasted in as it stands. The shipped argument is one column
    // expression without a comma, more is the closing column list without a trailing comma, and
    // joins starts with a space and lands between the shared joins and the WHERE. With
    // "Item.BinLocation" as more, the statement reads "OrderItems.CubesExt, Item.BinLocation FROM
    // Orders" and so on.
    return QStringLiteral("SELECT Orders.ID, Orders.OrderNumber, Orders.OrderDate, Orders.RequestedShipDate, Orders.FOB, "
                          "Orders.Status, Orders.Memo, Orders.ShipMethod, Orders.SalesType, ") +
           kOrderAddresses + shipped +
           QStringLiteral(", OrderItems.PriceEach, OrderItems.PriceExt, OrderItems.WeightEach, OrderItems.WeightExt, "
                          "OrderItems.CubesEach, OrderItems.CubesExt, ") +
           more + kOrderJoins + joins + kOneOrder;
}

// An empty title leaves the Title object with the text the report definition gives it, instead of
// blanking it.
void setTitle(reportengine::ReportInstance& report, const QString& title)
{
    if (!title.isEmpty())
        report.setText(QStringLiteral("Title"), title);
}

// The shipment's columns the packing slip and the bill of lading share, and their joins.
const QString kShipTo = QStringLiteral(
    "Shipment.ID, Shipment.ShipTo, Shipment.ShipToAddress1, Shipment.ShipToAddress2, Shipment.ShipToCity, "
    "Shipment.ShipToState, Shipment.ShipToZip, ");
// Kept apart from kShipTo so that the bill of lading can put the order's ship-to phone between the
// two. It ends with a comma and a space, so at least one more column must follow.
const QString kBillToAndLine = QStringLiteral(
    "Shipment.BillTo, Shipment.BillToAddress1, Shipment.BillToAddress2, Shipment.BillToCity, Shipment.BillToState, "
    "Shipment.BillToZip, Shipment.ShipDate, Shipment.ShipMethod, Shipment.TrackNumber, Shipment.Memo, "
    "Orders.ID AS OrderID, Orders.OrderNumber, Orders.OrderDate, \"User\".Name AS SalesRep, OrderItems.ItemName, "
    "OrderItems.ItemDescription AS Description, ");
// The shipment's items drive the rows, and each finds its order line by order ID and Row together,
// since Row by itself does not say which order the line belongs to. Order lines that are not in
// this shipment do not appear. A shipment without items still gives one row with empty line
// columns.
const QString kShipmentJoins = QStringLiteral(
    " FROM Shipment LEFT JOIN Orders ON Orders.ID = Shipment.OrderID "
    "LEFT JOIN \"User\" ON \"User\".ID = Orders.SalesRepID "
    "LEFT JOIN ShipmentItems ON ShipmentItems.ShipmentID = Shipment.ID "
    "LEFT JOIN OrderItems ON OrderItems.OrderID = ShipmentItems.OrderID AND OrderItems.Row = ShipmentItems.Row");

// The purchase order's columns the order and its receipts share.
const QString kPurchaseOrderHead = QStringLiteral(
    "Vendor.Name AS VendorName, Vendor.Address1, Vendor.Address2, Vendor.City, Vendor.State, Vendor.Zip, "
    "Vendor.Country, Vendor.Phone1, Vendor.Fax, Vendor.Email, Vendor.Website, PurchaseOrder.PODate, "
    "PurchaseOrder.TrackNumber, PurchaseOrder.ShipDate, Location.Name AS LocationName, PurchaseOrder.ShipToAddress1, "
    "PurchaseOrder.ShipToAddress2, PurchaseOrder.ShipToCity, PurchaseOrder.ShipToState, PurchaseOrder.ShipToZip, "
    "PurchaseOrder.ETA, ");
// Passed by both purchase order documents; the other documents here leave the job's permission
// empty.
const QString kPurchaseOrderPermission = QStringLiteral("Purchase Order Report");

// The order navigator's search, as its grid applies it, for both printouts (the operation
// named passes the interceptor first): the conditions whose argument is given, in the
// navigator's order, every value bound.
void orderSearch(const QString& operation, const QString& definition, const QString& columns, const QString& join,
                 const QString& lastKey, const QString& customerId, const QString& orderNumber, const QString& statusList,
                 int useDates, const QDate& fromDate, const QDate& toDate, const QString& salesRepId)
{
    // The interceptor gets the caller's seven filters unchanged and in this order, before any ID
    // is converted or SQL built. The column list, the join and the last sort key are not passed
    // on.
    if (reports::interceptDocument(operation, {customerId, orderNumber, statusList, useDates, fromDate, toDate, salesRepId}))
        return;
    // Conditions and params must grow in step: a condition with a question mark adds its value
    // right away, in the same order. Moving one without the other would bind a value to the wrong
    // column.
    QStringList conditions;
    QVariantList params;
    if (!customerId.isEmpty()) {
        conditions << QStringLiteral("Orders.CustomerID = ?");
        params << recordId(customerId);
    }
    // An empty list means no filter on status, so orders of every status are found. That differs
    // from a list in which no name is recognised, which finds none.
    if (!statusList.isEmpty()) {
        // Each name between its apostrophes is one parameter; a name that is not one of the
        // four statuses matches nothing.
        static const QStringList known {QStringLiteral("Open"), QStringLiteral("Partially Shipped"),
                                        QStringLiteral("Fully Shipped"), QStringLiteral("Void")};
        QStringList marks;
        for (QString name : statusList.split(QLatin1Char(','))) {
            name = name.trimmed();
            // The length test keeps a lone apostrophe from counting as both the opening and the
            // closing one. A name without apostrophes is taken as it is, so 'Open' and Open both
            // give Open.
            if (name.size() >= 2 && name.startsWith(QLatin1Char('\'')) && name.endsWith(QLatin1Char('\'')))
                name = name.mid(1, name.size() - 2);
            // The comparison is exact, including upper and lower case. Unknown names are dropped
            // without an error, and the known ones still apply.
            if (!known.contains(name))
                continue;
            marks << QStringLiteral("?");
            params << name;
        }
        // The list 'Open','Void' becomes "Orders.Status IN (?, ?)" with Open and Void bound. If no
        // name was recognised, "IN ()" would not be valid on every engine, so a condition that is
        // false for every row stands in and the printout comes out empty.
        conditions << (marks.isEmpty() ? QStringLiteral("1 = 0")
                                       : QStringLiteral("Orders.Status IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    // Only the value 1 turns the date filter on; any other number leaves both dates unused.
    if (useDates == 1) {
        // Whole days: from the start of the first to the end of the last.
        conditions << QStringLiteral("Orders.OrderDate >= ? AND Orders.OrderDate < ?");
        // The upper bound is the day after toDate and is itself excluded. For 3 to 5 March the
        // bounds are 3 March and 6 March, so an order stamped 5 March 17:00 is found, which a test
        // for at most 5 March would miss.
        params << fromDate << toDate.addDays(1);
    }
    // The text may stand anywhere in the order number, so 104 finds both 1045 and 2104. The
    // condition comes from the db helper because matching without regard to case depends on the
    // connection's engine.
    if (!orderNumber.isEmpty()) {
        conditions << db::likeInsensitive(MainMod::g_Connection, QStringLiteral("Orders.OrderNumber"));
        params << QStringLiteral("%") + orderNumber + QStringLiteral("%");
    }
    if (!salesRepId.isEmpty()) {
        conditions << QStringLiteral("Orders.SalesRepID = ?");
        params << recordId(salesRepId);
    }
    // The caller's join decides what a row stands for, an order line or a shipment, and both
    // callers use a LEFT JOIN so that an order with neither still shows up once. The Customer join
    // is always present because the sorting below needs the customer's name.
    QString sql = QStringLiteral("SELECT ") + columns +
                  QStringLiteral(" FROM Orders LEFT JOIN Customer ON Orders.CustomerID = Customer.ID") + join;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Orders without a customer row, and without an order number, come first on both engines.
    sql += QStringLiteral(" ORDER BY CASE WHEN Customer.Name IS NULL THEN 0 ELSE 1 END, ") +
           db::nameOrder(MainMod::g_Connection, QStringLiteral("Customer.Name")) +
           QStringLiteral(", CASE WHEN Orders.OrderNumber IS NULL THEN 0 ELSE 1 END, Orders.OrderNumber, Orders.ID, ") + lastKey;
    // The search printouts always open as a preview of one copy, with the short header.
    document(definition, sql, params, Header::Short, true, 1);
}

}  // namespace

namespace reports {

namespace {
// One interceptor serves the whole program, so a test that installs one affects every later call
// until it is replaced or removed.
toolkit::Hook<DocumentInterceptor> interceptor;
}  // namespace

// The returned function lets a caller put the former interceptor back when it is done.
DocumentInterceptor setDocumentInterceptor(DocumentInterceptor next)
{
    return interceptor.set(std::move(next));
}

// The hook is tested before it is called, so with no interceptor installed the answer is false and
// the operation runs. Calling an empty std::function would throw instead.
bool interceptDocument(const QString& operation, const QVariantList& args)
{
    return interceptor && interceptor.function()(operation, args);
}

// Here copies comes before preview, while the pick ticket, invoice and shipment documents take
// preview first. As int and bool convert into each other silently, swapped arguments would still
// compile. The title is captured by reference, so the options function must run before this call
// returns.
void PrintSalesOrder(const QString& orderId, int copies, bool preview, const QString& title)
{
    if (interceptDocument(QStringLiteral("PrintSalesOrder"), {orderId, copies, preview, title})) return;
    document(QStringLiteral("crptSalesOrderReport"), salesOrderStatement(QStringLiteral("Orders.Status")),
             {recordId(orderId)}, Header::Document, preview, copies, QString(),
             [&title](reportengine::ReportInstance& r) { setTitle(r, title); });
}

// Differs from the sales order only in its report definition and in the status column, which is
// named OrderStatus here. A change to the shared statement therefore affects both documents.
void PrintProductionDetail(const QString& orderId, int copies, bool preview, const QString& title)
{
    if (interceptDocument(QStringLiteral("PrintProductionDetail"), {orderId, copies, preview, title})) return;
    document(QStringLiteral("crptProductionDetailReport"),
             salesOrderStatement(QStringLiteral("Orders.Status AS OrderStatus")), {recordId(orderId)}, Header::Document,
             preview, copies, QString(), [&title](reportengine::ReportInstance& r) { setTitle(r, title); });
}

// A line with no shipped quantity yet shows 0 instead of an empty value, so any arithmetic on
// Quantity and Shipped still gives a number: 5 ordered and nothing recorded leaves 5. The Item
// join adds the bin location, and lines without a matching item stay with an empty bin.
void PrintPickTicket(const QString& orderId, bool preview, int copies)
{
    if (interceptDocument(QStringLiteral("PrintPickTicket"), {orderId, preview, copies})) return;
    document(QStringLiteral("crptPickTicketReport"),
             pickStatement(QStringLiteral("COALESCE(OrderItems.Shipped, 0) AS Shipped"),
                           QStringLiteral("Item.BinLocation"), QStringLiteral(" LEFT JOIN Item ON Item.ID = OrderItems.ItemID")),
             {recordId(orderId)}, Header::Document, preview, copies);
}

// The statement returns every line of the order, with Quantity and Shipped as stored; it does not
// narrow them to lines still owed. Unlike on the pick ticket, an empty Shipped stays empty. It
// always opens as a preview of one copy.
void ShowBackOrderReport(const QString& orderId)
{
    if (interceptDocument(QStringLiteral("ShowBackOrderReport"), {orderId})) return;
    document(QStringLiteral("crptSalesOrderBOReport"),
             pickStatement(QStringLiteral("OrderItems.Shipped"), QStringLiteral("SODownPayment.Amount, Customer.TaxID AS CustomerTaxID"),
                           QStringLiteral(" LEFT JOIN SODownPayment ON SODownPayment.OrderID = Orders.ID "
                                          "LEFT JOIN Customer ON Customer.ID = Orders.CustomerID")),
             {recordId(orderId)}, Header::Document, true, 1);
}

// Gives one row per order line, so the order's and customer's columns repeat on each line of the
// same order. OrderItems.Row as the last sort key keeps the lines in sequence within their order.
void PrintOrderSearchLong(const QString& customerId, const QString& orderNumber,
                          const QString& statusList, int useDates, const QDate& fromDate,
                          const QDate& toDate, const QString& salesRepId)
{
    orderSearch(QStringLiteral("PrintOrderSearchLong"), QStringLiteral("crptSalesOrderNavReport"),
                QStringLiteral("Orders.OrderNumber, Customer.Name AS CustomerName, Orders.OrderDate, Orders.Status, "
                               "Orders.Total, Orders.ShipTo, Orders.ShipToAddress1, Orders.ShipToAddress2, "
                               "Orders.ShipToCity, Orders.ShipToState, Orders.ShipToZip, Orders.ShipToPhone1, "
                               "Orders.ShipToFax, Orders.ID, OrderItems.Row, OrderItems.ItemName, "
                               "OrderItems.ItemDescription, OrderItems.Quantity, OrderItems.Shipped, "
                               "OrderItems.PriceEach, OrderItems.PriceExt, OrderItems.PONumber, OrderItems.JobNumber, "
                               "OrderItems.Status AS ItemStatus"),
                QStringLiteral(" LEFT JOIN OrderItems ON Orders.ID = OrderItems.OrderID"), QStringLiteral("OrderItems.Row"),
                customerId, orderNumber, statusList, useDates, fromDate, toDate, salesRepId);
}

// Gives one row per shipment instead of per order line. The order's own ship-to columns are
// renamed with an OShipTo prefix because the shipment has columns of the same names and both sets
// are selected. An order not yet shipped appears once, with the shipment columns empty.
void PrintOrderSearchShort(const QString& customerId, const QString& orderNumber,
                           const QString& statusList, int useDates, const QDate& fromDate,
                           const QDate& toDate, const QString& salesRepId)
{
    orderSearch(QStringLiteral("PrintOrderSearchShort"), QStringLiteral("crptSalesOrderNavShortReport"),
                QStringLiteral("Orders.ID, Orders.OrderNumber, Customer.Name AS CustomerName, Orders.ShipTo AS OShipTo, "
                               "Orders.ShipToAddress1 AS OShipToA1, Orders.ShipToAddress2 AS OShipToA2, "
                               "Orders.ShipToCity AS OShipToC, Orders.ShipToState AS OShipToS, "
                               "Orders.ShipToZip AS OShipToZ, Orders.RequestedShipDate, Orders.OrderDate, Orders.Status, "
                               "Orders.Total, Shipment.ShipTo, Shipment.ShipToAddress1, Shipment.ShipToAddress2, "
                               "Shipment.ShipToCity, Shipment.ShipToState, Shipment.ShipToZip, Shipment.ID, "
                               "Shipment.ShipDate, Shipment.TrackNumber"),
                QStringLiteral(" LEFT JOIN Shipment ON Orders.ID = Shipment.OrderID"), QStringLiteral("Shipment.ID"),
                customerId, orderNumber, statusList, useDates, fromDate, toDate, salesRepId);
}

// Fills its own job instead of going through document(), so output and copies keep the defaults of
// ReportJob. The item name is used only as a heading; the lines are chosen by itemId.
void ShowItemOpenOrders(qint64 itemId, const QString& itemName)
{
    if (interceptDocument(QStringLiteral("ShowItemOpenOrders"), {itemId, itemName})) return;
    // Every line of the item with a quantity still open, whatever its order's status; a line
    // whose shipped quantity is empty has no open quantity to show.
    reports::ReportJob job;
    job.definition = QStringLiteral("crptItemNavSOReport");
    // The test is for a difference other than zero, not above zero, so a line shipped beyond its
    // quantity is listed too: 3 ordered and 5 shipped shows -2. Because the WHERE tests OrderItems
    // columns, orders without a matching line drop out despite the LEFT JOIN.
    job.sql = QStringLiteral(
        "SELECT Orders.ID, Orders.OrderNumber, Customer.Name AS CustomerName, Orders.BillToPhone1, Orders.BillToContact, "
        "OrderItems.Quantity - OrderItems.Shipped AS QtyOpen, Orders.OrderDate, Orders.ShipDate, Orders.ETA, "
        "Orders.Status, Orders.SalesType, Orders.Total, Orders.SubTotal, Orders.Freight, Orders.Miscellaneous, "
        "Orders.Memo, \"User\".Name AS Username, OrderItems.ItemName "
        "FROM Orders LEFT JOIN \"User\" ON Orders.SalesRepID = \"User\".ID "
        "LEFT JOIN OrderItems ON Orders.ID = OrderItems.OrderID "
        "LEFT JOIN Customer ON Orders.CustomerID = Customer.ID "
        "WHERE OrderItems.Quantity - OrderItems.Shipped <> 0 AND OrderItems.ItemID = ? "
        "ORDER BY Orders.ID, OrderItems.Row");
    job.params = {itemId};
    job.header = Header::Listing;
    // The name is captured by reference and must still exist when the report applies its options.
    job.options = [&itemName](reportengine::ReportInstance& r) { r.setText(QStringLiteral("ItemText"), itemName); };
    reports::runReport(job);
}

void PrintInvoice(const QString& invoiceNumber, bool preview, int copies)
{
    // Payments are summed in subqueries instead of being joined, because a join would repeat every
    // line once per payment. With three lines and payments of 40 and 60, the statement gives three
    // rows, each with AmountPaid 100, where a join would give six. An invoice without payments
    // gets 0. The invoiceNumber is matched against Invoice.ID.
    if (interceptDocument(QStringLiteral("PrintInvoice"), {invoiceNumber, preview, copies})) return;
    // One row per line of the invoice's shipment, with the invoice's payments summed.
    document(QStringLiteral("crptInvoiceReport"),
             QStringLiteral(
                 "SELECT Invoice.ID, Invoice.InvoiceDate, Invoice.DueDate, Invoice.Freight, Invoice.Miscellaneous, Invoice.Tax, "
                 "Invoice.Subtotal, Invoice.Total, Invoice.TermsName, Invoice.MemoField, "
                 "(SELECT COALESCE(SUM(Payments.Amount), 0) FROM Payments WHERE Payments.InvoiceID = Invoice.ID) AS AmountPaid, "
                 "(SELECT COALESCE(SUM(Payments.Adjustment), 0) FROM Payments WHERE Payments.InvoiceID = Invoice.ID) AS AmountAdj, "
                 "Orders.FOB, Shipment.ShipTo, Shipment.ShipToAddress1, Shipment.ShipToAddress2, Shipment.ShipToCity, "
                 "Shipment.ShipToState, Shipment.ShipToZip, Orders.ShipToPhone1, Orders.ShipToContact, Shipment.BillTo, "
                 "Shipment.BillToAddress1, Shipment.BillToAddress2, Shipment.BillToCity, Shipment.BillToState, "
                 "Shipment.BillToZip, Orders.BillToPhone1, Orders.BillToContact, Shipment.LocationID, Shipment.ShipDate, "
                 "Shipment.ShipMethod, Shipment.TrackNumber, Orders.ID AS OrderID, Orders.OrderNumber, Orders.OrderDate, "
                 "Orders.SalesType, \"User\".Name AS SalesRep, OrderItems.ItemName, OrderItems.ItemDescription AS Description, "
                 "OrderItems.Quantity AS QtyOrdered, COALESCE(OrderItems.Shipped, 0) AS TS, ShipmentItems.Qty AS QtyShipped, "
                 "OrderItems.Row, OrderItems.PriceEach, OrderItems.PriceExt, OrderItems.WeightEach, OrderItems.WeightExt, "
                 "OrderItems.CubesEach, OrderItems.CubesExt, Customer.TaxID AS CustomerTaxID "
                 "FROM Invoice LEFT JOIN Shipment ON Shipment.ID = Invoice.ShipmentID "
                 "LEFT JOIN Orders ON Orders.ID = Shipment.OrderID "
                 "LEFT JOIN \"User\" ON \"User\".ID = Orders.SalesRepID "
                 "LEFT JOIN Customer ON Customer.ID = Invoice.CustomerID "
                 "LEFT JOIN ShipmentItems ON ShipmentItems.ShipmentID = Shipment.ID "
                 "LEFT JOIN OrderItems ON OrderItems.OrderID = ShipmentItems.OrderID AND OrderItems.Row = ShipmentItems.Row "
                 "WHERE Invoice.ID = ? ORDER BY OrderItems.Row"),
             {recordId(invoiceNumber)}, Header::Document, preview, copies);
}

void PrintPackingSlip(const QString& shipmentId, bool preview, int copies)
{
    if (interceptDocument(QStringLiteral("PrintPackingSlip"), {shipmentId, preview, copies})) return;
    // QtyOrdered is the quantity of the whole order line and QtyShipped the part in this shipment,
    // so a line of 10 sent in two parts of 6 and 4 shows 10 and 6 on the first slip.
    document(QStringLiteral("crptPackingSlipReport"),
             QStringLiteral("SELECT ") + kShipTo + kBillToAndLine +
                 QStringLiteral("OrderItems.Quantity AS QtyOrdered, ShipmentItems.Qty AS QtyShipped, OrderItems.PriceEach, "
                                "OrderItems.PriceExt, OrderItems.PONumber, OrderItems.JobNumber, "
                                "OrderItems.Status AS ItemStatus, Orders.BillToPhone1, Orders.BillToContact") +
                 kShipmentJoins + QStringLiteral(" WHERE Shipment.ID = ? ORDER BY OrderItems.Row"),
             {recordId(shipmentId)}, Header::Document, preview, copies);
}

void PrintBillOfLading(const QString& shipmentId, bool preview, int copies)
{
    if (interceptDocument(QStringLiteral("PrintBillOfLading"), {shipmentId, preview, copies})) return;
    // The Invoice join supplies only the subtotal and is a LEFT JOIN, so a shipment not yet
    // invoiced still prints, with that column empty. It has to follow kShipmentJoins and come
    // before the WHERE.
    document(QStringLiteral("crptBOLReport"),
             QStringLiteral("SELECT ") + kShipTo + QStringLiteral("Orders.ShipToPhone1, ") + kBillToAndLine +
                 QStringLiteral("OrderItems.PONumber, OrderItems.JobNumber, OrderItems.Quantity AS QtyOrdered, "
                                "ShipmentItems.Qty AS QtyShipped, OrderItems.PriceEach, OrderItems.PriceExt, "
                                "Orders.Freight, Invoice.Subtotal") +
                 kShipmentJoins + QStringLiteral(" LEFT JOIN Invoice ON Invoice.ShipmentID = Shipment.ID "
                                                 "WHERE Shipment.ID = ? ORDER BY Orders.ID, OrderItems.Row"),
             {recordId(shipmentId)}, Header::Short, preview, copies);
}

void PrintPurchaseOrder(const QString& poNumber, int copies, bool preview, bool hidePrices)
{
    if (interceptDocument(QStringLiteral("PrintPurchaseOrder"), {poNumber, copies, preview, hidePrices})) return;
    // The POID column is the purchase order's own ID, renamed. Lines come from PurchaseOrderItems,
    // but their description comes from the current Item row, so it is empty when the item no
    // longer matches.
    document(QStringLiteral("crptPurchaseOrderReport"),
             QStringLiteral("SELECT PurchaseOrder.ID AS POID, ") + kPurchaseOrderHead +
                 QStringLiteral(
                     "PurchaseOrder.SubTotal AS Subtotal, PurchaseOrder.Freight, PurchaseOrder.Misc, PurchaseOrder.Total, "
                     "PurchaseOrder.TotalCubes, PurchaseOrder.TotalWeight, PurchaseOrder.Status, PurchaseOrder.Memo, "
                     "PurchaseOrderItems.Row, PurchaseOrderItems.ItemName, Item.Description, "
                     "PurchaseOrderItems.VendorPartNumber, PurchaseOrderItems.Quantity, PurchaseOrderItems.Received, "
                     "PurchaseOrderItems.PriceEach, PurchaseOrderItems.PriceExt, PurchaseOrderItems.CubesEach, "
                     "PurchaseOrderItems.CubesExt, PurchaseOrderItems.WeightEach, PurchaseOrderItems.WeightExt "
                     "FROM PurchaseOrder LEFT JOIN Vendor ON PurchaseOrder.VendorID = Vendor.ID "
                     "LEFT JOIN PurchaseOrderItems ON PurchaseOrder.ID = PurchaseOrderItems.POID "
                     "LEFT JOIN Location ON PurchaseOrder.ShipToLocationID = Location.ID "
                     "LEFT JOIN Item ON PurchaseOrderItems.ItemID = Item.ID "
                     "WHERE PurchaseOrder.ID = ? ORDER BY PurchaseOrderItems.Row"),
             {recordId(poNumber)}, Header::Document, preview, copies, kPurchaseOrderPermission,
             [hidePrices](reportengine::ReportInstance& r) {
                 // The query is the same with or without prices; hiding happens only in the
                 // layout, by object name. A new money field in the report definition must be
                 // added to this list, or it will show on the redacted form.
                 if (!hidePrices)
                     return;
                 // The redacted form: the six money field objects.
                 for (const char* object : {"fldPriceEach", "fldPriceExt", "totSubtotal", "totFreight", "totMisc", "totTotal"})
                     r.suppress(QLatin1String(object));
             });
}

void PrintPurchaseOrderReceipt(const QString& poNumber, const QString& receiptDate,
                               int poDateCount, bool preview)
{
    if (interceptDocument(QStringLiteral("PrintPurchaseOrderReceipt"),
                          {poNumber, receiptDate, poDateCount, preview}))
        return;
    // The receipt's day, read from its short date text and bound as a date range of that
    // whole day; a text that is no date matches nothing.
    QVariant day = QVariant(QMetaType::fromType<QDate>()), nextDay = day;
    // For a text read as 4 May, the bounds are 4 May and 5 May, so a receipt stored at 15:30 that
    // day is found. If the text cannot be read, both stay null dates, and a comparison with NULL
    // is never true in SQL, so the document has no rows.
    if (const auto read = text::readDateTime(receiptDate)) {
        day = read->date();
        nextDay = read->date().addDays(1);
    }
    // Lines, quantities and prices come from the receipt history, not from PurchaseOrderItems,
    // while the heading comes from the present PurchaseOrder and Vendor rows. PODateCount must
    // match as well as the day, so receipts of the same day with another count are left out. The
    // four bound values follow the order of the question marks.
    document(QStringLiteral("crptPurchaseOrderReceiptReport"),
             QStringLiteral("SELECT PurchaseOrderReceiptHistory.POID, ") + kPurchaseOrderHead +
                 QStringLiteral(
                     "PurchaseOrder.Status, PurchaseOrder.Memo, PurchaseOrderReceiptHistory.ReceiptDate, "
                     "PurchaseOrderReceiptHistory.PODateCount, PurchaseOrderReceiptHistory.Row, "
                     "PurchaseOrderReceiptHistory.ItemName, Item.Description, PurchaseOrderReceiptHistory.VendorPartNumber, "
                     "PurchaseOrderReceiptHistory.Received, PurchaseOrderReceiptHistory.PriceEach, "
                     "PurchaseOrderReceiptHistory.PriceExt, PurchaseOrderReceiptHistory.CubesEach, "
                     "PurchaseOrderReceiptHistory.CubesExt, PurchaseOrderReceiptHistory.WeightEach, "
                     "PurchaseOrderReceiptHistory.WeightExt "
                     "FROM PurchaseOrderReceiptHistory "
                     "LEFT JOIN PurchaseOrder ON PurchaseOrderReceiptHistory.POID = PurchaseOrder.ID "
                     "LEFT JOIN Vendor ON PurchaseOrder.VendorID = Vendor.ID "
                     "LEFT JOIN Item ON PurchaseOrderReceiptHistory.ItemID = Item.ID "
                     "LEFT JOIN Location ON PurchaseOrder.ShipToLocationID = Location.ID "
                     "WHERE PurchaseOrderReceiptHistory.POID = ? AND PurchaseOrderReceiptHistory.ReceiptDate >= ? "
                     "AND PurchaseOrderReceiptHistory.ReceiptDate < ? AND PurchaseOrderReceiptHistory.PODateCount = ? "
                     "ORDER BY PurchaseOrderReceiptHistory.Row"),
             {recordId(poNumber), day, nextDay, poDateCount}, Header::Document, preview, 1, kPurchaseOrderPermission);
}

}  // namespace reports

namespace BCMod {

// The interceptor is asked here and not in runOrderBoxLabels, so code that calls that function
// directly goes past it.
void PrintOrderBoxLabels(const QString& orderId)
{
    if (reports::interceptDocument(QStringLiteral("PrintOrderBoxLabels"), {orderId})) return;
    reports::labels::runOrderBoxLabels(orderId);
}

// Follows the same pattern as the order labels: the interceptor gets the purchase order number as
// text, and the label module does the work only if the call was not stopped.
void PrintPOBoxLabels(const QString& poNumber)
{
    if (reports::interceptDocument(QStringLiteral("PrintPOBoxLabels"), {poNumber})) return;
    reports::labels::runPOBoxLabels(poNumber);
}

}  // namespace BCMod
