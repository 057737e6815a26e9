// The barcode labels: the rows each label operation writes into its work table and shows,
// the counting of open units and of labels per item, the refusals, and the printed labels
// (page size and labels per page from the PDF, the barcode read back from a rendered page).
#include "DocumentFixture.h"

#include "reports/BCMod.h"
#include "reports/ReportFrame.h"
#include "support/DocumentRecorder.h"

#include <QApplication>
#include <QImage>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Positions of the shipment format's columns.
enum ShipColumn { OrderID, OrderLine, OrderDate, CustOrderNumber, CustomerName, ShipTo, ShipToAddress1, ShipToCity,
                  // ShipHeight, like POHeight in the other format, is the first of five number
                  // columns in a row: height, width, depth, cubes, weight. The tests read them
                  // together with mid(), so these must stay the last enumerators.
                  ShipToState, ShipToZip, ShipItemID, ShipItemName, ShipDescription, ShipHeight };
// Positions of the purchase order format's columns.
enum POColumn { PONumber, POLine, PODate, POItemID, POItemName, PODescription, VendorPart, POHeight };

// Common ground for the label tests: builders for items, orders, order lines and kits, and checks
// on the shown report and on the work tables behind it.
class LabelsTest : public DocumentTest {
protected:
    QString id(qint64 v) const { return QString::number(v); }

    qint64 addKit(const QList<QPair<const char*, QVariant>>& values)
    {
        insertKeyless(QStringLiteral("Kit"), values);
        return db::scalar(conn(), QStringLiteral("SELECT MAX(KitID) FROM Kit")).toLongLong();
    }

    // Gives an empty list when no report is showing, so a comparison fails instead of crashing.
    QVariantList column(int position) const
    {
        QVariantList out;
        if (shownReport())
            for (const auto& row : shownReport()->rows())
                out << row.value(position);
        return out;
    }

    // Also demands that no message is waiting, so a test that has caused one must clear it before
    // calling this. The ASSERT ends only this helper; the calling test goes on.
    void expectShown(const QString& definition, int rows)
    {
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : messages.last().text.toStdString());
        ASSERT_TRUE(shownReport());
        EXPECT_EQ(shownReport()->name(), definition);
        EXPECT_EQ(shownReport()->rows().size(), rows);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // The connection is a parameter because the work tables are counted on a second connection as
    // well, where the same name holds other rows.
    int tableCount(const QString& table, const QSqlDatabase& c) const
    {
        return db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // Height, width and depth are given as text and the depth has blanks around it, so each item
    // also tests that such text is read as a number: " 8 " must come out as 8.
    qint64 addItem(const char* name, const QVariant& height, const QVariant& weight, const char* vendorPart = "")
    {
        return insertRow(QStringLiteral("Item"), {{"Name", name}, {"Description", QStringLiteral("%1 described").arg(name)},
                                                  {"Inactive", 0}, {"Height", height}, {"Width", "20"}, {"Depth", " 8 "},
                                                  {"Cubes", 1.5}, {"Weight", weight}, {"VendorPartNumber", vendorPart}});
    }

    qint64 addLabelOrder()
    {
        // The order takes its customer from here; the name is expected on the label in place of
        // the customer ID.
        customerId = insertRow(QStringLiteral("Customer"), {{"Name", "Acme Homes"}, {"Inactive", 0}});
        return insertRow(QStringLiteral("Orders"),
                         {{"OrderNumber", "CPO-77"}, {"OrderDate", QDate(2026, 3, 2)}, {"Status", "Open"},
                          {"CustomerID", customerId}, {"ShipTo", "Acme Warehouse"}, {"ShipToAddress1", "9 Dock Road"},
                          {"ShipToCity", "Xenia"}, {"ShipToState", "OH"}, {"ShipToZip", "45385"}});
    }

    // The line's item name is "Line n", unlike the name of the item itself, so a test can see that
    // the label takes the name from the line and the description from the item.
    void addOrderLine(qint64 order, int row, const QVariant& qty, const QVariant& shipped, const QVariant& item)
    {
        insertKeyless(QStringLiteral("OrderItems"), {{"OrderID", order}, {"Row", row},
                                                     {"ItemName", QStringLiteral("Line %1").arg(row)},
                                                     {"Quantity", qty}, {"Shipped", shipped}, {"ItemID", item}});
    }
};

TEST_P(LabelsTest, OrderLabelsGiveOneRowPerOpenUnitGroupedByLine)
{
    const qint64 chair = addItem("Oak Chair", "", QVariant());
    const qint64 order = addLabelOrder();
    // Lines written out of order; what each gives: 3, 0, 3, 3 (2.5: 0..2), 3 (3.5: 0..2),
    // 0 (1.2 with 1: 1..0), 0 (over-shipped), 2 (shipped empty; no item).
    addOrderLine(order, 3, 4, 1, chair);
    addOrderLine(order, 1, 3, 0, chair);
    addOrderLine(order, 2, 5, 5, chair);
    // The expected counts fit a run from the shipped number up to the quantity less one, rounded
    // half to even. Here 2.5 less 1 is 1.5, rounded to 2, so units 0, 1 and 2 give three labels.
    // For 3.5 the end is 2.5, which also rounds to 2.
    addOrderLine(order, 4, 2.5, 0, chair);
    addOrderLine(order, 5, 3.5, 0, chair);
    addOrderLine(order, 6, 1.2, 1, chair);
    addOrderLine(order, 7, 2, 3, chair);
    addOrderLine(order, 8, 2, QVariant(), QVariant());

    BCMod::PrintOrderBoxLabels(id(order));
    expectShown(QStringLiteral("crptItemBoxLabelRptShip"), 14);
    EXPECT_EQ(column(OrderLine), (QVariantList {1, 1, 1, 3, 3, 3, 4, 4, 4, 5, 5, 5, 8, 8}));
    const QList<reportengine::Row>& rows = shownReport()->rows();
    const reportengine::Row& first = rows.first();
    EXPECT_EQ(first.value(OrderID), int(order));
    EXPECT_EQ(first.value(OrderDate).toDateTime().date(), QDate(2026, 3, 2));
    EXPECT_EQ(first.value(CustOrderNumber), QStringLiteral("CPO-77"));
    EXPECT_EQ(first.value(CustomerName), QStringLiteral("Acme Homes"));
    EXPECT_EQ(first.value(ShipTo), QStringLiteral("Acme Warehouse"));
    EXPECT_EQ(first.value(ShipToZip), QStringLiteral("45385"));
    EXPECT_EQ(first.value(ShipItemID), id(chair));
    EXPECT_EQ(first.value(ShipItemName), QStringLiteral("Line 1"));
    EXPECT_EQ(first.value(ShipDescription), QStringLiteral("Oak Chair described"));
    // Height empty, width "20", depth " 8 ", cubes 1.5, weight empty.
    EXPECT_EQ(first.mid(ShipHeight), (QVariantList {0.0, 20.0, 8.0, 1.5, 0.0}));
    EXPECT_EQ(rows.at(0), rows.at(2)) << "the labels of one line are identical";

    const reportengine::Row& noItem = rows.last();
    EXPECT_EQ(noItem.value(ShipItemID).toString(), QString());
    EXPECT_EQ(noItem.value(ShipDescription).toString(), QString());
    EXPECT_EQ(noItem.mid(ShipHeight), (QVariantList {0.0, 0.0, 0.0, 0.0, 0.0}));
}

TEST_P(LabelsTest, PurchaseOrderLabelsTakeTheLinesOwnPartNumberAndOnlyUnitsStillToReceive)
{
    // The item has its own vendor part number, different from the line's, so the check below shows
    // which of the two is used.
    const qint64 plank = addItem("Oak Plank", "2", 7.25, "ITEM-VP");
    const qint64 po = insertRow(QStringLiteral("PurchaseOrder"), {{"PODate", QDate(2026, 2, 1)}, {"Status", "Open"}});
    insertKeyless(QStringLiteral("PurchaseOrderItems"), {{"POID", po}, {"Row", 2}, {"ItemID", plank}, {"ItemName", "Plank"},
                                                         {"VendorPartNumber", "LINE-VP"}, {"Quantity", 12}, {"Received", 7}});
    insertKeyless(QStringLiteral("PurchaseOrderItems"), {{"POID", po}, {"Row", 1}, {"ItemID", plank}, {"ItemName", "Done"},
                                                         {"VendorPartNumber", "X"}, {"Quantity", 12}, {"Received", 12}});
    // Without an item and with an empty received number, which counts as 0: one label.
    insertKeyless(QStringLiteral("PurchaseOrderItems"), {{"POID", po}, {"Row", 3}, {"ItemName", "Loose"},
                                                         {"Quantity", 1}, {"Received", QVariant()}});

    BCMod::PrintPOBoxLabels(id(po));
    expectShown(QStringLiteral("crptItemBoxLabelRptPO"), 6);
    EXPECT_EQ(column(POLine), (QVariantList {2, 2, 2, 2, 2, 3}));
    const reportengine::Row& row = shownReport()->rows().first();
    EXPECT_EQ(row.value(PONumber), int(po));
    EXPECT_EQ(row.value(PODate).toDateTime().date(), QDate(2026, 2, 1));
    EXPECT_EQ(row.value(POItemID), id(plank));
    EXPECT_EQ(row.value(VendorPart), QStringLiteral("LINE-VP"));
    EXPECT_EQ(row.mid(POHeight), (QVariantList {2.0, 20.0, 8.0, 1.5, 7.25}));

    // An ID no purchase order carries: the empty label report; a text that is no ID: refused.
    BCMod::PrintPOBoxLabels(QStringLiteral("999999"));
    expectShown(QStringLiteral("crptItemBoxLabelRptPO"), 0);
    BCMod::PrintPOBoxLabels(QStringLiteral("1 OR 1=1"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Entry"));
}

TEST_P(LabelsTest, ItemLabelCountsFollowTheQuantityTextInEachFormat)
{
    const qint64 a = addItem("Beta Lamp", "1", 2.0);
    const qint64 b = addItem("Alpha Desk", "3", 4.0);
    // Two items are passed, which is why the expected row counts below are twice the labels per
    // item.
    const QString ids = id(a) + QStringLiteral(",") + id(b);
    // The labels expected for each item. The formats treat a fraction differently: shipment rounds
    // half to even, so 2.5 gives 2 and 3.5 gives 4, while the purchase order format drops the
    // fraction, so 3.5 gives 3.
    struct Case {
        const char* text;
        int ship;
        int po;
    };
    // The text is read as its number box reads it: what is no number asks for no label.
    const Case cases[] = {{"2", 2, 2},   {"2.5", 2, 2},     {"3.5", 4, 3},   {"0.5", 0, 0}, {"2,5", 0, 0},
                          {"   3", 3, 3}, {"3 boxes", 0, 0}, {"abc", 0, 0},   {"", 0, 0},    {"$3", 0, 0}};
    for (const Case& c : cases) {
        const QString q = QString::fromLatin1(c.text);
        BCMod::PrintItemLabelsShipFormat(ids, q);
        // A text that is no number is not refused: the report is still shown, with no rows and no
        // message.
        expectShown(QStringLiteral("crptItemBoxLabelRptShip"), 2 * c.ship);
        BCMod::PrintItemLabelsPOFormat(ids, q);
        expectShown(QStringLiteral("crptItemBoxLabelRptPO"), 2 * c.po);
        // An ASSERT inside expectShown does not end this test, so the failure is looked for here.
        // The first text that fails is named and the loop stops.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "quantity text \"" << c.text << "\"";
            return;
        }
    }
}

TEST_P(LabelsTest, ItemLabelsCarryThePlaceholdersAndThePurchaseOrderFormatComesOutByName)
{
    const qint64 lamp = addItem("Beta Lamp", "1", 2.0, "VP-LAMP");
    // The small first letter separates the two ways of sorting: by character code "Beta Lamp"
    // would come first, while the order expected below ignores case.
    const qint64 desk = addItem("alpha Desk", "3", QVariant(), "VP-DESK");
    // This list has a blank after the comma, which must be accepted.
    const QString ids = id(lamp) + QStringLiteral(", ") + id(desk);

    BCMod::PrintItemLabelsShipFormat(ids, QStringLiteral("1"));
    expectShown(QStringLiteral("crptItemBoxLabelRptShip"), 2);
    for (const reportengine::Row& row : shownReport()->rows()) {
        EXPECT_EQ(row.value(OrderID), 0);
        EXPECT_EQ(row.value(OrderLine), 0);
        EXPECT_EQ(row.value(OrderDate).toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        EXPECT_EQ(row.value(CustOrderNumber), QStringLiteral("NA"));
        EXPECT_EQ(row.value(CustomerName), QStringLiteral("NA"));
        EXPECT_TRUE(row.value(ShipTo).toString().isEmpty());
    }
    QStringList shipIds {column(ShipItemID).at(0).toString(), column(ShipItemID).at(1).toString()};
    // Both lists are sorted before comparing because this test expects no particular order of the
    // shipment format; only the purchase order format is checked by name.
    shipIds.sort();
    QStringList expected {id(lamp), id(desk)};
    expected.sort();
    EXPECT_EQ(shipIds, expected);

    BCMod::PrintItemLabelsPOFormat(ids, QStringLiteral("2"));
    expectShown(QStringLiteral("crptItemBoxLabelRptPO"), 4);
    EXPECT_EQ(column(POItemName), (QVariantList {"alpha Desk", "alpha Desk", "Beta Lamp", "Beta Lamp"}));
    EXPECT_EQ(column(VendorPart), (QVariantList {"VP-DESK", "VP-DESK", "VP-LAMP", "VP-LAMP"}));
    // This makes a list of four zeros, one for each label.
    EXPECT_EQ(column(PONumber), QVariantList(4, 0));
    // Four columns past the height is the weight, and the first row is alpha Desk, which was added
    // without one.
    EXPECT_EQ(shownReport()->rows().first().value(POHeight + 4), 0.0) << "no weight gives 0";
}

TEST_P(LabelsTest, TooManyLabelsPerItemOrABadListIsRefusedAndNothingIsShown)
{
    const qint64 lamp = addItem("Beta Lamp", "1", 2.0);
    // A null ID list stands for the lamp's own ID, which is not known until the test runs. Those
    // cases fail on the quantity alone, the last two on the list alone.
    struct Case {
        bool ship;
        const char* ids;
        const char* qty;
    };
    // The shipment format has a bound on both sides, so -40000 is refused there. "40,000" is read
    // with its thousands separator and is therefore too many, not unreadable.
    const Case cases[] = {{true, nullptr, "40000"}, {true, nullptr, "-40000"}, {false, nullptr, "32768"},
                          {false, nullptr, "40,000"}, {true, "1,x", "1"}, {false, "1;2", "1"}};
    for (const Case& c : cases) {
        // Closes what an earlier case may have opened, so the check for no report speaks of this
        // run only.
        closeWindows();
        const QString ids = c.ids ? QString::fromLatin1(c.ids) : id(lamp);
        const int before = messages.count();
        if (c.ship)
            BCMod::PrintItemLabelsShipFormat(ids, QString::fromLatin1(c.qty));
        else
            BCMod::PrintItemLabelsPOFormat(ids, QString::fromLatin1(c.qty));
        ASSERT_EQ(messages.count(), before + 1) << c.qty;
        EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Entry"));
        EXPECT_FALSE(shownReport()) << c.qty;
        // An entry turned down before the work starts counts as Refused; an error during the fill
        // is reported as Failed, as the next test shows.
        EXPECT_EQ(reports::lastRunResult(), reports::RunResult::Refused);
    }
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("1;2"))) << "the entry is named";

    // The bounds themselves (a run at the bound would fill 32,767 rows per item).
    using reports::labels::poFormatCount;
    using reports::labels::shipFormatCount;
    // The bound is tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
    // and gives no count.
    EXPECT_EQ(shipFormatCount(QStringLiteral("32767.4")), 32767);
    EXPECT_EQ(shipFormatCount(QStringLiteral("32767.5")), std::nullopt);
    // A negative number inside the bounds asks for no labels and is not an error.
    EXPECT_EQ(shipFormatCount(QStringLiteral("-3")), 0);
    // The fraction is dropped before the bound is tested, so 32767.9 still passes as 32767.
    EXPECT_EQ(poFormatCount(QStringLiteral("32767.9")), 32767);
    EXPECT_EQ(poFormatCount(QStringLiteral("32768")), std::nullopt);
    // This format has no lower bound; even a huge negative number gives 0, unlike the shipment
    // format.
    EXPECT_EQ(poFormatCount(QStringLiteral("-1e300")), 0);
    EXPECT_EQ(shipFormatCount(QStringLiteral("1,000")), 1000);
    EXPECT_EQ(poFormatCount(QStringLiteral("12,345.6")), 12345);
    EXPECT_EQ(poFormatCount(QStringLiteral("32,768")), std::nullopt);
    // More digits than a floating number holds: past the bound in both formats, not 0.
    EXPECT_EQ(shipFormatCount(QString(400, u'9')), std::nullopt);
    EXPECT_EQ(poFormatCount(QString(400, u'9')), std::nullopt);
}

TEST_P(LabelsTest, ADimensionThatIsNoNumberEndsTheRunNamingTheItemAndShowsNothing)
{
    const qint64 good = addItem("Good Shelf", "10", 1.0);
    const qint64 bad = addItem("Odd Crate", "12 in", 1.0);
    const qint64 order = addLabelOrder();
    // A good run comes first and leaves two rows in the work table. The last check of the test
    // needs them.
    addOrderLine(order, 1, 2, 0, good);
    BCMod::PrintOrderBoxLabels(id(order));
    expectShown(QStringLiteral("crptItemBoxLabelRptShip"), 2);
    closeWindows();

    // Added only after the good run, so the same order now fails on its second line.
    addOrderLine(order, 2, 1, 0, bad);
    // The three ways to reach the bad item. The last one pairs it with a good item, and even then
    // no partial report may appear.
    const QList<std::function<void()>> runs {
        [&] { BCMod::PrintOrderBoxLabels(id(order)); },
        [&] { BCMod::PrintItemLabelsShipFormat(id(bad), QStringLiteral("1")); },
        [&] { BCMod::PrintItemLabelsPOFormat(id(good) + QStringLiteral(",") + id(bad), QStringLiteral("1")); },
    };
    for (const auto& run : runs) {
        const int before = messages.count();
        run();
        ASSERT_EQ(messages.count(), before + 1);
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Odd Crate"))) << messages.last().text.toStdString();
        // The message names the item, the dimension and the text as entered, so the user can find
        // what to correct.
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("height \"12 in\"")));
        EXPECT_FALSE(shownReport());
        EXPECT_EQ(reports::lastRunResult(), reports::RunResult::Failed);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The failed fill was rolled back: the earlier run's rows are still there.
    EXPECT_EQ(tableCount(QStringLiteral("tmpItemBoxLabelRptShip"), conn()), 2);
}

TEST_P(LabelsTest, EachRunReplacesTheRowsAndEachConnectionKeepsItsOwn)
{
    const qint64 shelf = addItem("Shelf", "1", 1.0);
    const qint64 order = addLabelOrder();
    addOrderLine(order, 1, 3, 0, shelf);
    // The fills are called directly with a connection, without opening a report. Three rows, then
    // five: the count must be 5 and not 8.
    reports::labels::fillOrderLabels(conn(), order);
    reports::labels::fillItemLabelsShip(conn(), {shelf}, 5);
    EXPECT_EQ(tableCount(QStringLiteral("tmpItemBoxLabelRptShip"), conn()), 5);
    // Item labels carry order 0, so this shows that none of the five rows is left over from the
    // order's fill.
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tmpItemBoxLabelRptShip WHERE OrderID = 0")).toInt(), 5);

    QSqlDatabase other = database().openSecond(QStringLiteral("labels-other"));
    reports::labels::fillOrderLabels(other, order);
    // No purchase order has this ID; the fill still leaves a work table that can be counted, with
    // no rows in it.
    reports::labels::fillPOLabels(other, 424242);
    EXPECT_EQ(tableCount(QStringLiteral("tmpItemBoxLabelRptShip"), other), 3);
    EXPECT_EQ(tableCount(QStringLiteral("tmpItemBoxLabelRptPO"), other), 0);
    EXPECT_EQ(tableCount(QStringLiteral("tmpItemBoxLabelRptShip"), conn()), 5) << "the other desktop's run leaves these";
}

TEST_P(LabelsTest, KitTagsListTheChosenKitsByName)
{
    const qint64 k1 = addKit({{"KitName", "Zeta Set"}, {"Status", "Active"}, {"DateAdded", QDate(2025, 5, 1)}});
    // Inactive, yet it is listed below: the tags follow the chosen IDs and leave the status to the
    // dialog.
    const qint64 k2 = addKit({{"KitName", "alpha Set"}, {"Status", "Inactive"}});
    addKit({{"KitName", "Beta Set"}, {"Status", "Active"}});

    // The last ID belongs to no kit and is passed over without a message.
    BCMod::PrintKitTags(id(k1) + QStringLiteral(",") + id(k2) + QStringLiteral(",999999"));
    expectShown(QStringLiteral("crptKitTags"), 2);
    EXPECT_EQ(column(1), (QVariantList {"alpha Set", "Zeta Set"}));
    // The IDs come out in the order of the names, so the kit added second is first.
    EXPECT_EQ(column(0), (QVariantList {int(k2), int(k1)}));
    EXPECT_EQ(column(2).at(1).toDateTime().date(), QDate(2025, 5, 1));

    // With no kit chosen the report is shown empty, with no message.
    BCMod::PrintKitTags(QString());
    expectShown(QStringLiteral("crptKitTags"), 0);
}

// A plain TEST without the database fixture: the recorder has to receive the calls before they
// need any data. The quantity "x" arrives as it was given, so nothing checks it before that point.
TEST(Labels, TheLabelOperationsPassTheirInterceptorWithTheirArguments)
{
    DocumentRecorder recorder;
    BCMod::PrintItemLabelsShipFormat(QStringLiteral("1,2"), QStringLiteral("3"));
    BCMod::PrintItemLabelsPOFormat(QStringLiteral("4"), QStringLiteral("x"));
    BCMod::PrintKitTags(QStringLiteral("5,6"));
    BCMod::PrintPOBoxLabels(QStringLiteral("8"));
    ASSERT_EQ(recorder.operations(), (QStringList {"PrintItemLabelsShipFormat", "PrintItemLabelsPOFormat", "PrintKitTags",
                                                   "PrintPOBoxLabels"}));
    EXPECT_EQ(recorder.calls[0].args, (QVariantList {QStringLiteral("1,2"), QStringLiteral("3")}));
    EXPECT_EQ(recorder.calls[2].args, (QVariantList {QStringLiteral("5,6")}));
}

// ---- The printed labels ----

// The page count and page size (points) of an exported PDF, as pdfinfo reads them.
struct PdfInfo {
    int pages = 0;
    QSizeF size;
};

// Writes the PDF to the given path and leaves it there, then reads the page count and size from
// what pdfinfo prints. The wait ends after 30 seconds at the latest.
PdfInfo pdfInfo(const reportengine::Pages& pages, const QString& path)
{
    reportengine::exportPdf(pages, path, QStringLiteral("Labels"));
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    PdfInfo info;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression pagesLine(QStringLiteral("Pages:\\s+(\\d+)"));
    const QRegularExpression sizeLine(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    info.pages = pagesLine.match(out).captured(1).toInt();
    const auto m = sizeLine.match(out);
    info.size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    return info;
}

// The codes zbarimg reads on a page rendered at 300 dots per inch ("CODE-128:123" each).
QStringList decodedBarcodes(const reportengine::Page& page, const QSizeF& paper, const QString& path)
{
    // Pages are laid out in points, 72 to the inch. At 300 dots per inch a label of 288 by 432
    // points becomes an image of 1200 by 1800 pixels.
    const double scale = 300.0 / 72.0;
    QImage image((paper * scale).toSize(), QImage::Format_RGB32);
    // A new QImage has undefined content, so the paper must be painted white before the page is
    // drawn on it.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        reportengine::paintPage(painter, page, scale);
    }
    image.save(path);
    QProcess p;
    // Quiet mode leaves out the summary, so each line of output that remains is one code.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_P(LabelsTest, EachLabelPrintsOnItsStockWithABarcodeThatReadsBackTheId)
{
    QTemporaryDir dir;
    // ORDERMGMT_KEEP_LABELS=1 keeps the PDFs and PNGs to look at.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("ORDERMGMT_KEEP_LABELS"));
    const qint64 lamp = addItem("Brass Lamp", "14", 3.5, "VP-9");
    const qint64 order = addLabelOrder();
    addOrderLine(order, 1, 2, 0, lamp);
    // The decoder may not be installed. The page count, size and text are checked either way, and
    // only the decoding depends on it.
    const bool canDecode = !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();

    BCMod::PrintOrderBoxLabels(id(order));
    expectShown(QStringLiteral("crptItemBoxLabelRptShip"), 2);
    PdfInfo info = pdfInfo(shownReport()->pages(), dir.filePath(QStringLiteral("ship.pdf")));
    EXPECT_EQ(info.pages, 2) << "one label per page";
    // 288 by 432 points is 4 by 6 inches. The half point of tolerance allows for rounding in the
    // PDF.
    EXPECT_NEAR(info.size.width(), 288, 0.5);
    EXPECT_NEAR(info.size.height(), 432, 0.5);
    QString text = pdfText(shownReport()->pages());
    for (const QString& s : {QStringLiteral("Line 1"), QStringLiteral("Brass Lamp described"), QStringLiteral("Acme Homes"),
                             QStringLiteral("CPO-77"), QStringLiteral("Acme Warehouse"), id(order), id(lamp)})
        EXPECT_TRUE(text.contains(s)) << s.toStdString();
    if (canDecode) {
        // The whole list is compared, so the page must hold exactly one readable code, and it is
        // the item's ID rather than the order's.
        EXPECT_EQ(decodedBarcodes(shownReport()->pages()[0], QSizeF(288, 432), dir.filePath(QStringLiteral("ship.png"))),
                  QStringList {QStringLiteral("CODE-128:") + id(lamp)});
    }

    BCMod::PrintItemLabelsPOFormat(id(lamp), QStringLiteral("3"));
    expectShown(QStringLiteral("crptItemBoxLabelRptPO"), 3);
    info = pdfInfo(shownReport()->pages(), dir.filePath(QStringLiteral("po.pdf")));
    EXPECT_EQ(info.pages, 3);
    EXPECT_NEAR(info.size.width(), 288, 0.5);
    EXPECT_NEAR(info.size.height(), 432, 0.5);
    text = pdfText(shownReport()->pages());
    for (const char* s : {"Brass Lamp", "VP-9", "Brass Lamp described"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s;

    QStringList kitIds;
    // Eleven kits, Kit 00 to Kit 10, are one more than a sheet holds, which forces a second page.
    for (int i = 0; i < 11; ++i)
        kitIds << id(addKit({{"KitName", QStringLiteral("Kit %1").arg(i, 2, 10, QLatin1Char('0'))},
                                                       {"Status", "Active"}}));
    BCMod::PrintKitTags(kitIds.join(QLatin1Char(',')));
    expectShown(QStringLiteral("crptKitTags"), 11);
    info = pdfInfo(shownReport()->pages(), dir.filePath(QStringLiteral("kits.pdf")));
    EXPECT_EQ(info.pages, 2) << "ten tags to a sheet";
    // 612 by 792 points is a Letter sheet of 8.5 by 11 inches.
    EXPECT_NEAR(info.size.width(), 612, 0.5);
    EXPECT_NEAR(info.size.height(), 792, 0.5);
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("fldKitName")).size(), 10);
    text = pdfText(shownReport()->pages());
    EXPECT_TRUE(text.contains(QStringLiteral("Kit 10")));
    if (canDecode) {
        // The second page holds only the eleventh tag, so a single code is expected: the ID of the
        // kit added last, which is also last by name.
        QStringList codes = decodedBarcodes(shownReport()->pages()[1], QSizeF(612, 792), dir.filePath(QStringLiteral("kit.png")));
        EXPECT_EQ(codes, QStringList {QStringLiteral("CODE-128:") + kitIds.last()});
    } else {
        // Placed at the very end so that the checks above have already run; the skip only reports
        // that the barcodes were not read back.
        GTEST_SKIP() << "zbarimg is not installed: the barcodes were not decoded";
    }
}

}  // namespace

// TEST_P bodies run only once their suite is instantiated; the plain TEST above does not depend on
// this line.
INSTANTIATE_DB_TEST(LabelsTest);
