/*
 * Passes an item, or the entry for all items, and a period to the item-only sales report. It sets
 * the same permission name as the Sales By Item dialog, so one permission covers both.
 */
#include "reports/frmSalesByItemOnly.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmSalesByItemOnly::frmSalesByItemOnly() : ReportDialog(QStringLiteral("Sales By Item Only Report"))
{
    auto* cmbItem = addNameList(QStringLiteral("Item"), QStringLiteral("cmbItem"), QStringLiteral("SELECT ID,Name FROM Item ORDER BY Name"),
                                QStringLiteral("**All Items**"));
    const Period period = addPeriod();
    setPermission(QStringLiteral("Sales By Item"));
    setOperation([=] { reports::ShowSalesByItemOnly(cmbItem->CurrentIdText(), period.start->Text(), period.end->Text()); });
}

}  // namespace reports
