#pragma once
// The shipping zone window: adds zone names.
#include "parties/ReferenceListWindow.h"

class frmZoneEntry : public ReferenceListWindow {
    Q_OBJECT
public:
    frmZoneEntry() : ReferenceListWindow(parties::kZones) {}
};
