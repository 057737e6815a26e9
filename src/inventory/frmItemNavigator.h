#pragma once
// The item navigator: stock per item and location with one folded total row per item, and the
// open sales and purchase lines of the item the user moves to. A double click opens the item,
// the order or the purchase order; "Print SO's" previews the item's open sales lines.
#include "toolkit/ChildWindow.h"
#include "grid/Fwd.h"

#include <functional>

namespace inventory {

class frmItemNavigator : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmItemNavigator();

    // Runs the search on the criteria into the stock grid; both order grids are emptied.
    void UpdateItemGrid();
    // Fills the order grids with the item's open sales lines and its open purchase lines.
    void UpdateSalesOrderGrid(qint64 itemId);
    void UpdatePurchaseOrderGrid(qint64 itemId);

    // ---- Openers of the order and purchase order windows ----
    // A double click on a sales line opens the order window and shows the order (ID 0: none);
    // one on a purchase line opens the purchase order window afresh and shows that purchase
    // order.
    // Tests replace them; an empty function restores the real window. Each returns the
    // previous opener.
    using Opener = std::function<void(qint64 id)>;
    static Opener setOrderOpener(Opener opener);
    static Opener setPurchaseOrderOpener(Opener opener);
    // The real windows: the order and purchase order windows lie in later areas; the start-up
    // installs how they open (app/Startup.cpp).
    static void setOrderWindow(Opener opener);
    static void setPurchaseOrderWindow(Opener opener);

protected:
    void Form_Load() override;

private:
    void ClearForm();
    void vsfgItems_AfterRowColChange(int newRow);
    void vsfgItems_DblClick();
    void vsfgSalesOrders_DblClick();
    void vsfgPurchaseOrders_DblClick();
    void btnPrintSO_Click();

    toolkit::IdCombo* cmbLocation;
    toolkit::IdCombo* cmbPartNumber;
    QLineEdit* txtPartNumber;
    QPushButton* btnFind;
    QPushButton* btnClear;
    QPushButton* btnExit;
    QPushButton* btnPrintSO;
    grid::FlexGrid* vsfgItems;
    QTabWidget* SSTab1;
    grid::FlexGrid* vsfgSalesOrders;
    grid::FlexGrid* vsfgPurchaseOrders;
};

}  // namespace inventory
