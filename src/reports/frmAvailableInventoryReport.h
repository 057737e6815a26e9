#pragma once
// "Available Inventory Report": asks for a location, which items and their order, and previews what is
// available there.
#include "reports/ReportDialog.h"

namespace reports {

class frmAvailableInventoryReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmAvailableInventoryReport();
};

}  // namespace reports
