#pragma once
// The stored report definitions, one factory per crpt... name.
#include "reportengine/ReportDefinition.h"

namespace reportengine::definitions {

// Listings of the reference data.
ReportDefinition crptCustomerListing();
ReportDefinition crptCustomerContact();
ReportDefinition crptVendorListing();
ReportDefinition crptSalesRepListing();
ReportDefinition crptCategoryListing();
ReportDefinition crptLocationListing();
ReportDefinition crptTermsListing();
ReportDefinition crptSalesTypeListing();
ReportDefinition crptUserPrivilegeList();
ReportDefinition crptItemDetailReport();

// Business documents.
ReportDefinition crptSalesOrderReport();
ReportDefinition crptProductionDetailReport();
ReportDefinition crptPickTicketReport();
ReportDefinition crptSalesOrderBOReport();
ReportDefinition crptPackingSlipReport();
ReportDefinition crptBOLReport();
ReportDefinition crptInvoiceReport();
ReportDefinition crptPurchaseOrderReport();
ReportDefinition crptPurchaseOrderReceiptReport();

// The order navigator's printouts.
ReportDefinition crptSalesOrderNavReport();
ReportDefinition crptSalesOrderNavShortReport();
// The open sales-order lines of one item.
ReportDefinition crptItemNavSOReport();

// Stock.
ReportDefinition crptItemHistoryReport();
ReportDefinition crptReorderReport();
ReportDefinition crptAvailableInventoryReport();

// Receivables.
ReportDefinition crptCustomerStatements();
ReportDefinition crptOpenInvoices();

// Chosen items.
ReportDefinition crptItemListing();
ReportDefinition crptInventoryTags();

// Sales by customer and by sales rep.
ReportDefinition crptSalesByCustomer();
ReportDefinition crptSalesByCustomerDetail();
ReportDefinition crptSalesByCustomerLocation();
ReportDefinition crptSalesByRep();

// Sales by item, order summaries and the item-by-month table.
ReportDefinition crptSalesByItem();
ReportDefinition crptSalesByItemOnly();
ReportDefinition crptSalesOrderSummaryReport();
ReportDefinition crptSalesOrderSummaryReportDetail();
ReportDefinition crptSalesByItemMonthReport();

// Barcode labels and tags.
ReportDefinition crptItemBoxLabelRptShip();
ReportDefinition crptItemBoxLabelRptPO();
ReportDefinition crptKitTags();

}  // namespace reportengine::definitions
