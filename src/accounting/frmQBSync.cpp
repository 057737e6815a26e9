#include "accounting/frmQBSync.h"

#include "accounting/QBSync.h"
#include "session/MainMod.h"
#include "toolkit/FlexGrid.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Numbers.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>

namespace {

// Pixels to twips at the screen's resolution (the inverse of twipsToPixels).
int pixelsToTwipsX(int pixels)
{
    return pixels * 1440 / qMax(1, shell::twipsToPixelsX(1440));
}
int pixelsToTwipsY(int pixels)
{
    return pixels * 1440 / qMax(1, shell::twipsToPixelsY(1440));
}

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(shell::twipsToPixelsX(left), shell::twipsToPixelsY(top), shell::twipsToPixelsX(width),
                   shell::twipsToPixelsY(height));
}

void fillGrid(shell::FlexGrid* grid, const QStringList& headers, const QList<QStringList>& rows, bool money)
{
    QHash<int, QString> formats;
    if (money)
        for (int c : accounting::moneyColumns())
            formats.insert(c, shell::formats::Currency);
    grid->FillList(headers, rows, formats);
    grid->setColCheckBox(0, true);
}

}  // namespace

frmQBSync::frmQBSync()
{
    setWindowTitle(QStringLiteral("Quickbooks Sync"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    placeTwips(SSTab1, 120, 120, 14655, 6975);

    const auto button = [](QWidget* parent, const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), parent);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    struct Tab {
        const char* caption;
        const char* grid;
        const char* buttons[4][2];
    };
    const Tab tabs[] = {
        {"Send New Invoices", "vsfgNew",
         {{"Select All", "btnNewSelectAll"}, {"Select None", "btnNewSelectNone"}, {"Refresh Grid", "btnRefreshNew"},
          {"Send New Invoices To QB", "btnSendNewInvoices"}}},
        {"Update Invoices", "vsfgUpdate",
         {{"Select All", "btnUpdateSelectAll"}, {"Select None", "btnUpdateSelectNone"}, {"Refresh Grid", "btnRefreshUpdate"},
          {"Update Existing Invoices", "btnUpdateExistingInvoices"}}},
        {"Delete Old Invoices", "vsfgDelete",
         {{"Select All", "btnDeleteSelectAll"}, {"Select None", "btnDeleteSelectNone"},
          {"Refresh Grid", "btnRefreshDeleteGrid"}, {"Remove Old Invoices From QB", "btnDeleteOldInvoices"}}},
    };
    const int lefts[4] = {120, 1680, 3240, 6240};
    const int widths[4] = {1455, 1455, 2895, 2895};
    shell::FlexGrid* grids[3];
    QPushButton* buttons[3][4];
    for (int t = 0; t < 3; ++t) {
        auto* page = new QWidget;
        SSTab1->addTab(page, QLatin1String(tabs[t].caption));
        for (int b = 0; b < 4; ++b) {
            buttons[t][b] = button(page, tabs[t].buttons[b][0], tabs[t].buttons[b][1]);
            placeTwips(buttons[t][b], lefts[b], 480, widths[b], 375);
        }
        auto* grid = new shell::FlexGrid(page);
        grid->setObjectName(QLatin1String(tabs[t].grid));
        grid->setEditable(true);
        grid->setHeaderSort(true);
        grid->setSelectionStyle(shell::FlexGrid::Selection::Free);
        grid->setUserResize(false);
        // Inside the tab control, below its tabs: the design top less the tab row.
        placeTwips(grid, 120, 960 - 360, 14415, 5895);
        grids[t] = grid;
    }
    vsfgNew = grids[0];
    vsfgUpdate = grids[1];
    vsfgDelete = grids[2];
    btnNewSelectAll = buttons[0][0];
    btnNewSelectNone = buttons[0][1];
    btnRefreshNew = buttons[0][2];
    btnSendNewInvoices = buttons[0][3];
    btnUpdateSelectAll = buttons[1][0];
    btnUpdateSelectNone = buttons[1][1];
    btnRefreshUpdate = buttons[1][2];
    btnUpdateExistingInvoices = buttons[1][3];
    btnDeleteSelectAll = buttons[2][0];
    btnDeleteSelectNone = buttons[2][1];
    btnRefreshDeleteGrid = buttons[2][2];
    btnDeleteOldInvoices = buttons[2][3];
    for (int b = 0; b < 4; ++b)
        for (int t = 0; t < 3; ++t)
            buttons[t][b]->move(buttons[t][b]->x(), shell::twipsToPixelsY(480 - 360));

    btnExit = button(this, "Exit", "btnExit");
    placeTwips(btnExit, 13320, 7200, 1455, 375);

    const auto onClick = [this](QPushButton* b, void (frmQBSync::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { shell::RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnNewSelectAll, &frmQBSync::btnNewSelectAll_Click);
    onClick(btnNewSelectNone, &frmQBSync::btnNewSelectNone_Click);
    onClick(btnUpdateSelectAll, &frmQBSync::btnUpdateSelectAll_Click);
    onClick(btnUpdateSelectNone, &frmQBSync::btnUpdateSelectNone_Click);
    onClick(btnDeleteSelectAll, &frmQBSync::btnDeleteSelectAll_Click);
    onClick(btnDeleteSelectNone, &frmQBSync::btnDeleteSelectNone_Click);
    onClick(btnRefreshNew, &frmQBSync::btnRefreshNew_Click);
    onClick(btnRefreshUpdate, &frmQBSync::btnRefreshUpdate_Click);
    onClick(btnRefreshDeleteGrid, &frmQBSync::btnRefreshDeleteGrid_Click);
    onClick(btnSendNewInvoices, &frmQBSync::btnSendNewInvoices_Click);
    onClick(btnUpdateExistingInvoices, &frmQBSync::btnUpdateExistingInvoices_Click);
    onClick(btnDeleteOldInvoices, &frmQBSync::btnDeleteOldInvoices_Click);
    onClick(btnExit, &frmQBSync::btnExit_Click);
}

// ---- Opening, size ----

void frmQBSync::Form_Load()
{
    resizeTwips(14000, 8000);
    SSTab1->setCurrentIndex(0);
    m_loaded = true;
    Form_Resize();
    shell::RunGuarded([this] {
        LoadNewInvoiceGrid();
        LoadUpdateGrid();
        LoadDeleteGrid();
    });
}

void frmQBSync::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    if (m_loaded)
        Form_Resize();
}

void frmQBSync::Form_Resize()
{
    QMdiSubWindow* sub = subWindow();
    if (!sub || sub->isMinimized())
        return;
    const int width = pixelsToTwipsX(sub->width());
    const int height = pixelsToTwipsY(sub->height());
    const QRect tab = SSTab1->geometry();
    int tabWidth = tab.width();
    int tabHeight = tab.height();
    QList<shell::FlexGrid*> grids = {vsfgNew, vsfgUpdate, vsfgDelete};
    if (width - 340 > 0) {
        tabWidth = shell::twipsToPixelsX(width - 340);
        for (shell::FlexGrid* g : grids)
            g->resize(tabWidth - shell::twipsToPixelsX(200), g->height());
    }
    if (height - 1200 > 0) {
        tabHeight = shell::twipsToPixelsY(height - 1200);
        if (height - 1200 > 1000)
            for (shell::FlexGrid* g : grids)
                g->resize(g->width(), tabHeight - shell::twipsToPixelsY(1000));
    }
    SSTab1->resize(tabWidth, tabHeight);
    btnExit->move(shell::twipsToPixelsX(width - 1800), shell::twipsToPixelsY(height - 1000));
}

// ---- The grids ----

void frmQBSync::LoadNewInvoiceGrid()
{
    fillGrid(vsfgNew, accounting::invoiceGridHeaders(), accounting::newInvoiceRows(MainMod::g_Connection), true);
}

void frmQBSync::LoadUpdateGrid()
{
    fillGrid(vsfgUpdate, accounting::invoiceGridHeaders(), accounting::updateInvoiceRows(MainMod::g_Connection), true);
}

void frmQBSync::LoadDeleteGrid()
{
    fillGrid(vsfgDelete, accounting::deleteGridHeaders(), accounting::deleteQueueRows(MainMod::g_Connection), false);
}

void frmQBSync::setTicks(shell::FlexGrid* grid, const QString& value)
{
    for (int r = 1; r < grid->Rows(); ++r)
        grid->setTextMatrix(r, 0, value);
}

void frmQBSync::finishGrid(shell::FlexGrid* grid)
{
    grid->AutoSize();
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    grid->viewport()->update();
}

void frmQBSync::btnNewSelectAll_Click() { setTicks(vsfgNew, QStringLiteral("True")); }
void frmQBSync::btnNewSelectNone_Click() { setTicks(vsfgNew, QStringLiteral("False")); }
void frmQBSync::btnUpdateSelectAll_Click() { setTicks(vsfgUpdate, QStringLiteral("True")); }
void frmQBSync::btnUpdateSelectNone_Click() { setTicks(vsfgUpdate, QStringLiteral("False")); }
void frmQBSync::btnDeleteSelectAll_Click() { setTicks(vsfgDelete, QStringLiteral("True")); }
void frmQBSync::btnDeleteSelectNone_Click() { setTicks(vsfgDelete, QStringLiteral("False")); }
void frmQBSync::btnRefreshNew_Click() { LoadNewInvoiceGrid(); }
void frmQBSync::btnRefreshUpdate_Click() { LoadUpdateGrid(); }
void frmQBSync::btnRefreshDeleteGrid_Click() { LoadDeleteGrid(); }

// ---- The runs ----

accounting::AccountingControls& frmQBSync::controls()
{
    if (!m_controls)
        m_controls = std::make_unique<accounting::AccountingControls>(accounting::makeControls());
    return *m_controls;
}

void frmQBSync::btnSendNewInvoices_Click()
{
    shell::Hourglass hourglass;
    accounting::SendNewInvoices(*vsfgNew, controls(), MainMod::g_Connection);
    finishGrid(vsfgNew);
    LoadUpdateGrid();
}

void frmQBSync::btnUpdateExistingInvoices_Click()
{
    shell::Hourglass hourglass;
    accounting::UpdateExistingInvoices(*vsfgUpdate, controls(), MainMod::g_Connection);
    finishGrid(vsfgUpdate);
}

void frmQBSync::btnDeleteOldInvoices_Click()
{
    shell::Hourglass hourglass;
    accounting::RemoveOldInvoices(*vsfgDelete, controls(), MainMod::g_Connection);
    finishGrid(vsfgDelete);
}

void frmQBSync::btnExit_Click()
{
    Unload();
}
