#pragma once
// The shipping zone window: adds zone names.
#include "parties/ReferenceListWindow.h"

namespace parties {

class frmZoneEntry : public ReferenceListWindow {
    Q_OBJECT
public:
    frmZoneEntry() : ReferenceListWindow(parties::kZones) {}
};

}  // namespace parties
