#pragma once
// The run of the customer statements as a report job, for callers that time or inspect its
// statements apart from the report (reports::ShowCustomerStatements runs it).
#include "reports/ReportFrame.h"

#include <optional>

namespace reports {

// The work-table step and the statement of the lines, with the report's texts and options.
// Nothing when a date cannot be read (the user was told).
std::optional<reports::ReportJob> customerStatementsJob(const QString& customerName, const QString& fromDate,
                                                        const QString& toDate, bool includeZeroBalance);

}  // namespace reports
