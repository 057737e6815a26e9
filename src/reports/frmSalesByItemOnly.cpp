#include "reports/frmSalesByItemOnly.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

frmSalesByItemOnly::frmSalesByItemOnly() : ReportDialog(QStringLiteral("Sales By Item Only Report"))
{
    cmbItem = addNameList(QStringLiteral("Item"), QStringLiteral("cmbItem"), QStringLiteral("SELECT ID,Name FROM Item ORDER BY Name"),
                          QStringLiteral("**All Items**"));
    dtStart = addDate(QStringLiteral("Begin Date"), QStringLiteral("dtStart"));
    dtEnd = addDate(QStringLiteral("End Date"), QStringLiteral("dtEnd"));
    setPermission(QStringLiteral("Sales By Item"));
}

void frmSalesByItemOnly::run()
{
    Reports::ShowSalesByItemOnly(cmbItem->CurrentIdText(), dtStart->Text(), dtEnd->Text());
}
