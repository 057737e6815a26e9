#pragma once
// The production entry window: the production staff's view of one order, on the order
// window's controls, lists, grid, open and save. Prices and totals are out of sight, only the
// two order dates and each line's status can change ("Update" writes a line's new status back
// into the grid), and nothing deletes, voids, reopens or removes. Opened by the production
// navigator, which then calls OpenOrder.
#include "sales/frmOrderEntry.h"

namespace sales {

class frmProductionEntry : public frmOrderEntry {
    Q_OBJECT
public:
    frmProductionEntry();

    // Nothing is recalculated in this window: the amounts stay as loaded.
    void UpdateTotals() override;

protected:
    // The stored customer is shown without a customer pick.
    void chooseStoredCustomer(qint64 customerId) override;
};

}  // namespace sales
