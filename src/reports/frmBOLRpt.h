#pragma once
// "Bill of Lading Report": asks for a shipment and previews its bill of lading.
#include "reports/ReportDialog.h"

namespace reports {

class frmBOLRpt : public reports::ReportDialog {
    Q_OBJECT
public:
    frmBOLRpt();
};

}  // namespace reports
