#include "reports/frmPOBCLabels.h"

#include "reports/Documents.h"
#include "toolkit/IdCombo.h"

frmPOBCLabels::frmPOBCLabels() : ReportDialog(QStringLiteral("PO Barcode Labels"))
{
    cmbOrders = addIdList(QStringLiteral("PO Number:"), QStringLiteral("cmbOrders"),
                          QStringLiteral("SELECT ID FROM PurchaseOrder WHERE Status = 'Open' ORDER BY ID DESC"));
    setPermission(QStringLiteral("Purchase Order Entry"));
    requireChoice(cmbOrders, QStringLiteral("You must select a Purchase Order."));
}

void frmPOBCLabels::run()
{
    BCMod::PrintPOBoxLabels(cmbOrders->Text());
}
