#pragma once
// "Order Report": asks for an order and previews its sales order.
#include "reports/ReportDialog.h"

namespace reports {

class frmSalesOrderRpt : public reports::ReportDialog {
    Q_OBJECT
public:
    frmSalesOrderRpt();
};

}  // namespace reports
