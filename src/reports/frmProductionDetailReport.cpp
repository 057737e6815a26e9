/*
 * Passes the chosen order ID to the production detail printing, together with the shared
 * g_SalesOrderPrintQty as it stands when the operation runs.
 */
#include "reports/frmProductionDetailReport.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmProductionDetailReport::frmProductionDetailReport() : ReportDialog(QStringLiteral("Production Detail  Report"))
{
    auto* cmbOrdersID = addRecordChoice(QStringLiteral("Order Number:"), QStringLiteral("cmbOrdersID"),
                                        QStringLiteral("SELECT ID FROM Orders ORDER BY ID DESC"), QStringLiteral("You must select an Order."));
    // The back order and order dialogs set this same permission name, so changing it here would
    // part them.
    setPermission(QStringLiteral("Sales Order Report"));
    setOperation([cmbOrdersID] {
        reports::PrintProductionDetail(cmbOrdersID->Text(), MainMod::g_SalesOrderPrintQty, true, QString());
    });
}

}  // namespace reports
