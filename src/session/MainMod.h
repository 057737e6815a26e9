#pragma once
// The program's module: the process-wide state that windows of every area share, and the
// procedures that fill it at start-up (configuration, connection, company settings) and end
// the program. The state is plain globals, read and written directly. The start-up itself,
// which opens the main window, lives with the application (app/Startup.h).
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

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
// Every box that takes a print quantity (the user window, the company settings, the print
// selection) takes whole numbers of 1 or more; what is no number, or less than 1, it refuses
// with this message.
inline const QString kPrintQuantityRefusal = QStringLiteral("Print quantity must be greater than 0.");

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

// ---- Start-up and shutdown (the start-up itself: app/Startup.h) ----

// A start-up failure that ends the program; its text is written for the user.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString message() const { return QString::fromUtf8(what()); }
};

// Reads the five items of config.txt in the program folder: item 3 into g_ConnectionString,
// item 5 into g_DataPath (exactly as written). Throws StartupError when the file is missing,
// unreadable or holds fewer than five items.
void ReadConfig();

// Opens g_Connection from g_ConnectionString. Throws db::DbError (never holding a password).
void OpenDatabase();

// Reads the company row into the company globals and the print quantities. With no row, the
// main window is shown and the company settings window opens instead; no global changes.
// Throws db::DbError.
void LoadCompanySettings();

// Closes g_Connection and ends the program at once: no window is asked and no unload runs.
void CloseAndExit();

// Closes g_Connection, when open.
void CloseConnection();
// Takes the single-instance lock. Another copy holds it: false. A lock file that cannot be
// made at all proves no other copy: true, without the lock.
bool TakeInstanceLock();
// The closing sentence of every message that ends the program.
QString EndText();
// The path of config.txt in the program folder.
QString ConfigFilePath();

// ---- Windows that open from here and are wired at start-up ----

// Shows the main window (LoadCompanySettings, when there is no company row, before the company
// settings window opens in it). Unset: nothing is shown.
void SetMainWindowShower(std::function<void()> shower);

// Opens the company settings window (LoadCompanySettings, when there is no company row).
// Unset: nothing opens.
void SetCompanySettingsWindowOpener(std::function<void()> opener);
// Opens the login window (start-up and Log Off). Unset: nothing opens.
void SetLoginWindowOpener(std::function<void()> opener);
void OpenLoginWindow();

// ---- Surroundings that tests replace ----

// The folder of the program, where config.txt and settings.ini lie: the executable's folder,
// unless set (an empty text goes back to it).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// How the program ends: the exit code in, never returns in the real program. Tests install
// their own and get the old one back; an empty function puts the real one back.
using ExitFunction = std::function<void(int exitCode)>;
ExitFunction SetExitFunction(ExitFunction exit);

// The single-instance lock: a lock file in the user's runtime folder, held from start-up to
// the end of the program. Tests point it elsewhere (an empty text goes back to the default).
QString InstanceLockPath();
void SetInstanceLockPath(const QString& path);
// Lets go of the lock, so that another copy may start.
void ReleaseInstanceLock();

}  // namespace MainMod
