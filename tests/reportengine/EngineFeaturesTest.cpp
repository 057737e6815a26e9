// What the documents and later reports ask of the engine: fewer columns than fields, built
// rows, fields by position, growing text, group pages and page counts, formula totals,
// pictures by file name, paper of any size, label grids; and of the frame: the work-table
// step, the pointer option, lists of IDs and the run's result.
#include "reports/ReportDbTest.h"

#include "reportengine/ListingLayout.h"
#include "reports/ReportFrame.h"
#include "reportengine/ReportInstance.h"
#include "reportengine/ReportPainter.h"
#include "reports/Reports.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace reportengine;
using namespace reporttest;

namespace {

// The box starts at the left edge of its section and is 12 points high, so a test sets only `y`
// and the width. Positions on the page come out as margin plus section top plus `y`.
ReportObject item(const QString& name, ObjectKind kind, const QString& source, double y = 0, double width = 200)
{
    ReportObject o;
    o.name = name;
    o.kind = kind;
    o.source = source;
    o.rect = QRectF(0, y, width, 12);
    return o;
}

// Gives a definition with fields and a 12-point detail section that has no objects yet. A test
// adds just the sections it looks at, which keeps the expected positions and page counts easy to
// work out by hand.
ReportDefinition bare(const char* fields)
{
    ReportDefinition d;
    d.name = QStringLiteral("crptTest");
    d.title = QStringLiteral("Test");
    d.fields = fieldList(fields);
    d.detail.height = 12;
    return d;
}

// Gathers the drawing operations of one object over all pages, in page order and then drawing
// order. Unlike `textsOf`, which gives only the texts of one page, this keeps the rectangles,
// styles and images.
QList<DrawOp> opsOf(const Pages& pages, const QString& object)
{
    QList<DrawOp> out;
    for (const Page& p : pages.list)
        for (const DrawOp& op : p.ops)
            if (op.object == object)
                out << op;
    return out;
}

// Returns the zero-based index of the first page on which the object shows exactly this text, or
// -1 if no page does. `contains` on a string list compares whole entries, so "Item 5" does not
// match "Item 59".
int pageOf(const Pages& pages, const QString& object, const QString& text)
{
    for (int i = 0; i < pages.count(); ++i)
        if (pages[i].textsOf(object).contains(text))
            return i;
    return -1;
}

}  // namespace

TEST(ReportEngineFeatures, FewerColumnsOnlyWhereDeclaredAndBuiltRowsByName)
{
    ReportDefinition d = bare("A:S51 B:N8 C:N8 D:N8");
    {
        // Without `minimumColumns` the number of columns must equal the number of fields, so two
        // values for four fields are refused.
        ReportInstance strict(d);
        EXPECT_THROW(strict.setRows({{QStringLiteral("x"), 1}}), ReportError) << "a mismatch stays an error";
    }
    // From here two to four columns are accepted. The instance gets the definition when it is
    // constructed, so the minimum has to be set before that.
    d.minimumColumns = 2;
    ReportInstance r(d);
    // Three values for four fields: the row is filled up to the full four, so code that reads a
    // field by its index never runs past the end of a short row.
    r.setRows({{QStringLiteral("x"), 1, 2}});
    ASSERT_EQ(r.rows().size(), 1);
    EXPECT_EQ(r.rows()[0].size(), 4);
    EXPECT_TRUE(r.rows()[0][3].isNull()) << "the trailing field is empty";
    EXPECT_THROW(r.setRows({{QStringLiteral("x")}}), ReportError) << "fewer than declared";
    EXPECT_THROW(r.setRows({{1, 2, 3, 4, 5}}), ReportError) << "more than the fields";

    // This overload also takes the column names and compares them with the field names place by
    // place. The lower-case "a" matches field A, so case does not count.
    r.setRows({QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("C")}, {{QStringLiteral("y"), 5, 6}});
    EXPECT_EQ(r.rows()[0][0].toString(), QStringLiteral("y"));
    // Two columns would satisfy the minimum, but the second is named C where field B stands. Bound
    // by position alone, the 5 would silently appear as B.
    EXPECT_THROW(r.setRows({QStringLiteral("A"), QStringLiteral("C")}, {{QStringLiteral("y"), 5}}), ReportError)
        << "a column under another field's name";
    // Both names are right here; it is the row that has three values under two names, so the third
    // value belongs to no named column.
    EXPECT_THROW(r.setRows({QStringLiteral("A"), QStringLiteral("B")}, {{QStringLiteral("y"), 5, 6}}), ReportError)
        << "a row longer than its names";
}

TEST(ReportEngineFeatures, TwoFieldsOfOneNameEachShowTheirOwnColumn)
{
    // The Number field between the two puts the second Status at position 2. An off-by-one in the
    // position would then show the row number instead of a status.
    ReportDefinition d = bare("Status:S51 Row:N8 Status:S51");
    ReportObject first = item(QStringLiteral("fldOrderStatus"), ObjectKind::Field, QStringLiteral("Status"));
    // `fieldPosition` is a zero-based index into the fields and decides between them here, since
    // `source` is "Status" for both objects and cannot tell them apart.
    first.fieldPosition = 0;
    ReportObject second = item(QStringLiteral("fldLineStatus"), ObjectKind::Field, QStringLiteral("Status"));
    second.fieldPosition = 2;
    d.detail.objects << first << second;
    ReportInstance r(d);
    r.setRows({{QStringLiteral("Open"), 1, QStringLiteral("Entered")}});
    EXPECT_EQ(r.pages()[0].textsOf(QStringLiteral("fldOrderStatus")), QStringList {"Open"});
    EXPECT_EQ(r.pages()[0].textsOf(QStringLiteral("fldLineStatus")), QStringList {"Entered"});
}

TEST(ReportEngineFeatures, AWrappedTextPushesTheNextRowDownAndThePagesFollow)
{
    ReportDefinition d = bare("Name:S51 Description:S251");
    // The section is 14 points high and its objects 12, so each row has 2 points to spare below
    // its last line. The expected row distance further down counts on this.
    d.detail.height = 14;
    ReportObject name = item(QStringLiteral("fldName"), ObjectKind::Field, QStringLiteral("Name"), 0, 80);
    ReportObject description = item(QStringLiteral("fldDescription"), ObjectKind::Field, QStringLiteral("Description"), 0, 120);
    // `moveLeft` shifts the box and keeps its width, so the description spans 100 to 220 points
    // and stays clear of the name, which ends at 80.
    description.rect.moveLeft(100);
    description.canGrow = true;
    d.detail.objects << name << description;

    const QString longText = QStringLiteral("A solid oak dining table with turned legs, a hand-rubbed oil finish, "
                                            "two leaves that extend it to seat ten, and brass fittings throughout.");
    ReportInstance r(d);
    r.setRows({{QStringLiteral("Table"), longText}, {QStringLiteral("Chair"), QStringLiteral("Short")}});
    const Pages& pages = r.pages();
    // Each wrapped line is a drawing operation of its own, so the list holds the lines of the long
    // text followed by the single line of the second row.
    const QList<DrawOp> lines = opsOf(pages, QStringLiteral("fldDescription"));
    ASSERT_GT(lines.size(), 3) << "the description wraps";
    QStringList words;
    // The loop stops before the last entry, which is the chair's "Short" and not part of the long
    // text.
    for (int i = 0; i < lines.size() - 1; ++i) {
        words << lines[i].text;
        // Rectangles on a page include the page margin while those in the definition do not, so
        // the margin is added to the right edge of the box, 100 + 120. The 0.01 allows for
        // rounding.
        EXPECT_LE(lines[i].rect.right(), 100 + 120 + d.page.margin + 0.01);
    }
    // Joining the lines with single spaces must give back the original text, which shows that the
    // wrap breaks only at spaces and drops or repeats no word.
    EXPECT_EQ(words.join(QLatin1Char(' ')), longText) << "printed whole";
    EXPECT_EQ(lines.last().text, QStringLiteral("Short"));
    // The wrapped line measures within the box in the report font.
    for (const DrawOp& line : lines)
        EXPECT_EQ(wrapText(line.text, line.style, 120).size(), 1) << line.text.toStdString();

    const QList<DrawOp> names = opsOf(pages, QStringLiteral("fldName"));
    ASSERT_EQ(names.size(), 2);
    const int descLines = int(lines.size()) - 1;  // the chair's one line is the last
    // The first line fits the section's 14 points and each further line adds 12. With four lines
    // the next row would start 14 + 3 * 12 = 50 points lower.
    EXPECT_DOUBLE_EQ(names[1].rect.top() - names[0].rect.top(), 14 + (descLines - 1) * 12.0)
        << "the next row starts below the last line";

    // Enough such rows need more pages than the same rows without wrapping.
    QList<Row> many;
    for (int i = 0; i < 60; ++i)
        many << Row {QStringLiteral("Item %1").arg(i), longText};
    // The count is kept as a number because it is compared with the flat report below. `pages` was
    // taken for the two earlier rows and is not read again after this change of rows.
    r.setRows(many);
    const int grown = r.pages().count();
    // A copy of the definition with growing turned off serves as the baseline. Its 60 rows of 14
    // points need 840 points, which come to two pages.
    ReportDefinition flat = d;
    flat.detail.objects[1].canGrow = false;
    ReportInstance f(flat);
    f.setRows(many);
    EXPECT_EQ(f.pages().count(), 2);
    const double rowHeight = 14 + (descLines - 1) * 12.0;
    // The cast cuts off the fraction because a row that does not fit whole goes to the next page.
    const int perPage = int((d.page.sizePoints().height() - 2 * d.page.margin) / rowHeight);
    // Integer division that rounds up. With 14 rows to a page, (60 + 13) / 14 = 5 pages, the last
    // holding only 4 rows.
    EXPECT_EQ(grown, (60 + perPage - 1) / perPage);
    EXPECT_EQ(pageOf(r.pages(), QStringLiteral("fldName"), QStringLiteral("Item 59")), grown - 1);
}

TEST(ReportEngineFeatures, GroupsOnNewPagesWithTheirOwnPageCountAndHiddenGroupsLeaveNoTrace)
{
    ReportDefinition d = bare("Customer:S51 Amount:N8");
    d.pageHeader.height = 14;
    // The page header shows a field, so its text depends on which row the page takes it from. On
    // the last page that must be a Cole row, not the hidden Bell row just before it.
    d.pageHeader.objects << item(QStringLiteral("phCustomer"), ObjectKind::Field, QStringLiteral("Customer"));
    d.pageFooter.height = 14;
    d.pageFooter.objects << item(QStringLiteral("PageNumber"), ObjectKind::PageNumber, QString());
    d.detail.objects << item(QStringLiteral("fldAmount"), ObjectKind::Field, QStringLiteral("Amount"));
    // `TwiceTotal` sums another formula over the rows of one customer, so the engine has to work
    // out `Twice` for each row of the group. `Hide` is true only for Bell.
    d.formulas = {{QStringLiteral("Twice"), QStringLiteral("{Amount} * 2")},
                  {QStringLiteral("TwiceTotal"), QStringLiteral("Sum({@Twice}, {Customer})")},
                  {QStringLiteral("Hide"), QStringLiteral("{Customer} = \"Bell\"")}};
    Group g;
    g.keyField = QStringLiteral("Customer");
    g.newPageBefore = true;
    g.ownPageNumbers = true;
    // The value is the name of a formula in `d.formulas`, not the formula's text.
    g.suppressFormula = QStringLiteral("Hide");
    g.header.height = 12;
    g.header.objects << item(QStringLiteral("grpName"), ObjectKind::Field, QStringLiteral("Customer"));
    g.footer.height = 12;
    g.footer.objects << item(QStringLiteral("grpTotal"), ObjectKind::Formula, QStringLiteral("TwiceTotal"));
    d.groups << g;

    QList<Row> rows;
    for (int i = 0; i < 80; ++i)
        rows << Row {QStringLiteral("Acme"), 1};  // 80 rows: more than one page
    // Bell stands between two shown groups on purpose: a hidden group that still started its page
    // would leave a blank page, and one that was still counted would change the page numbers of
    // its neighbours.
    rows << Row {QStringLiteral("Bell"), 5} << Row {QStringLiteral("Cole"), 3} << Row {QStringLiteral("Cole"), 4};
    ReportInstance r(d);
    r.setRows(rows);
    const Pages& pages = r.pages();
    ASSERT_EQ(pages.count(), 3) << "Acme on two pages, Bell on none, Cole on its own";
    // With `ownPageNumbers` both the number and the total are counted within the group. The total
    // is known only once the whole group is laid out, so the first page also has to learn that
    // there are two.
    EXPECT_EQ(pages[0].textsOf(QStringLiteral("PageNumber")), QStringList {"Page 1 of 2"});
    EXPECT_EQ(pages[1].textsOf(QStringLiteral("PageNumber")), QStringList {"Page 2 of 2"});
    EXPECT_EQ(pages[2].textsOf(QStringLiteral("PageNumber")), QStringList {"Page 1 of 1"});
    EXPECT_EQ(pages[2].textsOf(QStringLiteral("phCustomer")), QStringList {"Cole"});
    EXPECT_EQ(pages[2].textsOf(QStringLiteral("grpName")), QStringList {"Cole"});
    EXPECT_EQ(pages[2].textsOf(QStringLiteral("grpTotal")), QStringList {"14.00"}) << "(3 + 4) * 2";
    // The group footer follows the last Acme row and therefore falls on the second page. Its total
    // covers the rows of both pages: 80 * 1 * 2 = 160.
    EXPECT_EQ(pages[1].textsOf(QStringLiteral("grpTotal")), QStringList {"160.00"});
    for (const Page& p : pages.list)
        EXPECT_FALSE(p.texts().contains(QStringLiteral("Bell"))) << "the hidden group shows nothing";
    // The Bell amount would print as "5.00", which does not contain the name, so the check for
    // "Bell" above would miss a leftover detail row.
    EXPECT_FALSE(pages[2].textsOf(QStringLiteral("fldAmount")).contains(QStringLiteral("5.00")));
}

// A page that a group goes on to, after the page of its header, starts with the group's
// continued header below the page header: outer groups first, and only the groups still open.
TEST(ReportEngineFeatures, EveryGroupGoingOnToAPageNamesItselfThereBelowThePageHeader)
{
    ReportDefinition d = bare("Region:S51 Customer:S51 Amount:N8");
    d.pageHeader.height = 14;
    d.pageHeader.objects << item(QStringLiteral("phTitle"), ObjectKind::Text, QStringLiteral("Title"));
    d.pageFooter.height = 14;
    d.detail.objects << item(QStringLiteral("fldAmount"), ObjectKind::Field, QStringLiteral("Amount"));
    // The order of `d.groups` is the nesting: Region is added first and is the outer group,
    // Customer the inner one. The key also ends the object names, which gives `grpRegion`,
    // `contRegion` and so on.
    for (const char* key : {"Region", "Customer"}) {
        Group g;
        g.keyField = QLatin1String(key);
        g.header.height = 12;
        g.header.objects << item(QStringLiteral("grp") + QLatin1String(key), ObjectKind::Field, QLatin1String(key));
        g.continuedHeader.height = 12;
        g.continuedHeader.objects << item(QStringLiteral("cont") + QLatin1String(key), ObjectKind::Field, QLatin1String(key));
        g.footer.height = 12;
        d.groups << g;
    }
    // On Letter paper with 36-point margins, 692 points are left between page header and footer.
    // Two group headers and 55 rows of 12 points fill page one; page two takes the other 5 Acme
    // rows, all of Bell and 41 Cole rows; page three takes the remaining 39.
    QList<Row> rows;
    for (int i = 0; i < 60; ++i)
        rows << Row {QStringLiteral("East"), QStringLiteral("Acme"), 1};
    for (int i = 0; i < 3; ++i)
        rows << Row {QStringLiteral("East"), QStringLiteral("Bell"), 2};
    for (int i = 0; i < 80; ++i)
        rows << Row {QStringLiteral("West"), QStringLiteral("Cole"), 3};
    ReportInstance r(d);
    r.setRows(rows);
    const Pages& pages = r.pages();
    ASSERT_EQ(pages.count(), 3);
    // The first page carries the groups' own headers, so a continued header there would name each
    // group twice.
    EXPECT_TRUE(pages[0].textsOf(QStringLiteral("contRegion")).isEmpty());
    EXPECT_TRUE(pages[0].textsOf(QStringLiteral("contCustomer")).isEmpty());
    EXPECT_EQ(pages[1].textsOf(QStringLiteral("contRegion")), QStringList {"East"});
    EXPECT_EQ(pages[1].textsOf(QStringLiteral("contCustomer")), QStringList {"Acme"}) << "Bell starts on this page";
    // Bell and Cole both begin on this page and show their normal headers. Only Acme, which was
    // open at the page break, gets the continued one.
    EXPECT_EQ(pages[1].textsOf(QStringLiteral("grpCustomer")), (QStringList {"Bell", "Cole"}));
    EXPECT_EQ(pages[2].textsOf(QStringLiteral("contRegion")), QStringList {"West"});
    EXPECT_EQ(pages[2].textsOf(QStringLiteral("contCustomer")), QStringList {"Cole"});
    const double top = d.page.margin + d.pageHeader.height;
    for (int p : {1, 2}) {
        // `opsOf` works on a whole `Pages`, so a single page is wrapped together with the shared
        // setup to look at that page alone.
        const QList<DrawOp> region = opsOf(Pages {pages.setup, {pages[p]}}, QStringLiteral("contRegion"));
        const QList<DrawOp> customer = opsOf(Pages {pages.setup, {pages[p]}}, QStringLiteral("contCustomer"));
        ASSERT_EQ(region.size(), 1);
        ASSERT_EQ(customer.size(), 1);
        EXPECT_DOUBLE_EQ(region.first().rect.top(), top);
        EXPECT_DOUBLE_EQ(customer.first().rect.top(), top + 12);
        // The rows must make room for both 12-point continued headers, so the first amount can
        // start no higher than 24 points below the page header.
        EXPECT_GE(opsOf(Pages {pages.setup, {pages[p]}}, QStringLiteral("fldAmount")).first().rect.top(), top + 24);
    }
}

TEST(ReportEngineFeatures, APictureNamedByAFieldComesFromTheItemsFolderAndAnythingElseShowsNothing)
{
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("items")));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(data.filePath(QStringLiteral("items/chair.png"))));
    // The same picture is also saved one level above the items folder. That file exists and can be
    // read, so if rows b or c show nothing, it is because of their path and not because of a
    // missing file.
    ASSERT_TRUE(picture.save(data.filePath(QStringLiteral("outside.png"))));
    // The data path is a global that the picture lookup reads when the report is laid out, so it
    // is set before the first call of `pages()`.
    MainMod::g_DataPath = data.path() + QLatin1Char('/');

    ReportDefinition d = bare("Name:S51 Image:S51");
    ReportObject pic = item(QStringLiteral("picItem"), ObjectKind::Picture, QStringLiteral("Image"));
    // Marks the field's value as the name of a picture file.
    pic.pictureFileName = true;
    pic.rect.setHeight(40);
    d.detail.height = 44;
    d.detail.objects << pic << item(QStringLiteral("fldName"), ObjectKind::Field, QStringLiteral("Name"));
    ReportInstance r(d);
    // Only row a has a bare file name. The others are a step to the parent folder, an absolute
    // path, a backslash path to the very file that row a shows, a name with no file behind it, and
    // a null.
    r.setRows({{QStringLiteral("a"), QStringLiteral("chair.png")},
               {QStringLiteral("b"), QStringLiteral("../outside.png")},
               {QStringLiteral("c"), data.filePath(QStringLiteral("outside.png"))},
               {QStringLiteral("d"), QStringLiteral("items\\chair.png")},
               {QStringLiteral("e"), QStringLiteral("missing.png")},
               {QStringLiteral("f"), QVariant()}});
    const QList<DrawOp> shown = opsOf(r.pages(), QStringLiteral("picItem"));
    ASSERT_EQ(shown.size(), 1) << "only the bare name of a file that exists";
    EXPECT_EQ(shown[0].image.size(), QSize(8, 6));
    EXPECT_EQ(r.pages()[0].textsOf(QStringLiteral("fldName")).size(), 6) << "every row is still laid out";

    // The global outlives this test while the temporary folder is deleted with `data`, so the path
    // is cleared for the tests that run after this one.
    MainMod::g_DataPath = QVariant();
}

TEST(ReportEngineFeatures, ALabelGridFillsAcrossThenDownThenANewSheetOnPaperOfAnySize)
{
    ReportDefinition d = bare("Name:S51");
    // The grid fits the sheet exactly: 9 + 130 + 10 + 130 + 9 = 288 points across and 9 + 95 + 8 +
    // 95 + 9 = 216 down. A larger cell or gap would not fit two by two.
    d.page.paperPoints = QSizeF(288, 216);  // 4 x 3 inches
    d.page.margin = 9;
    d.labels.across = 2;
    d.labels.down = 2;
    d.labels.cell = QSizeF(130, 95);
    d.labels.columnGap = 10;
    d.labels.rowGap = 8;
    // A page header is given a height and a text to show that a label sheet prints neither: the
    // first label still starts at the margin, not 20 points lower.
    d.pageHeader.height = 20;
    d.pageHeader.objects << item(QStringLiteral("Heading"), ObjectKind::Text, QStringLiteral("Not on labels"));
    d.detail.objects << item(QStringLiteral("fldName"), ObjectKind::Field, QStringLiteral("Name"), 4, 120);
    ReportInstance r(d);
    r.setRows({{QStringLiteral("L1")}, {QStringLiteral("L2")}, {QStringLiteral("L3")}, {QStringLiteral("L4")}, {QStringLiteral("L5")}});
    const Pages& pages = r.pages();
    ASSERT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.setup.sizePoints(), QSizeF(288, 216));
    const QList<DrawOp> labels = opsOf(pages, QStringLiteral("fldName"));
    ASSERT_EQ(labels.size(), 5);
    // The object lies 4 points down in its cell, so the first label is at (9, 9 + 4). The second
    // column starts at 9 + 130 + 10 = 149, and the second row puts the text at 9 + 95 + 8 + 4 =
    // 116. The fifth label is back in the first cell of a new sheet.
    const QList<QPointF> expected {{9, 13}, {149, 13}, {9, 116}, {149, 116}, {9, 13}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(labels[i].rect.topLeft(), expected[i]) << "label " << i + 1;
    EXPECT_EQ(pages[1].textsOf(QStringLiteral("fldName")), QStringList {"L5"});
    EXPECT_TRUE(opsOf(pages, QStringLiteral("Heading")).isEmpty());

    // The layout handed to a printer or PDF must have the same paper size. Half a point is allowed
    // for the conversion of units.
    const QPageLayout layout = pageLayout(pages.setup);
    EXPECT_NEAR(layout.fullRect(QPageLayout::Point).width(), 288, 0.5);
    EXPECT_NEAR(layout.fullRect(QPageLayout::Point).height(), 216, 0.5);
}

TEST(ReportEngineFeatures, IdListsAreWholeNumbersOrRefusedWithTheEntryNamed)
{
    struct Case {
        QString text;
        // An empty optional means the text was refused, while an empty list is a valid answer to
        // blank text. Mixing the two up would turn "no IDs given" into an error.
        std::optional<QList<qint64>> ids;
    };
    // Spaces around entries are dropped, and the order is kept as typed, so "3, 1,2 " gives 3, 1,
    // 2. An empty entry, a sign, a decimal point or a number too large for 64 bits each makes the
    // whole text invalid.
    const QList<Case> cases {{QString(), QList<qint64> {}},
                             {QStringLiteral("  "), QList<qint64> {}},
                             {QStringLiteral("7"), QList<qint64> {7}},
                             {QStringLiteral("3, 1,2 "), QList<qint64> {3, 1, 2}},
                             {QStringLiteral("1,,2"), std::nullopt},
                             {QStringLiteral("1,2a"), std::nullopt},
                             {QStringLiteral("-4"), std::nullopt},
                             {QStringLiteral("1.5"), std::nullopt},
                             {QStringLiteral("1) OR (1=1"), std::nullopt},
                             {QStringLiteral("99999999999999999999999"), std::nullopt}};
    for (const Case& c : cases) {
        QString problem;
        const auto ids = reports::readIdList(c.text, &problem);
        EXPECT_EQ(ids, c.ids) << c.text.toStdString();
        // The message is filled exactly when no list comes back, so a caller can rely on either
        // sign of a refusal.
        EXPECT_EQ(problem.isEmpty(), c.ids.has_value()) << c.text.toStdString();
    }
    QString problem;
    reports::readIdList(QStringLiteral("4, x7"), &problem);
    // The message quotes the list as it was typed, but the faulty entry without the space in front
    // of it.
    EXPECT_EQ(problem, QStringLiteral("The list of IDs \"4, x7\" holds \"x7\", which is not a whole number."));
}

namespace {

class FrameFeaturesTest : public ReportDbTest {
protected:
    // Adds `n` categories in one transaction and returns their IDs in the order of insertion. The
    // names are padded to five digits, so sorting by name gives that same order.
    QList<qint64> addCategories(int n)
    {
        QList<qint64> ids;
        db::Transaction tx(conn());
        for (int i = 0; i < n; ++i)
            ids << db::insertReturningId(conn(), QStringLiteral("INSERT INTO ItemCategory (Name) VALUES (?)"),
                                         {QStringLiteral("Cat %1").arg(i, 5, 10, QLatin1Char('0'))});
        tx.commit();
        return ids;
    }

    // Gives -1 when no report is shown, so that a count of 0 can only mean a report that is shown
    // without rows.
    int shownRows() { return shownReport() ? int(shownReport()->rows().size()) : -1; }
};

}  // namespace

TEST_P(FrameFeaturesTest, AnIdFilterBindsEachIdAndALongListGoesThroughTheConnectionsTable)
{
    const QList<qint64> ids = addCategories(1200);
    // The sizes cover no ID at all, a few, exactly the largest number still bound as parameters,
    // and a list that is to go through the table.
    for (const int n : {0, 3, reports::IdFilter::kMostBound, 1100}) {
        // Starting at the eighth ID leaves categories outside the selection on both sides, as 7 +
        // 1100 is still below 1200. A condition that let everything through would show in the row
        // count.
        QList<qint64> chosen = ids.mid(7, n);
        const reports::IdFilter filter(chosen);
        reports::ReportJob job;
        job.definition = QStringLiteral("crptCategoryListing");
        // `condition` returns the SQL text and also adds the IDs it binds to `job.params`, so text
        // and parameters have to come from the same call.
        job.sql = QStringLiteral("SELECT ID, Name FROM ItemCategory WHERE ") +
                  filter.condition(QStringLiteral("ID"), job.params) + QStringLiteral(" ORDER BY ID");
        // The step fills the table before the statement reads it. The lambda holds `filter` by
        // reference, which works because the job runs within the same pass of the loop.
        job.workTables = [&filter] { filter.fill(); };
        EXPECT_EQ(job.params.size(), n > reports::IdFilter::kMostBound ? 0 : n);
        EXPECT_EQ(reports::runReport(job), reports::RunResult::Done) << n;
        // For an empty list the condition must match nothing. A filter that was simply left out
        // would show all 1200 categories.
        ASSERT_EQ(shownRows(), n) << n;
        if (n > 0) {
            EXPECT_EQ(db::toId(shownReport()->rows().first().first()), ids[7]);
            EXPECT_EQ(db::toId(shownReport()->rows().last().first()), ids[7 + n - 1]);
        }
    }
    // Every ID reaches the table exactly, however large: an ID past a double's whole numbers is
    // neither rounded to its neighbour nor lost.
    QList<qint64> large = ids.mid(0, reports::IdFilter::kMostBound);
    // 2^53 + 1 is the first whole number that a double cannot hold; it would become 2^53, which is
    // `far - 1`. The checks below therefore expect one row for `far` and none for either
    // neighbour.
    const qint64 far = (qint64(1) << 53) + 1;
    // Two IDs on top of the bound limit push the list over it, so it has to use the table.
    large << far << std::numeric_limits<qint64>::max();
    reports::IdFilter(large).fill();
    for (const auto& [id, count] : {std::pair {far, 1}, std::pair {far - 1, 0}, std::pair {far + 1, 0},
                                    std::pair {std::numeric_limits<qint64>::max(), 1}, std::pair {ids[0], 1}})
        EXPECT_EQ(db::toId(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tmpReportIds WHERE ID = ?"), {id})), count)
            << id;
    // The total shows that `fill` replaces what the table held: rows left from a run in the loop
    // above would make the count too high.
    EXPECT_EQ(db::toId(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tmpReportIds"))), large.size());
    // The table is the connection's own: another connection sees none of it.
    QSqlDatabase other = database().openSecond(QStringLiteral("other"));
    EXPECT_THROW(db::scalar(other, QStringLiteral("SELECT COUNT(*) FROM tmpReportIds")), db::DbError);
}

TEST_P(FrameFeaturesTest, AFailingWorkTableStepIsReportedOnceAndShowsNothing)
{
    addCategories(2);
    // Puts a report on show first, so there is something that the failing run could wrongly
    // replace or close.
    reports::ShowLocationListing();
    const auto before = shownReport();
    bool statementRan = false;
    reports::ReportJob job;
    job.definition = QStringLiteral("crptCategoryListing");
    job.workTables = [] { db::exec(MainMod::g_Connection, QStringLiteral("DELETE FROM NoSuchTable")); };
    // The rows are asked for only after the work-table step. The flag shows that a failure in that
    // step ends the run before any rows are built.
    job.rows = [&statementRan] {
        statementRan = true;
        return reports::BuiltRows {};
    };
    // Showing the listing above may have added messages of its own; clearing them makes the count
    // below belong to the failing run alone.
    messages.clear();
    EXPECT_EQ(reports::runReport(job), reports::RunResult::Failed);
    EXPECT_EQ(reports::lastRunResult(), reports::RunResult::Failed);
    EXPECT_FALSE(statementRan);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Report Error"));
    EXPECT_EQ(shownReport(), before);
    // The hourglass has to be taken off on the failure path too, or the application would keep the
    // busy pointer.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(FrameFeaturesTest, BuiltRowsThePointerOptionAndARefusalToldFromAFailure)
{
    reports::ReportJob job;
    job.definition = QStringLiteral("crptCategoryListing");
    job.keepPointer = true;
    // Starts with the opposite of the expected value, so the check also fails if the callback is
    // never run.
    bool hourglass = true;
    // The pointer is read inside the callback because it is back to normal once `runReport`
    // returns.
    job.rows = [&hourglass] {
        hourglass = QApplication::overrideCursor() != nullptr;
        return reports::BuiltRows {{QStringLiteral("ID"), QStringLiteral("Name")}, {{1, QStringLiteral("Built")}}};
    };
    EXPECT_EQ(reports::runReport(job), reports::RunResult::Done);
    EXPECT_FALSE(hourglass) << "the pointer is left alone";
    ASSERT_EQ(shownRows(), 1);
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("fldName")), QStringList {"Built"});

    // The same job without the option: the busy pointer must now be on while the rows are built.
    job.keepPointer = false;
    EXPECT_EQ(reports::runReport(job), reports::RunResult::Done);
    EXPECT_TRUE(hourglass);

    // A user without any permission is refused before the report is shown. The result is `Refused`
    // and not `Failed`, so a caller can tell the two apart, and one message is given.
    signInUserWith({});
    job.permission = QStringLiteral("Category Listing Report");
    messages.clear();
    EXPECT_EQ(reports::runReport(job), reports::RunResult::Refused);
    EXPECT_EQ(reports::lastRunResult(), reports::RunResult::Refused);
    EXPECT_EQ(messages.count(), 1);

    // No report is run here, yet the last result is set as well, so a caller that asks for it sees
    // the refused entry and not the outcome of an earlier run.
    reports::refuseInput(QStringLiteral("No."));
    EXPECT_EQ(reports::lastRunResult(), reports::RunResult::Refused);
    EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Entry"));
}

TEST_P(FrameFeaturesTest, AStatementMayGiveFewerColumnsWhereTheDefinitionSaysSo)
{
    addCategories(1);
    ReportDefinition d = createDefinition(QStringLiteral("crptCategoryListing"));
    // Changes only this copy of the stored definition. The statement below gives the ID alone, and
    // the name field is filled with null.
    d.minimumColumns = 1;
    ReportInstance r(d);
    QSqlQuery q = db::exec(conn(), QStringLiteral("SELECT ID FROM ItemCategory"));
    r.setDataSource(q);
    ASSERT_EQ(r.rows().size(), 1);
    EXPECT_TRUE(r.rows()[0][1].isNull());
    // `setDataSource` keeps the upper limit too: a lower minimum does not allow more columns than
    // the definition has fields.
    QSqlQuery three = db::exec(conn(), QStringLiteral("SELECT ID, Name, Name FROM ItemCategory"));
    EXPECT_THROW(r.setDataSource(three), ReportError);
}

// gtest runs no `TEST_P` case without an instantiation, so all tests of this fixture depend on
// this line.
INSTANTIATE_DB_TEST(FrameFeaturesTest);
