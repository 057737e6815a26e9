/*
 * Holds the state the program shares while it runs and the steps that fill it at start.
 * ReadConfig() puts the connection string and the data folder into globals, OpenDatabase() opens
 * the shared connection from that string, and LoadCompanySettings() reads the company row through
 * the connection, so the three have to run in this order. Windows are reached through stored
 * callbacks, and one that is not set is skipped. An instance lock, once taken, is kept until
 * ReleaseInstanceLock(), which the default exit function also calls.
 */
#include "session/MainMod.h"

#include "db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlQuery>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace MainMod {

QSqlDatabase g_Connection;
QString g_ConnectionString;
QVariant g_DataPath;

qint64 g_UserID = 0;
QString g_UserName;
QString g_UserType;

// Filled from the Company row by LoadCompanySettings(). A new field has to be added to its SELECT,
// to its reading steps and to ResetGlobals().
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

// Leaves g_Connection, the window callbacks, the path overrides and the instance lock as they are;
// closing the database is left to CloseConnection().
void ResetGlobals()
{
    g_ConnectionString.clear();
    g_DataPath = QVariant();
    g_UserID = 0;
    g_UserName.clear();
    g_UserType.clear();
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
    g_TypeAheadState = TypeAheadState();
}

// An Admin passes without a query. Others need two rows: the Permission row that carries the name
// and a UserPermission row linking its ID to g_UserID, so OpenDatabase() must have run before.
bool HasPermission(const QString& permissionName)
{
    // Exact and case-sensitive: "admin" is an ordinary user.
    if (g_UserType == QLatin1String("Admin"))
        return true;
    // Nothing is cached: a grant saved in the user window counts at the very next check.
    const QVariant id = db::scalar(g_Connection,
                                   QStringLiteral("SELECT ID FROM Permission WHERE ") +
                                       db::nameEquals(g_Connection, QStringLiteral("Name")) + QStringLiteral(" ORDER BY ID"),
                                   {permissionName});
    // A name that no Permission row carries is granted to nobody, whatever UserPermission holds.
    if (!id.isValid() || id.isNull())
        return false;
    return db::exists(g_Connection,
                      QStringLiteral("SELECT 1 FROM UserPermission WHERE UserID = ? AND PermissionID = ?"),
                      {g_UserID, db::toId(id)});
}

namespace {

// The Qt name of the shared connection.
const QString kConnectionName = QStringLiteral("ordermgmt");
const QString kConfigFileName = QStringLiteral("config.txt");
// Heading, label, connection string, label, data folder: the order in which schema::configText()
// writes them.
constexpr int kConfigItemCount = 5;

// A static inside the function is built at its first call, so a callback can be set whatever the
// order in which globals are initialised. It starts empty, and callers test it before calling. The
// accessors below work the same way.
std::function<void()>& companySettingsOpener()
{
    static std::function<void()> opener;
    return opener;
}

std::function<void()>& mainWindowShower()
{
    static std::function<void()> shower;
    return shower;
}

std::function<void()>& loginOpener()
{
    static std::function<void()> opener;
    return opener;
}

QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

QString& lockPathOverride()
{
    static QString path;
    return path;
}

std::unique_ptr<QLockFile>& instanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

// Ends the process on the spot: no window closes and no handler runs.
void endProcess(int exitCode)
{
    // _Exit() runs no destructors and need not flush open streams, so the lock and the buffered C
    // output are dealt with first.
    ReleaseInstanceLock();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

ExitFunction& exitFunction()
{
    static ExitFunction exit = endProcess;
    return exit;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// The first `count` items of config.txt's text. Items are separated by commas or line breaks;
// blank space and empty lines before an item are skipped; a double-quoted item may hold commas
// (the quotes are not part of it, and what follows the closing quote up to the separator is
// dropped); an unquoted item ends at the next comma or line break, without its trailing blanks.
// Nothing after the last item wanted is looked at.
QStringList configItems(const QString& text, int count)
{
    QStringList items;
    const qsizetype n = text.size();
    // A leading byte order mark is stepped over, so it neither joins the heading nor hides its
    // opening quote.
    qsizetype i = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    while (items.size() < count) {
        // Commas are not skipped here, so a,,b gives an empty middle item, whereas empty lines
        // give none. After CR LF the CR has been taken as the separator and the LF is dropped
        // here.
        while (i < n && (isBlank(text[i]) || isLineBreak(text[i])))
            ++i;
        if (i >= n)
            break;
        QString item;
        // For "x, y"z,w the item is x, y without its quotes, the z is passed over, and the next
        // round starts at w. Without a closing quote the item runs to the end of the text.
        if (text[i] == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            item = text.mid(i + 1, end - i - 1);
            i = std::min(end + 1, n);
            while (i < n && text[i] != u',' && !isLineBreak(text[i]))
                ++i;
        } else {
            // Quotes past the first character are ordinary text here, so Password="a;b" comes back
            // with them.
            const qsizetype start = i;
            while (i < n && text[i] != u',' && !isLineBreak(text[i]))
                ++i;
            qsizetype end = i;
            while (end > start && isBlank(text[end - 1]))
                --end;
            item = text.mid(start, end - start);
        }
        if (i < n)
            ++i;  // the separator
        items << item;
    }
    return items;
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4. Clamping
// comes before the cast, as converting a double outside the target's range is undefined; 40000
// becomes 32767.
qint16 toInt16(const QVariant& value)
{
    const double n = std::nearbyint(db::toNumber(value));
    return static_cast<qint16>(std::clamp(n, -32768.0, 32767.0));
}

}  // namespace

void CloseConnection()
{
    if (g_Connection.isOpen())
        g_Connection.close();
}

// Another copy holds the lock: false. A lock file that cannot be made at all (no runtime
// folder, no rights) proves no other copy, so the program goes on without it.
bool TakeInstanceLock()
{
    const QString path = InstanceLockPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto lock = std::make_unique<QLockFile>(path);
    // Held for the whole life of the program: never taken for stale while its owner runs.
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait. LockFailedError means that another holder was found; other errors
    // return true with instanceLock() left as it was.
    if (!lock->tryLock(0))
        return lock->error() != QLockFile::LockFailedError;
    // Moved into the static so that it outlives this function; the local pointer would release the
    // lock on return.
    instanceLock() = std::move(lock);
    return true;
}

QString EndText()
{
    return QStringLiteral("The program will now close.");
}

QString ConfigFilePath()
{
    return QDir(ProgramFolder()).filePath(kConfigFileName);
}

QString ProgramFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder)
{
    programFolderOverride() = folder;
}

// Returns the previous function so that a caller can put it back. An empty argument restores
// endProcess(), so CloseAndExit() has something to call.
ExitFunction SetExitFunction(ExitFunction exit)
{
    ExitFunction old = std::move(exitFunction());
    exitFunction() = exit ? std::move(exit) : ExitFunction(endProcess);
    return old;
}

QString InstanceLockPath()
{
    if (!lockPathOverride().isEmpty())
        return lockPathOverride();
    // RuntimeLocation can come back empty; the temporary folder then stands in. Copies notice each
    // other by arriving at the same path, so an override has to be set before TakeInstanceLock().
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("ordermgmt.lock"));
}

void SetInstanceLockPath(const QString& path)
{
    lockPathOverride() = path;
}

void ReleaseInstanceLock()
{
    instanceLock().reset();
}

void SetCompanySettingsWindowOpener(std::function<void()> opener)
{
    companySettingsOpener() = std::move(opener);
}

void SetMainWindowShower(std::function<void()> shower)
{
    mainWindowShower() = std::move(shower);
}

void SetLoginWindowOpener(std::function<void()> opener)
{
    loginOpener() = std::move(opener);
}

void OpenLoginWindow()
{
    if (loginOpener())
        loginOpener()();
}

// The globals are assigned after the last check, so a StartupError leaves their earlier values in
// place.
void ReadConfig()
{
    const QString path = ConfigFilePath();
    QFile file(path);
    if (!file.exists())
        throw StartupError(QStringLiteral("The configuration file %1 was not found.\n\n%2")
                               .arg(QDir::toNativeSeparators(path), EndText())
                               .toStdString());
    if (!file.open(QIODevice::ReadOnly))
        throw StartupError(QStringLiteral("The configuration file %1 could not be read: %2.\n\n%3")
                               .arg(QDir::toNativeSeparators(path), file.errorString(), EndText())
                               .toStdString());
    const QStringList items = configItems(QString::fromUtf8(file.readAll()), kConfigItemCount);
    file.close();
    if (items.size() < kConfigItemCount)
        throw StartupError(QStringLiteral("The configuration file %1 holds %2 of the five items it needs: a "
                                          "heading, a label, the connection string, a label and the data "
                                          "folder.\n\n%3")
                               .arg(QDir::toNativeSeparators(path))
                               .arg(items.size())
                               .arg(EndText())
                               .toStdString());
    // Items 0, 1 and 3 are the heading and the two labels; their wording is not checked, as
    // position alone decides.
    g_ConnectionString = items.at(2);
    g_DataPath = items.at(4);
}

void OpenDatabase()
{
    // The old connection of this name goes first, so no handle to it is left dangling.
    if (g_Connection.connectionName() == kConnectionName) {
        g_Connection.close();
        g_Connection = QSqlDatabase();
    }
    // When this throws on a reopening, g_Connection stays an empty handle and not the old
    // connection.
    const db::ConnectionSettings settings = db::parseConnectionString(g_ConnectionString);
    g_Connection = db::openConnection(settings, kConnectionName);
}

void LoadCompanySettings()
{
    // Should there be several Company rows, the one with the lowest ID counts.
    QSqlQuery q = db::exec(g_Connection,
                           QStringLiteral("SELECT Name, Address1, Address2, City, State, Zip, Phone, Fax, Email, "
                                          "Website, TaxID, KeyPressDelay, SalesOrderFooter, InvoiceFooter, "
                                          "PackingSlipFooter, AcknowledgementFooter, SalesOrderPrintQty, "
                                          "InvoicePrintQty, PackingSlipPrintQty, PickTicketPrintQty, "
                                          "DistributorMarkup, WholesaleMarkup, RetailMarkup, TaxRate, "
                                          "DefaultLocationID FROM Company ORDER BY ID LIMIT 1"));
    if (!q.next()) {
        // The settings window lives in the main window, which shows itself to hold it.
        if (mainWindowShower())
            mainWindowShower()();
        if (companySettingsOpener())
            companySettingsOpener()();
        return;
    }
    // Values are read by position, so the order below must match the SELECT: texts 0 to 10, key
    // delay 11, footers 12 to 15, print quantities 16 to 19, markups and tax rate 20 to 23,
    // location 24.
    int column = 0;
    const auto next = [&q, &column] { return q.value(column++); };
    for (QString* text : {&g_CompanyName, &g_CompanyAddress1, &g_CompanyAddress2, &g_CompanyCity,
                          &g_CompanyState, &g_CompanyZip, &g_CompanyPhone, &g_CompanyFax, &g_CompanyEmail,
                          &g_CompanyWebsite, &g_CompanyTaxID})
        *text = db::toText(next());
    g_KeyPressDelay = db::toNumber(next());
    for (QString* text : {&g_SalesOrderFooter, &g_InvoiceFooter, &g_PackingSlipFooter, &g_AcknowledgementFooter})
        *text = db::toText(next());
    for (qint16* quantity : {&g_SalesOrderPrintQty, &g_InvoicePrintQty, &g_PackingSlipPrintQty,
                             &g_PickTicketPrintQty})
        *quantity = toInt16(next());
    for (double* number : {&g_DistributorMarkup, &g_WholesaleMarkup, &g_RetailMarkup, &g_TaxRate})
        *number = db::toNumber(next());
    g_DefaultLocationID = db::toId(next());
}

// The connection is closed first because the default exit function ends the process without
// running destructors. A replacement given to SetExitFunction() may return, so code after a call
// to this can still run.
void CloseAndExit()
{
    CloseConnection();
    exitFunction()(0);
}

}  // namespace MainMod
