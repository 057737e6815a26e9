/*
 * Passes the IDs of the items marked in a multiple-choice list to the price list report. The count
 * condition keeps the report from being asked for with no IDs.
 */
#include "reports/frmItemPriceListReport.h"

#include "reports/Reports.h"
#include "toolkit/CheckList.h"

namespace reports {

frmItemPriceListReport::frmItemPriceListReport() : ReportDialog(QStringLiteral("Item Price List Report"))
{
    auto* lstItem = addMultiList(QStringLiteral("Items:"), QStringLiteral("SELECT ID,Name FROM Item ORDER BY Name"), false);
    require([lstItem] { return lstItem->SelectedCount() > 0; }, QStringLiteral("You must select an Item."));
    setOperation([lstItem] { reports::ShowItemPriceList(lstItem->SelectedIds()); });
}

}  // namespace reports
