#include "reports/frmShipBCLabels.h"

#include "reports/Documents.h"
#include "toolkit/IdCombo.h"

frmShipBCLabels::frmShipBCLabels() : ReportDialog(QStringLiteral("Shipment Barcode Labels"))
{
    cmbOrders = addIdList(QStringLiteral("Order Number:"), QStringLiteral("cmbOrders"),
                          QStringLiteral("SELECT ID FROM Orders WHERE Status = 'Open' OR Status = 'Partially Shipped' "
                                         "ORDER BY ID DESC"));
    setPermission(QStringLiteral("Order Entry"));
    requireChoice(cmbOrders, QStringLiteral("You must select an Order."));
}

void frmShipBCLabels::run()
{
    BCMod::PrintOrderBoxLabels(cmbOrders->Text());
}
