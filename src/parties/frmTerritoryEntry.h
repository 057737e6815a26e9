#pragma once
// The territory window: adds sales territory names.
#include "parties/ReferenceListWindow.h"

class frmTerritoryEntry : public ReferenceListWindow {
    Q_OBJECT
public:
    frmTerritoryEntry() : ReferenceListWindow(parties::kTerritories) {}
};
