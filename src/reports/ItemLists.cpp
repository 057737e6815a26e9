// The reports of chosen items: the price list and the showroom tags.
#include "reports/ItemLists.h"
#include "reports/Reports.h"

#include "reports/ReportFrame.h"
#include "db/Database.h"
#include "session/MainMod.h"

#include <QSignalBlocker>

namespace reports {

namespace {

// Both read the chosen items, by name. A list that is not whole numbers is refused before
// any statement runs.
std::optional<reports::ReportJob> chosenItems(const QString& itemIds, const QString& definition, reports::ReportJob job)
{
    QString problem;
    const std::optional<QList<qint64>> ids = reports::readIdList(itemIds, &problem);
    if (!ids) {
        reports::refuseInput(problem);
        return std::nullopt;
    }
    const auto filter = std::make_shared<reports::IdFilter>(*ids);
    job.definition = definition;
    job.sql = chosenItemsStatement(filter->condition(QStringLiteral("Item.ID"), job.params));
    job.workTables = [filter] { filter->fill(); };
    return job;
}

}  // namespace

QString chosenItemsStatement(const QString& condition)
{
    return QStringLiteral("SELECT Item.ID, Item.Name, ItemCategory.Name AS CategoryName, Item.Description, Item.Image, "
                          "Item.LandedCost, Item.LandedCostPrev, Item.WholesalePrice, Item.DistributorPrice, "
                          "Item.RetailPrice, Item.Weight, Item.Cubes, Item.ReorderPoint, Item.Inactive, "
                          "Item.EnteredDate, Item.Height, Item.Width, Item.Depth, Item.EnteredBy, Item.ImageBlob "
                          "FROM Item LEFT JOIN ItemCategory ON Item.CategoryID = ItemCategory.ID") +
           (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition) + QStringLiteral(" ORDER BY ") +
           db::nameOrder(MainMod::g_Connection, QStringLiteral("Item.Name")) + QStringLiteral(", Item.ID");
}

std::optional<reports::ReportJob> itemPriceListJob(const QString& itemIds)
{
    reports::ReportJob job;
    job.header = reportengine::Header::None;
    job.afterPreview = [](reportengine::ReportInstance& r) {
        // The viewer lays the report out afresh on every change it hears of: the header's
        // texts reach it as one change, not one per text.
        {
            const QSignalBlocker quiet(&r);
            reportengine::setCompanyHeader(r, reportengine::Header::Document);
        }
        emit r.changed();
    };
    return chosenItems(itemIds, QStringLiteral("crptItemListing"), job);
}

void ShowItemPriceList(const QString& itemIds)
{
    if (const std::optional<reports::ReportJob> job = itemPriceListJob(itemIds))
        reports::runReport(*job);
}

void PrintShowroomTags(const QString& itemIds)
{
    reports::ReportJob job;
    job.header = reportengine::Header::None;
    if (const std::optional<reports::ReportJob> tags = chosenItems(itemIds, QStringLiteral("crptInventoryTags"), job))
        reports::runReport(*tags);
}

}  // namespace reports
