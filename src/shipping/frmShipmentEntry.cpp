#include "shipping/frmShipmentEntry.h"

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
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Columns of the line grid.
enum Col { ColRow = 0, ColItem, ColDescription, ColOrdered, ColShipped, ColThisShipment, ColPrice, ColExt, ColStatus,
           ColPONumber, ColJobNumber };

const QStringList kHeaders = {QStringLiteral("#"),           QStringLiteral("Item"),         QStringLiteral("Description"),
                              QStringLiteral("Ordered"),     QStringLiteral("Total Shipped"), QStringLiteral("This Shipment"),
                              QStringLiteral("Price Each"),  QStringLiteral("Price Ext."),   QStringLiteral("Status"),
                              QStringLiteral("PO Number"),   QStringLiteral("Job Number")};

const QColor kEditableBack(238, 238, 238);
const QString kInvalidEntry = QStringLiteral("Invalid Entry");

// A box or cell read as a number, for the totals and the save alike: 0 when it holds none.
double number(const QString& text)
{
    return text::numberOrZero(text);
}

}  // namespace

frmShipmentEntry::frmShipmentEntry()
{
    setWindowTitle(QStringLiteral("Shipment Entry"));

    const auto textBox = [this](const char* name, int limit) {
        auto* box = toolkit::namedControl<QLineEdit>(this, name);
        if (limit > 0)
            toolkit::setTypingLimit(box, limit);
        return box;
    };
    const auto hiddenBox = [this](const char* name) {
        auto* box = toolkit::namedControl<QLineEdit>(this, name);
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
    txtOrderID = hiddenBox("txtOrderID");
    txtRevision = hiddenBox("txtRevision");
    txtNewShipment = hiddenBox("txtNewShipment");
    chkTaxable = toolkit::namedControl<QCheckBox>(this, "chkTaxable");
    chkTaxable->hide();

    // ---- Order Info ----
    cmbCustomer = list("cmbCustomer");
    cmbOrder = list("cmbOrder");
    dtDate = toolkit::namedControl<QDateEdit>(this, "dtDate");
    dtDate->setCalendarPopup(true);
    dtDate->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    cmbShipMethod = list("cmbShipMethod");
    txtTrackNumber = textBox("txtTrackNumber", 50);
    cmbTerms = list("cmbTerms");
    cmbTerms->setEnabled(false);

    // ---- Addresses ----
    txtShipTo = textBox("txtShipTo", 50);
    txtShipAddress1 = textBox("txtShipAddress1", 50);
    txtShipAddress2 = textBox("txtShipAddress2", 50);
    txtShipCity = textBox("txtShipCity", 50);
    cmbShipState = list("cmbShipState");
    txtShipZip = textBox("txtShipZip", 50);
    txtBillTo = textBox("txtBillTo", 50);
    txtBillAddress1 = textBox("txtBillAddress1", 50);
    txtBillAddress2 = textBox("txtBillAddress2", 50);
    txtBillCity = textBox("txtBillCity", 50);
    cmbBillState = list("cmbBillState");
    txtBillZip = textBox("txtBillZip", 50);

    txtMemo = textBox("txtMemo", 254);

    // ---- Lines ----
    vsfgItems = toolkit::namedControl<grid::FlexGrid>(this, "vsfgItems");
    vsfgItems->setEditable(true);
    vsfgItems->setRows(0);
    vsfgItemsCopy = toolkit::namedControl<grid::FlexGrid>(this, "vsfgItemsCopy");
    vsfgItemsCopy->setRows(0);
    vsfgItemsCopy->hide();

    // ---- Money ----
    txtOrderFreight = moneyBox("txtOrderFreight");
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
    orderGrid->setRowStretch(orderGrid->rowCount(), 1);

    tabAddress = toolkit::namedControl<QTabWidget>(this, "tabAddress");
    const auto addressPage = [&](QLineEdit* to, const char* toCaption, QLineEdit* a1, QLineEdit* a2, QLineEdit* city,
                                 toolkit::IdCombo* state, QLineEdit* zip) {
        auto* page = new QWidget(tabAddress);
        auto* grid = new QGridLayout(page);
        grid->addWidget(label(QLatin1String(toCaption), page), 0, 0);
        grid->addWidget(to, 0, 1, 1, 2);
        grid->addWidget(label(QStringLiteral("Address 1"), page), 1, 0);
        grid->addWidget(a1, 1, 1, 1, 2);
        grid->addWidget(label(QStringLiteral("Address 2"), page), 2, 0);
        grid->addWidget(a2, 2, 1, 1, 2);
        grid->addWidget(label(QStringLiteral("City"), page), 3, 0);
        grid->addWidget(city, 3, 1, 1, 2);
        grid->addWidget(label(QStringLiteral("State/Zip"), page), 4, 0);
        grid->addWidget(state, 4, 1);
        grid->addWidget(zip, 4, 2);
        grid->setRowStretch(5, 1);
        return page;
    };
    tabAddress->addTab(addressPage(txtShipTo, "Ship To", txtShipAddress1, txtShipAddress2, txtShipCity, cmbShipState, txtShipZip),
                       QStringLiteral(" Shipping Address"));
    tabAddress->addTab(addressPage(txtBillTo, "Bill To", txtBillAddress1, txtBillAddress2, txtBillCity, cmbBillState, txtBillZip),
                       QStringLiteral("Billing Address"));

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
    for (QWidget* wide : std::initializer_list<QWidget*> {cmbCustomer, cmbOrder, cmbShipMethod, txtTrackNumber, cmbTerms})
        wide->setMinimumWidth(toolkit::twipsToPixelsX(2800));
    vsfgItems->setMinimumSize(toolkit::twipsToPixelsX(12300), toolkit::twipsToPixelsY(2600));

    // The names of the boxes in the width and range checks of a save.
    m_labels = {{QStringLiteral("ShipMethod"), QStringLiteral("Ship Via")},
                {QStringLiteral("Freight"), QStringLiteral("Freight")},
                {QStringLiteral("Miscellaneous"), QStringLiteral("Misc.")},
                {QStringLiteral("Tax"), QStringLiteral("Tax")},
                {QStringLiteral("SubTotal"), QStringLiteral("Subtotal")},
                {QStringLiteral("Total"), QStringLiteral("Total")},
                {QStringLiteral("ShipTo"), QStringLiteral("Ship To")},
                {QStringLiteral("ShipToAddress1"), QStringLiteral("Shipping Address 1")},
                {QStringLiteral("ShipToAddress2"), QStringLiteral("Shipping Address 2")},
                {QStringLiteral("ShipToCity"), QStringLiteral("Shipping City")},
                {QStringLiteral("ShipToState"), QStringLiteral("Shipping State")},
                {QStringLiteral("ShipToZip"), QStringLiteral("Shipping Zip")},
                {QStringLiteral("BillTo"), QStringLiteral("Bill To")},
                {QStringLiteral("BillToAddress1"), QStringLiteral("Billing Address 1")},
                {QStringLiteral("BillToAddress2"), QStringLiteral("Billing Address 2")},
                {QStringLiteral("BillToCity"), QStringLiteral("Billing City")},
                {QStringLiteral("BillToState"), QStringLiteral("Billing State")},
                {QStringLiteral("BillToZip"), QStringLiteral("Billing Zip")},
                {QStringLiteral("TrackNumber"), QStringLiteral("Tracking #")},
                {QStringLiteral("Memo"), QStringLiteral("Memo")}};

    toolkit::setTabOrder({cmbCustomer, cmbOrder, dtDate, cmbShipMethod, txtTrackNumber, cmbTerms, txtShipTo, txtShipAddress1,
                        txtShipAddress2, txtShipCity, cmbShipState, txtShipZip, txtBillTo, txtBillAddress1, txtBillAddress2,
                        txtBillCity, cmbBillState, txtBillZip, txtMemo, vsfgItems, txtOrderFreight, txtPrevFreight,
                        txtFreight, txtOrderMisc, txtPrevMisc, txtMisc, txtSubtotal, txtTax, txtTotal, btnShipAll,
                        btnSave, btnExit, btnDelete});

    // ---- Events ----
    toolkit::setSelectAllOnFocus(txtShipTo);
    toolkit::setSelectAllOnFocus(txtFreight);
    for (QWidget* box : std::initializer_list<QWidget*> {txtFreight, txtMisc, txtMemo})
        box->installEventFilter(this);
    for (toolkit::IdCombo* combo : {cmbCustomer, cmbOrder, cmbShipMethod, cmbShipState, cmbBillState})
        MainMod::attachTypeAhead(combo);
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
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtOrderFreight, txtOrderMisc, txtPrevFreight, txtPrevMisc,
                                                             txtSubtotal, txtTax, txtTotal})
        box->setEnabled(false);
    dtDate->setDate(QDate::currentDate());
    toolkit::RunGuarded([this] {
        toolkit::Hourglass hourglass;
        toolkit::fillList(cmbCustomer, shipping::activeCustomerList(MainMod::g_Connection));
        const QStringList states = parties::stateList(MainMod::g_Connection);
        toolkit::fillList(cmbShipState, states);
        toolkit::fillList(cmbBillState, states);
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
    if (frmShipmentEntry* open = toolkit::findWindow<frmShipmentEntry>())
        open->Unload();
    frmShipmentEntry* w = toolkit::openWindow<frmShipmentEntry>();
    toolkit::RunGuarded([w, start, id] { (w->*start)(id); });
    return w;
}

}  // namespace

frmShipmentEntry* frmShipmentEntry::NewShipment(const QString& orderID)
{
    return freshWindow(&frmShipmentEntry::startNewShipment, orderID);
}

frmShipmentEntry* frmShipmentEntry::NewShipment(qint64 orderID)
{
    return NewShipment(QString::number(orderID));
}

frmShipmentEntry* frmShipmentEntry::OpenShipment(const QString& shipmentID)
{
    return freshWindow(&frmShipmentEntry::openStoredShipment, shipmentID);
}

frmShipmentEntry* frmShipmentEntry::OpenShipment(qint64 shipmentID)
{
    return OpenShipment(QString::number(shipmentID));
}

bool frmShipmentEntry::isOpenedShipment() const
{
    return txtNewShipment->text() == QStringLiteral("no");
}

void frmShipmentEntry::selectName(toolkit::IdCombo* list, const QString& text)
{
    if (text.isEmpty()) {
        list->setListIndex(-1);
        return;
    }
    if (list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        list->AddItem(text);
    list->selectText(text);
}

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

void frmShipmentEntry::setPrevBilled(qint64 orderID, qint64 exceptShipmentID)
{
    const shipping::BilledCharges billed = shipping::billedCharges(MainMod::g_Connection, orderID, exceptShipmentID);
    txtPrevFreight->setText(text::plainNumber(billed.freight));
    txtPrevMisc->setText(text::plainNumber(billed.miscellaneous));
}

void frmShipmentEntry::startNewShipment(const QString& orderID)
{
    toolkit::Hourglass hourglass;
    const std::optional<shipping::OrderHeader> order = shipping::loadOrderHeader(MainMod::g_Connection, orderID.toLongLong());
    if (order) {
        cmbCustomer->setEnabled(false);
        selectId(cmbCustomer, order->customerId,
                 shipping::customerName(MainMod::g_Connection, order->customerId).value_or(QString()));
        cmbOrder->Clear();
        cmbOrder->setEnabled(false);
        cmbOrder->AddItem(shipping::orderEntryText(order->orderNumber, order->orderDate), order->id);
        txtOrderID->setText(QString::number(order->id));
        cmbOrder->setListIndex(0);
    }
    UpdateTotals();
}

void frmShipmentEntry::openStoredShipment(const QString& shipmentID)
{
    toolkit::Hourglass hourglass;
    txtNewShipment->setText(QStringLiteral("no"));
    // The stamp first: a save landing between it and the reads below is refused, not lost.
    const toolkit::DocumentStamp stamp = toolkit::DocumentStamp::ofShipment(MainMod::g_Connection, 0, shipmentID.toLongLong());
    const std::optional<shipping::StoredShipment> found =
        shipping::loadShipment(MainMod::g_Connection, shipmentID.toLongLong());
    if (!found)
        return;
    m_loaded = stamp;
    const shipping::StoredShipment& s = *found;
    selectId(cmbCustomer, s.customerId, s.customerName);
    cmbOrder->AddItem(shipping::orderEntryText(s.orderNumber, s.orderDate), s.orderId);
    cmbOrder->setListIndex(cmbOrder->ListCount() - 1);
    txtOrderID->setText(QString::number(s.orderId));
    selectId(cmbTerms, s.orderTermsId, shipping::termName(MainMod::g_Connection, s.orderTermsId).value_or(QString()));
    if (s.shipDate.isValid())
        dtDate->setDate(s.shipDate);
    txtID->setText(QString::number(s.id));
    txtTax->setText(text::plainNumber(s.tax));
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
    txtShipTo->setText(s.shipTo);
    txtShipAddress1->setText(s.shipToAddress1);
    txtShipAddress2->setText(s.shipToAddress2);
    txtShipCity->setText(s.shipToCity);
    selectName(cmbShipState, s.shipToState);
    txtShipZip->setText(s.shipToZip);
    txtBillTo->setText(s.billTo);
    txtBillAddress1->setText(s.billToAddress1);
    txtBillAddress2->setText(s.billToAddress2);
    txtBillCity->setText(s.billToCity);
    selectName(cmbBillState, s.billToState);
    txtBillZip->setText(s.billToZip);
    txtMemo->setText(s.memo);

    setPrevBilled(s.orderId, s.id);
    RefreshGrid();
    UpdateShipQuantities();
    UpdateTotals();
}

// ---- Choosing a customer and an order ----

void frmShipmentEntry::cmbCustomer_Click()
{
    if (isOpenedShipment())
        return;
    ClearForm();
    if (cmbCustomer->Text().isEmpty())
        return;
    toolkit::fillList(cmbOrder, shipping::shippableOrders(MainMod::g_Connection, cmbCustomer->CurrentId()));
}

void frmShipmentEntry::ClearForm()
{
    txtRevision->clear();
    txtID->clear();
    txtOrderID->clear();
    cmbOrder->Clear();
    dtDate->setDate(QDate::currentDate());
    for (toolkit::IdCombo* combo : {cmbShipMethod, cmbShipState, cmbBillState, cmbTerms})
        combo->setListIndex(-1);
    for (QLineEdit* box : {txtShipTo, txtShipAddress1, txtShipAddress2, txtShipCity, txtShipZip, txtBillTo, txtBillAddress1,
                           txtBillAddress2, txtBillCity, txtBillZip})
        box->clear();
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtOrderFreight, txtOrderMisc, txtPrevFreight, txtPrevMisc,
                                                             txtFreight, txtMisc, txtSubtotal, txtTax, txtTotal})
        box->clear();
    vsfgItems->setRows(0);
    vsfgItemsCopy->setRows(0);
    m_loaded = {};
}

void frmShipmentEntry::cmbOrder_Click()
{
    txtOrderID->setText(cmbOrder->CurrentIdText());
    FillOrder(txtOrderID->text());
}

void frmShipmentEntry::FillOrder(const QString& orderID)
{
    if (isOpenedShipment() || cmbOrder->Text().isEmpty())
        return;
    toolkit::Hourglass hourglass;
    m_loaded = toolkit::DocumentStamp::ofShipment(MainMod::g_Connection, orderID.toLongLong(), 0);
    const std::optional<shipping::OrderHeader> found = shipping::loadOrderHeader(MainMod::g_Connection, orderID.toLongLong());
    if (found) {
        const shipping::OrderHeader& o = *found;
        txtOrderID->setText(QString::number(o.id));
        txtShipTo->setText(o.shipTo);
        txtShipAddress1->setText(o.shipToAddress1);
        txtShipAddress2->setText(o.shipToAddress2);
        txtShipCity->setText(o.shipToCity);
        txtShipZip->setText(o.shipToZip);
        selectName(cmbShipState, o.shipToState);
        txtBillTo->setText(o.billTo);
        txtBillAddress1->setText(o.billToAddress1);
        txtBillAddress2->setText(o.billToAddress2);
        txtBillCity->setText(o.billToCity);
        txtBillZip->setText(o.billToZip);
        selectName(cmbBillState, o.billToState);
        chkTaxable->setChecked(o.tax != 0);
        selectName(cmbShipMethod, o.shipMethod);
        selectId(cmbTerms, o.termsId, shipping::termName(MainMod::g_Connection, o.termsId).value_or(QString()));
        txtOrderFreight->setText(o.freight);
        txtOrderMisc->setText(o.miscellaneous);
        if (!o.memo.isEmpty())
            txtMemo->setText(o.memo);
    }
    setPrevBilled(orderID.toLongLong(), 0);
    txtFreight->setText(text::plainNumber(number(txtOrderFreight->text()) - number(txtPrevFreight->text())));
    txtMisc->setText(text::plainNumber(number(txtOrderMisc->text()) - number(txtPrevMisc->text())));
    RefreshGrid();
    UpdateTotals();
}

// ---- The line grid ----

void frmShipmentEntry::RefreshGrid()
{
    QList<QStringList> rows;
    if (!txtOrderID->text().isEmpty()) {
        for (QStringList line : shipping::orderLines(MainMod::g_Connection, txtOrderID->text().toLongLong())) {
            // Row, Item, Description, Ordered, Shipped | Price, Status, PO, Job
            QStringList cells = line.mid(0, 5);
            cells << QStringLiteral("0") << line.at(5) << QString() << line.mid(6);
            rows.append(cells);
        }
    }
    vsfgItems->setRedraw(false);
    vsfgItems->FillList(kHeaders, rows, {{ColPrice, text::formats::GridMoney}, {ColExt, text::formats::GridMoney}});
    if (vsfgItems->Rows() > 1)
        vsfgItems->setCellBackColor(1, ColThisShipment, vsfgItems->Rows() - 1, ColThisShipment, kEditableBack);
    vsfgItems->setRedraw(true);
    vsfgItemsCopy->FillList(kHeaders, rows);
}

void frmShipmentEntry::UpdateShipQuantities()
{
    const auto quantities = shipping::shipmentQuantities(MainMod::g_Connection, txtID->text().toLongLong());
    for (const auto& [row, qty] : quantities) {
        for (int r = 1; r < vsfgItems->Rows(); ++r) {
            if (number(vsfgItems->TextMatrix(r, ColRow)) != row)
                continue;
            vsfgItems->setTextMatrix(r, ColThisShipment, text::plainNumber(qty));
            if (r < vsfgItemsCopy->Rows())
                vsfgItemsCopy->setTextMatrix(r, ColThisShipment, text::plainNumber(qty));
            vsfgItems->setTextMatrix(
                r, ColExt,
                text::plainNumber(number(vsfgItems->TextMatrix(r, ColThisShipment)) * number(vsfgItems->TextMatrix(r, ColPrice))));
        }
    }
}

void frmShipmentEntry::vsfgItems_BeforeEdit(int, int col, bool& cancel)
{
    if (col != ColThisShipment)
        cancel = true;
}

void frmShipmentEntry::vsfgItems_AfterEdit(int row, int col)
{
    if (col != ColThisShipment || row < 1)
        return;
    if (!text::readsAsNumber(vsfgItems->TextMatrix(row, col)))
        vsfgItems->setTextMatrix(row, col, QStringLiteral("0"));
    const double ordered = number(vsfgItems->TextMatrix(row, ColOrdered));
    const double shipped = number(vsfgItems->TextMatrix(row, ColShipped));
    const double loaded = number(vsfgItemsCopy->TextMatrix(row, ColThisShipment));
    const double after = number(vsfgItems->TextMatrix(row, ColThisShipment)) - loaded + shipped;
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
        const double ordered = number(vsfgItems->TextMatrix(r, ColOrdered));
        if (ordered == number(vsfgItems->TextMatrix(r, ColThisShipment)))
            continue;
        // What is left plus this shipment's part of Total Shipped as loaded, whatever was typed.
        const double loaded = number(vsfgItemsCopy->TextMatrix(r, ColThisShipment));
        vsfgItems->setTextMatrix(r, ColThisShipment,
                                 text::plainNumber(ordered - number(vsfgItems->TextMatrix(r, ColShipped)) + loaded));
    }
    UpdateTotals();
}

void frmShipmentEntry::UpdateTotals()
{
    txtSubtotal->setText(QStringLiteral("0"));
    for (int r = 1; r < vsfgItems->Rows(); ++r) {
        const double extension = number(vsfgItems->TextMatrix(r, ColPrice)) * number(vsfgItems->TextMatrix(r, ColThisShipment));
        vsfgItems->setTextMatrix(r, ColExt, text::plainNumber(extension));
        txtSubtotal->setText(text::plainNumber(number(txtSubtotal->text()) + extension));
    }
    const double subtotal = number(txtSubtotal->text());
    txtTax->setText(chkTaxable->isChecked() ? text::plainNumber(text::roundHalfEven(subtotal * MainMod::g_TaxRate, 2))
                                            : QStringLiteral("0"));
    if (txtFreight->text().isEmpty())
        txtFreight->setText(QStringLiteral("0"));
    if (txtMisc->text().isEmpty())
        txtMisc->setText(QStringLiteral("0"));
    txtTotal->setText(text::plainNumber(number(txtTax->text()) + number(txtFreight->text()) +
                                         number(txtMisc->text()) + subtotal));
    txtSubtotal->setText(text::formatNumber(subtotal, text::formats::Amount));
}

// ---- Field handlers ----

void frmShipmentEntry::txtCharge_LostFocus(toolkit::FormattedEdit* box)
{
    if (text::readsAsNumber(box->text())) {
        UpdateTotals();
        return;
    }
    box->setText(QStringLiteral("0"));
    toolkit::MsgBox(QStringLiteral("You can only enter currency amounts in this field."), kInvalidEntry);
}

void frmShipmentEntry::txtMemo_LostFocus()
{
    if (txtMemo->text().size() <= 250)
        return;
    toolkit::MsgBox(QStringLiteral("This field can only be up to 250 characters."), QStringLiteral("Too Much Data"));
    txtMemo->setFocus();
}

bool frmShipmentEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == txtFreight || watched == txtMisc)
                toolkit::RunGuarded([this, watched] { txtCharge_LostFocus(static_cast<toolkit::FormattedEdit*>(watched)); });
            else if (watched == txtMemo)
                txtMemo_LostFocus();
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

// ---- Save, Delete, Exit ----

void frmShipmentEntry::btnSave_Click()
{
    if (vsfgItems->Rows() < 2 || cmbOrder->Text().isEmpty() || cmbTerms->Text().isEmpty() ||
        cmbShipMethod->Text().isEmpty() || cmbCustomer->Text().isEmpty()) {
        toolkit::MsgBox(QStringLiteral("Customer, Order, Ship Method, Terms, and Shipment Quantities are required."),
                      QStringLiteral("Unable to Save"));
        return;
    }
    // The amounts stored are those of the entries as they stand now.
    UpdateTotals();

    shipping::ShipmentEntry e;
    e.id = txtID->text().toLongLong();
    e.orderId = txtOrderID->text().toLongLong();
    e.revision = txtRevision->text();
    e.customerId = cmbCustomer->CurrentId();
    e.termsId = cmbTerms->CurrentId();
    e.shipDate = dtDate->date();
    e.shipMethod = cmbShipMethod->Text();
    e.shipTo = txtShipTo->text();
    e.shipToAddress1 = txtShipAddress1->text();
    e.shipToAddress2 = txtShipAddress2->text();
    e.shipToCity = txtShipCity->text();
    e.shipToState = cmbShipState->Text();
    e.shipToZip = txtShipZip->text();
    e.billTo = txtBillTo->text();
    e.billToAddress1 = txtBillAddress1->text();
    e.billToAddress2 = txtBillAddress2->text();
    e.billToCity = txtBillCity->text();
    e.billToState = cmbBillState->Text();
    e.billToZip = txtBillZip->text();
    e.trackNumber = txtTrackNumber->text();
    e.memo = txtMemo->text();
    e.freight = number(txtFreight->text());
    e.miscellaneous = number(txtMisc->text());
    e.tax = number(txtTax->text());
    e.subtotal = number(txtSubtotal->text());
    e.total = number(txtTotal->text());
    for (int r = 1; r < vsfgItems->Rows(); ++r)
        e.lines.append({qint64(number(vsfgItems->TextMatrix(r, ColRow))), number(vsfgItems->TextMatrix(r, ColThisShipment)),
                        vsfgItems->TextMatrix(r, ColItem), vsfgItems->TextMatrix(r, ColDescription),
                        vsfgItems->TextMatrix(r, ColPONumber), vsfgItems->TextMatrix(r, ColJobNumber)});
    if (!toolkit::CheckWidths(QStringLiteral("Shipment"), shipping::textValues(e), m_labels))
        return;
    // The lines first: the quantity check after an edit bounds a quantity from above only.
    for (const shipping::ShipmentLine& line : std::as_const(e.lines))
        if (!toolkit::CheckNumbers(QStringLiteral("ShipmentItems"), {{QStringLiteral("Qty"), line.qty}},
                                 {{QStringLiteral("Qty"), QStringLiteral("Line %1: This Shipment").arg(line.row)}}))
            return;
    if (!toolkit::CheckNumbers(QStringLiteral("Shipment"), shipping::numberValues(e), m_labels))
        return;
    e.loaded = m_loaded;

    shipping::SaveResult saved;
    {
        toolkit::Hourglass hourglass;
        saved = shipping::saveShipment(MainMod::g_Connection, e, MainMod::g_UserName);
    }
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
    txtID->setText(QString::number(saved.shipmentId));
    // The documents come after the commit: a printer failure is reported, the shipment stays
    // saved. Without a printer, one message names both.
    reports::PrintBatch printing;
    toolkit::RunGuarded([&saved] {
        Reports::PrintInvoice(QString::number(saved.invoiceId), false, MainMod::g_InvoicePrintQty);
        Reports::PrintPackingSlip(QString::number(saved.shipmentId), false, MainMod::g_PackingSlipPrintQty);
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

void frmShipmentEntry::btnExit_Click()
{
    Unload();
}
