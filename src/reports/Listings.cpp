/*
 * Builds the SELECT behind each master-data listing as text and passes it to one helper,
 * listing(), which packs it into a ReportJob with a permission name, a report definition and an
 * optional title, and runs it. Two further helpers supply the usual sort orders, each ending in
 * the ID so that equal names keep a repeatable order. The customer listing and the contact list
 * share one statement and differ in their conditions, order and definition. Only the listing of a
 * single customer binds a parameter; the other statements are complete as text.
 */
#include "reports/Reports.h"

#include "reports/ReportFrame.h"
#include "db/Database.h"
#include "session/MainMod.h"

namespace reports {

namespace {

using reports::ReportJob;

// Ends after the joins, so each user of it adds its own WHERE and ORDER BY. The left joins keep
// customers without a sales rep or terms. Customer, "User" and Term each have a Name, hence the
// table prefixes and the aliases; User is a reserved word in standard SQL, hence its quotes.
const QString kCustomerListingStatement = QStringLiteral(
    "SELECT Customer.ID, Customer.Name, Customer.Address1, Customer.Address2, Customer.City, Customer.State, "
    "Customer.Zip, Customer.Phone1, Customer.Phone2, Customer.Cell, Customer.Fax, Customer.Contact, Customer.Email, "
    "Customer.ShipTo, Customer.ShipAddress1, Customer.ShipAddress2, Customer.ShipCity, Customer.ShipState, "
    "Customer.ShipZip, Customer.ShipPhone1, Customer.ShipPhone2, Customer.ShipCell, Customer.ShipFax, "
    "Customer.ShipContact, Customer.ShipEmail, Customer.TaxID, Customer.Taxable, Customer.Notes, Customer.Inactive, "
    "Customer.EnteredDate, Customer.EnteredBy, \"User\".Name AS SalesRep, Term.Name AS TermsName "
    "FROM Customer LEFT JOIN \"User\" ON Customer.SalesRepID = \"User\".ID "
    "LEFT JOIN Term ON Customer.TermsID = Term.ID");

// Rows whose flag is empty sort before the cleared ones on both engines, as they always did.
QString byFlagThenName(const QString& table, const QString& flag)
{
    // %1 is used twice, for the flag and for the ID. Customer and Inactive give " ORDER BY
    // Customer.Inactive NULLS FIRST, ..., Customer.ID" with the name order in the middle, so
    // active rows (0) precede inactive ones (1). The three texts are filled in by one call, so a
    // percent sign inside one of them is not taken for a placeholder.
    return QStringLiteral(" ORDER BY %1.%2 NULLS FIRST, %3, %1.ID").arg(table, flag, db::nameOrder(MainMod::g_Connection, table + QStringLiteral(".Name")));
}

// Names its columns without a table, so it suits only statements that read a single table. Unlike
// byFlagThenName() it leaves out the words ORDER BY, which the caller's text must end with.
QString byName()
{
    return db::nameOrder(MainMod::g_Connection, QStringLiteral("Name")) + QStringLiteral(", ID");
}

// The values in params must match the ? marks of sql in number and order; most listings have
// neither.
void listing(const QString& permission, const QString& definition, const QString& sql, const QVariantList& params = {},
             const QString& title = QString())
{
    ReportJob job;
    job.permission = permission;
    job.definition = definition;
    job.sql = sql;
    job.params = params;
    // Without a title no callback is set, and the definition's own Title text is left alone. The
    // lambda holds its own copy of the title, so it does not depend on the caller's string.
    if (!title.isEmpty())
        job.options = [title](reportengine::ReportInstance& report) { report.setText(QStringLiteral("Title"), title); };
    job.header = reportengine::Header::Listing;
    reports::runReport(job);
}

}  // namespace

// A customer ID takes precedence over includeInactive: asked for by ID, an inactive customer is
// listed even when includeInactive is false.
void ShowCustomerListing(bool includeInactive, const QString& customerId)
{
    QString sql = kCustomerListingStatement;
    QVariantList params;
    if (!customerId.isEmpty()) {
        bool ok = false;
        // The whole text must be a number: " 42 " is read as 42, while "42a" fails and is bound as
        // 0, which gives a listing without rows instead of a refusal.
        const qint64 id = customerId.trimmed().toLongLong(&ok);
        sql += QStringLiteral(" WHERE Customer.ID = ?");
        params << (ok ? id : qint64(0));  // no customer has the ID 0
    } else if (!includeInactive) {
        // Customers whose flag is empty fail this test too, so they appear only when inactive ones
        // are included or when asked for by ID.
        sql += QStringLiteral(" WHERE Customer.Inactive = 0");
    }
    sql += byFlagThenName(QStringLiteral("Customer"), QStringLiteral("Inactive"));
    // The title says which of the two listings was printed; one customer's keeps the plain title.
    const QString title = !customerId.isEmpty() ? QString()
                          : includeInactive     ? QStringLiteral("Customer Listing - All")
                                                : QStringLiteral("Customer Listing - Active");
    listing(QStringLiteral("Customer Listing Report"), QStringLiteral("crptCustomerListing"), sql, params, title);
}

// Uses the permission of the customer listing. The condition leaves only rows with the flag at 0,
// so the order needs no flag key and starts with the name.
void ShowCustomerContactList()
{
    listing(QStringLiteral("Customer Listing Report"), QStringLiteral("crptCustomerContact"),
            kCustomerListingStatement +
                QStringLiteral(" WHERE Customer.Inactive = 0 ORDER BY ") + db::nameOrder(MainMod::g_Connection, QStringLiteral("Customer.Name")) +
                QStringLiteral(", Customer.ID"));
}

// There is no condition on the flag: inactive vendors are listed too, after the active ones.
void ShowVendorListing()
{
    listing(QStringLiteral("Vendor Listing Report"), QStringLiteral("crptVendorListing"),
            QStringLiteral("SELECT Vendor.ID, Vendor.Name, Vendor.Address1, Vendor.Address2, Vendor.City, Vendor.State, "
                           "Vendor.Zip, Vendor.Country, Vendor.Contact, Vendor.Phone1, Vendor.Phone2, Vendor.Cell, "
                           "Vendor.Fax, Vendor.Email, Vendor.Website, Term.Name AS TermName, Vendor.Notes, "
                           "Vendor.EnteredBy, Vendor.EnteredDate, Vendor.InActive "
                           "FROM Vendor LEFT JOIN Term ON Vendor.TermsID = Term.ID") +
                byFlagThenName(QStringLiteral("Vendor"), QStringLiteral("InActive")));
}

// Takes the rows of "User" marked SalesRep = 1, inactive ones included. The table name goes to
// byFlagThenName() with its quotes, because the helper pastes it in unchanged before each column.
void ShowSalesRepListing()
{
    // The users' stored passwords are no column of this listing.
    listing(QStringLiteral("Sales Rep Listing Report"), QStringLiteral("crptSalesRepListing"),
            QStringLiteral("SELECT \"User\".ID, \"User\".Name, \"User\".Address1, \"User\".Address2, \"User\".City, "
                           "\"User\".State, \"User\".Zip, \"User\".Phone, \"User\".Fax, \"User\".Email, \"User\".Type, "
                           "\"User\".Inactive, \"User\".SalesRep, \"User\".EnteredBy, \"User\".EnteredDate, "
                           "\"User\".Username, \"User\".SalesOrderPrintQty, \"User\".InvoicePrintQty, "
                           "\"User\".PackingSlipPrintQty, \"User\".PickTicketPrintQty "
                           "FROM \"User\" WHERE \"User\".SalesRep = 1") +
                byFlagThenName(QStringLiteral("\"User\""), QStringLiteral("Inactive")));
}

void ShowCategoryListing()
{
    listing(QStringLiteral("Category Listing Report"), QStringLiteral("crptCategoryListing"),
            QStringLiteral("SELECT ID, Name FROM ItemCategory ORDER BY ") + byName());
}

void ShowLocationListing()
{
    listing(QStringLiteral("Location Listing Report"), QStringLiteral("crptLocationListing"),
            QStringLiteral("SELECT ID, Name, Address1, Address2, City, State, Zip FROM Location ORDER BY ") + byName());
}

void ShowTermsListing()
{
    listing(QStringLiteral("Terms Listing Report"), QStringLiteral("crptTermsListing"),
            QStringLiteral("SELECT ID, Name, Description, DueDays, DiscountDays, Discount FROM Term ORDER BY ") +
                byName());
}

void ShowSalesTypeListing()
{
    listing(QStringLiteral("Sales Type Listing Report"), QStringLiteral("crptSalesTypeListing"),
            QStringLiteral("SELECT ID, Name, Description FROM SalesType ORDER BY ") + byName());
}

// Gives one row per user and permission: three permissions make three rows, and a user without any
// still gets one, with an empty permission name. The user's ID stands between the two names in the
// order so that the rows of two users with the same name do not mix. Two result columns are called
// Name, so their position is what tells them apart.
void ShowUserPrivilegeListing()
{
    listing(QStringLiteral("User/Privilege Listing Report"), QStringLiteral("crptUserPrivilegeList"),
            QStringLiteral("SELECT \"User\".Name, \"User\".Username, \"User\".Type, Permission.Name "
                           "FROM \"User\" LEFT JOIN UserPermission ON \"User\".ID = UserPermission.UserID "
                           "LEFT JOIN Permission ON UserPermission.PermissionID = Permission.ID "
                           "ORDER BY ") +
                db::nameOrder(MainMod::g_Connection, QStringLiteral("\"User\".Name")) + QStringLiteral(", \"User\".ID, ") +
                db::nameOrder(MainMod::g_Connection, QStringLiteral("Permission.Name")));
}

// The only listing here that passes an empty permission name. It reads the items without any
// location, so it has no stock counters; a missing reorder point is read as 0.
void ShowItemListing()
{
    listing(QString(), QStringLiteral("crptItemDetailReport"),
            QStringLiteral("SELECT Item.ID, Item.Name, ItemCategory.Name AS CategoryName, Item.Description, "
                           "Item.LandedCost, Item.LandedCostPrev, Item.DistributorPrice, Item.WholesalePrice, "
                           "Item.RetailPrice, Item.Weight, Item.Cubes, COALESCE(Item.ReorderPoint, 0) AS ReorderPoint, "
                           "Item.Inactive, Item.Height, Item.Width, Item.Depth, Item.EnteredBy, Item.EnteredDate "
                           "FROM Item LEFT JOIN ItemCategory ON Item.CategoryID = ItemCategory.ID") +
                byFlagThenName(QStringLiteral("Item"), QStringLiteral("Inactive")));
}

}  // namespace reports
