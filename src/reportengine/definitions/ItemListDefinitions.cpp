// The reports of chosen items: the price list with each item's picture, and the showroom tags
// (two across, five down on a letter sheet), each with the item's ID as a Code 128 barcode.
#include "reportengine/DocumentLayout.h"
#include "reportengine/ListingLayout.h"
#include "reportengine/definitions/Definitions.h"

namespace reportengine::definitions {

namespace {

// Defines two layouts over one field list. The price list starts from document::documentDefinition
// and is then shifted right to make room for a picture, while the tags are built object by object
// on a label grid. Both use tagObject for hand-placed objects, and both refer to fields by the
// names in this list, so renaming one here means changing the layouts too.
const char* const kChosenItemFields =
    "ID:N8 Name:S51 CategoryName:S51 Description:S256 Image:S51 LandedCost:N8 LandedCostPrev:N8 WholesalePrice:N8 "
    "DistributorPrice:N8 RetailPrice:N8 Weight:N8 Cubes:N8 ReorderPoint:I4 Inactive:B2 EnteredDate:T8 Height:S51 "
    "Width:S51 Depth:S51 EnteredBy:S51 ImageBlob:X0";

ReportObject tagObject(const QString& name, ObjectKind kind, const QString& source, const QRectF& rect, double size = 9,
                       bool bold = false, Format format = Format::Auto)
{
    // Alignment is not a parameter, so a caller that needs another one sets it on the finished
    // object, as the tags do for the price.
    TextStyle style;
    style.size = size;
    style.bold = bold;
    return layoutObject(name, kind, source, rect, style, format);
}

}  // namespace

ReportDefinition crptItemListing()
{
    document::Spec s {QStringLiteral("crptItemListing"), QStringLiteral("Item Price List"), QStringLiteral("PRICE LIST")};
    s.fields = kChosenItemFields;
    document::Column description {QStringLiteral("Description"), QStringLiteral("Description"), 140};
    // Descriptions can be much longer than 140 points allow, so this column may grow downwards.
    description.grow = true;
    s.columns = {{QStringLiteral("Name"), QStringLiteral("Item"), 90},
                 {QStringLiteral("CategoryName"), QStringLiteral("Category"), 60},
                 description,
                 {QStringLiteral("WholesalePrice"), QStringLiteral("Wholesale"), 56, Format::Money, Align::Right},
                 {QStringLiteral("DistributorPrice"), QStringLiteral("Distrib."), 56, Format::Money, Align::Right},
                 {QStringLiteral("RetailPrice"), QStringLiteral("Retail"), 56, Format::Money, Align::Right}};
    ReportDefinition d = document::documentDefinition(s);
    // The picture at the left of each item: the one stored in the row, else its file.
    constexpr double kPicture = 66;
    // This moves the objects that exist so far, so it has to run after documentDefinition has made
    // them and before the picture is added, which must stay at x 0. The listed widths add up to
    // 458, so with the shift the columns need about 524 points.
    for (ReportObject& o : d.detail.objects)
        o.rect.translate(kPicture, 0);
    // Only the column headings move with their columns; the rest of the page header keeps its
    // place.
    for (ReportObject& o : d.pageHeader.objects)
        if (o.name.startsWith(QLatin1String("hdr")))
            o.rect.translate(kPicture, 0);
    // The picture is 60 wide, which leaves 6 points before the columns that now start at 66.
    ReportObject picture = tagObject(QStringLiteral("picItem"), ObjectKind::Picture, QStringLiteral("ImageBlob"),
                                     QRectF(0, 2, 60, 56));
    picture.pictureFileField = QStringLiteral("Image");
    d.detail.objects.prepend(picture);
    // The picture ends at 58 (2 + 56), so this height leaves 4 points between one item's picture
    // and the next item.
    d.detail.height = 62;
    return d;
}

ReportDefinition crptInventoryTags()
{
    ReportDefinition d;
    d.name = QStringLiteral("crptInventoryTags");
    d.title = QStringLiteral("Showroom Tags");
    d.fields = fieldList(kChosenItemFields);
    // Two cells of 270 by five of 144 take 540 x 720 points, which is a Letter sheet of 612 x 792
    // less 36 on each side. A change to the cell or the counts has to keep within that.
    d.labels.across = 2;
    d.labels.down = 5;
    d.labels.cell = QSizeF(270, 144);
    ReportObject barcode = tagObject(QStringLiteral("bcID"), ObjectKind::Barcode, QStringLiteral("ID"), QRectF(12, 64, 180, 40));
    // The ID has the same N8 type as the prices, so it is given a whole-number format. The ID
    // printed under the bars uses the same format, which keeps the two in agreement.
    barcode.format = Format::Integer;
    // The order of these objects matters, because the price is picked out below by its index.
    d.detail.objects << tagObject(QStringLiteral("fldName"), ObjectKind::Field, QStringLiteral("Name"), QRectF(12, 10, 246, 18),
                                  14, true)
                     << tagObject(QStringLiteral("fldCategoryName"), ObjectKind::Field, QStringLiteral("CategoryName"),
                                  QRectF(12, 30, 160, 12))
                     << tagObject(QStringLiteral("fldRetailPrice"), ObjectKind::Field, QStringLiteral("RetailPrice"),
                                  QRectF(150, 30, 108, 16), 12, true, Format::Money)
                     << tagObject(QStringLiteral("fldDimensions"), ObjectKind::Formula, QStringLiteral("Dimensions"),
                                  QRectF(12, 46, 246, 12), 8)
                     << barcode
                     << tagObject(QStringLiteral("fldID"), ObjectKind::Field, QStringLiteral("ID"), QRectF(12, 106, 180, 12),
                                  9, false, Format::Integer);
    // Index 2 is fldRetailPrice. An object inserted before it would take the alignment instead.
    // The price's box ends at 258, the same right edge as the name's (12 + 246).
    d.detail.objects[2].style.align = Align::Right;
    // The line is blank only when all three measures are null. With 30, 20 and 15 it reads "30 x
    // 20 x 15"; if just one is missing the second branch still runs and both separators are
    // printed.
    d.formulas = {{QStringLiteral("Dimensions"),
                   QStringLiteral("if IsNull({Height}) and IsNull({Width}) and IsNull({Depth}) then \"\" else "
                                  "{Height} & \" x \" & {Width} & \" x \" & {Depth}")}};
    // Matches the label cell's height, so that one item fills one tag.
    d.detail.height = 144;
    return d;
}

}  // namespace reportengine::definitions
