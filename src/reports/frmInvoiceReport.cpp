#include "reports/frmInvoiceReport.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

frmInvoiceReport::frmInvoiceReport() : ReportDialog(QStringLiteral("Invoice Report"))
{
    cmbInvoice = addIdList(QStringLiteral("Invoice Number:"), QStringLiteral("cmbInvoice"),
                           QStringLiteral("SELECT ID FROM Invoice ORDER BY ID DESC"));
    setPermission(QStringLiteral("Invoice Report"));
    requireChoice(cmbInvoice, QStringLiteral("You must select an Invoice."));
}

void frmInvoiceReport::run()
{
    Reports::PrintInvoice(cmbInvoice->Text(), true, 1);
}
