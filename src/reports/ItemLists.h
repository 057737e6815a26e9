#pragma once
// The reports of chosen items as report jobs, for callers that time or inspect their
// statements apart from the report (reports::ShowItemPriceList and PrintShowroomTags run them).
#include "reports/ReportFrame.h"

#include <optional>

namespace reports {

// The statement reading items with their category, by name; condition, when not empty, is the
// WHERE clause's text.
QString chosenItemsStatement(const QString& condition);

// The price list of the items: the ID list's work-table step and the statement. Nothing when
// the list is not whole numbers (the user was told).
std::optional<reports::ReportJob> itemPriceListJob(const QString& itemIds);

}  // namespace reports
