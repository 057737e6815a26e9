#include "reports/frmSalesByItem.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

frmSalesByItem::frmSalesByItem() : ReportDialog(QStringLiteral("Sales By Item Report"))
{
    cmbItem = addNameList(QStringLiteral("Item"), QStringLiteral("cmbItem"), QStringLiteral("SELECT ID,Name FROM Item ORDER BY Name"),
                          QStringLiteral("**All Items**"));
    cmbLocation = addNameList(QStringLiteral("Location"), QStringLiteral("cmbLocation"),
                              QStringLiteral("SELECT ID,Name FROM Location ORDER BY Name"), QStringLiteral("**All Locations**"));
    dtStart = addDate(QStringLiteral("Begin Date"), QStringLiteral("dtStart"));
    dtEnd = addDate(QStringLiteral("End Date"), QStringLiteral("dtEnd"));
    setPermission(QStringLiteral("Sales By Item"));
}

void frmSalesByItem::run()
{
    Reports::ShowSalesByItem(cmbItem->CurrentIdText(), cmbLocation->CurrentIdText(), dtStart->Text(), dtEnd->Text());
}
