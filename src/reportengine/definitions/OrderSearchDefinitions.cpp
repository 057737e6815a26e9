// The order navigator's printouts: the orders it found, each with its lines (long) or its
// shipments (short), under a heading of the order.
#include "reportengine/ListingLayout.h"
#include "reportengine/definitions/Definitions.h"

namespace reportengine::definitions {

namespace {

// Builds the sales order printouts as landscape listings. In the two navigator reports the listing
// supplies the lines or shipments, and groupByOrder then adds a group whose header carries the
// order's own particulars. It reads the key's name from the definition's field list, so it runs
// after listingDefinition. The short report goes on to change that header through the definition's
// last group. The report on one item has no groups, just a text object for the item under its
// title.
ReportObject orderObject(const QString& name, ObjectKind kind, const QString& source, double x, double width,
                         Format format = Format::Auto, int position = -1)
{
    // The box is on the header's first line, from 2 to 14; objects for the second line are moved
    // down afterwards.
    ReportObject o = layoutObject(name, kind, source, QRectF(x, 2, width, 12), format, Align::Left, kind != ObjectKind::Text);
    // A position is given where the name alone may not settle which field is meant, as with the
    // two ID fields of the short report. Otherwise it stays at -1.
    o.fieldPosition = position;
    return o;
}

// A group per order (its ID at the position given), the order's particulars in its header.
void groupByOrder(ReportDefinition& d, int idPosition, const QString& shipTo)
{
    Group g;
    // The position counts from zero and has to lie within the field list, since at() does not
    // allow for an index outside it.
    g.keyField = d.fields.at(idPosition).name;
    // Holds two lines of 12 points: the particulars from 2 to 14 and the address from 15 to 27.
    g.header.height = 30;
    // The boxes are 6 points apart: the ID ends at 50 and the order number starts at 56, and so on
    // up to the total, which ends at 610.
    g.header.objects << orderObject(QStringLiteral("grpOrderID"), ObjectKind::Field, QStringLiteral("ID"), 0, 50,
                                    Format::Integer, idPosition)
                     << orderObject(QStringLiteral("grpOrderNumber"), ObjectKind::Field, QStringLiteral("OrderNumber"), 56, 100)
                     << orderObject(QStringLiteral("grpCustomer"), ObjectKind::Field, QStringLiteral("CustomerName"), 162, 180)
                     << orderObject(QStringLiteral("grpOrderDate"), ObjectKind::Field, QStringLiteral("OrderDate"), 348, 70,
                                    Format::Date)
                     << orderObject(QStringLiteral("grpStatus"), ObjectKind::Field, QStringLiteral("Status"), 424, 100)
                     << orderObject(QStringLiteral("grpTotal"), ObjectKind::Field, QStringLiteral("Total"), 530, 80,
                                    Format::Money);
    // The total has to be the last object at this point, so this comes before the address is
    // added.
    g.header.objects.last().style.align = Align::Right;
    ReportObject to = orderObject(QStringLiteral("grpShipTo"), ObjectKind::Formula, QStringLiteral("OrderShipTo"), 56, 560);
    // Moving the top keeps the height, so the box now runs from 15 to 27.
    to.rect.moveTop(15);
    to.style.bold = false;
    g.header.objects << to;
    // The expression comes from the caller because the two reports name their address fields
    // differently; the header object only knows the formula's name.
    d.formulas << FormulaDef {QStringLiteral("OrderShipTo"), shipTo};
    // The list holds a copy of the group, so later changes have to go through d.groups.
    d.groups << g;
}

}  // namespace

ReportDefinition crptSalesOrderNavReport()
{
    ReportDefinition d = listingDefinition(
        QStringLiteral("crptSalesOrderNavReport"), QStringLiteral("Sales Order Search"),
        "OrderNumber:S51 CustomerName:S51 OrderDate:T8 Status:S51 Total:N8 ShipTo:S51 ShipToAddress1:S51 "
        "ShipToAddress2:S51 ShipToCity:S51 ShipToState:S51 ShipToZip:S51 ShipToPhone1:S51 ShipToFax:S51 ID:N8 Row:N8 "
        "ItemName:S251 ItemDescription:S251 Quantity:N8 Shipped:N8 PriceEach:N8 PriceExt:N8 PONumber:S251 "
        "JobNumber:S251 ItemStatus:S51",
        {{QStringLiteral("Row"), QStringLiteral("#"), 30, Format::Integer, Align::Right},
         {QStringLiteral("ItemName"), QStringLiteral("Item"), 110},
         {QStringLiteral("ItemDescription"), QStringLiteral("Description"), 200},
         {QStringLiteral("Quantity"), QStringLiteral("Ordered"), 56, Format::Decimal2, Align::Right},
         {QStringLiteral("Shipped"), QStringLiteral("Shipped"), 56, Format::Decimal2, Align::Right},
         {QStringLiteral("PriceEach"), QStringLiteral("Price"), 64, Format::Money, Align::Right},
         {QStringLiteral("PriceExt"), QStringLiteral("Amount"), 70, Format::Money, Align::Right},
         {QStringLiteral("PONumber"), QStringLiteral("PO #"), 60},
         {QStringLiteral("ItemStatus"), QStringLiteral("Status"), 70}},
        QPageLayout::Landscape);
    // Sets the flag on all the detail objects, so that only the description can grow and the
    // others are held to one line whatever the listing gave them.
    for (ReportObject& o : d.detail.objects)
        o.canGrow = o.name == QLatin1String("fldItemDescription");
    // Counting from zero, ID is field 13, after OrderNumber (0) through ShipToFax (12). A field
    // added before it means raising this number.
    groupByOrder(d, 13,
                 QStringLiteral("\"Ship to: \" & {ShipTo} & \"  \" & {ShipToAddress1} & \"  \" & {ShipToCity} & \" \" & "
                                "{ShipToState} & \" \" & {ShipToZip} & \"  \" & {ShipToPhone1}"));
    return d;
}

ReportDefinition crptSalesOrderNavShortReport()
{
    // There are two addresses here. The fields starting with O are the order's and go into the
    // group header; the ShipTo fields belong to the shipment and fill the columns.
    ReportDefinition d = listingDefinition(
        QStringLiteral("crptSalesOrderNavShortReport"), QStringLiteral("Sales Order Search"),
        "ID:N8 OrderNumber:S51 CustomerName:S51 OShipTo:S51 OShipToA1:S51 OShipToA2:S51 OShipToC:S51 OShipToS:S51 "
        "OShipToZ:S51 RequestedShipDate:S51 OrderDate:T8 Status:S51 Total:N8 ShipTo:S51 ShipToAddress1:S51 "
        "ShipToAddress2:S51 ShipToCity:S51 ShipToState:S51 ShipToZip:S51 ID:N8 ShipDate:T8 TrackNumber:S51",
        {{QStringLiteral("ShipDate"), QStringLiteral("Ship Date"), 70, Format::Date},
         {QStringLiteral("TrackNumber"), QStringLiteral("Tracking #"), 110},
         {QStringLiteral("ShipTo"), QStringLiteral("Shipped To"), 150},
         {QStringLiteral("ShipToAddress1"), QStringLiteral("Address"), 150},
         {QStringLiteral("ShipToCity"), QStringLiteral("City"), 100},
         {QStringLiteral("ShipToState"), QStringLiteral("State"), 40}},
        QPageLayout::Landscape);
    // The shipment's number: the second ID of the field list.
    ReportObject shipment;
    shipment.name = QStringLiteral("fldShipmentID");
    shipment.kind = ObjectKind::Field;
    shipment.source = QStringLiteral("ID");
    // Counted from zero: the order's ID is field 0 and the shipment's is 19, just after ShipToZip.
    // The name is the same for both, so this column is placed by hand with a position instead of
    // being listed above.
    shipment.fieldPosition = 19;
    shipment.format = Format::Integer;
    // The listed widths add up to 620, so this column starts 10 points later. The heading below
    // repeats its x and width and has to move with it.
    shipment.rect = QRectF(630, 0, 70, listing::kRowHeight);
    shipment.style.align = Align::Right;
    d.detail.objects << shipment;
    ReportObject heading;
    heading.name = QStringLiteral("hdrShipmentID");
    heading.kind = ObjectKind::Text;
    heading.source = QStringLiteral("Shipment #");
    heading.rect = QRectF(630, 60, 70, 12);
    heading.style.bold = true;
    heading.style.align = Align::Right;
    d.pageHeader.objects << heading;
    groupByOrder(d, 0,
                 QStringLiteral("\"Ship to: \" & {OShipTo} & \"  \" & {OShipToA1} & \"  \" & {OShipToC} & \" \" & "
                                "{OShipToS} & \" \" & {OShipToZ}"));
    // The requested ship date after the address, written as every other date.
    Section& header = d.groups.last().header;
    // Cuts the address from 560 to 470 points, so that it ends at 526, just before the
    // "Requested:" label at 530.
    for (ReportObject& o : header.objects)
        if (o.name == QLatin1String("grpShipTo"))
            o.rect.setWidth(470);
    ReportObject requested = orderObject(QStringLiteral("lblRequested"), ObjectKind::Text, QStringLiteral("Requested:"), 530, 60);
    requested.style.bold = false;
    ReportObject day = orderObject(QStringLiteral("grpRequested"), ObjectKind::Field, QStringLiteral("RequestedShipDate"), 592,
                                   80, Format::Date);
    day.style.bold = false;
    // Goes through pointers so that the move to the address line changes the objects themselves
    // before they are copied into the header.
    for (ReportObject* o : {&requested, &day}) {
        o->rect.moveTop(15);
        header.objects << *o;
    }
    return d;
}

ReportDefinition crptItemNavSOReport()
{
    // The headings do not follow the field names: the ID prints as "Order" and OrderNumber as
    // "Customer PO". The widths add up to 716, which leaves almost nothing spare on the 720 points
    // that the item text below reaches.
    ReportDefinition d = listingDefinition(
        QStringLiteral("crptItemNavSOReport"), QStringLiteral("Open Sales Orders of an Item"),
        "ID:N8 OrderNumber:S51 CustomerName:S51 BillToPhone1:S51 BillToContact:S51 QtyOpen:N8 OrderDate:T8 ShipDate:S51 "
        "ETA:S51 Status:S51 SalesType:S51 Total:N8 SubTotal:N8 Freight:N8 Miscellaneous:N8 Memo:S51 Username:S51 "
        "ItemName:S51",
        {{QStringLiteral("ID"), QStringLiteral("Order"), 44, Format::Integer, Align::Right},
         {QStringLiteral("OrderNumber"), QStringLiteral("Customer PO"), 84},
         {QStringLiteral("CustomerName"), QStringLiteral("Customer"), 140},
         {QStringLiteral("BillToContact"), QStringLiteral("Contact"), 96},
         {QStringLiteral("BillToPhone1"), QStringLiteral("Phone"), 80},
         {QStringLiteral("QtyOpen"), QStringLiteral("Open Qty"), 56, Format::Decimal2, Align::Right},
         {QStringLiteral("OrderDate"), QStringLiteral("Order Date"), 66, Format::Date},
         {QStringLiteral("Status"), QStringLiteral("Status"), 84},
         {QStringLiteral("Username"), QStringLiteral("Sales Rep"), 66}},
        QPageLayout::Landscape);
    // The item the lines are of, under the title.
    ReportObject item;
    // Only the box and style are set, with no source. The numbers are fixed for a landscape page,
    // covering the right half from 360 to 720, so another orientation would need new ones.
    item.name = QStringLiteral("ItemText");
    item.kind = ObjectKind::Text;
    item.rect = QRectF(360, 22, 360, 14);
    item.style.size = 11;
    item.style.bold = true;
    item.style.align = Align::Right;
    d.pageHeader.objects << item;
    return d;
}

}  // namespace reportengine::definitions
