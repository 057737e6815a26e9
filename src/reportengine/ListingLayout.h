#pragma once
// The plain listing layout shared by the reference-data listings: the company header and
// title at the top of every page, column headings with a rule under them, one line per row,
// and the print date and "Page N of M" at the foot of every page.
#include "reportengine/ReportDefinition.h"

namespace reportengine {

// A field list written compactly: "ID:N8 Name:S51 Inactive:B2" — N Number, I Int32,
// B Boolean, D Date, T DateTime, S String, X Blob, followed by the declared size.
QList<FieldDef> fieldList(const char* list);

struct ListingColumn {
    QString field;
    QString heading;
    double width = 60.0;  // points
    Format format = Format::Auto;
    Align align = Align::Left;
};

// Object names: the company header text objects (see ReportFrame.h), "Title", "hdr<Field>"
// for the headings, "fld<Field>" for the field objects, "PrintDate" and "PageNumber".
ReportDefinition listingDefinition(const QString& name, const QString& title, const char* fields,
                                   const QList<ListingColumn>& columns,
                                   QPageLayout::Orientation orientation = QPageLayout::Portrait);

// One object of a layout: its name, kind, source (text, field or formula name), place in its
// section, format, alignment and weight.
ReportObject layoutObject(const QString& name, ObjectKind kind, const QString& source, const QRectF& rect,
                          Format format = Format::Auto, Align align = Align::Left, bool bold = false);
// The same with a whole text style.
ReportObject layoutObject(const QString& name, ObjectKind kind, const QString& source, const QRectF& rect,
                          const TextStyle& style, Format format = Format::Auto);
// The width between the margins of a definition's page.
double printableWidth(const ReportDefinition& d);

// The layout's measures, in points.
namespace listing {
constexpr double kHeaderHeight = 78.0;
constexpr double kRowHeight = 12.0;
constexpr double kFooterHeight = 24.0;
}  // namespace listing

}  // namespace reportengine
