/*
 * Lets the user tick documents and copies, then prints them for the orders selected in the open
 * order navigator. The Print button first has quantitiesTaken() fill and check the boxes, then
 * runs one Print method per ticked document. Each of these hands a small print function to
 * forEachSelectedOrder(), which finds the navigator window and supplies the order IDs. Output is
 * therefore grouped by document, not by order: the sales orders of the whole selection come before
 * the first acknowledgement.
 */
#include "sales/frmOrderPrint.h"

#include "reports/Documents.h"
#include "sales/frmOrderNavigator.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace sales {

frmOrderPrint::frmOrderPrint()
{
    setWindowTitle(QStringLiteral("Print Selection"));
    const auto tick = [this](const char* caption, const char* name) {
        auto* box = new QCheckBox(QLatin1String(caption), this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    const auto quantity = [this](const char* name) {
        // Each box starts at 1, so the defaults in quantitiesTaken() apply only after the user has
        // cleared a box.
        auto* box = new QLineEdit(QStringLiteral("1"), this);
        box->setObjectName(QLatin1String(name));
        box->setMaximumWidth(toolkit::twipsToPixelsX(600));
        return box;
    };
    chkSalesOrder = tick("Sales Order", "chkSalesOrder");
    txtSalesOrderQty = quantity("txtSalesOrderQty");
    chkAcknowledgement = tick("Acknowledgement", "chkAcknowledgement");
    txtAcknowledgementQty = quantity("txtAcknowledgementQty");
    chkPickTicket = tick("Pick Ticket", "chkPickTicket");
    txtPickTicketQty = quantity("txtPickTicketQty");
    chkBCLabels = tick("BC Shipping Labels", "chkBCLabels");
    // The box is built and keeps its place in the layout and tab order, but it starts hidden and
    // unticked, so a click on Print passes over PrintBoxLabels().
    chkBCLabels->setVisible(false);
    btnPrint = new QPushButton(QStringLiteral("Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QGridLayout(this);
    const QList<QPair<QCheckBox*, QLineEdit*>> rows = {
        {chkSalesOrder, txtSalesOrderQty}, {chkAcknowledgement, txtAcknowledgementQty}, {chkPickTicket, txtPickTicketQty}};
    int r = 0;
    for (const auto& [option, qty] : rows) {
        layout->addWidget(option, r, 0);
        layout->addWidget(new QLabel(QStringLiteral("Qty"), this), r, 1);
        layout->addWidget(qty, r, 2);
        ++r;
    }
    // The loop leaves r at 3, the first row below the three documents with quantities.
    layout->addWidget(chkBCLabels, r, 0);
    layout->addWidget(btnPrint, 0, 3);
    layout->addWidget(btnCancel, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    toolkit::setTabOrder({chkSalesOrder, txtSalesOrderQty, chkAcknowledgement, txtAcknowledgementQty, chkPickTicket,
                        txtPickTicketQty, chkBCLabels, btnPrint, btnCancel});
    connect(btnPrint, &QPushButton::clicked, this, [this] { toolkit::RunGuarded([this] { btnPrint_Click(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
}

void frmOrderPrint::Form_Load()
{
    setFixedBorder();
    // Centred on the main window, a little above the middle.
    QMdiSubWindow* sub = subWindow();
    QWidget* main = toolkit::mdiArea()->window();
    if (sub && main) {
        // If 600 twips come to 40 pixels, a main window 800 high and a window 200 high give (800 -
        // 40) / 2 - 100 = 280, which is 20 pixels above the true middle of 300.
        const int top = (main->height() - toolkit::twipsToPixelsY(600)) / 2 - sub->height() / 2;
        const int left = main->width() / 2 - sub->width() / 2;
        // A main window smaller than this one gives negative offsets; the floor of 0 keeps the
        // title bar within reach.
        sub->move(qMax(0, left), qMax(0, top));
    }
}

void frmOrderPrint::btnCancel_Click()
{
    Unload();
}

void frmOrderPrint::btnPrint_Click()
{
    // With the navigator closed there is no selection to print, and the window just closes.
    if (MainMod::g_OrderNavigatorOpen) {
        // The quantities are checked together before the first document goes out, so a refused one
        // cannot leave the run half printed.
        if (!quantitiesTaken())
            return;  // the window stays open with the refused box
        if (chkSalesOrder->isChecked())
            PrintSalesOrders();
        if (chkAcknowledgement->isChecked())
            PrintAcknowledgements();
        if (chkPickTicket->isChecked())
            PrintPickTickets();
        if (chkBCLabels->isChecked())
            PrintBoxLabels();
    }
    Unload();
}

bool frmOrderPrint::quantitiesTaken()
{
    // An empty box takes the user's sales order copies, the pick ticket's 1; then every ticked
    // document's copies must be a print quantity, as its column takes them.
    const struct {
        QCheckBox* option;
        QLineEdit* box;
        // With a user default of 2 and the three boxes ticked but empty, the run prints 2 sales
        // orders, 2 acknowledgements and 1 pick ticket of each order.
        QString whenEmpty;
        const char* column;
        const char* label;
    } quantities[] = {
        {chkSalesOrder, txtSalesOrderQty, QString::number(MainMod::g_SalesOrderPrintQty), "SalesOrderPrintQty",
         "Sales Order Qty"},
        {chkAcknowledgement, txtAcknowledgementQty, QString::number(MainMod::g_SalesOrderPrintQty), "SalesOrderPrintQty",
         "Acknowledgement Qty"},
        {chkPickTicket, txtPickTicketQty, QStringLiteral("1"), "PickTicketPrintQty", "Pick Ticket Qty"},
    };
    for (const auto& q : quantities) {
        // An unticked document's box is neither filled nor checked, so whatever it holds cannot
        // block the others.
        if (!q.option->isChecked())
            continue;
        // The default goes into the box itself because copies() reads the box again at print time.
        if (q.box->text().isEmpty())
            q.box->setText(q.whenEmpty);
        // The first refusal ends the loop; boxes further down are not yet filled or checked.
        if (!toolkit::CheckedNumber(q.box, QStringLiteral("User"), QLatin1String(q.column), QLatin1String(q.label),
                                  MainMod::kPrintQuantityRefusal))
            return false;
    }
    return true;
}

int frmOrderPrint::copies(const QLineEdit* box)
{
    // Checked before printing: a whole number of 1 or more.
    return static_cast<int>(text::readNumber(box->text()).value_or(1));
}

void frmOrderPrint::forEachSelectedOrder(const std::function<void(const QString& orderId)>& print)
{
    frmOrderNavigator* navigator = toolkit::findWindow<frmOrderNavigator>();
    // A current row is required as well as a selection: when currentDataRow() is 0, nothing is
    // printed even if rows are selected.
    if (!navigator || navigator->currentDataRow() == 0)
        return;
    for (int row : navigator->vsfgOrders->SelectedRows())
        print(QString::number(navigator->orderIdAt(row)));
}

void frmOrderPrint::PrintSalesOrders()
{
    forEachSelectedOrder([this](const QString& id) { reports::PrintSalesOrder(id, copies(txtSalesOrderQty), false, QString()); });
}

void frmOrderPrint::PrintAcknowledgements()
{
    forEachSelectedOrder([this](const QString& id) {
        // An acknowledgement is the sales order report with this text as its last argument, where
        // the plain sales order passes an empty string.
        reports::PrintSalesOrder(id, copies(txtAcknowledgementQty), false, QStringLiteral("ACKNOWLEDGEMENT"));
    });
}

void frmOrderPrint::PrintPickTickets()
{
    forEachSelectedOrder([this](const QString& id) { reports::PrintPickTicket(id, false, copies(txtPickTicketQty)); });
}

void frmOrderPrint::PrintBoxLabels()
{
    // Box labels take no quantity, which is why quantitiesTaken() has no entry for them.
    forEachSelectedOrder([](const QString& id) { BCMod::PrintOrderBoxLabels(id); });
}

}  // namespace sales
