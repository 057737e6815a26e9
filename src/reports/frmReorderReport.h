#pragma once
// "Inventory Reorder Report": asks for a location and previews every item's counters there.
#include "reports/ReportDialog.h"

namespace reports {

class frmReorderReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmReorderReport();
};

}  // namespace reports
