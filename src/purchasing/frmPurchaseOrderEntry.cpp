#include "purchasing/frmPurchaseOrderEntry.h"

#include "db/Database.h"
#include "inventory/frmItemEntry.h"
#include "inventory/frmItemNavigator.h"
#include "parties/frmVendorEntry.h"
#include "purchasing/frmPurchaseOrderNavigator.h"
#include "reports/Documents.h"
#include "reports/ReportFrame.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hook.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"
#include "toolkit/TypeAhead.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace purchasing;

namespace {

const QString kAddNewVendor = QStringLiteral("(Add New Vendor)");
const QString kAddNewItem = QStringLiteral("(Add New Item)");
const QColor kShade(238, 238, 238);

const QStringList& gridHeaders()
{
    static const QStringList headers = {
        QStringLiteral("#"),          QStringLiteral("Item"),       QStringLiteral("Part No."),
        QStringLiteral("Qty"),        QStringLiteral("Received"),   QStringLiteral("Price Each"),
        QStringLiteral("Price Ext."), QStringLiteral("Cubes Each"), QStringLiteral("Cubes Ext."),
        QStringLiteral("Weight Each"), QStringLiteral("Weight Ext."), QStringLiteral("ID")};
    return headers;
}

toolkit::Hook<frmPurchaseOrderEntry::Opener> vendorOpener;

toolkit::Hook<frmPurchaseOrderEntry::Opener> itemOpener;

// A box or cell read as a number box is read: 0 when it holds no number.
double numberIn(const QString& text)
{
    return text::numberOrZero(text);
}

QString plain(double value)
{
    return text::plainNumber(value);
}

// Chooses the entry whose ID is given; an ID the list does not hold is added with its name,
// so that a stored choice is shown and saved as it is.
void chooseId(toolkit::IdCombo* list, const QString& idText, const QString& nameSql)
{
    int index = list->IndexOfIdText(idText);
    if (index < 0) {
        const QString name = db::toText(db::scalar(MainMod::g_Connection, nameSql, {idText.toLongLong()}));
        list->AddItem(name.isEmpty() ? idText : name, idText.toLongLong());
        index = list->ListCount() - 1;
    }
    list->setListIndex(index);
}

// Chooses the entry of that text; a text the list does not hold is added first.
void chooseText(toolkit::IdCombo* list, const QString& text)
{
    if (!list->selectText(text)) {
        list->AddItem(text);
        list->selectText(text);
    }
}

}  // namespace

frmPurchaseOrderEntry::Opener frmPurchaseOrderEntry::setVendorWindowOpener(Opener opener)
{
    return vendorOpener.set(std::move(opener));
}

frmPurchaseOrderEntry::Opener frmPurchaseOrderEntry::setItemWindowOpener(Opener opener)
{
    return itemOpener.set(std::move(opener));
}

void frmPurchaseOrderEntry::installVendorHandBack()
{
    frmVendorEntry::setPurchaseOrderHandBack(&frmPurchaseOrderEntry::HandBackVendor);
}

frmPurchaseOrderEntry::frmPurchaseOrderEntry()
{
    setWindowTitle(QStringLiteral("Purchase Order Entry/Receipt"));

    const auto named = [](QWidget* control, const char* name) { control->setObjectName(QLatin1String(name)); };
    const auto textBox = [this, &named](const char* name, int limit = 0) {
        auto* box = new QLineEdit(this);
        named(box, name);
        if (limit > 0)
            toolkit::setTypingLimit(box, limit);
        return box;
    };
    const auto hiddenBox = [this, &textBox](const char* name) {
        QLineEdit* box = textBox(name);
        box->setVisible(false);
        return box;
    };
    const auto moneyBox = [this, &named](const char* name, bool readOnly) {
        auto* box = new toolkit::FormattedEdit(text::formats::Money, this);
        named(box, name);
        box->setReadOnly(readOnly);
        return box;
    };
    const auto list = [this, &named](const char* name) {
        auto* combo = new toolkit::IdCombo(this);
        named(combo, name);
        return combo;
    };
    const auto button = [this](const char* caption, const char* name) {
        return toolkit::commandButton(this, caption, name);
    };
    const auto datePicker = [this](const char* name) { return toolkit::newDatePicker(this, name); };
    const auto label = [this](const QString& caption) { return new QLabel(caption, this); };

    // ---- Header ----
    cmbVendor = list("cmbVendor");
    txtPONumber = textBox("txtPONumber");
    txtPONumber->setEnabled(false);
    dtPODate = datePicker("dtPODate");
    lblStatus = new QLabel(this);
    named(lblStatus, "lblStatus");
    lblStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblStatus->setMinimumWidth(toolkit::twipsToPixelsX(1200));
    dtShipDate = datePicker("dtShipDate");
    txtETA = textBox("txtETA", 50);
    txtTrackNumber = textBox("txtTrackNumber", 20);
    btnLoadBC = button("Load BC", "btnLoadBC");

    // ---- Ship-to ----
    cmbLocation = list("cmbLocation");
    txtAddress1 = textBox("txtAddress1", 50);
    txtAddress2 = textBox("txtAddress2", 50);
    txtCity = textBox("txtCity", 50);
    cmbState = list("cmbState");
    txtZip = textBox("txtZip", 50);

    txtOrgPO = hiddenBox("txtOrgPO");
    txtOriginalLocationID = hiddenBox("txtOriginalLocationID");
    txtOriginalLocation = hiddenBox("txtOriginalLocation");

    // ---- Line editor ----
    lblItem = new QLabel(this);
    named(lblItem, "lblItem");
    lblItem->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblItem->setAlignment(Qt::AlignCenter);
    lblItem->setMinimumWidth(toolkit::twipsToPixelsX(500));
    cmbItem = list("cmbItem");
    cmbItem->setMinimumWidth(toolkit::twipsToPixelsX(3600));
    cmbKit = list("cmbKit");
    txtQty = textBox("txtQty");
    txtQty->setText(QStringLiteral("0"));
    txtPriceEach = moneyBox("txtPriceEach", false);
    lblPriceExt = moneyBox("lblPriceExt", true);
    lblCubesExt = hiddenBox("lblCubesExt");
    lblWeightExt = hiddenBox("lblWeightExt");
    txtItemID = hiddenBox("txtItemID");
    txtVendorPartNumber = hiddenBox("txtVendorPartNumber");
    txtCubesEach = hiddenBox("txtCubesEach");
    txtWeightEach = hiddenBox("txtWeightEach");
    txtReceived = hiddenBox("txtReceived");
    for (QLineEdit* box : {txtItemID, txtVendorPartNumber, txtCubesEach, txtWeightEach, txtReceived})
        box->setText(QStringLiteral("0"));
    btnInsert = button("Insert", "btnInsert");
    btnRemove = button("Remove", "btnRemove");
    btnClear = button("Clear", "btnClear");

    vsfgItems = new grid::FlexGrid(this);
    named(vsfgItems, "vsfgItems");
    vsfgItems->setEditable(true);
    vsfgItems->setMinimumSize(toolkit::twipsToPixelsX(10500), toolkit::twipsToPixelsY(3600));
    vsfgCopy = new grid::FlexGrid(this);
    named(vsfgCopy, "vsfgCopy");
    vsfgDeleteItems = new grid::FlexGrid(this);
    named(vsfgDeleteItems, "vsfgDeleteItems");
    for (grid::FlexGrid* hidden : {vsfgCopy, vsfgDeleteItems}) {
        hidden->setFixedRows(0);
        hidden->setRows(0);
        hidden->setCols(ColumnCount);
        hidden->setVisible(false);
    }

    // ---- Totals, memo, buttons ----
    txtTotalCubes = textBox("txtTotalCubes");
    txtTotalCubes->setReadOnly(true);
    txtTotalWeight = textBox("txtTotalWeight");
    txtTotalWeight->setReadOnly(true);
    lblSubTotal = moneyBox("lblSubTotal", true);
    txtFreight = moneyBox("txtFreight", false);
    txtMisc = moneyBox("txtMisc", false);
    lblTotal = moneyBox("lblTotal", true);
    txtMemo = textBox("txtMemo", 200);
    btnClose = button("Close PO", "btnClose");
    btnOpenOrder = button("Open PO", "btnOpenOrder");
    btnVoidOrder = button("Void PO", "btnVoidOrder");
    btnReceive = button("Receive All", "btnReceive");
    btnSave = button("Save and Close", "btnSave");
    btnExit = button("Exit", "btnExit");

    // ---- Layout ----
    auto* details = new QGroupBox(QStringLiteral("PO Details"), this);
    auto* dg = new QGridLayout(details);
    dg->addWidget(label(QStringLiteral("Vendor")), 0, 0);
    dg->addWidget(cmbVendor, 0, 1, 1, 3);
    dg->addWidget(label(QStringLiteral("PO #")), 1, 0);
    dg->addWidget(txtPONumber, 1, 1);
    dg->addWidget(label(QStringLiteral("Status")), 1, 2);
    dg->addWidget(lblStatus, 1, 3);
    dg->addWidget(label(QStringLiteral("PO Date")), 2, 0);
    dg->addWidget(dtPODate, 2, 1);
    dg->addWidget(label(QStringLiteral("Ship Date")), 2, 2);
    dg->addWidget(dtShipDate, 2, 3);
    dg->addWidget(label(QStringLiteral("ETA")), 3, 0);
    dg->addWidget(txtETA, 3, 1);
    dg->addWidget(label(QStringLiteral("Track #")), 3, 2);
    dg->addWidget(txtTrackNumber, 3, 3);
    dg->addWidget(btnLoadBC, 4, 3);
    cmbVendor->setMinimumWidth(toolkit::twipsToPixelsX(3600));

    auto* shipTo = new QGroupBox(QStringLiteral("Ship Address"), this);
    auto* sg = new QGridLayout(shipTo);
    sg->addWidget(label(QStringLiteral("Ship To")), 0, 0);
    sg->addWidget(cmbLocation, 0, 1, 1, 2);
    sg->addWidget(label(QStringLiteral("Address 1")), 1, 0);
    sg->addWidget(txtAddress1, 1, 1, 1, 2);
    sg->addWidget(label(QStringLiteral("Address 2")), 2, 0);
    sg->addWidget(txtAddress2, 2, 1, 1, 2);
    sg->addWidget(label(QStringLiteral("City")), 3, 0);
    sg->addWidget(txtCity, 3, 1, 1, 2);
    sg->addWidget(label(QStringLiteral("State/Zip")), 4, 0);
    sg->addWidget(cmbState, 4, 1);
    sg->addWidget(txtZip, 4, 2);
    cmbLocation->setMinimumWidth(toolkit::twipsToPixelsX(3000));

    auto* top = new QHBoxLayout;
    top->addWidget(details);
    top->addWidget(shipTo);

    auto* lines = new QGroupBox(this);
    auto* lg = new QGridLayout(lines);
    lg->addWidget(label(QStringLiteral("Item")), 0, 0, Qt::AlignHCenter);
    lg->addWidget(label(QStringLiteral("Item Name / Kit Name")), 0, 1);
    lg->addWidget(label(QStringLiteral("Qty")), 0, 2);
    lg->addWidget(label(QStringLiteral("Price Each")), 0, 3);
    lg->addWidget(label(QStringLiteral("Price Ext")), 0, 4);
    lg->addWidget(lblItem, 1, 0);
    lg->addWidget(cmbItem, 1, 1);
    lg->addWidget(txtQty, 1, 2);
    lg->addWidget(txtPriceEach, 1, 3);
    lg->addWidget(lblPriceExt, 1, 4);
    lg->addWidget(btnInsert, 1, 5);
    lg->addWidget(btnRemove, 1, 6);
    lg->addWidget(btnClear, 1, 7);
    lg->addWidget(cmbKit, 2, 1);
    lg->addWidget(vsfgItems, 3, 0, 1, 8);

    auto* totals = new QGridLayout;
    const QList<QPair<QString, QWidget*>> totalBoxes = {
        {QStringLiteral("Total Cubes"), txtTotalCubes}, {QStringLiteral("Total Weight"), txtTotalWeight},
        {QStringLiteral("Subtotal"), lblSubTotal},      {QStringLiteral("Freight"), txtFreight},
        {QStringLiteral("Miscellaneous"), txtMisc},     {QStringLiteral("Total"), lblTotal}};
    for (int i = 0; i < totalBoxes.size(); ++i) {
        totals->addWidget(label(totalBoxes[i].first), 0, i);
        totals->addWidget(totalBoxes[i].second, 1, i);
    }
    auto* memo = new QHBoxLayout;
    memo->addWidget(label(QStringLiteral("Memo")));
    memo->addWidget(txtMemo, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnClose, btnOpenOrder, btnVoidOrder, btnReceive, btnSave, btnExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lines);
    layout->addLayout(totals);
    layout->addLayout(memo);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_labels = {{QStringLiteral("ETA"), QStringLiteral("ETA")},
                {QStringLiteral("TrackNumber"), QStringLiteral("Track #")},
                {QStringLiteral("ShipToAddress1"), QStringLiteral("Address 1")},
                {QStringLiteral("ShipToAddress2"), QStringLiteral("Address 2")},
                {QStringLiteral("ShipToCity"), QStringLiteral("City")},
                {QStringLiteral("ShipToState"), QStringLiteral("State")},
                {QStringLiteral("ShipToZip"), QStringLiteral("Zip")},
                {QStringLiteral("Memo"), QStringLiteral("Memo")},
                {QStringLiteral("Freight"), QStringLiteral("Freight")},
                {QStringLiteral("Misc"), QStringLiteral("Miscellaneous")},
                {QStringLiteral("SubTotal"), QStringLiteral("Subtotal")},
                {QStringLiteral("Total"), QStringLiteral("Total")},
                {QStringLiteral("TotalCubes"), QStringLiteral("Total Cubes")},
                {QStringLiteral("TotalWeight"), QStringLiteral("Total Weight")}};

    toolkit::setTabOrder({cmbVendor, dtPODate, dtShipDate, txtETA, txtTrackNumber, btnLoadBC, cmbLocation, txtAddress1,
                        txtAddress2, txtCity, cmbState, txtZip, cmbItem, cmbKit, txtQty, txtPriceEach, btnInsert,
                        btnRemove, btnClear, vsfgItems, txtFreight, txtMisc, txtMemo, btnClose, btnOpenOrder,
                        btnVoidOrder, btnReceive, btnSave, btnExit});

    // ---- Events ----
    for (QLineEdit* box : {txtAddress1, txtAddress2, txtCity, txtZip, txtQty,
                           static_cast<QLineEdit*>(txtPriceEach), static_cast<QLineEdit*>(txtFreight)})
        toolkit::setSelectAllOnFocus(box);
    for (QWidget* watched : std::initializer_list<QWidget*> {cmbItem, txtQty, txtPriceEach, txtFreight, txtMisc})
        watched->installEventFilter(this);
    for (toolkit::IdCombo* combo : {cmbVendor, cmbItem, cmbLocation, cmbState})
        MainMod::attachTypeAhead(combo);
    connect(cmbVendor, &toolkit::IdCombo::Click, this, toolkit::guarded(this, &frmPurchaseOrderEntry::cmbVendor_Click));
    connect(cmbItem, &toolkit::IdCombo::Click, this, toolkit::guarded(this, &frmPurchaseOrderEntry::cmbItem_Click));
    connect(cmbLocation, &toolkit::IdCombo::Click, this, toolkit::guarded(this, &frmPurchaseOrderEntry::cmbLocation_Click));
    connect(txtQty, &QLineEdit::textChanged, this, [this] { txtQty_Change(); });
    connect(vsfgItems, &grid::FlexGrid::AfterRowColChange, this, [this](int, int, int newRow, int) {
        if (!m_quietRows)
            toolkit::RunGuarded([this, newRow] { vsfgItems_AfterRowColChange(newRow); });
    });
    connect(vsfgItems, &grid::FlexGrid::BeforeEdit, this,
            [this](int row, int col, bool& cancel) { vsfgItems_BeforeEdit(row, col, cancel); });
    connect(vsfgItems, &grid::FlexGrid::AfterEdit, this, [this](int row, int col) { vsfgItems_AfterEdit(row, col); });
    toolkit::onClicks(this, {{btnInsert, &frmPurchaseOrderEntry::btnInsert_Click},   {btnRemove, &frmPurchaseOrderEntry::btnRemove_Click},
                           {btnClear, &frmPurchaseOrderEntry::btnClear_Click},     {btnLoadBC, &frmPurchaseOrderEntry::btnLoadBC_Click},
                           {btnReceive, &frmPurchaseOrderEntry::btnReceive_Click}, {btnClose, &frmPurchaseOrderEntry::btnClose_Click},
                           {btnVoidOrder, &frmPurchaseOrderEntry::btnVoidOrder_Click},
                           {btnOpenOrder, &frmPurchaseOrderEntry::btnOpenOrder_Click},
                           {btnSave, &frmPurchaseOrderEntry::btnSave_Click},       {btnExit, &frmPurchaseOrderEntry::btnExit_Click}});
}

// ---- Opening and closing ----

void frmPurchaseOrderEntry::Form_Load()
{
    moveToTopLeft();
    toolkit::RunGuarded([this] {
        toolkit::Hourglass hourglass;
        cmbItem->setEnabled(false);
        BindVendors();
        toolkit::fillList(cmbLocation, locationList(MainMod::g_Connection));
        toolkit::fillList(cmbState, stateList(MainMod::g_Connection));
        dtPODate->setDate(QDate::currentDate());
        dtShipDate->setDate(QDate::currentDate());
        for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtTotalCubes, txtTotalWeight, txtMisc, txtFreight,
                                                                 lblSubTotal, lblTotal})
            box->setText(QStringLiteral("0"));
        lblStatus->clear();
        RefreshGrid();
    });
    setFixedBorder();
    moveToTopLeft();
}

void frmPurchaseOrderEntry::Form_Unload()
{
    if (MainMod::g_PONavigatorOpen)
        if (auto* navigator = toolkit::findWindow<frmPurchaseOrderNavigator>())
            toolkit::RunGuarded([navigator] { navigator->UpdateGrids(); });
    MainMod::g_POCopyMode = false;
}

frmPurchaseOrderEntry* frmPurchaseOrderEntry::OpenInFreshWindow(qint64 po, bool copy)
{
    if (auto* open = toolkit::findWindow<frmPurchaseOrderEntry>())
        open->Unload();
    MainMod::g_POCopyMode = copy;
    auto* w = toolkit::openWindow<frmPurchaseOrderEntry>();
    toolkit::RunGuarded([w, po] { w->OpenPurchaseOrder(po); });
    return w;
}

void frmPurchaseOrderEntry::HandBackVendor(const QString& savedName)
{
    auto* w = toolkit::openWindow<frmPurchaseOrderEntry>();
    w->BindVendors();
    w->cmbVendor->selectText(savedName);
}

// ---- The grids ----

QList<Line> frmPurchaseOrderEntry::gridLines(const grid::FlexGrid* grid, int firstRow) const
{
    QList<Line> lines;
    for (int r = firstRow; r < grid->Rows(); ++r) {
        Line line;
        for (int c = 0; c < ColumnCount; ++c)
            line << grid->TextMatrix(r, c);
        lines << line;
    }
    return lines;
}

void frmPurchaseOrderEntry::appendLine(grid::FlexGrid* grid, const Line& line)
{
    grid->AddItem(line);
}

void frmPurchaseOrderEntry::markReceivedColumn()
{
    if (vsfgItems->Rows() > 1)
        vsfgItems->setCellBackColor(1, ColReceived, vsfgItems->Rows() - 1, ColReceived, kShade);
}

void frmPurchaseOrderEntry::RefreshGrid()
{
    m_quietRows = true;
    QList<QStringList> rows;
    if (!txtPONumber->text().isEmpty())
        for (const Line& line : readLines(MainMod::g_Connection, txtPONumber->text().toLongLong()))
            rows << line;
    vsfgItems->FillList(gridHeaders(), rows,
                        {{ColPriceEach, text::formats::GridMoney}, {ColPriceExt, text::formats::GridMoney}});
    vsfgItems->setColHidden(ColItemID, true);
    markReceivedColumn();
    m_quietRows = false;
}

void frmPurchaseOrderEntry::LoadOriginalItems()
{
    vsfgDeleteItems->setRows(0);
    vsfgDeleteItems->setCols(ColumnCount);
    vsfgCopy->setRows(0);
    vsfgCopy->setCols(ColumnCount);
    if (!txtPONumber->text().isEmpty())
        for (const Line& line : readLines(MainMod::g_Connection, txtPONumber->text().toLongLong()))
            appendLine(vsfgCopy, line);
}

// ---- Lists ----

void frmPurchaseOrderEntry::BindVendors()
{
    cmbVendor->Clear();
    if (MainMod::HasPermission(QStringLiteral("Vendor Entry")))
        cmbVendor->AddItem(kAddNewVendor);
    for (const toolkit::ListEntry& e : vendorList(MainMod::g_Connection))
        cmbVendor->AddItem(e.text, e.id);
}

void frmPurchaseOrderEntry::BindItems()
{
    cmbItem->Clear();
    if (MainMod::HasPermission(QStringLiteral("Item Entry")))
        cmbItem->AddItem(kAddNewItem);
    for (const toolkit::ListEntry& e : vendorItems(MainMod::g_Connection, cmbVendor->CurrentId()))
        cmbItem->AddItem(e.text, e.id);
}

void frmPurchaseOrderEntry::BindKits()
{
    toolkit::fillList(cmbKit, kitList(MainMod::g_Connection));
}

void frmPurchaseOrderEntry::cmbVendor_Click()
{
    if (cmbVendor->CurrentIdText().isEmpty()) {
        if (cmbVendor->Text() == kAddNewVendor) {
            MainMod::g_AddingVendorFromPO = true;
            installVendorHandBack();
            if (vendorOpener)
                vendorOpener();
            else
                toolkit::openWindow<frmVendorEntry>();
        }
        return;
    }
    if (!m_voidView) {
        cmbItem->setEnabled(true);
        vsfgItems->setEnabled(true);
    }
    ClearForm();
    BindItems();
    BindKits();
}

void frmPurchaseOrderEntry::ClearForm()
{
    txtAddress1->clear();
    txtAddress2->clear();
    txtCity->clear();
    cmbState->setListIndex(-1);
    txtZip->clear();
    cmbItem->Clear();
    lblItem->clear();
    txtQty->setText(QStringLiteral("0"));
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtPriceEach, lblPriceExt, lblCubesExt, lblWeightExt})
        box->clear();
    dtPODate->setDate(QDate::currentDate());
    dtShipDate->setDate(QDate::currentDate());
    txtETA->clear();
    lblStatus->clear();
    txtMemo->clear();
    txtTrackNumber->clear();
    txtOriginalLocation->clear();
    ClearLineItem();
}

void frmPurchaseOrderEntry::ClearLineItem()
{
    lblItem->clear();
    cmbItem->setListIndex(-1);
    txtQty->setText(QStringLiteral("0"));
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtPriceEach, lblPriceExt, lblCubesExt, lblWeightExt,
                                                             txtCubesEach, txtWeightEach, txtVendorPartNumber, txtReceived})
        box->clear();
}

void frmPurchaseOrderEntry::cmbItem_Click()
{
    txtQty->setText(QStringLiteral("0"));
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtPriceEach, lblPriceExt, lblCubesExt, lblWeightExt,
                                                             txtCubesEach, txtWeightEach, txtVendorPartNumber, txtReceived})
        box->clear();
    if (cmbItem->CurrentIdText().isEmpty() && cmbItem->Text() == kAddNewItem) {
        if (itemOpener)
            itemOpener();
        else
            toolkit::openWindow<frmItemEntry>();
    }
}

void frmPurchaseOrderEntry::cmbItem_LostFocus()
{
    if (cmbItem->Text() == kAddNewItem && cmbItem->CurrentIdText().isEmpty())
        return;
    toolkit::Hourglass hourglass;
    if (!lblItem->text().isEmpty() || cmbVendor->Text().isEmpty() || cmbItem->Text().isEmpty())
        return;
    const std::optional<ItemFill> fill = itemFill(MainMod::g_Connection, cmbItem->CurrentId(), cmbVendor->CurrentId());
    if (!fill)
        return;
    txtPriceEach->setText(fill->cost);
    txtQty->setText(QStringLiteral("0"));
    lblPriceExt->setText(QStringLiteral("0"));
    lblCubesExt->setText(QStringLiteral("0"));
    lblWeightExt->setText(QStringLiteral("0"));
    txtCubesEach->setText(fill->cubes);
    txtWeightEach->setText(fill->weight);
    txtVendorPartNumber->setText(fill->partNumber);
    txtItemID->setText(cmbItem->CurrentIdText());
}

void frmPurchaseOrderEntry::cmbLocation_Click()
{
    if (m_restoringLocation)
        return;
    if (!txtPONumber->text().isEmpty() && vsfgItems->Rows() > 1 && cmbLocation->Text() != txtOriginalLocation->text()) {
        const toolkit::Answer answer = toolkit::MsgBox(
            QStringLiteral("Changing the location will effect all items on order and received for the previous "
                           "location.  Are you sure you want to change the location?"),
            QStringLiteral("Confirm Location Change"), toolkit::Buttons::YesNo);
        if (answer != toolkit::Answer::Yes) {
            // The location the order holds is chosen again; its address stays as shown.
            m_restoringLocation = true;
            cmbLocation->setListIndex(cmbLocation->IndexOfIdText(txtOriginalLocationID->text()));
            m_restoringLocation = false;
            return;
        }
    }
    ClearShipTo();
    LoadLocationAddress();
}

void frmPurchaseOrderEntry::ClearShipTo()
{
    txtAddress1->clear();
    txtAddress2->clear();
    txtCity->clear();
    txtZip->clear();
    cmbState->setListIndex(-1);
}

void frmPurchaseOrderEntry::LoadLocationAddress()
{
    const std::optional<LocationAddress> a = locationAddress(MainMod::g_Connection, cmbLocation->CurrentId());
    if (!a)
        return;
    for (const auto& [box, text] : {std::pair {txtAddress1, a->address1}, std::pair {txtAddress2, a->address2},
                                    std::pair {txtCity, a->city}, std::pair {txtZip, a->zip}})
        if (!text.isEmpty())
            box->setText(text);
    if (!a->state.isEmpty())
        chooseText(cmbState, a->state);
}

// ---- Opening a stored order ----

void frmPurchaseOrderEntry::setVoidView()
{
    m_voidView = true;
    for (QWidget* control : std::initializer_list<QWidget*> {
             cmbVendor, txtPONumber, dtPODate, dtShipDate, txtETA, cmbLocation, txtAddress1, txtAddress2, txtCity,
             cmbState, txtZip, txtQty, txtPriceEach, btnInsert, btnRemove, btnClear, txtFreight, txtMisc, btnClose,
             btnOpenOrder, btnVoidOrder, btnSave, vsfgItems, btnReceive, cmbItem, btnLoadBC})
        control->setEnabled(false);
}

void frmPurchaseOrderEntry::OpenPurchaseOrder(qint64 po)
{
    // The stamp first: a save landing between it and the reads below is refused, not lost.
    const toolkit::DocumentStamp stamp = toolkit::DocumentStamp::ofPurchaseOrder(MainMod::g_Connection, po);
    const std::optional<StoredHeader> h = readHeader(MainMod::g_Connection, po);
    if (!h)
        return;
    m_loaded = MainMod::g_POCopyMode ? toolkit::DocumentStamp() : stamp;
    toolkit::Hourglass hourglass;
    if (h->status == StatusVoid)
        setVoidView();
    if (!h->vendorId.isEmpty())
        chooseId(cmbVendor, h->vendorId, QStringLiteral("SELECT Name FROM Vendor WHERE ID = ?"));
    if (!h->id.isEmpty()) {
        txtPONumber->setText(h->id);
        txtOrgPO->setText(h->id);
    }
    if (h->poDate.isValid())
        dtPODate->setDate(h->poDate);
    if (h->shipDate.isValid())
        dtShipDate->setDate(h->shipDate);
    if (!h->eta.isEmpty())
        txtETA->setText(h->eta);
    lblStatus->setText(h->status.isEmpty() ? StatusOpen : h->status);
    if (!h->locationId.isEmpty()) {
        txtOriginalLocationID->setText(h->locationId);
        chooseId(cmbLocation, h->locationId, QStringLiteral("SELECT Name FROM Location WHERE ID = ?"));
        txtOriginalLocation->setText(cmbLocation->Text());
    }
    for (const auto& [box, text] : {std::pair {txtAddress1, h->address1}, std::pair {txtAddress2, h->address2},
                                    std::pair {txtCity, h->city}, std::pair {txtZip, h->zip}})
        if (!text.isEmpty())
            box->setText(text);
    if (!h->state.isEmpty())
        chooseText(cmbState, h->state);
    if (!h->memo.isEmpty())
        txtMemo->setText(h->memo);
    if (!h->trackNumber.isEmpty())
        txtTrackNumber->setText(h->trackNumber);
    txtFreight->setText(h->freight.isEmpty() ? QStringLiteral("0") : h->freight);
    txtMisc->setText(h->misc.isEmpty() ? QStringLiteral("0") : h->misc);
    cmbVendor->setEnabled(false);
    RefreshGrid();
    if (MainMod::g_POCopyMode) {
        txtPONumber->clear();
        txtOrgPO->clear();
        dtPODate->setDate(QDate::currentDate());
        dtShipDate->setDate(QDate::currentDate());
        txtETA->clear();
        txtTrackNumber->clear();
        lblStatus->setText(StatusOpen);
        for (int r = 1; r < vsfgItems->Rows(); ++r)
            vsfgItems->setTextMatrix(r, ColReceived, QStringLiteral("0"));
        vsfgCopy->setRows(0);
        vsfgDeleteItems->setRows(0);
    } else {
        dtPODate->setEnabled(false);
        dtShipDate->setEnabled(false);
        LoadOriginalItems();
    }
    UpdateTotals();
}

// ---- Line editing ----

void frmPurchaseOrderEntry::btnInsert_Click()
{
    if (lblStatus->text() == StatusClosed)
        ReopenOrder();
    const QString status = lblStatus->text();
    if (!status.isEmpty() && status != StatusOpen)
        return;
    normaliseEditorNumber(txtQty);
    normaliseEditorNumber(txtPriceEach);
    const QString qty = txtQty->text();
    const QString price = txtPriceEach->text();
    const bool itemLine = !cmbItem->Text().isEmpty() && !qty.isEmpty() && !price.isEmpty() &&
                          text::readsAsNumber(qty) && text::readsAsNumber(price);
    if (!itemLine)
        ExpandKit();
    else if (cmbItem->CurrentIdText().isEmpty())
        toolkit::MsgBox(QStringLiteral("You must enter Item, Quantity, and Price before saving."),
                      QStringLiteral("Not Enough Information"));
    else if (lblItem->text().isEmpty())
        AddLine();
    else
        UpdateLine();
    cmbItem->setFocus();
}

void frmPurchaseOrderEntry::AddLine()
{
    const QString item = cmbItem->Text();
    for (int r = 1; r < vsfgItems->Rows(); ++r)
        if (vsfgItems->TextMatrix(r, ColItem) == item) {
            toolkit::MsgBox(QStringLiteral("This item already exists.  Please select the item to update its quantities."),
                          QStringLiteral("Item Already Exists"));
            return;
        }
    const int last = vsfgItems->Rows() - 1;
    const QString number = last < 1 ? QStringLiteral("1") : plain(numberIn(vsfgItems->TextMatrix(last, ColRow)) + 1);
    m_quietRows = true;
    appendLine(vsfgItems, {number, item, txtVendorPartNumber->text(), txtQty->text(), QStringLiteral("0"),
                           txtPriceEach->text(), lblPriceExt->text(), txtCubesEach->text(), lblCubesExt->text(),
                           txtWeightEach->text(), lblWeightExt->text(), cmbItem->CurrentIdText()});
    m_quietRows = false;
    vsfgItems->AutoSize();
    markReceivedColumn();
    ClearLineItem();
    UpdateTotals();
}

void frmPurchaseOrderEntry::UpdateLine()
{
    const int r = static_cast<int>(numberIn(lblItem->text()));
    if (r < 1 || r >= vsfgItems->Rows())
        return;
    const QString title = QStringLiteral("Cannot Change Item");
    if (cmbItem->Text() == vsfgItems->TextMatrix(r, ColItem) && txtQty->text() == vsfgItems->TextMatrix(r, ColQty) &&
        txtPriceEach->text() == vsfgItems->TextMatrix(r, ColPriceEach)) {
        toolkit::MsgBox(QStringLiteral("Line Item data has not changed."), title);
        return;
    }
    if (cmbItem->Text() != vsfgItems->TextMatrix(r, ColItem)) {
        toolkit::MsgBox(QStringLiteral("You cannot change the item."), title);
        return;
    }
    if (numberIn(txtQty->text()) < numberIn(vsfgItems->TextMatrix(r, ColReceived))) {
        toolkit::MsgBox(QStringLiteral("Quantity ordered can't be less than quantity received."), title);
        return;
    }
    lblStatus->setText(StatusOpen);
    // The line keeps the received quantity the grid holds now: a receipt typed into its cell,
    // Receive All or merged scans since the line was loaded are not undone by the update.
    txtReceived->setText(vsfgItems->TextMatrix(r, ColReceived));
    const QStringList cells = {lblItem->text(),      cmbItem->Text(),      txtVendorPartNumber->text(),
                               txtQty->text(),       txtReceived->text(),  txtPriceEach->text(),
                               lblPriceExt->text(),  txtCubesEach->text(), lblCubesExt->text(),
                               txtWeightEach->text(), lblWeightExt->text(), txtItemID->text()};
    for (int c = 0; c < ColumnCount; ++c)
        vsfgItems->setTextMatrix(r, c, cells[c]);
    vsfgItems->AutoSize();
    ClearLineItem();
    UpdateTotals();
}

void frmPurchaseOrderEntry::ExpandKit()
{
    const QString qtyText = txtQty->text();
    if (cmbKit->Text().isEmpty() || qtyText.isEmpty() || !text::readsAsNumber(qtyText) || numberIn(qtyText) == 0) {
        toolkit::MsgBox(QStringLiteral("You must enter Item, Quantity, and Price before saving."),
                      QStringLiteral("Not Enough Information"));
        return;
    }
    const qint64 kitQty =
        static_cast<qint64>(std::llround(text::roundHalfEven(numberIn(qtyText), 0)));
    const QStringList names = kitItemNames(MainMod::g_Connection, cmbKit->Text(), cmbVendor->Text());
    if (!lblItem->text().isEmpty())
        ClearLineItem();
    for (const QString& name : names) {
        const int last = vsfgItems->Rows() - 1;
        if (last >= 1 && vsfgItems->TextMatrix(last, ColItem) == name) {
            vsfgItems->setTextMatrix(last, ColQty, plain(numberIn(vsfgItems->TextMatrix(last, ColQty)) + kitQty));
            recomputeLine(last);
            UpdateTotals();
            continue;
        }
        int index = -1;
        for (int i = 0; i < cmbItem->ListCount() && index < 0; ++i)
            if (cmbItem->List(i) == name && !cmbItem->IdTextAt(i).isEmpty())
                index = i;
        if (index < 0)
            continue;  // not offered for this vendor
        cmbItem->setListIndex(index);
        cmbItem_LostFocus();
        txtQty->setText(QString::number(kitQty));
        btnInsert_Click();
    }
    cmbKit->setListIndex(-1);
}

bool frmPurchaseOrderEntry::ReopenOrder()
{
    if (toolkit::MsgBox(QStringLiteral("Are you sure you want to open this purchase order?"),
                      QStringLiteral("Open Purchase Order Confirmations"), toolkit::Buttons::YesNo) != toolkit::Answer::Yes)
        return false;
    lblStatus->setText(StatusOpen);
    return true;
}

void frmPurchaseOrderEntry::btnRemove_Click()
{
    const int k = vsfgItems->Row();
    if (lblItem->text().isEmpty() || k < 1 || k >= vsfgItems->Rows())
        return;
    const bool stored = !txtPONumber->text().isEmpty() && k <= vsfgCopy->Rows();
    if (stored) {
        // A line with something received, or with receipts or scans recorded under its stored
        // number (received and taken back, or scanned and not yet loaded), stays: they name
        // the line by its number. The save checks again.
        const QString received = vsfgCopy->TextMatrix(k - 1, ColReceived);
        bool whole = false;
        const qint64 storedRow = vsfgCopy->TextMatrix(k - 1, ColRow).toLongLong(&whole);
        if (received.trimmed().isEmpty() || numberIn(received) != 0 ||
            (whole && firstLineWithReceipts(MainMod::g_Connection, txtPONumber->text().toLongLong(), {storedRow}) != 0)) {
            toolkit::MsgBox(QStringLiteral("One or more Receipts exists for this Order. The line item cannot be deleted."),
                          QStringLiteral("Cannot Delete Line Item"));
            return;
        }
    }
    if (toolkit::MsgBox(QStringLiteral("Are you sure you want to delete line item ") + lblItem->text() + QStringLiteral("?"),
                      QStringLiteral("Delete Confirmation"), toolkit::Buttons::YesNo) != toolkit::Answer::Yes)
        return;
    m_quietRows = true;
    if (stored) {
        // The hidden grids keep each stored line under its stored number, so that the save
        // moves the receipts and scans of the lines that follow to their new numbers.
        appendLine(vsfgDeleteItems, gridLines(vsfgCopy, k - 1).first());
        vsfgCopy->RemoveItem(k - 1);
    }
    for (int r = k; r < vsfgItems->Rows() - 1; ++r)
        for (int c = 1; c < ColumnCount; ++c)
            vsfgItems->setTextMatrix(r, c, vsfgItems->TextMatrix(r + 1, c));
    vsfgItems->RemoveItem(vsfgItems->Rows() - 1);
    m_quietRows = false;
    vsfgItems->AutoSize();
    ClearLineItem();
    cmbItem->setFocus();
    UpdateTotals();
}

void frmPurchaseOrderEntry::btnClear_Click()
{
    ClearLineItem();
}

void frmPurchaseOrderEntry::vsfgItems_AfterRowColChange(int newRow)
{
    if (newRow < 1 || newRow >= vsfgItems->Rows())
        return;
    lblItem->setText(vsfgItems->TextMatrix(newRow, ColRow));
    const QString item = vsfgItems->TextMatrix(newRow, ColItem);
    bool listed = false;
    for (int i = 0; i < cmbItem->ListCount() && !listed; ++i)
        listed = cmbItem->List(i) == item && !cmbItem->IdTextAt(i).isEmpty();
    if (!listed) {
        bool whole = false;
        const qint64 id = vsfgItems->TextMatrix(newRow, ColItemID).toLongLong(&whole);
        cmbItem->AddItem(item, whole ? QVariant(id) : QVariant());
    }
    cmbItem->selectText(item);
    const QList<QPair<QLineEdit*, int>> boxes = {
        {txtVendorPartNumber, ColPartNo}, {txtQty, ColQty},           {txtReceived, ColReceived},
        {txtPriceEach, ColPriceEach},     {lblPriceExt, ColPriceExt}, {txtCubesEach, ColCubesEach},
        {lblCubesExt, ColCubesExt},       {txtWeightEach, ColWeightEach}, {lblWeightExt, ColWeightExt},
        {txtItemID, ColItemID}};
    for (const auto& [box, col] : boxes)
        box->setText(vsfgItems->TextMatrix(newRow, col));
}

void frmPurchaseOrderEntry::vsfgItems_BeforeEdit(int, int col, bool& cancel)
{
    const QString status = lblStatus->text();
    cancel = !(col == ColReceived && (status.isEmpty() || status == StatusOpen));
}

void frmPurchaseOrderEntry::vsfgItems_AfterEdit(int row, int col)
{
    if (col != ColReceived || row < 1)
        return;
    const auto typed = text::readNumber(vsfgItems->TextMatrix(row, ColReceived));
    vsfgItems->setTextMatrix(row, ColReceived, typed ? plain(*typed) : QStringLiteral("0"));
    if (numberIn(vsfgItems->TextMatrix(row, ColQty)) < numberIn(vsfgItems->TextMatrix(row, ColReceived))) {
        const toolkit::Answer answer = toolkit::MsgBox(
            QStringLiteral("Qty received is greater than qty ordered.  Would you like to adjust the qty ordered to "
                           "match the qty received?"),
            QStringLiteral("Excess Quantity Received"), toolkit::Buttons::YesNo);
        if (answer == toolkit::Answer::Yes)
            vsfgItems->setTextMatrix(row, ColQty, vsfgItems->TextMatrix(row, ColReceived));
        else
            vsfgItems->setTextMatrix(row, ColReceived, vsfgItems->TextMatrix(row, ColQty));
    }
    recomputeLine(row);
    UpdateTotals();
}

void frmPurchaseOrderEntry::recomputeLine(int row)
{
    Line line = gridLines(vsfgItems, row).first();
    recomputeExtensions(line);
    for (int c : {ColPriceExt, ColCubesExt, ColWeightExt})
        vsfgItems->setTextMatrix(row, c, line[c]);
}

// ---- Totals and the editor's numbers ----

void frmPurchaseOrderEntry::UpdateTotals()
{
    const Totals t = computeTotals(gridLines(vsfgItems, 1), txtFreight->text(), txtMisc->text());
    txtTotalCubes->setText(t.cubes);
    txtTotalWeight->setText(t.weight);
    lblSubTotal->setText(t.subTotal);
    lblTotal->setText(t.total);
}

void frmPurchaseOrderEntry::txtQty_Change()
{
    if (txtQty->text().isEmpty()) {
        txtQty->setText(QStringLiteral("0"));
        return;  // the change of that text computes the extensions
    }
    const double qty = numberIn(txtQty->text());
    lblPriceExt->setText(plain(qty * numberIn(txtPriceEach->text())));
    lblCubesExt->setText(plain(qty * numberIn(txtCubesEach->text())));
    lblWeightExt->setText(plain(qty * numberIn(txtWeightEach->text())));
}

// A number typed with separators becomes plain number text, so that every later reading of
// it agrees; text that is no number stays for Insert to refuse.
void frmPurchaseOrderEntry::normaliseEditorNumber(QLineEdit* box)
{
    if (const auto n = text::readNumber(box->text())) {
        const QString text = plain(*n);
        if (text != box->text())
            box->setText(text);
    }
    if (box == txtPriceEach)
        lblPriceExt->setText(plain(numberIn(txtPriceEach->text()) * numberIn(txtQty->text())));
    else
        txtQty_Change();
}

// A charge becomes plain number text, 0 when it is no number; the totals follow.
void frmPurchaseOrderEntry::normaliseCharge(QLineEdit* box)
{
    const auto n = text::readNumber(box->text());
    box->setText(n ? plain(*n) : QStringLiteral("0"));
    UpdateTotals();
}

bool frmPurchaseOrderEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == cmbItem)
                toolkit::RunGuarded([this] { cmbItem_LostFocus(); });
            else if (watched == txtQty || watched == txtPriceEach)
                normaliseEditorNumber(static_cast<QLineEdit*>(watched));
            else if (watched == txtFreight || watched == txtMisc)
                normaliseCharge(static_cast<QLineEdit*>(watched));
        }
    }
    return toolkit::ChildWindow::eventFilter(watched, event);
}

// ---- Receiving ----

void frmPurchaseOrderEntry::btnReceive_Click()
{
    for (int r = 1; r < vsfgItems->Rows(); ++r)
        vsfgItems->setTextMatrix(r, ColReceived, vsfgItems->TextMatrix(r, ColQty));
}

void frmPurchaseOrderEntry::btnLoadBC_Click()
{
    if (txtPONumber->text().isEmpty()) {
        toolkit::MsgBox(QStringLiteral("You must load an existing Purchase Order before retrieving Barcode Scans."),
                      QStringLiteral("Invalid Selection"));
        return;
    }
    if (BCScansLoaded) {
        toolkit::MsgBox(QStringLiteral("The barcode scans of this Purchase Order are already loaded.  Save the Purchase "
                                     "Order before loading them again."),
                      QStringLiteral("Invalid Selection"));
        return;
    }
    LoadBCReceipts();
    BCScansLoaded = true;
}

void frmPurchaseOrderEntry::LoadBCReceipts()
{
    toolkit::Hourglass hourglass;
    m_scans = readScans(MainMod::g_Connection, txtPONumber->text().toLongLong());
    // A scan names its line by the number the line is stored with; the grid's row of that line
    // is its place among the stored lines (a line removed before it moves it up).
    QHash<QString, int> rowOfLine;
    for (int i = 0; i < vsfgCopy->Rows(); ++i)
        rowOfLine.insert(vsfgCopy->TextMatrix(i, ColRow), i + 1);
    for (const Scan& scan : std::as_const(m_scans)) {
        const QString lineText = text::valueText(scan.itemNumber);
        if (lineText.trimmed().isEmpty())
            continue;  // names no line
        const int row = rowOfLine.value(plain(text::roundHalfEven(numberIn(lineText), 0)), 0);
        if (row < 1 || row >= vsfgItems->Rows())
            continue;  // names no line of the grid
        if (text::valueText(scan.item) != vsfgItems->TextMatrix(row, ColItemID))
            continue;  // another item than the line's
        const double n = numberIn(vsfgItems->TextMatrix(row, ColReceived)) + numberIn(text::valueText(scan.received));
        const double o = numberIn(vsfgItems->TextMatrix(row, ColQty));
        if (n <= o) {
            vsfgItems->setTextMatrix(row, ColReceived, plain(n));
            continue;
        }
        const toolkit::Answer answer = toolkit::MsgBox(
            QStringLiteral("The qty received for Line ") + lineText +
                QStringLiteral(" will be greater than qty ordered. Would you like to increase the qty ordered to match?"),
            QStringLiteral("Quantity Mismatch"), toolkit::Buttons::YesNo);
        if (answer == toolkit::Answer::Yes) {
            vsfgItems->setTextMatrix(row, ColReceived, plain(n));
            vsfgItems->setTextMatrix(row, ColQty, vsfgItems->TextMatrix(row, ColReceived));
            recomputeLine(row);
            UpdateTotals();
        } else {
            vsfgItems->setTextMatrix(row, ColReceived, vsfgItems->TextMatrix(row, ColQty));
        }
    }
}

// ---- Status buttons ----

void frmPurchaseOrderEntry::btnClose_Click()
{
    if (toolkit::MsgBox(QStringLiteral("There are items that have been ordered but not received.  Do you want to set the "
                                     "quantity ordered to the quantity received and close the order?"),
                      QStringLiteral("Close Purchase Order Confirmation"), toolkit::Buttons::YesNo) != toolkit::Answer::Yes)
        return;
    lblStatus->setText(StatusClosed);
    for (int r = 1; r < vsfgItems->Rows(); ++r) {
        vsfgItems->setTextMatrix(r, ColQty, vsfgItems->TextMatrix(r, ColReceived));
        recomputeLine(r);
    }
    UpdateTotals();
    SavePurchaseOrder();
}

void frmPurchaseOrderEntry::btnVoidOrder_Click()
{
    if (txtPONumber->text().isEmpty()) {
        Unload();
        return;
    }
    if (toolkit::MsgBox(QStringLiteral("Are you sure you want to void this purchase order?"),
                      QStringLiteral("Void Purchase Order Confirmations"), toolkit::Buttons::YesNo) != toolkit::Answer::Yes) {
        toolkit::MsgBox(QStringLiteral("Purchase order was not voided. No changes have been made."),
                      QStringLiteral("No Changes Made"));
        return;
    }
    lblStatus->setText(StatusVoid);
    m_quietRows = true;
    vsfgItems->setRows(1);
    for (const Line& line : gridLines(vsfgCopy, 0))
        appendLine(vsfgItems, line);
    m_quietRows = false;
    UpdateTotals();
    SavePurchaseOrder();
}

void frmPurchaseOrderEntry::btnOpenOrder_Click()
{
    ReopenOrder();
}

void frmPurchaseOrderEntry::btnExit_Click()
{
    Unload();
}

void frmPurchaseOrderEntry::btnSave_Click()
{
    SavePurchaseOrder();
}

// ---- The save ----

bool frmPurchaseOrderEntry::SavePurchaseOrder()
{
    if (!toolkit::CheckPermission(QStringLiteral("Purchase Order Entry"), toolkit::Refusal::Save))
        return false;
    if (vsfgItems->Rows() < 2 || cmbLocation->Text().isEmpty() || cmbVendor->Text().isEmpty() ||
        cmbVendor->CurrentIdText().isEmpty() || cmbLocation->CurrentIdText().isEmpty()) {
        toolkit::MsgBox(QStringLiteral("Vendor Name, Location, and Line Items are required."),
                      QStringLiteral("Required Fields"));
        return false;
    }
    if (!toolkit::CheckWidths(QStringLiteral("PurchaseOrder"),
                            {{QStringLiteral("ETA"), txtETA->text()},
                             {QStringLiteral("TrackNumber"), txtTrackNumber->text()},
                             {QStringLiteral("ShipToAddress1"), txtAddress1->text()},
                             {QStringLiteral("ShipToAddress2"), txtAddress2->text()},
                             {QStringLiteral("ShipToCity"), txtCity->text()},
                             {QStringLiteral("ShipToState"), cmbState->Text()},
                             {QStringLiteral("ShipToZip"), txtZip->text()},
                             {QStringLiteral("Memo"), txtMemo->text()}},
                            m_labels))
        return false;
    // The numbers as the save will read them, before the landed cost question; the lines first,
    // since a line's price or quantity is what makes the totals too large.
    for (const Line& line : gridLines(vsfgItems, 1)) {
        const QString prefix = QStringLiteral("Line %1: ").arg(line.value(ColRow));
        if (!toolkit::CheckWidths(QStringLiteral("PurchaseOrderItems"),
                                {{QStringLiteral("ItemName"), line.value(ColItem)},
                                 {QStringLiteral("VendorPartNumber"), line.value(ColPartNo)}},
                                {{QStringLiteral("ItemName"), prefix + QStringLiteral("Item")},
                                 {QStringLiteral("VendorPartNumber"), prefix + QStringLiteral("Part No.")}}))
            return false;
        const QHash<QString, QString> lineLabels = {
            {QStringLiteral("Quantity"), prefix + QStringLiteral("Qty")},
            {QStringLiteral("Received"), prefix + QStringLiteral("Received")},
            {QStringLiteral("PriceEach"), prefix + QStringLiteral("Price Each")},
            {QStringLiteral("PriceExt"), prefix + QStringLiteral("Price Ext")},
            {QStringLiteral("CubesEach"), prefix + QStringLiteral("Cubes Each")},
            {QStringLiteral("CubesExt"), prefix + QStringLiteral("Cubes Ext")},
            {QStringLiteral("WeightEach"), prefix + QStringLiteral("Weight Each")},
            {QStringLiteral("WeightExt"), prefix + QStringLiteral("Weight Ext")}};
        if (!toolkit::CheckNumbers(QStringLiteral("PurchaseOrderItems"), lineNumberValues(line), lineLabels))
            return false;
    }
    if (!toolkit::CheckNumbers(QStringLiteral("PurchaseOrder"),
                             numberValues({.freight = txtFreight->text(), .misc = txtMisc->text(),
                                           .subTotal = lblSubTotal->text(), .total = lblTotal->text(),
                                           .totalCubes = txtTotalCubes->text(), .totalWeight = txtTotalWeight->text()}),
                             m_labels))
        return false;

    const double perCube = costPerCube(txtFreight->text(), txtMisc->text(), txtTotalCubes->text());
    const bool landed = toolkit::MsgBox(landedCostQuestion(perCube), QStringLiteral("Update Landed Cost Confirmation"),
                                      toolkit::Buttons::YesNo) == toolkit::Answer::Yes;

    SaveInput in;
    in.poNumber = txtPONumber->text();
    in.orgPO = txtOrgPO->text();
    in.status = lblStatus->text();
    in.vendorId = cmbVendor->CurrentId();
    in.locationId = cmbLocation->CurrentId();
    in.originalLocationId = txtOriginalLocationID->text();
    in.poDate = dtPODate->date();
    in.shipDate = dtShipDate->date();
    in.eta = txtETA->text();
    in.trackNumber = txtTrackNumber->text();
    in.address1 = txtAddress1->text();
    in.address2 = txtAddress2->text();
    in.city = txtCity->text();
    in.state = cmbState->Text();
    in.zip = txtZip->text();
    in.memo = txtMemo->text();
    in.freight = txtFreight->text();
    in.misc = txtMisc->text();
    in.subTotal = lblSubTotal->text();
    in.total = lblTotal->text();
    in.totalCubes = txtTotalCubes->text();
    in.totalWeight = txtTotalWeight->text();
    in.lines = gridLines(vsfgItems, 1);
    in.copy = gridLines(vsfgCopy, 0);
    in.deleted = gridLines(vsfgDeleteItems, 0);
    in.updateLandedCost = landed;
    in.scansLoaded = BCScansLoaded;
    in.scans = m_scans;
    in.userName = MainMod::g_UserName;
    in.today = QDate::currentDate();
    in.loaded = m_loaded;

    SaveResult result;
    const bool saved = toolkit::RunGuarded([&] {
        toolkit::Hourglass hourglass;
        result = savePurchaseOrder(MainMod::g_Connection, in);
    });
    if (!saved)
        return false;
    if (result.changed) {
        // Nothing was written; the window keeps what the user typed.
        toolkit::MsgBox(toolkit::changedElsewhereText(QStringLiteral("purchase order")), windowTitle(), toolkit::Buttons::Ok,
                      toolkit::Icon::Exclamation);
        return false;
    }
    if (result.removedLineWithReceipts != 0) {
        // Nothing was written; the window keeps what the user did.
        QString item;
        for (const Line& line : std::as_const(in.deleted))
            if (line.value(ColRow) == QString::number(result.removedLineWithReceipts))
                item = line.value(ColItem);
        toolkit::MsgBox(QStringLiteral("Receipts or barcode scans were recorded for line %1 (%2) at another workstation. "
                                     "The line item cannot be deleted; nothing was saved.")
                          .arg(result.removedLineWithReceipts)
                          .arg(item),
                      QStringLiteral("Cannot Delete Line Item"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        return false;
    }

    const QString number = QString::number(result.poId);
    txtPONumber->setText(number);
    if (in.poNumber.isEmpty())
        lblStatus->setText(StatusOpen);
    BCScansLoaded = false;
    m_scans.clear();
    // Without a printer, one message names the receipt and the order.
    reports::PrintBatch printing;
    if (result.receiptNumber != 0)
        toolkit::RunGuarded([&] {
            Reports::PrintPurchaseOrderReceipt(number, text::shortDate(in.today), static_cast<int>(result.receiptNumber),
                                               false);
        });
    toolkit::RunGuarded([&] { Reports::PrintPurchaseOrder(number, 1, false, false); });
    printing.report();
    Unload();
    return true;
}

namespace {

// The item navigator (inventory) opens its lines in this window, afresh, as the purchase order
// navigator does: an order shown before (its loaded scans, copy mode, void view, edits) is
// closed unsaved, as Exit would close it, and nothing of it is carried into the next one. Its
// scans are only read until a save, so they wait stored for the next Load BC.
const bool kOpensFromItemNavigator = [] {
    frmItemNavigator::setPurchaseOrderWindow([](qint64 id) { frmPurchaseOrderEntry::OpenInFreshWindow(id, false); });
    return true;
}();

}  // namespace
