// The layouts of the barcode labels. Each prints on its real stock: the box labels one 4 x 6
// inch thermal label per page, the kit tags a Letter sheet of 4 x 2 inch labels, two across
// and five down. Every label carries the item's (or kit's) ID as a Code 128 barcode with the
// ID written under it.
#include "reportengine/ListingLayout.h"
#include "reportengine/definitions/Definitions.h"

namespace reportengine::definitions {

namespace {

// The 4 x 6 inch label, with an eighth of an inch kept clear on every side.
constexpr double kBoxPaperWidth = 288;
constexpr double kBoxPaperHeight = 432;
constexpr double kBoxMargin = 9;
constexpr double kBoxWidth = kBoxPaperWidth - 2 * kBoxMargin;

ReportObject object(const QString& name, ObjectKind kind, const QString& source, double x, double y, double w,
                    double h, const TextStyle& style = {}, Format format = Format::Auto)
{
    return layoutObject(name, kind, source, QRectF(x, y, w, h), style, format);
}

ReportObject caption(const QString& name, const QString& text, double x, double y, double w)
{
    TextStyle s;
    s.size = 8;
    return object(name, ObjectKind::Text, text, x, y, w, 12, s);
}

ReportObject field(const QString& fieldName, double x, double y, double w, double size = 10, bool bold = false,
                   Format format = Format::Auto, Align align = Align::Left)
{
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.align = align;
    return object(QStringLiteral("fld") + fieldName, ObjectKind::Field, fieldName, x, y, w, size + 4, s, format);
}

// The line of the document a box label starts with: its number (after its caption), the
// line's number and the document's date.
void addDocumentLine(Section& detail, const QString& number, const QString& numberCaption, double captionWidth,
                     const QString& line, const QString& date)
{
    detail.objects << caption(QStringLiteral("lbl") + number, numberCaption, 0, 0, captionWidth)
                   << field(number, captionWidth, 0, 100 - captionWidth, 10, true, Format::Integer)
                   << caption(QStringLiteral("lbl") + line, QStringLiteral("Line:"), 104, 0, 26)
                   << field(line, 130, 0, 40, 10, true, Format::Integer)
                   << caption(QStringLiteral("lbl") + date, QStringLiteral("Date:"), 176, 0, 26)
                   << field(date, 202, 0, 68, 10, false, Format::Date);
}

// The item part every box label ends with, from the top given: the item's name, the barcode
// of its ID with the ID under it, its measures, and its description.
void addItemPart(Section& detail, double top)
{
    detail.objects << object(QStringLiteral("Rule"), ObjectKind::Line, QString(), 0, top - 6, kBoxWidth, 0);
    ReportObject name = field(QStringLiteral("ItemName"), 0, top, kBoxWidth, 14, true);
    name.canGrow = true;
    detail.objects << name;
    detail.objects << object(QStringLiteral("bcItemID"), ObjectKind::Barcode, QStringLiteral("ItemID"), 15, top + 40,
                             kBoxWidth - 30, 80);
    detail.objects << field(QStringLiteral("ItemID"), 0, top + 124, kBoxWidth, 12, true, Format::Text, Align::Center);
    const double m = top + 146;
    detail.objects << caption(QStringLiteral("lblHeight"), QStringLiteral("H:"), 0, m, 14)
                   << field(QStringLiteral("Height"), 14, m, 50, 9)
                   << caption(QStringLiteral("lblWidth"), QStringLiteral("W:"), 68, m, 14)
                   << field(QStringLiteral("Width"), 82, m, 50, 9)
                   << caption(QStringLiteral("lblDepth"), QStringLiteral("D:"), 136, m, 14)
                   << field(QStringLiteral("Depth"), 150, m, 50, 9)
                   << caption(QStringLiteral("lblCubes"), QStringLiteral("Cubes:"), 0, m + 14, 30)
                   << field(QStringLiteral("Cubes"), 30, m + 14, 60, 9)
                   << caption(QStringLiteral("lblWeight"), QStringLiteral("Weight:"), 100, m + 14, 34)
                   << field(QStringLiteral("Weight"), 134, m + 14, 60, 9);
    ReportObject description = field(QStringLiteral("ItemDescription"), 0, m + 34, kBoxWidth, 9);
    description.canGrow = true;
    detail.objects << description;
}

ReportDefinition boxLabel(const QString& name, const QString& title, const char* fields)
{
    ReportDefinition d;
    d.name = name;
    d.title = title;
    d.fields = fieldList(fields);
    d.page.paperPoints = QSizeF(kBoxPaperWidth, kBoxPaperHeight);
    d.page.margin = kBoxMargin;
    d.labels.across = 1;
    d.labels.down = 1;
    d.labels.cell = QSizeF(kBoxWidth, kBoxPaperHeight - 2 * kBoxMargin);
    d.detail.height = d.labels.cell.height();
    return d;
}

}  // namespace

ReportDefinition crptItemBoxLabelRptShip()
{
    ReportDefinition d = boxLabel(
        QStringLiteral("crptItemBoxLabelRptShip"), QStringLiteral("Box Labels"),
        "OrderID:I4 OrderLineNumber:I4 OrderDate:T8 CustOrderNumber:S31 CustomerName:S61 ShipTo:S251 "
        "ShipToAddress1:S251 ShipToCity:S251 ShipToState:S51 ShipToZip:S51 ItemID:S11 ItemName:S31 "
        "ItemDescription:S256 Height:N8 Width:N8 Depth:N8 Cubes:N8 Weight:N8");
    Section& s = d.detail;
    addDocumentLine(s, QStringLiteral("OrderID"), QStringLiteral("Order #:"), 40, QStringLiteral("OrderLineNumber"),
                    QStringLiteral("OrderDate"));
    s.objects << caption(QStringLiteral("lblCustOrderNumber"), QStringLiteral("Customer PO #:"), 0, 16, 66)
              << field(QStringLiteral("CustOrderNumber"), 66, 16, kBoxWidth - 66)
              << field(QStringLiteral("CustomerName"), 0, 34, kBoxWidth, 12, true)
              << caption(QStringLiteral("lblShipTo"), QStringLiteral("Ship To:"), 0, 54, 40)
              << field(QStringLiteral("ShipTo"), 40, 54, kBoxWidth - 40)
              << field(QStringLiteral("ShipToAddress1"), 40, 68, kBoxWidth - 40)
              << field(QStringLiteral("ShipToCity"), 40, 82, 120)
              << field(QStringLiteral("ShipToState"), 164, 82, 40)
              << field(QStringLiteral("ShipToZip"), 206, 82, 64);
    addItemPart(s, 112);
    return d;
}

ReportDefinition crptItemBoxLabelRptPO()
{
    ReportDefinition d = boxLabel(QStringLiteral("crptItemBoxLabelRptPO"), QStringLiteral("Purchase Order Box Labels"),
                                  "PONumber:I4 POLineNumber:I4 PODate:T8 ItemID:S31 ItemName:S31 ItemDescription:S256 "
                                  "VendorPartNumber:S31 Height:N8 Width:N8 Depth:N8 Cubes:N8 Weight:N8");
    Section& s = d.detail;
    addDocumentLine(s, QStringLiteral("PONumber"), QStringLiteral("PO #:"), 30, QStringLiteral("POLineNumber"),
                    QStringLiteral("PODate"));
    s.objects << caption(QStringLiteral("lblVendorPartNumber"), QStringLiteral("Vendor Part #:"), 0, 20, 66)
              << field(QStringLiteral("VendorPartNumber"), 66, 20, kBoxWidth - 66, 11, true);
    addItemPart(s, 50);
    return d;
}

ReportDefinition crptKitTags()
{
    ReportDefinition d;
    d.name = QStringLiteral("crptKitTags");
    d.title = QStringLiteral("Kit Tags");
    d.fields = fieldList("KitID:I4 KitName:S51 DateAdded:T8");
    // A Letter sheet of 4 x 2 inch labels: side margins of 0.156 inch with 0.1875 inch between
    // the two columns, half an inch at the top. The grid starts at the side margin; each
    // label's contents sit the difference lower, on the label itself.
    d.page.size = QPageSize::Letter;
    d.page.margin = 11.25;
    d.labels.across = 2;
    d.labels.down = 5;
    d.labels.cell = QSizeF(288, 144);
    d.labels.columnGap = 13.5;
    d.detail.height = 144;
    const double top = 36 - d.page.margin;
    TextStyle nameStyle;
    nameStyle.size = 12;
    nameStyle.bold = true;
    nameStyle.align = Align::Center;
    d.detail.objects << object(QStringLiteral("fldKitName"), ObjectKind::Field, QStringLiteral("KitName"), 12, top + 4,
                               264, 16, nameStyle)
                     << object(QStringLiteral("bcKitID"), ObjectKind::Barcode, QStringLiteral("KitID"), 44, top + 22,
                               200, 56);
    TextStyle idStyle;
    idStyle.size = 11;
    idStyle.bold = true;
    idStyle.align = Align::Center;
    d.detail.objects << object(QStringLiteral("fldKitID"), ObjectKind::Field, QStringLiteral("KitID"), 12, top + 80,
                               264, 14, idStyle, Format::Integer);
    TextStyle small;
    small.size = 8;
    small.align = Align::Center;
    d.detail.objects << object(QStringLiteral("fldDateAdded"), ObjectKind::Field, QStringLiteral("DateAdded"), 12,
                               top + 95, 264, 12, small, Format::Date);
    return d;
}

}  // namespace reportengine::definitions
