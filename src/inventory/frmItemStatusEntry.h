#pragma once
// The statuses an order line can take (ItemStatus): add a name or rename one. Opened by
// Administrative > Item Status Entry.
#include "inventory/NameListWindow.h"

namespace inventory {

class frmItemStatusEntry : public inventory::NameListWindow {
    Q_OBJECT
public:
    frmItemStatusEntry();
};

}  // namespace inventory
