#pragma once
// "Sales By Item Only Report": asks for an item (or all) and a period, and previews the
// invoiced shipment lines with their prices, without cost.
#include "reports/ReportDialog.h"

namespace reports {

class frmSalesByItemOnly : public reports::ReportDialog {
    Q_OBJECT
public:
    frmSalesByItemOnly();
};

}  // namespace reports
