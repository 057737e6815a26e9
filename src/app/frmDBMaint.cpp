/*
 * Builds the maintenance window and runs its commands. The constructor lays out the controls and
 * ties each button to a handler; a handler first checks the user's permission, then passes the
 * shared connection MainMod::g_Connection to a function declared outside this class. The checks
 * are made on each click, not when the window is built. Commands that need nothing but the
 * connection share one helper, while the others read the dates, a backup target or fixed order
 * data first.
 */
#include "app/frmDBMaint.h"

#include "app/DBMaintenance.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {

// Every command checks this one name, so changing it changes the permission asked for by all the
// buttons at once.
const QString kPermission = QStringLiteral("DB Maint");

// A command that works on the whole database: the permission asked, then the work under the
// hourglass.
void maintain(void (*work)(const QSqlDatabase&))
{
    // A refusal returns before the hourglass is created, so neither it nor the work starts.
    if (!toolkit::CheckPermission(kPermission, toolkit::Refusal::Operation))
        return;
    // Held as a local so that it lasts exactly as long as the work, even when the work throws.
    toolkit::Hourglass hourglass;
    work(MainMod::g_Connection);
}

}  // namespace

// Returns a reference to a function-local static: it is built on the first call, shared by all
// later ones, and stays valid after the return.
const QList<qint64>& frmDBMaint::OrdersToVoid()
{
    // The list of an earlier repair; none is known for this database.
    static const QList<qint64> none;
    return none;
}

frmDBMaint::frmDBMaint()
{
    setWindowTitle(QStringLiteral("Database Maintenance"));

    const auto button = [this](const char* caption, const char* name) { return toolkit::commandButton(this, caption, name); };
    const auto picker = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        // Affects the display only: 5 March 2024 shows as 3/5/2024, while the handlers read a
        // QDate and never parse this text.
        d->setDisplayFormat(QStringLiteral("M/d/yyyy"));
        return d;
    };
    // The pickers are created as children of the window; adding them to a group box's layout below
    // makes that box their parent.
    dtStart = picker("dtStart");
    dtEnd = picker("dtEnd");
    btnOk = button("Apply", "btnOk");
    btnPS = button("Add 1 to Packing Slip", "btnPS");
    btnInvoice = button("Add 1 to Invoice", "btnInvoice");
    btnOrderStatus = button("Update Order Status", "btnOrderStatus");
    btnRebuildSpokenFor = button("Rebuild Spoken For Numbers", "btnRebuildSpokenFor");
    btnFixItemNames = button("Fix Item Names", "btnFixItemNames");
    btnRebuildOnOrder = button("Rebuild On Order Numbers", "btnRebuildOnOrder");
    btnDBBackup = button("Backup Database", "btnDBBackup");
    // Nothing in the system enables it.
    btnOrderStatus->setEnabled(false);

    auto* costs = new QGroupBox(QStringLiteral("Update Order Item Costs"), this);
    auto* warning = new QLabel(
        QStringLiteral("This will update the Order Item Costs to match the current Item cost based on Container or "
                       "Regular sale as Factory or Landed Cost Respectively. BE ABSOLUTELY CERTAIN YOU WISH TO DO THIS "
                       "BEFORE YOU CLICK APPLY, THIS FUNCTION CANNOT BE UNDONE!!"),
        costs);
    warning->setObjectName(QStringLiteral("lblWarning"));
    warning->setWordWrap(true);
    auto* costsGrid = new QGridLayout(costs);
    // Spans all three columns, above the labels, the pickers and the Apply button.
    costsGrid->addWidget(warning, 0, 0, 1, 3);
    costsGrid->addWidget(new QLabel(QStringLiteral("Beginning Order Date:"), costs), 1, 0);
    costsGrid->addWidget(dtStart, 1, 1);
    costsGrid->addWidget(new QLabel(QStringLiteral("Ending Order Date:"), costs), 2, 0);
    costsGrid->addWidget(dtEnd, 2, 1);
    costsGrid->addWidget(btnOk, 2, 2);

    auto* numbers = new QGroupBox(QStringLiteral("Make Invoice Number and Packing Slip Number Match"), this);
    auto* numbersLayout = new QHBoxLayout(numbers);
    numbersLayout->addWidget(btnPS);
    numbersLayout->addWidget(btnInvoice);

    auto* status = new QGroupBox(QStringLiteral("Change Order Status for All Orders"), this);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->addWidget(btnOrderStatus);
    statusLayout->addStretch();

    auto* inventory = new QGroupBox(QStringLiteral("Inventory"), this);
    auto* inventoryGrid = new QGridLayout(inventory);
    inventoryGrid->addWidget(btnRebuildSpokenFor, 0, 0);
    inventoryGrid->addWidget(btnFixItemNames, 0, 1);
    inventoryGrid->addWidget(btnRebuildOnOrder, 1, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(costs);
    layout->addWidget(numbers);
    layout->addWidget(status);
    layout->addWidget(inventory);
    layout->addWidget(btnDBBackup);
    // The window takes its size from its contents and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Gives the word-wrapped warning a definite width to wrap in. A twip is 1/1440 inch, so 6000
    // twips is about 4.17 inches, or 400 pixels at 96 dots per inch.
    costs->setFixedWidth(toolkit::twipsToPixelsX(6000));

    // The handlers are private, so they are connected here, inside the class. Note the spelling:
    // btnOk goes with btnOK_Click.
    toolkit::onClicks(this, {{btnOk, &frmDBMaint::btnOK_Click}, {btnPS, &frmDBMaint::btnPS_Click},
                           {btnInvoice, &frmDBMaint::btnInvoice_Click},
                           {btnOrderStatus, &frmDBMaint::btnOrderStatus_Click},
                           {btnRebuildSpokenFor, &frmDBMaint::btnRebuildSpokenFor_Click},
                           {btnFixItemNames, &frmDBMaint::btnFixItemNames_Click},
                           {btnRebuildOnOrder, &frmDBMaint::btnRebuildOnOrder_Click},
                           {btnDBBackup, &frmDBMaint::btnDBBackup_Click}});
}

void frmDBMaint::Form_Load()
{
    // Both ends start at today, so an untouched range names a single day.
    dtStart->setDate(QDate::currentDate());
    dtEnd->setDate(QDate::currentDate());
    setFixedBorder();
}

void frmDBMaint::CloseWindow()
{
    Unload();
}

void frmDBMaint::btnOK_Click()
{
    if (!toolkit::CheckPermission(kPermission, toolkit::Refusal::RunReport))
        return;
    toolkit::Hourglass hourglass;
    // The range is read at the moment of the click, after the permission check.
    app::ApplyOrderItemCosts(MainMod::g_Connection, dtStart->date(), dtEnd->date());
}

void frmDBMaint::btnPS_Click()
{
    if (!toolkit::CheckPermission(kPermission, toolkit::Refusal::Operation))
        return;
    // Nothing here asks for confirmation or remembers an earlier click: two clicks run it twice.
    app::AdvancePackingSlipNumber(MainMod::g_Connection);
}

void frmDBMaint::btnInvoice_Click()
{
    if (!toolkit::CheckPermission(kPermission, toolkit::Refusal::Operation))
        return;
    app::AdvanceInvoiceNumber(MainMod::g_Connection);
}

void frmDBMaint::btnOrderStatus_Click()
{
    if (!toolkit::CheckPermission(kPermission, toolkit::Refusal::Operation))
        return;
    toolkit::Hourglass hourglass;
    // OrdersToVoid() is empty, so the only order named in this call is 3971.
    app::RepairOrderStatuses(MainMod::g_Connection, kRecalculatedOrder, OrdersToVoid());
}

void frmDBMaint::btnRebuildSpokenFor_Click()
{
    // The function itself is passed, not called: maintain runs it only once the permission is
    // granted.
    maintain(app::RebuildSpokenFor);
}

void frmDBMaint::btnFixItemNames_Click()
{
    maintain(app::FixItemNames);
}

void frmDBMaint::btnRebuildOnOrder_Click()
{
    maintain(app::RebuildOnOrder);
}

void frmDBMaint::btnDBBackup_Click()
{
    // Checked here rather than through maintain, because this command also needs a target and
    // handles its own failure.
    if (!toolkit::CheckPermission(kPermission, toolkit::Refusal::Operation))
        return;
    const QString target = app::BackupTarget();
    // With no target the command stops before the backup is attempted.
    if (target.isEmpty()) {
        toolkit::MsgBox(QStringLiteral("No backup file is set. Name one as Target in the [Backup] section of settings.ini "
                                     "beside config.txt."),
                      QStringLiteral("Backup Database"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        return;
    }
    try {
        // Only a BackupError is turned into a message here; any other exception passes on to the
        // caller.
        app::BackupDatabase(MainMod::g_Connection, target);
    } catch (const app::BackupError& e) {
        toolkit::MsgBox(e.message(), QStringLiteral("Backup Database"), toolkit::Buttons::Ok, toolkit::Icon::Critical);
    }
}

}  // namespace app
