#pragma once
// "Available Inventory Report": asks for a location, which items and their order, and previews what is
// available there.
#include "reports/ReportDialog.h"

class QCheckBox;
class QRadioButton;

class frmAvailableInventoryReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmAvailableInventoryReport();

protected:
    void run() override;

private:
    shell::IdCombo* cmbLocation = nullptr;
    QCheckBox* chkActiveOnly = nullptr;
    QRadioButton* optCat = nullptr;
    QRadioButton* optName = nullptr;
    QCheckBox* chkAvail = nullptr;
};
