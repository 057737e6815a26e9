/*
 * Builds the ReportDefinition of a business document from a Spec by computing a rectangle for each
 * object. documentDefinition works down the page header with a running y: company lines at the
 * left, heading and particulars at the right, then address blocks, the strip and the column
 * headings, each part starting below the lowest end of the one before. The loop that writes the
 * column headings also fills the detail section, and the report footer takes the memo and the
 * totals. Field values and company texts are not part of the result.
 */
#include "reportengine/DocumentLayout.h"

#include "reportengine/ListingLayout.h"
#include "reportengine/ReportPainter.h"
#include "session/Installation.h"

#include <QImageReader>

namespace reportengine::document {

namespace {

constexpr double kLine = 11.0;

ReportObject make(const QString& name, ObjectKind kind, const QRectF& rect, const QString& source, const TextStyle& style = {})
{
    return layoutObject(name, kind, source, rect, style);
}

TextStyle bold(double size = 8.0, Align align = Align::Left)
{
    TextStyle s;
    s.size = size;
    s.bold = true;
    s.align = align;
    return s;
}

// The value object of an item: a field (by name or position) or a formula.
ReportObject value(const Item& item, const QString& prefix, const QRectF& rect, Align align = Align::Left)
{
    // "@Net" with prefix "tot" becomes a formula object named "totNet" with source "Net"; "Net"
    // gives a field object of the same name. An item's own name replaces the source in the object
    // name only.
    const bool formula = item.field.startsWith(QLatin1Char('@'));
    const QString source = formula ? item.field.mid(1) : item.field;
    ReportObject o = make(prefix + (item.name.isEmpty() ? source : item.name),
                          formula ? ObjectKind::Formula : ObjectKind::Field, rect, source);
    o.format = item.format;
    o.fieldPosition = item.position;
    o.style.align = align;
    return o;
}

}  // namespace

double roomBesideHeading(double pageWidth, const QString& heading, const TextStyle& style)
{
    // The heading ends at the right edge, so what it leaves free is at the left: a heading 150
    // wide on a width of 540 leaves 378.
    return pageWidth - textWidth(heading, style) - 12;
}

QList<ReportObject> companyIdentity(double width, double& top, double besideHeading)
{
    QList<ReportObject> objects;
    const QString logo = session::namedLogoFile();
    // The reader takes the size from the picture file; a missing or unreadable logo gives an
    // invalid size and is left out, with top unmoved.
    const QSize size = logo.isEmpty() ? QSize() : QImageReader(logo).size();
    if (size.isValid() && !size.isEmpty()) {
        // At most 40 points high and a quarter of the page wide, in the picture's proportions.
        constexpr double kHeight = 40;
        // A logo of 600 x 200 goes into the 144 x 40 box at 120 x 40, and top then moves down by
        // 44.
        const QSizeF shown = QSizeF(size).scaled(QSizeF(qMin(width, 144.0), kHeight), Qt::KeepAspectRatio);
        objects << make(QStringLiteral("CompanyLogo"), ObjectKind::Picture, QRectF(QPointF(0, top), shown), logo);
        top += shown.height() + 4;
    }
    // Level with the heading (no logo above it), the name may run on up to the heading's text.
    const double room = top < kHeadingHeight ? qMax(width, besideHeading) : width;
    objects << make(QStringLiteral("CompanyTitle"), ObjectKind::CompanyName, QRectF(0, top, room, 15), QString(), bold(12));
    top += 16;
    return objects;
}

ReportDefinition documentDefinition(const Spec& spec)
{
    ReportDefinition d;
    d.name = spec.name;
    d.title = spec.title;
    d.fields = fieldList(spec.fields);
    d.formulas = spec.formulas;
    // The printable width between the two margins; x runs from 0 at the left margin.
    const double width = d.page.sizePoints().width() - 2 * d.page.margin;
    Section& ph = d.pageHeader;

    // The company lines at the top left, as the header variant fills them; above them the
    // company's logo and name where the variant has no name of its own.
    QStringList company;
    // Only the object names are used here. The objects are laid out empty, and setCompanyHeader
    // fills them on an instance under these same names.
    for (const HeaderText& h : companyHeader(spec.header))
        company << h.object;
    double y = 0;
    const TextStyle headingStyle = bold(16, Align::Right);
    // y is passed by reference, so the company lines that follow start below the logo and name.
    // Header::None has no name either and gets them too.
    if (!company.contains(headerObject::CompanyName))
        ph.objects << companyIdentity(width * 0.55, y, roomBesideHeading(width, spec.heading, headingStyle));
    for (const QString& object : company) {
        const bool name = object == headerObject::CompanyName;
        ph.objects << make(object, ObjectKind::Text, QRectF(0, y, width * 0.55, name ? 15 : kLine), QString(),
                           name ? bold(12) : TextStyle {});
        y += name ? 15 : kLine;
    }
    const double companyEnd = y;

    // The heading, the optional title, and the particulars at the top right.
    ph.objects << make(QStringLiteral("Heading"), ObjectKind::Text, QRectF(width * 0.45, 0, width * 0.55, kHeadingHeight),
                       spec.heading, headingStyle);
    // Starts just below the heading, which is kHeadingHeight (20) high.
    double right = 22;
    if (spec.titleObject) {
        ph.objects << make(QStringLiteral("Title"), ObjectKind::Text, QRectF(width * 0.45, right, width * 0.55, 14),
                           QString(), bold(11, Align::Right));
        right += 14;
    }
    right += 4;
    // The 210 points hold a label of 80, a gap of 6 and a value of 124.
    const double infoX = width - 210;
    for (const Item& item : spec.info) {
        ph.objects << make(QStringLiteral("lbl") + (item.name.isEmpty() ? QString(item.field).remove(QLatin1Char('@')) : item.name), ObjectKind::Text,
                           QRectF(infoX, right, 80, kLine), item.label, bold(8, Align::Right));
        ph.objects << value(item, QStringLiteral("inf"), QRectF(infoX + 86, right, 124, kLine));
        right += kLine;
    }
    // Left and right side grow independently; what follows must clear the longer one.
    y = qMax(companyEnd, right) + 8;

    // Address blocks side by side.
    double blockEnd = y;
    // Without addresses the loop below does not run; the test keeps the division from having a
    // zero divisor.
    const double blockWidth = spec.addresses.isEmpty() ? width : width / spec.addresses.size();
    for (int b = 0; b < spec.addresses.size(); ++b) {
        const Address& a = spec.addresses.at(b);
        const double x = b * blockWidth;
        double ay = y;
        ph.objects << make(QStringLiteral("cap") + (a.prefix.isEmpty() ? a.nameField : a.prefix), ObjectKind::Text, QRectF(x, ay, blockWidth - 12, kLine),
                           a.caption, bold());
        ay += kLine + 1;
        // Each block gets a formula of its own, named after its prefix. The line is blank only
        // when city, state and zip are all null; with just the city null it still begins with the
        // comma.
        const QString cityLine = a.prefix + QStringLiteral("CityLine");
        d.formulas << FormulaDef {cityLine, QStringLiteral("if IsNull({%1City}) and IsNull({%1State}) and IsNull({%1Zip}) "
                                                           "then \"\" else {%1City} & \", \" & {%1State} & \"  \" & {%1Zip}")
                                                .arg(a.prefix)};
        QStringList lines {a.nameField.isEmpty() ? a.prefix : a.nameField, a.prefix + QStringLiteral("Address1"), a.prefix + QStringLiteral("Address2"),
                           QStringLiteral("@") + cityLine};
        lines << a.more;
        for (const QString& line : lines) {
            // The lines are field names, not texts; value() turns the "@" one into a formula
            // object.
            ph.objects << value(Item {QString(), line}, QStringLiteral("adr"), QRectF(x + 8, ay, blockWidth - 20, kLine));
            ay += kLine;
        }
        // Blocks can differ in length through their further fields, so the strip goes below the
        // longest.
        blockEnd = qMax(blockEnd, ay);
    }
    y = blockEnd + 6;

    // The strip of labelled values across the page.
    if (!spec.strip.isEmpty()) {
        // The cells share the width evenly: 4 items on 540 get 135 each. The label sits above its
        // value inside the 26 point box.
        const double cell = width / spec.strip.size();
        ph.objects << make(QStringLiteral("StripRule"), ObjectKind::Box, QRectF(0, y, width, 26), QString());
        for (int i = 0; i < spec.strip.size(); ++i) {
            const Item& item = spec.strip.at(i);
            ph.objects << make(QStringLiteral("lbl") + (item.name.isEmpty() ? QString(item.field).remove(QLatin1Char('@')) : item.name), ObjectKind::Text,
                               QRectF(i * cell + 4, y + 2, cell - 8, 10), item.label, bold(7));
            ph.objects << value(item, QStringLiteral("inf"), QRectF(i * cell + 4, y + 13, cell - 8, kLine));
        }
        y += 32;
    }

    // Column headings.
    double x = 0;
    // Heading and field share x, width and alignment, so they stay in line; the 6 points taken off
    // are the gap to the next column.
    for (const Column& c : spec.columns) {
        ph.objects << make(QStringLiteral("hdr") + (c.name.isEmpty() ? QString(c.field).remove(QLatin1Char('@')) : c.name), ObjectKind::Text,
                           QRectF(x, y, c.width - 6, 12), c.heading, bold(8, c.align));
        ReportObject field = make(c.name.isEmpty() ? QStringLiteral("fld") + QString(c.field).remove(QLatin1Char('@')) : c.name,
                                  c.field.startsWith(QLatin1Char('@')) ? ObjectKind::Formula : ObjectKind::Field,
                                  QRectF(x, 1, c.width - 6, 11), c.field.startsWith(QLatin1Char('@')) ? c.field.mid(1) : c.field);
        field.format = c.format;
        field.style.align = c.align;
        field.canGrow = c.grow;
        field.fieldPosition = c.position;
        d.detail.objects << field;
        x += c.width;
    }
    // Column widths must add up to no more than the printable width; half a point is allowed for
    // rounding. Q_ASSERT checks this in debug builds only.
    Q_ASSERT(x <= width + 0.5);
    ph.objects << make(QStringLiteral("HeaderRule"), ObjectKind::Line, QRectF(0, y + 13, width, 0), QString());
    // Set last, when y is final, so that the section encloses the column headings and the rule
    // under them.
    ph.height = y + 17;
    d.detail.height = 13;
    d.detail.suppressFormula = spec.detailSuppress;

    // The memo beside the totals.
    Section& rf = d.reportFooter;
    rf.objects << make(QStringLiteral("FooterRule"), ObjectKind::Line, QRectF(0, 3, width, 0), QString());
    double footer = 8;
    if (!spec.memoField.isEmpty()) {
        rf.objects << make(QStringLiteral("lblMemo"), ObjectKind::Text, QRectF(0, 8, 40, kLine), QStringLiteral("Memo:"), bold());
        // The memo ends 238 points from the right edge and the totals' labels begin at 200, so a
        // memo that grows downward does not run into them.
        ReportObject memo = make(QStringLiteral("fld") + spec.memoField, ObjectKind::Field,
                                 QRectF(42, 8, width - 280, kLine), spec.memoField);
        memo.canGrow = true;
        rf.objects << memo;
        footer = 8 + kLine;
    }
    double ty = 8;
    for (const Item& item : spec.totals) {
        rf.objects << make(QStringLiteral("lbl") + (item.name.isEmpty() ? QString(item.field).remove(QLatin1Char('@')) : item.name), ObjectKind::Text,
                           QRectF(width - 200, ty, 110, kLine), item.label, bold(8, Align::Right));
        ReportObject v = value(item, QStringLiteral("tot"), QRectF(width - 86, ty, 86, kLine), Align::Right);
        rf.objects << v;
        ty += kLine + 1;
    }
    // The taller of memo and totals decides: three totals end at 44, which makes the footer 48
    // high.
    rf.height = qMax(footer, ty) + 4;

    Section& pf = d.pageFooter;
    pf.height = 20;
    pf.objects << make(QStringLiteral("PrintDate"), ObjectKind::PrintDate, QRectF(0, 6, 150, 12), QString())
               << make(QStringLiteral("PageNumber"), ObjectKind::PageNumber, QRectF(width - 150, 6, 150, 12), QString(),
                       TextStyle {8.0, false, false, Align::Right});
    return d;
}

}  // namespace reportengine::document
