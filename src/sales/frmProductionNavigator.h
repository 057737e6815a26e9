#pragma once
// The production navigator: the order navigator cut down for production work. It finds only
// "Open" and "Partially Shipped" orders, shows no totals or prices, opens an order in the
// production entry window, starts shipments, and previews an order's production detail.
#include "sales/OrderNavigatorCore.h"

namespace sales {

class frmProductionNavigator : public sales::OrderNavigatorCore {
    Q_OBJECT
public:
    frmProductionNavigator();

protected:
    sales::OrderCriteria criteria() const override;
    void openOrder(qint64 orderId) override;
    void btnPrint_Click() override;
};

}  // namespace sales
