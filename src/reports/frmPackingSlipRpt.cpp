/*
 * Sends one chosen shipment ID to the packing slip printing. The quantity passed along is the
 * shared g_PackingSlipPrintQty, read each time the operation runs, so a change to it applies
 * without rebuilding the dialog.
 */
#include "reports/frmPackingSlipRpt.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmPackingSlipRpt::frmPackingSlipRpt() : ReportDialog(QStringLiteral("Packing Slip Report"))
{
    auto* cmbShipment = addRecordChoice(QStringLiteral("Shipment:"), QStringLiteral("cmbShipment"), QStringLiteral("SELECT ID FROM Shipment ORDER BY ID DESC"),
                                        QStringLiteral("You must select a Shipment."));
    setPermission(QStringLiteral("Packing Slip Report"));
    setOperation([cmbShipment] { reports::PrintPackingSlip(cmbShipment->Text(), true, MainMod::g_PackingSlipPrintQty); });
}

}  // namespace reports
