#pragma once
// "Open Invoices Report": asks for a day and previews the invoices open as of that day.
#include "reports/ReportDialog.h"

namespace reports {

class frmOpenInvoicesReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmOpenInvoicesReport();
};

}  // namespace reports
