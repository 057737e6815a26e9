#pragma once
// "Item Showroom Barcode Labels": asks for any number of active items and previews their
// showroom tags.
#include "reports/ReportDialog.h"

class frmItemShowRoomBCTags : public reports::ReportDialog {
    Q_OBJECT
public:
    frmItemShowRoomBCTags();
};
