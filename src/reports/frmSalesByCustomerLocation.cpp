#include "reports/frmSalesByCustomerLocation.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

frmSalesByCustomerLocation::frmSalesByCustomerLocation() : ReportDialog(QStringLiteral("Sales By Customer and Location Report"))
{
    cmbCustomer = addNameList(QStringLiteral("Customer"), QStringLiteral("cmbCustomer"),
                              QStringLiteral("SELECT ID,Name FROM Customer ORDER BY Name"), QStringLiteral("**All Customers**"));
    dtStart = addDate(QStringLiteral("Begin Date"), QStringLiteral("dtStart"));
    dtEnd = addDate(QStringLiteral("End Date"), QStringLiteral("dtEnd"));
    setPermission(QStringLiteral("Sales By Customer"));
    setMinimumWidth(380);  // room for the whole caption
}

void frmSalesByCustomerLocation::run()
{
    Reports::ShowSalesByCustomerLocation(cmbCustomer->CurrentIdText(), dtStart->Text(), dtEnd->Text());
}
