#pragma once
// "Packing Slip Report": asks for a shipment and previews its packing slip.
#include "reports/ReportDialog.h"

namespace reports {

class frmPackingSlipRpt : public reports::ReportDialog {
    Q_OBJECT
public:
    frmPackingSlipRpt();
};

}  // namespace reports
