#pragma once
// "Item Price List Report": asks for any number of items, inactive ones included, and previews
// their price list.
#include "reports/ReportDialog.h"

namespace reports {

class frmItemPriceListReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmItemPriceListReport();
};

}  // namespace reports
