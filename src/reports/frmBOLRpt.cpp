/*
 * Builds a dialog around one shipment list and hands the ID chosen there to the bill of lading
 * printing; the list is read when the operation runs, not while the dialog is built.
 */
#include "reports/frmBOLRpt.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmBOLRpt::frmBOLRpt() : ReportDialog(QStringLiteral("Bill of Lading Report"))
{
    auto* cmbShipment = addRecordChoice(QStringLiteral("Shipment:"), QStringLiteral("cmbShipment"), QStringLiteral("SELECT ID FROM Shipment ORDER BY ID DESC"),
                                        QStringLiteral("You must select a Shipment."));
    setPermission(QStringLiteral("Bill of Lading Report"));
    setOperation([cmbShipment] { reports::PrintBillOfLading(cmbShipment->Text(), true, 1); });
}

}  // namespace reports
