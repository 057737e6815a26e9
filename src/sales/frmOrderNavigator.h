#pragma once
// The order navigator: search the orders by customer, status, order date, PO number and sales
// rep; open one in the order window, start a new order or a shipment, preview the order and
// two printouts of the search. While it is open, closing the order window searches again,
// and the print selection prints the orders selected in its grid.
#include "sales/OrderNavigatorCore.h"

namespace sales {

class frmOrderPrint;

class frmOrderNavigator : public sales::OrderNavigatorCore {
    Q_OBJECT
public:
    frmOrderNavigator();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    sales::OrderCriteria criteria() const override;
    void openOrder(qint64 orderId) override;
    void btnPrint_Click() override;

private:
    friend class frmOrderPrint;
    void btnNewOrder_Click();
    void btnPrintSearch_Click();
    void btnPrintSearchShort_Click();
    // The two printouts: "No Results" below two rows, otherwise the seven arguments.
    void printSearch(bool longForm);
};

}  // namespace sales
