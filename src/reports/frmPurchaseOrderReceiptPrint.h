#pragma once
// "Print Purchase Order Receipt": asks for one receipt of a purchase order (the order, the
// day and the receipt's number within that day, newest first) and previews it. Three hidden
// lists hold the parts of each entry; the operation asks the permission.
#include "reports/ReportDialog.h"

class QComboBox;

namespace reports {

class frmPurchaseOrderReceiptPrint : public reports::ReportDialog {
    Q_OBJECT
public:
    frmPurchaseOrderReceiptPrint();

protected:
    void fillLists() override;

private:
    toolkit::IdCombo* cmbOrder = nullptr;
    QComboBox* cmbPO = nullptr;
    QComboBox* cmbDate = nullptr;
    QComboBox* cmbCount = nullptr;
};

}  // namespace reports
