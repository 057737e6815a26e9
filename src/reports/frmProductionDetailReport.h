#pragma once
// "Production Detail  Report": asks for an order and previews its production detail.
#include "reports/ReportDialog.h"

class frmProductionDetailReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmProductionDetailReport();
};
