// The stock reports: an item's log at a location, the reorder and available inventory
// reports with their counters, orders and options, their dialogs and menu commands.
#include "DocumentFixture.h"

#include "reports/ReportFrame.h"
#include "reports/Reports.h"
#include "reports/frmAvailableInventoryReport.h"
#include "reports/frmItemHistoryReport.h"
#include "reports/frmReorderReport.h"
#include "app/MDI.h"
#include "toolkit/IdCombo.h"
#include "support/DocumentRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Checks the stock reports against a small fixed stock: SetUp stores two locations, four items and
// their counters, and the tests run a report for a location and compare the rows, the printed page
// or the PDF text. The items are chosen to differ in category, active flag, reorder point and
// counters, with some values left empty, so the expected lists below depend on these exact
// numbers. The last test reaches the same reports through their dialogs and the menu commands,
// where missing choices and permissions are refused with a message.
class InventoryReportsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the inserts below need what it sets up. A skip in the
        // base ends just that function, so without the check this one would go on inserting.
        DocumentTest::SetUp();
        if (IsSkipped())
            return;
        north = insertRow(QStringLiteral("Location"), {{"Name", "North"}});
        south = insertRow(QStringLiteral("Location"), {{"Name", "South"}});
        const qint64 tables = insertRow(QStringLiteral("ItemCategory"), {{"Name", "Tables"}});
        const qint64 chairs = insertRow(QStringLiteral("ItemCategory"), {{"Name", "Chairs"}});
        // Desk is active. The bench has no category and no reorder point, and its small b tests
        // that names sort without regard to case. The stool is inactive. The lamp's flag is empty,
        // which is neither active nor inactive to the reports.
        desk = item("Desk", tables, 0, 5);
        bench = item("bench", QVariant(), 0, QVariant());
        stool = item("Stool", chairs, 1, 2);
        lamp = item("Lamp", chairs, QVariant(), 1);
        // Available is on hand less spoken for: Desk has 10 - 4 = 6 at North, the bench 3 - 3 = 0,
        // and the lamp counts as 0 because both values are empty.
        counters(desk, north, 10, 4, 2);
        counters(bench, north, 3, 3, QVariant());  // nothing available
        counters(lamp, north, QVariant(), QVariant(), 7);
        // The stool is counted at South alone. In a report for North its 9 must not appear, and
        // the item has to show zeros instead.
        counters(stool, south, 9, 0, 0);
    }

    // The values are QVariants so that a caller can leave a column empty with QVariant(), which is
    // not the same as 0 for the active flag.
    qint64 item(const char* name, const QVariant& category, const QVariant& inactive, const QVariant& reorderPoint)
    {
        return insertRow(QStringLiteral("Item"), {{"Name", name}, {"CategoryID", category}, {"Inactive", inactive},
                                                  {"ReorderPoint", reorderPoint}});
    }

    // One row for an item at a location. An item without such a row is a case of its own, as the
    // stool at North shows.
    void counters(qint64 item, qint64 location, const QVariant& qty, const QVariant& spokenFor, const QVariant& onOrder)
    {
        insertKeyless(QStringLiteral("ItemLocation"), {{"ItemID", item}, {"LocationID", location}, {"Quantity", qty},
                                                       {"SpokenFor", spokenFor}, {"OnOrder", onOrder}});
    }

    // "name:on hand:spoken for:on order:reorder point" of each row shown.
    QStringList stockRows() const
    {
        // The numbers are positions in the report's query, so adding or moving a column there
        // means changing them here. Desk at North gives "Desk:10:4:2:5"; empty values come out as
        // 0.
        QStringList out;
        for (const auto& row : shownReport()->rows())
            out << QStringLiteral("%1:%2:%3:%4:%5")
                       .arg(row[1].toString())
                       .arg(db::toNumber(row[19]))
                       .arg(db::toNumber(row[18]))
                       .arg(db::toNumber(row[20]))
                       .arg(row[11].toInt());
        return out;
    }

    // The report functions take ids as text.
    QString n(qint64 v) const { return QString::number(v); }

    qint64 north = 0, south = 0, desk = 0, bench = 0, stool = 0, lamp = 0;
};

}  // namespace

TEST_P(InventoryReportsTest, TheItemHistoryListsTheLogByDateThenEntryUnderItsTitle)
{
    // Each entry is for the desk and has the same AdjOrder, so that column cannot decide the order
    // between two entries of one date.
    const auto log = [&](const QDate& date, double qty, const char* notes, qint64 location) {
        return insertRow(QStringLiteral("Adjustments"), {{"ItemID", desk}, {"LocationID", location}, {"AdjQty", qty},
                                                         {"AdjOrder", 0}, {"Notes", notes}, {"EnteredBy", "kim"},
                                                         {"EnteredDate", date}});
    };
    // Entered out of date order on purpose. The two entries of March 1 must keep the order in
    // which they were entered, A before B, and the one at South must stay out although its date is
    // the earliest.
    log(QDate(2026, 3, 2), 5, "second day", north);
    log(QDate(2026, 3, 1), 2, "first A", north);
    log(QDate(2026, 3, 1), -1, "first B", north);
    log(QDate(2026, 2, 1), 9, "elsewhere", south);

    reports::ShowItemHistory(n(desk), QStringLiteral("Desk"), n(north), QStringLiteral("North"));
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptItemHistoryReport"));
    // Refers to a page of the report now on view, so it is read before the next run replaces that
    // report.
    const reportengine::Page& page = shownReport()->pages()[0];
    EXPECT_EQ(page.textsOf(QStringLiteral("fldNotes")), (QStringList {"first A", "first B", "second day"}));
    EXPECT_EQ(page.textsOf(QStringLiteral("Title")), QStringList {"Desk - North"});
    EXPECT_EQ(page.textsOf(reportengine::headerObject::CompanyName), QStringList {"Oak Furniture"});

    reports::ShowItemHistory(n(bench), QStringLiteral("bench"), n(south), QStringLiteral("South"));
    // The bench has no log at South: the report is still shown, with its title and no rows.
    EXPECT_EQ(shownReport()->rows().size(), 0);
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("Title")), QStringList {"bench - South"});
    EXPECT_TRUE(messages.empty());

    // Names as long as their columns hold: the whole title is printed, above the headings.
    const QString item = QStringLiteral("Solid Walnut Extension Dining Table With Two Leaves");
    const QString location = QStringLiteral("Riverside Distribution Center Building 4 North Dock");
    reports::ShowItemHistory(n(desk), item, n(north), location);
    ASSERT_TRUE(shownReport());
    EXPECT_TRUE(pdfText(shownReport()->pages()).contains(item + QStringLiteral(" - ") + location));
    // Vertical positions grow down the page. If the heading were not drawn this would stay 0, and
    // a title reaching below the top edge would then fail the check.
    double headings = 0;
    for (const reportengine::DrawOp& op : shownReport()->pages()[0].ops)
        if (op.object == QStringLiteral("hdrNotes"))
            headings = op.rect.top();
    // A long title may be drawn in several pieces, so each one is checked, not just the first.
    for (const reportengine::DrawOp& op : shownReport()->pages()[0].ops)
        if (op.object == QStringLiteral("Title"))
            EXPECT_LE(op.rect.bottom(), headings) << op.text.toStdString();
}

TEST_P(InventoryReportsTest, TheReorderReportListsEveryItemWithZeroWhereNothingIsCounted)
{
    reports::ShowReorderReport(n(north), QStringLiteral("North"));
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptReorderReport"));
    // The stool's zeros show that its counters at South are kept out. The bench stands before
    // Desk, where a case-sensitive order would have put it after Stool.
    EXPECT_EQ(stockRows(), (QStringList {"bench:3:3:0:0", "Desk:10:4:2:5", "Lamp:0:0:7:1", "Stool:0:0:0:2"}))
        << "every item, inactive included, by name; missing rows and values as 0";
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("LocationText")), QStringList {"North"});
}

// The three flags after the location id say, in this order, whether lines with nothing available
// are printed, whether to order by name instead of by category, and whether to list active items
// only.
TEST_P(InventoryReportsTest, AvailableInventoryInBothOrdersActiveOnlyAndWithoutZeroAvailable)
{
    // Inactive first, then active, then the empty flag; by name or by category (none first).
    reports::ShowAvailableInventory(QStringLiteral("North"), n(north), true, true, false);
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptAvailableInventoryReport"));
    EXPECT_EQ(stockRows(), (QStringList {"Stool:0:0:0:2", "bench:3:3:0:0", "Desk:10:4:2:5", "Lamp:0:0:7:1"}));
    EXPECT_EQ(shownReport()->formulaText(3), QStringLiteral("false")) << "the stored text hides nothing";
    // The bench has nothing available, so finding it in the printed text proves that zero lines
    // are kept with the first flag on.
    EXPECT_TRUE(pdfText(shownReport()->pages()).contains(QStringLiteral("bench")));

    // With these four items the category order gives the same list as the name order, so this run
    // alone cannot tell the two apart. The armchair added next does.
    reports::ShowAvailableInventory(QStringLiteral("North"), n(north), true, false, false);
    EXPECT_EQ(stockRows(), (QStringList {"Stool:0:0:0:2", "bench:3:3:0:0", "Desk:10:4:2:5", "Lamp:0:0:7:1"}))
        << "inactive Stool; then bench (no category) before Desk (Tables); then Lamp with its empty flag";
    insertRow(QStringLiteral("Item"), {{"Name", "Armchair"}, {"CategoryID", db::toId(db::scalar(conn(), QStringLiteral(
                                                                  "SELECT ID FROM ItemCategory WHERE Name = 'Chairs'")))},
                                       {"Inactive", 0}});
    reports::ShowAvailableInventory(QStringLiteral("North"), n(north), true, false, false);
    // By name the armchair would come before the bench. By category the bench is first with none,
    // then Armchair in Chairs, then Desk in Tables. It has no counters and no reorder point, hence
    // its zeros.
    EXPECT_EQ(stockRows(),
              (QStringList {"Stool:0:0:0:2", "bench:3:3:0:0", "Armchair:0:0:0:0", "Desk:10:4:2:5", "Lamp:0:0:7:1"}));

    reports::ShowAvailableInventory(QStringLiteral("North"), n(north), true, true, true);
    // Stool drops out with its flag of 1 and Lamp with its empty one; the three left have 0.
    EXPECT_EQ(stockRows(), (QStringList {"Armchair:0:0:0:0", "bench:3:3:0:0", "Desk:10:4:2:5"}))
        << "active only: the flag equal to 0, not an empty one";

    // Without zero-available items: the lines whose on hand less spoken for is 0 are not printed.
    reports::ShowAvailableInventory(QStringLiteral("North"), n(north), false, true, false);
    // The lines are left out while printing, by this formula, so the checks below read the page
    // and the PDF text instead of the rows.
    EXPECT_EQ(shownReport()->formulaText(3), QStringLiteral("if {@Available}=0 then true"));
    // Just Desk has something left, 10 - 4 = 6. The bench comes to 3 - 3 = 0, and the other three
    // have no stock counted at North.
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("fldName")), (QStringList {"Desk"}));
    const QString text = pdfText(shownReport()->pages());
    EXPECT_TRUE(text.contains(QStringLiteral("Desk")));
    EXPECT_TRUE(text.contains(QStringLiteral("6.00"))) << "available: 10 on hand less 4 spoken for";
    for (const char* hidden : {"bench", "Lamp", "Stool", "Armchair"})
        EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden;
}

TEST_P(InventoryReportsTest, TheDialogsRefuseWithoutChoicesAndPassTheirValues)
{
    DocumentRecorder recorder;  // (the stock reports are not intercepted: they run)
    // Presses OK as a user would, so the dialog's own checks run before any report does.
    const auto click = [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton); };

    auto* history = toolkit::openWindow<reports::frmItemHistoryReport>();
    auto* items = history->findChild<toolkit::IdCombo*>(QStringLiteral("cmbItem"));
    auto* locations = history->findChild<toolkit::IdCombo*>(QStringLiteral("cmbLocation"));
    ASSERT_TRUE(items && locations);
    EXPECT_EQ(items->ListCount(), 4) << "inactive items too";
    // An item without a location: one choice of the two is not enough.
    items->selectId(desk);
    click(history);
    testsupport::expectOneMessage(messages, QStringLiteral("You must select an Item and Location."),
                                  QStringLiteral("Invalid Selection"), toolkit::Icon::None);
    // The refused dialog stays open with its item still selected, so adding the location is all
    // that is missing.
    locations->selectId(north);
    messages.clear();
    click(history);
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("Title")), QStringList {"Desk - North"});
    // The dialog closes itself once its report has run, so the old pointer must not be used after
    // this; it is assigned again further down.
    EXPECT_EQ(toolkit::findWindow<reports::frmItemHistoryReport>(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    auto* reorder = toolkit::openWindow<reports::frmReorderReport>();
    click(reorder);
    EXPECT_EQ(messages.last().text, QStringLiteral("You must select a location."));
    reorder->findChild<toolkit::IdCombo*>(QStringLiteral("cmbLocation"))->selectId(south);
    click(reorder);
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptReorderReport"));
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("LocationText")), QStringList {"South"});

    auto* available = toolkit::openWindow<reports::frmAvailableInventoryReport>();
    // These defaults decide the run below: with chkAvail left off, lines with nothing available
    // are not printed.
    EXPECT_TRUE(available->findChild<QRadioButton*>(QStringLiteral("optName"))->isChecked());
    EXPECT_FALSE(available->findChild<QCheckBox*>(QStringLiteral("chkActiveOnly"))->isChecked());
    EXPECT_FALSE(available->findChild<QCheckBox*>(QStringLiteral("chkAvail"))->isChecked());
    available->findChild<toolkit::IdCombo*>(QStringLiteral("cmbLocation"))->selectId(north);
    available->findChild<QCheckBox*>(QStringLiteral("chkActiveOnly"))->setChecked(true);
    click(available);
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptAvailableInventoryReport"));
    // Stool and Lamp fall to the active-only choice, and the bench to its 0 available.
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("fldName")), (QStringList {"Desk"}))
        << "active only, without zero available";
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("LocationText")), QStringList {"North"});

    // The permission of the item history dialog, and the menu commands' checks.
    signInUserWith({});
    messages.clear();
    // The dialog opens even without the permission; the check comes when OK is pressed. The menu
    // commands below check before they open anything, and with another wording.
    history = toolkit::openWindow<reports::frmItemHistoryReport>();
    click(history);
    EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to run this report."));
    EXPECT_EQ(toolkit::findWindow<reports::frmItemHistoryReport>(), history);
    // The refused dialog is still open. Left there, it would be found by the checks after the menu
    // commands and look as if a command had opened it.
    reporttest::closeWindows();

    app::MDI mdi;
    messages.clear();
    mdi.ItemHistoryReport_Click();
    mdi.AvailableInventory_Click();
    mdi.ReorderReport_Click();
    // Three commands but two messages: the reorder report asks for no permission, and its dialog
    // opens.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to view this report."));
    EXPECT_FALSE(toolkit::findWindow<reports::frmItemHistoryReport>());
    EXPECT_FALSE(toolkit::findWindow<reports::frmAvailableInventoryReport>());
    EXPECT_TRUE(toolkit::findWindow<reports::frmReorderReport>());
    // Granted to the user already signed in; the commands below must see it without a new sign-in.
    grant(MainMod::g_UserID, QStringLiteral("Item History Report"));
    grant(MainMod::g_UserID, QStringLiteral("Available Inventory Report"));
    mdi.ItemHistoryReport_Click();
    mdi.AvailableInventory_Click();
    EXPECT_TRUE(toolkit::findWindow<reports::frmItemHistoryReport>());
    EXPECT_TRUE(toolkit::findWindow<reports::frmAvailableInventoryReport>());
}

INSTANTIATE_DB_TEST(InventoryReportsTest);
