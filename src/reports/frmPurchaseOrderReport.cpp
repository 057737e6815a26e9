/*
 * Passes one purchase order ID and the state of the Redacted box to the purchase order printing.
 */
#include "reports/frmPurchaseOrderReport.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

#include <QCheckBox>

namespace reports {

frmPurchaseOrderReport::frmPurchaseOrderReport() : ReportDialog(QStringLiteral("Purchase Order Report"))
{
    auto* cmbPO = addRecordChoice(QStringLiteral("Select PO:"), QStringLiteral("cmbPO"),
                                  QStringLiteral("SELECT ID FROM PurchaseOrder ORDER BY ID DESC"),
                                  QStringLiteral("You must select a Purchase Order."));
    auto* chkRedacted = addCheck(QStringLiteral("chkRedacted"), QStringLiteral("Redacted"));
    // Both controls are read when the operation runs, so ticking the box after choosing the order
    // still counts.
    setOperation([cmbPO, chkRedacted] { reports::PrintPurchaseOrder(cmbPO->Text(), 1, true, chkRedacted->isChecked()); });
}

}  // namespace reports
