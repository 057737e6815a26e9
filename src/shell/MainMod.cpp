/*
 * Holds the storage of the globals that the shell's windows share, resets them, and answers
 * permission questions about the signed-in user. HasPermission looks at g_UserType first and asks
 * the database through g_Connection for other users only, so the connection has to be open and the
 * user globals filled by then.
 */
#include "shell/MainMod.h"

#include "shell/Database.h"

#include <QApplication>

namespace MainMod {

// Default-constructed, and so an invalid connection until one is assigned.
QSqlDatabase g_Connection;
QString g_ConnectionString;
QVariant g_DataPath;

qint64 g_UserID = 0;
QString g_UserName;
QString g_UserType;

QString g_CompanyName;
QString g_CompanyAddress1;
QString g_CompanyAddress2;
QString g_CompanyCity;
QString g_CompanyState;
QString g_CompanyZip;
QString g_CompanyPhone;
QString g_CompanyFax;
QString g_CompanyEmail;
QString g_CompanyWebsite;
QString g_CompanyTaxID;
QString g_SalesOrderFooter;
QString g_InvoiceFooter;
QString g_PackingSlipFooter;
QString g_AcknowledgementFooter;
double g_KeyPressDelay = 0.0;
double g_DistributorMarkup = 0.0;
double g_WholesaleMarkup = 0.0;
double g_RetailMarkup = 0.0;
double g_TaxRate = 0.0;
qint64 g_DefaultLocationID = 0;

qint16 g_SalesOrderPrintQty = 0;
qint16 g_InvoicePrintQty = 0;
qint16 g_PackingSlipPrintQty = 0;
qint16 g_PickTicketPrintQty = 0;

bool g_OrderNavigatorOpen = false;
bool g_PONavigatorOpen = false;
bool g_ShipmentNavigatorOpen = false;
bool g_AddingCustomerFromOrder = false;
bool g_AddingVendorFromPO = false;
bool g_AddingItemFromPO = false;
bool g_POCopyMode = false;
bool g_ItemLookupFromOrder = false;

TypeAheadState g_TypeAheadState;

// g_Connection is left as it is, so an open connection outlives a reset. A global added above
// needs its own line here, or it keeps its old value.
void ResetGlobals()
{
    g_ConnectionString.clear();
    g_DataPath = QVariant();
    g_UserID = 0;
    g_UserName.clear();
    g_UserType.clear();
    // Pointers, so that the loop clears the globals themselves and not copies.
    for (QString* s : {&g_CompanyName, &g_CompanyAddress1, &g_CompanyAddress2, &g_CompanyCity, &g_CompanyState,
                       &g_CompanyZip, &g_CompanyPhone, &g_CompanyFax, &g_CompanyEmail, &g_CompanyWebsite,
                       &g_CompanyTaxID, &g_SalesOrderFooter, &g_InvoiceFooter, &g_PackingSlipFooter,
                       &g_AcknowledgementFooter})
        s->clear();
    g_KeyPressDelay = g_DistributorMarkup = g_WholesaleMarkup = g_RetailMarkup = g_TaxRate = 0.0;
    g_DefaultLocationID = 0;
    g_SalesOrderPrintQty = g_InvoicePrintQty = g_PackingSlipPrintQty = g_PickTicketPrintQty = 0;
    g_OrderNavigatorOpen = g_PONavigatorOpen = g_ShipmentNavigatorOpen = false;
    g_AddingCustomerFromOrder = g_AddingVendorFromPO = g_AddingItemFromPO = false;
    g_POCopyMode = g_ItemLookupFromOrder = false;
    // Assigning a fresh struct brings back its member defaults, so a field added to it is reset
    // without a change here.
    g_TypeAheadState = TypeAheadState();
}

// Takes up to two queries: the name gives a Permission ID, then the pair of user and permission is
// looked up. When several rows carry the name, the ordering puts the lowest ID first.
bool HasPermission(const QString& permissionName)
{
    // Exact and case-sensitive: "admin" is an ordinary user.
    if (g_UserType == QLatin1String("Admin"))
        return true;
    // Nothing is cached: a grant saved in the user window counts at the very next check.
    const QVariant id = db::scalar(g_Connection,
                                   QStringLiteral("SELECT ID FROM Permission WHERE ") +
                                       db::nameEquals(QStringLiteral("Name")) + QStringLiteral(" ORDER BY ID"),
                                   {permissionName});
    // A name that no Permission row carries is granted to nobody, whatever UserPermission holds.
    if (!id.isValid() || id.isNull())
        return false;
    // The row's existence is the grant; no other column of UserPermission is looked at.
    return db::exists(g_Connection,
                      QStringLiteral("SELECT 1 FROM UserPermission WHERE UserID = ? AND PermissionID = ?"),
                      {g_UserID, db::toId(id)});
}

int Run(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}

}  // namespace MainMod
