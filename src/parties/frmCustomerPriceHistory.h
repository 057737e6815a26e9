#pragma once
// The prices agreed with a customer: pick a customer that keeps item prices, add items, edit
// the customer's two prices beside the item's own, remove rows, and save the whole list.
#include "toolkit/ChildWindow.h"
#include "grid/Fwd.h"

namespace parties {

class frmCustomerPriceHistory : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmCustomerPriceHistory();

protected:
    void Form_Load() override;

private:
    void cmbCustomer_Click();
    void btnAdd_Click();
    void btnDelete_Click();
    void btnSave_Click();
    void btnExit_Click();
    void vsfgItems_BeforeEdit(int row, int col, bool& cancel);
    void vsfgItems_AfterEdit(int row, int col);

    void RefreshGrid();
    void ResetForm();
    // The money formats, fitted widths, the fixed header and the shading of the two editable
    // columns, after a fill or an added row.
    void FormatGrid();

    toolkit::IdCombo* cmbCustomer;
    toolkit::IdCombo* cmbItem;
    QPushButton* btnAdd;
    grid::FlexGrid* vsfgItems;
    QPushButton* btnDelete;
    QPushButton* btnSave;
    QPushButton* btnExit;
};

}  // namespace parties
