/*
 * Hands NameListWindow the category list with its captions and messages; the constructor adds no
 * behaviour, so listing, checking and saving names follow the base class.
 */
#include "inventory/frmCategoryEntry.h"

namespace inventory {

frmCategoryEntry::frmCategoryEntry()
    : NameListWindow({inventory::NameList::Category, QStringLiteral("Category Entry"), "cmbCategory",
                      "Select Category:", QStringLiteral("Category Information"),
                      QStringLiteral("Category Entry"), QStringLiteral("Category Name is Required."), true,
                      QStringLiteral("This category has been deleted at another workstation, so nothing was saved.")})
{
}

}  // namespace inventory
