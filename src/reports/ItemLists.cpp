// The reports of chosen items: the price list and the showroom tags.
#include "reports/Reports.h"

#include "reports/ReportFrame.h"
#include "shell/db/Database.h"

namespace Reports {

namespace {

// Both read the chosen items, by name. A list that is not whole numbers is refused before
// any statement runs.
void chosenItems(const QString& itemIds, const QString& definition, reports::ReportJob job)
{
    QString problem;
    const std::optional<QList<qint64>> ids = reports::readIdList(itemIds, &problem);
    if (!ids) {
        reports::refuseInput(problem);
        return;
    }
    const auto filter = std::make_shared<reports::IdFilter>(*ids);
    job.definition = definition;
    job.sql = QStringLiteral("SELECT Item.ID, Item.Name, ItemCategory.Name AS CategoryName, Item.Description, Item.Image, "
                             "Item.LandedCost, Item.LandedCostPrev, Item.WholesalePrice, Item.DistributorPrice, "
                             "Item.RetailPrice, Item.Weight, Item.Cubes, Item.ReorderPoint, Item.Inactive, "
                             "Item.EnteredDate, Item.Height, Item.Width, Item.Depth, Item.EnteredBy, Item.ImageBlob "
                             "FROM Item LEFT JOIN ItemCategory ON Item.CategoryID = ItemCategory.ID WHERE ") +
              filter->condition(QStringLiteral("Item.ID"), job.params) + QStringLiteral(" ORDER BY ") +
              db::nameOrder(QStringLiteral("Item.Name")) + QStringLiteral(", Item.ID");
    job.workTables = [filter] { filter->fill(); };
    reports::runReport(job);
}

}  // namespace

void ShowItemPriceList(const QString& itemIds)
{
    reports::ReportJob job;
    job.header = reports::Header::None;
    job.afterPreview = [](reports::ReportInstance& r) { reports::setCompanyHeader(r, reports::Header::Document); };
    chosenItems(itemIds, QStringLiteral("crptItemListing"), job);
}

void PrintShowroomTags(const QString& itemIds)
{
    reports::ReportJob job;
    job.header = reports::Header::None;
    chosenItems(itemIds, QStringLiteral("crptInventoryTags"), job);
}

}  // namespace Reports
