#pragma once
// The item categories (ItemCategory): add a name or rename one. Opened by a command of the
// main window without a check; Save asks "Category Entry".
#include "inventory/NameListWindow.h"

namespace inventory {

class frmCategoryEntry : public inventory::NameListWindow {
    Q_OBJECT
public:
    frmCategoryEntry();
};

}  // namespace inventory
