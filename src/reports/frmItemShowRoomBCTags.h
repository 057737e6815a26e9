#pragma once
// "Item Showroom Barcode Labels": asks for any number of active items and previews their
// showroom tags.
#include "reports/ReportDialog.h"

namespace reports {

class frmItemShowRoomBCTags : public reports::ReportDialog {
    Q_OBJECT
public:
    frmItemShowRoomBCTags();
};

}  // namespace reports
