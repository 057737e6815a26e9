// The layouts of the business documents. Each field list is the one its statement returns,
// column for column; the objects show a readable selection of it.
#include "reportengine/DocumentLayout.h"
#include "reportengine/definitions/Definitions.h"

namespace reportengine::definitions {

namespace {

using document::Address;
using document::Column;
using document::Item;
using document::Spec;

constexpr Align Right = Align::Right;

// The field lists are put together by joining adjacent string literals at compile time, which is
// why the shared pieces are macros and not constants. The space at the end is part of the piece:
// without it the next one would run on as "ShipToPhone1:S51Subtotal:N8". The order of the names
// matters too, as the lists follow the statement's columns and crptSalesOrderReport addresses two
// fields by position.
#define ORDER_ADDRESSES                                                                                          \
    "BillTo:S51 BillToAddress1:S51 BillToAddress2:S51 BillToCity:S51 BillToState:S51 BillToZip:S51 "            \
    "BillToContact:S51 BillToPhone1:S51 ShipTo:S51 ShipToAddress1:S51 ShipToAddress2:S51 ShipToCity:S51 "       \
    "ShipToState:S51 ShipToZip:S51 ShipToContact:S51 ShipToPhone1:S51 "
// Rep and TermName travel with the totals because the statements return them there. They feed the
// strip, while orderTotals() names the five amounts before them. Adding or removing a field here
// shifts every position after it.
#define ORDER_TOTALS "Subtotal:N8 Freight:N8 Miscellaneous:N8 Tax:N8 Total:N8 Rep:S51 TermName:S51 "

// Each entry gives the label, the stem of the address fields (BillTo, BillToCity and so on) and
// further fields to show. A report that uses this needs the contact and phone fields of both sides
// in its field list; the packing slip has none for the ship-to side and so sets its own addresses.
QList<Address> orderAddresses()
{
    return {{QStringLiteral("Bill To:"), QStringLiteral("BillTo"), {QStringLiteral("BillToContact"), QStringLiteral("BillToPhone1")}},
            {QStringLiteral("Ship To:"), QStringLiteral("ShipTo"), {QStringLiteral("ShipToContact"), QStringLiteral("ShipToPhone1")}}};
}

// The amounts are read from the fields as the statement delivers them, not summed from the lines.
// The purchase order cannot share this list: its field is called Misc and it has no Tax.
QList<Item> orderTotals()
{
    return {{QStringLiteral("Subtotal:"), QStringLiteral("Subtotal"), Format::Money},
            {QStringLiteral("Freight:"), QStringLiteral("Freight"), Format::Money},
            {QStringLiteral("Miscellaneous:"), QStringLiteral("Miscellaneous"), Format::Money},
            {QStringLiteral("Tax:"), QStringLiteral("Tax"), Format::Money},
            {QStringLiteral("Total:"), QStringLiteral("Total"), Format::Money}};
}

// ID is the order's own number only in the lists of the order documents. In the shipment and
// invoice lists ID is the number of the shipment or invoice, and the order's number is in OrderID,
// so those reports write their own entry.
Item orderNumber() { return {QStringLiteral("Order #:"), QStringLiteral("ID"), Format::Integer}; }
Item orderDate() { return {QStringLiteral("Order Date:"), QStringLiteral("OrderDate"), Format::Date}; }
// Despite its name, the field OrderNumber holds what is printed as the customer's PO number; the
// order's own number is ID. Swapping the two would still give a valid layout with the wrong
// numbers under the labels.
Item customerPo() { return {QStringLiteral("Customer PO #:"), QStringLiteral("OrderNumber")}; }
// The label is in capitals like the others of the strip, where this entry is used. The report's
// field list must carry RequestedShipDate, which the shipment and invoice lists do not.
Item requested() { return {QStringLiteral("REQUESTED SHIP"), QStringLiteral("RequestedShipDate"), Format::Date}; }

// Fills the first five members of Column in their declared order and leaves the rest, such as
// grow, position and name, for the caller to set afterwards. Both texts are read as Latin-1, so a
// UTF-8 literal with characters beyond ASCII would come out garbled.
Column col(const char* field, const char* heading, double width, Format format = Format::Auto, Align align = Align::Left)
{
    return {QString::fromLatin1(field), QString::fromLatin1(heading), width, format, align};
}

// Needs a Row field in the report's list. The packing slip and the bill of lading have none, so
// their columns start with the item.
Column rowNumber() { return col("Row", "#", 20, Format::Integer, Right); }

// The width is left to the caller because it takes up what the other columns leave over: 88 on the
// crowded purchase order, 200 on the bill of lading.
Column description(double width)
{
    Column c = col("Description", "Description", width);
    c.grow = true;
    return c;
}

// The field may also be a formula of the same Spec, written with a leading @, as in "@ToPick". The
// default width of 44 suits short headings; longer ones such as "Received" or "To Date" pass their
// own.
Column quantity(const char* field, const char* heading, double width = 44)
{
    return col(field, heading, width, Format::Decimal2, Right);
}

Column money(const char* field, const char* heading, double width = 60)
{
    return col(field, heading, width, Format::Money, Right);
}

// The starting point of each document here. It sets no fields, columns or particulars, so the
// caller must add them before handing the Spec to documentDefinition.
Spec named(const char* name, const char* title, const char* heading)
{
    Spec s;
    s.name = QString::fromLatin1(name);
    s.title = QString::fromLatin1(title);
    s.heading = QString::fromLatin1(heading);
    return s;
}

// The order documents: the order's number, date and customer PO first among the
// particulars, the bill-to and ship-to addresses, and the memo.
Spec orderDocument(const char* name, const char* title, const char* heading, const char* fields)
{
    Spec s = named(name, title, heading);
    s.fields = fields;
    // These three come first because callers append their own particulars with <<. Assigning to
    // info in a caller would drop them. The field list passed in must hold ID, OrderDate,
    // OrderNumber, Memo and the fields of ORDER_ADDRESSES, which the entries here refer to by
    // name.
    s.info = {orderNumber(), orderDate(), customerPo()};
    s.addresses = orderAddresses();
    s.memoField = QStringLiteral("Memo");
    return s;
}

// Unlike the other pieces this one has no space at its end, so it has to stand last in a field
// list or be followed by a literal that starts with one.
#define ORDER_LINES \
    "Row:N8 ItemName:S251 Description:S251 Quantity:N8 Shipped:N8 PriceEach:N8 PriceExt:N8 Status:S51 PONumber:S251 JobNumber:S251"

}  // namespace

ReportDefinition crptSalesOrderReport()
{
    Spec s = orderDocument("crptSalesOrderReport", "Sales Order", "SALES ORDER",
                           "ID:N8 OrderNumber:S51 OrderDate:T8 RequestedShipDate:S51 Status:S51 Memo:S255 ShipMethod:S51 "
                           ORDER_ADDRESSES ORDER_TOTALS ORDER_LINES);
    s.titleObject = true;
    // This list has two fields called Status, the order's and the line's, so the name alone does
    // not tell them apart. The 4 is the order's, counted from 0: ID, OrderNumber, OrderDate,
    // RequestedShipDate, Status. The object is named OrderStatus to keep it distinct from the
    // line's.
    s.info << Item {QStringLiteral("Order Status:"), QStringLiteral("Status"), Format::Auto, 4, QStringLiteral("OrderStatus")};
    s.strip = {{QStringLiteral("SALES REP"), QStringLiteral("Rep")},
               {QStringLiteral("TERMS"), QStringLiteral("TermName")},
               {QStringLiteral("SHIP VIA"), QStringLiteral("ShipMethod")},
               requested()};
    Column lineStatus = col("Status", "Status", 52);
    // The line's Status, counted from 0 through the whole list: 7 fields before the addresses (0
    // to 6), 16 address fields (7 to 22), 7 of ORDER_TOTALS (23 to 29), then Row at 30 and on to
    // PriceExt at 36 and Status at 37. Any field added to or taken from those pieces ahead of it
    // means that this number has to change as well.
    lineStatus.position = 37;
    lineStatus.name = QStringLiteral("fldLineStatus");
    lineStatus.grow = true;
    // The widths add up to 540, and no layout in these definitions goes beyond that sum. To widen
    // a column, take the space from another one, usually the description.
    s.columns = {rowNumber(), col("ItemName", "Item", 84), description(146),
                 col("PONumber", "PO #", 46), quantity("Quantity", "Ordered"), quantity("Shipped", "Shipped"),
                 lineStatus, money("PriceEach", "Price", 48), money("PriceExt", "Amount", 56)};
    s.totals = orderTotals();
    return document::documentDefinition(s);
}

ReportDefinition crptProductionDetailReport()
{
    // The order's status is called OrderStatus in this list, so Status from ORDER_LINES is the
    // only field of that name and needs no position, unlike in crptSalesOrderReport.
    Spec s = orderDocument("crptProductionDetailReport", "Production Detail", "PRODUCTION DETAIL",
                           "ID:N8 OrderNumber:S51 OrderDate:T8 RequestedShipDate:S51 OrderStatus:S51 Memo:S255 ShipMethod:S51 "
                           ORDER_ADDRESSES ORDER_TOTALS ORDER_LINES);
    s.titleObject = true;
    s.info << Item {QStringLiteral("Order Status:"), QStringLiteral("OrderStatus")};
    s.strip = {{QStringLiteral("SALES REP"), QStringLiteral("Rep")}, {QStringLiteral("SHIP VIA"), QStringLiteral("ShipMethod")}, requested()};
    Column status = col("Status", "Status", 56);
    status.grow = true;
    // Prices and totals are in the field list, since the statement returns them, but are left out
    // of the layout; the job number takes their place.
    s.columns = {rowNumber(), col("ItemName", "Item", 90), description(170),
                 col("PONumber", "PO #", 50), col("JobNumber", "Job #", 50), quantity("Quantity", "Ordered"),
                 quantity("Shipped", "Shipped"), status};
    return document::documentDefinition(s);
}

namespace {
// Ends in a space like the other pieces, as PICK_FIELDS and the invoice's list both continue
// straight after it.
#define LINE_MEASURES "WeightEach:N8 WeightExt:N8 CubesEach:N8 CubesExt:N8 "
// Brings its own line fields instead of ORDER_LINES: there is no line status here, so the one
// Status is the order's and can be found by name. It ends with the space of LINE_MEASURES, so a
// report adds its extra fields as a plain literal after it.
#define PICK_FIELDS                                                                                         \
    "ID:N8 OrderNumber:S51 OrderDate:T8 RequestedShipDate:S51 FOB:S51 Status:S51 Memo:S51 ShipMethod:S51 " \
    "SalesType:S51 " ORDER_ADDRESSES ORDER_TOTALS                                                          \
    "Row:N8 ItemName:S51 Description:S251 Quantity:N8 Shipped:N8 PriceEach:N8 PriceExt:N8 " LINE_MEASURES

// The pick ticket and the back order: the order's status among the particulars and the
// shipping strip.
Spec pickDocument(const char* name, const char* title, const char* heading, const char* fields)
{
    Spec s = orderDocument(name, title, heading, fields);
    // Appended, so the status comes fourth, after the number, date and customer PO set by
    // orderDocument. The back order adds its tax ID after this.
    s.info << Item {QStringLiteral("Order Status:"), QStringLiteral("Status")};
    s.strip = {{QStringLiteral("SHIP VIA"), QStringLiteral("ShipMethod")},
               {QStringLiteral("FOB"), QStringLiteral("FOB")},
               {QStringLiteral("SALES TYPE"), QStringLiteral("SalesType")},
               requested()};
    return s;
}
}  // namespace

ReportDefinition crptPickTicketReport()
{
    Spec s = pickDocument("crptPickTicketReport", "Pick Ticket", "PICK TICKET", PICK_FIELDS "BinLocation:S101");
    s.columns = {rowNumber(), col("ItemName", "Item", 84), description(150),
                 col("BinLocation", "Bin", 56), quantity("Quantity", "Ordered"), quantity("Shipped", "Shipped"),
                 quantity("@ToPick", "To Pick"), quantity("WeightExt", "Weight"), quantity("CubesExt", "Cubes")};
    // A formula is defined under its bare name and used in columns and totals with a leading @.
    // For a line with Quantity 10 and Shipped 4, ToPick gives 6. The two sums add up WeightExt and
    // CubesExt, the same values the Weight and Cubes columns show, and are not scaled to the
    // quantity left to pick.
    s.formulas = {{QStringLiteral("ToPick"), QStringLiteral("{Quantity} - {Shipped}")},
                  {QStringLiteral("TotalWeight"), QStringLiteral("Sum({WeightExt})")},
                  {QStringLiteral("TotalCubes"), QStringLiteral("Sum({CubesExt})")}};
    s.totals = {{QStringLiteral("Total Weight:"), QStringLiteral("@TotalWeight"), Format::Decimal2},
                {QStringLiteral("Total Cubes:"), QStringLiteral("@TotalCubes"), Format::Decimal2}};
    return document::documentDefinition(s);
}

ReportDefinition crptSalesOrderBOReport()
{
    Spec s = pickDocument("crptSalesOrderBOReport", "Sales Order Back Order", "BACK ORDER",
                          PICK_FIELDS "Amount:N8 CustomerTaxID:S51");
    s.info << Item {QStringLiteral("Tax ID:"), QStringLiteral("CustomerTaxID")};
    // Owed and Amount are worked out by the formulas below; PriceExt from the field list is not
    // used, because the amount here covers just the quantity still owed.
    s.columns = {rowNumber(), col("ItemName", "Item", 90), description(176),
                 quantity("Quantity", "Ordered"), quantity("Shipped", "Shipped"),
                 quantity("@Owed", "Owed", 60), money("PriceEach", "Price", 50), money("@OwedAmount", "Amount", 56)};
    // Only the lines still owed are printed, and only they are totalled.
    s.formulas = {{QStringLiteral("Owed"), QStringLiteral("{Quantity} - {Shipped}")},
                  {QStringLiteral("OwedAmount"), QStringLiteral("({Quantity} - {Shipped}) * {PriceEach}")},
                  {QStringLiteral("Settled"), QStringLiteral("{Quantity} - {Shipped} <= 0")},
                  {QStringLiteral("ShownAmount"), QStringLiteral("if {@Settled} then 0 else {@OwedAmount}")},
                  {QStringLiteral("OwedTotal"), QStringLiteral("Sum({@ShownAmount})")}};
    // Names the formula without the @. With Quantity 10, Shipped 4 and PriceEach 2.50, Settled is
    // false and the line adds 6 * 2.50 = 15.00. With Quantity 5 and Shipped 7, Settled is true:
    // the line is hidden and ShownAmount is 0, so OwedTotal is not lowered by the -2 owed. That is
    // why the total sums ShownAmount and not OwedAmount; change the test in Settled and both
    // follow.
    s.detailSuppress = QStringLiteral("Settled");
    // Only the first of these comes from the formulas. Order Total and Down Payment are the fields
    // Total and Amount as delivered, and neither is taken into the back order total.
    s.totals = {{QStringLiteral("Back Order Total:"), QStringLiteral("@OwedTotal"), Format::Money},
                {QStringLiteral("Order Total:"), QStringLiteral("Total"), Format::Money},
                {QStringLiteral("Down Payment:"), QStringLiteral("Amount"), Format::Money}};
    return document::documentDefinition(s);
}

namespace {
// Leaves out the ship-to contact and phone, which not all statements return; a report that has
// them adds them after this piece.
#define SHIP_TO "ShipTo:S51 ShipToAddress1:S51 ShipToAddress2:S51 ShipToCity:S51 ShipToState:S51 ShipToZip:S51 "
#define BILL_TO "BillTo:S51 BillToAddress1:S51 BillToAddress2:S51 BillToCity:S51 BillToState:S51 BillToZip:S51 "
// Covers the shipment and its order, then goes on with the first two line fields, so what a report
// writes after it continues the line.
#define SHIPMENT "ShipDate:T8 ShipMethod:S51 TrackNumber:S51 Memo:S256 OrderID:N8 OrderNumber:S51 OrderDate:T8 " \
                 "SalesRep:S51 ItemName:S251 Description:S251 "

// The sales rep is called SalesRep in the shipment lists, not Rep as in the order lists, so the
// strips of the two families cannot be exchanged.
QList<Item> shipmentStrip()
{
    return {{QStringLiteral("SHIP DATE"), QStringLiteral("ShipDate"), Format::Date},
            {QStringLiteral("SHIP VIA"), QStringLiteral("ShipMethod")},
            {QStringLiteral("TRACKING #"), QStringLiteral("TrackNumber")},
            {QStringLiteral("SALES REP"), QStringLiteral("SalesRep")}};
}

// The shipment documents: the shipment's number (under the label given) and its order among
// the particulars, the shipping strip and the memo.
Spec shipmentDocument(const char* name, const char* title, const char* heading, const char* numberLabel, const char* fields)
{
    Spec s = named(name, title, heading);
    s.fields = fields;
    // ID is the shipment's number here and the order's is OrderID, so orderNumber() would print
    // the wrong one. The addresses are left to the caller, as the two reports differ in the
    // address fields they have.
    s.info = {{QString::fromLatin1(numberLabel), QStringLiteral("ID"), Format::Integer},
              {QStringLiteral("Order #:"), QStringLiteral("OrderID"), Format::Integer},
              {QStringLiteral("Order Date:"), QStringLiteral("OrderDate"), Format::Date},
              {QStringLiteral("Customer PO #:"), QStringLiteral("OrderNumber")}};
    s.strip = shipmentStrip();
    s.memoField = QStringLiteral("Memo");
    return s;
}
}  // namespace

ReportDefinition crptPackingSlipReport()
{
    // The bill-to phone and contact stand at the end of the list, apart from the other bill-to
    // fields, because the list keeps the order of the statement's columns.
    Spec s = shipmentDocument("crptPackingSlipReport", "Packing Slip", "PACKING SLIP", "Packing Slip #:",
                              "ID:N8 " SHIP_TO BILL_TO SHIPMENT
                              "QtyOrdered:N8 QtyShipped:N8 PriceEach:N8 PriceExt:N8 PONumber:S251 JobNumber:S251 "
                              "ItemStatus:S51 BillToPhone1:S51 BillToContact:S51");
    // The ship-to side names no further fields: this list has neither ShipToContact nor
    // ShipToPhone1.
    s.addresses = {{QStringLiteral("Bill To:"), QStringLiteral("BillTo"), {QStringLiteral("BillToContact"), QStringLiteral("BillToPhone1")}},
                   {QStringLiteral("Ship To:"), QStringLiteral("ShipTo"), {}}};
    s.columns = {col("ItemName", "Item", 90), description(170), col("PONumber", "PO #", 50), col("JobNumber", "Job #", 50),
                 quantity("QtyOrdered", "Ordered"), quantity("QtyShipped", "Shipped"), col("ItemStatus", "Status", 60)};
    return document::documentDefinition(s);
}

ReportDefinition crptBOLReport()
{
    Spec s = shipmentDocument("crptBOLReport", "Bill of Lading", "BILL OF LADING", "Shipment #:",
                              "ID:N8 " SHIP_TO "ShipToPhone1:S51 " BILL_TO SHIPMENT
                              "PONumber:S251 JobNumber:S251 QtyOrdered:N8 QtyShipped:N8 PriceEach:N8 PriceExt:N8 Freight:N8 "
                              "Subtotal:N8");
    s.header = Header::Short;
    // The consignee is the ship-to address under another label, and it comes first here. Its phone
    // is the one further field this list offers for either address.
    s.addresses = {{QStringLiteral("Consignee:"), QStringLiteral("ShipTo"), {QStringLiteral("ShipToPhone1")}},
                   {QStringLiteral("Bill To:"), QStringLiteral("BillTo"), {}}};
    s.columns = {col("ItemName", "Item", 96), description(200), col("PONumber", "PO #", 56), col("JobNumber", "Job #", 56),
                 quantity("QtyOrdered", "Ordered", 64), quantity("QtyShipped", "Shipped", 64)};
    s.totals = {{QStringLiteral("Freight:"), QStringLiteral("Freight"), Format::Money},
                {QStringLiteral("Invoice Subtotal:"), QStringLiteral("Subtotal"), Format::Money}};
    return document::documentDefinition(s);
}

ReportDefinition crptInvoiceReport()
{
    // Built from named() and not from orderDocument(), because ID is the invoice's number here and
    // the memo and the terms are called MemoField and TermsName.
    Spec s = named("crptInvoiceReport", "Invoice", "INVOICE");
    // SHIP_TO and BILL_TO are each followed by their phone and contact, which orderAddresses()
    // refers to.
    s.fields = "ID:N8 InvoiceDate:T8 DueDate:T8 Freight:N8 Miscellaneous:N8 Tax:N8 Subtotal:N8 Total:N8 TermsName:S51 "
               "MemoField:S256 AmountPaid:N8 AmountAdj:N8 FOB:S51 " SHIP_TO "ShipToPhone1:S51 ShipToContact:S51 "
               BILL_TO "BillToPhone1:S51 BillToContact:S51 LocationID:N8 ShipDate:T8 ShipMethod:S51 TrackNumber:S51 "
               "OrderID:N8 OrderNumber:S51 OrderDate:T8 SalesType:S51 SalesRep:S51 ItemName:S51 Description:S251 "
               "QtyOrdered:N8 TS:N8 QtyShipped:N8 Row:N8 PriceEach:N8 PriceExt:N8 " LINE_MEASURES "CustomerTaxID:S51";
    s.info = {{QStringLiteral("Invoice #:"), QStringLiteral("ID"), Format::Integer},
              {QStringLiteral("Invoice Date:"), QStringLiteral("InvoiceDate"), Format::Date},
              {QStringLiteral("Due Date:"), QStringLiteral("DueDate"), Format::Date},
              {QStringLiteral("Order #:"), QStringLiteral("OrderID"), Format::Integer},
              {QStringLiteral("Customer PO #:"), QStringLiteral("OrderNumber")}};
    s.addresses = orderAddresses();
    s.strip = {{QStringLiteral("TERMS"), QStringLiteral("TermsName")},
               {QStringLiteral("SHIP DATE"), QStringLiteral("ShipDate"), Format::Date},
               {QStringLiteral("SHIP VIA"), QStringLiteral("ShipMethod")},
               {QStringLiteral("TRACKING #"), QStringLiteral("TrackNumber")},
               {QStringLiteral("SALES REP"), QStringLiteral("SalesRep")}};
    // The amount of a line is what this shipment sent of it.
    s.formulas = {{QStringLiteral("LineAmount"), QStringLiteral("{QtyShipped} * {PriceEach}")},
                  {QStringLiteral("Payments"), QStringLiteral("{AmountPaid} + {AmountAdj}")},
                  {QStringLiteral("BalanceDue"), QStringLiteral("{Total} - {AmountPaid} - {AmountAdj}")}};
    // Amount uses the LineAmount formula in place of the PriceExt field: 3 shipped at 4.00 gives
    // 12.00, whatever was ordered.
    s.columns = {col("ItemName", "Item", 90), description(178), quantity("QtyOrdered", "Ordered"),
                 quantity("TS", "To Date", 64), quantity("QtyShipped", "Shipped"), money("PriceEach", "Price", 56),
                 money("@LineAmount", "Amount", 64)};
    s.memoField = QStringLiteral("MemoField");
    s.totals = orderTotals();
    // Added after Total so that the column reads down to the balance. With Total 100, AmountPaid
    // 60 and AmountAdj 10, Payments shows 70 and Balance Due 30; an adjustment therefore counts
    // like a payment, and a negative one raises the balance.
    s.totals << Item {QStringLiteral("Payments:"), QStringLiteral("@Payments"), Format::Money}
             << Item {QStringLiteral("Balance Due:"), QStringLiteral("@BalanceDue"), Format::Money};
    return document::documentDefinition(s);
}

namespace {
// The vendor's address fields carry no prefix (Address1, City), while those of the receiving
// location start with ShipTo. Both purchase order lists begin with this piece.
#define VENDOR "POID:N8 VendorName:S51 Address1:S51 Address2:S51 City:S51 State:S51 Zip:S51 Country:S51 Phone1:S51 " \
               "Fax:S51 Email:S51 Website:S51 PODate:T8 TrackNumber:S21 ShipDate:T8 LocationName:S51 "            \
               "ShipToAddress1:S51 ShipToAddress2:S51 ShipToCity:S51 ShipToState:S51 ShipToZip:S51 ETA:S51 "

Spec purchaseOrderDocument(const char* name, const char* title, const char* heading)
{
    // Leaves fields unset, so each caller has to assign its own list, and that list must supply
    // Status and Memo, which are not part of VENDOR.
    Spec s = named(name, title, heading);
    s.info = {{QStringLiteral("PO #:"), QStringLiteral("POID"), Format::Integer},
              {QStringLiteral("PO Date:"), QStringLiteral("PODate"), Format::Date},
              {QStringLiteral("Status:"), QStringLiteral("Status")}};
    // The name is given separately for both addresses, because it does not follow the naming of
    // the other address fields: the vendor's is VendorName and the location's is LocationName,
    // there being no field called ShipTo.
    s.addresses = {{QStringLiteral("Vendor:"), QString(), {QStringLiteral("Country"), QStringLiteral("Phone1"), QStringLiteral("Fax")},
                    QStringLiteral("VendorName")},
                   {QStringLiteral("Ship To:"), QStringLiteral("ShipTo"), {}, QStringLiteral("LocationName")}};
    s.strip = {{QStringLiteral("SHIP DATE"), QStringLiteral("ShipDate"), Format::Date},
               {QStringLiteral("ETA"), QStringLiteral("ETA")},
               {QStringLiteral("TRACKING #"), QStringLiteral("TrackNumber")},
               {QStringLiteral("VENDOR EMAIL"), QStringLiteral("Email")}};
    s.memoField = QStringLiteral("Memo");
    return s;
}
}  // namespace

ReportDefinition crptPurchaseOrderReport()
{
    Spec s = purchaseOrderDocument("crptPurchaseOrderReport", "Purchase Order", "PURCHASE ORDER");
    s.fields = VENDOR "Subtotal:N8 Freight:N8 Misc:N8 Total:N8 TotalCubes:N8 TotalWeight:N8 Status:S51 Memo:S251 "
                      "Row:N8 ItemName:S51 Description:S101 VendorPartNumber:S51 Quantity:N8 Received:N8 PriceEach:N8 "
                      "PriceExt:N8 CubesEach:N8 CubesExt:N8 WeightEach:N8 WeightExt:N8";
    s.columns = {rowNumber(), col("ItemName", "Item", 76), description(88),
                 col("VendorPartNumber", "Part #", 62), quantity("Quantity", "Ordered"),
                 quantity("Received", "Received", 48), quantity("CubesExt", "Cubes", 40),
                 quantity("WeightExt", "Weight", 44), money("PriceEach", "Price", 52), money("PriceExt", "Amount", 58)};
    // All six are fields of the order itself, so the cubes and weight need no Sum formula as on
    // the pick ticket.
    s.totals = {{QStringLiteral("Total Cubes:"), QStringLiteral("TotalCubes"), Format::Decimal2},
                {QStringLiteral("Total Weight:"), QStringLiteral("TotalWeight"), Format::Decimal2},
                {QStringLiteral("Subtotal:"), QStringLiteral("Subtotal"), Format::Money},
                {QStringLiteral("Freight:"), QStringLiteral("Freight"), Format::Money},
                {QStringLiteral("Miscellaneous:"), QStringLiteral("Misc"), Format::Money},
                {QStringLiteral("Total:"), QStringLiteral("Total"), Format::Money}};
    return document::documentDefinition(s);
}

ReportDefinition crptPurchaseOrderReceiptReport()
{
    Spec s = purchaseOrderDocument("crptPurchaseOrderReceiptReport", "Purchase Order Receipt", "PURCHASE ORDER RECEIPT");
    s.fields = VENDOR "Status:S51 Memo:S251 ReceiptDate:T8 PODateCount:I4 Row:N8 ItemName:S51 Description:S101 "
                      "VendorPartNumber:S51 Received:N8 PriceEach:N8 PriceExt:N8 CubesEach:N8 CubesExt:N8 WeightEach:N8 "
                      "WeightExt:N8";
    // Appended after the PO's number, date and status. The receipt number is PODateCount, which
    // this list alone provides.
    s.info << Item {QStringLiteral("Receipt Date:"), QStringLiteral("ReceiptDate"), Format::Date}
           << Item {QStringLiteral("Receipt #:"), QStringLiteral("PODateCount"), Format::Integer};
    // Shows what was received, without an ordered quantity, which this list does not have. The
    // prices it does have are left off, and no totals are set.
    s.columns = {rowNumber(), col("ItemName", "Item", 90), description(170),
                 col("VendorPartNumber", "Part #", 70), quantity("Received", "Received", 56),
                 quantity("CubesExt", "Cubes", 46), quantity("WeightExt", "Weight", 46)};
    return document::documentDefinition(s);
}

}  // namespace reportengine::definitions
