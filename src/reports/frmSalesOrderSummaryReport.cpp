#include "reports/frmSalesOrderSummaryReport.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"

#include <QCheckBox>

frmSalesOrderSummaryReport::frmSalesOrderSummaryReport() : ReportDialog(QStringLiteral("Sales Order Summary Report"))
{
    dtStart = addDate(QStringLiteral("Begin Date"), QStringLiteral("dtStart"));
    dtEnd = addDate(QStringLiteral("End Date"), QStringLiteral("dtEnd"));
    chkShowDetail = addCheck(QStringLiteral("chkShowDetail"), QStringLiteral("Show Line Item Detail"));
    chkOpenOrders = addCheck(QStringLiteral("chkOpenOrders"), QStringLiteral("Open Sales Orders Only"));
    // The order summaries share the permission of the sales-by-customer analyses.
    setPermission(QStringLiteral("Sales By Customer"));
}

void frmSalesOrderSummaryReport::run()
{
    if (chkShowDetail->isChecked())
        Reports::ShowSalesOrderSummaryDetail(chkOpenOrders->isChecked(), dtStart->Text(), dtEnd->Text());
    else
        Reports::ShowSalesOrderSummary(chkOpenOrders->isChecked(), dtStart->Text(), dtEnd->Text());
}
