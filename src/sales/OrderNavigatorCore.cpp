/*
 * Builds the window both navigators share, searches orders on its criteria and shows the current
 * order's lines beneath the result. The constructor creates and connects the controls for its
 * variant, and Form_Load fills the choice lists afterwards. Find passes criteria() to searchRows
 * and puts the rows in vsfgOrders; a change of that grid's current row then loads vsfgItems. Ship
 * Order and the double click also take their order from that current row, with row 0, the header,
 * standing for no order. Resizing shares the height left under the criteria between the two grids.
 */
#include "sales/OrderNavigatorCore.h"

#include "sales/Orders.h"
#include "sales/SalesControls.h"
#include "sales/ShipmentOpener.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"
#include "toolkit/TypeAhead.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace sales {

namespace {

// The frame's title while it names no order; btnClear_Click puts it back after a row change has
// replaced it.
const QString kLineItems = QStringLiteral("Line Items");
// Column positions in the order of lineGridHeaders() (the two prices) and orderGridHeaders()
// (kTotal); a change to either list must be followed here.
const int kPriceEach = 5;
const int kPriceExt = 6;
const int kTotal = 6;

// Twips from pixels, the inverse of toolkit::twipsToPixelsX / Y.
int pixelsToTwipsX(int pixels)
{
    // 1440 twips make an inch, so the divisor is the pixels in an inch: at 96 of them, 100 pixels
    // give 1500 twips.
    return qRound(pixels * 1440.0 / toolkit::twipsToPixelsX(1440));
}
int pixelsToTwipsY(int pixels)
{
    return qRound(pixels * 1440.0 / toolkit::twipsToPixelsY(1440));
}

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    // A negative width or height is taken as 0; the position is not limited.
    w->setGeometry(toolkit::twipsToPixelsX(left), toolkit::twipsToPixelsY(top), toolkit::twipsToPixelsX(qMax(0, width)),
                   toolkit::twipsToPixelsY(qMax(0, height)));
}

}  // namespace

OrderNavigatorCore::OrderNavigatorCore(Variant variant) : m_variant(variant)
{
    build();
}

void OrderNavigatorCore::build()
{
    // The variant decides which controls are made. Those of the order navigator alone stay null in
    // the production one, so shared code must test them before use.
    const bool orders = m_variant == Variant::Order;
    setWindowTitle(orders ? QStringLiteral("Order Navigator") : QStringLiteral("Production Navigator"));
    const auto named = [](QWidget* control, const char* name) { control->setObjectName(QLatin1String(name)); };
    const auto button = [this](const char* caption, const char* name) { return toolkit::commandButton(this, caption, name); };
    const auto datePicker = [this](const char* name) { return sales::makeDatePicker(this, name); };
    const auto grid = [this, &named](const char* name) {
        auto* g = new grid::FlexGrid(this);
        named(g, name);
        // No rows at all, not even a header, until the first search; columnOf relies on the row
        // count to notice this.
        g->setRows(0);
        g->setUserResize(false);
        return g;
    };

    fraCriteria = new QGroupBox(QStringLiteral("Selection Criteria"), this);
    named(fraCriteria, "fraCriteria");
    fraOrders = new QGroupBox(QStringLiteral("Orders"), this);
    named(fraOrders, "fraOrders");
    fraLineItems = new QGroupBox(kLineItems, this);
    named(fraLineItems, "fraLineItems");

    cmbCustomer = new toolkit::IdCombo(this);
    named(cmbCustomer, "cmbCustomer");
    chkOrderDate = new QCheckBox(QStringLiteral("Order Date"), this);
    named(chkOrderDate, "chkOrderDate");
    dtStartDate = datePicker("dtStartDate");
    dtEndDate = datePicker("dtEndDate");
    txtOrderNumber = new QLineEdit(this);
    named(txtOrderNumber, "txtOrderNumber");
    toolkit::setSelectAllOnFocus(txtOrderNumber);
    cmbSalesRep = new toolkit::IdCombo(this);
    named(cmbSalesRep, "cmbSalesRep");
    if (orders) {
        cmbStatus = new QListWidget(this);
        named(cmbStatus, "cmbStatus");
    }

    if (orders) {
        btnNewShipment = button("Ship Order", "btnNewShipment");
        btnPrintSearchShort = button("Print Res. - Short", "btnPrintSearchShort");
        btnPrint = button("Print Order", "btnPrint");
        btnFind = button("Find", "btnFind");
        btnNewOrder = button("New Order", "btnNewOrder");
        btnPrintSearch = button("Print Res. - Long", "btnPrintSearch");
        btnClear = button("Clear", "btnClear");
        btnExit = button("Exit", "btnExit");
    } else {
        btnPrint = button("Print", "btnPrint");
        btnNewShipment = button("Ship Order", "btnNewShipment");
        btnFind = button("Find", "btnFind");
        btnClear = button("Clear", "btnClear");
        btnExit = button("Exit", "btnExit");
    }

    vsfgOrders = grid("vsfgOrders");
    // Inside the frame the grid moves along with it, and its position is measured from the frame's
    // corner, as placeTwips is given it below.
    vsfgOrders->setParent(fraOrders);
    vsfgOrders->setSelectionStyle(grid::FlexGrid::Selection::ListBox);
    vsfgOrders->setHeaderSort(true);
    vsfgOrders->setColumnsMovable(true);
    vsfgItems = grid("vsfgItems");
    vsfgItems->setParent(fraLineItems);
    vsfgItems->setSelectionStyle(grid::FlexGrid::Selection::ByRow);

    // ---- The criteria frame: fixed, laid out inside ----
    auto* criteria = new QGridLayout(fraCriteria);
    criteria->setContentsMargins(6, 4, 6, 4);
    criteria->setVerticalSpacing(3);
    // The window is only the first parent: adding a label to the frame's layout moves it into
    // fraCriteria.
    const auto caption = [this](const char* text) { return new QLabel(QLatin1String(text), this); };
    criteria->addWidget(caption("Customer"), 0, 0);
    criteria->addWidget(cmbCustomer, 0, 1, 1, 3);
    criteria->addWidget(caption("Sales Rep"), 0, 4);
    criteria->addWidget(cmbSalesRep, 0, 5);
    auto* dates = new QHBoxLayout;
    dates->addWidget(chkOrderDate);
    dates->addWidget(dtStartDate);
    dates->addWidget(caption("to"));
    dates->addWidget(dtEndDate);
    criteria->addLayout(dates, 1, 0, 1, 4);
    criteria->addWidget(caption("Order Number"), 1, 4);
    criteria->addWidget(txtOrderNumber, 1, 5);
    auto* buttons = new QGridLayout;
    if (orders) {
        // Both rows must hold four buttons, since the loop below indexes them together.
        const QList<QPushButton*> row1 = {btnNewShipment, btnPrintSearchShort, btnPrint, btnFind};
        const QList<QPushButton*> row2 = {btnNewOrder, btnPrintSearch, btnClear, btnExit};
        for (int c = 0; c < 4; ++c) {
            buttons->addWidget(row1[c], 0, c);
            buttons->addWidget(row2[c], 1, c);
        }
        criteria->addLayout(buttons, 2, 0, 1, 6);
        auto* status = new QVBoxLayout;
        status->addWidget(caption("Status"));
        status->addWidget(cmbStatus);
        criteria->addLayout(status, 0, 6, 3, 1);
        cmbStatus->setFixedWidth(toolkit::twipsToPixelsX(2300));
    } else {
        int c = 0;
        for (QPushButton* b : {btnPrint, btnNewShipment, btnFind, btnClear, btnExit})
            buttons->addWidget(b, 0, c++);
        criteria->addLayout(buttons, 2, 0, 1, 6);
    }
    // findChildren sees the buttons only because addLayout has already made them children of the
    // frame, so this must come after the layouts are added.
    for (QPushButton* b : fraCriteria->findChildren<QPushButton*>())
        b->setMinimumWidth(toolkit::twipsToPixelsX(1700));
    criteria->setColumnStretch(1, 1);
    criteria->setColumnStretch(5, 1);

    if (orders) {
        placeTwips(fraCriteria, 120, 120, 10815, 2415);
        placeTwips(fraOrders, 120, 2640, 10815, 2500);
    } else {
        placeTwips(fraCriteria, 120, 120, 8655, 1935);
        placeTwips(fraOrders, 120, 2160, 10815, 2500);
    }
    placeTwips(vsfgOrders, 120, 240, 10615, 2150);
    // Measured from the orders frame's bottom edge, which must therefore be placed first: 2640 +
    // 2500 + 100 puts this frame at about 5240 in the order variant.
    placeTwips(fraLineItems, 120, pixelsToTwipsY(fraOrders->geometry().y() + fraOrders->height()) + 100, 10815, 2500);
    placeTwips(vsfgItems, 120, 240, 10615, 2150);

    // ---- Tab order ----
    if (orders)
        toolkit::setTabOrder({cmbCustomer, chkOrderDate, dtStartDate, dtEndDate, txtOrderNumber, cmbSalesRep, cmbStatus,
                            btnNewShipment, btnPrintSearchShort, btnPrint, btnFind, btnNewOrder, btnPrintSearch, btnClear,
                            btnExit, vsfgOrders, vsfgItems});
    else
        toolkit::setTabOrder({cmbCustomer, chkOrderDate, dtStartDate, dtEndDate, txtOrderNumber, cmbSalesRep, btnNewShipment,
                            btnFind, btnClear, btnExit, vsfgOrders, vsfgItems, btnPrint});

    // ---- Events ----
    toolkit::attachTypeAhead(cmbCustomer);
    toolkit::attachTypeAhead(cmbSalesRep);
    // btnPrint_Click is pure virtual here; the call through the member pointer reaches the derived
    // navigator's own version when the button is clicked. The three buttons only the order
    // navigator has get no handler in this class.
    toolkit::onClicks(this, {{btnFind, &OrderNavigatorCore::btnFind_Click},
                           {btnClear, &OrderNavigatorCore::btnClear_Click},
                           {btnNewShipment, &OrderNavigatorCore::btnNewShipment_Click},
                           {btnPrint, &OrderNavigatorCore::btnPrint_Click},
                           {btnExit, &OrderNavigatorCore::btnExit_Click}});
    grid::onRowChange(vsfgOrders, this, &OrderNavigatorCore::vsfgOrders_AfterRowColChange);
    connect(vsfgOrders, &grid::FlexGrid::DblClick, this, toolkit::guarded(this, &OrderNavigatorCore::vsfgOrders_DblClick));
}

// ---- Opening ----

void OrderNavigatorCore::Form_Load()
{
    moveToTopLeft();
    // The criteria frame takes at least the room its controls need (in a font larger than
    // the design's), and the frames below and the window follow.
    const QSize need = fraCriteria->minimumSizeHint();
    // Only growth counts: a frame that already has enough room gives 0 and keeps its design size.
    const int wider = qMax(0, need.width() - fraCriteria->width());
    const int taller = qMax(0, need.height() - fraCriteria->height());
    fraCriteria->resize(fraCriteria->size() + QSize(wider, taller));
    // Both frames move by the same amount, which keeps the gap between them.
    for (QWidget* below : {static_cast<QWidget*>(fraOrders), static_cast<QWidget*>(fraLineItems)})
        below->move(below->x(), below->y() + taller);
    resizeTwips(11160, 6000);
    // Only the width is widened here; the height is left to the call that follows.
    if (QMdiSubWindow* sub = subWindow())
        sub->resize(sub->width() + wider, sub->height());
    setHeightFraction(0.9);
    toolkit::RunGuarded([this] {
        toolkit::Hourglass hourglass;
        // FillCriteriaLists
        if (cmbStatus) {
            // btnNewShipment_Click compares the grid's status with the first two of these texts,
            // so the spelling has to agree.
            for (const char* status : {"Open", "Partially Shipped", "Fully Shipped", "Void"}) {
                auto* entry = new QListWidgetItem(QLatin1String(status), cmbStatus);
                entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
                entry->setCheckState(Qt::Unchecked);
            }
        }
        const QSqlDatabase& c = MainMod::g_Connection;
        // The ID after the name gives customers of the same name a fixed order.
        toolkit::fillList(cmbCustomer, toolkit::readList(c, QStringLiteral("SELECT ID, Name FROM Customer ORDER BY %1, ID")
                                                            .arg(db::nameOrder(c, QStringLiteral("Name")))));
        // User is a reserved word in PostgreSQL, hence the quotes around the table name.
        toolkit::fillList(cmbSalesRep, toolkit::readList(c, QStringLiteral("SELECT ID, Name FROM \"User\" WHERE SalesRep = 1 "
                                                                       "ORDER BY %1, ID")
                                                            .arg(db::nameOrder(c, QStringLiteral("Name")))));
        // Both dates start as today but limit nothing until chkOrderDate is checked.
        dtStartDate->setDate(QDate::currentDate());
        dtEndDate->setDate(QDate::currentDate());
    });
    emptyGrids();
}

void OrderNavigatorCore::emptyGrids()
{
    // Removing the rows can change the current row; with the signals blocked, that does not set
    // off a load of order lines.
    const QSignalBlocker blockOrders(vsfgOrders);
    vsfgOrders->setRows(0);
    vsfgItems->setRows(0);
}

// ---- The search ----

OrderCriteria OrderNavigatorCore::criteria() const
{
    // No statuses are set here, and the search takes an empty list as every status. A navigator
    // that offers a choice of them adds it in its override.
    OrderCriteria c;
    // An empty box means no restriction, whatever ID the combo may still hold; the search adds a
    // condition only for an ID other than 0.
    if (!cmbCustomer->Text().isEmpty())
        c.customerId = cmbCustomer->CurrentId();
    if (!cmbSalesRep->Text().isEmpty())
        c.salesRepId = cmbSalesRep->CurrentId();
    c.useDates = chkOrderDate->isChecked();
    c.from = dtStartDate->date();
    // The end day is included: the search asks for dates before the day after it, so the same day
    // in both boxes finds that whole day.
    c.to = dtEndDate->date();
    // Matched as a part of the PO number, without regard to case; it is not the order ID.
    c.orderNumber = txtOrderNumber->text();
    return c;
}

void OrderNavigatorCore::UpdateGrids()
{
    toolkit::Hourglass hourglass;
    {
        // Blocked for the whole refill, so that row changes on the way do not each query an
        // order's lines.
        const QSignalBlocker blocker(vsfgOrders);
        vsfgOrders->StreamList(orderGridHeaders(), searchRows(MainMod::g_Connection, criteria()),
                               {{kTotal, text::formats::GridMoney}});
        // Makes the header current, so no order is selected after a search and Ship Order opens a
        // shipment without one until a row is picked.
        vsfgOrders->setRow(0);
        if (m_variant == Variant::Production)
            vsfgOrders->setColHidden(kTotal, true);
    }
    vsfgItems->setRows(0);
}

void OrderNavigatorCore::btnFind_Click()
{
    UpdateGrids();
}

void OrderNavigatorCore::btnClear_Click()
{
    // The status list is null in the production navigator.
    if (cmbStatus)
        for (int i = 0; i < cmbStatus->count(); ++i)
            cmbStatus->item(i)->setCheckState(Qt::Unchecked);
    cmbCustomer->setListIndex(-1);
    txtOrderNumber->clear();
    chkOrderDate->setChecked(false);
    emptyGrids();
    fraLineItems->setTitle(kLineItems);
    cmbSalesRep->setListIndex(-1);
}

void OrderNavigatorCore::btnExit_Click()
{
    Unload();
}

// ---- The rows ----

int OrderNavigatorCore::columnOf(const QString& header) const
{
    // Without rows there is no header to compare with.
    if (vsfgOrders->Rows() < 1)
        return -1;
    // The user can drag columns, so a column is found by its header text and not by a fixed
    // position.
    for (int c = 0; c < vsfgOrders->Cols(); ++c)
        if (vsfgOrders->TextMatrix(0, c) == header)
            return c;
    return -1;
}

qint64 OrderNavigatorCore::orderIdAt(int row) const
{
    // Expects a data row; a text that is no number gives 0.
    return vsfgOrders->TextMatrix(row, columnOf(QStringLiteral("Order ID"))).toLongLong();
}

QString OrderNavigatorCore::statusAt(int row) const
{
    return vsfgOrders->TextMatrix(row, columnOf(QStringLiteral("Status")));
}

int OrderNavigatorCore::currentDataRow() const
{
    return vsfgOrders->DataRow();
}

void OrderNavigatorCore::vsfgOrders_AfterRowColChange(int newRow)
{
    // Moving to the header leaves the lines and the title as they are.
    if (!vsfgOrders->IsDataRow(newRow))
        return;
    const qint64 id = orderIdAt(newRow);
    fraLineItems->setTitle(QStringLiteral("Order %1 Line Items").arg(id));
    vsfgItems->FillList(lineGridHeaders(), navigatorLineTexts(MainMod::g_Connection, id),
                        {{kPriceEach, text::formats::GridMoney}, {kPriceExt, text::formats::GridMoney}});
    // The prices are loaded for both variants and only hidden here, again after each fill.
    if (m_variant == Variant::Production) {
        vsfgItems->setColHidden(kPriceEach, true);
        vsfgItems->setColHidden(kPriceExt, true);
    }
}

void OrderNavigatorCore::vsfgOrders_DblClick()
{
    // A double click on the header sorts; it opens no order.
    if (vsfgOrders->MouseRow() == 0)
        return;
    // Row 0 means no order is current, and nothing opens.
    if (const int row = currentDataRow())
        openOrder(orderIdAt(row));
}

void OrderNavigatorCore::btnNewShipment_Click()
{
    if (!MainMod::HasPermission(QStringLiteral("Shipment Entry")))
        return;
    const int row = currentDataRow();
    // With no order selected the shipment window opens without one.
    if (row == 0) {
        openShipment(std::nullopt);
        return;
    }
    // Taken from the grid, so it is as old as the last search.
    const QString status = statusAt(row);
    if (status == QStringLiteral("Open") || status == QStringLiteral("Partially Shipped")) {
        openShipment(orderIdAt(row));
        return;
    }
    // Reached by any other status, such as Fully Shipped or Void.
    toolkit::MsgBox(QStringLiteral("No shipments can be made for this order.  This order has either been closed or voided."),
                  QStringLiteral("Order Closed"));
}

// ---- Layout ----

void OrderNavigatorCore::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    Form_Resize();
}

void OrderNavigatorCore::Form_Resize()
{
    const QMdiSubWindow* sub = subWindow();
    // Before the window sits in its MDI frame there is no size to follow, and a minimized one
    // would squeeze the grids to the size of its title bar.
    if (!sub || sub->isMinimized())
        return;
    // The outer size of the MDI window, title bar and borders included; the margins subtracted
    // below have to cover those too.
    const int W = pixelsToTwipsX(sub->width());
    const int H = pixelsToTwipsY(sub->height());
    const QRect orders = fraOrders->geometry();
    const int ordersTop = pixelsToTwipsY(orders.top());
    // The present sizes are the fallback: a window too small for the sums below keeps them.
    int ordersHeight = pixelsToTwipsY(orders.height());
    int frameWidth = pixelsToTwipsX(orders.width());
    if (W - 300 > 0) {
        frameWidth = W - 300;
        if (frameWidth - 200 > 0) {
            // Sets the width only and passes the present height back; the height step below does
            // the reverse. A W of 11160 gives frames of 10860 and grids of 10660.
            placeTwips(vsfgOrders, 120, 240, W - 500, pixelsToTwipsY(vsfgOrders->height()));
            placeTwips(vsfgItems, 120, 240, W - 500, pixelsToTwipsY(vsfgItems->height()));
        }
    }
    // The height left for both lower frames. With H at 9000 and criteria of 2415 it is 5935, so
    // each frame gets 48 percent, 2849, and the rest goes to the gaps.
    const int A = H - pixelsToTwipsY(fraCriteria->height()) - 650;
    int linesTop = pixelsToTwipsY(fraLineItems->geometry().top());
    int linesHeight = pixelsToTwipsY(fraLineItems->height());
    if (A > 0) {
        ordersHeight = qRound(0.48 * A);
        // At 700 or less the grid keeps its last height, so it is never set below about 350.
        if (ordersHeight > 700)
            placeTwips(vsfgOrders, 120, 240, pixelsToTwipsX(vsfgOrders->width()), ordersHeight - 350);
        linesTop = ordersTop + ordersHeight + 100;
        linesHeight = qRound(0.48 * A);
        // The grid is 350 shorter than its frame, so a smaller frame would leave it no height.
        if (linesHeight > 350)
            placeTwips(vsfgItems, 120, 240, pixelsToTwipsX(vsfgItems->width()), linesHeight - 350);
    }
    // The frames come last, once both sums have settled; the grids' positions are relative to them
    // and do not depend on this order.
    placeTwips(fraOrders, 120, ordersTop, frameWidth, ordersHeight);
    placeTwips(fraLineItems, 120, linesTop, frameWidth, linesHeight);
}

}  // namespace sales
