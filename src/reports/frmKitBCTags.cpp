#include "reports/frmKitBCTags.h"

#include "reports/Documents.h"
#include "toolkit/CheckList.h"

frmKitBCTags::frmKitBCTags() : ReportDialog(QStringLiteral("Kit Barcode Labels"))
{
    lstItem = addMultiList(QStringLiteral("Kits:"),
                           QStringLiteral("SELECT KitID, KitName FROM Kit WHERE Status = 'Active' ORDER BY KitName"));
    require([this] { return lstItem->SelectedCount() > 0; }, QStringLiteral("You must select a Kit."));
}

void frmKitBCTags::run()
{
    BCMod::PrintKitTags(lstItem->SelectedIds());
}
