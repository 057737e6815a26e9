/*
 * Finds the report layouts by name. One constant table pairs each name with the function that
 * builds the layout; createDefinition searches it and calls the matching function, while
 * definitionNames walks the same table and returns the names without building anything. The table
 * is not changed at run time, and each successful lookup runs its factory again.
 */
#include "reportengine/definitions/Definitions.h"

#include <iterator>

namespace reportengine {

namespace {

// The name is a plain literal and the factory is called without arguments, so an entry holds no
// layout itself.
struct Entry {
    const char* name;
    DefinitionFactory make;
};

// A new report needs an entry here as well as its declaration in Definitions.h; without the entry
// createDefinition throws for it. The order is the one definitionNames returns.
const Entry kDefinitions[] = {
    {"crptCustomerListing", &definitions::crptCustomerListing},
    {"crptCustomerContact", &definitions::crptCustomerContact},
    {"crptVendorListing", &definitions::crptVendorListing},
    {"crptSalesRepListing", &definitions::crptSalesRepListing},
    {"crptCategoryListing", &definitions::crptCategoryListing},
    {"crptLocationListing", &definitions::crptLocationListing},
    {"crptTermsListing", &definitions::crptTermsListing},
    {"crptSalesTypeListing", &definitions::crptSalesTypeListing},
    {"crptUserPrivilegeList", &definitions::crptUserPrivilegeList},
    {"crptItemDetailReport", &definitions::crptItemDetailReport},
    {"crptSalesOrderReport", &definitions::crptSalesOrderReport},
    {"crptProductionDetailReport", &definitions::crptProductionDetailReport},
    {"crptPickTicketReport", &definitions::crptPickTicketReport},
    {"crptSalesOrderBOReport", &definitions::crptSalesOrderBOReport},
    {"crptPackingSlipReport", &definitions::crptPackingSlipReport},
    {"crptBOLReport", &definitions::crptBOLReport},
    {"crptInvoiceReport", &definitions::crptInvoiceReport},
    {"crptPurchaseOrderReport", &definitions::crptPurchaseOrderReport},
    {"crptPurchaseOrderReceiptReport", &definitions::crptPurchaseOrderReceiptReport},
    {"crptSalesOrderNavReport", &definitions::crptSalesOrderNavReport},
    {"crptSalesOrderNavShortReport", &definitions::crptSalesOrderNavShortReport},
    {"crptItemNavSOReport", &definitions::crptItemNavSOReport},
    {"crptItemHistoryReport", &definitions::crptItemHistoryReport},
    {"crptReorderReport", &definitions::crptReorderReport},
    {"crptAvailableInventoryReport", &definitions::crptAvailableInventoryReport},
    {"crptCustomerStatements", &definitions::crptCustomerStatements},
    {"crptOpenInvoices", &definitions::crptOpenInvoices},
    {"crptItemListing", &definitions::crptItemListing},
    {"crptInventoryTags", &definitions::crptInventoryTags},
    {"crptSalesByCustomer", &definitions::crptSalesByCustomer},
    {"crptSalesByCustomerDetail", &definitions::crptSalesByCustomerDetail},
    {"crptSalesByCustomerLocation", &definitions::crptSalesByCustomerLocation},
    {"crptSalesByRep", &definitions::crptSalesByRep},
    {"crptSalesByItem", &definitions::crptSalesByItem},
    {"crptSalesByItemOnly", &definitions::crptSalesByItemOnly},
    {"crptSalesOrderSummaryReport", &definitions::crptSalesOrderSummaryReport},
    {"crptSalesOrderSummaryReportDetail", &definitions::crptSalesOrderSummaryReportDetail},
    {"crptSalesByItemMonthReport", &definitions::crptSalesByItemMonthReport},
    {"crptItemBoxLabelRptShip", &definitions::crptItemBoxLabelRptShip},
    {"crptItemBoxLabelRptPO", &definitions::crptItemBoxLabelRptPO},
    {"crptKitTags", &definitions::crptKitTags},
};

}  // namespace

// The name has to match exactly, including upper and lower case. The search is linear and stops at
// the first match, so of two entries with one name only the upper would be reached.
ReportDefinition createDefinition(const QString& name)
{
    for (const Entry& e : kDefinitions)
        if (name == QLatin1String(e.name))
            return e.make();
    // An unknown or empty name ends here: the caller gets an exception that carries the name asked
    // for, not an empty definition.
    throw ReportError(QStringLiteral("There is no report definition named %1.").arg(name));
}

// Names come back in table order, unsorted, and each can be passed to createDefinition.
QStringList definitionNames()
{
    QStringList out;
    for (const Entry& e : kDefinitions)
        out << QLatin1String(e.name);
    return out;
}

}  // namespace reportengine
