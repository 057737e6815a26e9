#pragma once
// The state window: adds state names of at most 20 characters. Opened by Administrative > State Entry.
#include "parties/ReferenceListWindow.h"

namespace parties {

class frmStateEntry : public ReferenceListWindow {
    Q_OBJECT
public:
    frmStateEntry() : ReferenceListWindow(parties::kStates) {}
};

}  // namespace parties
