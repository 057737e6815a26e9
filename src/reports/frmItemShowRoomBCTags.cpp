/*
 * Hands the marked items' IDs to the showroom tag printing, with at least one required. Inactive
 * items are kept out by the query itself, so the operation has no status to check.
 */
#include "reports/frmItemShowRoomBCTags.h"

#include "reports/Reports.h"
#include "toolkit/CheckList.h"

namespace reports {

frmItemShowRoomBCTags::frmItemShowRoomBCTags() : ReportDialog(QStringLiteral("Item Showroom Barcode Labels"))
{
    auto* lstItem = addMultiList(QStringLiteral("Items:"), QStringLiteral("SELECT ID,Name FROM Item Where InActive = 0 ORDER BY Name"));
    require([lstItem] { return lstItem->SelectedCount() > 0; }, QStringLiteral("You must select an Item."));
    setOperation([lstItem] { reports::PrintShowroomTags(lstItem->SelectedIds()); });
}

}  // namespace reports
