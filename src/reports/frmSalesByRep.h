#pragma once
// "Sales By Rep Report": asks for a sales rep (or all), a period, the basis and whether the
// cost is hidden, and previews the analysis.
#include "reports/ReportDialog.h"

class QCheckBox;
class QRadioButton;

class frmSalesByRep : public reports::ReportDialog {
    Q_OBJECT
public:
    frmSalesByRep();

protected:
    void run() override;

private:
    shell::IdCombo* cmbSalesRep = nullptr;
    shell::DatePicker* dtStart = nullptr;
    shell::DatePicker* dtEnd = nullptr;
    QRadioButton* optAccrual = nullptr;
    QRadioButton* optCash = nullptr;
    QCheckBox* chkHideCost = nullptr;
};
