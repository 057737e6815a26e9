#pragma once
// The shell's module: the process-wide state that windows of every area share, and the
// start-up and shutdown procedures. The state is plain globals, read and written directly.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace MainMod {

// ---- Connection and configuration ----
extern QSqlDatabase g_Connection;     // the one shared connection
extern QString g_ConnectionString;    // item 3 of config.txt
extern QVariant g_DataPath;           // item 5 of config.txt, exactly as written

// ---- Signed-in user (set by a successful login only; never cleared) ----
extern qint64 g_UserID;
extern QString g_UserName;
extern QString g_UserType;

// ---- Company settings (set by LoadCompanySettings) ----
extern QString g_CompanyName;
extern QString g_CompanyAddress1;
extern QString g_CompanyAddress2;
extern QString g_CompanyCity;
extern QString g_CompanyState;
extern QString g_CompanyZip;
extern QString g_CompanyPhone;
extern QString g_CompanyFax;
extern QString g_CompanyEmail;
extern QString g_CompanyWebsite;
extern QString g_CompanyTaxID;
extern QString g_SalesOrderFooter;
extern QString g_InvoiceFooter;
extern QString g_PackingSlipFooter;
extern QString g_AcknowledgementFooter;
extern double g_KeyPressDelay;
extern double g_DistributorMarkup;
extern double g_WholesaleMarkup;
extern double g_RetailMarkup;
extern double g_TaxRate;
extern qint64 g_DefaultLocationID;

// ---- Print quantities (company defaults, replaced at login by the user's own) ----
extern qint16 g_SalesOrderPrintQty;
extern qint16 g_InvoicePrintQty;
extern qint16 g_PackingSlipPrintQty;
extern qint16 g_PickTicketPrintQty;

// ---- Who-opened-whom flags ----
extern bool g_OrderNavigatorOpen;
extern bool g_PONavigatorOpen;
extern bool g_ShipmentNavigatorOpen;
extern bool g_AddingCustomerFromOrder;
extern bool g_AddingVendorFromPO;
extern bool g_AddingItemFromPO;
extern bool g_POCopyMode;
extern bool g_ItemLookupFromOrder;

// ---- Type-ahead state, private to ComboTypeAhead ----
struct TypeAheadState {
    double LastTime = 0.0;     // seconds since midnight at the end of the previous key
    QString SearchText;        // the characters typed so far
    const void* LastHwnd = nullptr;  // the list that took the previous key
};
extern TypeAheadState g_TypeAheadState;

// Puts every global back to its initial value (empty, 0, false). For tests and start-up.
void ResetGlobals();

// Does the signed-in user hold the named permission? "Admin" users hold every one.
bool HasPermission(const QString& permissionName);

// Starts the program: the QApplication, then Main, then the event loop.
int Run(int argc, char** argv);

}  // namespace MainMod
