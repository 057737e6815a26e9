#include "reports/frmProductionDetailReport.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

frmProductionDetailReport::frmProductionDetailReport() : ReportDialog(QStringLiteral("Production Detail  Report"))
{
    cmbOrdersID = addIdList(QStringLiteral("Order Number:"), QStringLiteral("cmbOrdersID"),
                            QStringLiteral("SELECT ID FROM Orders ORDER BY ID DESC"));
    setPermission(QStringLiteral("Sales Order Report"));
    requireChoice(cmbOrdersID, QStringLiteral("You must select an Order."));
}

void frmProductionDetailReport::run()
{
    Reports::PrintProductionDetail(cmbOrdersID->Text(), MainMod::g_SalesOrderPrintQty, true, QString());
}
