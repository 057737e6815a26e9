// The layouts of the sales analyses by item, the order summaries and the item-by-month table.
// Each shows the period it was asked for under its title. The amounts of the by-item lists
// are the shipped quantity times the price (and cost) each, totalled per item and for the
// report: the order line's stored extensions belong to the quantity ordered, and a line
// shipped in two shipments would otherwise count twice.
#include "reportengine/ListingLayout.h"
#include "reportengine/definitions/Definitions.h"

namespace reportengine::definitions {

namespace {

ReportObject label(const QString& name, const QString& text, const QRectF& rect, Align align = Align::Left,
                   bool bold = true)
{
    return layoutObject(name, ObjectKind::Text, text, rect, Format::Auto, align, bold);
}

// "Period: <start> to <end>" under the title, placed as in the other sales analyses.
void addPeriod(ReportDefinition& d)
{
    const double w = printableWidth(d);
    d.pageHeader.objects << label(QStringLiteral("lblPeriod"), QStringLiteral("Period:"), QRectF(w - 200, 22, 46, 12),
                                  Align::Right)
                         << layoutObject(QStringLiteral("PeriodStart"), ObjectKind::Text, QString(), QRectF(w - 150, 22, 48, 12))
                         << label(QStringLiteral("lblPeriodTo"), QStringLiteral("to"), QRectF(w - 100, 22, 18, 12),
                                  Align::Center, false)
                         << layoutObject(QStringLiteral("PeriodEnd"), ObjectKind::Text, QString(), QRectF(w - 78, 22, 78, 12));
}

ListingColumn column(const char* field, const char* heading, double width, Format format = Format::Auto,
                     Align align = Align::Left)
{
    return {QString::fromLatin1(field), QString::fromLatin1(heading), width, format, align};
}

// A computed column: its heading in the page header and the formula on each line.
void addFormulaColumn(ReportDefinition& d, const QString& name, const QString& heading, double x, double width)
{
    d.pageHeader.objects << label(QStringLiteral("hdr") + name, heading, QRectF(x, 60, width - 6, 12), Align::Right);
    d.detail.objects << layoutObject(QStringLiteral("fld") + name, ObjectKind::Formula, name, QRectF(x, 0, width - 6, 12),
                               Format::Money, Align::Right);
}

// A total under a column: in a group footer (per key) or the report footer (no key).
ReportObject total(const QString& name, const QString& formula, double x, double width, double y, Format format)
{
    return layoutObject(name, ObjectKind::Formula, formula, QRectF(x, y, width - 6, 12), format, Align::Right, true);
}

// Room a footer total takes from the empty column to its left, so that a total grown a few
// digits past the column's lines still prints whole; the total's label ends before it.
constexpr double kTotalReach = 24;

// A footer total under a column, right-aligned with it and reaching into the column before.
ReportObject wideTotal(const QString& name, const QString& formula, double x, double width, double y, Format format)
{
    return total(name, formula, x - kTotalReach, width + kTotalReach, y, format);
}

// The by-item lists: lines grouped by the item's name, with the quantity and the amounts
// totalled per item and for the report; the cost columns only withCost.
ReportDefinition salesByItem(const QString& name, const QString& title, const char* fields, double descriptionWidth,
                             bool withCost)
{
    QList<ListingColumn> columns {column("InvoiceDate", "Date", 64, Format::Date),
                                  column("ID", "Invoice", 50, Format::Integer, Align::Right),
                                  column("Order", "Order", 50, Format::Integer, Align::Right),
                                  column("CustomerName", "Customer", withCost ? 130 : 150),
                                  column("ItemDescription", "Description", descriptionWidth),
                                  column("QtyShipped", "Shipped", 50, Format::Decimal2, Align::Right),
                                  column("PriceEach", "Price Each", 60, Format::Money, Align::Right)};
    if (withCost)
        columns << column("CostEach", "Cost Each", 56, Format::Money, Align::Right);
    ReportDefinition d = listingDefinition(name, title, fields, columns, QPageLayout::Landscape);
    addPeriod(d);
    double x = 0;
    for (const ListingColumn& c : columns)
        x += c.width;
    const double qtyX = 64 + 50 + 50 + (withCost ? 130 : 150) + descriptionWidth;
    d.formulas << FormulaDef {QStringLiteral("Amount"), QStringLiteral("{QtyShipped} * {PriceEach}")}
               << FormulaDef {QStringLiteral("ItemQuantity"), QStringLiteral("Sum({QtyShipped}, {ItemName})")}
               << FormulaDef {QStringLiteral("ItemAmount"), QStringLiteral("Sum({@Amount}, {ItemName})")}
               << FormulaDef {QStringLiteral("ReportQuantity"), QStringLiteral("Sum({QtyShipped})")}
               << FormulaDef {QStringLiteral("ReportAmount"), QStringLiteral("Sum({@Amount})")};
    const double amountX = x;
    addFormulaColumn(d, QStringLiteral("Amount"), QStringLiteral("Amount"), amountX, 70);
    const double costX = amountX + 70;
    if (withCost) {
        d.formulas << FormulaDef {QStringLiteral("CostAmount"), QStringLiteral("{QtyShipped} * {CostEach}")}
                   << FormulaDef {QStringLiteral("ItemCost"), QStringLiteral("Sum({@CostAmount}, {ItemName})")}
                   << FormulaDef {QStringLiteral("ReportCost"), QStringLiteral("Sum({@CostAmount})")};
        addFormulaColumn(d, QStringLiteral("CostAmount"), QStringLiteral("Cost"), costX, 70);
    }

    Group g;
    g.keyField = QStringLiteral("ItemName");
    g.header.height = 16;
    g.header.objects << layoutObject(QStringLiteral("grpItemName"), ObjectKind::Field, QStringLiteral("ItemName"),
                               QRectF(0, 3, 400, 12), Format::Auto, Align::Left, true);
    g.footer.height = 20;
    g.footer.objects << label(QStringLiteral("lblItemTotal"), QStringLiteral("Item Total:"),
                              QRectF(qtyX - kTotalReach - 130, 3, 124, 12), Align::Right)
                     << wideTotal(QStringLiteral("grpItemQuantity"), QStringLiteral("ItemQuantity"), qtyX, 50, 3,
                                  Format::Decimal2)
                     << wideTotal(QStringLiteral("grpItemAmount"), QStringLiteral("ItemAmount"), amountX, 70, 3, Format::Money);
    if (withCost)
        g.footer.objects << wideTotal(QStringLiteral("grpItemCost"), QStringLiteral("ItemCost"), costX, 70, 3, Format::Money);
    d.groups << g;

    const double width = printableWidth(d);
    d.reportFooter.height = 24;
    d.reportFooter.objects << layoutObject(QStringLiteral("TotalRule"), ObjectKind::Line, QString(), QRectF(0, 3, width, 0))
                           << label(QStringLiteral("lblReportTotal"), QStringLiteral("Report Total:"),
                                    QRectF(qtyX - kTotalReach - 130, 7, 124, 12), Align::Right)
                           << wideTotal(QStringLiteral("ReportQuantity"), QStringLiteral("ReportQuantity"), qtyX, 50, 7,
                                        Format::Decimal2)
                           << wideTotal(QStringLiteral("ReportAmount"), QStringLiteral("ReportAmount"), amountX, 70, 7,
                                        Format::Money);
    if (withCost)
        d.reportFooter.objects << wideTotal(QStringLiteral("ReportCost"), QStringLiteral("ReportCost"), costX, 70, 7,
                                            Format::Money);
    return d;
}

const char* const kOrderSummaryFields =
    "ID:N8 OrderNumber:S51 OrderDate:T8 ShipDate:S51 RequestedShipDate:S51 ETA:S51 Name:S51 BillToPhone1:S51 "
    "BillToContact:S51 Status:S51 Memo:S51 ShipMethod:S51 SalesType:S51 Rep:S51 TotalCost:N8 Subtotal:N8 Freight:N8 "
    "Miscellaneous:N8 Tax:N8 Total:N8";

// The order summaries: orders grouped by customer with the order totals per customer and for
// the report; the detail shows each order once with its lines under it.
ReportDefinition orderSummary(const QString& name, const QString& title, const QString& fields, bool lines)
{
    const QList<ListingColumn> columns {
        column("ID", "Order", 44, Format::Integer, Align::Right), column("OrderNumber", "PO #", 70),
        column("OrderDate", "Date", 60, Format::Date),           column("RequestedShipDate", "Req. Ship", 60, Format::Date),
        column("ShipDate", "Ship Date", 60),                     column("Status", "Status", 80),
        column("Rep", "Sales Rep", 90),                          column("ShipMethod", "Ship Via", 60),
        column("Subtotal", "Subtotal", 64, Format::Money, Align::Right),
        column("Freight", "Freight", 56, Format::Money, Align::Right),
        column("Total", "Total", 70, Format::Money, Align::Right)};
    const QByteArray fieldText = fields.toLatin1();
    ReportDefinition d = listingDefinition(name, title, fieldText.constData(), columns, QPageLayout::Landscape);
    addPeriod(d);
    const double width = printableWidth(d);
    const double totalX = width - 70 - 4;

    Group customer;
    customer.keyField = QStringLiteral("Name");
    customer.header.height = 16;
    customer.header.objects << layoutObject(QStringLiteral("grpCustomer"), ObjectKind::Field, QStringLiteral("Name"),
                                      QRectF(0, 3, 400, 12), Format::Auto, Align::Left, true);
    if (lines) {
        // Each order's columns once, in its own group, with its lines below it. The lines
        // repeat the order's amounts, so this variant totals nothing.
        Group order;
        order.keyField = QStringLiteral("ID");
        order.header = d.detail;
        order.header.kind = SectionKind::GroupHeader;
        order.header.height = 14;
        order.footer.height = 4;
        d.detail = Section(SectionKind::Detail);
        d.detail.height = 12;
        const QList<ListingColumn> lineColumns {
            column("Row", "#", 24, Format::Integer, Align::Right), column("ItemName", "Item", 140),
            column("Description", "Description", 220),           column("Quantity", "Ordered", 56, Format::Decimal2, Align::Right),
            column("Shipped", "Shipped", 56, Format::Decimal2, Align::Right),
            column("PriceEach", "Price Each", 64, Format::Money, Align::Right),
            column("PriceExt", "Extended", 70, Format::Money, Align::Right)};
        double x = 50;
        for (const ListingColumn& c : lineColumns) {
            ReportObject o = layoutObject(QStringLiteral("fld") + c.field, ObjectKind::Field, c.field, QRectF(x, 0, c.width - 6, 12),
                                    c.format, c.align);
            o.style.italic = true;
            d.detail.objects << o;
            ReportObject heading = label(QStringLiteral("hdr") + c.field, c.heading, QRectF(x, 73, c.width - 6, 12), c.align);
            heading.style.italic = true;
            d.pageHeader.objects << heading;
            x += c.width;
        }
        // A second row of headings for the lines, above the rule.
        d.pageHeader.height = listing::kHeaderHeight + 13;
        for (ReportObject& o : d.pageHeader.objects)
            if (o.name == QLatin1String("HeaderRule"))
                o.rect.translate(0, 13);
        d.groups << customer << order;
        return d;
    }
    customer.footer.height = 18;
    customer.footer.objects << label(QStringLiteral("lblCustomerTotal"), QStringLiteral("Customer Total:"),
                                     QRectF(totalX - kTotalReach - 160, 2, 154, 12), Align::Right)
                            << wideTotal(QStringLiteral("grpCustomerTotal"), QStringLiteral("CustomerTotal"), totalX, 70, 2,
                                         Format::Money);
    d.formulas << FormulaDef {QStringLiteral("CustomerTotal"), QStringLiteral("Sum({Total}, {Name})")}
               << FormulaDef {QStringLiteral("ReportTotal"), QStringLiteral("Sum({Total})")};
    d.groups << customer;
    d.reportFooter.height = 24;
    d.reportFooter.objects << layoutObject(QStringLiteral("TotalRule"), ObjectKind::Line, QString(), QRectF(0, 3, width, 0))
                           << label(QStringLiteral("lblReportTotal"), QStringLiteral("Report Total:"),
                                    QRectF(totalX - kTotalReach - 160, 7, 154, 12), Align::Right)
                           << wideTotal(QStringLiteral("ReportTotal"), QStringLiteral("ReportTotal"), totalX, 70, 7,
                                        Format::Money);
    return d;
}

}  // namespace

ReportDefinition crptSalesByItem()
{
    return salesByItem(QStringLiteral("crptSalesByItem"), QStringLiteral("Sales By Item"),
                       "CustomerName:S51 ItemID:N8 ItemName:S51 ItemDescription:S251 QtyShipped:N8 CostEach:N8 CostExt:N8 "
                       "PriceEach:N8 PriceExt:N8 ID:N8 InvoiceDate:T8 Order:N8 ShipmentID:N8",
                       120, true);
}

ReportDefinition crptSalesByItemOnly()
{
    return salesByItem(QStringLiteral("crptSalesByItemOnly"), QStringLiteral("Sales By Item"),
                       "CustomerName:S51 ItemName:S251 ItemDescription:S251 QtyShipped:N8 PriceEach:N8 PriceExt:N8 ID:N8 "
                       "InvoiceDate:T8 Order:N8 ShipmentID:N8",
                       210, false);
}

ReportDefinition crptSalesOrderSummaryReport()
{
    return orderSummary(QStringLiteral("crptSalesOrderSummaryReport"), QStringLiteral("Sales Order Summary"),
                        QString::fromLatin1(kOrderSummaryFields), false);
}

ReportDefinition crptSalesOrderSummaryReportDetail()
{
    return orderSummary(QStringLiteral("crptSalesOrderSummaryReportDetail"), QStringLiteral("Sales Order Summary Detail"),
                        QString::fromLatin1(kOrderSummaryFields) +
                            QStringLiteral(" Row:N8 ItemID:N8 ItemName:S51 Description:S251 Quantity:N8 Shipped:N8 "
                                           "PriceEach:N8 PriceExt:N8 WeightEach:N8 WeightExt:N8 CubesEach:N8 CubesExt:N8"),
                        true);
}

// Twelve month slots side by side after the item's name, each with its heading, the item's
// quantity and the slot's total at the foot of the report. The fields bind by position: the
// month columns fill the slots from the first, whatever their months; the operation labels
// the slots it uses and hides the others. The slots share the width after the name in a
// smaller type, so that a year of six-figure quantities and their totals print whole.
ReportDefinition crptSalesByItemMonthReport()
{
    constexpr double kNameWidth = 114;
    QString fields = QStringLiteral("ID:I4 Name:S51");
    for (int k = 1; k <= 12; ++k)
        fields += QStringLiteral(" 2005-%1:N8").arg(k, 2, 10, QLatin1Char('0'));
    const QByteArray fieldText = fields.toLatin1();
    ReportDefinition d = listingDefinition(QStringLiteral("crptSalesByItemMonthReport"), QStringLiteral("Sales By Item and Month"),
                                           fieldText.constData(), {column("Name", "Item", kNameWidth)}, QPageLayout::Landscape);
    d.minimumColumns = 2;
    addPeriod(d);
    const double width = printableWidth(d);
    d.reportFooter.height = 24;
    d.reportFooter.objects << layoutObject(QStringLiteral("TotalRule"), ObjectKind::Line, QString(), QRectF(0, 3, width, 0))
                           << label(QStringLiteral("lblTotal"), QStringLiteral("Total"), QRectF(0, 7, kNameWidth - 6, 12));
    const double slotWidth = (width - kNameWidth) / 12;
    constexpr double kSlotType = 7;
    for (int k = 1; k <= 12; ++k) {
        const double x = kNameWidth + (k - 1) * slotWidth;
        const int position = k + 1;  // the slot's field: after ID and Name
        ReportObject heading = label(QStringLiteral("hdrMonth%1").arg(k), QString(), QRectF(x, 60, slotWidth - 3, 12),
                                     Align::Right);
        heading.style.size = kSlotType;
        d.pageHeader.objects << heading;
        ReportObject value = layoutObject(QStringLiteral("fldMonth%1").arg(k), ObjectKind::Field, d.fields.at(position).name,
                                    QRectF(x, 0, slotWidth - 3, 12), Format::Decimal2, Align::Right);
        value.fieldPosition = position;
        value.style.size = kSlotType;
        d.detail.objects << value;
        const QString totalName = QStringLiteral("MonthTotal%1").arg(k);
        d.formulas << FormulaDef {totalName, QStringLiteral("Sum({%1})").arg(d.fields.at(position).name)};
        ReportObject sum = total(QStringLiteral("totMonth%1").arg(k), totalName, x, slotWidth + 3, 7, Format::Decimal2);
        sum.style.size = kSlotType;
        d.reportFooter.objects << sum;
    }
    return d;
}

}  // namespace reportengine::definitions
