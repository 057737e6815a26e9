/*
 * Passes one order ID to the back order report. The query has no condition, so orders are offered
 * whatever their state, highest ID first.
 */
#include "reports/frmSalesOrderBORpt.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmSalesOrderBORpt::frmSalesOrderBORpt() : ReportDialog(QStringLiteral("Sales Order Back Order Report"))
{
    auto* cmbOrdersID = addRecordChoice(QStringLiteral("Order Number:"), QStringLiteral("cmbOrdersID"),
                                        QStringLiteral("SELECT ID FROM Orders ORDER BY ID DESC"), QStringLiteral("You must select an Order."));
    // Shared with the order and production detail dialogs.
    setPermission(QStringLiteral("Sales Order Report"));
    setOperation([cmbOrdersID] { reports::ShowBackOrderReport(cmbOrdersID->Text()); });
}

}  // namespace reports
