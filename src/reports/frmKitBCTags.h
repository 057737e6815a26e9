#pragma once
// "Kit Barcode Labels": asks for any number of active kits and previews a tag for each.
#include "reports/ReportDialog.h"

namespace reports {

class frmKitBCTags : public reports::ReportDialog {
    Q_OBJECT
public:
    frmKitBCTags();
};

}  // namespace reports
