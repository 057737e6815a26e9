#pragma once
// "Shipment Barcode Labels": asks for an open or partially shipped order and previews a box
// label for every unit still to ship. OK asks "Order Entry".
#include "reports/ReportDialog.h"

namespace reports {

class frmShipBCLabels : public reports::ReportDialog {
    Q_OBJECT
public:
    frmShipBCLabels();
};

}  // namespace reports
