// The purchase order window itself: its controls built and laid out, its opening and closing
// and the entries other windows open it by, the vendor, item, kit and location lists with the
// ship address a location fills, and a stored order shown (ordinary, voided or copied). The
// line editor with its grids and totals is in frmPurchaseOrderEntryLines.cpp; receiving, the
// barcode scans, the status buttons and the save are in frmPurchaseOrderEntrySave.cpp.
#include "purchasing/frmPurchaseOrderEntry.h"

#include "db/Database.h"
#include "inventory/frmItemEntry.h"
#include "parties/AddressBox.h"
#include "parties/Locations.h"
#include "parties/frmVendorEntry.h"
#include "purchasing/frmPurchaseOrderNavigator.h"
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
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace purchasing {

namespace {

// Both add-new entries go into their lists without an ID. The click handlers know them by an empty
// ID text together with this caption, so a stored record of the same name, which has an ID, is
// still taken as a record.
const QString kAddNewVendor = QStringLiteral("(Add New Vendor)");
const QString kAddNewItem = QStringLiteral("(Add New Item)");

// While no opener is set, the click handlers open the vendor and item windows directly.
toolkit::Hook<frmPurchaseOrderEntry::Opener> vendorOpener;

toolkit::Hook<frmPurchaseOrderEntry::Opener> itemOpener;

// Chooses the entry whose ID is given; an ID the list does not hold is added with its name,
// so that a stored choice is shown and saved as it is.
void chooseId(toolkit::IdCombo* list, const QString& idText, const QString& nameSql)
{
    // A negative index means the list lacks the ID. Example: vendor 57 is missing from a list of
    // 12 entries, so its name is read and appended, ListCount() becomes 13 and index 12 is chosen.
    int index = list->IndexOfIdText(idText);
    if (index < 0) {
        const QString name = db::toText(db::scalar(MainMod::g_Connection, nameSql, {idText.toLongLong()}));
        // When the lookup gives no name, the ID text itself is shown, so the entry is not blank.
        list->AddItem(name.isEmpty() ? idText : name, idText.toLongLong());
        index = list->ListCount() - 1;
    }
    list->setListIndex(index);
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

// The header gives the control pointers no initial value, so they are all set here before anything
// else may use them. The signals are connected last, so the starting texts set on the way do not
// run any handler of this window.
frmPurchaseOrderEntry::frmPurchaseOrderEntry()
{
    setWindowTitle(QStringLiteral("Purchase Order Entry/Receipt"));

    const auto textBox = [this](const char* name, int limit = 0) { return toolkit::namedTextBox(this, name, limit); };
    // These boxes are never shown. They carry values as text beside the visible controls, such as
    // the per-unit cubes and weight of the item being edited.
    const auto hiddenBox = [this](const char* name) {
        QLineEdit* box = toolkit::namedTextBox(this, name);
        box->setVisible(false);
        return box;
    };
    const auto moneyBox = [this](const char* name, bool readOnly) {
        auto* box = toolkit::namedControl<toolkit::FormattedEdit>(this, name);
        box->setDisplayFormat(text::formats::Money);
        box->setReadOnly(readOnly);
        return box;
    };
    const auto list = [this](const char* name) { return toolkit::namedControl<toolkit::IdCombo>(this, name); };
    const auto button = [this](const char* caption, const char* name) {
        return toolkit::commandButton(this, caption, name);
    };
    const auto datePicker = [this](const char* name) { return toolkit::newDatePicker(this, name); };
    const auto label = [this](const QString& caption) { return new QLabel(caption, this); };

    // ---- Header ----
    cmbVendor = list("cmbVendor");
    txtPONumber = textBox("txtPONumber");
    // The number is shown but cannot be typed. It is filled from a stored order and blanked again
    // for a copy, and cmbLocation_Click takes an empty number as an order with nothing stored to
    // disturb.
    txtPONumber->setEnabled(false);
    dtPODate = datePicker("dtPODate");
    lblStatus = toolkit::framedLabel(this, "lblStatus");
    dtShipDate = datePicker("dtShipDate");
    txtETA = textBox("txtETA");
    txtTrackNumber = textBox("txtTrackNumber");
    for (const auto& [box, column] : {std::pair {txtETA, "ETA"}, std::pair {txtTrackNumber, "TrackNumber"}})
        toolkit::setColumnTypingLimit(box, QStringLiteral("PurchaseOrder"), QLatin1String(column));
    btnLoadBC = button("Load BC", "btnLoadBC");

    // ---- Ship-to ----
    cmbLocation = list("cmbLocation");
    // The address box is handed cmbLocation, so the list has to be created before it.
    shipAddress = new parties::AddressBox(parties::AddressBox::Lines::Street, QString(), QStringLiteral("Ship To"),
                                          cmbLocation, this);
    shipAddress->setTypingLimits(QStringLiteral("PurchaseOrder"), QStringLiteral("ShipTo"));

    // The two location boxes keep what the stored order was opened with. cmbLocation_Click
    // compares the new choice with the name and goes back to the old one by the ID.
    txtOrgPO = hiddenBox("txtOrgPO");
    txtOriginalLocationID = hiddenBox("txtOriginalLocationID");
    txtOriginalLocation = hiddenBox("txtOriginalLocation");

    // ---- Line editor ----
    lblItem = toolkit::framedLabel(this, "lblItem");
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

    vsfgItems = toolkit::namedControl<grid::FlexGrid>(this, "vsfgItems");
    vsfgItems->setEditable(true);
    vsfgItems->setMinimumSize(toolkit::twipsToPixelsX(10500), toolkit::twipsToPixelsY(3600));
    vsfgCopy = toolkit::namedControl<grid::FlexGrid>(this, "vsfgCopy");
    vsfgDeleteItems = toolkit::namedControl<grid::FlexGrid>(this, "vsfgDeleteItems");
    // The hidden grids have no heading row, so their lines start at row 0, while those of
    // vsfgItems start at row 1. All of them use ColumnCount columns, so one set of column
    // constants fits them.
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

    QGroupBox* shipTo = shipAddress->inFrame(QStringLiteral("Ship Address"));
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
    // The span of 8 matches the editor row above, which runs from lblItem in column 0 to btnClear
    // in column 7.
    lg->addWidget(vsfgItems, 3, 0, 1, 8);

    auto* totals = new QGridLayout;
    const QList<QPair<QString, QWidget*>> totalBoxes = {
        {QStringLiteral("Total Cubes"), txtTotalCubes}, {QStringLiteral("Total Weight"), txtTotalWeight},
        {QStringLiteral("Subtotal"), lblSubTotal},      {QStringLiteral("Freight"), txtFreight},
        {QStringLiteral("Miscellaneous"), txtMisc},     {QStringLiteral("Total"), lblTotal}};
    // Each pair takes one column, caption above box: i = 3 puts "Freight" at row 0 and txtFreight
    // at row 1 of column 3.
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
    // The window keeps the size the layout asks for and cannot be resized by the user; it follows
    // when the minimum sizes set above change.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_labels = toolkit::columnLabels({{"ETA", "ETA"}, {"TrackNumber", "Track #"}, {"Memo", "Memo"}, {"Freight", "Freight"},
                                      {"Misc", "Miscellaneous"}, {"SubTotal", "Subtotal"}, {"Total", "Total"},
                                      {"TotalCubes", "Total Cubes"}, {"TotalWeight", "Total Weight"}});
    m_labels.insert(shipAddress->labels(QStringLiteral("ShipTo"), QString()));

    toolkit::setTabOrder(QList<QWidget*> {cmbVendor, dtPODate, dtShipDate, txtETA, txtTrackNumber, btnLoadBC} +
                         shipAddress->controls() +
                         QList<QWidget*> {cmbItem, cmbKit, txtQty, txtPriceEach, btnInsert, btnRemove, btnClear, vsfgItems,
                                          txtFreight, txtMisc, txtMemo, btnClose, btnOpenOrder, btnVoidOrder, btnReceive,
                                          btnSave, btnExit});

    // ---- Events ----
    for (QLineEdit* box : shipAddress->boxes() + QList<QLineEdit*> {txtQty, txtPriceEach, txtFreight})
        toolkit::setSelectAllOnFocus(box);
    // The window's eventFilter sees the events of these five controls before they do, and
    // returning true there would keep an event from its control.
    for (QWidget* watched : std::initializer_list<QWidget*> {cmbItem, txtQty, txtPriceEach, txtFreight, txtMisc})
        watched->installEventFilter(this);
    for (toolkit::IdCombo* combo : {cmbVendor, cmbItem, cmbLocation, shipAddress->state()})
        toolkit::attachTypeAhead(combo);
    connect(cmbVendor, &toolkit::IdCombo::Click, this, toolkit::guarded(this, &frmPurchaseOrderEntry::cmbVendor_Click));
    connect(cmbItem, &toolkit::IdCombo::Click, this, toolkit::guarded(this, &frmPurchaseOrderEntry::cmbItem_Click));
    connect(cmbLocation, &toolkit::IdCombo::Click, this, toolkit::guarded(this, &frmPurchaseOrderEntry::cmbLocation_Click));
    // textChanged also fires when code sets a different text, so the resets to "0" in this file
    // run txtQty_Change too. Setting "0" over "0" fires nothing.
    connect(txtQty, &QLineEdit::textChanged, this, [this] { txtQty_Change(); });
    // Code that rebuilds or moves through the grid sets m_quietRows, so that a row change it
    // causes does not load a line into the editor.
    connect(vsfgItems, &grid::FlexGrid::AfterRowColChange, this, [this](int, int, int newRow, int) {
        if (!m_quietRows)
            toolkit::RunGuarded([this, newRow] { vsfgItems_AfterRowColChange(newRow); });
    });
    // cancel is a reference into the grid's own call, so the handler's answer is there when the
    // signal returns. This needs a direct connection; a queued one could not carry it back.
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
        // Items belong to a vendor, so the list stays off until cmbVendor_Click turns it on.
        cmbItem->setEnabled(false);
        BindVendors();
        toolkit::fillList(cmbLocation, locationList(MainMod::g_Connection));
        toolkit::fillList(shipAddress->state(), stateList(MainMod::g_Connection));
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

// Refreshes an open navigator, then ends copy mode, so the next order opened is shown as an
// ordinary one. The flag alone is not enough for the refresh: the navigator window must also be
// found.
void frmPurchaseOrderEntry::Form_Unload()
{
    if (MainMod::g_PONavigatorOpen)
        if (auto* navigator = toolkit::findWindow<frmPurchaseOrderNavigator>())
            toolkit::RunGuarded([navigator] { navigator->UpdateGrids(); });
    MainMod::g_POCopyMode = false;
}

// The order of steps matters. Unloading the old window resets g_POCopyMode, so the flag is set
// only after that; set earlier, it would be lost and a copy would open as the stored order itself.
// The window is returned even when the order is not found, and then shows an empty form.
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
    // The list is refilled before the choice, since a vendor saved a moment ago is not yet in a
    // list filled earlier.
    w->BindVendors();
    w->cmbVendor->selectText(savedName);
}

// ---- Lists ----

void frmPurchaseOrderEntry::BindVendors()
{
    // The list is emptied first, as this also runs on a window already filled and would otherwise
    // double the entries. The add-new entry appears only for users with the vendor permission.
    cmbVendor->Clear();
    if (MainMod::HasPermission(QStringLiteral("Vendor Entry")))
        cmbVendor->AddItem(kAddNewVendor);
    for (const toolkit::ListEntry& e : vendorList(MainMod::g_Connection))
        cmbVendor->AddItem(e.text, e.id);
}

// Fills the list for the vendor chosen at this moment, so it has to run after each change of
// vendor.
void frmPurchaseOrderEntry::BindItems()
{
    cmbItem->Clear();
    if (MainMod::HasPermission(QStringLiteral("Item Entry")))
        cmbItem->AddItem(kAddNewItem);
    for (const toolkit::ListEntry& e : vendorItems(MainMod::g_Connection, cmbVendor->CurrentId()))
        cmbItem->AddItem(e.text, e.id);
}

// Kits are not narrowed by vendor; the same list is offered whichever one is chosen.
void frmPurchaseOrderEntry::BindKits()
{
    toolkit::fillList(cmbKit, kitList(MainMod::g_Connection));
}

void frmPurchaseOrderEntry::cmbVendor_Click()
{
    // An empty ID means the add-new entry or no choice at all. Both leave before ClearForm, so
    // what has been entered stays.
    if (cmbVendor->CurrentIdText().isEmpty()) {
        if (cmbVendor->Text() == kAddNewVendor) {
            // The flag is set before the opener runs, so the vendor window can already see on
            // opening that it was called from an order.
            MainMod::g_AddingVendorFromPO = true;
            if (vendorOpener)
                vendorOpener();
            else
                toolkit::openWindow<parties::frmVendorEntry>();
        }
        return;
    }
    // Choosing the vendor of a void order also comes through here. Without this test it would turn
    // back on the item list and grid that setVoidView has just disabled.
    if (!m_voidView) {
        cmbItem->setEnabled(true);
        vsfgItems->setEnabled(true);
    }
    // ClearForm empties the item list, so the vendor's items have to be bound after it.
    ClearForm();
    BindItems();
    BindKits();
}

// Resets the order fields for a newly picked vendor. It leaves the vendor list alone, since
// cmbVendor_Click calls it in answer to that very choice.
void frmPurchaseOrderEntry::ClearForm()
{
    shipAddress->clear();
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

// Empties the line editor. Clearing lblItem matters beyond the display: cmbItem_LostFocus fills in
// price and sizes only while that label is empty. Index -1 leaves no item chosen.
void frmPurchaseOrderEntry::ClearLineItem()
{
    lblItem->clear();
    cmbItem->setListIndex(-1);
    // The quantity is reset before the boxes below, because the change can run txtQty_Change;
    // clearing afterwards removes whatever that wrote into the extended values.
    txtQty->setText(QStringLiteral("0"));
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtPriceEach, lblPriceExt, lblCubesExt, lblWeightExt,
                                                             txtCubesEach, txtWeightEach, txtVendorPartNumber, txtReceived})
        box->clear();
}

// Only drops the values of the item chosen before. Those of the new item are read when the list
// loses focus, so going through several items does not cost a database read for each.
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
            toolkit::openWindow<inventory::frmItemEntry>();
    }
}

// Fills the editor from the chosen item and vendor. When no matching data is found it returns
// without a message and the boxes stay as they are.
void frmPurchaseOrderEntry::cmbItem_LostFocus()
{
    if (cmbItem->Text() == kAddNewItem && cmbItem->CurrentIdText().isEmpty())
        return;
    toolkit::Hourglass hourglass;
    // A filled lblItem stops the fill, so leaving the list does not overwrite a price and quantity
    // already in the editor.
    if (!lblItem->text().isEmpty() || cmbVendor->Text().isEmpty() || cmbItem->Text().isEmpty())
        return;
    const std::optional<ItemFill> fill = itemFill(MainMod::g_Connection, cmbItem->CurrentId(), cmbVendor->CurrentId());
    if (!fill)
        return;
    txtPriceEach->setText(fill->cost);
    // With a quantity of 0 the extended values are 0 whatever the unit cost: 0 x 12.50 = 0. They
    // are set after the quantity, so they hold even if its change ran txtQty_Change.
    txtQty->setText(QStringLiteral("0"));
    lblPriceExt->setText(QStringLiteral("0"));
    lblCubesExt->setText(QStringLiteral("0"));
    lblWeightExt->setText(QStringLiteral("0"));
    txtCubesEach->setText(fill->cubes);
    txtWeightEach->setText(fill->weight);
    txtVendorPartNumber->setText(fill->partNumber);
    txtItemID->setText(cmbItem->CurrentIdText());
}

// Asks before moving a stored order that has lines, then fills in the address of the new location.
// A new order or a copy has no number and is not asked about.
void frmPurchaseOrderEntry::cmbLocation_Click()
{
    if (m_restoringLocation)
        return;
    // Row 0 is the heading, so Rows() > 1 means at least one line; an order with two lines has 3
    // rows. Choosing the original location again asks nothing.
    if (!txtPONumber->text().isEmpty() && vsfgItems->Rows() > 1 && cmbLocation->Text() != txtOriginalLocation->text()) {
        const toolkit::Answer answer = toolkit::MsgBox(
            QStringLiteral("Changing the location will effect all items on order and received for the previous "
                           "location.  Are you sure you want to change the location?"),
            QStringLiteral("Confirm Location Change"), toolkit::Buttons::YesNo);
        if (answer != toolkit::Answer::Yes) {
            // The location the order holds is chosen again; its address stays as shown.
            m_restoringLocation = true;
            // Setting the index can raise Click again. The flag makes that nested call return at
            // once, without a second question or a reload of the address.
            cmbLocation->setListIndex(cmbLocation->IndexOfIdText(txtOriginalLocationID->text()));
            m_restoringLocation = false;
            return;
        }
    }
    // The clear is needed because showShipAddress leaves a box alone when its new text is empty.
    // Without it, a location with no second address line would keep "Suite 4" from the one before.
    shipAddress->clear();
    LoadLocationAddress();
}

// With no location found the boxes stay as they are, which after cmbLocation_Click means empty.
void frmPurchaseOrderEntry::LoadLocationAddress()
{
    if (const std::optional<parties::Location> location = parties::loadLocation(MainMod::g_Connection, cmbLocation->CurrentId()))
        showShipAddress(location->address);
}

void frmPurchaseOrderEntry::showShipAddress(const parties::Address& address)
{
    // An empty text leaves its box (and the state) as it is; a state the list lacks is added.
    shipAddress->show({QString(), address, {}}, parties::AddressBox::EmptyText::Kept,
                      parties::AddressBox::StateChoice::AddedUnlessEmpty);
}

// ---- Opening a stored order ----

void frmPurchaseOrderEntry::setVoidView()
{
    // The flag has to be set as well as the controls disabled, since cmbVendor_Click would
    // otherwise enable some of them again. btnExit is left out of the list so the window can still
    // be left.
    m_voidView = true;
    for (QWidget* control : QList<QWidget*> {cmbVendor, txtPONumber, dtPODate, dtShipDate, txtETA} + shipAddress->controls() +
                                QList<QWidget*> {txtQty, txtPriceEach, btnInsert, btnRemove, btnClear, txtFreight, txtMisc,
                                                 btnClose, btnOpenOrder, btnVoidOrder, btnSave, vsfgItems, btnReceive,
                                                 cmbItem, btnLoadBC})
        control->setEnabled(false);
}

void frmPurchaseOrderEntry::OpenPurchaseOrder(qint64 po)
{
    // The stamp first: a save landing between it and the reads below is refused, not lost.
    const toolkit::DocumentStamp stamp = purchasing::purchaseOrderStamp(MainMod::g_Connection, po);
    const std::optional<StoredHeader> h = readHeader(MainMod::g_Connection, po);
    // An order that cannot be found leaves the form and m_loaded untouched.
    if (!h)
        return;
    // A copy is saved as a new order, so there is no stored one to check it against and it gets an
    // empty stamp.
    m_loaded = MainMod::g_POCopyMode ? toolkit::DocumentStamp() : stamp;
    toolkit::Hourglass hourglass;
    // This comes before the vendor is chosen, because that pick looks at m_voidView.
    if (h->status == StatusVoid)
        setVoidView();
    // The vendor comes before the other fields: its pick runs ClearForm, which would wipe the
    // dates, memo, tracking number and address if they were filled first.
    if (!h->vendorId.isEmpty())
        chooseId(cmbVendor, h->vendorId, QStringLiteral("SELECT Name FROM Vendor WHERE ID = ?"));
    if (!h->id.isEmpty()) {
        txtPONumber->setText(h->id);
        txtOrgPO->setText(h->id);
    }
    // A missing date leaves today's date in the box, as set when the form was loaded or cleared.
    if (h->poDate.isValid())
        dtPODate->setDate(h->poDate);
    if (h->shipDate.isValid())
        dtShipDate->setDate(h->shipDate);
    if (!h->eta.isEmpty())
        txtETA->setText(h->eta);
    // A stored order without a status counts as open.
    lblStatus->setText(h->status.isEmpty() ? StatusOpen : h->status);
    // The location is chosen before RefreshGrid brings in the lines. The number is already set and
    // txtOriginalLocation is still empty, so with lines in the grid the pick would ask to confirm
    // a change. The name is then taken from the list, so later comparisons match its text exactly.
    if (!h->locationId.isEmpty()) {
        txtOriginalLocationID->setText(h->locationId);
        chooseId(cmbLocation, h->locationId, QStringLiteral("SELECT Name FROM Location WHERE ID = ?"));
        txtOriginalLocation->setText(cmbLocation->Text());
    }
    // This follows the location because that pick fills in the location's current address; the
    // address stored with the order has to be written over it.
    showShipAddress(h->shipTo);
    if (!h->memo.isEmpty())
        txtMemo->setText(h->memo);
    if (!h->trackNumber.isEmpty())
        txtTrackNumber->setText(h->trackNumber);
    txtFreight->setText(h->freight.isEmpty() ? QStringLiteral("0") : h->freight);
    txtMisc->setText(h->misc.isEmpty() ? QStringLiteral("0") : h->misc);
    // The vendor is fixed for a copy as well, since its lines come from that vendor's order.
    cmbVendor->setEnabled(false);
    // RefreshGrid is given no order number, so it runs while the number boxes still hold it. The
    // copy branch blanks them only afterwards.
    RefreshGrid();
    // A copy keeps the vendor, location, lines, charges and memo but drops what belongs to the
    // original: its number, dates, ETA, tracking number and status.
    if (MainMod::g_POCopyMode) {
        txtPONumber->clear();
        txtOrgPO->clear();
        dtPODate->setDate(QDate::currentDate());
        dtShipDate->setDate(QDate::currentDate());
        txtETA->clear();
        txtTrackNumber->clear();
        lblStatus->setText(StatusOpen);
        // Nothing has been received on the copy yet: a line with 10 ordered and 10 received
        // becomes 10 ordered and 0 received. The loop starts at 1 to spare the heading.
        for (int r = 1; r < vsfgItems->Rows(); ++r)
            vsfgItems->setTextMatrix(r, ColReceived, QStringLiteral("0"));
        // The copy has no earlier lines of its own, so neither original nor deleted ones may be
        // carried into its save.
        vsfgCopy->setRows(0);
        vsfgDeleteItems->setRows(0);
    } else {
        // The dates of a stored order are shown but can no longer be changed here; in a copy they
        // stay open.
        dtPODate->setEnabled(false);
        dtShipDate->setEnabled(false);
        LoadOriginalItems();
    }
    // The totals come last, when the lines and both charges are in place for either branch.
    UpdateTotals();
}

}  // namespace purchasing
