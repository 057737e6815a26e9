#pragma once
// What the order navigator and the production navigator share: the criteria, Find and Clear,
// the orders grid with the current order's lines beneath it, opening an order by a double
// click, Ship Order, Print, and the layout that follows the window's size. Each navigator is
// a class of its own (frmOrderNavigator, frmProductionNavigator) that gives its differences.
#include "sales/OrderSearch.h"
#include "toolkit/ChildWindow.h"
#include "grid/Fwd.h"

namespace sales {

class OrderNavigatorCore : public toolkit::ChildWindow {
    Q_OBJECT
public:
    // Runs the search on the criteria as they are and refills the orders grid; the line grid
    // is emptied.
    void UpdateGrids();

protected:
    enum class Variant { Order, Production };
    explicit OrderNavigatorCore(Variant variant);

    void Form_Load() override;
    void resizeEvent(QResizeEvent* event) override;

    // The criteria as the controls hold them.
    virtual OrderCriteria criteria() const;
    // The double click's opening of an order, and the Print button of each navigator.
    virtual void openOrder(qint64 orderId) = 0;
    virtual void btnPrint_Click() = 0;

    void btnFind_Click();
    void btnClear_Click();
    void btnNewShipment_Click();
    void btnExit_Click();
    void vsfgOrders_AfterRowColChange(int newRow);
    void vsfgOrders_DblClick();
    void Form_Resize();

    // The column of the orders grid whose header is that text, wherever it was dragged; -1.
    int columnOf(const QString& header) const;
    // The order ID and the status of a data row of the orders grid.
    qint64 orderIdAt(int row) const;
    QString statusAt(int row) const;
    // The current row of the orders grid when it is a data row, else 0.
    int currentDataRow() const;
    void emptyGrids();

    Variant m_variant;
    QGroupBox* fraCriteria;
    QGroupBox* fraOrders;
    QGroupBox* fraLineItems;
    toolkit::IdCombo* cmbCustomer;
    QCheckBox* chkOrderDate;
    QDateEdit* dtStartDate;
    QDateEdit* dtEndDate;
    QLineEdit* txtOrderNumber;
    toolkit::IdCombo* cmbSalesRep;
    QListWidget* cmbStatus = nullptr;  // the order navigator's only
    QPushButton* btnNewShipment;
    QPushButton* btnPrint;
    QPushButton* btnFind;
    QPushButton* btnClear;
    QPushButton* btnExit;
    QPushButton* btnNewOrder = nullptr;          // the order navigator's only
    QPushButton* btnPrintSearch = nullptr;       // the order navigator's only
    QPushButton* btnPrintSearchShort = nullptr;  // the order navigator's only
    grid::FlexGrid* vsfgOrders;
    grid::FlexGrid* vsfgItems;

private:
    void build();
};

}  // namespace sales
