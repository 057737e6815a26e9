// The layouts of the reference-data listings. Each field list is the one its statement
// returns, column for column; the columns shown are a readable selection of it.
#include "reportengine/ListingLayout.h"
#include "reportengine/definitions/Definitions.h"

namespace reportengine::definitions {

namespace {

// Defines the reference-data listings, each as a single call to listingDefinition whose result is
// returned unchanged. A call gives the report's name and title, the fields its rows hold, and the
// columns to print with their headings, widths and formats. Columns pick fields by name, so their
// order on the page is independent of the field list's. Small helpers supply the columns that
// several listings share. The wide listings pass this constant as the last argument; the others
// leave it out and take the default orientation.
constexpr auto Landscape = QPageLayout::Landscape;

// Shared by the customer listing and the contact list, so a change here affects both. Because the
// list mirrors the statement's columns, a field cannot be added, dropped or moved here alone, even
// when neither report prints it.
const char* const kCustomerFields =
    "ID:N8 Name:S51 Address1:S51 Address2:S51 City:S51 State:S51 Zip:S51 Phone1:S51 Phone2:S51 Cell:S51 "
    "Fax:S51 Contact:S51 Email:S101 ShipTo:S51 ShipAddress1:S51 ShipAddress2:S51 ShipCity:S51 ShipState:S51 "
    "ShipZip:S51 ShipPhone1:S51 ShipPhone2:S51 ShipCell:S51 ShipFax:S51 ShipContact:S51 ShipEmail:S51 "
    "TaxID:S51 Taxable:B2 Notes:S256 Inactive:B2 EnteredDate:T8 EnteredBy:S51 SalesRep:S51 TermsName:S51";

ListingColumn idColumn(double width = 34)
{
    // The Integer format is needed because several lists give the ID as N8, the type they also use
    // for amounts. Callers with room to spare pass a wider column, such as 50 in the category
    // listing.
    return {QStringLiteral("ID"), QStringLiteral("ID"), width, Format::Integer, Align::Right};
}

ListingColumn yesNo(const QString& field, const QString& heading = QStringLiteral("Inactive"))
{
    // The heading is separate from the field name so that the vendors' InActive field still prints
    // under "Inactive". The width of 44 counts towards the caller's total.
    return {field, heading, 44, Format::YesNo, Align::Center};
}

// ID, name, first address line, city, state and zip: how customers and vendors are listed.
// The ID column holds six digits (a business of a hundred thousand customers).
QList<ListingColumn> partyColumns(const QList<ListingColumn>& more)
{
    // These six widths add up to 408. On a landscape page with 720 printable points that leaves
    // 312 for the caller's own columns, so widening one here squeezes both the customer and the
    // vendor listing.
    QList<ListingColumn> columns {idColumn(40),
                                  {QStringLiteral("Name"), QStringLiteral("Name"), 130},
                                  {QStringLiteral("Address1"), QStringLiteral("Address"), 92},
                                  {QStringLiteral("City"), QStringLiteral("City"), 70},
                                  {QStringLiteral("State"), QStringLiteral("State"), 32},
                                  {QStringLiteral("Zip"), QStringLiteral("Zip"), 44}};
    // The caller's columns go to the right of the shared ones, in the order given; an empty list
    // leaves just the six.
    return columns << more;
}

}  // namespace

ReportDefinition crptCustomerListing()
{
    // The added widths are 69 + 68 + 70 + 61 + 44 = 312, which with the shared 408 makes exactly
    // 720. Any column made wider here has to be paid for by another.
    return listingDefinition(QStringLiteral("crptCustomerListing"), QStringLiteral("Customer Listing"), kCustomerFields,
                             partyColumns({{QStringLiteral("Phone1"), QStringLiteral("Phone"), 69},
                                           {QStringLiteral("Contact"), QStringLiteral("Contact"), 68},
                                           {QStringLiteral("SalesRep"), QStringLiteral("Sales Rep"), 70},
                                           {QStringLiteral("TermsName"), QStringLiteral("Terms"), 61},
                                           yesNo(QStringLiteral("Inactive"))}),
                             Landscape);
}

ReportDefinition crptCustomerContact()
{
    // Uses the full customer field list but prints only the name and the ways to reach the
    // contact. The ID is left out, which helps give the email address 180 points; the widths add
    // up to 700.
    return listingDefinition(QStringLiteral("crptCustomerContact"), QStringLiteral("Customer Contact List"),
                             kCustomerFields,
                             {{QStringLiteral("Name"), QStringLiteral("Name"), 140},
                              {QStringLiteral("Contact"), QStringLiteral("Contact"), 100},
                              {QStringLiteral("Phone1"), QStringLiteral("Phone"), 70},
                              {QStringLiteral("Phone2"), QStringLiteral("Phone 2"), 70},
                              {QStringLiteral("Cell"), QStringLiteral("Cell"), 70},
                              {QStringLiteral("Fax"), QStringLiteral("Fax"), 70},
                              {QStringLiteral("Email"), QStringLiteral("Email"), 180}},
                             Landscape);
}

ReportDefinition crptVendorListing()
{
    // The vendor fields are spelled differently from the customers': TermName rather than
    // TermsName, and InActive with a capital A. The columns below follow this list's spelling, so
    // they cannot be copied from the customer listing as they stand. The widths come to 719, one
    // less than the customers'.
    return listingDefinition(QStringLiteral("crptVendorListing"), QStringLiteral("Vendor Listing"),
                             "ID:N8 Name:S51 Address1:S51 Address2:S51 City:S51 State:S51 Zip:S51 Country:S51 "
                             "Contact:S51 Phone1:S51 Phone2:S51 Cell:S51 Fax:S51 Email:S51 Website:S51 TermName:S51 "
                             "Notes:S256 EnteredBy:S51 EnteredDate:T8 InActive:B2",
                             partyColumns({{QStringLiteral("Contact"), QStringLiteral("Contact"), 68},
                                           {QStringLiteral("Phone1"), QStringLiteral("Phone"), 69},
                                           {QStringLiteral("Fax"), QStringLiteral("Fax"), 69},
                                           {QStringLiteral("TermName"), QStringLiteral("Terms"), 61},
                                           yesNo(QStringLiteral("InActive"))}),
                             Landscape);
}

ReportDefinition crptSalesRepListing()
{
    // Sets out its own columns instead of using partyColumns, since it has a single Phone field,
    // leaves out the street address and puts the user name next to the name. The widths add up to
    // 720. The print quantities and the SalesRep flag stay in the field list although they are not
    // printed, because the list has to match the statement's columns.
    return listingDefinition(QStringLiteral("crptSalesRepListing"), QStringLiteral("Sales Rep Listing"),
                             "ID:I4 Name:S51 Address1:S51 Address2:S51 City:S51 State:S51 Zip:S51 Phone:S51 Fax:S51 "
                             "Email:S51 Type:S51 Inactive:B2 SalesRep:B2 EnteredBy:S51 EnteredDate:T8 Username:S51 "
                             "SalesOrderPrintQty:I4 InvoicePrintQty:I4 PackingSlipPrintQty:I4 PickTicketPrintQty:I4",
                             {idColumn(),
                              {QStringLiteral("Name"), QStringLiteral("Name"), 130},
                              {QStringLiteral("Username"), QStringLiteral("User Name"), 80},
                              {QStringLiteral("City"), QStringLiteral("City"), 80},
                              {QStringLiteral("State"), QStringLiteral("State"), 32},
                              {QStringLiteral("Zip"), QStringLiteral("Zip"), 44},
                              {QStringLiteral("Phone"), QStringLiteral("Phone"), 70},
                              {QStringLiteral("Email"), QStringLiteral("Email"), 146},
                              {QStringLiteral("Type"), QStringLiteral("Type"), 60},
                              yesNo(QStringLiteral("Inactive"))},
                             Landscape);
}

ReportDefinition crptCategoryListing()
{
    // With only two columns there is room for a wide ID, and the default orientation is enough.
    return listingDefinition(QStringLiteral("crptCategoryListing"), QStringLiteral("Category Listing"),
                             "ID:N8 Name:S51",
                             {idColumn(50), {QStringLiteral("Name"), QStringLiteral("Category"), 300}});
}

ReportDefinition crptLocationListing()
{
    // The ID is in the field list but not printed; the location's name leads instead. The widths
    // add up to 530.
    return listingDefinition(QStringLiteral("crptLocationListing"), QStringLiteral("Location Listing"),
                             "ID:N8 Name:S51 Address1:S51 Address2:S51 City:S51 State:S51 Zip:S51",
                             {{QStringLiteral("Name"), QStringLiteral("Location"), 130},
                              {QStringLiteral("Address1"), QStringLiteral("Address"), 120},
                              {QStringLiteral("Address2"), QStringLiteral("Address 2"), 90},
                              {QStringLiteral("City"), QStringLiteral("City"), 90},
                              {QStringLiteral("State"), QStringLiteral("State"), 40},
                              {QStringLiteral("Zip"), QStringLiteral("Zip"), 60}});
}

ReportDefinition crptTermsListing()
{
    // The percent sign is in the heading, while the cell has the same Decimal2 format as a plain
    // quantity, so the figure has to arrive as a percentage: 2 for two percent, not 0.02. The two
    // day counts are whole numbers.
    return listingDefinition(QStringLiteral("crptTermsListing"), QStringLiteral("Terms Listing"),
                             "ID:N8 Name:S51 Description:S51 DueDays:I4 DiscountDays:I4 Discount:N8",
                             {{QStringLiteral("Name"), QStringLiteral("Terms"), 120},
                              {QStringLiteral("Description"), QStringLiteral("Description"), 180},
                              {QStringLiteral("DueDays"), QStringLiteral("Due Days"), 60, Format::Integer, Align::Right},
                              {QStringLiteral("DiscountDays"), QStringLiteral("Discount Days"), 80, Format::Integer,
                               Align::Right},
                              {QStringLiteral("Discount"), QStringLiteral("Discount %"), 60, Format::Decimal2,
                               Align::Right}});
}

ReportDefinition crptSalesTypeListing()
{
    // The description gets 320 of the 520 points used, as it is the longest of the three fields.
    return listingDefinition(QStringLiteral("crptSalesTypeListing"), QStringLiteral("Sales Type Listing"),
                             "ID:I4 Name:S51 Description:S256",
                             {idColumn(50),
                              {QStringLiteral("Name"), QStringLiteral("Sales Type"), 150},
                              {QStringLiteral("Description"), QStringLiteral("Description"), 320}});
}

ReportDefinition crptUserPrivilegeList()
{
    // Two of the fields would both be called Name, one for the user and one for the permission.
    // The prefix before the dot keeps them apart, and the columns have to use the full dotted name
    // to reach the right one. The widths add up to 540.
    return listingDefinition(QStringLiteral("crptUserPrivilegeList"), QStringLiteral("User/Privilege Listing"),
                             "User.Name:S51 Username:S51 Type:S51 Permission.Name:S51",
                             {{QStringLiteral("User.Name"), QStringLiteral("Name"), 150},
                              {QStringLiteral("Username"), QStringLiteral("User Name"), 110},
                              {QStringLiteral("Type"), QStringLiteral("Type"), 90},
                              {QStringLiteral("Permission.Name"), QStringLiteral("Permission"), 190}});
}

ReportDefinition crptItemDetailReport()
{
    // The field list is the same as the start of the stock reports' list, without the three
    // quantities at its end. Eleven columns have to share the page, so headings such as "Landed"
    // and "Reorder" are cut short to suit their narrow columns; the widths come to 716. Prices use
    // the Money format, while weight and cubes are plain two-decimal figures.
    return listingDefinition(
        QStringLiteral("crptItemDetailReport"), QStringLiteral("Item Listing Detail"),
        "ID:N8 Name:S51 CategoryName:S51 Description:S256 LandedCost:N8 LandedCostPrev:N8 DistributorPrice:N8 "
        "WholesalePrice:N8 RetailPrice:N8 Weight:N8 Cubes:N8 ReorderPoint:I4 Inactive:B2 Height:S51 Width:S51 "
        "Depth:S51 EnteredBy:S51 EnteredDate:T8",
        {{QStringLiteral("Name"), QStringLiteral("Item"), 100},
         {QStringLiteral("CategoryName"), QStringLiteral("Category"), 80},
         {QStringLiteral("Description"), QStringLiteral("Description"), 150},
         {QStringLiteral("LandedCost"), QStringLiteral("Landed"), 52, Format::Money, Align::Right},
         {QStringLiteral("DistributorPrice"), QStringLiteral("Distributor"), 56, Format::Money, Align::Right},
         {QStringLiteral("WholesalePrice"), QStringLiteral("Wholesale"), 56, Format::Money, Align::Right},
         {QStringLiteral("RetailPrice"), QStringLiteral("Retail"), 52, Format::Money, Align::Right},
         {QStringLiteral("Weight"), QStringLiteral("Weight"), 40, Format::Decimal2, Align::Right},
         {QStringLiteral("Cubes"), QStringLiteral("Cubes"), 40, Format::Decimal2, Align::Right},
         {QStringLiteral("ReorderPoint"), QStringLiteral("Reorder"), 46, Format::Integer, Align::Right},
         yesNo(QStringLiteral("Inactive"))},
        Landscape);
}

}  // namespace reportengine::definitions
