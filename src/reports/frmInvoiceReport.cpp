/*
 * Wires a list of invoice IDs, highest first, to the invoice printing. The lambda keeps the list's
 * pointer, so the ID passed is the one showing when the operation runs, not at construction.
 */
#include "reports/frmInvoiceReport.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmInvoiceReport::frmInvoiceReport() : ReportDialog(QStringLiteral("Invoice Report"))
{
    auto* cmbInvoice = addRecordChoice(QStringLiteral("Invoice Number:"), QStringLiteral("cmbInvoice"),
                                       QStringLiteral("SELECT ID FROM Invoice ORDER BY ID DESC"), QStringLiteral("You must select an Invoice."));
    setPermission(QStringLiteral("Invoice Report"));
    setOperation([cmbInvoice] { reports::PrintInvoice(cmbInvoice->Text(), true, 1); });
}

}  // namespace reports
