/*
 * Offers the order IDs, highest first, makes choosing one a condition, and passes the choice to
 * the sales order printing together with the shared g_SalesOrderPrintQty.
 */
#include "reports/frmSalesOrderRpt.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

frmSalesOrderRpt::frmSalesOrderRpt() : ReportDialog(QStringLiteral("Order Report"))
{
    cmbOrdersID = addIdList(QStringLiteral("Order Number:"), QStringLiteral("cmbOrdersID"),
                            QStringLiteral("SELECT ID FROM Orders ORDER BY ID DESC"));
    setPermission(QStringLiteral("Sales Order Report"));
    requireChoice(cmbOrdersID, QStringLiteral("You must select an Order."));
}

void frmSalesOrderRpt::run()
{
    Reports::PrintSalesOrder(cmbOrdersID->Text(), MainMod::g_SalesOrderPrintQty, true, QString());
}
