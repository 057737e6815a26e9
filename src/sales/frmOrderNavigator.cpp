/*
 * Finds customer orders through the shared OrderNavigatorCore and adds what only the sales side
 * needs: ticked statuses, new orders, and printouts. The base builds the common criteria,
 * criteria() adds the statuses to them, and both the search and the printouts go by the result.
 * Opening, creating and printing a single order each pass a permission check first. Loading and
 * unloading the window switch a flag in MainMod that the print selection reads.
 */
#include "sales/frmOrderNavigator.h"

#include "reports/Documents.h"
#include "sales/frmOrderEntry.h"
#include "session/MainMod.h"
#include "grid/FlexGrid.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace sales {

frmOrderNavigator::frmOrderNavigator() : OrderNavigatorCore(Variant::Order)
{
    toolkit::onClicks(this, {{btnNewOrder, &frmOrderNavigator::btnNewOrder_Click},
                           {btnPrintSearch, &frmOrderNavigator::btnPrintSearch_Click},
                           {btnPrintSearchShort, &frmOrderNavigator::btnPrintSearchShort_Click}});
}

void frmOrderNavigator::Form_Load()
{
    // frmOrderPrint::btnPrint_Click prints nothing while this flag is false, so it has to follow
    // the window's life exactly.
    MainMod::g_OrderNavigatorOpen = true;
    OrderNavigatorCore::Form_Load();
}

void frmOrderNavigator::Form_Unload()
{
    MainMod::g_OrderNavigatorOpen = false;
}

sales::OrderCriteria frmOrderNavigator::criteria() const
{
    sales::OrderCriteria c = OrderNavigatorCore::criteria();
    // With no status ticked the loop adds nothing, and the list stays as the base class filled it.
    for (int i = 0; i < cmbStatus->count(); ++i)
        if (cmbStatus->item(i)->checkState() == Qt::Checked)
            c.statuses << cmbStatus->item(i)->text();
    return c;
}

void frmOrderNavigator::openOrder(qint64 orderId)
{
    if (!toolkit::CheckPermission(QStringLiteral("Order Entry"), toolkit::Refusal::Screen))
        return;
    toolkit::openWindow<frmOrderEntry>()->OpenOrder(orderId);
}

void frmOrderNavigator::btnNewOrder_Click()
{
    if (toolkit::CheckPermission(QStringLiteral("Order Entry"), toolkit::Refusal::Screen))
        toolkit::openWindow<frmOrderEntry>();
}

void frmOrderNavigator::btnPrint_Click()
{
    if (!toolkit::CheckPermission(QStringLiteral("Order Report"), toolkit::Refusal::Screen))
        return;
    // Row 0 means that no order is current, so nothing is printed then.
    if (const int row = currentDataRow())
        reports::PrintSalesOrder(QString::number(orderIdAt(row)), 1, true, QString());
}

void frmOrderNavigator::btnPrintSearch_Click()
{
    printSearch(true);
}

void frmOrderNavigator::btnPrintSearchShort_Click()
{
    printSearch(false);
}

void frmOrderNavigator::printSearch(bool longForm)
{
    // The heading row counts too: one order found gives Rows() == 2.
    if (vsfgOrders->Rows() < 2) {
        toolkit::MsgBox(QStringLiteral("There are no search results to print."), QStringLiteral("No Results"));
        return;
    }
    // The controls are read now, not at the last search, so a criterion changed since then shows
    // in the printout but not in the grid.
    const sales::OrderCriteria c = criteria();
    // An emptied box passes a null string as the ID, without asking the combo for its current one.
    const QString customerId = cmbCustomer->Text().isEmpty() ? QString() : cmbCustomer->CurrentIdText();
    const QString salesRepId = cmbSalesRep->Text().isEmpty() ? QString() : cmbSalesRep->CurrentIdText();
    const QString statuses = sales::statusListText(c.statuses);
    const int useDates = chkOrderDate->isChecked() ? 1 : 0;
    if (longForm)
        reports::PrintOrderSearchLong(customerId, txtOrderNumber->text(), statuses, useDates, dtStartDate->date(),
                                      dtEndDate->date(), salesRepId);
    else
        reports::PrintOrderSearchShort(customerId, txtOrderNumber->text(), statuses, useDates, dtStartDate->date(),
                                       dtEndDate->date(), salesRepId);
}

}  // namespace sales
