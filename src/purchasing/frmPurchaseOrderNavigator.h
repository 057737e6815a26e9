#pragma once
// The purchase order navigator: purchase orders searched by vendor, number, status and order
// date, the lines of the chosen one, its document previewed with or without prices, and the
// purchase order window opened for a new order, a copy or the chosen order.
#include "grid/Fwd.h"
#include "grid/NavigatorWindow.h"

namespace purchasing {

class frmPurchaseOrderNavigator : public grid::NavigatorWindow {
    Q_OBJECT
public:
    frmPurchaseOrderNavigator();

    // Runs the search with the criteria as they stand; empties the line items.
    void UpdateGrids() override;

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void LoadSearchLists() override;
    void btnClear_Click();
    void btnNewPO_Click();
    void btnCopy_Click();
    void btnPrint_Click(bool hidePrices);
    void vsfgOrders_AfterRowColChange(int newRow);
    void vsfgOrders_DblClick();
    // The purchase order number of the chosen row, or 0 when no data row is chosen.
    qint64 chosenNumber() const;

    toolkit::IdCombo* cmbVendor;
    QLineEdit* txtPONumber;
    toolkit::IdCombo* cmbStatus;
    QCheckBox* chkPODate;
    QDateEdit* dtStartDate;
    QDateEdit* dtEndDate;
    QPushButton* cmdPrintRed;
    QPushButton* btnPrint;
    QPushButton* btnCopy;
    QPushButton* btnNewPO;
    QPushButton* btnFind;
    QPushButton* btnClear;
    QPushButton* btnExit;
    grid::FlexGrid* vsfgOrders;
    grid::FlexGrid* vsfgItems;
};

}  // namespace purchasing
