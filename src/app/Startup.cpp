#include "app/Startup.h"

#include "app/MDI.h"
#include "app/frmCompanyInfo.h"
#include "app/frmLogin.h"
#include "db/Database.h"
#include "inventory/frmItemNavigator.h"
#include "parties/frmVendorEntry.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "sales/ShipmentOpener.h"
#include "sales/frmOrderEntry.h"
#include "sales/frmOrderNavigator.h"
#include "schema/Schema.h"
#include "shipping/frmShipmentEntry.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace app {

void installWindowLinks()
{
    sales::installOrderHandBack();
    parties::frmVendorEntry::setPurchaseOrderHandBack(&purchasing::frmPurchaseOrderEntry::HandBackVendor);
    sales::setShipmentOpener([](std::optional<qint64> orderId) {
        if (orderId)
            shipping::frmShipmentEntry::NewShipment(*orderId);
        else
            toolkit::openWindow<shipping::frmShipmentEntry>();
    });
    // Closing the order window searches again in the order navigator while it is open.
    sales::frmOrderEntry::setNavigatorRefresh([] {
        if (auto* navigator = toolkit::findWindow<sales::frmOrderNavigator>())
            navigator->UpdateGrids();
    });
    inventory::frmItemNavigator::setOrderWindow([](qint64 id) { toolkit::openWindow<sales::frmOrderEntry>()->OpenOrder(id); });
    // Afresh, as the purchase order navigator opens it: an order shown before (its loaded scans,
    // copy mode, void view, edits) is closed unsaved, as Exit would close it, and nothing of it is
    // carried into the next one. Its scans are only read until a save, so they wait stored for
    // the next Load BC.
    inventory::frmItemNavigator::setPurchaseOrderWindow([](qint64 id) { purchasing::frmPurchaseOrderEntry::OpenInFreshWindow(id, false); });
}

bool Main()
{
    // The main window lives up here; the company settings window opens inside it.
    MainMod::SetMainWindowShower([] { MDI::load()->show(); });
    installWindowLinks();
    try {
        MainMod::ReadConfig();
    } catch (const MainMod::StartupError& e) {
        toolkit::MsgBox(e.message(), QStringLiteral("Configuration Error"), toolkit::Buttons::Ok, toolkit::Icon::Critical);
        return false;
    }
    try {
        MainMod::OpenDatabase();
    } catch (const db::DbError& e) {
        toolkit::MsgBox(QStringLiteral("The database could not be opened.\n\n%1\n\nCheck the connection string in %2. %3")
                          .arg(e.message(), QDir::toNativeSeparators(MainMod::ConfigFilePath()),
                               MainMod::EndText()),
                      QStringLiteral("Database Connection Error"), toolkit::Buttons::Ok, toolkit::Icon::Critical);
        return false;
    }
    try {
        // A database of another schema version is left alone: ordermgmt-setup brings an older
        // one up to date.
        const int version =
            schema::hasSchema(MainMod::g_Connection) ? schema::storedVersion(MainMod::g_Connection) : schema::kVersion;
        if (version != schema::kVersion) {
            MainMod::CloseConnection();
            toolkit::MsgBox(version < schema::kVersion
                              ? QStringLiteral("The database was made for an older version of this program (schema "
                                               "version %1; this program needs %2). Bring it up to date with "
                                               "ordermgmt-setup --upgrade --database \"<connection string>\".\n\n%3")
                                    .arg(version)
                                    .arg(schema::kVersion)
                                    .arg(MainMod::EndText())
                              : QStringLiteral("The database was made for a newer version of this program (schema "
                                               "version %1; this program knows %2).\n\n%3")
                                    .arg(version)
                                    .arg(schema::kVersion)
                                    .arg(MainMod::EndText()),
                          QStringLiteral("Database Version"), toolkit::Buttons::Ok, toolkit::Icon::Critical);
            return false;
        }
    } catch (const db::DbError&) {
        // Reading the version failed: the company settings below report the database's state.
    }
    if (db::databaseFileReadOnly(MainMod::g_Connection))
        toolkit::MsgBox(QStringLiteral("The database file is read-only: you can look things up, but nothing can be "
                                     "saved. Ask the administrator to make %1 and its folder writable.")
                          .arg(QDir::toNativeSeparators(MainMod::g_Connection.databaseName())),
                      QStringLiteral("Database Read-Only"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
    try {
        MainMod::LoadCompanySettings();
    } catch (const db::DbError& e) {
        MainMod::CloseConnection();
        toolkit::MsgBox(QStringLiteral("The company settings could not be read from the database.\n\n%1\n\n%2")
                          .arg(e.message(), MainMod::EndText()),
                      QStringLiteral("Database Error"), toolkit::Buttons::Ok, toolkit::Icon::Critical);
        return false;
    }
    MainMod::g_POCopyMode = false;
    if (!MainMod::TakeInstanceLock()) {
        toolkit::MsgBox(QStringLiteral("This application is already running."),
                      QStringLiteral("Application Already Running"), toolkit::Buttons::Ok, toolkit::Icon::None);
        MainMod::CloseConnection();
        return false;
    }
    toolkit::Hourglass hourglass;
    MDI* mdi = MDI::load();
    mdi->show();
    mdi->setLoggedIn(false);
    MainMod::OpenLoginWindow();
    return true;
}

int Run(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Every window, message box and dialog carries the program's own icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/session/logo.png")));
    // The windows that open from start-up and Log Off.
    MainMod::SetLoginWindowOpener([] { toolkit::openWindow<app::frmLogin>(); });
    MainMod::SetCompanySettingsWindowOpener([] { toolkit::openWindow<app::frmCompanyInfo>(); });
    int exitCode = 1;
    if (Main())
        exitCode = app.exec();
    delete MDI::instance();
    MainMod::CloseConnection();
    MainMod::ReleaseInstanceLock();
    return exitCode;
}

}  // namespace app
