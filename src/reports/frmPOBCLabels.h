#pragma once
// "PO Barcode Labels": asks for an open purchase order and previews a box label for every unit
// still to receive. OK asks "Purchase Order Entry".
#include "reports/ReportDialog.h"

namespace reports {

class frmPOBCLabels : public reports::ReportDialog {
    Q_OBJECT
public:
    frmPOBCLabels();
};

}  // namespace reports
