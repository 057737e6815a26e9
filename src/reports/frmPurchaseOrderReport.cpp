#include "reports/frmPurchaseOrderReport.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

#include <QCheckBox>

frmPurchaseOrderReport::frmPurchaseOrderReport() : ReportDialog(QStringLiteral("Purchase Order Report"))
{
    cmbPO = addIdList(QStringLiteral("Select PO:"), QStringLiteral("cmbPO"),
                      QStringLiteral("SELECT ID FROM PurchaseOrder ORDER BY ID DESC"));
    chkRedacted = addCheck(QStringLiteral("chkRedacted"), QStringLiteral("Redacted"));
    requireChoice(cmbPO, QStringLiteral("You must select a Purchase Order."));
}

void frmPurchaseOrderReport::run()
{
    Reports::PrintPurchaseOrder(cmbPO->Text(), 1, true, chkRedacted->isChecked());
}
