#pragma once
// "Sales By Customer and Location Report": asks for a customer (or all) and a period, and
// previews the analysis by customer and shipping location.
#include "reports/ReportDialog.h"

namespace reports {

class frmSalesByCustomerLocation : public reports::ReportDialog {
    Q_OBJECT
public:
    frmSalesByCustomerLocation();
};

}  // namespace reports
