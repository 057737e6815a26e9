#pragma once
// "Sales By Customer Report": asks for a customer (or all), a period and whether the invoiced
// lines are wanted, and previews the analysis.
#include "reports/ReportDialog.h"

namespace reports {

class frmSalesByCustomer : public reports::ReportDialog {
    Q_OBJECT
public:
    frmSalesByCustomer();
};

}  // namespace reports
