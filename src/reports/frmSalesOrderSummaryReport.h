#pragma once
// "Sales Order Summary Report": asks for a period, whether to show the lines and whether only
// open orders, and previews the orders of the period. Reads nothing when it opens.
#include "reports/ReportDialog.h"

class QCheckBox;

class frmSalesOrderSummaryReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmSalesOrderSummaryReport();

protected:
    void run() override;

private:
    shell::DatePicker* dtStart = nullptr;
    shell::DatePicker* dtEnd = nullptr;
    QCheckBox* chkShowDetail = nullptr;
    QCheckBox* chkOpenOrders = nullptr;
};
