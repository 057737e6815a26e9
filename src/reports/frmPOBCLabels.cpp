/*
 * Passes the ID of one purchase order to the box label printing. The query admits an order by its
 * Status alone, so one that is no longer Open when the query runs is not offered.
 */
#include "reports/frmPOBCLabels.h"

#include "reports/Documents.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmPOBCLabels::frmPOBCLabels() : ReportDialog(QStringLiteral("PO Barcode Labels"))
{
    auto* cmbOrders = addRecordChoice(QStringLiteral("PO Number:"), QStringLiteral("cmbOrders"),
                                      QStringLiteral("SELECT ID FROM PurchaseOrder WHERE Status = 'Open' ORDER BY ID DESC"),
                                      QStringLiteral("You must select a Purchase Order."));
    setPermission(QStringLiteral("Purchase Order Entry"));
    setOperation([cmbOrders] { BCMod::PrintPOBoxLabels(cmbOrders->Text()); });
}

}  // namespace reports
