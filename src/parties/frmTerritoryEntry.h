#pragma once
// The territory window: adds sales territory names.
#include "parties/ReferenceListWindow.h"

namespace parties {

class frmTerritoryEntry : public ReferenceListWindow {
    Q_OBJECT
public:
    frmTerritoryEntry() : ReferenceListWindow(parties::kTerritories) {}
};

}  // namespace parties
