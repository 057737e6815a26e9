#pragma once
// The report module: one operation per document, listing and analysis. Each runs the report
// frame (ReportFrame.h): its permission check where it has one, its statement, its report
// definition, the company header, and preview in the report viewer window or printing.
#include <QDate>
#include <QString>

namespace reports {

// ---- Listings of the reference data (preview, listing header) ----

// Customers with their sales rep and terms. With a customer ID: that customer alone, active
// or not; otherwise every customer (includeInactive) or the active ones, active first, by name.
// Permission "Customer Listing Report".
void ShowCustomerListing(bool includeInactive, const QString& customerId);
// Active customers by name, in the contact-list layout. Permission "Customer Listing Report".
void ShowCustomerContactList();
// Every vendor with its terms, active first, by name. Permission "Vendor Listing Report".
void ShowVendorListing();
// The users marked as sales reps, active first, by name. Permission "Sales Rep Listing Report".
void ShowSalesRepListing();
// Item categories by name. Permission "Category Listing Report".
void ShowCategoryListing();
// Stock locations by name. Permission "Location Listing Report".
void ShowLocationListing();
// Payment terms by name. Permission "Terms Listing Report".
void ShowTermsListing();
// Sales types by name. Permission "Sales Type Listing Report".
void ShowSalesTypeListing();
// Each user with the permissions granted (a user without any once, with none), by user
// name, then permission name. Permission "User/Privilege Listing Report".
void ShowUserPrivilegeListing();
// Every item with its category, active first, by name. No permission of its own: the menu
// command asks "Item Detail Report" before calling it.
void ShowItemListing();

// ---- Receivables ----

// One statement per customer (each on its own pages) for the period: the balance brought
// forward, the invoices, payments and adjustments of the period and the ending balance. The
// customer's name, or "**All Customers**"; the dates as short date texts. Statements that end
// at zero are left out unless includeZeroBalance.
void ShowCustomerStatements(const QString& customerName, const QString& fromDate, const QString& toDate,
                            bool includeZeroBalance);
// The invoices dated up to the day (short date text) with what was paid on each by then.
void ShowOpenInvoices(const QString& asOfDate);

// ---- Stock ----

// The stock log of one item at one location, by entry date, under the title "item - location".
// Leaves the mouse pointer to its dialog.
void ShowItemHistory(const QString& itemId, const QString& itemName, const QString& locationId,
                     const QString& locationName);
// Every item, active or not, with its counters at the location, by name.
void ShowReorderReport(const QString& locationId, const QString& locationName);
// Every item (or the active ones) with its counters at the location, inactive first, by name or
// by category and name; items with nothing available left out unless showZeroAvailable.
void ShowAvailableInventory(const QString& locationName, const QString& locationId, bool showZeroAvailable,
                            bool orderByName, bool activeOnly);

// ---- Chosen items (a list of item IDs, whole numbers separated by commas) ----

// The price list of the items, by name, with their pictures; the document header is set once
// the list is on view.
void ShowItemPriceList(const QString& itemIds);
// Showroom tags of the items, by name, each with its ID as a barcode, on tag stock.
void PrintShowroomTags(const QString& itemIds);

// ---- Sales by customer and by sales rep (a customer or rep ID, empty for all; the period as
// short date texts, both days included; preview, listing header) ----

// The invoices of the period, one line each, by customer name, date and number.
void ShowSalesByCustomer(const QString& customerId, const QString& startDate, const QString& endDate);
// The same invoices with each order line and the quantity shipped on the invoice's own shipment.
void ShowSalesByCustomerDetail(const QString& customerId, const QString& startDate, const QString& endDate);
// The invoices of the period by customer and the location shipped from, with their cost and
// what was paid on them within the period.
void ShowSalesByCustomerLocation(const QString& customerId, const QString& startDate, const QString& endDate);
// The invoices by the sales rep of their order: on the accrual basis those dated within the
// period, on the cash basis those with payments within it (whatever their date); each with
// what was paid within the period. hideCost leaves the cost out of the report.
void ShowSalesByRep(const QString& salesRepId, const QString& startDate, const QString& endDate, bool cashBasis,
                    bool hideCost);

// ---- Sales by item, order summaries and the item-by-month table ----
// Periods are whole days: a date text (the system's short date) names its whole day; a text
// that is no date is refused. The period texts are shown as received.

// Every invoiced shipment line of the invoices dated within the period, with cost and price,
// by item name, invoice date and invoice number. An empty item or location ID means all.
void ShowSalesByItem(const QString& itemId, const QString& locationId, const QString& startDate,
                     const QString& endDate);
// The same lines with prices only, for one item or all.
void ShowSalesByItemOnly(const QString& itemId, const QString& startDate, const QString& endDate);
// The sales orders dated within the period (only the open and partly shipped ones when
// openOnly), by customer name, then order; the detail repeats each order on each of its lines.
void ShowSalesOrderSummary(bool openOnly, const QString& startDate, const QString& endDate);
void ShowSalesOrderSummaryDetail(bool openOnly, const QString& startDate, const QString& endDate);
// The quantities of the chosen items (IDs separated by commas) shipped from the named location,
// one row per item with shipments, one column per calendar month with shipments, at most
// twelve; a period that touches more calendar months is refused.
void ShowSalesByItemMonth(const QString& itemIds, const QString& locationName, const QDate& startDate,
                          const QDate& endDate);

}  // namespace reports
