// The stock reports' layouts. The two item stock reports share one field list; the available
// inventory report leaves out, through its third formula, the items with nothing available.
#include "reportengine/ListingLayout.h"
#include "reportengine/definitions/Definitions.h"

namespace reportengine::definitions {

namespace {

// Builds three stock report definitions by handing a name, title, field list and columns to
// listingDefinition, then adjusting the definition it returns. The reorder and available inventory
// reports gain a computed column that the field list cannot supply. It takes three parts tied
// together by name and position: a formula, a detail object that refers to that formula, and a
// heading at the same x and width. Column field names have to match the field list's spelling,
// because the two are joined by name.
const char* const kItemStockFields =
    "ID:N8 Name:S51 CategoryName:S51 Description:S256 LandedCost:N8 LandedCostPrev:N8 DistributorPrice:N8 "
    "WholesalePrice:N8 RetailPrice:N8 Weight:N8 Cubes:N8 ReorderPoint:I4 Inactive:B2 Height:S51 Width:S51 Depth:S51 "
    "EnteredBy:S51 EnteredDate:T8 SpokenFor:N8 Quantity:N8 OnOrder:N8";

// Takes plain literals read as Latin-1, so a heading outside that character set would come out
// wrong. The right alignment matches what heading() and formulaColumn() use, which keeps the
// hand-placed figures in line with the listed ones.
ListingColumn number(const char* field, const char* heading, double width = 60)
{
    return {QString::fromLatin1(field), QString::fromLatin1(heading), width, Format::Decimal2, Align::Right};
}

// The location's name under the title.
void addLocationText(ReportDefinition& d)
{
    // Call this after listingDefinition, since the box is worked out from the finished page's size
    // and margin. With a printable width of 720 it starts at 360 and ends at 720, flush with the
    // right margin. No source is set, so the definition itself gives the object no text.
    ReportObject location;
    location.name = QStringLiteral("LocationText");
    location.kind = ObjectKind::Text;
    const double width = d.page.sizePoints().width() - 2 * d.page.margin;
    location.rect = QRectF(width / 2, 22, width / 2, 14);
    location.style.size = 11;
    location.style.bold = true;
    location.style.align = Align::Right;
    d.pageHeader.objects << location;
}

ReportObject formulaColumn(const QString& name, const QString& formula, double x, double width)
{
    // The source is the formula's name, not its expression, so a FormulaDef of the same name has
    // to be in d.formulas.
    ReportObject o;
    o.name = name;
    o.kind = ObjectKind::Formula;
    o.source = formula;
    o.rect = QRectF(x, 0, width, listing::kRowHeight);
    o.format = Format::Decimal2;
    o.style.align = Align::Right;
    return o;
}

ReportObject heading(const QString& name, const QString& text, double x, double width)
{
    // The fixed top of 60 has to stay below the title and the location text, which ends at 36.
    ReportObject o;
    o.name = name;
    o.kind = ObjectKind::Text;
    o.source = text;
    o.rect = QRectF(x, 60, width, 12);
    o.style.bold = true;
    o.style.align = Align::Right;
    return o;
}

}  // namespace

ReportDefinition crptItemHistoryReport()
{
    ReportDefinition d = listingDefinition(QStringLiteral("crptItemHistoryReport"), QStringLiteral("Item History"),
                             "ID:N8 ItemID:N8 LocationID:N8 AdjQty:N8 AdjAcFor:N8 AdjOrder:N8 Notes:S251 EnteredBy:S51 "
                             "EnteredDate:T8",
                             {{QStringLiteral("EnteredDate"), QStringLiteral("Date"), 70, Format::Date},
                              number("AdjQty", "On Hand Change", 90),
                              number("AdjOrder", "On Order Change", 90),
                              {QStringLiteral("Notes"), QStringLiteral("Notes"), 210},
                              {QStringLiteral("EnteredBy"), QStringLiteral("Entered By"), 80}});
    // The title names the item and the location, each up to its column's width: it wraps within
    // its half of the page, above the column headings, rather than being cut off.
    for (ReportObject& o : d.pageHeader.objects)
        if (o.name == QLatin1String("Title")) {
            // The height of 14 is only the starting height for one line of 11 point type; canGrow
            // lets a longer title take more.
            o.style.size = 11;
            o.rect.setHeight(14);
            o.canGrow = true;
        }
    return d;
}

ReportDefinition crptReorderReport()
{
    // The listed widths add up to 480 (130 + 100 + 70 + 3 x 60) and the added column starts at
    // 520. Check that sum before widening a column, because the added one does not move with the
    // others.
    ReportDefinition d = listingDefinition(
        QStringLiteral("crptReorderReport"), QStringLiteral("Inventory Reorder Report"), kItemStockFields,
        {{QStringLiteral("Name"), QStringLiteral("Item"), 130},
         {QStringLiteral("CategoryName"), QStringLiteral("Category"), 100},
         {QStringLiteral("ReorderPoint"), QStringLiteral("Reorder Point"), 70, Format::Integer, Align::Right},
         number("Quantity", "On Hand"), number("SpokenFor", "Spoken For"), number("OnOrder", "On Order")},
        QPageLayout::Landscape);
    // The result can go below zero: 10 on hand with 12 spoken for gives -2.
    d.formulas << FormulaDef {QStringLiteral("Available"), QStringLiteral("{Quantity} - {SpokenFor}")};
    d.detail.objects << formulaColumn(QStringLiteral("fldAvailable"), QStringLiteral("Available"), 520, 60);
    d.pageHeader.objects << heading(QStringLiteral("hdrAvailable"), QStringLiteral("Available"), 520, 60);
    addLocationText(d);
    return d;
}

ReportDefinition crptAvailableInventoryReport()
{
    ReportDefinition d = listingDefinition(
        QStringLiteral("crptAvailableInventoryReport"), QStringLiteral("Available Inventory Report"), kItemStockFields,
        {{QStringLiteral("Name"), QStringLiteral("Item"), 130},
         {QStringLiteral("CategoryName"), QStringLiteral("Category"), 100},
         {QStringLiteral("Description"), QStringLiteral("Description"), 170},
         number("Quantity", "On Hand"), number("SpokenFor", "Spoken For"), number("OnOrder", "On Order"),
         {QStringLiteral("Inactive"), QStringLiteral("Inactive"), 44, Format::YesNo, Align::Center}},
        QPageLayout::Landscape);
    // Formula 3 hides an item's line where it is true; its stored text hides nothing.
    d.formulas = {{QStringLiteral("Available"), QStringLiteral("{Quantity} - {SpokenFor}")},
                  {QStringLiteral("ValueOnHand"), QStringLiteral("{Quantity} * {LandedCost}")},
                  {QStringLiteral("HideLine"), QStringLiteral("false")}};
    // The section finds the formula by name, but its place as third in the list above matters too,
    // so new formulas belong after it.
    d.detail.suppressFormula = QStringLiteral("HideLine");
    // The listed widths add up to 624, so the column starts 6 points later and ends at 700.
    d.detail.objects << formulaColumn(QStringLiteral("fldAvailable"), QStringLiteral("Available"), 630, 70);
    d.pageHeader.objects << heading(QStringLiteral("hdrAvailable"), QStringLiteral("Available"), 630, 70);
    addLocationText(d);
    return d;
}

}  // namespace reportengine::definitions
