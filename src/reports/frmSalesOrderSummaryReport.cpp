/*
 * Takes a period and two check boxes that work independently: one picks which report function is
 * called, the other goes along as that function's first argument.
 */
#include "reports/frmSalesOrderSummaryReport.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"

#include <QCheckBox>

namespace reports {

frmSalesOrderSummaryReport::frmSalesOrderSummaryReport() : ReportDialog(QStringLiteral("Sales Order Summary Report"))
{
    const Period period = addPeriod();
    auto* chkShowDetail = addCheck(QStringLiteral("chkShowDetail"), QStringLiteral("Show Line Item Detail"));
    auto* chkOpenOrders = addCheck(QStringLiteral("chkOpenOrders"), QStringLiteral("Open Sales Orders Only"));
    // The order summaries share the permission of the sales-by-customer analyses.
    setPermission(QStringLiteral("Sales By Customer"));
    setOperation([=] {
        // Both functions must keep the same signature, or the conditional has no common type to
        // give show.
        const auto show = chkShowDetail->isChecked() ? reports::ShowSalesOrderSummaryDetail : reports::ShowSalesOrderSummary;
        show(chkOpenOrders->isChecked(), period.start->Text(), period.end->Text());
    });
}

}  // namespace reports
