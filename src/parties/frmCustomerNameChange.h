#pragma once
// Gives customers a new name and carries it into the customer-name copies that orders,
// invoices, payments and shipments hold; then shows the customer under its new name in the
// customer window. The price history and the orders' bill-to names keep the old name.
#include "toolkit/NameChangeWindow.h"

namespace parties {

class frmCustomerNameChange : public toolkit::NameChangeWindow {
    Q_OBJECT
public:
    frmCustomerNameChange();

protected:
    void btnChange_Click() override;
};

}  // namespace parties
