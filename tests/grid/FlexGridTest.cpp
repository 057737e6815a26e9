// The grid: row counting with its header row, raw texts against shown texts, fills, sorting,
// edit hooks, current-cell and double-click events, totals and the outline.
#include "grid/FlexGrid.h"
#include "support/QtText.h"
#include "support/ShownGrid.h"
#include "text/Numbers.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using grid::FlexGrid;
namespace formats = text::formats;

using testsupport::s;

namespace {

class FlexGridTest : public testsupport::ShownGridTest {
protected:
    // The texts of one column, data rows top to bottom.
    QStringList column(int col) const
    {
        QStringList texts;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            texts << grid->TextMatrix(r, col);
        return texts;
    }

    // The centre of a cell in viewport coordinates (no hidden rows, one header row).
    QPoint cellCentre(int row, int col) const
    {
        const QModelIndex index = grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols());
        return grid->visualRect(index).center();
    }

    QPoint headerCentre(int col) const
    {
        const QHeaderView* header = grid->horizontalHeader();
        const int section = col - grid->FixedCols();
        return {header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2};
    }

    void fillStock()
    {
        grid->FillList({s("Item"), s("Qty"), s("Date")}, {{s("beta"), s("10"), s("1/5/2024")},
                                                          {s("Alpha"), s("9"), s("12/1/2023")},
                                                          {s("gamma"), s("100"), s("2/1/2024")},
                                                          {s("alpha2"), QString(), QString()}});
    }

};

}  // namespace

TEST_F(FlexGridTest, RowsCountTheHeaderAndAnEmptyGridHasNoRowAtAll)
{
    EXPECT_EQ(grid->Rows(), 0);
    EXPECT_FALSE(grid->horizontalHeader()->isVisible());

    grid->FillList({s("Name"), s("City")}, {});
    EXPECT_EQ(grid->Rows(), 1);  // the header row alone
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), s("City"));

    grid->FillList({s("Name"), s("City")}, {{s("Acme"), s("Reno")}, {s("Bolt Co"), s("Elko")}});
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->TextMatrix(0, 0), s("Name"));
    EXPECT_EQ(grid->TextMatrix(2, 1), s("Elko"));
    EXPECT_LT(grid->Row(), 1) << "a fill chooses no data row";
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 0);

    grid->setRows(0);
    EXPECT_EQ(grid->Rows(), 0);
    EXPECT_EQ(grid->Cols(), 2);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_FALSE(grid->horizontalHeader()->isVisible()) << "not even a header";

    // Adding to an empty grid makes the header row first.
    grid->AddItem({s("Name"), s("City")});
    grid->AddItem({s("Cap Inc")});
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString()) << "a missing text is empty";
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());

    // A grid without a fixed row holds data from row 0.
    grid->setFixedRows(0);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_FALSE(grid->horizontalHeader()->isVisible());
}

TEST_F(FlexGridTest, FormatsAndCheckBoxesChangeOnlyWhatIsShown)
{
    grid->FillList({s("Item"), s("Price"), s("Tick"), s("ID")},
                   {{s("Bolt"), s("1234.5"), s("True"), s("7")},
                    {s("Nut"), QString(), s("0"), s("8")},
                    {s("Cap"), s("n/a"), s("False"), s("9")}},
                   {{1, formats::GridMoney}});
    grid->setColCheckBox(2, true);
    grid->setColHidden(3, true);

    struct Case {
        int row, col;
        const char* raw;
        const char* shown;
    };
    const Case cases[] = {
        {1, 1, "1234.5", "$1,234.5"}, {2, 1, "", ""},   {3, 1, "n/a", "n/a"},
        {1, 2, "True", ""},           {3, 3, "9", "9"}, {0, 1, "Price", "Price"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.col);
        EXPECT_EQ(grid->TextMatrix(c.row, c.col), s(c.raw));
        EXPECT_EQ(grid->DisplayText(c.row, c.col), s(c.shown));
    }
    const QAbstractItemModel* m = grid->model();
    EXPECT_EQ(m->index(0, 1).data(Qt::DisplayRole).toString(), s("$1,234.5"));
    EXPECT_EQ(m->index(0, 1).data(Qt::EditRole).toString(), s("1234.5")) << "an editor starts from the raw text";
    EXPECT_EQ(m->index(0, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(m->index(1, 2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(m->index(2, 2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(grid->isColumnHidden(3));

    grid->setTextMatrix(2, 1, s("5"));
    EXPECT_EQ(grid->TextMatrix(2, 1), s("5"));
    EXPECT_EQ(grid->DisplayText(2, 1), s("$5."));
    grid->setColFormat(1, QString());
    EXPECT_EQ(grid->DisplayText(1, 1), s("1234.5"));

    // Refilling keeps nothing of the old rows but the column settings stay with the grid.
    grid->FillList({s("Item"), s("Price"), s("Tick"), s("ID")}, {{s("Pin"), s("0.5"), s("1"), s("3")}});
    EXPECT_TRUE(grid->isColumnHidden(3));
    EXPECT_EQ(grid->TextMatrix(1, 3), s("3")) << "a hidden column keeps its values";
}

TEST_F(FlexGridTest, FillingManyRowsTellsTheViewOnce)
{
    QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(grid->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
    QList<QStringList> rows;
    for (int i = 0; i < 2000; ++i)
        rows << QStringList{QString::number(i), s("Widget"), QString::number(i * 1.25)};
    grid->FillList({s("ID"), s("Item"), s("Price")}, rows, {{2, formats::GridMoney}});
    EXPECT_EQ(grid->Rows(), 2001);
    EXPECT_EQ(grid->model()->rowCount(), 2000);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    grid->setRedraw(false);
    for (int i = 0; i < 500; ++i) {
        grid->AddItem({QString::number(i)});
        grid->setTextMatrix(grid->Rows() - 1, 2, s("1"));
    }
    grid->setCellBackColor(1, 0, grid->Rows() - 1, 0, Qt::yellow);
    EXPECT_EQ(grid->model()->rowCount(), 2000) << "nothing reaches the view while drawing is off";
    grid->setRedraw(true);
    EXPECT_EQ(grid->model()->rowCount(), 2500);
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_GT(grid->ColWidth(2), grid->fontMetrics().horizontalAdvance(s("$2,498.75")));
}

TEST_F(FlexGridTest, AFormattedNumberColumnFitsItsWidestShownTextWhateverNumbersShareItsDigitsPlaces)
{
    // Each column of numbers is as wide as a plain column of the same numbers as the format shows
    // them. The numbers come so that one measured first has the places of a later, wider one but
    // for its rounding, its zeros, its sign or its length.
    struct Case {
        const char* label;
        QString format;
        QStringList numbers;
    };
    const Case cases[] = {
        {"rounded to more digits", s("#,##0.00"), {s("111.111"), s("999.999")}},
        {"a zero shown otherwise", s("#.##"), {s("0.55"), s("1.55")}},
        {"the zero section", s("#,##0.00;(#,##0.00);\"nothing at all\""), {s("5"), s("0")}},
        {"the negative section", s("#,##0.00;(#,##0.00)"), {s("5"), s("-5")}},
        {"money", formats::GridMoney, {s("1.5"), s("-1.5"), s("1000"), s("-1000"), s("0"), s("12.25")}},
        {"more digits than a double holds", s("#,##0.00"), {s("1111111111111111.1"), s("9999999999999999.9")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QList<QStringList> rows;
        for (const QString& number : c.numbers)
            rows << QStringList {number, text::formatText(number, c.format)};
        grid->FillList({s("a"), s("b")}, rows, {{0, c.format}});
        EXPECT_EQ(grid->ColWidth(0), grid->ColWidth(1));
    }
}

TEST_F(FlexGridTest, HeaderClickSortsTheRowsAndTheCurrentRowFollowsItsRecord)
{
    fillStock();
    grid->setHeaderSort(true);
    grid->setSelectionStyle(FlexGrid::Selection::ByRow);
    grid->setRow(1);  // beta
    QSignalSpy changes(grid.get(), &FlexGrid::AfterRowColChange);

    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, headerCentre(1));
    EXPECT_EQ(column(0), (QStringList{s("alpha2"), s("Alpha"), s("beta"), s("gamma")})) << "numbers by value";
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), 0), s("beta"));

    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, headerCentre(1));
    EXPECT_EQ(column(0), (QStringList{s("gamma"), s("beta"), s("Alpha"), s("alpha2")})) << "second click: descending";
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    grid->Sort(0);
    EXPECT_EQ(column(0), (QStringList{s("Alpha"), s("alpha2"), s("beta"), s("gamma")})) << "texts without regard to case";
    grid->Sort(2);
    EXPECT_EQ(column(0), (QStringList{s("alpha2"), s("Alpha"), s("beta"), s("gamma")})) << "dates by date";
    EXPECT_EQ(grid->TextMatrix(grid->Row(), 0), s("beta"));
    EXPECT_EQ(changes.count(), 0) << "sorting moves no current cell";

    // Columns the user dragged or widened stay so through sorts; their numbers do not change.
    grid->setColumnsMovable(true);
    grid->setUserResize(true);
    grid->horizontalHeader()->moveSection(0, 2);
    grid->horizontalHeader()->resizeSection(1, 150);
    grid->Sort(1);
    EXPECT_EQ(grid->horizontalHeader()->visualIndex(0), 2);
    EXPECT_EQ(grid->ColWidth(1), 150);
    EXPECT_EQ(grid->TextMatrix(0, 0), s("Item"));
    EXPECT_EQ(column(0), (QStringList{s("alpha2"), s("Alpha"), s("beta"), s("gamma")}));
    grid->horizontalHeader()->moveSection(2, 0);

    // Without header sorting a click on the header changes nothing.
    grid->setHeaderSort(false);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, headerCentre(0));
    EXPECT_EQ(column(0), (QStringList{s("alpha2"), s("Alpha"), s("beta"), s("gamma")}));
    EXPECT_EQ(changes.count(), 0) << "a header click selects no column";
}

TEST_F(FlexGridTest, BeforeEditCanRefuseAndAfterEditSeesTheCommittedText)
{
    grid->FillList({s("Item"), s("Qty"), s("Price"), s("Preferred")},
                   {{s("Bolt"), s("1"), s("2.5"), s("False")}}, {{2, formats::GridMoney}});
    grid->setColCheckBox(3, true);
    grid->setEditable(true);
    QList<QPair<int, int>> before, after;
    QObject::connect(grid.get(), &FlexGrid::BeforeEdit, grid.get(), [&](int row, int col, bool& cancel) {
        before << qMakePair(row, col);
        cancel = col != 2 && col != 3;
    });
    QObject::connect(grid.get(), &FlexGrid::AfterEdit, grid.get(), [&](int row, int col) {
        after << qMakePair(row, col);
        if (col == 2 && !text::readsAsNumber(grid->TextMatrix(row, col)))
            grid->setTextMatrix(row, col, s("0"));
    });
    auto editor = [&] { return grid->viewport()->findChild<QLineEdit*>(); };

    grid->setRow(1);
    grid->setCol(1);
    QTest::keyClick(grid.get(), Qt::Key_F2);
    EXPECT_EQ(before, (QList<QPair<int, int>>{{1, 1}}));
    EXPECT_FALSE(editor()) << "the refused edit does not start";

    grid->setCol(2);
    QTest::keyClick(grid.get(), Qt::Key_F2);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->text(), s("2.5")) << "the editor holds the raw text";
    editor()->setText(s("abc"));
    QTest::keyClick(editor(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits once it has handled the key
    EXPECT_EQ(after, (QList<QPair<int, int>>{{1, 2}}));
    EXPECT_EQ(grid->TextMatrix(1, 2), s("0")) << "the after-edit handler corrected the text";

    // Escape drops the edit: no after-edit, the text stays.
    QTest::keyClick(grid.get(), Qt::Key_F2);
    ASSERT_TRUE(editor());
    editor()->setText(s("9"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(after.size(), 1);
    EXPECT_EQ(grid->TextMatrix(1, 2), s("0"));

    // A check-box cell toggles by a click, through the same hooks.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 3));
    EXPECT_EQ(grid->TextMatrix(1, 3), s("True"));
    EXPECT_EQ(after.last(), qMakePair(1, 3));
    QObject::connect(grid.get(), &FlexGrid::BeforeEdit, grid.get(), [](int, int, bool& cancel) { cancel = true; });
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 3));
    EXPECT_EQ(grid->TextMatrix(1, 3), s("True")) << "a refused toggle changes nothing";

    // A read-only grid edits nothing and asks nothing.
    before.clear();
    grid->setEditable(false);
    QTest::keyClick(grid.get(), Qt::Key_F2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 3));
    EXPECT_TRUE(before.isEmpty());
    EXPECT_EQ(grid->TextMatrix(1, 3), s("True"));
}

TEST_F(FlexGridTest, RowColChangeAndDoubleClickTellTheRows)
{
    fillStock();
    QSignalSpy changes(grid.get(), &FlexGrid::AfterRowColChange);
    QSignalSpy doubles(grid.get(), &FlexGrid::DblClick);
    QSignalSpy clicks(grid.get(), &FlexGrid::Click);
    auto lastChange = [&] {
        const QList<QVariant> a = changes.last();
        return QList<int>{a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()};
    };

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(lastChange(), (QList<int>{-1, -1, 2, 1}));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(clicks.count(), 1);

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    ASSERT_EQ(changes.count(), 2) << "a move within the row is a change too";
    EXPECT_EQ(lastChange(), (QList<int>{2, 1, 2, 0}));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    EXPECT_EQ(changes.count(), 2) << "the same cell again is no change";

    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(4, 2));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(grid->MouseRow(), 4);
    EXPECT_EQ(grid->Row(), 4);

    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, grid->viewport()->height() - 3));
    EXPECT_EQ(doubles.count(), 2);
    EXPECT_EQ(grid->MouseRow(), -1) << "below the last row";

    QTest::mouseDClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, headerCentre(1));
    EXPECT_EQ(doubles.count(), 3);
    EXPECT_EQ(grid->MouseRow(), 0) << "the header row";

    const int before = changes.count();
    grid->setRow(1);
    ASSERT_EQ(changes.count(), before + 1) << "a move made by code is a change";
    EXPECT_EQ(lastChange()[2], 1);

    fillStock();
    EXPECT_EQ(changes.count(), before + 1) << "a fill raises no change";
    EXPECT_EQ(grid->Row(), -1);
}

TEST_F(FlexGridTest, RowsComeAndGoUnderTheCurrentRow)
{
    fillStock();  // beta, Alpha, gamma, alpha2
    grid->setRow(3);
    QSignalSpy changes(grid.get(), &FlexGrid::AfterRowColChange);
    grid->RemoveItem(1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), 0), s("gamma"));
    grid->AddItem({s("delta")}, 1);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), 0), s("gamma"));
    EXPECT_EQ(column(0), (QStringList{s("delta"), s("Alpha"), s("gamma"), s("alpha2")}));
    grid->RemoveItem(grid->Row());
    EXPECT_EQ(grid->TextMatrix(grid->Row(), 0), s("alpha2")) << "the next row takes the place";
    EXPECT_EQ(changes.count(), 0);
    grid->RemoveItem(grid->Row());
    EXPECT_EQ(grid->Row(), 2) << "removing the last row leaves the new last row current";
    grid->setRows(1);
    EXPECT_EQ(grid->Row(), -1);
}

TEST_F(FlexGridTest, TotalsShareOneRowPerGroupAndTheOutlineFoldsGroups)
{
    grid->FillList({s("Item"), s("Location"), s("Qty"), s("ID")}, {{s("Bolt"), s("East"), s("2"), s("7")},
                                                                   {s("Bolt"), s("West"), s("3.5"), s("7")},
                                                                   {s("Nut"), s("East"), s("5"), s("8")}});
    grid->setColHidden(3, true);
    const QColor grey(238, 238, 238);
    grid->Subtotal(FlexGrid::SubtotalFunction::Sum, 0, 2, formats::Whole, grey, true);
    grid->Subtotal(FlexGrid::SubtotalFunction::Average, 0, 3, QString(), grey, true);

    ASSERT_EQ(grid->Rows(), 6);
    EXPECT_EQ(column(0), (QStringList{s("Bolt"), s("Bolt"), s("Total Bolt"), s("Nut"), s("Total Nut")}));
    EXPECT_TRUE(grid->IsSubtotal(3));
    EXPECT_FALSE(grid->IsSubtotal(2));
    EXPECT_EQ(grid->TextMatrix(3, 2), s("6")) << "5.5 shown with the format 0";
    EXPECT_EQ(grid->TextMatrix(3, 3), s("7")) << "the average of the IDs is the item's ID";
    EXPECT_EQ(grid->TextMatrix(5, 2), s("5"));
    EXPECT_EQ(grid->TextMatrix(5, 1), QString());
    EXPECT_TRUE(grid->CellFontBold(3, 1));
    EXPECT_EQ(grid->CellBackColor(5, 0), grey);
    EXPECT_FALSE(grid->CellFontBold(1, 1));

    grid->setOutlineBar(true);
    grid->Outline(0);
    EXPECT_EQ(grid->model()->rowCount(), 2) << "only the total rows show";
    EXPECT_EQ(grid->Rows(), 6) << "folded rows keep their numbers";
    EXPECT_EQ(grid->TextMatrix(1, 1), s("East"));

    // A click on the mark of a total row unfolds its group.
    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 9, cell.center().y()));
    EXPECT_FALSE(grid->IsCollapsed(3));
    EXPECT_EQ(grid->model()->rowCount(), 4);
    grid->setCollapsed(3, true);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    grid->Outline(1);
    EXPECT_EQ(grid->model()->rowCount(), 5);

    grid->SubtotalClear();
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->model()->rowCount(), 3);

    grid->Subtotal(FlexGrid::SubtotalFunction::Sum, -1, 2, formats::Whole, QColor(230, 250, 230));
    ASSERT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->TextMatrix(4, 0), s("Grand Total"));
    EXPECT_EQ(grid->TextMatrix(4, 2), s("11")) << "10.5 shown with the format 0";
    EXPECT_EQ(grid->CellBackColor(4, 3), QColor(230, 250, 230));
}

TEST_F(FlexGridTest, TotalsGroupedOnAHiddenKeyAreCaptionedFromAnotherColumn)
{
    // Two items of one name: grouped on the ID, each keeps its own total row and ID.
    grid->FillList({s("Item"), s("Qty"), s("ID")},
                   {{s("Nut"), s("1"), s("4")}, {s("Nut"), s("2"), s("4")}, {s("Nut"), s("5"), s("9")}});
    grid->setColHidden(2, true);
    grid->Subtotal(FlexGrid::SubtotalFunction::Sum, 2, 1, formats::Whole, {}, true, {}, 0);
    grid->Subtotal(FlexGrid::SubtotalFunction::Average, 2, 2, {}, {}, true, {}, 0);
    ASSERT_EQ(grid->Rows(), 6);
    EXPECT_EQ(column(0), (QStringList{s("Nut"), s("Nut"), s("Total Nut"), s("Nut"), s("Total Nut")}));
    EXPECT_EQ(grid->TextMatrix(3, 1), s("3"));
    EXPECT_EQ(grid->TextMatrix(3, 2), s("4"));
    EXPECT_EQ(grid->TextMatrix(5, 1), s("5"));
    EXPECT_EQ(grid->TextMatrix(5, 2), s("9"));
}

TEST_F(FlexGridTest, AFixedColumnStaysBesideTheOthers)
{
    grid->setCols(3);
    grid->setFixedCols(1);
    grid->AddItem({s("ID"), s("Name"), s("City")});
    grid->AddItem({s("7"), s("Acme"), s("Reno")});
    grid->AddItem({s("9"), s("Bolt Co"), s("Elko")});
    EXPECT_EQ(grid->model()->columnCount(), 2);
    EXPECT_TRUE(grid->verticalHeader()->isVisible());
    EXPECT_EQ(grid->model()->headerData(1, Qt::Vertical).toString(), s("9"));
    EXPECT_EQ(grid->TextMatrix(2, 0), s("9"));

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1) << "the first movable column keeps its grid number";
}

TEST_F(FlexGridTest, TheCornerOfAFixedColumnShowsItsHeader)
{
    grid->FillList({s("ID"), s("Name")}, {{s("7"), s("Acme")}, {s("12"), s("Bolt Co")}});
    grid->setFixedCols(1);
    QCoreApplication::processEvents();
    auto* corner = grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(corner);
    ASSERT_TRUE(corner->isVisible());
    EXPECT_GE(corner->width(), grid->horizontalHeader()->fontMetrics().horizontalAdvance(s("ID")))
        << "the fixed column is as wide as its header";
    const QImage captioned = corner->grab().toImage();
    grid->setTextMatrix(0, 0, QString());
    QCoreApplication::processEvents();
    EXPECT_NE(corner->grab().toImage(), captioned) << "the header text of the fixed column is drawn in the corner";
}

TEST_F(FlexGridTest, PrintsTheRowsShown)
{
    QList<QStringList> rows;
    for (int i = 0; i < 150; ++i)
        rows << QStringList{QString::number(i), s("Widget"), s("0"), s("True")};
    grid->FillList({s("ID"), s("Item"), s("Adjustment"), s("Tick")}, rows);
    grid->setColCheckBox(3, true);
    for (int r = 2; r < grid->Rows(); r += 2)
        grid->setRowHidden(r, true);
    grid->setCellBackColor(1, 0, 1, 3, QColor(0, 100, 200));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(s("grid.pdf")));
    grid->PrintGrid(printer);
    EXPECT_GT(QFileInfo(dir.filePath(s("grid.pdf"))).size(), 1000);
}

namespace {
class FlexGridDbTest : public testsupport::DbTest {};
}  // namespace

TEST_P(FlexGridDbTest, FillsFromAQueryWithEveryValueAsText)
{
    db::exec(conn(), s("INSERT INTO Invoice (InvoiceDate, Total, TermsName, QBID) VALUES (?, ?, ?, ?)"),
             {QDate(2024, 1, 5), 1234.5, s("Net 30"), db::nullText()});
    db::exec(conn(), s("INSERT INTO Invoice (InvoiceDate, Total, TermsName, QBID) VALUES (?, ?, ?, ?)"),
             {QDate(2024, 12, 31), 12.0, db::nullText(), s("QB-1")});
    QSqlQuery q = db::exec(conn(), s("SELECT ID, InvoiceDate, Total, TermsName, QBID FROM Invoice ORDER BY ID"));
    FlexGrid grid;
    grid.FillList({s("Invoice"), s("Date"), s("Total"), s("Terms"), s("QB")}, q, {{2, formats::GridMoney}});

    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 1), s("1/5/2024"));
    EXPECT_EQ(grid.TextMatrix(1, 2), s("1234.5"));
    EXPECT_EQ(grid.DisplayText(1, 2), s("$1,234.5"));
    EXPECT_EQ(grid.TextMatrix(1, 4), QString()) << "NULL is an empty cell";
    EXPECT_EQ(grid.TextMatrix(2, 2), s("12"));
    EXPECT_EQ(grid.TextMatrix(2, 3), QString());
    EXPECT_EQ(grid.TextMatrix(2, 4), s("QB-1"));
    EXPECT_EQ(grid.ColAlignment(3), Qt::AlignCenter);
}

// A refill from a query replaces what the grid held and ends as a fill from the same texts
// would: the same cells, shown texts and fitted widths; record columns beyond the headers are
// left out.
TEST_P(FlexGridDbTest, RefillFromAQueryMatchesAFillFromTheSameTexts)
{
    const QList<QVariantList> invoices = {{QDate(2024, 1, 5), 1234567.5, s("Net 30")},
                                          {QDate(2024, 12, 31), -0.125, db::nullText()},
                                          {QDate(2024, 12, 31), 0.0, s("Due on receipt")}};
    for (const QVariantList& values : invoices)
        db::exec(conn(), s("INSERT INTO Invoice (InvoiceDate, Total, TermsName) VALUES (?, ?, ?)"), values);
    const QStringList headers = {s("Invoice"), s("Date"), s("Total"), s("Terms")};
    const QHash<int, QString> shownAs = {{1, formats::Date}, {2, formats::GridMoney}};

    FlexGrid fromQuery;
    fromQuery.FillList({s("Old"), s("Columns")}, {{s("a"), s("b")}, {s("c"), s("d")}, {s("e"), s("f")}, {s("g"), s("h")}});
    fromQuery.setRow(3);
    QSqlQuery q = db::exec(conn(), s("SELECT ID, InvoiceDate, Total, TermsName, QBID FROM Invoice ORDER BY ID"));
    fromQuery.FillList(headers, q, shownAs);

    ASSERT_EQ(fromQuery.Rows(), 4);
    ASSERT_EQ(fromQuery.Cols(), 4);
    EXPECT_LT(fromQuery.Row(), 1) << "no row of the earlier fill stays chosen";
    QList<QStringList> texts;
    for (int r = 1; r < fromQuery.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < fromQuery.Cols(); ++c)
            row << fromQuery.TextMatrix(r, c);
        texts << row;
    }
    EXPECT_EQ(texts.at(0).mid(1), (QStringList{s("1/5/2024"), s("1234567.5"), s("Net 30")}));
    EXPECT_EQ(texts.at(1).mid(1), (QStringList{s("12/31/2024"), s("-0.125"), QString()}));
    EXPECT_EQ(fromQuery.DisplayText(1, 2), s("$1,234,567.5"));
    EXPECT_EQ(fromQuery.DisplayText(2, 2), s("-$.13"));
    EXPECT_EQ(fromQuery.DisplayText(2, 1), s("12/31/2024"));

    FlexGrid fromTexts;
    fromTexts.FillList(headers, texts, shownAs);
    for (int c = 0; c < fromQuery.Cols(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(fromQuery.TextMatrix(0, c), headers.at(c));
        EXPECT_EQ(fromQuery.ColWidth(c), fromTexts.ColWidth(c));
        for (int r = 1; r < fromQuery.Rows(); ++r)
            EXPECT_EQ(fromQuery.DisplayText(r, c), fromTexts.DisplayText(r, c));
    }
}

INSTANTIATE_DB_TEST(FlexGridDbTest);
