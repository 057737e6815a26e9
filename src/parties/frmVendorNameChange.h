#pragma once
// The vendor rename window: the same form as the customer's, but Change does nothing, since
// no part of the system renames a vendor.
#include "toolkit/NameChangeWindow.h"

namespace parties {

class frmVendorNameChange : public toolkit::NameChangeWindow {
    Q_OBJECT
public:
    frmVendorNameChange() : NameChangeWindow(QStringLiteral("Change Vendor Name")) {}

protected:
    void btnChange_Click() override {}
};

}  // namespace parties
