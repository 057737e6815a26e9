#pragma once
// "Purchase Order Report": asks for a purchase order, of any status, and previews it, with or without its prices.
// The operation asks the permission.
#include "reports/ReportDialog.h"

namespace reports {

class frmPurchaseOrderReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmPurchaseOrderReport();
};

}  // namespace reports
