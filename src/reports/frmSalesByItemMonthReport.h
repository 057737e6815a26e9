#pragma once
// "Sales By Item and Month Report": asks for a location, any number of items and a period of at
// most twelve calendar months, and previews the items' shipped quantities month by month.
#include "reports/ReportDialog.h"

namespace reports {

class frmSalesByItemMonthReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmSalesByItemMonthReport();
};

}  // namespace reports
