/*
 * Pairs an item list with a location list and passes both the ID and the text of each choice to
 * the history report, once the condition on the two lists holds.
 */
#include "reports/frmItemHistoryReport.h"

#include "reports/Reports.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmItemHistoryReport::frmItemHistoryReport() : ReportDialog(QStringLiteral("Item History Report"))
{
    auto* cmbItem = addNameList(QStringLiteral("Item"), QStringLiteral("cmbItem"), QStringLiteral("SELECT ID,Name FROM Item ORDER BY Name"));
    auto* cmbLocation = addNameList(QStringLiteral("Location"), QStringLiteral("cmbLocation"), QStringLiteral("SELECT ID,Name FROM Location ORDER BY Name"), QString(),
                                    false);
    setPermission(QStringLiteral("Item History Report"));
    // Index 0, the first entry, counts as a choice; a negative index in either list is enough to
    // fail the condition.
    require([=] { return cmbItem->ListIndex() >= 0 && cmbLocation->ListIndex() >= 0; },
            QStringLiteral("You must select an Item and Location."));
    setOperation([=] { reports::ShowItemHistory(cmbItem->CurrentIdText(), cmbItem->Text(), cmbLocation->CurrentIdText(), cmbLocation->Text()); });
}

}  // namespace reports
