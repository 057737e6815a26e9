#include "reports/frmSalesByCustomer.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

#include <QCheckBox>

frmSalesByCustomer::frmSalesByCustomer() : ReportDialog(QStringLiteral("Sales By Customer Report"))
{
    cmbCustomer = addNameList(QStringLiteral("Customer"), QStringLiteral("cmbCustomer"),
                              QStringLiteral("SELECT ID,Name FROM Customer ORDER BY Name"), QStringLiteral("**All Customers**"));
    dtStart = addDate(QStringLiteral("Begin Date"), QStringLiteral("dtStart"));
    dtEnd = addDate(QStringLiteral("End Date"), QStringLiteral("dtEnd"));
    chkDetail = addCheck(QStringLiteral("chkDetail"), QStringLiteral("Include Line Item Details"));
    setPermission(QStringLiteral("Sales By Customer"));
}

void frmSalesByCustomer::run()
{
    if (chkDetail->isChecked())
        Reports::ShowSalesByCustomerDetail(cmbCustomer->CurrentIdText(), dtStart->Text(), dtEnd->Text());
    else
        Reports::ShowSalesByCustomer(cmbCustomer->CurrentIdText(), dtStart->Text(), dtEnd->Text());
}
