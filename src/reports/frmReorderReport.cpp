/*
 * Requires one location, with no entry standing for all of them, and passes its ID and its shown
 * name to the report, both taken from the same list at the same moment.
 */
#include "reports/frmReorderReport.h"

#include "reports/Reports.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmReorderReport::frmReorderReport() : ReportDialog(QStringLiteral("Inventory Reorder Report"))
{
    auto* cmbLocation = addNameList(QStringLiteral("Location"), QStringLiteral("cmbLocation"), QStringLiteral("SELECT ID,Name FROM Location ORDER BY Name"));
    requireChoice(cmbLocation, QStringLiteral("You must select a location."));
    setOperation([cmbLocation] { reports::ShowReorderReport(cmbLocation->CurrentIdText(), cmbLocation->Text()); });
}

}  // namespace reports
