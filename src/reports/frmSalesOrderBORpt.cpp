#include "reports/frmSalesOrderBORpt.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

frmSalesOrderBORpt::frmSalesOrderBORpt() : ReportDialog(QStringLiteral("Sales Order Back Order Report"))
{
    cmbOrdersID = addIdList(QStringLiteral("Order Number:"), QStringLiteral("cmbOrdersID"),
                            QStringLiteral("SELECT ID FROM Orders ORDER BY ID DESC"));
    setPermission(QStringLiteral("Sales Order Report"));
    requireChoice(cmbOrdersID, QStringLiteral("You must select an Order."));
}

void frmSalesOrderBORpt::run()
{
    Reports::ShowBackOrderReport(cmbOrdersID->Text());
}
