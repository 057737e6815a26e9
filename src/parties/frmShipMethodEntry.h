#pragma once
// The ship method window: adds shipping method names. Opened by Administrative > Ship Method Entry.
#include "parties/ReferenceListWindow.h"

namespace parties {

class frmShipMethodEntry : public ReferenceListWindow {
    Q_OBJECT
public:
    frmShipMethodEntry() : ReferenceListWindow(parties::kShipMethods) {}
};

}  // namespace parties
