#pragma once
// "Sales By Item Report": asks for an item and a location (or all of each) and a period, and
// previews the invoiced shipment lines with cost and price.
#include "reports/ReportDialog.h"

namespace reports {

class frmSalesByItem : public reports::ReportDialog {
    Q_OBJECT
public:
    frmSalesByItem();
};

}  // namespace reports
