#pragma once
// The payment method window: adds and deletes payment method names. Payments keep the name they copied.
#include "parties/ReferenceListWindow.h"

namespace parties {

class frmPaymentMethodEntry : public ReferenceListWindow {
    Q_OBJECT
public:
    frmPaymentMethodEntry() : ReferenceListWindow(parties::kPaymentMethods) {}
};

}  // namespace parties
