#pragma once
// The controls that show the address and the contact (Address.h) in the record windows,
// described once: each names the column of its field, which the window's form attaches it to
// (EntryForm::describe). The customer window shows them twice, the second time under the
// Ship columns (ControlTable::prefixed); the document windows' address box takes its captions
// from them (AddressBox.h).
#include "toolkit/EntryForm.h"

namespace parties {

// The boxes txtAddress1 ("Address 1"), txtAddress2 ("Address 2"), txtCity ("City") and txtZip
// ("Zip"), and the list of states cmbState ("State").
const toolkit::ControlTable& addressControls();

// The boxes txtContact ("Contact"), txtPhone1 ("Phone 1"), txtPhone2 ("Phone 2"), txtCell
// ("Cell"), txtFax ("Fax"), the four showing phone numbers, and txtEmail ("Email").
const toolkit::ControlTable& contactControls();

}  // namespace parties
