#pragma once
// "Sales Order Summary Report": asks for a period, whether to show the lines and whether only
// open orders, and previews the orders of the period. Reads nothing when it opens.
#include "reports/ReportDialog.h"

namespace reports {

class frmSalesOrderSummaryReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmSalesOrderSummaryReport();
};

}  // namespace reports
