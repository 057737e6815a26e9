#pragma once
// Messages that the entry windows of customers, vendors, terms and locations share.
#include <QString>

namespace parties {

// Tells the user that the record on screen was deleted at another workstation, so nothing was
// saved, and that saving again adds it as a new one. noun is the record's kind in small
// letters ("vendor"); the title is "Vendor Not Found".
void ShowDeletedElsewhere(const QString& noun);

}  // namespace parties
