#pragma once
// "Production Detail  Report": asks for an order and previews its production detail.
#include "reports/ReportDialog.h"

namespace reports {

class frmProductionDetailReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmProductionDetailReport();
};

}  // namespace reports
