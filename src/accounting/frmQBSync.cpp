/*
 * Builds a window with one tab per kind of run, each holding a grid and four buttons, and links
 * the grids to the database and the accounting package. Form_Load lays the window out and fills
 * the grids. The select buttons then write the tick column, and a run button hands its whole grid
 * to the run, which reads the ticks from it and leaves each outcome in it. The grid is thus the
 * only carrier of the user's choice and of the results, and refilling it drops both. The runs
 * share one set of package controls, held by the window.
 */
#include "accounting/frmQBSync.h"

#include "accounting/QBSync.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>

namespace accounting {

namespace {

// Pixels to twips at the screen's resolution (the inverse of twipsToPixels).
int pixelsToTwipsX(int pixels)
{
    // Multiplying before dividing keeps the precision in whole numbers: where 1440 twips come to
    // 96 pixels, 100 pixels give 144000 / 96 = 1500 twips. qMax keeps the divisor at 1 or more, so
    // a resolution that rounds to 0 cannot divide by zero.
    return pixels * 1440 / qMax(1, toolkit::twipsToPixelsX(1440));
}
int pixelsToTwipsY(int pixels)
{
    return pixels * 1440 / qMax(1, toolkit::twipsToPixelsY(1440));
}

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(toolkit::twipsToPixelsX(left), toolkit::twipsToPixelsY(top), toolkit::twipsToPixelsX(width),
                   toolkit::twipsToPixelsY(height));
}

void fillGrid(grid::FlexGrid* grid, const QStringList& headers, const QList<QStringList>& rows, bool money)
{
    // The formats stay empty for the removal grid, because the column numbers from moneyColumns
    // count only in the layout of the send and update grids.
    QHash<int, QString> formats;
    if (money)
        for (int c : accounting::moneyColumns())
            formats.insert(c, text::formats::Currency);
    grid->FillList(headers, rows, formats);
    // Column 0 is Transfer in both column layouts, so one tick box setting serves all three grids.
    grid->setColCheckBox(0, true);
}

}  // namespace

// The controls are described in tables of member pointers, and the loops create each widget and
// store it in the member its entry names. A new button therefore needs its table entry and its
// member, and the array sizes and loop bounds must grow with it.
frmQBSync::frmQBSync()
{
    setWindowTitle(QStringLiteral("Quickbooks Sync"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    placeTwips(SSTab1, 120, 120, 14655, 6975);

    // Each page: its grid and its four buttons (select all, select none, refresh, and the run).
    struct Page {
        const char* caption;
        const char* gridName;
        grid::FlexGrid* frmQBSync::*grid;
    };
    struct Command {
        const char* caption;
        const char* name;
        QPushButton* frmQBSync::*button;
        void (frmQBSync::*handler)();
    };
    const Page pages[3] = {
        {"Send New Invoices", "vsfgNew", &frmQBSync::vsfgNew},
        {"Update Invoices", "vsfgUpdate", &frmQBSync::vsfgUpdate},
        {"Delete Old Invoices", "vsfgDelete", &frmQBSync::vsfgDelete},
    };
    const Command commands[3][4] = {
        {{"Select All", "btnNewSelectAll", &frmQBSync::btnNewSelectAll, &frmQBSync::btnNewSelectAll_Click},
         {"Select None", "btnNewSelectNone", &frmQBSync::btnNewSelectNone, &frmQBSync::btnNewSelectNone_Click},
         {"Refresh Grid", "btnRefreshNew", &frmQBSync::btnRefreshNew, &frmQBSync::btnRefreshNew_Click},
         {"Send New Invoices To QB", "btnSendNewInvoices", &frmQBSync::btnSendNewInvoices, &frmQBSync::btnSendNewInvoices_Click}},
        {{"Select All", "btnUpdateSelectAll", &frmQBSync::btnUpdateSelectAll, &frmQBSync::btnUpdateSelectAll_Click},
         {"Select None", "btnUpdateSelectNone", &frmQBSync::btnUpdateSelectNone, &frmQBSync::btnUpdateSelectNone_Click},
         {"Refresh Grid", "btnRefreshUpdate", &frmQBSync::btnRefreshUpdate, &frmQBSync::btnRefreshUpdate_Click},
         {"Update Existing Invoices", "btnUpdateExistingInvoices", &frmQBSync::btnUpdateExistingInvoices, &frmQBSync::btnUpdateExistingInvoices_Click}},
        {{"Select All", "btnDeleteSelectAll", &frmQBSync::btnDeleteSelectAll, &frmQBSync::btnDeleteSelectAll_Click},
         {"Select None", "btnDeleteSelectNone", &frmQBSync::btnDeleteSelectNone, &frmQBSync::btnDeleteSelectNone_Click},
         {"Refresh Grid", "btnRefreshDeleteGrid", &frmQBSync::btnRefreshDeleteGrid, &frmQBSync::btnRefreshDeleteGrid_Click},
         {"Remove Old Invoices From QB", "btnDeleteOldInvoices", &frmQBSync::btnDeleteOldInvoices, &frmQBSync::btnDeleteOldInvoices_Click}},
    };
    // Positions and widths are in twips and shared by the three pages, so the fourth button, which
    // starts the run, sits at the same place on each tab.
    const int lefts[4] = {120, 1680, 3240, 6240};
    const int widths[4] = {1455, 1455, 2895, 2895};
    for (int t = 0; t < 3; ++t) {
        // The page is made without a parent because addTab takes ownership of it; the buttons and
        // the grid are created as its children and go with it.
        auto* page = new QWidget;
        SSTab1->addTab(page, QLatin1String(pages[t].caption));
        for (int b = 0; b < 4; ++b) {
            QPushButton* button = toolkit::commandButton(page, commands[t][b].caption, commands[t][b].name);
            placeTwips(button, lefts[b], 480, widths[b], 375);
            this->*commands[t][b].button = button;
        }
        auto* grid = new grid::FlexGrid(page);
        grid->setObjectName(QLatin1String(pages[t].gridName));
        grid->setEditable(true);
        grid->setHeaderSort(true);
        grid->setSelectionStyle(grid::FlexGrid::Selection::Free);
        grid->setUserResize(false);
        // Inside the tab control, below its tabs: the design top less the tab row.
        placeTwips(grid, 120, 960 - 360, 14415, 5895);
        this->*pages[t].grid = grid;
    }
    // The first loop placed the buttons at the design top of 480, which counts from the top of the
    // tab control. A page begins below the tab row, so 360 is taken off here as it was for the
    // grids. The buttons then run from 120 to 495 twips, clear of the grid that starts at 600.
    for (int b = 0; b < 4; ++b)
        for (int t = 0; t < 3; ++t) {
            QPushButton* button = this->*commands[t][b].button;
            button->move(button->x(), toolkit::twipsToPixelsY(480 - 360));
        }

    btnExit = toolkit::commandButton(this, "Exit", "btnExit");
    placeTwips(btnExit, 13320, 7200, 1455, 375);

    // This must follow the loops above, since the button members hold no valid pointer until those
    // have run.
    for (const auto& page : commands)
        for (const Command& command : page)
            toolkit::onClick(this->*command.button, this, command.handler);
    toolkit::onClick(btnExit, this, &frmQBSync::btnExit_Click);
}

// ---- Opening, size ----

void frmQBSync::Form_Load()
{
    resizeTwips(14000, 8000);
    SSTab1->setCurrentIndex(0);
    // Until this flag is set resizeEvent leaves the layout alone, so the direct call to
    // Form_Resize below makes the first layout.
    m_loaded = true;
    Form_Resize();
    // The three loads share one guarded call, so when one throws, the grids after it are not
    // filled.
    toolkit::RunGuarded([this] {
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

// Fits the tab control, the grids and the Exit button to the surrounding sub-window, whose size is
// converted to twips because the margins are given in twips. Without a sub-window, or with a
// minimised one, the layout stays as it is.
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
    QList<grid::FlexGrid*> grids = {vsfgNew, vsfgUpdate, vsfgDelete};
    // Width and height are handled apart, and a size too small to leave room keeps its old value.
    // A sub-window 14000 twips wide gives a tab control of 13660 and grids of 13460.
    if (width - 340 > 0) {
        tabWidth = toolkit::twipsToPixelsX(width - 340);
        for (grid::FlexGrid* g : grids)
            g->resize(tabWidth - toolkit::twipsToPixelsX(200), g->height());
    }
    if (height - 1200 > 0) {
        tabHeight = toolkit::twipsToPixelsY(height - 1200);
        // The grids need 1000 twips less than the tab control. At a height of 8000 the tab control
        // gets 6800 and the grids 5800; from 1201 to 2200 only the tab control shrinks and the
        // grids keep their height.
        if (height - 1200 > 1000)
            for (grid::FlexGrid* g : grids)
                g->resize(g->width(), tabHeight - toolkit::twipsToPixelsY(1000));
    }
    SSTab1->resize(tabWidth, tabHeight);
    btnExit->move(toolkit::twipsToPixelsX(width - 1800), toolkit::twipsToPixelsY(height - 1000));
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

void frmQBSync::setTicks(grid::FlexGrid* grid, const QString& value)
{
    // Row 0 holds the headers, so the ticks start at row 1. With no data rows the loop does
    // nothing.
    for (int r = 1; r < grid->Rows(); ++r)
        grid->setTextMatrix(r, 0, value);
}

void frmQBSync::finishGrid(grid::FlexGrid* grid)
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
    // If makeControls throws, m_controls stays empty and the next run tries again. Once made, the
    // controls last as long as the window.
    if (!m_controls)
        m_controls = std::make_unique<accounting::AccountingControls>(accounting::makeControls());
    return *m_controls;
}

void frmQBSync::btnSendNewInvoices_Click()
{
    toolkit::Hourglass hourglass;
    accounting::SendNewInvoices(*vsfgNew, controls(), MainMod::g_Connection);
    finishGrid(vsfgNew);
    // A sent invoice that changed during the run is marked as needing an update, so the update
    // list is read again. The send grid is not reloaded, which keeps its Result cells readable.
    LoadUpdateGrid();
}

void frmQBSync::btnUpdateExistingInvoices_Click()
{
    toolkit::Hourglass hourglass;
    accounting::UpdateExistingInvoices(*vsfgUpdate, controls(), MainMod::g_Connection);
    // The grid keeps its rows after the run, so the outcomes stay visible and a second click
    // passes over those reading "Successful". Refresh Grid reads the list again.
    finishGrid(vsfgUpdate);
}

void frmQBSync::btnDeleteOldInvoices_Click()
{
    toolkit::Hourglass hourglass;
    accounting::RemoveOldInvoices(*vsfgDelete, controls(), MainMod::g_Connection);
    finishGrid(vsfgDelete);
}

void frmQBSync::btnExit_Click()
{
    Unload();
}

}  // namespace accounting
