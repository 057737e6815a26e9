#include "reports/frmCustomerStatementReport.h"

#include "reports/Reports.h"
#include "shell/toolkit/DatePicker.h"
#include "shell/toolkit/IdCombo.h"

#include <QCheckBox>

frmCustomerStatementReport::frmCustomerStatementReport() : ReportDialog(QStringLiteral("Customer Statements"))
{
    cmbCustomer = addNameOnlyList(QStringLiteral("Customer"), QStringLiteral("cmbCustomer"),
                                  QStringLiteral("SELECT Name FROM Customer ORDER BY Name"), QStringLiteral("**All Customers**"));
    dtStart = addDate(QStringLiteral("Begin Date"), QStringLiteral("dtStart"));
    dtEnd = addDate(QStringLiteral("End Date"), QStringLiteral("dtEnd"));
    chkZeroBalance = addCheck(QStringLiteral("chkZeroBalance"), QStringLiteral("Print Zero Balance Statements"));
    setPermission(QStringLiteral("Customer Statement Report"));
}

void frmCustomerStatementReport::run()
{
    Reports::ShowCustomerStatements(cmbCustomer->Text(), dtStart->Text(), dtEnd->Text(), chkZeroBalance->isChecked());
}
