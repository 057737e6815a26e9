#include "reports/frmReorderReport.h"

#include "reports/Reports.h"
#include "toolkit/IdCombo.h"

frmReorderReport::frmReorderReport() : ReportDialog(QStringLiteral("Inventory Reorder Report"))
{
    cmbLocation = addNameList(QStringLiteral("Location"), QStringLiteral("cmbLocation"), QStringLiteral("SELECT ID,Name FROM Location ORDER BY Name"));
    requireChoice(cmbLocation, QStringLiteral("You must select a location."));
}

void frmReorderReport::run()
{
    Reports::ShowReorderReport(cmbLocation->CurrentIdText(), cmbLocation->Text());
}
