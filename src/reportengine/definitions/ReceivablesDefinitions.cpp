// The receivables layouts: one statement per customer, each on its own pages with its own
// page count, hidden by formula 5 where it is true; the open invoices by customer with the
// balance still owed.
#include "reportengine/DocumentLayout.h"
#include "reportengine/ListingLayout.h"
#include "reportengine/CompanyHeader.h"
#include "reportengine/definitions/Definitions.h"

namespace reportengine::definitions {

namespace {

// The font size is set on the finished object's style, after layoutObject has filled in the rest.
// Calls that leave the size out get 8; the statement heading and the customer name pass their own.
ReportObject item(const QString& name, ObjectKind kind, const QString& source, const QRectF& rect, Format format = Format::Auto,
                  Align align = Align::Left, bool bold = false, double size = 8)
{
    ReportObject o = layoutObject(name, kind, source, rect, format, align, bold);
    o.style.size = size;
    return o;
}

// Fixed text is bold unless the call says otherwise, the reverse of item, so the address lines and
// the "(continued)" note pass false. An empty value gives an object that has a name and a place
// but no text yet, as for the period.
ReportObject text(const QString& name, const QString& value, const QRectF& rect, Align align = Align::Left, bool bold = true,
                  double size = 8)
{
    return item(name, ObjectKind::Text, value, rect, Format::Auto, align, bold, size);
}

}  // namespace

// Each row carries the customer's address and opening amounts beside the invoice's own data, so
// the group header can show the former as plain fields while the detail band prints the latter.
// Formulas and objects refer to fields by name; a renamed field has to change in the field list,
// the formulas, the column table and the group together.
ReportDefinition crptCustomerStatements()
{
    ReportDefinition d;
    d.name = QStringLiteral("crptCustomerStatements");
    d.title = QStringLiteral("Customer Statements");
    d.fields = fieldList("BeginInvoiced:N8 BeginPaid:N8 Customer:S101 Address1:S101 Address2:S101 City:S101 State:S101 "
                         "Zip:S101 Phone:S101 Contact:S101 ID:S101 OrderNumber:S101 Date:T8 Due:T8 Term:S101 Total:N8 "
                         "Memo:S256");
    // The opening amounts are read from a row, not summed, while Total is summed over the
    // customer's rows: BeginInvoiced 500, BeginPaid 200 and rows of 100 and 50 give a
    // BalanceForward of 300 and an EndingBalance of 450. CityLine gives "Reno, NV  89501" in full,
    // "Reno  89501" without a state and "89501" for a zip alone. HideStatement is the constant
    // false, so as defined here it hides no statement.
    d.formulas = {{QStringLiteral("BalanceForward"), QStringLiteral("{BeginInvoiced} - {BeginPaid}")},
                  {QStringLiteral("EndingBalance"), QStringLiteral("{@BalanceForward} + Sum({Total}, {Customer})")},
                  {QStringLiteral("PeriodTotal"), QStringLiteral("Sum({Total}, {Customer})")},
                  // "City, ST  Zip", each separator only between parts that are there.
                  {QStringLiteral("CityLine"), QStringLiteral("{City} & (if {City} <> \"\" and {State} <> \"\" then \", \") & "
                                                              "{State} & (if {City} & {State} <> \"\" and {Zip} <> \"\" "
                                                              "then \"  \") & {Zip}")},
                  {QStringLiteral("HideStatement"), QStringLiteral("false")}};
    // The width between the margins. Objects at the right edge are placed back from it and so
    // follow a change of page or margin; the column widths further down are fixed and add up to
    // 540.
    const double width = d.page.sizePoints().width() - 2 * d.page.margin;

    Section& ph = d.pageHeader;
    // Kept in a variable because its text and style are needed again below, to work out how much
    // room the company's identity has beside it.
    const ReportObject heading = text(QStringLiteral("Heading"), QStringLiteral("STATEMENT"),
                                      QRectF(width - 260, 0, 260, document::kHeadingHeight), Align::Right, true, 16);
    ph.objects << heading << text(headerObject::Period, QString(), QRectF(width - 260, 22, 260, 12), Align::Right);
    // The company's logo and name, then the lines of the statement header.
    double y = 0;
    ph.objects << document::companyIdentity(260, y, document::roomBesideHeading(width, heading.source, heading.style));
    // These lines hold no text in the definition, only a name, a place and a style. Each is placed
    // 11 below the one before, so five of them leave y at 55.
    for (const QString& name : {headerObject::CompanyAddress1, headerObject::CompanyCityLine, headerObject::CompanyPhoneFax, headerObject::CompanyWebsite,
                                headerObject::CompanyEmail}) {
        ph.objects << text(name, QString(), QRectF(0, y, 260, 11), Align::Left, false);
        y += 11;
    }
    // The column headings under the company block.
    const double headings = qMax(76.0, y + 10);
    // With y at 55, y + 10 is 65 and the minimum of 76 wins, making the header 92 high. A seventh
    // address line would give 87 and move the headings, the rule and the height down together. The
    // 16 covers the 12 of heading text and the rule 13 below its top.
    ph.height = headings + 16;
    // Each entry gives field, caption, width and alignment. Heading and detail cell are both built
    // from it, which keeps them lined up when a column is added, moved or resized.
    const QList<std::tuple<const char*, const char*, double, Align>> columns {
        {"Date", "Date", 64, Align::Left},   {"ID", "Invoice", 56, Align::Left}, {"OrderNumber", "PO #", 70, Align::Left},
        {"Due", "Due", 64, Align::Left},     {"Term", "Terms", 80, Align::Left}, {"Memo", "Memo", 130, Align::Left},
        {"Total", "Amount", 76, Align::Right}};
    double x = 0;
    // Inside the loop, heading is the column's caption and hides the STATEMENT object of the same
    // name. Cells are 6 narrower than their column, which keeps a gap to the next one: Date takes
    // 0 to 58 and ID starts at 64.
    for (const auto& [field, heading, w, align] : columns) {
        ph.objects << text(QStringLiteral("hdr") + QLatin1String(field), QLatin1String(heading), QRectF(x, headings, w - 6, 12),
                           align);
        // Only the amount and the two dates need a format of their own. ID and OrderNumber are
        // declared like the other texts, so they stay on Auto.
        const Format format = QLatin1String(field) == QLatin1String("Total") ? Format::Money
                              : QLatin1String(field) == QLatin1String("Date") || QLatin1String(field) == QLatin1String("Due")
                                  ? Format::Date
                                  : Format::Auto;
        d.detail.objects << item(QStringLiteral("fld") + QLatin1String(field), ObjectKind::Field, QLatin1String(field),
                                 QRectF(x, 0, w - 6, 12), format, align);
        x += w;
    }
    ph.objects << item(QStringLiteral("HeaderRule"), ObjectKind::Line, QString(), QRectF(0, headings + 13, width, 0));
    d.detail.height = 12;

    Group g;
    // The sums in PeriodTotal and EndingBalance are taken over {Customer}, so this key and those
    // formulas have to change together, or the ending balance no longer covers the rows of its
    // statement.
    g.keyField = QStringLiteral("Customer");
    g.newPageBefore = true;
    g.ownPageNumbers = true;
    g.suppressFormula = QStringLiteral("HideStatement");
    // The lowest row, the balance forward, starts at 62 and is 12 high, so it ends at 74 within
    // the 78. An address row added above it means moving that row and raising the height.
    g.header.height = 78;
    g.header.objects << item(QStringLiteral("grpCustomer"), ObjectKind::Field, QStringLiteral("Customer"), QRectF(0, 4, 300, 13),
                             Format::Auto, Align::Left, true, 10)
                     << item(QStringLiteral("grpAddress1"), ObjectKind::Field, QStringLiteral("Address1"), QRectF(0, 17, 300, 11))
                     << item(QStringLiteral("grpAddress2"), ObjectKind::Field, QStringLiteral("Address2"), QRectF(0, 28, 300, 11))
                     << item(QStringLiteral("grpCityLine"), ObjectKind::Formula, QStringLiteral("CityLine"), QRectF(0, 39, 300, 11))
                     << item(QStringLiteral("grpContact"), ObjectKind::Field, QStringLiteral("Contact"), QRectF(0, 50, 300, 11))
                     << text(QStringLiteral("lblBalanceForward"), QStringLiteral("Balance Forward:"),
                             QRectF(width - 230, 62, 140, 12), Align::Right)
                     << item(QStringLiteral("grpBalanceForward"), ObjectKind::Formula, QStringLiteral("BalanceForward"),
                             QRectF(width - 86, 62, 86, 12), Format::Money, Align::Right, true);
    // The pages after a statement's first name its customer too.
    g.continuedHeader.height = 18;
    g.continuedHeader.objects << item(QStringLiteral("grpCustomerContinued"), ObjectKind::Field, QStringLiteral("Customer"),
                                      QRectF(0, 2, 300, 13), Format::Auto, Align::Left, true, 10)
                              << text(QStringLiteral("lblContinued"), QStringLiteral("(continued)"), QRectF(304, 3, 100, 12),
                                      Align::Left, false);
    // The amount has the same offset from the right edge as the balance forward in the header, so
    // the two balances stand in one column.
    g.footer.height = 24;
    g.footer.objects << item(QStringLiteral("FooterRule"), ObjectKind::Line, QString(), QRectF(0, 3, width, 0))
                     << text(QStringLiteral("lblEndingBalance"), QStringLiteral("Ending Balance:"),
                             QRectF(width - 230, 8, 140, 12), Align::Right)
                     << item(QStringLiteral("grpEndingBalance"), ObjectKind::Formula, QStringLiteral("EndingBalance"),
                             QRectF(width - 86, 8, 86, 12), Format::Money, Align::Right, true);
    d.groups << g;

    d.pageFooter.height = 20;
    d.pageFooter.objects << item(QStringLiteral("PrintDate"), ObjectKind::PrintDate, QString(), QRectF(0, 6, 150, 12))
                         << item(QStringLiteral("PageNumber"), ObjectKind::PageNumber, QString(), QRectF(width - 150, 6, 150, 12),
                                 Format::Auto, Align::Right);
    return d;
}

ReportDefinition crptOpenInvoices()
{
    // The seven column widths add up to 468, which is where the Open column is added by hand
    // below. Changing a width here means moving that column, its heading and both totals as well.
    ReportDefinition d = listingDefinition(
        QStringLiteral("crptOpenInvoices"), QStringLiteral("Open Invoices"),
        "CustomerName:S51 CustomerID:N8 ID:N8 OrderNumber:S51 InvoiceDate:T8 DueDate:T8 TermsName:S51 Total:N8 "
        "MemoField:S256 Paid:N8",
        {{QStringLiteral("ID"), QStringLiteral("Invoice"), 50, Format::Integer, Align::Right},
         {QStringLiteral("OrderNumber"), QStringLiteral("PO #"), 80},
         {QStringLiteral("InvoiceDate"), QStringLiteral("Date"), 64, Format::Date},
         {QStringLiteral("DueDate"), QStringLiteral("Due"), 64, Format::Date},
         {QStringLiteral("TermsName"), QStringLiteral("Terms"), 70},
         {QStringLiteral("Total"), QStringLiteral("Total"), 70, Format::Money, Align::Right},
         {QStringLiteral("Paid"), QStringLiteral("Paid"), 70, Format::Money, Align::Right}});
    // Only the invoices with something still owed, by customer, with customer and report totals.
    d.formulas = {{QStringLiteral("Open"), QStringLiteral("{Total} - {Paid}")},
                  {QStringLiteral("Settled"), QStringLiteral("({Total} - {Paid} >= -0.001) and ({Total} - {Paid} <= 0.001)")},
                  {QStringLiteral("CustomerOpen"), QStringLiteral("Sum({@Open}, {CustomerID})")},
                  {QStringLiteral("ReportOpen"), QStringLiteral("Sum({@Open})")},
                  {QStringLiteral("Unsettled"), QStringLiteral("if {@Settled} then 0 else 1")},
                  {QStringLiteral("NothingOpen"), QStringLiteral("Sum({@Unsettled}, {CustomerID}) = 0")}};
    // Settled allows 0.001 either way, so a rounding remainder does not keep a paid invoice on the
    // list. An overpaid one, say Total 100 and Paid 120, gives -20 and is still printed. The sums
    // of Open need no such test, since a settled row adds at most 0.001 to them.
    d.detail.suppressFormula = QStringLiteral("Settled");
    d.detail.objects << item(QStringLiteral("fldOpen"), ObjectKind::Formula, QStringLiteral("Open"), QRectF(468, 0, 70, 12),
                             Format::Money, Align::Right);
    d.pageHeader.objects << text(QStringLiteral("hdrOpen"), QStringLiteral("Open"), QRectF(468, 60, 70, 12), Align::Right)
                         << text(QStringLiteral("lblAsOf"), QStringLiteral("As Of:"), QRectF(300, 22, 130, 14), Align::Right)
                         << text(QStringLiteral("AsOf"), QString(), QRectF(434, 22, 106, 14), Align::Right, true, 11);
    // A customer whose invoices are all settled has no heading and no total (one whose open
    // amounts only cancel out keeps them).
    Group g;
    // Grouping goes by the ID while the heading shows the name, so customers who share a name keep
    // separate totals. CustomerOpen and NothingOpen sum over the same field and have to follow any
    // change of key.
    g.keyField = QStringLiteral("CustomerID");
    // The test counts unsettled rows instead of looking at the balance. Open amounts of 50 and -50
    // add up to 0, but Unsettled adds up to 2, so the group still prints; only a count of 0 hides
    // it.
    g.suppressFormula = QStringLiteral("NothingOpen");
    g.header.height = 16;
    g.header.objects << item(QStringLiteral("grpCustomer"), ObjectKind::Field, QStringLiteral("CustomerName"),
                             QRectF(0, 3, 300, 12), Format::Auto, Align::Left, true);
    g.footer.height = 18;
    g.footer.objects << text(QStringLiteral("lblCustomerOpen"), QStringLiteral("Customer Total:"), QRectF(300, 2, 160, 12),
                             Align::Right)
                     << item(QStringLiteral("grpCustomerOpen"), ObjectKind::Formula, QStringLiteral("CustomerOpen"),
                             QRectF(468, 2, 70, 12), Format::Money, Align::Right, true);
    d.groups << g;
    d.reportFooter.height = 20;
    // ReportOpen sums without a group field and so covers the whole report. It is placed at 468
    // like the customer totals and the Open column above it.
    d.reportFooter.objects << text(QStringLiteral("lblReportOpen"), QStringLiteral("Report Total:"), QRectF(300, 4, 160, 12),
                                   Align::Right)
                           << item(QStringLiteral("ReportOpen"), ObjectKind::Formula, QStringLiteral("ReportOpen"),
                                   QRectF(468, 4, 70, 12), Format::Money, Align::Right, true);
    return d;
}

}  // namespace reportengine::definitions
