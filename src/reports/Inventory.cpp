// The stock reports: an item's stock log at a location, and the items with their counters at a
// location for reordering and for what is available.
#include "reports/Reports.h"

#include "reports/ReportFrame.h"
#include "db/Database.h"
#include "session/MainMod.h"

namespace reports {

namespace {

using reports::ReportJob;

using reports::recordId;

// Every item with its three counters at the location (0 for a missing row or value), the
// location bound once for each.
QString itemStockStatement()
{
    // Each pass of the loop adds one subquery with its own ?, so the finished text has three
    // placeholders, all in the select list. A caller that adds a condition with a parameter must
    // bind its value after these three.
    QString counters;
    // A column name cannot be a bound value, so it is put in as text; %1 stands twice and both
    // places are filled. For "OnOrder" the piece reads ItemLocation.OnOrder and names the result
    // OnOrder.
    for (const char* counter : {"SpokenFor", "Quantity", "OnOrder"})
        counters += QStringLiteral(", COALESCE((SELECT ItemLocation.%1 FROM ItemLocation WHERE ItemLocation.ItemID = Item.ID "
                                   "AND ItemLocation.LocationID = ?), 0) AS %1")
                        .arg(QLatin1String(counter));
    // The left join keeps items without a category, with an empty CategoryName. The text stops
    // after the joins, so callers add their own WHERE and ORDER BY, each starting with a space.
    return QStringLiteral("SELECT Item.ID, Item.Name, ItemCategory.Name AS CategoryName, Item.Description, Item.LandedCost, "
                          "Item.LandedCostPrev, Item.DistributorPrice, Item.WholesalePrice, Item.RetailPrice, Item.Weight, "
                          "Item.Cubes, COALESCE(Item.ReorderPoint, 0) AS ReorderPoint, Item.Inactive, Item.Height, "
                          "Item.Width, Item.Depth, Item.EnteredBy, Item.EnteredDate") +
           counters + QStringLiteral(" FROM Item LEFT JOIN ItemCategory ON Item.CategoryID = ItemCategory.ID");
}

ReportJob itemStockJob(const QString& definition, const QString& locationId, const QString& locationName)
{
    ReportJob job;
    job.definition = definition;
    const qint64 location = recordId(locationId);
    // One value for each counter's placeholder; a counter added to the loop in
    // itemStockStatement() needs another one here.
    job.params = {location, location, location};
    job.header = reportengine::Header::Listing;
    job.options = [locationName](reportengine::ReportInstance& r) { r.setText(QStringLiteral("LocationText"), locationName); };
    return job;
}

}  // namespace

// The IDs pick the rows; the names serve only the title. Entries of the same EnteredDate follow
// their ID, so the log reads oldest first in a repeatable order.
void ShowItemHistory(const QString& itemId, const QString& itemName, const QString& locationId,
                     const QString& locationName)
{
    ReportJob job;
    job.definition = QStringLiteral("crptItemHistoryReport");
    job.sql = QStringLiteral("SELECT ID, ItemID, LocationID, AdjQty, AdjAcFor, AdjOrder, Notes, EnteredBy, EnteredDate "
                             "FROM Adjustments WHERE ItemID = ? AND LocationID = ? ORDER BY EnteredDate, ID");
    job.params = {recordId(itemId), recordId(locationId)};
    job.header = reportengine::Header::Listing;
    job.keepPointer = true;
    const QString title = itemName + QStringLiteral(" - ") + locationName;
    job.options = [title](reportengine::ReportInstance& r) { r.setText(QStringLiteral("Title"), title); };
    reports::runReport(job);
}

void ShowReorderReport(const QString& locationId, const QString& locationName)
{
    ReportJob job = itemStockJob(QStringLiteral("crptReorderReport"), locationId, locationName);
    // The item ID settles the order of items whose names rank equal.
    job.sql = itemStockStatement() + QStringLiteral(" ORDER BY ") + db::nameOrder(MainMod::g_Connection, QStringLiteral("Item.Name")) +
              QStringLiteral(", Item.ID");
    reports::runReport(job);
}

// The location's name comes before its ID here, the other way round from ShowReorderReport. Both
// are QString, so swapped arguments would still compile.
void ShowAvailableInventory(const QString& locationName, const QString& locationId, bool showZeroAvailable,
                            bool orderByName, bool activeOnly)
{
    ReportJob job = itemStockJob(QStringLiteral("crptAvailableInventoryReport"), locationId, locationName);
    job.sql = itemStockStatement();
    // The comparison is not true for an empty flag either, so this drops those items along with
    // the inactive ones. It adds no placeholder, so the three parameters still fit.
    if (activeOnly)
        job.sql += QStringLiteral(" WHERE Item.Inactive = 0");
    // Inactive items first, then active ones, then those whose flag is empty, on both engines;
    // by category, items without one first.
    job.sql += QStringLiteral(" ORDER BY CASE WHEN Item.Inactive IS NULL THEN 1 ELSE 0 END, Item.Inactive DESC, ");
    // The category key sits between the flag and the item name. With orderByName it is left out,
    // and the names run straight through each flag group.
    if (!orderByName)
        job.sql += QStringLiteral("CASE WHEN ItemCategory.Name IS NULL THEN 0 ELSE 1 END, ") +
                   db::nameOrder(MainMod::g_Connection, QStringLiteral("ItemCategory.Name")) + QStringLiteral(", ");
    job.sql += db::nameOrder(MainMod::g_Connection, QStringLiteral("Item.Name")) + QStringLiteral(", Item.ID");
    // The callback from itemStockJob() is copied before it is replaced, and the new one calls it
    // first; otherwise LocationText would not be set.
    const auto location = job.options;
    job.options = [location, showZeroAvailable](reportengine::ReportInstance& r) {
        location(r);
        if (!showZeroAvailable)
            r.setFormulaText(3, QStringLiteral("if {@Available}=0 then true"));
    };
    reports::runReport(job);
}

}  // namespace reports
