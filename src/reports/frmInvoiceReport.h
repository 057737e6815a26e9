#pragma once
// "Invoice Report": asks for an invoice and previews it.
#include "reports/ReportDialog.h"

namespace reports {

class frmInvoiceReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmInvoiceReport();
};

}  // namespace reports
