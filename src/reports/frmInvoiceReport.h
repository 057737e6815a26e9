#pragma once
// "Invoice Report": asks for an invoice and previews it.
#include "reports/ReportDialog.h"

class frmInvoiceReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmInvoiceReport();
};
