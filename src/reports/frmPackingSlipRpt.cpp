#include "reports/frmPackingSlipRpt.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

frmPackingSlipRpt::frmPackingSlipRpt() : ReportDialog(QStringLiteral("Packing Slip Report"))
{
    cmbShipment = addIdList(QStringLiteral("Shipment:"), QStringLiteral("cmbShipment"), QStringLiteral("SELECT ID FROM Shipment ORDER BY ID DESC"));
    setPermission(QStringLiteral("Packing Slip Report"));
    requireChoice(cmbShipment, QStringLiteral("You must select a Shipment."));
}

void frmPackingSlipRpt::run()
{
    Reports::PrintPackingSlip(cmbShipment->Text(), true, MainMod::g_PackingSlipPrintQty);
}
