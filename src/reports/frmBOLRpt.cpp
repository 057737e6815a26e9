#include "reports/frmBOLRpt.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

frmBOLRpt::frmBOLRpt() : ReportDialog(QStringLiteral("Bill of Lading Report"))
{
    cmbShipment = addIdList(QStringLiteral("Shipment:"), QStringLiteral("cmbShipment"), QStringLiteral("SELECT ID FROM Shipment ORDER BY ID DESC"));
    setPermission(QStringLiteral("Bill of Lading Report"));
    requireChoice(cmbShipment, QStringLiteral("You must select a Shipment."));
}

void frmBOLRpt::run()
{
    Reports::PrintBillOfLading(cmbShipment->Text(), true, 1);
}
