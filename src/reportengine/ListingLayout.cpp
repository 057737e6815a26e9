/*
 * Builds the definition of a plain column listing in code, without reading any rows.
 * listingDefinition turns the compact field string into typed fields, sets up the page, then walks
 * the columns once, adding a heading to the page header and a field object to the detail band at
 * the same x. The layoutObject overloads and the small helpers fill single objects for it.
 */
#include "reportengine/ListingLayout.h"

#include "reportengine/CompanyHeader.h"

namespace reportengine {

// Splits at spaces, then at the last colon of an item: "Name:S51" gives the name Name, the kind S
// and the size 51. The kind letter must be there, since item.at() needs a valid position. An
// unknown letter makes a String field, and a size that is not a number becomes 0.
QList<FieldDef> fieldList(const char* list)
{
    QList<FieldDef> out;
    const QStringList items = QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const int colon = item.lastIndexOf(QLatin1Char(':'));
        FieldDef f;
        f.name = item.left(colon);
        const QChar kind = item.at(colon + 1);
        f.size = item.mid(colon + 2).toInt();
        switch (kind.toLatin1()) {
        case 'N': f.type = FieldType::Number; break;
        case 'I': f.type = FieldType::Int32; break;
        case 'B': f.type = FieldType::Boolean; break;
        case 'D': f.type = FieldType::Date; break;
        case 'T': f.type = FieldType::DateTime; break;
        case 'X': f.type = FieldType::Blob; break;
        default: f.type = FieldType::String; break;
        }
        out << f;
    }
    return out;
}

ReportObject layoutObject(const QString& name, ObjectKind kind, const QString& source, const QRectF& rect,
                          const TextStyle& style, Format format)
{
    ReportObject o;
    o.name = name;
    o.kind = kind;
    o.source = source;
    o.rect = rect;
    o.style = style;
    o.format = format;
    return o;
}

ReportObject layoutObject(const QString& name, ObjectKind kind, const QString& source, const QRectF& rect, Format format,
                          Align align, bool bold)
{
    TextStyle style;
    style.align = align;
    style.bold = bold;
    return layoutObject(name, kind, source, rect, style, format);
}

double printableWidth(const ReportDefinition& d)
{
    return d.page.sizePoints().width() - 2 * d.page.margin;
}

namespace {

ReportObject textObject(const QString& name, const QRectF& rect, const QString& text, const TextStyle& style = {})
{
    return layoutObject(name, ObjectKind::Text, text, rect, style);
}

ReportObject lineObject(const QString& name, const QRectF& rect)
{
    return layoutObject(name, ObjectKind::Line, QString(), rect);
}

}  // namespace

ReportDefinition listingDefinition(const QString& name, const QString& title, const char* fields,
                                   const QList<ListingColumn>& columns, QPageLayout::Orientation orientation)
{
    using namespace listing;
    ReportDefinition d;
    d.name = name;
    d.title = title;
    d.fields = fieldList(fields);
    d.page.orientation = orientation;
    // The orientation must be set before this, since the width is taken from the page setup as it
    // stands.
    const double width = d.page.sizePoints().width() - 2 * d.page.margin;

    const TextStyle normal;
    TextStyle companyName;
    companyName.size = 12;
    companyName.bold = true;
    TextStyle titleStyle;
    titleStyle.size = 14;
    titleStyle.bold = true;
    titleStyle.align = Align::Right;

    Section& ph = d.pageHeader;
    ph.height = kHeaderHeight;
    // The company texts start out empty; their headerObject names are the handle by which they can
    // be found and filled.
    ph.objects << textObject(headerObject::CompanyName, QRectF(0, 0, width * 0.6, 16), QString(), companyName)
               << textObject(headerObject::CompanyAddress1, QRectF(0, 16, width * 0.6, 11), QString(), normal)
               << textObject(headerObject::CompanyCityLine, QRectF(0, 27, width * 0.6, 11), QString(), normal)
               << textObject(headerObject::CompanyPhoneWeb, QRectF(0, 38, width * 0.6, 11), QString(), normal)
               << textObject(QStringLiteral("Title"), QRectF(width * 0.5, 0, width * 0.5, 18), title, titleStyle);

    double x = 0;
    for (const ListingColumn& c : columns) {
        // Needs d.fields filled already; a column has to name one of the declared fields.
        Q_ASSERT(d.fieldIndex(c.field) >= 0);
        TextStyle heading;
        heading.bold = true;
        heading.align = c.align;
        // Six points stay free to the right of a column: widths 60 and 100 give boxes from 0 to 54
        // and from 60 to 154, and x ends at 160. The field object below uses the same x and width,
        // so values line up with their heading.
        ph.objects << textObject(QStringLiteral("hdr") + c.field, QRectF(x, 60, c.width - 6, 12), c.heading, heading);

        ReportObject field;
        field.name = QStringLiteral("fld") + c.field;
        field.kind = ObjectKind::Field;
        field.rect = QRectF(x, 0, c.width - 6, kRowHeight);
        field.source = c.field;
        field.format = c.format;
        field.style.align = c.align;
        d.detail.objects << field;
        x += c.width;
    }
    // Half a point of slack lets widths that add up to the full line pass despite rounding.
    Q_ASSERT(x <= width + 0.5);
    // At 73 the rule lies just under the headings (60 to 72) and inside the header's 78 points.
    ph.objects << lineObject(QStringLiteral("HeaderRule"), QRectF(0, 73, width, 0));
    d.detail.height = kRowHeight;

    Section& pf = d.pageFooter;
    pf.height = kFooterHeight;
    ReportObject date;
    date.name = QStringLiteral("PrintDate");
    date.kind = ObjectKind::PrintDate;
    date.rect = QRectF(0, 8, 150, 12);
    ReportObject number;
    number.name = QStringLiteral("PageNumber");
    number.kind = ObjectKind::PageNumber;
    number.rect = QRectF(width - 150, 8, 150, 12);
    number.style.align = Align::Right;
    pf.objects << lineObject(QStringLiteral("FooterRule"), QRectF(0, 4, width, 0)) << date << number;
    return d;
}

}  // namespace reportengine
