#pragma once
// "Item History Report": asks for an item and a location and previews the item's stock log there.
#include "reports/ReportDialog.h"

namespace reports {

class frmItemHistoryReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmItemHistoryReport();
};

}  // namespace reports
