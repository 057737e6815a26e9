#pragma once
// "Sales By Rep Report": asks for a sales rep (or all), a period, the basis and whether the
// cost is hidden, and previews the analysis.
#include "reports/ReportDialog.h"

namespace reports {

class frmSalesByRep : public reports::ReportDialog {
    Q_OBJECT
public:
    frmSalesByRep();
};

}  // namespace reports
