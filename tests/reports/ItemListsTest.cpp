// The price list and the showroom tags of chosen items: the ID list, name order, the header
// set once on view, pictures from the row or the file, the tag grid and barcode, the dialogs.
#include "DocumentFixture.h"

#include "reports/ReportFrame.h"
#include "reports/Reports.h"
#include "reports/frmItemPriceListReport.h"
#include "reports/frmItemShowRoomBCTags.h"
#include "app/MDI.h"
#include "toolkit/CheckList.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Adds one category and three items to the database fixture. The items differ in what the tests
// must tell apart: active or not, with or without a category and reorder point, and where the
// picture is kept.
class ItemListsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it is asked for
        // again here; without this the inserts below would run on a fixture that was not set up.
        if (IsSkipped())
            return;
        // The two pictures differ in size, 12 by 9 for the one stored in the row and 20 by 10 for
        // the file, so the size alone tells which source was drawn.
        QImage blob(12, 9, QImage::Format_RGB32);
        blob.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        blob.save(&buffer, "PNG");
        ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("items")));
        QImage file(20, 10, QImage::Format_RGB32);
        file.fill(Qt::red);
        ASSERT_TRUE(file.save(data.filePath(QStringLiteral("items/stool.png"))));
        // The file lies in items/ below this path, while the Image column holds only the bare file
        // name.
        MainMod::g_DataPath = data.path() + QLatin1Char('/');

        const qint64 chairs = insertRow(QStringLiteral("ItemCategory"), {{"Name", "Chairs"}});
        // Has both a stored picture and a file name, which lets the price list test show which of
        // the two wins.
        table = insertRow(QStringLiteral("Item"), {{"Name", "Table"}, {"Inactive", 0}, {"RetailPrice", 400.0},
                                                   {"ImageBlob", bytes}, {"Image", "stool.png"}});
        // The small first letter matters: by character code "Table" would come before "stool", so
        // the order the tests expect holds only when case is ignored.
        stool = insertRow(QStringLiteral("Item"), {{"Name", "stool"}, {"Inactive", 0}, {"CategoryID", chairs},
                                                   {"RetailPrice", 45.0}, {"Image", "stool.png"}, {"ReorderPoint", 3}});
        old = insertRow(QStringLiteral("Item"), {{"Name", "Old Bench"}, {"Inactive", 1}, {"RetailPrice", 10.0}});
    }

    // Reads column 1 of each row in report order, so comparing the result checks the order as well
    // as the names. A report must be showing, since the pointer is not tested here.
    QStringList names() const
    {
        QStringList out;
        for (const auto& row : shownReport()->rows())
            out << row[1].toString();
        return out;
    }

    // Gathers the draw operations of one named report object, page by page and in drawing order.
    // The tests use that order to match an operation with its row.
    QList<reportengine::DrawOp> ops(const QString& object) const
    {
        QList<reportengine::DrawOp> out;
        for (const reportengine::Page& p : shownReport()->pages().list)
            for (const reportengine::DrawOp& op : p.ops)
                if (op.object == object)
                    out << op;
        return out;
    }

    QTemporaryDir data;
    qint64 table = 0, stool = 0, old = 0;
};

}  // namespace

TEST_P(ItemListsTest, ThePriceListOfTheChosenItemsByNameWithTheHeaderSetOnViewAndTheirPictures)
{
    // The IDs go in as Table, stool: the reverse of the name order expected below.
    reports::ShowItemPriceList(QStringLiteral("%1,%2").arg(table).arg(stool));
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptItemListing"));
    EXPECT_EQ(names(), (QStringList {"stool", "Table"})) << "by name whatever the order of the IDs";
    EXPECT_EQ(shownReport()->rows()[0][12].toInt(), 3);
    EXPECT_TRUE(shownReport()->rows()[1][12].isNull()) << "an empty reorder point stays empty";
    EXPECT_TRUE(shownReport()->rows()[1][2].isNull()) << "no category";

    const reportengine::Page& page = shownReport()->pages()[0];
    EXPECT_EQ(page.textsOf(reportengine::headerObject::CompanyAddress1), QStringList {"12 Main St"}) << "set after the preview";
    EXPECT_EQ(page.textsOf(reportengine::headerObject::CompanyPhoneFax), QStringList {"P: 555-1234 * F: 555-9876"});
    EXPECT_TRUE(pdfText(shownReport()->pages()).contains(QStringLiteral("Springfield, IL 62701")));

    const QList<reportengine::DrawOp> pictures = ops(QStringLiteral("picItem"));
    // Stops the test on a wrong count, because the next lines index both entries.
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0].image.size(), QSize(20, 10)) << "stool: the file named by Image";
    EXPECT_EQ(pictures[1].image.size(), QSize(12, 9)) << "Table: the picture stored in the row, not its file";

    // The first report has not been closed; the list of one item must become the shown report in
    // its place.
    reports::ShowItemPriceList(QString::number(stool));
    EXPECT_EQ(names(), QStringList {"stool"});
    EXPECT_TRUE(messages.empty());
}

TEST_P(ItemListsTest, AnIdListThatIsNotWholeNumbersIsRefusedAndEveryItemFitsInOneList)
{
    // One bad entry refuses the whole list although the first ID is good, and no viewer is opened.
    reports::ShowItemPriceList(QStringLiteral("%1,x").arg(table));
    testsupport::expectOneMessage(messages, QStringLiteral("The list of IDs \"%1,x\" holds \"x\", which is not a whole number.").arg(table),
                                  QStringLiteral("Invalid Entry"), toolkit::Icon::Exclamation);
    EXPECT_EQ(viewer(), nullptr);

    QStringList ids;
    {
        // One commit covers all 700 inserts. The number is padded to three digits, from Item 000
        // to Item 699.
        db::Transaction tx(conn());
        for (int i = 0; i < 700; ++i)
            ids << QString::number(insertRow(QStringLiteral("Item"), {{"Name", QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0'))},
                                                                      {"Inactive", 0}}));
        tx.commit();
    }
    // Drops the refusal of the first half, which would otherwise fail the check for no messages
    // below.
    messages.clear();
    reports::PrintShowroomTags(ids.join(QLatin1Char(',')));
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->rows().size(), 700);
    EXPECT_EQ(shownReport()->pages().count(), 70) << "ten tags a sheet";
}

TEST_P(ItemListsTest, TagsFillTheSheetAcrossThenDownEachWithItsIdAsABarcode)
{
    // Old Bench is inactive and still gets its tag: the ID list decides what is printed, and only
    // the dialog leaves inactive items out.
    reports::PrintShowroomTags(QStringLiteral("%1,%2,%3").arg(table).arg(stool).arg(old));
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptInventoryTags"));
    EXPECT_EQ(names(), (QStringList {"Old Bench", "stool", "Table"}));
    const QList<reportengine::DrawOp> tags = ops(QStringLiteral("fldName"));
    ASSERT_EQ(tags.size(), 3);
    // Three tags are enough to show the direction of filling: the first two share a top edge and
    // the third starts lower.
    EXPECT_DOUBLE_EQ(tags[0].rect.top(), tags[1].rect.top()) << "across";
    EXPECT_LT(tags[0].rect.left(), tags[1].rect.left());
    EXPECT_GT(tags[2].rect.top(), tags[0].rect.top()) << "then down";
    const QList<reportengine::DrawOp> barcodes = ops(QStringLiteral("bcID"));
    ASSERT_EQ(barcodes.size(), 3);
    // Index 1 is stool because the tags come in name order; the barcode text is the bare ID.
    EXPECT_EQ(barcodes[1].text, QString::number(stool));
    EXPECT_TRUE(barcodes[1].barcode && !barcodes[1].barcode->bars.isEmpty());
    EXPECT_TRUE(shownReport()->pages()[0].textsOf(reportengine::headerObject::CompanyAddress1).isEmpty()) << "no header";
}

TEST_P(ItemListsTest, TheDialogsListTheirItemsAndPassTheTickedIds)
{
    const auto ok = [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton); };
    auto* prices = toolkit::openWindow<reports::frmItemPriceListReport>();
    auto* list = prices->findChild<toolkit::CheckList*>(QStringLiteral("lstItem"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ListCount(), 3) << "inactive items too";
    EXPECT_EQ(prices->findChild<QPushButton*>(QStringLiteral("btnSelectAll")), nullptr);
    // Nothing is ticked yet, so OK only gives the message. The dialog stays open and is used again
    // below.
    ok(prices);
    testsupport::expectOneMessage(messages, QStringLiteral("You must select an Item."), QStringLiteral("Invalid Selection"),
                                  toolkit::Icon::None);
    list->setSelected(0, true);  // Old Bench
    ok(prices);
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(names(), QStringList {"Old Bench"});
    EXPECT_EQ(toolkit::findWindow<reports::frmItemPriceListReport>(), nullptr);

    auto* tags = toolkit::openWindow<reports::frmItemShowRoomBCTags>();
    list = tags->findChild<toolkit::CheckList*>(QStringLiteral("lstItem"));
    EXPECT_EQ(list->ListCount(), 2) << "active items only";
    QTest::mouseClick(tags->findChild<QPushButton*>(QStringLiteral("btnSelectAll")), Qt::LeftButton);
    ok(tags);
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptInventoryTags"));
    EXPECT_EQ(names(), (QStringList {"stool", "Table"}));

    app::MDI mdi;
    // Signs in a user without permissions. The price list command then refuses before it opens its
    // dialog, while the tags command opens its own without asking.
    signInUserWith({});
    messages.clear();
    mdi.ItemPriceList_Click();
    testsupport::expectOneMessage(messages, QStringLiteral("You do not have permission to view this report."),
                                  QStringLiteral("Invalid Permission"), toolkit::Icon::Exclamation);
    EXPECT_FALSE(toolkit::findWindow<reports::frmItemPriceListReport>());
    mdi.InventoryTags_Click();
    EXPECT_TRUE(toolkit::findWindow<reports::frmItemShowRoomBCTags>());
    // The same command works right after the grant, with no new sign-in.
    grant(MainMod::g_UserID, QStringLiteral("Item Price List Report"));
    mdi.ItemPriceList_Click();
    EXPECT_TRUE(toolkit::findWindow<reports::frmItemPriceListReport>());
}

INSTANTIATE_DB_TEST(ItemListsTest);
