/*
 * Runs the window in which one shipment of an order is entered, changed, printed or deleted. A new
 * shipment starts when an order is picked: FillOrder copies the order's header, proposes the
 * charges still unbilled and lists the lines with quantity 0. A stored one comes in through
 * openStoredShipment, which sets txtNewShipment to "no" and so switches the customer and order
 * handlers off. Both end in UpdateTotals, which works out extensions, tax and totals from the
 * entries. vsfgItemsCopy holds the quantities as loaded and m_loaded the stamp taken before
 * reading; quantity edits and saves are judged against them.
 */
#include "shipping/frmShipmentEntry.h"

#include "sales/Billing.h"

#include "parties/AddressBox.h"
#include "parties/Customers.h"
#include "reports/Documents.h"
#include "reports/ReportFrame.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"
#include "toolkit/TypeAhead.h"
#include "shipping/Shipments.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>


namespace shipping {

namespace {

// Columns of the line grid.
enum Col { ColRow = 0, ColItem, ColDescription, ColOrdered, ColShipped, ColThisShipment, ColPrice, ColExt, ColStatus,
           ColPONumber, ColJobNumber };

// One caption for each value of Col, in the same order. A new column needs a change in three
// places: Col, this list and the cells put together in RefreshGrid.
const QStringList kHeaders = {QStringLiteral("#"),           QStringLiteral("Item"),         QStringLiteral("Description"),
                              QStringLiteral("Ordered"),     QStringLiteral("Total Shipped"), QStringLiteral("This Shipment"),
                              QStringLiteral("Price Each"),  QStringLiteral("Price Ext."),   QStringLiteral("Status"),
                              QStringLiteral("PO Number"),   QStringLiteral("Job Number")};

// Marks the This Shipment column, the one that vsfgItems_BeforeEdit leaves open for typing.
const QColor kEditableBack(238, 238, 238);
const QString kInvalidEntry = QStringLiteral("Invalid Entry");

}  // namespace

// Builds the controls, the layout and the connections without touching the database; Form_Load
// fills the lists.
frmShipmentEntry::frmShipmentEntry()
{
    setWindowTitle(QStringLiteral("Shipment Entry"));

    const auto textBox = [this](const char* name, int limit) { return toolkit::namedTextBox(this, name, limit); };
    // Hidden boxes carry state as text between the methods. An empty txtID means that no stored
    // shipment is behind the window.
    const auto hiddenBox = [this](const char* name) {
        QLineEdit* box = toolkit::namedTextBox(this, name);
        box->hide();
        return box;
    };
    const auto moneyBox = [this](const char* name) {
        auto* box = toolkit::namedControl<toolkit::FormattedEdit>(this, name);
        box->setDisplayFormat(text::formats::Money);
        box->setAlignment(Qt::AlignRight);
        return box;
    };
    const auto list = [this](const char* name) { return toolkit::namedControl<toolkit::IdCombo>(this, name); };
    const auto button = [this](const char* caption, const char* name) { return toolkit::commandButton(this, caption, name); };

    // ---- Hidden state ----
    txtID = hiddenBox("txtID");
    // Decides which order's lines RefreshGrid reads and which order a save is booked to.
    txtOrderID = hiddenBox("txtOrderID");
    txtRevision = hiddenBox("txtRevision");
    // Holds "no" once openStoredShipment has begun. Any other text, empty included, counts as a
    // new shipment, see isOpenedShipment.
    txtNewShipment = hiddenBox("txtNewShipment");
    // Whether the shipment is taxed. It is ticked when the order or the stored shipment has a tax
    // other than 0, and UpdateTotals charges tax by it.
    chkTaxable = toolkit::namedControl<QCheckBox>(this, "chkTaxable");
    chkTaxable->hide();

    // ---- Order Info ----
    cmbCustomer = list("cmbCustomer");
    cmbOrder = list("cmbOrder");
    dtDate = toolkit::namedControl<QDateEdit>(this, "dtDate");
    dtDate->setCalendarPopup(true);
    dtDate->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    cmbShipMethod = list("cmbShipMethod");
    // The limit of this box comes from the width of its column, set by the next call, instead of a
    // number given here.
    txtTrackNumber = textBox("txtTrackNumber", 0);
    toolkit::setColumnTypingLimit(txtTrackNumber, QStringLiteral("Shipment"), QStringLiteral("TrackNumber"));
    cmbTerms = list("cmbTerms");
    // The terms are those of the order and can't be picked here, yet btnSave_Click refuses to save
    // without them.
    cmbTerms->setEnabled(false);

    // ---- Addresses: pages of the street lines, each box stopping at its column's width ----
    const auto addressPage = [this](const char* prefix, const QString& nameCaption) {
        auto* address =
            new parties::AddressBox(parties::AddressBox::Lines::Street, QLatin1String(prefix), nameCaption, this);
        address->keepLinesAtTop();
        // The prefix becomes the start of the column names, "Ship" giving "ShipTo" and "Bill"
        // giving "BillTo". The labels added to m_labels further down use the same two prefixes and
        // have to stay in step.
        address->setTypingLimits(QStringLiteral("Shipment"), QLatin1String(prefix) + QLatin1String("To"));
        return address;
    };
    shippingAddress = addressPage("Ship", QStringLiteral("Ship To"));
    billingAddress = addressPage("Bill", QStringLiteral("Bill To"));

    txtMemo = textBox("txtMemo", 254);

    // ---- Lines ----
    vsfgItems = toolkit::namedControl<grid::FlexGrid>(this, "vsfgItems");
    // Opens the whole grid for editing; vsfgItems_BeforeEdit then cancels the edit in the other
    // columns.
    vsfgItems->setEditable(true);
    vsfgItems->setRows(0);
    // Hidden twin of vsfgItems, matching it row for row. Its This Shipment column keeps the
    // quantity as loaded, 0 for a new shipment, while the user types in the visible grid.
    vsfgItemsCopy = toolkit::namedControl<grid::FlexGrid>(this, "vsfgItemsCopy");
    vsfgItemsCopy->setRows(0);
    vsfgItemsCopy->hide();

    // ---- Money ----
    txtOrderFreight = moneyBox("txtOrderFreight");
    // What the other shipments of the order have already charged, filled by setPrevBilled.
    txtPrevFreight = moneyBox("txtPrevFreight");
    txtFreight = moneyBox("txtFreight");
    txtOrderMisc = moneyBox("txtOrderMisc");
    txtPrevMisc = moneyBox("txtPrevMisc");
    txtMisc = moneyBox("txtMisc");
    txtSubtotal = moneyBox("txtSubtotal");
    txtTax = moneyBox("txtTax");
    txtTotal = moneyBox("txtTotal");

    btnDelete = button("Delete", "btnDelete");
    btnShipAll = button("Ship All", "btnShipAll");
    btnSave = button("Save", "btnSave");
    btnExit = button("Exit", "btnExit");

    // ---- Layout ----
    const auto label = [](const QString& caption, QWidget* parent) { return new QLabel(caption, parent); };

    auto* orderInfo = new QGroupBox(QStringLiteral("Order Info"), this);
    auto* orderGrid = new QGridLayout(orderInfo);
    toolkit::addLabelledRow(orderGrid, QStringLiteral("Customer"), cmbCustomer);
    toolkit::addLabelledRow(orderGrid, QStringLiteral("Order Number"), cmbOrder);
    toolkit::addLabelledRow(orderGrid, QStringLiteral("Shipment Date"), dtDate);
    toolkit::addLabelledRow(orderGrid, QStringLiteral("Ship Via"), cmbShipMethod);
    toolkit::addLabelledRow(orderGrid, QStringLiteral("Tracking #"), txtTrackNumber);
    toolkit::addLabelledRow(orderGrid, QStringLiteral("Terms"), cmbTerms);
    // rowCount() is the index just past the last row, so the spare height goes below the fields
    // and they stay together at the top.
    orderGrid->setRowStretch(orderGrid->rowCount(), 1);

    tabAddress = toolkit::namedControl<QTabWidget>(this, "tabAddress");
    tabAddress->addTab(shippingAddress, QStringLiteral(" Shipping Address"));
    tabAddress->addTab(billingAddress, QStringLiteral("Billing Address"));

    auto* memo = new QGroupBox(QStringLiteral("Memo"), this);
    auto* memoLayout = new QVBoxLayout(memo);
    memoLayout->addWidget(txtMemo);

    auto* selection = new QGroupBox(QStringLiteral("Shipment Selection"), this);
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->addWidget(vsfgItems);

    auto* money = new QGridLayout;
    money->addWidget(label(QStringLiteral("Order Amt."), this), 0, 1, Qt::AlignCenter);
    money->addWidget(label(QStringLiteral("Prev. Billed"), this), 0, 2, Qt::AlignCenter);
    money->addWidget(label(QStringLiteral("This Bill"), this), 0, 3, Qt::AlignCenter);
    money->addWidget(label(QStringLiteral("Freight"), this), 1, 0);
    money->addWidget(txtOrderFreight, 1, 1);
    money->addWidget(txtPrevFreight, 1, 2);
    money->addWidget(txtFreight, 1, 3);
    money->addWidget(label(QStringLiteral("Misc."), this), 2, 0);
    money->addWidget(txtOrderMisc, 2, 1);
    money->addWidget(txtPrevMisc, 2, 2);
    money->addWidget(txtMisc, 2, 3);
    money->addWidget(label(QStringLiteral("Subtotal"), this), 0, 5, Qt::AlignRight);
    money->addWidget(txtSubtotal, 0, 6);
    money->addWidget(label(QStringLiteral("Tax %"), this), 1, 5, Qt::AlignRight);
    money->addWidget(txtTax, 1, 6);
    money->addWidget(label(QStringLiteral("Total"), this), 2, 5, Qt::AlignRight);
    money->addWidget(txtTotal, 2, 6);
    // Column 4 holds no widget. Stretching it keeps the charges on the left and the totals on the
    // right.
    money->setColumnStretch(4, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(orderInfo);
    top->addWidget(tabAddress, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnDelete, btnShipAll, btnSave, btnExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(memo);
    layout->addWidget(selection, 1);
    layout->addLayout(money);
    layout->addLayout(buttons);
    // The list type is written out because these pointers differ in type, and a bare brace list of
    // mixed types can't be deduced. The loop over the buttons above needs no such help.
    for (QWidget* wide : std::initializer_list<QWidget*> {cmbCustomer, cmbOrder, cmbShipMethod, txtTrackNumber, cmbTerms})
        wide->setMinimumWidth(toolkit::twipsToPixelsX(2800));
    vsfgItems->setMinimumSize(toolkit::twipsToPixelsX(12300), toolkit::twipsToPixelsY(2600));

    // The names of the boxes in the width and range checks of a save.
    m_labels = toolkit::columnLabels({{"ShipMethod", "Ship Via"}, {"Freight", "Freight"}, {"Miscellaneous", "Misc."},
                                      {"Tax", "Tax"}, {"SubTotal", "Subtotal"}, {"Total", "Total"},
                                      {"TrackNumber", "Tracking #"}, {"Memo", "Memo"}});
    // Adds the address columns to the same map, so that one lookup names the box in a message
    // whether it belongs to an address or to this window.
    m_labels.insert(shippingAddress->labels(QStringLiteral("ShipTo"), QStringLiteral("Shipping ")));
    m_labels.insert(billingAddress->labels(QStringLiteral("BillTo"), QStringLiteral("Billing ")));

    toolkit::setTabOrder(QList<QWidget*> {cmbCustomer, cmbOrder, dtDate, cmbShipMethod, txtTrackNumber, cmbTerms} +
                         shippingAddress->controls() + billingAddress->controls() +
                         QList<QWidget*> {txtMemo, vsfgItems, txtOrderFreight, txtPrevFreight, txtFreight, txtOrderMisc,
                                          txtPrevMisc, txtMisc, txtSubtotal, txtTax, txtTotal, btnShipAll, btnSave, btnExit,
                                          btnDelete});

    // ---- Events ----
    toolkit::setSelectAllOnFocus(shippingAddress->box(parties::AddressBox::Name));
    toolkit::setSelectAllOnFocus(txtFreight);
    // eventFilter has a branch for each of these three boxes. A box added here does nothing until
    // it gets a branch there too.
    for (QWidget* box : std::initializer_list<QWidget*> {txtFreight, txtMisc, txtMemo})
        box->installEventFilter(this);
    for (toolkit::IdCombo* combo : {cmbCustomer, cmbOrder, cmbShipMethod, shippingAddress->state(), billingAddress->state()})
        toolkit::attachTypeAhead(combo);
    // Picking a customer or an order reads the database, so both run inside RunGuarded. The grid
    // handlers below work on cells already loaded and are connected directly.
    connect(cmbCustomer, &toolkit::IdCombo::Click, this, [this] { toolkit::RunGuarded([this] { cmbCustomer_Click(); }); });
    connect(cmbOrder, &toolkit::IdCombo::Click, this, [this] { toolkit::RunGuarded([this] { cmbOrder_Click(); }); });
    connect(vsfgItems, &grid::FlexGrid::BeforeEdit, this, &frmShipmentEntry::vsfgItems_BeforeEdit);
    connect(vsfgItems, &grid::FlexGrid::AfterEdit, this, &frmShipmentEntry::vsfgItems_AfterEdit);
    toolkit::onClicks(this, {{btnDelete, &frmShipmentEntry::btnDelete_Click},
                           {btnShipAll, &frmShipmentEntry::btnShipAll_Click},
                           {btnSave, &frmShipmentEntry::btnSave_Click}, {btnExit, &frmShipmentEntry::btnExit_Click}});
}

// ---- Opening ----

void frmShipmentEntry::Form_Load()
{
    moveToTopLeft();
    // These amounts come from the order, from earlier shipments or from UpdateTotals. Disabling
    // them leaves Freight and Misc. of this bill as the two amounts that can be typed.
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtOrderFreight, txtOrderMisc, txtPrevFreight, txtPrevMisc,
                                                             txtSubtotal, txtTax, txtTotal})
        box->setEnabled(false);
    dtDate->setDate(QDate::currentDate());
    // The lists are filled in one guarded step: if a read throws, the lists after it stay
    // unfilled.
    toolkit::RunGuarded([this] {
        toolkit::Hourglass hourglass;
        toolkit::fillList(cmbCustomer, shipping::activeCustomerList(MainMod::g_Connection));
        // Read once and used for both addresses.
        const QStringList states = parties::stateList(MainMod::g_Connection);
        toolkit::fillList(shippingAddress->state(), states);
        toolkit::fillList(billingAddress->state(), states);
        toolkit::fillList(cmbShipMethod, shipping::shipMethodList(MainMod::g_Connection));
        toolkit::fillList(cmbTerms, parties::termsList(MainMod::g_Connection));
    });
    vsfgItems->setRows(0);
    vsfgItemsCopy->setRows(0);
}

namespace {

// Closes an open shipment window without saving, opens a fresh one and starts it with the
// window's step for the ID given (a failure is reported).
frmShipmentEntry* freshWindow(void (frmShipmentEntry::*start)(const QString&), const QString& id)
{
    // An open window is replaced, not reused: no method sets txtNewShipment back from "no", so a
    // window that showed a stored shipment could not start a new one.
    if (frmShipmentEntry* open = toolkit::findWindow<frmShipmentEntry>())
        open->Unload();
    frmShipmentEntry* w = toolkit::openWindow<frmShipmentEntry>();
    // The window is returned even if the step fails, so the caller may get one that is open but
    // not completely filled.
    toolkit::RunGuarded([w, start, id] { (w->*start)(id); });
    return w;
}

}  // namespace

// Starts a shipment for the order given. The ID travels as text and startNewShipment converts it;
// text that is no number becomes 0 there.
frmShipmentEntry* frmShipmentEntry::NewShipment(const QString& orderID)
{
    return freshWindow(&frmShipmentEntry::startNewShipment, orderID);
}

frmShipmentEntry* frmShipmentEntry::NewShipment(qint64 orderID)
{
    return NewShipment(QString::number(orderID));
}

// The counterpart of NewShipment for a shipment already stored, with the same handling of the ID.
frmShipmentEntry* frmShipmentEntry::OpenShipment(const QString& shipmentID)
{
    return freshWindow(&frmShipmentEntry::openStoredShipment, shipmentID);
}

frmShipmentEntry* frmShipmentEntry::OpenShipment(qint64 shipmentID)
{
    return OpenShipment(QString::number(shipmentID));
}

// Tested by cmbCustomer_Click and FillOrder, which would otherwise overwrite a stored shipment
// with an empty form or the order's values.
bool frmShipmentEntry::isOpenedShipment() const
{
    return txtNewShipment->text() == QStringLiteral("no");
}

// Selects an entry by its text and adds the text first if the list lacks it, so a stored ship
// method that has since left the list is still shown and saved unchanged. Empty text clears the
// selection.
void frmShipmentEntry::selectName(toolkit::IdCombo* list, const QString& text)
{
    if (text.isEmpty()) {
        list->setListIndex(-1);
        return;
    }
    // Exact and case-sensitive: with "Ground" in the list, a stored "ground" gets an entry of its
    // own and keeps its spelling.
    if (list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        list->AddItem(text);
    list->selectText(text);
}

// Selects an entry by ID, where 0 stands for none. An ID the list lacks, such as a customer absent
// from the list of active ones, is added under the name given; for an ID already listed the name
// is ignored.
void frmShipmentEntry::selectId(toolkit::IdCombo* list, qint64 id, const QString& name)
{
    if (id == 0) {
        list->setListIndex(-1);
        return;
    }
    if (list->IndexOfId(id) < 0)
        list->AddItem(name, id);
    list->selectId(id);
}

// A template because both the order header and the stored shipment are shown this way. The
// document type needs no more than the members shipTo and billTo.
template <class Document>
void frmShipmentEntry::showAddresses(const Document& d)
{
    // A stored state the list lacks is added, so that it is shown and saved as it is.
    using Box = parties::AddressBox;
    shippingAddress->show(d.shipTo, Box::EmptyText::Shown, Box::StateChoice::Added);
    billingAddress->show(d.billTo, Box::EmptyText::Shown, Box::StateChoice::Added);
}

// Fills the Prev. Billed column. The second ID leaves a shipment's own charges out: FillOrder
// passes 0, as a new shipment has none yet, and openStoredShipment passes the shipment itself.
// With freight of 30 and 20 billed by two shipments, opening the second shows 30.
void frmShipmentEntry::setPrevBilled(qint64 orderID, qint64 exceptShipmentID)
{
    const shipping::BilledCharges billed = shipping::billedCharges(MainMod::g_Connection, orderID, exceptShipmentID);
    txtPrevFreight->setText(text::plainNumber(billed.freight));
    txtPrevMisc->setText(text::plainNumber(billed.miscellaneous));
}

// Fixes the customer and the order for a shipment started from a known order, disabling both
// lists. If the order isn't found, the lists stay usable and the user can pick another.
void frmShipmentEntry::startNewShipment(const QString& orderID)
{
    toolkit::Hourglass hourglass;
    const std::optional<shipping::OrderHeader> order = shipping::loadOrderHeader(MainMod::g_Connection, orderID.toLongLong());
    if (order) {
        cmbCustomer->setEnabled(false);
        selectId(cmbCustomer, order->customerId,
                 shipping::customerName(MainMod::g_Connection, order->customerId).value_or(QString()));
        // Empties whatever cmbCustomer_Click may have listed, so that the order added next is at
        // index 0, the entry selected below.
        cmbOrder->Clear();
        cmbOrder->setEnabled(false);
        cmbOrder->AddItem(shipping::orderEntryText(order->orderNumber, order->orderDate), order->id);
        // Has to come after the customer is selected: cmbCustomer_Click runs ClearForm, which
        // empties this box.
        txtOrderID->setText(QString::number(order->id));
        // Nothing in this method loads the addresses, charges and lines. That is the work of
        // FillOrder, which is reached through the Click of cmbOrder.
        cmbOrder->setListIndex(0);
    }
    UpdateTotals();
}

// Fills the window from a stored shipment. The header boxes come first, since the grid steps at
// the end read the order ID, the shipment ID and the charges back from them.
void frmShipmentEntry::openStoredShipment(const QString& shipmentID)
{
    toolkit::Hourglass hourglass;
    // Set before any list is touched. From here on cmbCustomer_Click and FillOrder return at once,
    // so a Click raised while the lists are being filled can't clear the form or load the order's
    // values over the shipment's.
    txtNewShipment->setText(QStringLiteral("no"));
    // The stamp first: a save landing between it and the reads below is refused, not lost.
    const toolkit::DocumentStamp stamp = shipping::shipmentStamp(MainMod::g_Connection, 0, shipmentID.toLongLong());
    const std::optional<shipping::StoredShipment> found =
        shipping::loadShipment(MainMod::g_Connection, shipmentID.toLongLong());
    // With no shipment found the grid stays without lines, and btnSave_Click refuses to save such
    // a window.
    if (!found)
        return;
    m_loaded = stamp;
    const shipping::StoredShipment& s = *found;
    selectId(cmbCustomer, s.customerId, s.customerName);
    cmbOrder->AddItem(shipping::orderEntryText(s.orderNumber, s.orderDate), s.orderId);
    cmbOrder->setListIndex(cmbOrder->ListCount() - 1);
    txtOrderID->setText(QString::number(s.orderId));
    // Read from the order and not from the shipment.
    selectId(cmbTerms, s.orderTermsId, shipping::termName(MainMod::g_Connection, s.orderTermsId).value_or(QString()));
    // Without a valid stored date the box keeps the date it already shows.
    if (s.shipDate.isValid())
        dtDate->setDate(s.shipDate);
    txtID->setText(QString::number(s.id));
    txtTax->setText(text::plainNumber(s.tax));
    // The stored tax decides whether the shipment is taxed at all. The amount itself is worked out
    // again by UpdateTotals below, using g_TaxRate.
    chkTaxable->setChecked(s.tax != 0);
    if (!s.revision.isEmpty())
        txtRevision->setText(s.revision);
    txtTrackNumber->setText(s.trackNumber);
    txtOrderFreight->setText(s.orderFreight);
    txtOrderMisc->setText(s.orderMiscellaneous);
    txtFreight->setText(s.freight);
    if (!s.shipMethod.isEmpty())
        selectName(cmbShipMethod, s.shipMethod);
    txtMisc->setText(s.miscellaneous);
    showAddresses(s);
    txtMemo->setText(s.memo);

    setPrevBilled(s.orderId, s.id);
    // The order of these three matters. RefreshGrid sets the quantities to 0 in both grids,
    // UpdateShipQuantities then puts in the stored ones, and UpdateTotals adds up the result.
    // Swapping the first two would wipe the stored quantities.
    RefreshGrid();
    UpdateShipQuantities();
    UpdateTotals();
}

// ---- Choosing a customer and an order ----

void frmShipmentEntry::cmbCustomer_Click()
{
    // A stored shipment keeps its customer; going on would clear the form.
    if (isOpenedShipment())
        return;
    // Cleared before the test for an empty customer, so removing the customer also removes the
    // order that was shown for it.
    ClearForm();
    if (cmbCustomer->Text().isEmpty())
        return;
    toolkit::fillList(cmbOrder, shipping::shippableOrders(MainMod::g_Connection, cmbCustomer->CurrentId()));
}

// Drops the order and what was filled in from it. The customer is left alone, because this runs
// while one is being picked.
void frmShipmentEntry::ClearForm()
{
    txtRevision->clear();
    txtID->clear();
    txtOrderID->clear();
    cmbOrder->Clear();
    dtDate->setDate(QDate::currentDate());
    for (toolkit::IdCombo* combo : {cmbShipMethod, cmbTerms})
        combo->setListIndex(-1);
    shippingAddress->clear();
    billingAddress->clear();
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtOrderFreight, txtOrderMisc, txtPrevFreight, txtPrevMisc,
                                                             txtFreight, txtMisc, txtSubtotal, txtTax, txtTotal})
        box->clear();
    vsfgItems->setRows(0);
    vsfgItemsCopy->setRows(0);
    // The stamp belongs to the order just dropped. FillOrder takes a new one for the next order.
    m_loaded = {};
}

// The hidden order ID is updated first, because RefreshGrid and the save read it from there and
// not from the list.
void frmShipmentEntry::cmbOrder_Click()
{
    txtOrderID->setText(cmbOrder->CurrentIdText());
    FillOrder(txtOrderID->text());
}

// Prepares a new shipment of the order. It does nothing for a stored shipment or when no order is
// chosen.
void frmShipmentEntry::FillOrder(const QString& orderID)
{
    if (isOpenedShipment() || cmbOrder->Text().isEmpty())
        return;
    toolkit::Hourglass hourglass;
    // Taken before the order is read, for the same reason as in openStoredShipment. The shipment
    // ID is 0 because none is stored yet.
    m_loaded = shipping::shipmentStamp(MainMod::g_Connection, orderID.toLongLong(), 0);
    const std::optional<shipping::OrderHeader> found = shipping::loadOrderHeader(MainMod::g_Connection, orderID.toLongLong());
    if (found) {
        const shipping::OrderHeader& o = *found;
        txtOrderID->setText(QString::number(o.id));
        showAddresses(o);
        chkTaxable->setChecked(o.tax != 0);
        selectName(cmbShipMethod, o.shipMethod);
        selectId(cmbTerms, o.termsId, shipping::termName(MainMod::g_Connection, o.termsId).value_or(QString()));
        txtOrderFreight->setText(o.freight);
        txtOrderMisc->setText(o.miscellaneous);
        // An order without a memo leaves the text already in the box.
        if (!o.memo.isEmpty())
            txtMemo->setText(o.memo);
    }
    setPrevBilled(orderID.toLongLong(), 0);
    // Proposes what is left to charge, which the user may overwrite. With 50 on the order and 20
    // billed before, 30 is proposed. setPrevBilled must have run first; the same goes for Misc.
    // below.
    txtFreight->setText(
        text::plainNumber(text::numberOrZero(txtOrderFreight->text()) - text::numberOrZero(txtPrevFreight->text())));
    txtMisc->setText(
        text::plainNumber(text::numberOrZero(txtOrderMisc->text()) - text::numberOrZero(txtPrevMisc->text())));
    RefreshGrid();
    UpdateTotals();
}

// ---- The line grid ----

void frmShipmentEntry::RefreshGrid()
{
    // Rebuilds both grids from the order's lines and drops any quantities typed. Row 0 holds the
    // captions, so the lines start at row 1. Without an order ID the grids get no lines.
    QList<QStringList> rows;
    if (!txtOrderID->text().isEmpty()) {
        for (QStringList line : shipping::orderLines(MainMod::g_Connection, txtOrderID->text().toLongLong())) {
            // Row, Item, Description, Ordered, Shipped | Price, Status, PO, Job
            QStringList cells = line.mid(0, 5);
            // Puts in the two columns the query doesn't supply: "0" at index 5 for This Shipment
            // and an empty text at index 7 for Price Ext. The price, at 5 in the line, so lands at
            // 6, and Status, PO Number and Job Number at 8 to 10, as Col expects.
            cells << QStringLiteral("0") << line.at(5) << QString() << line.mid(6);
            rows.append(cells);
        }
    }
    vsfgItems->setRedraw(false);
    vsfgItems->FillList(kHeaders, rows, {{ColPrice, text::formats::GridMoney}, {ColExt, text::formats::GridMoney}});
    // With no lines the range would run from row 1 to row 0, so the colouring is left out.
    if (vsfgItems->Rows() > 1)
        vsfgItems->setCellBackColor(1, ColThisShipment, vsfgItems->Rows() - 1, ColThisShipment, kEditableBack);
    vsfgItems->setRedraw(true);
    // Filled from the same rows, so one row number means the same line in both grids.
    // vsfgItems_AfterEdit and btnShipAll_Click depend on that. It is hidden and needs no money
    // formats.
    vsfgItemsCopy->FillList(kHeaders, rows);
}

// Puts the stored quantities of the shipment into the grid and needs txtID to be set. Quantities
// are matched by the number in the # column, not by position; lines the shipment doesn't contain
// stay at 0.
void frmShipmentEntry::UpdateShipQuantities()
{
    const auto quantities = shipping::shipmentQuantities(MainMod::g_Connection, txtID->text().toLongLong());
    for (const auto& [row, qty] : quantities) {
        for (int r = 1; r < vsfgItems->Rows(); ++r) {
            if (text::numberOrZero(vsfgItems->TextMatrix(r, ColRow)) != row)
                continue;
            vsfgItems->setTextMatrix(r, ColThisShipment, text::plainNumber(qty));
            // The copy gets the same value. It is the base from which later edits of this line are
            // measured.
            if (r < vsfgItemsCopy->Rows())
                vsfgItemsCopy->setTextMatrix(r, ColThisShipment, text::plainNumber(qty));
            vsfgItems->setTextMatrix(r, ColExt,
                                     text::plainNumber(text::numberOrZero(vsfgItems->TextMatrix(r, ColThisShipment)) *
                                                       text::numberOrZero(vsfgItems->TextMatrix(r, ColPrice))));
        }
    }
}

void frmShipmentEntry::vsfgItems_BeforeEdit(int, int col, bool& cancel)
{
    if (col != ColThisShipment)
        cancel = true;
}

// Checks a typed quantity against the order and then brings the totals up to date. Text that
// doesn't read as a number becomes 0 before it is used.
void frmShipmentEntry::vsfgItems_AfterEdit(int row, int col)
{
    if (col != ColThisShipment || row < 1)
        return;
    if (!text::readsAsNumber(vsfgItems->TextMatrix(row, col)))
        vsfgItems->setTextMatrix(row, col, QStringLiteral("0"));
    // Total Shipped already contains what this shipment had when loaded, so that part is taken off
    // before the new quantity is added. With 10 ordered, 6 shipped and 2 of those loaded from this
    // shipment, typing 6 gives 6 - 2 + 6 = 10 and passes, while 7 gives 11 and is turned down.
    const double ordered = text::numberOrZero(vsfgItems->TextMatrix(row, ColOrdered));
    const double shipped = text::numberOrZero(vsfgItems->TextMatrix(row, ColShipped));
    const double loaded = text::numberOrZero(vsfgItemsCopy->TextMatrix(row, ColThisShipment));
    const double after = text::numberOrZero(vsfgItems->TextMatrix(row, ColThisShipment)) - loaded + shipped;
    if (after > ordered) {
        toolkit::MsgBox(QStringLiteral("Quantity Shipped cannot be greater than Quantity Ordered."),
                      QStringLiteral("Excess Quantity Shipped"));
        vsfgItems->setTextMatrix(row, ColThisShipment, text::plainNumber(ordered - shipped));
    }
    UpdateTotals();
}

void frmShipmentEntry::btnShipAll_Click()
{
    for (int r = 1; r < vsfgItems->Rows(); ++r) {
        const double ordered = text::numberOrZero(vsfgItems->TextMatrix(r, ColOrdered));
        if (ordered == text::numberOrZero(vsfgItems->TextMatrix(r, ColThisShipment)))
            continue;
        // What is left plus this shipment's part of Total Shipped as loaded, whatever was typed.
        const double loaded = text::numberOrZero(vsfgItemsCopy->TextMatrix(r, ColThisShipment));
        // With 10 ordered, 6 shipped and 2 of them loaded from this shipment, the line gets 10 - 6
        // + 2 = 6. For a new shipment the loaded part is 0 and it gets 4.
        vsfgItems->setTextMatrix(
            r, ColThisShipment,
            text::plainNumber(ordered - text::numberOrZero(vsfgItems->TextMatrix(r, ColShipped)) + loaded));
    }
    UpdateTotals();
}

// Works out the extensions, tax, subtotal and total from the grid, the two charges and the tax
// flag. It must run after any change to one of these, since the boxes it writes are the ones
// btnSave_Click reads.
void frmShipmentEntry::UpdateTotals()
{
    if (txtFreight->text().isEmpty())
        txtFreight->setText(QStringLiteral("0"));
    if (txtMisc->text().isEmpty())
        txtMisc->setText(QStringLiteral("0"));
    QList<sales::BilledLine> lines;
    for (int r = 1; r < vsfgItems->Rows(); ++r)
        lines.append({text::numberOrZero(vsfgItems->TextMatrix(r, ColPrice)),
                      text::numberOrZero(vsfgItems->TextMatrix(r, ColThisShipment))});
    const sales::ShipmentAmounts amounts =
        sales::shipmentAmounts(lines, text::numberOrZero(txtFreight->text()), text::numberOrZero(txtMisc->text()),
                               chkTaxable->isChecked(), MainMod::g_TaxRate);
    // Relies on one extension for each line passed in, in the same order. The captions take row 0,
    // so row r belongs to index r - 1.
    for (int r = 1; r < vsfgItems->Rows(); ++r)
        vsfgItems->setTextMatrix(r, ColExt, text::plainNumber(amounts.extensions.at(r - 1)));
    txtTax->setText(chkTaxable->isChecked() ? text::plainNumber(amounts.tax) : QStringLiteral("0"));
    txtTotal->setText(text::plainNumber(amounts.total));
    txtSubtotal->setText(text::formatNumber(amounts.subtotal, text::formats::Amount));
}

// ---- Field handlers ----

void frmShipmentEntry::txtCharge_LostFocus(toolkit::FormattedEdit* box)
{
    // A readable amount goes straight into the totals. Anything else is replaced by 0 before the
    // message opens, so the box no longer shows the rejected text behind it.
    if (text::readsAsNumber(box->text())) {
        UpdateTotals();
        return;
    }
    box->setText(QStringLiteral("0"));
    toolkit::MsgBox(QStringLiteral("You can only enter currency amounts in this field."), kInvalidEntry);
}

// 250 characters pass, 251 bring the message and put the cursor back in the box. The text isn't
// shortened; that is left to the user.
void frmShipmentEntry::txtMemo_LostFocus()
{
    if (txtMemo->text().size() <= 250)
        return;
    toolkit::MsgBox(QStringLiteral("This field can only be up to 250 characters."), QStringLiteral("Too Much Data"));
    txtMemo->setFocus();
}

// Turns the loss of focus into the handlers of the three watched boxes. The cast holds because
// txtFreight and txtMisc are both created as FormattedEdit. The event then goes on to the base
// class, so the box still gets its own handling.
bool frmShipmentEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (toolkit::leavesBox(event)) {
        if (watched == txtFreight || watched == txtMisc)
            toolkit::RunGuarded([this, watched] { txtCharge_LostFocus(static_cast<toolkit::FormattedEdit*>(watched)); });
        else if (watched == txtMemo)
            txtMemo_LostFocus();
    }
    return ChildWindow::eventFilter(watched, event);
}

// ---- Save, Delete, Exit ----

void frmShipmentEntry::btnSave_Click()
{
    // Fewer than two rows means captions without a line, or an empty grid.
    if (vsfgItems->Rows() < 2 || cmbOrder->Text().isEmpty() || cmbTerms->Text().isEmpty() ||
        cmbShipMethod->Text().isEmpty() || cmbCustomer->Text().isEmpty()) {
        toolkit::MsgBox(QStringLiteral("Customer, Order, Ship Method, Terms, and Shipment Quantities are required."),
                      QStringLiteral("Unable to Save"));
        return;
    }
    // The amounts stored are those of the entries as they stand now.
    UpdateTotals();

    shipping::ShipmentEntry e;
    // An empty txtID converts to 0, which marks a shipment that hasn't been stored yet.
    e.id = txtID->text().toLongLong();
    e.orderId = txtOrderID->text().toLongLong();
    e.revision = txtRevision->text();
    e.customerId = cmbCustomer->CurrentId();
    e.termsId = cmbTerms->CurrentId();
    e.shipDate = dtDate->date();
    e.shipMethod = cmbShipMethod->Text();
    e.shipTo = shippingAddress->address();
    e.billTo = billingAddress->address();
    e.trackNumber = txtTrackNumber->text();
    e.memo = txtMemo->text();
    e.freight = text::numberOrZero(txtFreight->text());
    e.miscellaneous = text::numberOrZero(txtMisc->text());
    e.tax = text::numberOrZero(txtTax->text());
    e.subtotal = text::numberOrZero(txtSubtotal->text());
    e.total = text::numberOrZero(txtTotal->text());
    // Lines with quantity 0 go along too. The number from the # column identifies the line, the
    // same number by which UpdateShipQuantities finds it again.
    for (int r = 1; r < vsfgItems->Rows(); ++r)
        e.lines.append({qint64(text::numberOrZero(vsfgItems->TextMatrix(r, ColRow))),
                        text::numberOrZero(vsfgItems->TextMatrix(r, ColThisShipment)),
                        vsfgItems->TextMatrix(r, ColItem), vsfgItems->TextMatrix(r, ColDescription),
                        vsfgItems->TextMatrix(r, ColPONumber), vsfgItems->TextMatrix(r, ColJobNumber)});
    // Widths and number ranges are checked before the database is written. When a check fails the
    // method returns, and the window keeps the entries for correction.
    if (!toolkit::CheckWidths(QStringLiteral("Shipment"), shipping::textValues(e), m_labels))
        return;
    // The lines first: the quantity check after an edit bounds a quantity from above only.
    for (const shipping::ShipmentLine& line : std::as_const(e.lines))
        if (!toolkit::CheckNumbers(QStringLiteral("ShipmentItems"), {{QStringLiteral("Qty"), line.qty}},
                                   toolkit::lineLabels(QString::number(line.row), {{"Qty", "This Shipment"}})))
            return;
    if (!toolkit::CheckNumbers(QStringLiteral("Shipment"), shipping::numberValues(e), m_labels))
        return;
    // Lets the save tell whether the data changed since the window read it, which comes back as
    // SaveOutcome::Changed.
    e.loaded = m_loaded;

    shipping::SaveResult saved;
    {
        // The inner block ends the hourglass before any message below is shown; the result is
        // declared outside it for that reason.
        toolkit::Hourglass hourglass;
        saved = shipping::saveShipment(MainMod::g_Connection, e, MainMod::g_UserName);
    }
    // Apart from Saved, these outcomes show a message and return, leaving the window open with its
    // entries.
    switch (saved.outcome) {
    case shipping::SaveOutcome::ShipmentMissing:
        toolkit::MsgBox(QStringLiteral("This shipment has been deleted at another workstation, so nothing was saved."),
                      QStringLiteral("Shipment Not Found"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        return;
    case shipping::SaveOutcome::OrderMissing:
        toolkit::MsgBox(QStringLiteral("The order of this shipment has been deleted at another workstation, so nothing was saved."),
                      QStringLiteral("Order Not Found"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        return;
    case shipping::SaveOutcome::TermsMissing:
        toolkit::MsgBox(QStringLiteral("The terms of this order have been deleted at another workstation, so nothing was saved."),
                      QStringLiteral("Terms Not Found"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        return;
    case shipping::SaveOutcome::Changed:
        toolkit::MsgBox(toolkit::changedElsewhereText(QStringLiteral("shipment")), windowTitle(), toolkit::Buttons::Ok,
                      toolkit::Icon::Exclamation);
        return;
    // vsfgItems_AfterEdit judged the quantities by the Total Shipped read when the grid was
    // filled. This outcome reports the figures found at the save, which can be higher if another
    // shipment was stored meanwhile.
    case shipping::SaveOutcome::ExcessQuantity:
        toolkit::MsgBox(QStringLiteral("Quantity Shipped cannot be greater than Quantity Ordered: line %1 has %2 ordered and %3 "
                                     "shipped by other shipments. Nothing was saved.")
                          .arg(saved.excessRow)
                          .arg(text::plainNumber(saved.excessOrdered), text::plainNumber(saved.excessOthers)),
                      QStringLiteral("Excess Quantity Shipped"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        return;
    case shipping::SaveOutcome::Saved:
        break;
    }
    // A new shipment gets its ID from the save; the packing slip below is printed by the same ID.
    txtID->setText(QString::number(saved.shipmentId));
    // The documents come after the commit: a printer failure is reported, the shipment stays
    // saved. Without a printer, one message names both.
    reports::PrintBatch printing;
    toolkit::RunGuarded([&saved] {
        reports::PrintInvoice(QString::number(saved.invoiceId), false, MainMod::g_InvoicePrintQty);
        reports::PrintPackingSlip(QString::number(saved.shipmentId), false, MainMod::g_PackingSlipPrintQty);
    });
    printing.report();
    Unload();
}

void frmShipmentEntry::btnDelete_Click()
{
    if (toolkit::MsgBox(QStringLiteral("Are you sure you want to delete this shipment? This will permanently delete the "
                                     "shipment and invoice. This cannot be undone."),
                      QStringLiteral("Delete Confirmation"), toolkit::Buttons::YesNo) != toolkit::Answer::Yes)
        return;
    // Without an ID nothing has been stored, so the window just closes.
    if (!txtID->text().isEmpty()) {
        toolkit::Hourglass hourglass;
        // A shipment deleted at another workstation meanwhile is gone as asked; one changed
        // there (or whose order changed) stays, and so does the window with what it shows.
        if (shipping::deleteShipment(MainMod::g_Connection, txtID->text().toLongLong(), m_loaded) ==
            shipping::DeleteOutcome::Changed) {
            toolkit::MsgBox(toolkit::changedElsewhereText(QStringLiteral("shipment")), windowTitle(), toolkit::Buttons::Ok,
                          toolkit::Icon::Exclamation);
            return;
        }
    }
    Unload();
}

// Closes without a question and without saving what was entered.
void frmShipmentEntry::btnExit_Click()
{
    Unload();
}

}  // namespace shipping
