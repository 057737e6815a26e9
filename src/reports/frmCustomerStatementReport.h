#pragma once
// "Customer Statements": asks for a customer (or all), a period and whether statements ending at
// zero print, and previews the statements.
#include "reports/ReportDialog.h"

namespace reports {

class frmCustomerStatementReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmCustomerStatementReport();
};

}  // namespace reports
