/*
 * Takes a single date and passes it to the report as text, read when the operation runs. There is
 * no list here, so no selection condition is added.
 */
#include "reports/frmOpenInvoicesReport.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmOpenInvoicesReport::frmOpenInvoicesReport() : ReportDialog(QStringLiteral("Open Invoices Report"))
{
    auto* dtStart = addDate(QStringLiteral("As Of:"), QStringLiteral("dtStart"));
    setPermission(QStringLiteral("Open Invoices Report"));
    setOperation([dtStart] { reports::ShowOpenInvoices(dtStart->Text()); });
}

}  // namespace reports
