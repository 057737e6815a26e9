/*
 * Combines an item, a location and a period into one report call. Both lists carry an entry
 * standing for all, and no selection condition is set.
 */
#include "reports/frmSalesByItem.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmSalesByItem::frmSalesByItem() : ReportDialog(QStringLiteral("Sales By Item Report"))
{
    auto* cmbItem = addNameList(QStringLiteral("Item"), QStringLiteral("cmbItem"), QStringLiteral("SELECT ID,Name FROM Item ORDER BY Name"),
                                QStringLiteral("**All Items**"));
    auto* cmbLocation = addNameList(QStringLiteral("Location"), QStringLiteral("cmbLocation"),
                                    QStringLiteral("SELECT ID,Name FROM Location ORDER BY Name"), QStringLiteral("**All Locations**"));
    const Period period = addPeriod();
    setPermission(QStringLiteral("Sales By Item"));
    setOperation([=] {
        // Item comes first, then location; both are passed as ID text, so swapping them would
        // still compile.
        reports::ShowSalesByItem(cmbItem->CurrentIdText(), cmbLocation->CurrentIdText(), period.start->Text(), period.end->Text());
    });
}

}  // namespace reports
