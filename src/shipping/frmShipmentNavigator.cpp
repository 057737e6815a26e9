/*
 * Searches the stored shipments and lets the user look into, print or open one of them. The boxes
 * in Frame1 are gathered into a ShipmentCriteria by UpdateGrids, which streams the matches into
 * the result grid; a change of row there reads the lines of that shipment into the detail grid.
 * What happens to a found shipment goes through the ID in its row: the lines, the two printed
 * documents and the shipment window are looked up by it. Between load and unload the window keeps
 * MainMod::g_ShipmentNavigatorOpen true.
 */
#include "shipping/frmShipmentNavigator.h"

#include "parties/Customers.h"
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
#include "shipping/Searches.h"
#include "shipping/frmShipmentEntry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shipping {

namespace {

const QStringList kShipmentHeaders = {QStringLiteral("Customer"),    QStringLiteral("Order Number"),
                                      QStringLiteral("Shipment ID"), QStringLiteral("Shipment Date"),
                                      QStringLiteral("Order ID"),    QStringLiteral("Ship To"),
                                      QStringLiteral("Tracking #"),  QStringLiteral("Invoice #"),
                                      QStringLiteral("Invoiced")};
// Counted from 0, Price Each is column 5 and Price Ext. column 6, the two numbers to which
// vsfgShipments_AfterRowColChange gives the money format. A heading put in before them has to move
// those numbers too.
const QStringList kLineHeaders = {QStringLiteral("Row"),        QStringLiteral("Qty Ordered"), QStringLiteral("Qty Shipped"),
                                  QStringLiteral("Item"),       QStringLiteral("Description"), QStringLiteral("Price Each"),
                                  QStringLiteral("Price Ext."), QStringLiteral("PO Number"),   QStringLiteral("Job Number")};
// Counted from 0 in kShipmentHeaders: Customer 0, Order Number 1, Shipment ID 2. If the columns
// are rearranged this has to follow, or lines, prints and the double click would take another
// column for the ID.
constexpr int kShipmentIdCol = 2;

}  // namespace

// The base class is given the captions, names and measures of the frame and the two grids; the
// body fills Frame1 and connects the controls. Connections come last because they need the
// controls to exist.
frmShipmentNavigator::frmShipmentNavigator()
    : grid::NavigatorWindow(QStringLiteral("Search Criteria"), QStringLiteral("Shipments"), "vsfgShipments",
                             QStringLiteral("Line Items"), "vsfgItems", grid::NavigatorLayout {1815, 9135, 1920, 4320, 2295, 0, {}})
{
    setWindowTitle(QStringLiteral("Shipment Navigator"));
    using namespace grid;
    using namespace toolkit;
    cmbCustomer = placedControl<IdCombo>(Frame1, "cmbCustomer", 1500, 240, 3615, 315);
    placedLabel(Frame1, "Customer", 60, 255, 1360);
    txtOrderNumber = placedControl<QLineEdit>(Frame1, "txtOrderNumber", 1500, 600, 1455, 285);
    placedLabel(Frame1, "Order Number", 60, 600, 1360);
    txtTrackingNo = placedControl<QLineEdit>(Frame1, "txtTrackingNo", 1500, 960, 1455, 285);
    placedLabel(Frame1, "Tracking No.", 60, 960, 1360);
    chkShipDate = placedControl<QCheckBox>(Frame1, "chkShipDate", 120, 1320, 1350, 375);
    chkShipDate->setText(QStringLiteral("Ship Date"));
    dtStartDate = placedDatePicker(Frame1, "dtStartDate", 1500, 1320, 1500, 375);
    placedLabel(Frame1, "to", 3000, 1365, 360, Qt::AlignHCenter);
    dtEndDate = placedDatePicker(Frame1, "dtEndDate", 3360, 1320, 1500, 375);
    btnPrintPackSlip = placedButton(Frame1, "Print Pack. Slip.", "btnPrintPackSlip", 5880, 240, 1680, 375);
    btnPrintBOL = placedButton(Frame1, "Print BOL", "btnPrintBOL", 5880, 720, 1680, 375);
    btnFind = placedButton(Frame1, "Find", "btnFind", 7680, 240, 1335, 375);
    btnClear = placedButton(Frame1, "Clear", "btnClear", 7680, 720, 1335, 375);
    btnExit = placedButton(Frame1, "Exit", "btnExit", 7680, 1200, 1335, 375);

    // Both pairs of names point to the same grids, which the base class holds. They must be set
    // before the tab order and the row and double-click handlers below use them.
    vsfgShipments = m_resultGrid;
    vsfgItems = m_detailGrid;

    toolkit::setTabOrder({cmbCustomer, txtOrderNumber, txtTrackingNo, chkShipDate, dtStartDate, dtEndDate, btnPrintPackSlip,
                        btnPrintBOL, btnFind, btnClear, btnExit, vsfgShipments, vsfgItems});
    toolkit::setSelectAllOnFocus(txtOrderNumber);
    toolkit::attachTypeAhead(cmbCustomer);
    setDefaultButton(btnFind);

    connectSearchButtons(btnFind, btnClear, btnExit, [this] { btnClear_Click(); });
    onClick(btnPrintPackSlip, this, [this] { printShipmentDocument(false); });
    onClick(btnPrintBOL, this, [this] { printShipmentDocument(true); });
    onRowChange(vsfgShipments, this, &frmShipmentNavigator::vsfgShipments_AfterRowColChange);
    connect(vsfgShipments, &FlexGrid::DblClick, this, guarded(this, &frmShipmentNavigator::vsfgShipments_DblClick));
}

void frmShipmentNavigator::Form_Load()
{
    MainMod::g_ShipmentNavigatorOpen = true;
    loadNavigator(9500);
}

void frmShipmentNavigator::Form_Unload()
{
    MainMod::g_ShipmentNavigatorOpen = false;
}

// Both dates start at today, so ticking Ship Date without touching them asks for a single day.
void frmShipmentNavigator::LoadSearchLists()
{
    toolkit::Hourglass hourglass;
    toolkit::fillList(cmbCustomer, parties::customerList(MainMod::g_Connection));
    dtStartDate->setDate(QDate::currentDate());
    dtEndDate->setDate(QDate::currentDate());
}

void frmShipmentNavigator::UpdateGrids()
{
    toolkit::Hourglass hourglass;
    shipping::ShipmentCriteria c;
    // With an empty box customerId keeps the default of ShipmentCriteria, rather than taking
    // whatever ID the list reports when nothing is chosen.
    if (!cmbCustomer->Text().isEmpty())
        c.customerId = cmbCustomer->CurrentId();
    c.orderNumber = txtOrderNumber->text();
    c.trackNumber = txtTrackingNo->text();
    // The two dates are handed over in either case; this flag tells the search whether they count.
    c.useDates = chkShipDate->isChecked();
    c.from = dtStartDate->date();
    c.to = dtEndDate->date();
    vsfgShipments->StreamList(kShipmentHeaders, shipping::findShipments(MainMod::g_Connection, c));
    // The lines still shown belong to a row of the previous search, so they are dropped with it.
    vsfgItems->setRows(0);
}

// A move to a row that holds no shipment, such as a heading, leaves the lines as they are and runs
// no query.
void frmShipmentNavigator::vsfgShipments_AfterRowColChange(int newRow)
{
    if (!vsfgShipments->IsDataRow(newRow))
        return;
    QSqlQuery lines =
        shipping::shipmentLines(MainMod::g_Connection, vsfgShipments->TextMatrix(newRow, kShipmentIdCol).toLongLong());
    vsfgItems->FillList(kLineHeaders, lines, {{5, text::formats::GridMoney}, {6, text::formats::GridMoney}});
}

// Takes the cell under the mouse, not the current row, so a double click on a heading or beside
// the cells opens nothing even while a shipment is selected.
void frmShipmentNavigator::vsfgShipments_DblClick()
{
    const int row = vsfgShipments->MouseRow();
    if (!vsfgShipments->IsDataRow(row) || vsfgShipments->MouseCol() < 0)
        return;
    // The shipment window saves and deletes without a check of its own: ask as its menu does.
    if (!toolkit::CheckPermission(QStringLiteral("Shipment Entry"), toolkit::Refusal::Screen))
        return;
    frmShipmentEntry::OpenShipment(vsfgShipments->TextMatrix(row, kShipmentIdCol));
}

void frmShipmentNavigator::btnClear_Click()
{
    cmbCustomer->setListIndex(-1);
    txtOrderNumber->clear();
    chkShipDate->setChecked(false);
    vsfgShipments->setRows(0);
    vsfgItems->setRows(0);
}

// Serves both print buttons; the flag picks the permission asked for as well as the document. The
// permission comes first, so a user without it is refused before being told to select a row.
void frmShipmentNavigator::printShipmentDocument(bool billOfLading)
{
    if (!toolkit::CheckPermission(billOfLading ? QStringLiteral("Bill of Lading Report") : QStringLiteral("Packing Slip Report"),
                                toolkit::Refusal::RunReport))
        return;
    // DataRow gives 0 when no shipment is selected, which is why 0 can stand for "none" here.
    const int row = vsfgShipments->DataRow();
    if (!row) {
        toolkit::MsgBox(QStringLiteral("You must select a Shipment."), QStringLiteral("Invalid Selection"));
        return;
    }
    toolkit::Hourglass hourglass;
    const QString id = vsfgShipments->TextMatrix(row, kShipmentIdCol);
    if (id.isEmpty())
        return;
    if (billOfLading)
        reports::PrintBillOfLading(id, true, 1);
    else
        reports::PrintPackingSlip(id, true, 1);
}

}  // namespace shipping
