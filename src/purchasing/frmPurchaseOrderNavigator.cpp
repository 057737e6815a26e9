/*
 * Searches the stored purchase orders and opens, copies or prints the one chosen. The constructor
 * lays out the criteria and connects the buttons and grids to their handlers; UpdateGrids turns
 * the criteria into a search that fills the order grid. Moving to an order there loads its lines
 * into the detail grid. Print, Copy and the double click work on the current order row, whose
 * number is read back from the grid's first column. Opening and copying hand that number to the
 * entry window after a permission check.
 */
#include "purchasing/frmPurchaseOrderNavigator.h"

#include "purchasing/PurchaseOrders.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"
#include "toolkit/TypeAhead.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace purchasing {

namespace {

// The title of the detail frame while no order is chosen; choosing one puts its number in front.
const QString kLineItems = QStringLiteral("Line Items");

// Positions and sizes are given in twips, 1440 to the inch, relative to the parent widget.
void place(QWidget* w, int left, int top, int width, int height)
{
    grid::setTwipsGeometry(w, left, top, width, height);
}

}  // namespace

frmPurchaseOrderNavigator::frmPurchaseOrderNavigator()
    : grid::NavigatorWindow(QStringLiteral("Search Criteria"), QStringLiteral("Purchase Orders"), "vsfgOrders",
                             kLineItems, "vsfgItems")
{
    setWindowTitle(QStringLiteral("Purchase Order Navigator"));
    const auto named = [](QWidget* control, const char* name) { control->setObjectName(QLatin1String(name)); };
    const auto button = [](QWidget* parent, const char* caption, const char* name) {
        return toolkit::commandButton(parent, caption, name);
    };
    // The labels are not kept in members; the parent widget owns them and deletes them with
    // itself.
    const auto label = [](QWidget* parent, const char* caption, int left, int top, int width, bool right) {
        auto* l = new QLabel(QLatin1String(caption), parent);
        l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        place(l, left, top, width, 285);
        return l;
    };

    cmbVendor = new toolkit::IdCombo(Frame1);
    named(cmbVendor, "cmbVendor");
    place(cmbVendor, 1200, 240, 3015, 315);
    label(Frame1, "Vendor", 240, 240, 900, true);
    txtPONumber = new QLineEdit(Frame1);
    named(txtPONumber, "txtPONumber");
    place(txtPONumber, 1200, 600, 1815, 285);
    label(Frame1, "PO Number", 120, 600, 1020, true);
    cmbStatus = new toolkit::IdCombo(Frame1);
    named(cmbStatus, "cmbStatus");
    place(cmbStatus, 1200, 960, 1815, 315);
    label(Frame1, "Status", 240, 960, 900, true);
    chkPODate = new QCheckBox(QStringLiteral("PO Date"), Frame1);
    named(chkPODate, "chkPODate");
    place(chkPODate, 4680, 240, 1095, 255);
    // The pickers grow as a whole date needs; the search frame makes room (placeNavigator).
    dtStartDate = grid::placedDatePicker(Frame1, "dtStartDate", 4680, 600, 1335, 375);
    label(Frame1, "to", 6120, 645, 240, false);
    dtEndDate = grid::placedDatePicker(Frame1, "dtEndDate", 6360, 600, 1335, 375);
    cmdPrintRed = button(Frame1, "Print Red.", "cmdPrintRed");
    place(cmdPrintRed, 1200, 1680, 950, 375);
    btnPrint = button(Frame1, "Print", "btnPrint");
    place(btnPrint, 2280, 1680, 950, 375);
    btnCopy = button(Frame1, "Copy", "btnCopy");
    place(btnCopy, 3306, 1680, 950, 375);
    btnNewPO = button(Frame1, "New", "btnNewPO");
    place(btnNewPO, 4368, 1680, 950, 375);
    btnFind = button(Frame1, "Find", "btnFind");
    place(btnFind, 5430, 1680, 950, 375);
    btnClear = button(Frame1, "Clear", "btnClear");
    place(btnClear, 6492, 1680, 950, 375);
    btnExit = button(Frame1, "Exit", "btnExit");
    place(btnExit, 7560, 1680, 950, 375);

    // Second names for the two grids of the base window; they must be set before the tab order and
    // the connections below use them.
    vsfgOrders = m_resultGrid;
    vsfgItems = m_detailGrid;

    // Tab goes from the criteria straight to Find, although that button stands fifth in its row on
    // the screen.
    toolkit::setTabOrder({cmbVendor, txtPONumber, cmbStatus, chkPODate, dtStartDate, dtEndDate, btnFind, btnClear,
                        btnCopy, btnNewPO, btnExit, btnPrint, vsfgOrders, vsfgItems, cmdPrintRed});
    toolkit::setSelectAllOnFocus(txtPONumber);
    for (toolkit::IdCombo* combo : {cmbStatus, cmbVendor})
        toolkit::attachTypeAhead(combo);

    connectSearchButtons(btnFind, btnClear, btnExit, [this] { btnClear_Click(); });
    toolkit::onClick(btnNewPO, this, &frmPurchaseOrderNavigator::btnNewPO_Click);
    toolkit::onClick(btnCopy, this, &frmPurchaseOrderNavigator::btnCopy_Click);
    // Both print buttons share one handler; the flag says whether prices are hidden.
    toolkit::onClick(btnPrint, this, [this] { btnPrint_Click(false); });
    toolkit::onClick(cmdPrintRed, this, [this] { btnPrint_Click(true); });
    grid::onRowChange(vsfgOrders, this, &frmPurchaseOrderNavigator::vsfgOrders_AfterRowColChange);
    connect(vsfgOrders, &grid::FlexGrid::DblClick, this, toolkit::guarded(this, &frmPurchaseOrderNavigator::vsfgOrders_DblClick));
}

void frmPurchaseOrderNavigator::Form_Load()
{
    // The flag is raised here and lowered in Form_Unload, so it tells other code whether this
    // window is open.
    MainMod::g_PONavigatorOpen = true;
    loadNavigator(9000);
}

void frmPurchaseOrderNavigator::Form_Unload()
{
    MainMod::g_PONavigatorOpen = false;
}

void frmPurchaseOrderNavigator::LoadSearchLists()
{
    toolkit::fillList(cmbStatus, QStringList {purchasing::StatusOpen, purchasing::StatusClosed, purchasing::StatusVoid});
    toolkit::fillList(cmbVendor, purchasing::vendorList(MainMod::g_Connection));
    // Both dates start at today, but the search is told to use them just when the PO Date box is
    // ticked.
    dtStartDate->setDate(QDate::currentDate());
    dtEndDate->setDate(QDate::currentDate());
}

void frmPurchaseOrderNavigator::UpdateGrids()
{
    toolkit::Hourglass hourglass;
    purchasing::SearchCriteria c;
    // The ID is read when the box shows a vendor; with an empty box vendorId keeps its default.
    if (!cmbVendor->Text().isEmpty())
        c.vendorId = cmbVendor->CurrentId();
    c.status = cmbStatus->Text();
    c.useDates = chkPODate->isChecked();
    c.startDate = dtStartDate->date();
    c.endDate = dtEndDate->date();
    c.poNumber = txtPONumber->text().trimmed();
    // The PO number must stay in column 0, where chosenNumber and the row change read it; column
    // 7, counted from 0, is Total and gets the money format. Moving a caption means changing the
    // search's columns and these indexes with it.
    vsfgOrders->StreamList({QStringLiteral("PO Number"), QStringLiteral("Vendor"), QStringLiteral("PO Date"),
                            QStringLiteral("Ship Date"), QStringLiteral("ETA"), QStringLiteral("Track #"),
                            QStringLiteral("Status"), QStringLiteral("Total"), QStringLiteral("Location"),
                            QStringLiteral("Cubes"), QStringLiteral("Weight")},
                           purchasing::searchPurchaseOrders(MainMod::g_Connection, c), {{7, text::formats::GridMoney}});
    // The lines shown belonged to an order of the previous search.
    vsfgItems->setRows(0);
}

void frmPurchaseOrderNavigator::btnClear_Click()
{
    cmbStatus->setListIndex(-1);
    cmbVendor->setListIndex(-1);
    txtPONumber->clear();
    chkPODate->setChecked(false);
    // The results go along with the criteria, so no earlier order is left for Print or Copy to
    // pick up.
    vsfgOrders->setRows(0);
    vsfgItems->setRows(0);
    Frame3->setTitle(kLineItems);
    dtStartDate->setDate(QDate::currentDate());
    dtEndDate->setDate(QDate::currentDate());
}

qint64 frmPurchaseOrderNavigator::chosenNumber() const
{
    const int row = vsfgOrders->DataRow();
    // A DataRow of 0 means no row and is passed on as order number 0, which the callers take as
    // nothing chosen. A cell that is no whole number also reads as 0.
    return row ? vsfgOrders->TextMatrix(row, 0).toLongLong() : 0;
}

void frmPurchaseOrderNavigator::vsfgOrders_AfterRowColChange(int newRow)
{
    // A change that lands on no data row leaves the lines and the title as they are.
    if (!vsfgOrders->IsDataRow(newRow))
        return;
    const QString number = vsfgOrders->TextMatrix(newRow, 0);
    Frame3->setTitle(QStringLiteral("PO ") + number + QStringLiteral(" Line Items"));
    // The captions follow the columns of storedLineRows; 5 and 6, counted from 0, are the two
    // prices.
    vsfgItems->FillList({QStringLiteral("#"), QStringLiteral("Item"), QStringLiteral("Vendor Part No."),
                         QStringLiteral("Quantity"), QStringLiteral("Received"), QStringLiteral("Price Each"),
                         QStringLiteral("Price Ext."), QStringLiteral("Cubes Each"), QStringLiteral("Cubes Ext."),
                         QStringLiteral("Weight Each"), QStringLiteral("Weight Ext.")},
                        purchasing::storedLineRows(MainMod::g_Connection, number.toLongLong()),
                        {{5, text::formats::GridMoney}, {6, text::formats::GridMoney}});
}

void frmPurchaseOrderNavigator::btnPrint_Click(bool hidePrices)
{
    if (const qint64 po = chosenNumber())
        reports::PrintPurchaseOrder(QString::number(po), 1, true, hidePrices);
}

void frmPurchaseOrderNavigator::btnNewPO_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Purchase Order Entry"), toolkit::Refusal::Screen))
        toolkit::openWindow<frmPurchaseOrderEntry>();
}

void frmPurchaseOrderNavigator::btnCopy_Click()
{
    const qint64 po = chosenNumber();
    // The number is tested first, so with nothing chosen no permission refusal appears. Passing
    // true asks for a copy, where the double click passes false to open the order itself.
    if (po && toolkit::CheckPermission(QStringLiteral("Purchase Order Entry"), toolkit::Refusal::Screen))
        frmPurchaseOrderEntry::OpenInFreshWindow(po, true);
}

void frmPurchaseOrderNavigator::vsfgOrders_DblClick()
{
    const qint64 po = chosenNumber();
    if (po && toolkit::CheckPermission(QStringLiteral("Purchase Order Entry"), toolkit::Refusal::Screen))
        frmPurchaseOrderEntry::OpenInFreshWindow(po, false);
}

}  // namespace purchasing
