// The layouts of the sales analyses by customer and by sales rep: the listing layout with the
// period under the title, groups by customer (and location) or by rep, and the money columns
// totalled per group and for the report.
#include "reportengine/ListingLayout.h"
#include "reportengine/CompanyHeader.h"
#include "reportengine/definitions/Definitions.h"

namespace reportengine::definitions {

namespace {

// Money columns are right-aligned, like the totals placed under them. The field name has to be one
// from the report's field list, since totals later look their column up by it.
ListingColumn money(const char* field, const char* heading, double width = 64)
{
    return {QString::fromLatin1(field), QString::fromLatin1(heading), width, Format::Money, Align::Right};
}

// For numbers shown without decimals, such as invoice and order numbers; they are right-aligned
// like the amounts.
ListingColumn whole(const char* field, const char* heading, double width = 48)
{
    return {QString::fromLatin1(field), QString::fromLatin1(heading), width, Format::Integer, Align::Right};
}

// The columns of an invoice's amounts, each of its width.
QList<ListingColumn> invoiceAmountColumns(double subtotal, double freight, double miscellaneous, double tax, double total)
{
    // The order is that of kInvoiceAmounts, with Subtotal leftmost, which the captions of the
    // totals rely on.
    return {money("Subtotal", "Subtotal", subtotal), money("Freight", "Freight", freight),
            money("Miscellaneous", "Misc.", miscellaneous), money("Tax", "Tax", tax), money("Total", "Total", total)};
}

// Both columns share one width and follow the invoice amounts in the reports that use them.
QList<ListingColumn> costAndPaidColumns(double width)
{
    return {money("TotalCost", "Cost", width), money("Paid", "Paid", width)};
}

// The invoice's number, date, order and shipment, then its amounts.
QList<ListingColumn> invoiceColumns(const char* idField, double id, double date, double order, double shipment)
{
    // The field of the invoice number is a parameter because the reports name it differently:
    // InvoiceID in the sales by customer, ID in the sales by customer and location.
    return {whole(idField, "Invoice", id),
            {QStringLiteral("InvoiceDate"), QStringLiteral("Date"), date, Format::Date},
            whole("Order", "Order", order),
            whole("ShipmentID", "Shipment", shipment)};
}

// "Period: <start> to <end>" under the title; with a note, a third period text below it,
// which the layout stores with a text of its own.
void addPeriodTexts(ReportDefinition& d, bool withNote)
{
    // Everything is placed back from the right margin, so the page orientation has to be set in d
    // before this is called. The label ends at width - 154, the start date runs from width - 150
    // to width - 102, "to" sits between the dates, and the end date finishes at the margin. Both
    // dates are left empty here.
    const double width = printableWidth(d);
    d.pageHeader.objects << layoutObject(QStringLiteral("lblPeriod"), ObjectKind::Text, QStringLiteral("Period:"),
                                         QRectF(width - 200, 22, 46, 12), Format::Auto, Align::Right, true)
                         << layoutObject(QStringLiteral("PeriodStart"), ObjectKind::Text, QString(), QRectF(width - 150, 22, 48, 12))
                         << layoutObject(QStringLiteral("lblPeriodTo"), ObjectKind::Text, QStringLiteral("to"),
                                         QRectF(width - 100, 22, 18, 12), Format::Auto, Align::Center)
                         << layoutObject(QStringLiteral("PeriodEnd"), ObjectKind::Text, QString(), QRectF(width - 78, 22, 78, 12));
    if (withNote)
        d.pageHeader.objects << layoutObject(QStringLiteral("PeriodNote"), ObjectKind::Text, QStringLiteral("Invoice dates"),
                                             QRectF(width - 200, 36, 200, 12), Format::Auto, Align::Right);
}

// The rect of a detail field, for the objects lined up under its column.
QRectF columnOf(const ReportDefinition& d, const QString& field)
{
    // Searches the detail cells that listingDefinition has made, so it works only after that call.
    // The kind is checked too, because source holds the wording in a text object and could equal a
    // field's name.
    for (const ReportObject& o : d.detail.objects)
        if (o.kind == ObjectKind::Field && o.source == field)
            return o.rect;
    // Reached when a total is asked for a field that has no column. Debug builds stop here; with
    // assertions off the empty rect is returned and the total gets no width.
    Q_ASSERT(false);
    return {};
}

// A group on keyField: a header showing captionField, a footer with the total of each
// money field under its column ("grp<Field>" for the outermost group, prefix otherwise).
Group groupWithTotals(ReportDefinition& d, const QString& keyField, const QString& captionField, const QString& prefix,
                      const QString& footerCaption, const QStringList& totals, double indent = 0)
{
    // Returns the group without adding it to d, so the caller can still change it and decide the
    // nesting, but the formulas for its totals go into d at once. The prefix has to differ between
    // the groups of one report, because formula and object names are built from it.
    Group g;
    g.keyField = keyField;
    g.header.height = 16;
    g.header.objects << layoutObject(prefix + QStringLiteral("Caption"), ObjectKind::Field, captionField,
                                     QRectF(indent, 3, 320, 12), Format::Auto, Align::Left, true);
    g.footer.height = 18;
    // The caption is set against the first total's column, so totals must not be empty and its
    // first field should be the leftmost. For a column starting at 204 the caption runs from 14 to
    // 198, leaving a gap of 6.
    const QRectF first = columnOf(d, totals.first());
    g.footer.objects << layoutObject(prefix + QStringLiteral("TotalCaption"), ObjectKind::Text, footerCaption,
                                     QRectF(first.left() - 190, 2, 184, 12), Format::Auto, Align::Right, true);
    // For prefix "grp", key CustomerName and field Subtotal this adds the formula grpSubtotal as
    // Sum({Subtotal}, {CustomerName}), then an object of the same name that prints it. Left edge
    // and width come from the detail cell, so the total follows its column.
    for (const QString& field : totals) {
        const QString formula = prefix + field;
        d.formulas << FormulaDef {formula, QStringLiteral("Sum({%1}, {%2})").arg(field, keyField)};
        const QRectF column = columnOf(d, field);
        g.footer.objects << layoutObject(prefix + field, ObjectKind::Formula, formula, QRectF(column.left(), 2, column.width(), 12),
                                         Format::Money, Align::Right, true);
    }
    return g;
}

// The outermost group of the analyses by customer.
Group customerGroup(ReportDefinition& d, const QStringList& totals)
{
    // The key is the customer's name, the only customer field these reports declare, so rows with
    // equal names fall under one key.
    return groupWithTotals(d, QStringLiteral("CustomerName"), QStringLiteral("CustomerName"), QStringLiteral("grp"),
                           QStringLiteral("Customer Total:"), totals);
}

// The report's totals of the money fields ("tot<Field>") with a rule above them.
void addReportTotals(ReportDefinition& d, const QStringList& totals)
{
    // The rule starts at the first totalled column and runs to the right margin. As in the group
    // footers, the first field of totals fixes where the caption stands, so the list must not be
    // empty.
    d.reportFooter.height = 24;
    const QRectF first = columnOf(d, totals.first());
    d.reportFooter.objects << layoutObject(QStringLiteral("TotalRule"), ObjectKind::Line, QString(),
                                           QRectF(first.left(), 3, printableWidth(d) - first.left(), 0))
                           << layoutObject(QStringLiteral("lblReportTotal"), ObjectKind::Text, QStringLiteral("Report Total:"),
                                           QRectF(first.left() - 190, 7, 184, 12), Format::Auto, Align::Right, true);
    // These sums name no group field and so run over the whole report. The prefix "tot" keeps
    // their names apart from the group totals of the same fields.
    for (const QString& field : totals) {
        const QString formula = QStringLiteral("tot") + field;
        d.formulas << FormulaDef {formula, QStringLiteral("Sum({%1})").arg(field)};
        const QRectF column = columnOf(d, field);
        d.reportFooter.objects << layoutObject(formula, ObjectKind::Formula, formula, QRectF(column.left(), 7, column.width(), 12),
                                               Format::Money, Align::Right, true);
    }
}

// Subtotal comes first because it is the leftmost amount column, and the total captions are placed
// to the left of the first entry.
const QStringList kInvoiceAmounts {QStringLiteral("Subtotal"), QStringLiteral("Freight"), QStringLiteral("Miscellaneous"),
                                   QStringLiteral("Tax"), QStringLiteral("Total")};
// Appended after the invoice amounts where both are totalled, so Subtotal stays the first entry.
const QStringList kCostAndPaid {QStringLiteral("TotalCost"), QStringLiteral("Paid")};

}  // namespace

ReportDefinition crptSalesByCustomer()
{
    // The invoice columns take 204 and the amounts 336, 540 in all. The steps that follow depend
    // on this one: the period texts need the page, and the totals need the detail cells it
    // creates.
    ReportDefinition d = listingDefinition(
        QStringLiteral("crptSalesByCustomer"), QStringLiteral("Sales By Customer"),
        "CustomerName:S51 InvoiceID:N8 InvoiceDate:T8 Subtotal:N8 Freight:N8 Miscellaneous:N8 Tax:N8 Total:N8 Order:N8 "
        "ShipmentID:N8",
        invoiceColumns("InvoiceID", 50, 60, 44, 50) + invoiceAmountColumns(72, 64, 64, 64, 72));
    addPeriodTexts(d, true);
    d.groups << customerGroup(d, kInvoiceAmounts);
    addReportTotals(d, kInvoiceAmounts);
    return d;
}

ReportDefinition crptSalesByCustomerDetail()
{
    // The lines of each invoice under its own heading; the line amounts totalled per invoice,
    // customer and report (the invoice amounts stand once in the invoice's heading).
    ReportDefinition d = listingDefinition(
        QStringLiteral("crptSalesByCustomerDetail"), QStringLiteral("Sales By Customer Detail"),
        "CustomerName:S51 ID:N8 InvoiceDate:T8 Subtotal:N8 Freight:N8 Miscellaneous:N8 Tax:N8 Total:N8 Order:N8 "
        "ShipmentID:N8 Row:N8 ItemName:S251 ItemDescription:S251 Qty:N8 PriceEach:N8 PriceExt:N8 PONumber:S251 "
        "JobNumber:S251",
        {whole("Row", "Line", 30),
         {QStringLiteral("ItemName"), QStringLiteral("Item"), 120},
         {QStringLiteral("ItemDescription"), QStringLiteral("Description"), 220},
         {QStringLiteral("Qty"), QStringLiteral("Shipped"), 56, Format::Decimal2, Align::Right},
         money("PriceEach", "Price", 70),
         money("PriceExt", "Amount", 76),
         {QStringLiteral("PONumber"), QStringLiteral("PO #"), 74},
         {QStringLiteral("JobNumber"), QStringLiteral("Job #"), 74}},
        QPageLayout::Landscape);
    addPeriodTexts(d, true);
    // The texts wrap within their columns rather than lose their ends.
    for (ReportObject& o : d.detail.objects)
        if (o.kind == ObjectKind::Field &&
            QStringList {QStringLiteral("ItemName"), QStringLiteral("ItemDescription"), QStringLiteral("PONumber"),
                         QStringLiteral("JobNumber")}
                .contains(o.source))
            o.canGrow = true;

    // Only the line amount is totalled, because each row repeats the amounts of its invoice.
    // Summing Total over an invoice of 100 with three lines would give 300.
    const QStringList lineAmount {QStringLiteral("PriceExt")};
    Group customer = customerGroup(d, lineAmount);
    Group invoice = groupWithTotals(d, QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("inv"),
                                    QStringLiteral("Invoice Lines:"), lineAmount, 12);
    // The invoice's heading: number, date, order, shipment and its amounts.
    invoice.header.height = 30;
    // Drops the caption groupWithTotals made, since the first pair below shows the invoice number
    // with a label. The footer and its PriceExt total are kept.
    invoice.header.objects.clear();
    double x = 12;
    // Starting at the indent of 12, the nine widths add up to 640, so the heading ends at 652.
    // Labels stand at 2 and values at 14, both within the height of 30.
    const QList<std::tuple<const char*, const char*, Format, double>> heading {
        {"ID", "Invoice", Format::Integer, 80},      {"InvoiceDate", "Date", Format::Date, 70},
        {"Order", "Order", Format::Integer, 60},     {"ShipmentID", "Shipment", Format::Integer, 60},
        {"Subtotal", "Subtotal", Format::Money, 80}, {"Freight", "Freight", Format::Money, 70},
        {"Miscellaneous", "Misc.", Format::Money, 70}, {"Tax", "Tax", Format::Money, 70},
        {"Total", "Total", Format::Money, 80}};
    for (const auto& [field, caption, format, width] : heading) {
        // Label and value share the alignment. Integers are left-aligned here, unlike in the
        // columns made by whole.
        const Align align = format == Format::Money ? Align::Right : Align::Left;
        // The value objects share the prefix "inv" with the footer's total. The names stay
        // distinct because PriceExt, the one field totalled there, is not in the heading.
        invoice.header.objects << layoutObject(QStringLiteral("lblInv") + QLatin1String(field), ObjectKind::Text,
                                               QLatin1String(caption), QRectF(x, 2, width - 6, 11), Format::Auto, align, true)
                               << layoutObject(QStringLiteral("inv") + QLatin1String(field), ObjectKind::Field,
                                               QLatin1String(field), QRectF(x, 14, width - 6, 12), format, align);
        x += width;
    }
    // The outer group goes first: invoices nest within their customer.
    d.groups << customer << invoice;
    addReportTotals(d, lineAmount);
    return d;
}

ReportDefinition crptSalesByCustomerLocation()
{
    // The columns take 226, 346 and 148, 720 in all, which is why the page is landscape.
    ReportDefinition d = listingDefinition(
        QStringLiteral("crptSalesByCustomerLocation"), QStringLiteral("Sales By Customer and Location"),
        "CustomerName:S51 ID:N8 InvoiceDate:T8 Subtotal:N8 Freight:N8 Miscellaneous:N8 Tax:N8 Total:N8 Order:N8 "
        "ShipmentID:N8 LocationName:S51 TotalCost:N8 Paid:N8",
        invoiceColumns("ID", 56, 64, 50, 56) + invoiceAmountColumns(74, 66, 66, 66, 74) +
            costAndPaidColumns(74),
        QPageLayout::Landscape);
    addPeriodTexts(d, false);
    const QStringList totals = kInvoiceAmounts + kCostAndPaid;
    Group customer = customerGroup(d, totals);
    Group location = groupWithTotals(d, QStringLiteral("LocationName"), QStringLiteral("LocationName"), QStringLiteral("loc"),
                                     QStringLiteral("Location Total:"), totals, 12);
    // Putting the label in front moves the caption from index 0 to 1, and the next two lines rely
    // on that. moveLeft shifts the caption from 12 to 74 and keeps its width of 320.
    location.header.objects.prepend(layoutObject(QStringLiteral("lblLocation"), ObjectKind::Text, QStringLiteral("Shipped from:"),
                                                 QRectF(12, 3, 70, 12)));
    location.header.objects[1].rect.moveLeft(74);
    location.header.objects[1].style.bold = false;
    d.groups << customer << location;
    addReportTotals(d, totals);
    return d;
}

ReportDefinition crptSalesByRep()
{
    // The list type is spelled out because a bare braced list cannot stand on the left of +. The
    // widths add up to 720: 268 for the invoice, 312 for its amounts and 140 for cost and paid.
    ReportDefinition d = listingDefinition(
        QStringLiteral("crptSalesByRep"), QStringLiteral("Sales By Sales Rep"),
        "Name:S51 CustomerName:S51 ID:N8 InvoiceDate:T8 Subtotal:N8 Freight:N8 Miscellaneous:N8 Tax:N8 Total:N8 "
        "Order:N8 ShipmentID:N8 TotalCost:N8 Paid:N8",
        QList<ListingColumn> {{QStringLiteral("CustomerName"), QStringLiteral("Customer"), 114},
                              whole("ID", "Invoice", 50),
                              {QStringLiteral("InvoiceDate"), QStringLiteral("Date"), 60, Format::Date},
                              whole("Order", "Order", 44)} +
            invoiceAmountColumns(70, 60, 56, 56, 70) +
            costAndPaidColumns(70),
        QPageLayout::Landscape);
    addPeriodTexts(d, false);
    // A long customer name wraps within its column.
    for (ReportObject& o : d.detail.objects)
        if (o.kind == ObjectKind::Field && o.source == QLatin1String("CustomerName"))
            o.canGrow = true;
    const QStringList totals = kInvoiceAmounts + kCostAndPaid;
    // The sales rep is the only group and the customer is an ordinary column, so the prefix "grp"
    // is free for it.
    Group rep = groupWithTotals(d, QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("grp"),
                                QStringLiteral("Sales Rep Total:"), totals);
    d.groups << rep;
    addReportTotals(d, totals);
    return d;
}

}  // namespace reportengine::definitions
