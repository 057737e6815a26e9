/*
 * Supplies only the captions, messages and list kind of the status window; loading, checking and
 * saving are left to NameListWindow, which receives them at construction.
 */
#include "inventory/frmItemStatusEntry.h"

namespace inventory {

frmItemStatusEntry::frmItemStatusEntry()
    : NameListWindow({inventory::NameList::Status, QStringLiteral("Item Status Entry/Edit"), "cmbName",
                      "Select Status:", QStringLiteral("Information"), QString(),
                      QStringLiteral("Name is Required Fields."), false,
                      QStringLiteral("This status has been deleted at another workstation, so nothing was saved.")})
{
}

}  // namespace inventory
