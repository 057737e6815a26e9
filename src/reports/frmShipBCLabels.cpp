/*
 * Lists the open and partially shipped orders, highest ID first, and has the chosen one's text
 * passed to the box label printing.
 */
#include "reports/frmShipBCLabels.h"

#include "reports/Documents.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmShipBCLabels::frmShipBCLabels() : ReportDialog(QStringLiteral("Shipment Barcode Labels"))
{
    auto* cmbOrders = addRecordChoice(QStringLiteral("Order Number:"), QStringLiteral("cmbOrders"),
                                      QStringLiteral("SELECT ID FROM Orders WHERE Status = 'Open' OR Status = 'Partially Shipped' "
                                                     "ORDER BY ID DESC"),
                                      QStringLiteral("You must select an Order."));
    setPermission(QStringLiteral("Order Entry"));
    // The combo's text is read when the operation runs, not when it is set.
    setOperation([cmbOrders] { BCMod::PrintOrderBoxLabels(cmbOrders->Text()); });
}

}  // namespace reports
