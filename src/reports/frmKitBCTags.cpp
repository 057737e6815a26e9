/*
 * Offers the kits whose Status is Active, sorted by name, and passes the IDs of those marked to
 * the tag printing; the condition stops an empty selection beforehand.
 */
#include "reports/frmKitBCTags.h"

#include "reports/Documents.h"
#include "toolkit/CheckList.h"

namespace reports {

frmKitBCTags::frmKitBCTags() : ReportDialog(QStringLiteral("Kit Barcode Labels"))
{
    auto* lstItem = addMultiList(QStringLiteral("Kits:"),
                                 QStringLiteral("SELECT KitID, KitName FROM Kit WHERE Status = 'Active' ORDER BY KitName"));
    require([lstItem] { return lstItem->SelectedCount() > 0; }, QStringLiteral("You must select a Kit."));
    setOperation([lstItem] { BCMod::PrintKitTags(lstItem->SelectedIds()); });
}

}  // namespace reports
