/*
 * Drives three linked grids from one key, the item ID in a hidden column of the stock grid.
 * UpdateItemGrid turns the criteria into a stock query and empties the two order grids; moving to
 * a stock row then refills both from that row's ID. Double clicks read an ID from the current row
 * and hand it to another window, after a permission check. The order and purchase order windows
 * are reached only through hooks, so setOrderWindow and setPurchaseOrderWindow have to be called
 * before those double clicks can open the real ones.
 */
#include "inventory/frmItemNavigator.h"

#include "inventory/Stock.h"
#include "inventory/frmItemEntry.h"
#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/Hook.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"
#include "toolkit/TypeAhead.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace inventory {

namespace {

const QColor kTotalBack(238, 238, 238);
// The column numbers are positions in the rows of inventory::navigatorStockRows and must move
// together with that list and its headers.
const int kIdCol = 11;
const int kLandedCostCol = 7;

// Each order kind has two hooks: this one holds a replacement and wins while it is set, the window
// hook below holds the real opener used otherwise.
toolkit::Hook<frmItemNavigator::Opener> orderOpener;

toolkit::Hook<frmItemNavigator::Opener> purchaseOrderOpener;

toolkit::Hook<frmItemNavigator::Opener> orderWindow;

toolkit::Hook<frmItemNavigator::Opener> purchaseOrderWindow;

grid::FlexGrid* readOnlyGrid(QWidget* parent, const char* name)
{
    auto* grid = new grid::FlexGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setUserResize(false);
    return grid;
}

// The ID in a grid's cell, 0 when the row is no data row.
qint64 idAt(const grid::FlexGrid* grid, int col)
{
    // Row 0 is the header, and an emptied grid has no rows at all, so both ends are checked. Text
    // that is no number also gives 0.
    const int row = grid->Row();
    return row >= 1 && row < grid->Rows() ? grid->TextMatrix(row, col).toLongLong() : 0;
}

}  // namespace

frmItemNavigator::Opener frmItemNavigator::setOrderOpener(Opener opener)
{
    return orderOpener.set(std::move(opener));
}

frmItemNavigator::Opener frmItemNavigator::setPurchaseOrderOpener(Opener opener)
{
    return purchaseOrderOpener.set(std::move(opener));
}

void frmItemNavigator::setOrderWindow(Opener opener)
{
    // Kept apart from the replacement, so that setting an empty replacement falls back to this
    // opener without installing it again.
    orderWindow.set(std::move(opener));
}

void frmItemNavigator::setPurchaseOrderWindow(Opener opener)
{
    purchaseOrderWindow.set(std::move(opener));
}

frmItemNavigator::frmItemNavigator()
{
    setWindowTitle(QStringLiteral("Item Navigator"));
    // The buttons start as children of the window; adding them to criteriaGrid below makes them
    // children of the criteria box.
    const auto button = [this](const char* caption, const char* name) { return toolkit::commandButton(this, caption, name); };
    auto* criteria = new QGroupBox(QStringLiteral("Search Criteria"), this);
    criteria->setFixedSize(toolkit::twipsToPixelsX(8655), toolkit::twipsToPixelsY(1575));
    cmbLocation = new toolkit::IdCombo(criteria);
    cmbLocation->setObjectName(QStringLiteral("cmbLocation"));
    cmbPartNumber = new toolkit::IdCombo(criteria);
    cmbPartNumber->setObjectName(QStringLiteral("cmbPartNumber"));
    txtPartNumber = new QLineEdit(criteria);
    txtPartNumber->setObjectName(QStringLiteral("txtPartNumber"));
    btnFind = button("Find", "btnFind");
    btnClear = button("Clear", "btnClear");
    btnExit = button("Exit", "btnExit");
    btnPrintSO = button("Print SO's", "btnPrintSO");
    auto* criteriaGrid = new QGridLayout(criteria);
    criteriaGrid->addWidget(new QLabel(QStringLiteral("Item Location"), criteria), 0, 0);
    criteriaGrid->addWidget(cmbLocation, 0, 1);
    criteriaGrid->addWidget(new QLabel(QStringLiteral("Select Part Number"), criteria), 1, 0);
    criteriaGrid->addWidget(cmbPartNumber, 1, 1);
    criteriaGrid->addWidget(new QLabel(QStringLiteral("Search Part Number"), criteria), 2, 0);
    criteriaGrid->addWidget(txtPartNumber, 2, 1);
    criteriaGrid->addWidget(btnFind, 0, 2);
    criteriaGrid->addWidget(btnClear, 1, 2);
    criteriaGrid->addWidget(btnPrintSO, 0, 3);
    criteriaGrid->addWidget(btnExit, 1, 3);
    criteriaGrid->setColumnStretch(1, 1);

    auto* itemsFrame = new QGroupBox(QStringLiteral("Items"), this);
    vsfgItems = readOnlyGrid(itemsFrame, "vsfgItems");
    vsfgItems->setSelectionStyle(grid::FlexGrid::Selection::Free);
    auto* itemsLayout = new QVBoxLayout(itemsFrame);
    itemsLayout->addWidget(vsfgItems);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    vsfgSalesOrders = readOnlyGrid(SSTab1, "vsfgSalesOrders");
    vsfgSalesOrders->setSelectionStyle(grid::FlexGrid::Selection::ByRow);
    // A header click reorders the rows. idAt still finds the right order, because it reads the ID
    // from the row itself and not from a list kept by position.
    vsfgSalesOrders->setHeaderSort(true);
    vsfgPurchaseOrders = readOnlyGrid(SSTab1, "vsfgPurchaseOrders");
    vsfgPurchaseOrders->setSelectionStyle(grid::FlexGrid::Selection::Free);
    SSTab1->addTab(vsfgSalesOrders, QStringLiteral("Sales Orders"));
    SSTab1->addTab(vsfgPurchaseOrders, QStringLiteral("Purchase Orders "));

    // The criteria keep their size; the items frame and the tabs share the rest of the
    // height equally and take the whole width.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteria);
    layout->addWidget(itemsFrame, 1);
    layout->addWidget(SSTab1, 1);

    for (toolkit::IdCombo* list : {cmbLocation, cmbPartNumber})
        toolkit::attachTypeAhead(list);
    connect(btnFind, &QPushButton::clicked, this, toolkit::guarded(this, &frmItemNavigator::UpdateItemGrid));
    connect(btnClear, &QPushButton::clicked, this, toolkit::guarded(this, &frmItemNavigator::ClearForm));
    connect(btnExit, &QPushButton::clicked, this, [this] { Unload(); });
    connect(btnPrintSO, &QPushButton::clicked, this, toolkit::guarded(this, &frmItemNavigator::btnPrintSO_Click));
    grid::onRowChange(vsfgItems, this, &frmItemNavigator::vsfgItems_AfterRowColChange);
    connect(vsfgItems, &grid::FlexGrid::DblClick, this, toolkit::guarded(this, &frmItemNavigator::vsfgItems_DblClick));
    connect(vsfgSalesOrders, &grid::FlexGrid::DblClick, this, toolkit::guarded(this, &frmItemNavigator::vsfgSalesOrders_DblClick));
    connect(vsfgPurchaseOrders, &grid::FlexGrid::DblClick, this, toolkit::guarded(this, &frmItemNavigator::vsfgPurchaseOrders_DblClick));
}

void frmItemNavigator::Form_Load()
{
    moveToTopLeft();
    resizeTwips(9000, 9000);
    setHeightFraction(0.9);
    toolkit::RunGuarded([this] {
        toolkit::Hourglass hourglass;
        // The ID as second sort key keeps entries of the same name in a fixed order.
        toolkit::fillList(cmbLocation, toolkit::readList(MainMod::g_Connection, QStringLiteral("SELECT ID, Name FROM Location ORDER BY %1, ID")
                                                                                .arg(db::nameOrder(MainMod::g_Connection, QStringLiteral("Name")))));
        toolkit::fillList(cmbPartNumber, toolkit::readList(MainMod::g_Connection, QStringLiteral("SELECT ID, Name FROM Item ORDER BY %1, ID")
                                                                                  .arg(db::nameOrder(MainMod::g_Connection, QStringLiteral("Name")))));
    });
    // Zero rows removes the header too; the headers come with the first fill.
    for (grid::FlexGrid* grid : {vsfgItems, vsfgSalesOrders, vsfgPurchaseOrders})
        grid->setRows(0);
}

void frmItemNavigator::ClearForm()
{
    for (grid::FlexGrid* grid : {vsfgItems, vsfgSalesOrders, vsfgPurchaseOrders})
        grid->setRows(0);
    cmbLocation->setListIndex(-1);
    cmbPartNumber->setListIndex(-1);
    txtPartNumber->clear();
}

// ---- Find ----

void frmItemNavigator::UpdateItemGrid()
{
    toolkit::Hourglass hourglass;
    inventory::StockCriteria criteria;
    // An index of -1 means nothing is chosen. The criterion then keeps its default, so that list
    // does not narrow the search.
    if (cmbLocation->ListIndex() >= 0)
        criteria.locationId = cmbLocation->CurrentId();
    if (cmbPartNumber->ListIndex() >= 0)
        criteria.itemId = cmbPartNumber->CurrentId();
    // The search text is passed on even when a part number is chosen, so both criteria reach the
    // query together.
    criteria.nameContains = txtPartNumber->text();
    QHash<int, QString> formats;
    // Columns 7 to 10 hold money; the loop starts at the landed cost column.
    for (int col = kLandedCostCol; col <= 10; ++col)
        formats.insert(col, text::formats::GridMoney);
    // One total row per item, grouped on the item's ID (two items may share a name) and
    // named after the item; its hidden ID is the average of the group's IDs: the item's own.
    // Only the total rows show until the user opens an item's group.
    grid::FlexGrid::GroupTotals totals;
    totals.groupOnCol = kIdCol;
    totals.captionCol = 0;
    totals.backColor = kTotalBack;
    totals.bold = true;
    // Columns 3 to 6 are summed as whole numbers: two locations with 5 and 7 in column 3 give 12
    // on the total row. The money columns get no total.
    for (int col = 3; col <= 6; ++col)
        totals.totals << grid::FlexGrid::GroupTotal {grid::FlexGrid::SubtotalFunction::Sum, col, text::formats::Whole};
    // Three location rows of item 42 average to 42, while a sum would give 126 and send the row
    // handlers to another item. With the ID in place, a total row answers a click or a move just
    // as a location row does.
    totals.totals << grid::FlexGrid::GroupTotal {grid::FlexGrid::SubtotalFunction::Average, kIdCol, {}};
    totals.outlineLevel = 0;
    vsfgItems->setOutlineBar(true);
    vsfgItems->StreamList(inventory::stockHeaders(), inventory::navigatorStockRows(MainMod::g_Connection, criteria), formats,
                          totals);
    vsfgItems->setColHidden(kIdCol, true);
    // The permission is asked at each search, so a changed right shows at the next Find.
    vsfgItems->setColHidden(kLandedCostCol, !MainMod::HasPermission(QStringLiteral("Item Cost")));
    // The order lines belonged to a row of the previous result. Emptying them after the load also
    // drops lines that a row change during the load may have fetched.
    vsfgSalesOrders->setRows(0);
    vsfgPurchaseOrders->setRows(0);
}

void frmItemNavigator::vsfgItems_AfterRowColChange(int newRow)
{
    // Leaves the order grids as they are when the move ends on the header or outside the rows, as
    // when the grid is emptied.
    if (newRow <= 0 || newRow >= vsfgItems->Rows())
        return;
    // Total rows and location rows both carry the item's ID here, so moving between the locations
    // of one item fetches the same lines again.
    const qint64 itemId = vsfgItems->TextMatrix(newRow, kIdCol).toLongLong();
    UpdateSalesOrderGrid(itemId);
    UpdatePurchaseOrderGrid(itemId);
}

void frmItemNavigator::UpdateSalesOrderGrid(qint64 itemId)
{
    toolkit::Hourglass hourglass;
    vsfgSalesOrders->FillList(inventory::salesLineHeaders(), inventory::openSalesLines(MainMod::g_Connection, itemId));
}

void frmItemNavigator::UpdatePurchaseOrderGrid(qint64 itemId)
{
    toolkit::Hourglass hourglass;
    vsfgPurchaseOrders->FillList(inventory::purchaseLineHeaders(), inventory::openPurchaseLines(MainMod::g_Connection, itemId));
}

// ---- Opening the item, the order or the purchase order ----

void frmItemNavigator::vsfgItems_DblClick()
{
    const int row = vsfgItems->Row();
    // Without an ID there is no item to open, so the double click ends before the permission check
    // and no window appears.
    if (row < 1 || row >= vsfgItems->Rows() || vsfgItems->TextMatrix(row, kIdCol).isEmpty())
        return;
    if (!toolkit::CheckPermission(QStringLiteral("Item Entry"), toolkit::Refusal::Screen))
        return;
    frmItemEntry* items = toolkit::openWindow<frmItemEntry>();
    // The ID has to go in before FillForm, which takes no argument and relies on what the window
    // already holds.
    items->setItemId(vsfgItems->TextMatrix(row, kIdCol).toLongLong());
    items->FillForm();
}

void frmItemNavigator::vsfgSalesOrders_DblClick()
{
    if (!toolkit::CheckPermission(QStringLiteral("Order Entry"), toolkit::Refusal::Screen))
        return;
    // Unlike the stock grid's double click, this one does not stop when no data row is current:
    // the opener is called with ID 0 and has to cope with it.
    const qint64 id = idAt(vsfgSalesOrders, 0);
    if (orderOpener)
        orderOpener(id);
    else
        orderWindow(id);
}

void frmItemNavigator::vsfgPurchaseOrders_DblClick()
{
    if (!toolkit::CheckPermission(QStringLiteral("Purchase Order Entry"), toolkit::Refusal::Screen))
        return;
    // Read the same way as for sales lines, so the purchase order opener can receive 0 too.
    const qint64 po = idAt(vsfgPurchaseOrders, 0);
    if (purchaseOrderOpener)
        purchaseOrderOpener(po);
    else
        purchaseOrderWindow(po);
}

void frmItemNavigator::btnPrintSO_Click()
{
    // Works from the current stock row, not from the sales order grid, so the preview does not
    // depend on what that grid shows.
    const int row = vsfgItems->Row();
    if (row < 1 || row >= vsfgItems->Rows())
        return;
    // On a total row column 0 holds the item's name as the group's caption, so the report gets a
    // proper title from a folded group as well.
    reports::ShowItemOpenOrders(vsfgItems->TextMatrix(row, kIdCol).toLongLong(), vsfgItems->TextMatrix(row, 0));
}

}  // namespace inventory
