// The report engine on its own: binding, text objects, suppression, formulas, groups, page
// breaks, barcodes and PDF output, checked on what the engine lays out (no pixels).
#include "reports/ReportTestSupport.h"

#include "reportengine/Formula.h"
#include "reportengine/ListingLayout.h"
#include "reports/ReportFrame.h"
#include "reportengine/ReportInstance.h"
#include "reportengine/ReportPainter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QBuffer>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reportengine;

namespace {

// Sets the horizontal position and leaves the top at 0, so objects made with it line up in one row
// of a section.
ReportObject object(const QString& name, ObjectKind kind, const QString& source, double x = 0, double width = 100)
{
    ReportObject o;
    o.name = name;
    o.kind = kind;
    o.source = source;
    o.rect = QRectF(x, 0, width, 12);
    return o;
}

// Stock per customer line: grouped by customer, with the available quantity, a group total,
// and two formula fields (3 and 4) that hide a row and a whole group.
ReportDefinition stockDefinition()
{
    // The two listing columns become the objects `fldItem` and `fldQuantity` with their headings.
    // Customer and SpokenFor are bound as well, but they are used only by the group and the
    // formulas.
    ReportDefinition d = listingDefinition(QStringLiteral("crptTestStock"), QStringLiteral("Stock"),
                                           "Customer:S51 Item:S51 Quantity:N8 SpokenFor:N8",
                                           {{QStringLiteral("Item"), QStringLiteral("Item"), 100},
                                            {QStringLiteral("Quantity"), QStringLiteral("Qty"), 60}});
    // The order matters: `setFormulaText` finds a formula by its number, counted from 1, so a
    // formula put in before `HideRow` or `HideCustomer` would make the tests change the wrong one.
    d.formulas = {{QStringLiteral("Available"), QStringLiteral("{Quantity} - {SpokenFor}")},
                  {QStringLiteral("CustomerTotal"), QStringLiteral("Sum({Quantity}, {Customer})")},
                  {QStringLiteral("HideRow"), QString()},
                  {QStringLiteral("HideCustomer"), QStringLiteral("false")}};
    d.detail.objects << object(QStringLiteral("fAvailable"), ObjectKind::Formula, QStringLiteral("Available"), 200);
    // `HideRow` starts with an empty text, which hides nothing. A test makes it act by giving it a
    // text.
    d.detail.suppressFormula = QStringLiteral("HideRow");
    Group g;
    g.keyField = QStringLiteral("Customer");
    g.header.height = 14;
    g.header.objects << object(QStringLiteral("grpCustomer"), ObjectKind::Field, QStringLiteral("Customer"));
    g.footer.height = 14;
    g.footer.objects << object(QStringLiteral("grpTotal"), ObjectKind::Formula, QStringLiteral("CustomerTotal"));
    g.suppressFormula = QStringLiteral("HideCustomer");
    d.groups << g;
    d.reportFooter.height = 14;
    d.reportFooter.objects << object(QStringLiteral("grandTotal"), ObjectKind::Formula, QStringLiteral("GrandTotal"));
    // Added at the end as number 5, so that 3 and 4 keep their places. The footer object above can
    // already name it, because names are looked up when the report is laid out.
    d.formulas << FormulaDef {QStringLiteral("GrandTotal"), QStringLiteral("Sum({Quantity})")};
    return d;
}

// The rows are sorted by customer, since a group ends as soon as the key changes. Available comes
// to 3, 0, 0, 0 and 6, and the customer totals to 8, 0 and 7, which makes 15 in all.
QList<Row> stockRows()
{
    return {{QStringLiteral("Acme"), QStringLiteral("Bolt"), 5, 2},
            {QStringLiteral("Acme"), QStringLiteral("Nut"), 3, 3},
            {QStringLiteral("Bell"), QStringLiteral("Gear"), 0, 0},
            {QStringLiteral("Bell"), QStringLiteral("Pin"), 0, 0},
            {QStringLiteral("Cole"), QStringLiteral("Axle"), 7, 1}};
}

// Lists group names, items and totals in the order they are laid out, so one comparison covers
// both what is shown and where. Headings, quantities and the available column are left out to keep
// the expected lists short.
QStringList bodyTexts(const ReportInstance& r)
{
    QStringList out;
    for (const Page& p : r.pages().list)
        for (const DrawOp& op : p.ops)
            if (op.kind == DrawOp::Text && (op.object.startsWith(QLatin1String("grp")) ||
                                            op.object == QLatin1String("fldItem") ||
                                            op.object == QLatin1String("grandTotal")))
                out << op.text;
    return out;
}

}  // namespace

TEST(ReportEngine, BindsRowsByPositionAndRefusesAColumnCountThatDiffers)
{
    ReportInstance r(stockDefinition());
    r.setRows(stockRows());
    ASSERT_EQ(r.rows().size(), 5);
    EXPECT_EQ(r.rows().at(0).at(1).toString(), QStringLiteral("Bolt"));
    // The rows hold plain integers, so the value is converted when it is bound. Formulas and
    // formats can then count on a real for each Number field.
    EXPECT_EQ(r.rows().at(0).at(2).typeId(), QMetaType::Double);  // a Number field holds a real

    try {
        // `EXPECT_THROW` could not look at the message, so the exception is caught here. The text
        // has to name the number of fields, 4.
        r.setRows({{QStringLiteral("Acme"), QStringLiteral("Bolt"), 5}});
        FAIL() << "three columns bound to four fields";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("4"))) << e.message().toStdString();
    }
    EXPECT_EQ(r.rows().size(), 5) << "a refused binding keeps the rows it had";
}

TEST(ReportEngine, GroupsFormOnKeyChangeWithHeadersFootersAndSummaries)
{
    ReportInstance r(stockDefinition());
    r.setRows(stockRows());
    // Each group gives its name, its items and its total, as in 5 + 3 = 8 for Acme. The grand
    // total follows the last group footer: 8 + 0 + 7 = 15.
    EXPECT_EQ(bodyTexts(r), (QStringList {"Acme", "Bolt", "Nut", "8.00", "Bell", "Gear", "Pin", "0.00", "Cole",
                                          "Axle", "7.00", "15.00"}));
}

TEST(ReportEngine, FormulaTextsHideRowsAndWholeGroups)
{
    ReportInstance r(stockDefinition());
    r.setRows(stockRows());
    // The text is set after the rows are bound and takes effect at the next layout. Hiding a row
    // does not take it out of the sums: Acme still totals 8.00 although Nut with its 3 is not
    // printed.
    r.setFormulaText(3, QStringLiteral("if {@Available}=0 then true"));
    EXPECT_EQ(r.formulaText(3), QStringLiteral("if {@Available}=0 then true"));
    // Nut (3 - 3) and the two Bell lines have nothing available; their groups still show.
    EXPECT_EQ(bodyTexts(r),
              (QStringList {"Acme", "Bolt", "8.00", "Bell", "0.00", "Cole", "Axle", "7.00", "15.00"}));

    // Clears the row formula first, so that whatever disappears in the next check is the work of
    // the group formula alone.
    r.setFormulaText(3, QString());
    // Totals are reals, so the text tests for a narrow range around zero and not for equality.
    // Only Bell with 0 falls within it; its header, rows and footer all go, and the grand total
    // stays at 15.
    r.setFormulaText(4, QStringLiteral("if ({@CustomerTotal} >= -0.001) and ({@CustomerTotal} <= 0.001) then true"));
    EXPECT_EQ(bodyTexts(r), (QStringList {"Acme", "Bolt", "Nut", "8.00", "Cole", "Axle", "7.00", "15.00"}));

    // The definition is built anew for each instance, and a text set on `r` must not reach this
    // one.
    ReportInstance fresh(stockDefinition());
    EXPECT_EQ(fresh.formulaText(4), QStringLiteral("false")) << "options change only their own instance";
}

TEST(ReportEngine, TextObjectsSuppressionAndUnknownNames)
{
    ReportInstance r(stockDefinition());
    r.setRows(stockRows());
    // Asking for the page count forces a first layout. The changes after it therefore show that
    // the engine lays out again and does not hand back the old pages.
    const int pagesBefore = r.pages().count();
    r.setText(headerObject::CompanyName, QStringLiteral("Oak Furniture"));
    r.suppress(QStringLiteral("fAvailable"));
    r.suppress(QStringLiteral("Title"));
    EXPECT_EQ(r.pages().count(), pagesBefore);
    const Page& page = r.pages()[0];
    EXPECT_EQ(page.textsOf(headerObject::CompanyName), QStringList {"Oak Furniture"}) << "set after the first layout, still shown";
    EXPECT_TRUE(page.textsOf(QStringLiteral("fAvailable")).isEmpty());
    EXPECT_TRUE(page.textsOf(QStringLiteral("Title")).isEmpty());
    EXPECT_TRUE(r.isSuppressed(QStringLiteral("Title")));

    EXPECT_THROW(r.setText(QStringLiteral("NoSuchText"), QStringLiteral("x")), ReportError);
    EXPECT_THROW(r.setText(QStringLiteral("fldItem"), QStringLiteral("x")), ReportError) << "a field object is no text object";
    EXPECT_THROW(r.suppress(QStringLiteral("NoSuchObject")), ReportError);
    // Formulas are numbered 1 to 5 here, so 0 and 6 are the nearest numbers outside the range.
    EXPECT_THROW(r.setFormulaText(0, QStringLiteral("true")), ReportError);
    EXPECT_THROW(r.setFormulaText(6, QStringLiteral("true")), ReportError);
}

TEST(ReportEngine, AFormulaThatCannotBeReadFailsTheLayoutWithItsText)
{
    ReportInstance r(stockDefinition());
    r.setRows(stockRows());
    // Setting a broken text does not fail by itself. It is read when the report is laid out, so
    // the error comes from `pages()`.
    r.setFormulaText(3, QStringLiteral("if {@Available} = then true"));
    try {
        r.pages();
        FAIL() << "a broken formula was laid out";
    } catch (const ReportError& e) {
        // The message must quote the formula, as that is what lets a user find the faulty one
        // among several.
        EXPECT_TRUE(e.message().contains(QStringLiteral("{@Available} = then"))) << e.message().toStdString();
    }
    // Formula 3 is `HideRow` itself, so working it out would need its own result. The engine has
    // to notice the circle and report it, or the evaluation would never end.
    r.setFormulaText(3, QStringLiteral("{@HideRow}"));
    EXPECT_THROW(r.pages(), ReportError) << "a formula that refers to itself";
    r.setFormulaText(3, QStringLiteral("{NoSuchField} = 1"));
    EXPECT_THROW(r.pages(), ReportError);
}

namespace {

// Stands in for a report row with fixed answers, so formulas can be tested without a definition or
// a layout. The expected results below follow from these numbers.
class RowContext : public FormulaContext {
public:
    QVariant field(const QString& name) const override
    {
        // "Qty" is matched without regard to case, the other names exactly. "Item.Qty" is the same
        // value under a name with a dot, which the parser must pass on in one piece.
        if (name.compare(QLatin1String("Qty"), Qt::CaseInsensitive) == 0 || name == QLatin1String("Item.Qty"))
            return 4.0;
        if (name == QLatin1String("Name"))
            return QStringLiteral("Bolt");
        if (name == QLatin1String("Empty"))
            return QVariant();
        throw ReportError(QStringLiteral("no field"));
    }
    QVariant formula(const QString& name) const override
    {
        // `Half` is 2, and another formula name gives null instead of an error.
        return name == QLatin1String("Half") ? QVariant(2.0) : QVariant();
    }
    QVariant summary(const QString& fn, const QString&, const QString& group) const override
    {
        // The function name is compared in lower case, so the parser has to turn "Sum" into "sum".
        // A sum gives 100 over the whole report and 10 within a group; another function gives 3.
        return fn == QLatin1String("sum") ? (group.isEmpty() ? 100.0 : 10.0) : 3.0;
    }
};

}  // namespace

TEST(ReportFormula, EvaluatesTheFormsReportsUse)
{
    // An `if` without `else` whose condition fails gives the empty value of its `then` kind: an
    // empty text for 'x' and 0 for 5. The arithmetic case is 4 * 2 - 2 / 2 + -1 = 6, and the sums
    // are 10 + 100 + 3 = 113.
    const struct {
        const char* text;
        QVariant expected;
    } cases[] = {
        {"if {@Half}=0 then true", false},
        {"if {@Half}=2 then true", true},
        {"IF {Qty} > 3 THEN \"many\" ELSE \"few\"", QStringLiteral("many")},
        {"if {Qty} > 9 then 'x'", QString()},
        {"if {Qty} > 9 then 5", 0.0},
        {"({Qty} >= -0.001) and ({Qty} <= 0.001)", false},
        {"not ({Qty} <> 4) or false", true},
        {"{Item.Qty} * 2 - {@Half} / 2 + -1", 6.0},
        {"{Name} & \"-\" & {Qty}", QStringLiteral("Bolt-4")},
        {"Sum({Qty}, {Name}) + Sum({Qty}) + Count({Qty})", 113.0},
        {"IsNull({Empty}) and not IsNull({Name})", true},
        {"'it''s'", QStringLiteral("it's")},
    };
    RowContext ctx;
    for (const auto& c : cases) {
        const QVariant v = Formula::parse(QString::fromLatin1(c.text)).evaluate(ctx);
        EXPECT_EQ(v, c.expected) << c.text << " gave " << v.toString().toStdString();
    }
    // All of these must fail while being read, before any value is known: a missing `then`, a
    // missing operand, an unknown function, an open bracket, brace or quote, and an unknown
    // character.
    for (const char* bad : {"if {Qty} > 1", "{Qty} +", "Max({Qty})", "(1", "{Qty", "\"open", "1 ? 2"})
        EXPECT_THROW(Formula::parse(QString::fromLatin1(bad)), ReportError) << bad;
    // This one can be read without error. Only the value Qty = 4 makes the divisor zero, so the
    // error has to come from `evaluate`.
    EXPECT_THROW(Formula::parse(QStringLiteral("1 / ({Qty} - 4)")).evaluate(ctx), ReportError);
}

TEST(ReportEngine, FormatsValues)
{
    // `Auto` goes by the field type: a Number gets thousands separators and two decimals, a date
    // with a time shows only the date, and a Boolean prints as True or False unless `YesNo` is
    // asked for. A null prints as an empty text, even as money.
    const struct {
        QVariant value;
        Format format;
        FieldType type;
        const char* expected;
    } cases[] = {
        {1234.5, Format::Money, FieldType::Number, "$1,234.50"},
        {-12.0, Format::Money, FieldType::Number, "($12.00)"},
        {1234.567, Format::Auto, FieldType::Number, "1,234.57"},
        {7.0, Format::Integer, FieldType::Number, "7"},
        {42, Format::Auto, FieldType::Int32, "42"},
        {true, Format::YesNo, FieldType::Boolean, "Yes"},
        {false, Format::Auto, FieldType::Boolean, "False"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 30)), Format::Auto, FieldType::DateTime, "03/05/2024"},
        {QDate(2024, 12, 31), Format::Date, FieldType::Date, "12/31/2024"},
        {QVariant(), Format::Money, FieldType::Number, ""},
        {QStringLiteral("as is"), Format::Auto, FieldType::String, "as is"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatValue(c.value, c.format, c.type), QString::fromLatin1(c.expected)) << c.expected;
}

TEST(ReportEngine, ManyRowsBreakIntoPagesWithThePageHeaderOnEveryPage)
{
    ReportDefinition d = stockDefinition();
    // Without groups and report footer the body holds nothing but rows of equal height, and only
    // then does the simple division below give the number of rows on a page.
    d.groups.clear();
    d.reportFooter = Section(SectionKind::ReportFooter);
    ReportInstance r(d);
    QList<Row> rows;
    // The numbers are padded to three digits, and each text occurs once, so a lost, repeated or
    // swapped row shows up at its index.
    for (int i = 0; i < 250; ++i)
        rows << Row {QStringLiteral("C"), QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')), i, 0};
    r.setRows(rows);
    r.setText(headerObject::CompanyName, QStringLiteral("Oak Furniture"));

    // Letter portrait: 792 - 2 * 36 margin - footer leaves the body; the header takes its share.
    const double body = 792 - 72 - listing::kFooterHeight - listing::kHeaderHeight;
    // The cast rounds down, as a row is not split between pages. The page count on the next line
    // rounds up: with 40 rows to a page, (250 + 39) / 40 = 7.
    const int perPage = int(body / listing::kRowHeight);
    const int expectedPages = (250 + perPage - 1) / perPage;
    const Pages& pages = r.pages();
    ASSERT_EQ(pages.count(), expectedPages);
    // More than three pages make sure there are pages in the middle, which are neither first nor
    // last.
    ASSERT_GT(pages.count(), 3);

    QStringList items;
    for (int p = 0; p < pages.count(); ++p) {
        EXPECT_EQ(pages[p].textsOf(headerObject::CompanyName), QStringList {"Oak Furniture"}) << "page " << p + 1;
        EXPECT_EQ(pages[p].textsOf(QStringLiteral("Title")), QStringList {"Stock"}) << "page " << p + 1;
        EXPECT_EQ(pages[p].textsOf(QStringLiteral("hdrItem")), QStringList {"Item"}) << "page " << p + 1;
        EXPECT_EQ(pages[p].textsOf(QStringLiteral("PageNumber")),
                  QStringList {QStringLiteral("Page %1 of %2").arg(p + 1).arg(expectedPages)});
        const QStringList onPage = pages[p].textsOf(QStringLiteral("fldItem"));
        // Only the last page may be partly filled. A shorter page before it would mean that the
        // engine broke too early.
        if (p + 1 < pages.count()) {
            EXPECT_EQ(onPage.size(), perPage) << "page " << p + 1;
        }
        items << onPage;
        // The lowest allowed edge is 792 - 36 = 756 points from the top, and it holds for the
        // footer's objects as well as for the rows. The small allowance covers rounding in the
        // sums of heights.
        for (const DrawOp& op : pages[p].ops)
            EXPECT_LE(op.rect.bottom(), 792 - 36 + 0.001) << op.object.toStdString() << " below the margin";
    }
    ASSERT_EQ(items.size(), 250) << "every row once";
    for (int i = 0; i < 250; ++i)
        EXPECT_EQ(items.at(i), QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')));
}

TEST(ReportEngine, AnEmptyReportStillHasItsHeaderPage)
{
    // No rows are set at all, so the layout has to cope without a first row. The page header and
    // the report footer still print, a sum over no rows gives 0.00 and not an empty text, and the
    // page total is 1.
    ReportInstance r(stockDefinition());
    const Pages& pages = r.pages();
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages[0].textsOf(QStringLiteral("Title")), QStringList {"Stock"});
    EXPECT_EQ(pages[0].textsOf(QStringLiteral("grandTotal")), QStringList {"0.00"});
    EXPECT_EQ(pages[0].textsOf(QStringLiteral("PageNumber")), QStringList {"Page 1 of 1"});
}

TEST(ReportEngine, BarcodesAreDrawnAsVectorBars)
{
    ReportDefinition d = stockDefinition();
    ReportObject code = object(QStringLiteral("bcItem"), ObjectKind::Barcode, QStringLiteral("Item"), 300, 120);
    // The barcode box is 30 points high, so the detail section is raised to 32 below to hold it.
    // With its old height the box would reach beyond its row.
    code.rect.setHeight(30);
    d.detail.objects << code;
    d.detail.height = 32;
    ReportInstance r(d);
    r.setRows(stockRows());
    int barcodes = 0;
    for (const DrawOp& op : r.pages()[0].ops) {
        // The page also holds the texts of headings, rows and totals, which carry no bars to
        // check.
        if (op.kind != DrawOp::Barcode)
            continue;
        ++barcodes;
        // An assertion and not an expectation, because the next lines read through `barcode` and
        // must not run when it is empty.
        ASSERT_TRUE(op.barcode);
        EXPECT_GT(op.barcode->bars.size(), 10);
        EXPECT_GT(op.barcode->size.width(), 0);
    }
    // One barcode for each of the five stock rows, all of which fit on the first page.
    EXPECT_EQ(barcodes, 5);

    // Code 128 holds any text; a symbology with rules refuses what breaks them.
    EXPECT_THROW(encodeBarcode(QStringLiteral("ABC"), 13 /* EAN-13: digits only */), ReportError);
    EXPECT_NO_THROW(encodeBarcode(QStringLiteral("Item-42 / x")));
}

TEST(ReportEngine, PdfExportHasOnePdfPagePerReportPage)
{
    ReportDefinition d = stockDefinition();
    d.groups.clear();
    ReportInstance r(d);
    QList<Row> rows;
    for (int i = 0; i < 120; ++i)
        rows << Row {QStringLiteral("C"), QStringLiteral("Item %1").arg(i), i, 0};
    r.setRows(rows);
    // With a single page, an export that wrote only the first page would pass unnoticed.
    ASSERT_GT(r.pages().count(), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stock.pdf"));
    exportPdf(r.pages(), path, QStringLiteral("Stock"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset the
    // search for plain text marks.
    const QString pdf = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(pdf.startsWith(QLatin1String("%PDF")));
    // The page tree in a PDF has the type /Pages. The part at the end of the pattern rules out a
    // following letter, so only the single page objects are counted.
    EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))), r.pages().count());

    // The folder does not exist and opening a file does not create it, so the export must report
    // the failure by an exception.
    EXPECT_THROW(exportPdf(r.pages(), dir.filePath(QStringLiteral("no/such/folder/x.pdf"))), ReportError);
}

TEST(ReportDefinitions, EveryStoredLayoutFitsItsPaperAndShowsOnlyItsOwnFields)
{
    for (const QString& name : definitionNames()) {
        // Adds the report's name to each failure inside the loop, as the checks themselves name
        // only the object.
        SCOPED_TRACE(name.toStdString());
        const ReportDefinition d = createDefinition(name);
        EXPECT_EQ(d.name, name);
        EXPECT_FALSE(d.title.isEmpty());
        const QSizeF paper = d.page.sizePoints();
        // Object positions are measured from the left margin, so they may run from 0 to the paper
        // width less both margins. On Letter portrait with 36-point margins that is 612 - 72 = 540
        // points.
        const double width = paper.width() - 2 * d.page.margin;
        for (const Section* s : d.sections()) {
            for (const ReportObject& o : s->objects) {
                EXPECT_GE(o.rect.left(), 0.0) << o.name.toStdString();
                EXPECT_LE(o.rect.right(), width + 0.001) << o.name.toStdString();
                // An object that reaches below its section would overlap the next row or section.
                EXPECT_LE(o.rect.bottom(), s->height + 0.001) << o.name.toStdString();
                if (o.kind == ObjectKind::Field) {
                    // `fieldIndex` is negative for an unknown name. Only objects of kind `Field`
                    // are looked up, because for other kinds the source may be a fixed text or the
                    // name of a formula.
                    EXPECT_GE(d.fieldIndex(o.source), 0) << o.name.toStdString();
                }
            }
        }
        // Laid out without rows, every definition gives its one header page.
        EXPECT_EQ(ReportInstance(d).pages().count(), 1);
    }
    EXPECT_THROW(createDefinition(QStringLiteral("crptNoSuchReport")), ReportError);
}

TEST(ReportDefinitions, FixedTextsAreWrittenWholeInTheReportFont)
{
    // Text widths depend on the font. With a substitute font the measurements would say nothing
    // about the printed report, so the test is skipped and does not fail.
    if (!reportFontFamily().startsWith(QLatin1String("DejaVu")))
        GTEST_SKIP() << "the report font is not installed";
    // Measured on the device of the PDF export.
    QBuffer file;
    // The PDF writer needs an open device, and a buffer in memory saves a file on disk.
    file.open(QIODevice::WriteOnly);
    QPdfWriter page(&file);
    page.setResolution(600);
    // At 600 dots per inch a point is 600 / 72 = 8.33 pixels. The metrics come in device pixels
    // and the boxes in points, so a width of 1000 pixels counts as 120 points.
    const double pixelsPerPoint = 600.0 / 72.0;
    for (const QString& name : definitionNames()) {
        const ReportDefinition d = createDefinition(name);
        for (const Section* s : d.sections()) {
            for (const ReportObject& o : s->objects) {
                if (o.kind != ObjectKind::Text || o.source.isEmpty())
                    continue;
                QFont font(reportFontFamily());
                font.setPointSizeF(o.style.size);
                font.setBold(o.style.bold);
                font.setItalic(o.style.italic);
                // The writer is passed as the paint device so that the widths follow its
                // resolution. Without it the metrics would be those of the screen.
                const QFontMetricsF metrics(font, &page);
                EXPECT_LE(metrics.horizontalAdvance(o.source) / pixelsPerPoint, o.rect.width())
                    << name.toStdString() << ": \"" << o.source.toStdString() << "\" is cut";
            }
        }
    }
}

namespace {

// A whole number that does not fit its field's declared size is an error, never a wrapped value.
TEST(Engine, AWholeNumberThatDoesNotFitItsFieldIsAnError)
{
    ReportDefinition d = listingDefinition(QStringLiteral("crptTestCounts"), QStringLiteral("Counts"),
                                           "Name:S51 Count:I4 Small:I2",
                                           {{QStringLiteral("Name"), QStringLiteral("Name"), 100},
                                            {QStringLiteral("Count"), QStringLiteral("Count"), 60},
                                            {QStringLiteral("Small"), QStringLiteral("Small"), 60}});
    ReportInstance r(d);
    // The largest and smallest values of both sizes must pass, so the check does not refuse one
    // value too many. They come in as wider integers, as a database may deliver them.
    r.setRows({{QStringLiteral("fits"), qint64(2147483647), 32767}, {QStringLiteral("low"), qint64(-2147483648LL), -32768}});
    EXPECT_EQ(r.rows().at(0).at(1).toInt(), 2147483647);
    // Each row has one value that is one too large. Cut to its field's size, 2147483648 would turn
    // into -2147483648 and 32768 into -32768.
    for (const Row& row : QList<Row> {{QStringLiteral("big"), qint64(2147483648LL), 1}, {QStringLiteral("small"), 1, 32768}}) {
        try {
            r.setRows({row});
            // `ADD_FAILURE` records the failure and goes on, so the second row is tried even if
            // the first was wrongly accepted. `FAIL` would leave the test here.
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("does not fit"))) << qPrintable(e.message());
        }
    }
}

// A formula nested beyond the limit is refused with a message, not a crashed stack.
TEST(Engine, AFormulaNestedTooDeepIsRefused)
{
    // The four texts nest in different ways: brackets, minus signs, `not`, and an `if` within the
    // `then` part of another. Each way needs its own count of levels, or a long input would use up
    // the stack.
    const QString deep = QString(5000, u'(') + QStringLiteral("1") + QString(5000, u')');
    const QString negations = QString(5000, u'-') + QStringLiteral("1");
    const QString nots = QStringLiteral("not ").repeated(100000) + QStringLiteral("true");
    const QString ifs = QStringLiteral("if true then ").repeated(5000) + QStringLiteral("1");
    for (const QString& text : {deep, negations, nots, ifs}) {
        try {
            Formula::parse(text);
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& e) {
            // Only the end of the message is printed on failure, since a message that quotes such
            // a formula could run to many thousands of characters.
            EXPECT_TRUE(e.message().contains(QStringLiteral("nested more than"))) << qPrintable(e.message().right(80));
        }
    }
    // Fifty levels must still be accepted, so the limit may not be drawn too tight for ordinary
    // formulas.
    EXPECT_NO_THROW(Formula::parse(QString(50, u'(') + QStringLiteral("1") + QString(50, u')')));
    // An odd number of negations turns true into false, which shows that all 51 are carried out
    // and none is dropped.
    EXPECT_EQ(Formula::parse(QStringLiteral("not ").repeated(51) + QStringLiteral("true")).evaluate(RowContext()), false);
}

// A long chain of one operator is worked out left to right without a level of the stack for
// each term, with the results the nested form gives.
TEST(Engine, ALongChainOfOneOperatorIsWorkedOutInTurn)
{
    const int terms = 200000;
    const RowContext ctx;
    // Builds the term 200000 times with the operator between, so there is one operator fewer than
    // terms.
    const auto chain = [terms](const char* term, const char* op) {
        QString text = QLatin1String(term);
        text.reserve(terms * 8);
        for (int i = 1; i < terms; ++i)
            text += QLatin1String(op) + QLatin1String(term);
        return text;
    };
    EXPECT_EQ(Formula::parse(chain("1", "+")).evaluate(ctx), double(terms));
    // Taken from the left, the first 4 loses 4 for each of the other 199999 terms, which gives
    // -799992. Worked out from the right, the terms would cancel in pairs and give 0, so this case
    // fixes the direction.
    EXPECT_EQ(Formula::parse(chain("{Qty}", " - ")).evaluate(ctx), 4.0 - 4.0 * (terms - 1));
    EXPECT_EQ(Formula::parse(chain("1", "*")).evaluate(ctx), 1.0);
    EXPECT_EQ(Formula::parse(chain("true", " and ")).evaluate(ctx), true);
    EXPECT_EQ(Formula::parse(chain("false", " or ")).evaluate(ctx), false);
    // Each term adds one letter, so the length of the joined text shows that no term was lost.
    EXPECT_EQ(Formula::parse(chain("'a'", "&")).evaluate(ctx).toString().size(), terms);
    // Mixed operators of one level keep their order; each level still binds as before.
    const struct {
        const char* text;
        QVariant expected;
    } cases[] = {
        {"10 - 4 - 3", 3.0},
        {"2 - 3 + 4 & 'x'", QStringLiteral("3x")},
        {"'x' & 1 + 2", QStringLiteral("x12")},
        {"1 + 2 * 3 - 8 / 4 / 2", 6.0},
        {"{Name} + 1 + 2", QStringLiteral("Bolt12")},
        {"1 + 2 + {Name}", QStringLiteral("3Bolt")},
        {"false and 1 / 0", false},
        {"true or 1 / 0", true},
        {"1 and 2 and 3", true},
        {"{Qty}", 4.0},
        {"{Qty} and true", true},
        {"0 or false or 0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formula::parse(QString::fromLatin1(c.text)).evaluate(ctx), c.expected) << c.text;
}

}  // namespace
