#pragma once
// "Sales Order Back Order Report": asks for an order and previews its back-order report.
#include "reports/ReportDialog.h"

namespace reports {

class frmSalesOrderBORpt : public reports::ReportDialog {
    Q_OBJECT
public:
    frmSalesOrderBORpt();
};

}  // namespace reports
