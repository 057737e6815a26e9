/*
 * Builds the order window, shows a new or stored order in it and hands header and lines to one
 * save call. The grid is the working copy of the lines: a chosen row is copied into the line
 * editor, Insert writes the editor back, and UpdateTotals works the amounts out from the grid.
 * lblID is empty until the window shows a stored order, and lblStatus holds the status the next
 * save will use. Form_Load has to fill the lists before OpenOrder can select stored entries in
 * them. m_recalculating keeps boxes filled by code from replacing stored amounts.
 */
#include "sales/frmOrderEntry.h"

#include "db/Database.h"
#include "parties/AddressBox.h"
#include "parties/frmCustomerEntry.h"
#include "sales/Orders.h"
#include "sales/SalesControls.h"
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

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTabWidget>
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace sales {

namespace {

const QString kAddNewCustomer = QStringLiteral("(Add New Customer)");
// The ID carried by the add entry of the customer list. The other entries carry their customer's
// ID, so comparing the ID as text tells the add entry apart in cmbCustomer_Click and SaveOrder.
const QString kNew = QStringLiteral("NEW");
const QString kOpen = QStringLiteral("Open");
const QString kVoid = QStringLiteral("Void");
const QString kEntered = QStringLiteral("Entered");
const QString kCannotChangeLine = QStringLiteral("Cannot Change Line Item");

// Two quantities closer than this are the same (both engines keep four decimals).
constexpr double kSameQuantity = 0.00005;

// One caption for each GridColumn value, in the same order. fillGrid hides kHiddenColumns columns
// from kShownColumns on, but their texts stay in the rows and are saved with them.
const QStringList kGridHeaders = {QStringLiteral("#"),          QStringLiteral("Item"),      QStringLiteral("Description"),
                                  QStringLiteral("Qty"),        QStringLiteral("Shipped"),   QStringLiteral("Price Each"),
                                  QStringLiteral("Price Ext."), QStringLiteral("Status"),    QStringLiteral("PO Number"),
                                  QStringLiteral("Job Number"), QStringLiteral("ItemID"),    QStringLiteral("CostEach"),
                                  QStringLiteral("CostExt"),    QStringLiteral("WeightEach"), QStringLiteral("WeightExt"),
                                  QStringLiteral("CubesEach"),  QStringLiteral("CubesExt"),  QStringLiteral("StoredRow")};
// The order of these values is relied on elsewhere: btnInsert_Click lists a new row's texts in it,
// and gridLines reads the six columns from colCostEach to colCubesExt as one run. A column moved
// here has to move there and in kGridHeaders too.
enum GridColumn { colRow, colItem, colDescription, colQty, colShipped, colPriceEach, colPriceExt, colStatus,
                  colPONumber, colJobNumber, colItemID, colCostEach, colCostExt, colWeightEach, colWeightExt,
                  colCubesEach, colCubesExt, colStoredRow };

// One hook for the whole process, not one for each window: setNavigatorRefresh swaps it and
// Form_Unload calls it.
toolkit::Hook<frmOrderEntry::NavigatorRefresh> navigatorRefresh;

// The tax percent box read for the totals: a fraction, or a percentage ("8.25%" is 0.0825).
double taxRate(const QString& text)
{
    // Text that does not read as a number counts as a rate of 0, so UpdateTotals can work out a
    // total whatever the box holds.
    return text::readNumber(text, true).value_or(0.0);
}

// The tax percent takes what the company's tax rate takes (the column's declared range).
const QString kRateTable = QStringLiteral("Company");
const QString kRateColumn = QStringLiteral("TaxRate");
const QString kTaxPercentLabel = QStringLiteral("Tax %");

// A hidden grid value as stored: NULL for an empty cell.
QVariant hiddenValue(const QString& text, bool whole)
{
    if (text.isEmpty())
        return {};
    // A whole value goes through toLongLong, which gives 0 for text that is no number. Only an
    // empty cell becomes NULL here.
    if (whole)
        return QVariant(text.toLongLong());
    // An amount that cannot be read is stored as NULL, the same as an empty cell, and not as 0.
    const std::optional<double> number = text::readRegionalNumber(text);
    return number ? QVariant(*number) : QVariant();
}

// A stored amount as a money box or a hidden cell holds it: empty for NULL.
QString amountText(const QVariant& value)
{
    // NULL and zero stay apart on screen: a stored 0 shows as a number, a NULL as an empty box.
    return value.isNull() ? QString() : text::plainNumber(db::toNumber(value));
}

// "12", "12 and 15", "12, 15 and 17".
QString numberList(const QList<qint64>& numbers)
{
    QStringList texts;
    for (const qint64 n : numbers)
        texts << QString::number(n);
    // The list must hold at least one number, because takeLast may not be called on an empty list;
    // rebilledText tests for that before it calls. For 12, 15 and 17 the last is taken off, "12,
    // 15" is joined with commas, and " and 17" is put behind it.
    const QString last = texts.takeLast();
    return texts.isEmpty() ? last : texts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// What the user is told of the invoices a save billed again at its lines' new prices, or marked
// for the accounting package's update.
QString rebilledText(const QList<sales::RebilledInvoice>& written)
{
    // The two flags are independent, so an invoice with both set is named in both sentences.
    QList<qint64> billed, sent;
    for (const sales::RebilledInvoice& invoice : written) {
        if (invoice.billed)
            billed << invoice.id;
        if (invoice.sent)
            sent << invoice.id;
    }
    // Holds one sentence for each list that is not empty. The join puts a space between two
    // sentences and adds nothing to a single one.
    QStringList text;
    if (!billed.isEmpty())
        text << (billed.size() == 1 ? QStringLiteral("Invoice %1 was billed again at the new prices.")
                                    : QStringLiteral("Invoices %1 were billed again at the new prices."))
                    .arg(numberList(billed));
    if (!sent.isEmpty())
        text << (sent.size() == 1 ? QStringLiteral("Invoice %1 was already sent to the accounting package; ")
                                  : QStringLiteral("Invoices %1 were already sent to the accounting package; "))
                        .arg(numberList(sent)) +
                    QStringLiteral("\"Update Existing Invoices\" sends the new prices there.");
    return text.join(QLatin1Char(' '));
}

}  // namespace

// Hands back the function that was installed before, so the caller can put it back later.
frmOrderEntry::NavigatorRefresh frmOrderEntry::setNavigatorRefresh(NavigatorRefresh refresh)
{
    return navigatorRefresh.set(std::move(refresh));
}

frmOrderEntry::frmOrderEntry() : frmOrderEntry(Variant::Order)
{
}

// The variant has to be set before build runs, because build places the entered and edited stamps
// by it.
frmOrderEntry::frmOrderEntry(Variant variant) : m_variant(variant)
{
    build();
}

// Makes the controls, then lays them out, then connects their signals. Connecting comes last for a
// reason: txtQty gets its first text before lblPriceExt exists, and a connected textChanged would
// run UpdateTotals on controls not yet made.
void frmOrderEntry::build()
{
    setWindowTitle(QStringLiteral("Order Entry"));

    const auto textBox = [this](const char* name) {
        QLineEdit* box = toolkit::namedTextBox(this, name);
        toolkit::setSelectAllOnFocus(box);
        return box;
    };
    // A box that stops typing at the width of the column it is saved to.
    const auto columnBox = [&textBox](const char* name, const char* table, const char* column) {
        QLineEdit* box = textBox(name);
        toolkit::setColumnTypingLimit(box, QLatin1String(table), QLatin1String(column));
        return box;
    };
    const auto list = [this](const char* name) { return toolkit::namedControl<toolkit::IdCombo>(this, name); };
    // Amounts that the window works out itself are made with editable false, which leaves them
    // disabled. Those whose names start with lbl are edit boxes as well, read and set through
    // their text like the others.
    const auto moneyBox = [this](const char* name, const QString& format, bool editable) {
        auto* box = toolkit::namedControl<toolkit::FormattedEdit>(this, name);
        box->setDisplayFormat(format);
        box->setEnabled(editable);
        box->setAlignment(Qt::AlignRight);
        toolkit::setSelectAllOnFocus(box);
        return box;
    };
    const auto button = [this](const char* caption, const char* name) { return toolkit::commandButton(this, caption, name); };
    const auto framedLabel = [this](const char* name) { return toolkit::framedLabel(this, name); };
    const auto datePicker = [this](const char* name) { return sales::makeDatePicker(this, name); };

    // ---- Order information ----
    cmbCustomer = list("cmbCustomer");
    txtOrderNumber = textBox("txtOrderNumber");
    dtOrderDate = datePicker("dtOrderDate");
    dtReqShipDate = datePicker("dtReqShipDate");
    cmbTerms = list("cmbTerms");
    cmbSalesRep = list("cmbSalesRep");
    cmbShipMethod = list("cmbShipMethod");
    lblID = framedLabel("lblID");
    lblStatus = framedLabel("lblStatus");

    txtMemo = columnBox("txtMemo", "Orders", "Memo");

    // ---- Line editor, grid and totals ----
    lblItem = framedLabel("lblItem");
    lblItem->setAlignment(Qt::AlignCenter);
    lblItem->setMinimumWidth(toolkit::twipsToPixelsX(500));
    cmbItem = list("cmbItem");
    toolkit::showCharacters(cmbItem, 50);  // an item name whole
    txtDescription = columnBox("txtDescription", "OrderItems", "ItemDescription");
    txtPOLineItem = columnBox("txtPOLineItem", "OrderItems", "PONumber");
    txtJobNumber = columnBox("txtJobNumber", "OrderItems", "JobNumber");
    txtQty = textBox("txtQty");
    txtQty->setAlignment(Qt::AlignCenter);
    txtQty->setText(QStringLiteral("0"));
    txtShipped = textBox("txtShipped");
    txtShipped->setAlignment(Qt::AlignCenter);
    // For display only. btnInsert_Click does not copy this box to a row it changes, and a line it
    // adds starts with 0 shipped.
    txtShipped->setEnabled(false);
    txtShipped->setText(QStringLiteral("0"));
    cmbStatusLineItem = list("cmbStatusLineItem");
    txtPriceEach = moneyBox("txtPriceEach", text::formats::Money, true);
    lblPriceExt = moneyBox("lblPriceExt", text::formats::Money, false);
    btnInsert = button("Insert", "btnInsert");
    btnRemove = button("Remove", "btnRemove");
    btnClear = button("Clear", "btnClear");

    vsfgItems = toolkit::namedControl<grid::FlexGrid>(this, "vsfgItems");
    vsfgItems->setSelectionStyle(grid::FlexGrid::Selection::ByRow);
    vsfgItems->setMinimumSize(toolkit::twipsToPixelsX(10500), toolkit::twipsToPixelsY(2600));

    chkTaxable = toolkit::namedControl<QCheckBox>(this, "chkTaxable");
    chkTaxable->setText(QStringLiteral("Taxable"));
    lblEntered = toolkit::namedControl<QLabel>(this, "lblEntered");
    lblEdited = toolkit::namedControl<QLabel>(this, "lblEdited");
    lblSubTotal = moneyBox("lblSubTotal", text::formats::Money, false);
    txtTaxPercent = moneyBox("txtTaxPercent", text::formats::Percent, true);
    txtTax = moneyBox("txtTax", text::formats::Money, false);
    txtFreight = moneyBox("txtFreight", text::formats::Money, true);
    txtMisc = moneyBox("txtMisc", text::formats::Money, true);
    lblTotal = moneyBox("lblTotal", text::formats::Money, false);

    btnDelete = button("Delete", "btnDelete");
    btnOpenOrder = button("Open Order", "btnOpenOrder");
    btnSave = button("Save", "btnSave");
    btnExit = button("Exit", "btnExit");
    btnVoid = button("Void Order", "btnVoid");
    btnVoid->setVisible(false);

    // ---- Layout ----
    const auto caption = [this](const QString& text) { return new QLabel(text, this); };
    // A caption and its control take two neighbouring grid columns. The three groups of the first
    // page therefore start at columns 0, 2 and 4, and the stretches further down go to the control
    // columns 1, 3 and 5.
    const auto pairRow = [&caption](QGridLayout* grid, int row, int col, const QString& text, QWidget* control) {
        grid->addWidget(caption(text), row, col);
        grid->addWidget(control, row, col + 1);
    };

    tbsInfo = toolkit::namedControl<QTabWidget>(this, "tbsInfo");
    // Made without a parent because addTab hands the page over to the tab widget, which then owns
    // it.
    auto* info = new QWidget;
    auto* infoGrid = new QGridLayout(info);
    pairRow(infoGrid, 0, 0, QStringLiteral("Customer"), cmbCustomer);
    pairRow(infoGrid, 1, 0, QStringLiteral("PO Number"), txtOrderNumber);
    pairRow(infoGrid, 2, 0, QStringLiteral("Order Date"), dtOrderDate);
    pairRow(infoGrid, 3, 0, QStringLiteral("Req. Ship Date"), dtReqShipDate);
    pairRow(infoGrid, 0, 2, QStringLiteral("Terms"), cmbTerms);
    pairRow(infoGrid, 1, 2, QStringLiteral("Sales Rep"), cmbSalesRep);
    pairRow(infoGrid, 2, 2, QStringLiteral("Ship Method"), cmbShipMethod);
    pairRow(infoGrid, 0, 4, QStringLiteral("ID"), lblID);
    pairRow(infoGrid, 1, 4, QStringLiteral("Status"), lblStatus);
    infoGrid->setColumnStretch(1, 2);
    infoGrid->setColumnStretch(3, 1);
    infoGrid->setColumnStretch(5, 1);
    cmbCustomer->setMinimumWidth(toolkit::twipsToPixelsX(3600));
    tbsInfo->addTab(info, QStringLiteral("Order Information"));

    // The address pages. Each box selects its text on focus; the second phone, the cell and the
    // e-mail alone stop typing at their columns' widths.
    const auto addressTab = [this](const QString& title, const char* prefix, const QString& nameCaption) {
        // The prefix serves twice: it is given to the address box, and with "To" added it starts
        // the names of the columns whose widths limit the typing, so "Bill" leads to the BillTo
        // columns.
        auto* address = new parties::AddressBox(parties::AddressBox::Lines::StreetAndContact, QLatin1String(prefix),
                                                nameCaption);
        for (QLineEdit* box : address->boxes())
            toolkit::setSelectAllOnFocus(box);
        address->setTypingLimits(QStringLiteral("Orders"), QLatin1String(prefix) + QLatin1String("To"),
                                 {parties::AddressBox::Phone2, parties::AddressBox::Cell, parties::AddressBox::Email});
        tbsInfo->addTab(address, title);
        return address;
    };
    billingAddress = addressTab(QStringLiteral("Billing Information"), "Bill", QStringLiteral("Bill To"));
    shippingAddress = addressTab(QStringLiteral("Shipping Information"), "Ship", QStringLiteral("Ship To"));
    auto* notes = new QWidget;
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->addWidget(txtMemo);
    notesLayout->addStretch(1);
    tbsInfo->addTab(notes, QStringLiteral("Notes"));

    fraOrderItems = toolkit::namedControl<QGroupBox>(this, "fraOrderItems");
    fraOrderItems->setTitle(QStringLiteral("Order Items"));
    // The line editor in two rows, each caption above its box: the item with its whole name and
    // the description, then the line's other values.
    auto* editor = new QVBoxLayout;
    const auto editorRow = [&](const QList<QPair<QString, QWidget*>>& controls, const QList<int>& stretches) {
        auto* row = new QGridLayout;
        for (int column = 0; column < controls.size(); ++column) {
            QLabel* label = caption(controls[column].first);
            // Keeps each caption under its control, so that code holding only the box can find the
            // caption that belongs to it.
            m_captions.insert(controls[column].second, label);
            row->addWidget(label, 0, column);
            row->addWidget(controls[column].second, 1, column);
            // A column without an entry in the list gets a stretch of 0, since value returns the
            // default for an index out of range.
            row->setColumnStretch(column, stretches.value(column));
        }
        editor->addLayout(row);
    };
    // The item number takes no share of spare width. The rest is divided in two parts for the item
    // name and three for the description.
    editorRow({{QStringLiteral("Item"), lblItem}, {QStringLiteral("Item Name"), cmbItem},
               {QStringLiteral("Description"), txtDescription}},
              {0, 2, 3});
    editorRow({{QStringLiteral("PO Number"), txtPOLineItem}, {QStringLiteral("Job Number"), txtJobNumber},
               {QStringLiteral("Ordered"), txtQty}, {QStringLiteral("Shipped"), txtShipped},
               {QStringLiteral("Status"), cmbStatusLineItem}, {QStringLiteral("Price Each"), txtPriceEach},
               {QStringLiteral("Price Ext"), lblPriceExt}},
              {2, 2, 1, 1, 1, 1, 1});
    for (QWidget* narrow : std::initializer_list<QWidget*> {txtQty, txtShipped})
        narrow->setMaximumWidth(toolkit::twipsToPixelsX(1000));
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(btnInsert);
    lineButtons->addWidget(btnRemove);
    lineButtons->addWidget(btnClear);
    lineButtons->addStretch(1);

    auto* totals = new QGridLayout;
    const QList<QPair<QString, QWidget*>> totalBoxes = {
        {QStringLiteral("Subtotal"), lblSubTotal}, {QStringLiteral("Tax %"), txtTaxPercent},
        {QStringLiteral("Tax"), txtTax},           {QStringLiteral("Freight"), txtFreight},
        {QStringLiteral("Miscellaneous"), txtMisc}, {QStringLiteral("Order Total"), lblTotal},
    };
    int totalRow = 0;
    for (const auto& [text, control] : totalBoxes) {
        QLabel* label = caption(text);
        m_captions.insert(control, label);
        totals->addWidget(label, totalRow, 0);
        totals->addWidget(control, totalRow, 1);
        ++totalRow;
    }
    // After the six amount boxes totalRow is 6, so the Taxable box goes into row 6. The empty row
    // 7 takes the stretch and holds the boxes together at the top.
    totals->addWidget(chkTaxable, totalRow, 1);
    totals->setRowStretch(totalRow + 1, 1);

    auto* gridAndTotals = new QHBoxLayout;
    gridAndTotals->addWidget(vsfgItems, 1);
    gridAndTotals->addLayout(totals);
    // Who entered and edited the order: one above the other inside the frame in the order
    // window, side by side below the frame in the production window.
    const bool production = m_variant == Variant::Production;
    auto* stamps = new QGridLayout;
    stamps->addWidget(caption(QStringLiteral("Entered:")), 0, 0);
    stamps->addWidget(lblEntered, 0, 1);
    stamps->addWidget(caption(QStringLiteral("Edited:")), production ? 0 : 1, production ? 2 : 0);
    stamps->addWidget(lblEdited, production ? 0 : 1, production ? 3 : 1);
    stamps->setColumnStretch(1, 1);
    if (production)
        stamps->setColumnStretch(3, 1);

    auto* frameLayout = new QVBoxLayout(fraOrderItems);
    frameLayout->addLayout(editor);
    frameLayout->addLayout(lineButtons);
    frameLayout->addLayout(gridAndTotals, 1);
    if (!production)
        frameLayout->addLayout(stamps);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnDelete, btnOpenOrder, btnVoid, btnSave, btnExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsInfo);
    layout->addWidget(fraOrderItems, 1);
    if (production)
        layout->addLayout(stamps);
    layout->addLayout(buttons);

    // The boxes named by column, for the width and range checks of a save.
    m_labels = toolkit::columnLabels({{"OrderNumber", "PO Number"}, {"Memo", "Memo"}, {"ShipMethod", "Ship Method"},
                                      {"Freight", "Freight"}, {"Miscellaneous", "Miscellaneous"}, {"Tax", "Tax"},
                                      {"SubTotal", "Subtotal"}, {"Total", "Order Total"}});
    // The address labels come from the boxes themselves, keyed by the same column prefix. The
    // page's name is put in front, so that a message can tell a billing phone from a shipping
    // phone.
    m_labels.insert(billingAddress->labels(QStringLiteral("BillTo"), QStringLiteral("Billing ")));
    m_labels.insert(shippingAddress->labels(QStringLiteral("ShipTo"), QStringLiteral("Shipping ")));

    // The address boxes give their own controls, so a box added there joins the tab order here by
    // itself. Boxes that only show a value, such as txtShipped and the worked-out amounts, are
    // left out.
    toolkit::setTabOrder(QList<QWidget*> {cmbCustomer, txtOrderNumber, dtOrderDate, dtReqShipDate, cmbTerms, cmbSalesRep,
                                          cmbShipMethod} +
                         billingAddress->controls() + shippingAddress->controls() +
                         QList<QWidget*> {txtMemo, cmbItem, txtDescription, txtPOLineItem, txtJobNumber, txtQty,
                                          cmbStatusLineItem, txtPriceEach, btnInsert, btnRemove, btnClear, vsfgItems,
                                          txtTaxPercent, txtFreight, txtMisc, chkTaxable, btnDelete, btnOpenOrder,
                                          btnSave, btnExit});

    // ---- Events ----
    for (toolkit::IdCombo* combo : {billingAddress->state(), cmbCustomer, cmbItem, cmbSalesRep, cmbShipMethod,
                                    shippingAddress->state(), cmbTerms})
        toolkit::attachTypeAhead(combo);
    // A pick reads the customer from the database, so the handler runs inside RunGuarded.
    connect(cmbCustomer, &toolkit::IdCombo::Click, this, [this] { toolkit::RunGuarded([this] { cmbCustomer_Click(); }); });
    connect(vsfgItems, &grid::FlexGrid::AfterRowColChange, this,
            [this](int, int, int newRow, int) { vsfgItems_AfterRowColChange(newRow); });
    // Quantity and price are followed at each change of text, so the extended price keeps up with
    // the typing. Text that is no number yet counts as 0 and brings no message.
    connect(txtQty, &QLineEdit::textChanged, this, [this] { UpdateTotals(); });
    connect(txtPriceEach, &QLineEdit::textChanged, this, [this] { UpdateTotals(); });
    connect(chkTaxable, &QCheckBox::toggled, this, [this] { UpdateTotals(); });
    // These three are looked at when the box is left, not at each key, because a bad value there
    // brings up a message. eventFilter passes them on to moneyBox_LostFocus.
    for (QLineEdit* box : {static_cast<QLineEdit*>(txtFreight), static_cast<QLineEdit*>(txtMisc),
                           static_cast<QLineEdit*>(txtTaxPercent)})
        box->installEventFilter(this);
    toolkit::onClicks(this, {{btnInsert, &frmOrderEntry::btnInsert_Click}, {btnRemove, &frmOrderEntry::btnRemove_Click},
                           {btnClear, &frmOrderEntry::btnClear_Click}, {btnSave, &frmOrderEntry::btnSave_Click},
                           {btnDelete, &frmOrderEntry::btnDelete_Click},
                           {btnOpenOrder, &frmOrderEntry::btnOpenOrder_Click}, {btnVoid, &frmOrderEntry::btnVoid_Click},
                           {btnExit, &frmOrderEntry::btnExit_Click}});
}

// ---- Opening and closing ----

void frmOrderEntry::Form_Load()
{
    setFixedBorder();
    moveToTopLeft();
    m_recalculating = false;
    // The lists have to be filled before an order is opened in this window: OpenOrder selects the
    // customer, terms, sales rep and ship method by looking for them in these lists.
    toolkit::RunGuarded([this] {
        toolkit::Hourglass hourglass;
        BindCustomers();
        BindItems();
        const QSqlDatabase& c = MainMod::g_Connection;
        toolkit::fillList(cmbStatusLineItem, sales::lineStatuses(c));
        const QStringList stateNames = sales::states(c);
        toolkit::fillList(shippingAddress->state(), stateNames);
        toolkit::fillList(billingAddress->state(), stateNames);
        toolkit::fillList(cmbShipMethod, sales::shipMethods(c));
        toolkit::fillList(cmbTerms, sales::terms(c));
        toolkit::fillList(cmbSalesRep, sales::activeSalesReps(c));
        dtOrderDate->setDate(QDate::currentDate());
        dtReqShipDate->setDate(QDate::currentDate());
        for (QLineEdit* box : {static_cast<QLineEdit*>(txtMisc), static_cast<QLineEdit*>(txtFreight),
                               static_cast<QLineEdit*>(txtTax), static_cast<QLineEdit*>(lblTotal)})
            box->setText(QStringLiteral("0"));
        // While m_loading is set, RefreshGrid would stop after filling the grid. With no ID in
        // lblID, fillGrid sets up the headings and the hidden columns and reads no lines.
        m_loading = true;
        fillGrid();
        m_loading = false;
    });
    cmbCustomer->setFocus();
}

void frmOrderEntry::Form_Unload()
{
    // Only the order window refreshes the navigator, and only while the navigator is open and a
    // refresh is installed.
    if (m_variant == Variant::Order && MainMod::g_OrderNavigatorOpen && navigatorRefresh) {
        // A copy is called, so the running function stays valid even if the refresh installs
        // another one in the hook.
        const NavigatorRefresh refresh = navigatorRefresh.function();
        toolkit::RunGuarded(refresh);
    }
}

void frmOrderEntry::btnExit_Click()
{
    Unload();
}

// ---- Lists ----

void frmOrderEntry::BindCustomers()
{
    const QList<toolkit::ListEntry> customers = sales::activeCustomers(MainMod::g_Connection);
    QStringList texts;
    QVariantList ids;
    texts.reserve(customers.size() + 1);
    ids.reserve(customers.size() + 1);
    // The add entry comes first and is offered only to users who may enter customers; the reserve
    // above counts it in. Texts and IDs are matched by position, so both lists must grow together.
    if (MainMod::HasPermission(QStringLiteral("Customer Entry"))) {
        texts.append(kAddNewCustomer);
        ids.append(kNew);
    }
    for (const toolkit::ListEntry& entry : customers) {
        texts.append(entry.text);
        ids.append(entry.id);
    }
    cmbCustomer->setEntries(texts, ids);
}

// Also notes how many entries the list has of its own. vsfgItems_AfterRowColChange may append
// names behind them, and OpenOrder removes whatever stands beyond this count. With 40 listed items
// and two names added, the entries at positions 41 and 40 go, taken from the end.
void frmOrderEntry::BindItems()
{
    toolkit::fillList(cmbItem, sales::activeItems(MainMod::g_Connection));
    m_listedItems = cmbItem->ListCount();
}

// ---- The header and the customer pick ----

void frmOrderEntry::ClearHeader()
{
    // Puts the header fields back to those of a new order. The ID, the status and the lines are
    // not touched, so choosing another customer does not turn an open order into a new one.
    txtOrderNumber->clear();
    cmbTerms->setListIndex(-1);
    cmbSalesRep->setListIndex(-1);
    dtOrderDate->setDate(QDate::currentDate());
    cmbShipMethod->setListIndex(-1);
    dtReqShipDate->setDate(QDate::currentDate());
    billingAddress->clear();
    shippingAddress->clear();
    txtMemo->clear();
    lblEntered->clear();
    lblEdited->clear();
    lblSubTotal->setText(QStringLiteral("0"));
    txtMisc->setText(QStringLiteral("0"));
    // The percent is not stored with the order, so a cleared header takes the company's current
    // rate.
    txtTaxPercent->setText(text::plainNumber(MainMod::g_TaxRate));
    lblTotal->setText(QStringLiteral("0"));
}

// Replaces the header with the chosen customer's defaults. ClearHeader runs first, so that a field
// the new customer has no value for ends up empty and does not keep the previous customer's value.
void frmOrderEntry::cmbCustomer_Click()
{
    ClearHeader();
    if (cmbCustomer->CurrentIdText() == kNew) {
        // Raised before the customer window opens. The name saved there comes back through the
        // function installOrderHandBack installs, and until then the header stays empty.
        MainMod::g_AddingCustomerFromOrder = true;
        toolkit::openWindow<parties::frmCustomerEntry>();
        return;
    }
    // The result is read by position, not by name, so a column added to this SELECT anywhere but
    // at its end shifts the numbers used in all the reads below.
    QSqlQuery row = db::exec(MainMod::g_Connection,
                             QStringLiteral("SELECT ShipTo, ShipAddress1, ShipAddress2, ShipCity, ShipState, ShipZip, "
                                            "ShipContact, ShipPhone1, ShipPhone2, ShipCell, ShipFax, ShipEmail, "
                                            "Name, Address1, Address2, City, State, Zip, Contact, Phone1, Phone2, Cell, "
                                            "Fax, Email, Taxable, TermsID, SalesRepID FROM Customer WHERE ID = ?"),
                             {cmbCustomer->CurrentId()});
    if (!row.next()) {
        // Deleted at another workstation since the list was filled: said so, the totals back
        // from the lines, and the list filled again without it once this pick has ended.
        row.finish();
        toolkit::MsgBox(QStringLiteral("This customer has been deleted at another workstation. Choose another customer."),
                      QStringLiteral("Customer Not Found"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        UpdateTotals();
        QTimer::singleShot(0, this, [this] { toolkit::RunGuarded([this] { BindCustomers(); }); });
        return;
    }
    // The customer's ship-to address (columns 0 to 11) and its own (12 to 23); a ship-to state
    // left empty chooses none.
    const auto address = [&row](int first) {
        // Counts from the start of the address being read. For the customer's own address first is
        // 12, so text(3) reads column 15, which is City.
        const auto text = [&row, first](int i) { return db::toText(row.value(first + i)); };
        return parties::DocumentAddress {text(0), {text(1), text(2), text(3), text(4), text(5)},
                                         {text(6), text(7), text(8), text(9), text(10), text(11)}};
    };
    using Box = parties::AddressBox;
    shippingAddress->show(address(0), Box::EmptyText::Shown, Box::StateChoice::ListedUnlessEmpty);
    billingAddress->show(address(12), Box::EmptyText::Shown, Box::StateChoice::Listed);
    // If this changes the box, UpdateTotals runs at once through the toggled signal. The call at
    // the end of the method is for a pick that leaves the box as it was.
    chkTaxable->setChecked(db::toId(row.value(24)) != 0);
    cmbTerms->setListIndex(cmbTerms->IndexOfId(db::toId(row.value(25))));
    // A customer without a sales rep leaves the list with nothing chosen, as ClearHeader set it.
    const qint64 salesRep = db::toId(row.value(26));
    if (salesRep != 0)
        cmbSalesRep->setListIndex(cmbSalesRep->IndexOfId(salesRep));
    // The subtotal and total were just emptied: they follow the lines again at once.
    UpdateTotals();
}

// ---- The money boxes ----

bool frmOrderEntry::eventFilter(QObject* watched, QEvent* event)
{
    // The check runs before the box handles the event itself. The event is then passed on to the
    // base class, so the change of focus goes ahead even when the value was refused.
    if ((watched == txtFreight || watched == txtMisc || watched == txtTaxPercent) && toolkit::leavesBox(event))
        moneyBox_LostFocus(static_cast<QLineEdit*>(watched));
    return ChildWindow::eventFilter(watched, event);
}

// A usable number brings the totals up to date. A tax percent out of range keeps its text and gets
// the focus back. Text that is no number is replaced by 0.00, after a message, and the box gets
// the focus back as well.
void frmOrderEntry::moneyBox_LostFocus(QLineEdit* box)
{
    // The tax percent is a rate held as a fraction, which may be typed as a percentage.
    const bool percent = box == txtTaxPercent;
    // Only the tax percent is read with percentages allowed, so "8.25%" in it gives 0.0825;
    // freight and miscellaneous are read as plain amounts.
    if (const std::optional<double> value = text::readNumber(box->text(), percent)) {
        // A percent outside the company rate's range is refused and kept for the user to mend.
        // Left for the Save button, it is the save that tells, once, and puts the focus back.
        if (percent && QApplication::focusWidget() != btnSave && !taxPercentInRange()) {
            QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
            return;
        }
        UpdateTotals();
        return;
    }
    const QString title = box == txtFreight ? QStringLiteral("Invalid Freight")
                          : box == txtMisc  ? QStringLiteral("Invalid Miscellaneous")
                                            : QStringLiteral("Invalid Tax Percent");
    toolkit::MsgBox(QStringLiteral("You must enter a numeric value."), title);
    // The totals are not redone here. The box gets the focus back, and leaving it again with 0.00
    // in it comes through this method once more and updates them.
    box->setText(QStringLiteral("0.00"));
    // Back into the box once the focus change under way has ended.
    QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
}

// Tells the user about a number out of range, but returns false without a message for text that is
// no number. Both callers, moneyBox_LostFocus and SaveOrder, deal with such text before they call.
bool frmOrderEntry::taxPercentInRange()
{
    const QString typed = txtTaxPercent->text();
    const std::optional<double> value = text::readNumber(typed, true);
    if (!value)
        return false;
    // The fraction is what gets tested: "8.25%" is checked as 0.0825, not as 8.25. Both lookups
    // are dereferenced at once, so the table and column named by the constants must exist in the
    // schema.
    if (schema::holdsNumber(*schema::findTable(kRateTable)->column(kRateColumn), *value))
        return true;
    // Called for its message alone; the value has already failed the test above.
    toolkit::CheckNumbers(kRateTable, {{kRateColumn, *value}}, {{kRateColumn, kTaxPercentLabel}});
    return false;
}

// ---- Lines ----

void frmOrderEntry::fillGrid()
{
    // Keeps row changes during the fill from reaching vsfgItems_AfterRowColChange, which would
    // copy a row into the editor while the grid is still being built.
    const QSignalBlocker blocker(vsfgItems);
    QList<QStringList> rows;
    // An order that has not been stored has no ID, and its grid gets headings without lines.
    if (!lblID->text().isEmpty())
        rows = sales::orderLineTexts(MainMod::g_Connection, lblID->text().toLongLong());
    for (QStringList& row : rows)
        row << row.at(colRow);  // the number the line is stored under
    vsfgItems->FillList(kGridHeaders, rows,
                        {{colPriceEach, text::formats::GridMoney}, {colPriceExt, text::formats::GridMoney}});
    // Hidden columns are still read and written through TextMatrix, which is how the item ID, the
    // measures and the stored row number travel with a line.
    for (int c = kShownColumns; c < kShownColumns + kHiddenColumns; ++c)
        vsfgItems->setColHidden(c, true);
    // Production entry does not show prices, but the cells keep them, and gridLines passes them on
    // to the save.
    if (m_variant == Variant::Production) {
        vsfgItems->setColHidden(colPriceEach, true);
        vsfgItems->setColHidden(colPriceExt, true);
    }
    // Row 0 holds the headings, so after a fill no line is the current one and Remove has nothing
    // to work on until the user picks a row.
    vsfgItems->setRow(0);
}

// Reads the lines again for the ID in lblID and empties the editor. The stop on m_loading leaves
// the editor alone while the window is still loading.
void frmOrderEntry::RefreshGrid()
{
    fillGrid();
    if (m_loading)
        return;
    // The editor starts empty, and the stored amounts stay as they are.
    const bool was = m_recalculating;
    // Emptying txtQty and txtPriceEach sends textChanged, and UpdateTotals would then write
    // worked-out amounts over the stored ones. The earlier value is put back afterwards instead of
    // false, so a caller that had the flag set keeps it set.
    m_recalculating = true;
    ClearLineItem();
    m_recalculating = was;
}

// Copies the chosen row into the line editor. Nothing flows back to the grid until
// btnInsert_Click.
void frmOrderEntry::vsfgItems_AfterRowColChange(int newRow)
{
    // The heading row and a row number outside the grid leave the editor as it is.
    if (newRow < 1 || newRow >= vsfgItems->Rows())
        return;
    const auto cell = [this, newRow](int col) { return vsfgItems->TextMatrix(newRow, col); };
    const QString item = cell(colItem);
    // A line may name an item that the list does not offer. Its name is then added with ID 0, so
    // the box can show it, and btnInsert_Click takes an ID of 0 as no ID.
    if (cmbItem->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cmbItem->AddItem(item, qint64(0));
    lblItem->setText(cell(colRow));
    // Of two items of one name, the line's own.
    const int own = cmbItem->IndexOfId(cell(colItemID).toLongLong());
    // An empty ID cell reads as 0, which is also the ID of the names added above, so finding the
    // ID is not enough and the name has to match as well. Otherwise the entry is chosen by name.
    if (own >= 0 && cmbItem->List(own) == item)
        cmbItem->setListIndex(own);
    else
        cmbItem->selectText(item);
    // Taken after the selection is made. btnInsert_Click compares the list position with this one
    // to see whether the user has picked another entry since.
    m_loadedItemEntry = cmbItem->ListIndex();
    txtDescription->setText(cell(colDescription));
    txtQty->setText(cell(colQty));
    txtShipped->setText(cell(colShipped));
    txtPriceEach->setText(cell(colPriceEach));
    // Setting the quantity and then the price runs UpdateTotals after each, and that rewrites this
    // box; between the two it even multiplies the new quantity by the previous price. The row's
    // own extended price is therefore put in after both.
    lblPriceExt->setText(cell(colPriceExt));
    cmbStatusLineItem->selectText(cell(colStatus));
    txtJobNumber->setText(cell(colJobNumber));
    txtPOLineItem->setText(cell(colPONumber));
}

// An empty lblItem is what marks the editor as holding a new line: btnInsert_Click then adds a row
// and btnRemove_Click does nothing.
void frmOrderEntry::ClearLineItem()
{
    lblItem->clear();
    cmbItem->setListIndex(-1);
    for (QLineEdit* box : {txtDescription, txtPOLineItem, txtJobNumber, txtQty, txtShipped})
        box->clear();
    // The status is not left blank, because it is copied as it stands into the next line the user
    // inserts.
    cmbStatusLineItem->selectText(kEntered);
    txtPriceEach->clear();
    // Comes last, because clearing the quantity and the price can run UpdateTotals, which writes a
    // number into this box.
    lblPriceExt->clear();
}

// Drops what was typed into the editor and not inserted. The row it was loaded from keeps its
// values.
void frmOrderEntry::btnClear_Click()
{
    ClearLineItem();
}

// Writes the editor to the grid, either over the row whose number is in lblItem or as a new last
// row. The order in the database does not change until SaveOrder.
void frmOrderEntry::btnInsert_Click()
{
    if (cmbItem->Text().isEmpty()) {
        toolkit::MsgBox(QStringLiteral("You must select an item to add."), QStringLiteral("Invalid Item"));
        return;
    }
    // A new order has no status yet and counts as open. The test is asked twice because
    // ReopenOrder may change the label in between; if the user answers No, the second test ends
    // the insert.
    const auto reopenable = [this] { return lblStatus->text().isEmpty() || lblStatus->text() == kOpen; };
    // The production window never offers to reopen an order.
    if (!reopenable() && m_variant == Variant::Order)
        ReopenOrder();
    if (!reopenable())
        return;
    if (txtPriceEach->text().isEmpty() || txtQty->text().isEmpty() || !text::readsAsNumber(txtPriceEach->text()) ||
        !text::readsAsNumber(txtQty->text())) {
        toolkit::MsgBox(QStringLiteral("You must enter Item, Quantity, and Price before inserting."),
                      QStringLiteral("Not Enough Information"));
        if (m_variant == Variant::Order)
            cmbItem->setFocus();
        return;
    }

    const qint64 chosenItemId = cmbItem->CurrentId();
    // 0 stands for a new line. Any other number is used directly as the grid row, which works
    // because lines are numbered from 1 and the headings take row 0.
    const int loaded = lblItem->text().isEmpty() ? 0 : lblItem->text().toInt();
    // A number that lies outside the grid is treated like a new line and goes to the branch that
    // adds a row.
    if (loaded >= 1 && loaded < vsfgItems->Rows()) {
        // Another item is one the user chose in place of the entry the line was loaded with
        // (which may not be the line's own item when the list cannot offer that one).
        const bool itemChanged = cmbItem->ListIndex() != m_loadedItemEntry;
        // Compared as numbers, not as text, so 5 retyped as 5.00 is no change and leaves the
        // extended measures alone.
        const bool quantityChanged = text::readNumber(txtQty->text()) != text::readNumber(vsfgItems->TextMatrix(loaded, colQty));
        // A line that has shipped keeps its item and is never lowered below what it shipped:
        // its shipment lines name it by its number and item.
        const double shipped = text::numberOrZero(vsfgItems->TextMatrix(loaded, colShipped));
        const double quantity = text::numberOrZero(txtQty->text());
        const QString hasShipped = QStringLiteral("Line %1 has %2 shipped: ").arg(loaded).arg(text::plainNumber(shipped));
        // A shipped quantity smaller than kSameQuantity, such as 0.00004, counts as nothing
        // shipped, so the item may still be changed.
        if (itemChanged && std::abs(shipped) >= kSameQuantity) {
            toolkit::MsgBox(hasShipped + QStringLiteral("its item cannot be changed."), kCannotChangeLine);
            return;
        }
        // Refused only if the new quantity is below both what has shipped and what the row already
        // orders. With 10 ordered and 8 shipped, 7 is refused. A line with 5 ordered and 8 shipped
        // may stay at 5 or go up to 6, but not down to 4.
        if (quantity < shipped - kSameQuantity &&
            quantity < text::numberOrZero(vsfgItems->TextMatrix(loaded, colQty)) - kSameQuantity) {
            toolkit::MsgBox(hasShipped + QStringLiteral("its quantity cannot be less than that."), kCannotChangeLine);
            return;
        }
        // Both refusals return before this line, so a refused change leaves the status and the row
        // as they were.
        lblStatus->setText(kOpen);
        const QList<QPair<int, QString>> cells = {
            {colRow, lblItem->text()},       {colItem, cmbItem->Text()},         {colDescription, txtDescription->text()},
            {colQty, txtQty->text()},        {colPriceEach, txtPriceEach->text()}, {colPriceExt, lblPriceExt->text()},
            {colStatus, cmbStatusLineItem->Text()}, {colPONumber, txtPOLineItem->text()},
            {colJobNumber, txtJobNumber->text()}};
        // The shipped quantity and the hidden columns are not in the list, so the row keeps them
        // unless the code below replaces them.
        for (const auto& [col, text] : cells)
            vsfgItems->setTextMatrix(loaded, col, text);
        if (itemChanged) {
            // Another item: its ID (none for a name the list holds without one) and what one
            // unit of it costs, weighs and takes up.
            vsfgItems->setTextMatrix(loaded, colItemID, chosenItemId > 0 ? QString::number(chosenItemId) : QString());
            const sales::UnitMeasures unit =
                chosenItemId > 0 ? sales::unitMeasures(MainMod::g_Connection, chosenItemId, lblID->text().toLongLong())
                                 : sales::UnitMeasures {};
            // A measure that is NULL gives an empty cell, and extendMeasures then empties the
            // matching extended cell too, so nothing of the former item stays behind.
            vsfgItems->setTextMatrix(loaded, colCostEach, amountText(unit.cost));
            vsfgItems->setTextMatrix(loaded, colWeightEach, amountText(unit.weight));
            vsfgItems->setTextMatrix(loaded, colCubesEach, amountText(unit.cubes));
        } else if (chosenItemId > 0 && vsfgItems->TextMatrix(loaded, colItemID).isEmpty()) {
            // A line known by its name only gets the ID of the item of that name.
            vsfgItems->setTextMatrix(loaded, colItemID, QString::number(chosenItemId));
        }
        // A change of price, text or status alone leaves the extended cost, weight and cubes as
        // they were loaded.
        if (itemChanged || quantityChanged)
            extendMeasures(loaded);
    } else {
        // Rows() counts the heading row, so with three lines it is 4, which is the number of the
        // new line. The texts end at colItemID: the measures get no values here, and a new line
        // has no stored row number.
        QStringList texts = {QString::number(vsfgItems->Rows()), cmbItem->Text(), txtDescription->text(),
                             txtQty->text(), QStringLiteral("0"), txtPriceEach->text(), lblPriceExt->text(),
                             cmbStatusLineItem->Text(), txtPOLineItem->text(), txtJobNumber->text(),
                             chosenItemId > 0 ? QString::number(chosenItemId) : QString()};
        // Keeps the added row from raising a row change, which could load it into the editor in
        // the middle of the insert.
        const QSignalBlocker blocker(vsfgItems);
        vsfgItems->AddItem(texts);
    }
    vsfgItems->AutoSize(0, kShownColumns - 1);
    ClearLineItem();
    if (m_variant == Variant::Order)
        cmbItem->setFocus();
    UpdateTotals();
}

// Brings the three extended columns in line with the row's quantity. It reads only the grid, so
// the new quantity and measures have to be in the row before it is called.
void frmOrderEntry::extendMeasures(int row)
{
    const std::optional<double> quantity = text::readNumber(vsfgItems->TextMatrix(row, colQty));
    for (const auto& [each, ext] : {std::pair {colCostEach, colCostExt}, std::pair {colWeightEach, colWeightExt},
                                    std::pair {colCubesEach, colCubesExt}}) {
        const std::optional<double> unit = text::readNumber(vsfgItems->TextMatrix(row, each));
        // A cost of 12.5 and a quantity of 4 give 50. If either does not read as a number the cell
        // is emptied, not set to 0, and hiddenValue later saves it as NULL.
        vsfgItems->setTextMatrix(row, ext, unit && quantity ? text::plainNumber(*unit * *quantity) : QString());
    }
}

void frmOrderEntry::btnRemove_Click()
{
    const int row = vsfgItems->Row();
    if (lblItem->text().isEmpty() || row < 1 || row >= vsfgItems->Rows())
        return;
    // One shipped line is enough to refuse the removal of any line. Removing a line renumbers
    // those after it, and shipments refer to order lines by number. An order without an ID has not
    // been stored, so the database is not asked.
    if (!lblID->text().isEmpty() && sales::anyLineShipped(MainMod::g_Connection, lblID->text().toLongLong())) {
        toolkit::MsgBox(QStringLiteral("One or more Shipments exists for this Order. The line item cannot be deleted."),
                      QStringLiteral("Cannot Delete Line Item"));
        return;
    }
    if (toolkit::MsgBox(QStringLiteral("Are you sure you want to delete line item %1?").arg(lblItem->text()),
                      QStringLiteral("Delete Confirmation"), toolkit::Buttons::YesNo) != toolkit::Answer::Yes)
        return;
    {
        // Limited to this block, so that removing and renumbering raise no row change while the
        // numbers are still wrong; afterwards the grid signals again.
        const QSignalBlocker blocker(vsfgItems);
        vsfgItems->RemoveItem(row);
        for (int r = row; r < vsfgItems->Rows(); ++r)
            vsfgItems->setTextMatrix(r, colRow, QString::number(r));
    }
    ClearLineItem();
    cmbItem->setFocus();
    UpdateTotals();
}

// Works out the extended price of the line in the editor and the order's subtotal, tax and total.
// The line being edited counts in the totals only once it is in the grid. While m_recalculating is
// set the method does nothing, which RefreshGrid uses to protect stored amounts.
void frmOrderEntry::UpdateTotals()
{
    if (m_recalculating)
        return;
    m_recalculating = true;
    lblPriceExt->setText(
        text::plainNumber(text::numberOrZero(txtPriceEach->text()) * text::numberOrZero(txtQty->text())));
    double subTotal = 0;
    lblSubTotal->setText(QStringLiteral("0"));
    for (int r = 1; r < vsfgItems->Rows(); ++r) {
        // The running sum is carried in the text of lblSubTotal, so each step starts from the
        // number as plainNumber wrote it. A price cell that is no number adds 0.
        subTotal = text::numberOrZero(lblSubTotal->text()) + text::numberOrZero(vsfgItems->TextMatrix(r, colPriceExt));
        lblSubTotal->setText(text::plainNumber(subTotal));
    }
    // The tax is rounded to cents with halves going to the even digit: 2.50 at 5% is 0.125 and
    // becomes 0.12. An order that is not taxable gets 0 whatever the percent box says.
    if (chkTaxable->isChecked())
        txtTax->setText(text::plainNumber(text::roundHalfEven(subTotal * taxRate(txtTaxPercent->text()), 2)));
    else
        txtTax->setText(QStringLiteral("0"));
    // Adds the tax already rounded but the subtotal before rounding. With a subtotal of 100.004
    // and a tax of 8.25 the sum is 108.254, shown as 108.25.
    const double total = text::numberOrZero(txtTax->text()) + text::numberOrZero(txtFreight->text()) +
                         text::numberOrZero(txtMisc->text()) + subTotal;
    lblSubTotal->setText(text::plainNumber(text::roundHalfEven(subTotal, 2)));
    lblTotal->setText(text::plainNumber(text::roundHalfEven(total, 2)));
    m_recalculating = false;
}

// ---- Save, open, delete, reopen, void ----

void frmOrderEntry::btnSave_Click()
{
    SaveOrder();
}

// Turns the grid back into the lines that SaveOrder checks and saves. In the shown columns a cell
// that is no number gives an empty optional; the hidden ones go through hiddenValue and give NULL
// when empty.
QList<sales::OrderLine> frmOrderEntry::gridLines() const
{
    QList<sales::OrderLine> lines;
    for (int r = 1; r < vsfgItems->Rows(); ++r) {
        const auto cell = [this, r](int col) { return vsfgItems->TextMatrix(r, col); };
        sales::OrderLine line;
        line.row = cell(colRow).toInt();
        line.itemName = cell(colItem);
        line.description = cell(colDescription);
        line.quantity = text::readNumber(cell(colQty));
        line.shipped = text::readNumber(cell(colShipped));
        line.priceEach = text::readNumber(cell(colPriceEach));
        line.priceExt = text::readNumber(cell(colPriceExt));
        line.status = cell(colStatus);
        line.poNumber = cell(colPONumber);
        line.jobNumber = cell(colJobNumber);
        line.itemId = hiddenValue(cell(colItemID), true);
        // The fields stand in the order of the grid columns from colCostEach on, so that position
        // i belongs to column colCostEach + i; for i = 2 that is weightEach and colWeightEach.
        QVariant* const rest[] = {&line.costEach, &line.costExt, &line.weightEach, &line.weightExt, &line.cubesEach,
                                  &line.cubesExt};
        for (int i = 0; i < 6; ++i)
            *rest[i] = hiddenValue(cell(colCostEach + i), false);
        // An empty cell gives 0, which marks a line added since the order was read. For the others
        // it differs from row once a line above has been removed.
        line.storedRow = cell(colStoredRow).toInt();
        lines << line;
    }
    return lines;
}

// Checks everything before it writes: the required fields, then text widths, then the lines' and
// the order's numbers, then the tax percent. A check that fails returns before saveOrder is
// reached. After a successful save the order is read back from the database.
void frmOrderEntry::SaveOrder()
{
    // A single row is the headings alone, so the order has no lines. The entry for adding a
    // customer is a valid list position but no customer, which is why it is tested for separately.
    if (vsfgItems->Rows() <= 1 || cmbShipMethod->Text().isEmpty() || cmbSalesRep->Text().isEmpty() ||
        cmbTerms->Text().isEmpty() || cmbCustomer->ListIndex() < 0 || cmbCustomer->CurrentIdText() == kNew) {
        toolkit::MsgBox(QStringLiteral("Customer, Terms, Sales Rep, Ship Method, and Line Items are required"),
                      QStringLiteral("Required Fields"));
        return;
    }

    sales::OrderHeader h;
    // The empty label of a new order gives 0.
    h.id = lblID->text().toLongLong();
    h.orderNumber = txtOrderNumber->text();
    h.orderDate = dtOrderDate->date();
    h.requestedShipDate = dtReqShipDate->date();
    h.customerId = cmbCustomer->CurrentId();
    h.termsId = cmbTerms->CurrentId();
    h.salesRepId = cmbSalesRep->CurrentId();
    h.shipMethod = cmbShipMethod->Text();
    // A new order is saved as Open whatever the label says. For a stored one the label counts, so
    // reopening or voiding takes effect here.
    h.status = lblID->text().isEmpty() ? kOpen : lblStatus->text();
    h.billTo = billingAddress->address();
    h.shipTo = shippingAddress->address();
    h.taxable = chkTaxable->isChecked();
    // An amount box that is empty or cannot be read is saved as 0, although OpenOrder shows a
    // stored NULL as an empty box.
    h.freight = text::readNumber(txtFreight->text()).value_or(0);
    h.miscellaneous = text::readNumber(txtMisc->text()).value_or(0);
    h.tax = text::readNumber(txtTax->text()).value_or(0);
    h.subTotal = text::readNumber(lblSubTotal->text()).value_or(0);
    h.total = text::readNumber(lblTotal->text()).value_or(0);
    h.memo = txtMemo->text();
    const QList<sales::OrderLine> lines = gridLines();

    if (!toolkit::CheckWidths(QStringLiteral("Orders"), sales::headerTextValues(h), m_labels))
        return;
    // The line's number goes into the labels, so that a message can name the line as well as the
    // box.
    for (const sales::OrderLine& line : lines)
        if (!toolkit::CheckWidths(QStringLiteral("OrderItems"), sales::lineTextValues(line),
                                  toolkit::lineLabels(QString::number(line.row),
                                                      {{"ItemName", "Item"}, {"ItemDescription", "Description"},
                                                       {"Status", "Status"}, {"PONumber", "PO Number"},
                                                       {"JobNumber", "Job Number"}})))
            return;
    // The lines first: a line's price or quantity is what makes the totals too large.
    for (const sales::OrderLine& line : lines)
        if (!toolkit::CheckNumbers(QStringLiteral("OrderItems"), sales::lineNumberValues(line),
                                   toolkit::lineLabels(QString::number(line.row),
                                                       {{"Quantity", "Qty"}, {"Shipped", "Shipped"},
                                                        {"PriceEach", "Price Each"}, {"PriceExt", "Price Ext."}})))
            return;
    if (!toolkit::CheckNumbers(QStringLiteral("Orders"), sales::headerNumberValues(h), m_labels))
        return;
    // The tax was worked out from the percent: a taxable order's percent must be a rate (the
    // production window shows no amounts and keeps the stored tax).
    if (m_variant == Variant::Order && chkTaxable->isChecked()) {
        // Text that is no number goes to CheckedNumber, and the save goes on only if that accepts
        // the box. A number is tested against the range of the company's rate.
        if (!text::readNumber(txtTaxPercent->text(), true)) {
            if (!toolkit::CheckedNumber(txtTaxPercent, kRateTable, kRateColumn, kTaxPercentLabel))
                return;
        } else if (!taxPercentInRange()) {
            // moneyBox_LostFocus skips the range test while the Save button has the focus, so the
            // return to the box has to happen here.
            txtTaxPercent->setFocus();
            return;
        }
    }

    // The stamp taken when the order was opened goes along, so that a change made elsewhere since
    // then can be reported as Changed and is not overwritten.
    h.loaded = m_loaded;

    toolkit::Hourglass hourglass;
    sales::SaveOptions options;
    options.defaultLocationId = MainMod::g_DefaultLocationID > 0 ? MainMod::g_DefaultLocationID : 0;
    options.taxRate = MainMod::g_TaxRate;
    sales::SaveReport report;
    const sales::SaveResult result = sales::saveOrder(MainMod::g_Connection, h, lines, MainMod::g_UserName, options, &report);
    // The line is named only in the messages for ShippedItemChanged and ShippedQuantityBelow; the
    // text is built once here for both.
    const sales::ShippedLine& refusedLine = report.refused;
    const QString hasShipped =
        QStringLiteral("Line %1 has %2 shipped: ").arg(refusedLine.row).arg(text::plainNumber(refusedLine.shipped));
    // A refused save writes nothing, and the window keeps what the user typed.
    const auto refuse = [](const QString& text, const QString& title) {
        toolkit::MsgBox(text, title, toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
    };
    // Only Inserted and Updated leave the switch by break. The other results return, so the grid,
    // the boxes and m_loaded stay as they were before the save.
    switch (result) {
    case sales::SaveResult::Missing:
        refuse(QStringLiteral("This order has been deleted at another workstation, so nothing was saved."),
               QStringLiteral("Order Not Found"));
        return;
    case sales::SaveResult::Changed:
        refuse(toolkit::changedElsewhereText(QStringLiteral("order")), windowTitle());
        return;
    case sales::SaveResult::CustomerMissing:
        refuse(QStringLiteral("The customer of this order has been deleted at another workstation, so nothing was saved."),
               QStringLiteral("Customer Not Found"));
        return;
    case sales::SaveResult::ShippedLineMoved:
        refuse(QStringLiteral("A line of this order that has been shipped cannot be removed or renumbered, so nothing was "
                              "saved."),
               QStringLiteral("Cannot Delete Line Item"));
        return;
    case sales::SaveResult::ShippedItemChanged:
        refuse(hasShipped + QStringLiteral("its item cannot be changed, so nothing was saved."), kCannotChangeLine);
        return;
    case sales::SaveResult::ShippedQuantityBelow:
        refuse(hasShipped + QStringLiteral("its quantity cannot be less than that, so nothing was saved."), kCannotChangeLine);
        return;
    case sales::SaveResult::Inserted:
    case sales::SaveResult::Updated:
        break;
    }
    // Reading the order back fills in its ID, its stamps and the stored line numbers, and renews
    // m_loaded. Without this a second save from the same window would still carry the stamp from
    // before the first.
    showStored(h.id);
    if (!report.rebilled.isEmpty())
        toolkit::MsgBox(rebilledText(report.rebilled), QStringLiteral("Invoices Billed Again"), toolkit::Buttons::Ok,
                        toolkit::Icon::Information);
}

// OpenOrder puts the company's rate into the order window's percent box, because the percent is
// not stored. What the user typed is therefore kept across the reload. Setting the box does not
// run UpdateTotals, so the stored tax stays as it is.
void frmOrderEntry::showStored(qint64 id)
{
    const QString taxPercent = txtTaxPercent->text();
    OpenOrder(id);
    txtTaxPercent->setText(taxPercent);
}

// An order without a customer chooses none. If the choice raises Click, cmbCustomer_Click replaces
// the header with the customer's defaults, so callers have to set the order's own values
// afterwards.
void frmOrderEntry::chooseStoredCustomer(qint64 customerId)
{
    cmbCustomer->setListIndex(customerId > 0 ? cmbCustomer->IndexOfId(customerId) : -1);
}

// Fills the window from the stored order. The sequence matters: the customer goes before the other
// header fields, and the amounts go after anything that could recalculate them, with the lines
// last.
void frmOrderEntry::OpenOrder(qint64 id)
{
    // The stamp first: a save landing between it and the reads below is refused, not lost.
    const toolkit::DocumentStamp loaded = sales::orderStamp(MainMod::g_Connection, id);
    const std::optional<sales::StoredOrder> found = sales::loadOrder(MainMod::g_Connection, id);
    // An order that no longer exists leaves the window as it was. m_loaded is unchanged too, since
    // the new stamp is held in a local until the order has been found.
    if (!found)
        return;
    m_loaded = loaded;
    // Nothing of the order shown before stays: the item names its lines lent the item list go,
    // and the order window's tax percent, which is not stored, starts from the company's rate (a
    // customer chosen below sets it so too, but an order without a listed customer chooses
    // none; production entry has no tax).
    while (cmbItem->ListCount() > m_listedItems)
        cmbItem->RemoveItem(cmbItem->ListCount() - 1);
    if (m_variant == Variant::Order)
        txtTaxPercent->setText(text::plainNumber(MainMod::g_TaxRate));
    const sales::StoredOrder& o = *found;
    const auto text = [&o](const char* column) { return db::toText(o.value(QLatin1String(column))); };
    // Sets the picker only when the stored date is valid; otherwise it keeps the date given to it
    // just before.
    const auto date = [&o](QDateEdit* picker, const char* column) {
        const QDate stored = db::toDate(o.value(QLatin1String(column)));
        if (stored.isValid())
            picker->setDate(stored);
    };
    // A NULL stored date shows today, never the date of the order shown before.
    dtOrderDate->setDate(QDate::currentDate());
    dtReqShipDate->setDate(QDate::currentDate());

    // Has to be set before RefreshGrid at the end, because fillGrid reads the lines of the order
    // named in this label.
    lblID->setText(QString::number(id));
    // The pick can overwrite the terms, sales rep, addresses and tax flag with the customer's
    // defaults. It therefore comes before them, and the order's stored values replace those
    // defaults.
    chooseStoredCustomer(db::toId(o.value(QStringLiteral("CustomerID"))));
    txtOrderNumber->setText(text("OrderNumber"));
    const qint64 termsId = db::toId(o.value(QStringLiteral("TermsID")));
    // An ID of 0 means that no terms were stored; it is not looked up, and the list shows no
    // choice. The sales rep is treated the same way.
    cmbTerms->setListIndex(termsId != 0 ? cmbTerms->IndexOfId(termsId) : -1);
    const qint64 salesRepId = db::toId(o.value(QStringLiteral("SalesRepID")));
    cmbSalesRep->setListIndex(salesRepId != 0 ? cmbSalesRep->IndexOfId(salesRepId) : -1);
    date(dtOrderDate, "OrderDate");
    // The ship method is stored by its name, not by an ID, so it is selected by text.
    cmbShipMethod->selectText(text("ShipMethod"));
    date(dtReqShipDate, "RequestedShipDate");
    // If this changes the box, UpdateTotals runs over the lines still in the grid from before. The
    // stored amounts are set further down, after that can happen.
    chkTaxable->setChecked(db::toId(o.value(QStringLiteral("Taxable"))) != 0);
    lblStatus->setText(text("Status"));
    txtMemo->setText(text("Memo"));

    using Box = parties::AddressBox;
    billingAddress->show(o.address(QStringLiteral("BillTo")), Box::EmptyText::Shown, Box::StateChoice::Listed);
    shippingAddress->show(o.address(QStringLiteral("ShipTo")), Box::EmptyText::Shown, Box::StateChoice::Listed);

    // From here on the stored amounts are shown as they are and not worked out again, even if the
    // lines would now add up differently.
    txtFreight->setText(amountText(o.value(QStringLiteral("Freight"))));
    txtTax->setText(amountText(o.value(QStringLiteral("Tax"))));
    txtMisc->setText(amountText(o.value(QStringLiteral("Miscellaneous"))));
    lblSubTotal->setText(amountText(o.value(QStringLiteral("SubTotal"))));
    lblTotal->setText(amountText(o.value(QStringLiteral("Total"))));
    // Joins the user and the time with a dash. A NULL time leaves the part after the dash empty.
    const auto stamp = [&o, &text](const char* by, const char* when) {
        const QVariant at = o.value(QLatin1String(when));
        return text(by) + QStringLiteral(" - ") + (at.isNull() ? QString() : text::dateTimeText(db::toDateTime(at)));
    };
    lblEntered->setText(stamp("EnteredBy", "EnteredDate"));
    lblEdited->setText(stamp("EditedBy", "EditedDate"));
    // Comes last because it needs the ID in lblID. It also keeps UpdateTotals from running while
    // it empties the editor, so the amounts just set remain.
    RefreshGrid();
}

void frmOrderEntry::btnDelete_Click()
{
    if (toolkit::MsgBox(QStringLiteral("Are you sure you want to delete this Order? This will permanently delete the Order, "
                                     "Shipments and Invoices. This cannot be undone."),
                      QStringLiteral("Delete Confirmation"), toolkit::Buttons::YesNo) != toolkit::Answer::Yes)
        return;
    // An order that was never stored has nothing to delete, and the window closes without asking
    // the database.
    if (!lblID->text().isEmpty()) {
        toolkit::Hourglass hourglass;
        // An order deleted at another workstation meanwhile is gone as asked; one changed there
        // stays, and so does the window with what it shows.
        if (sales::deleteOrder(MainMod::g_Connection, lblID->text().toLongLong(), m_loaded) == sales::DeleteResult::Changed) {
            toolkit::MsgBox(toolkit::changedElsewhereText(QStringLiteral("order")), windowTitle(), toolkit::Buttons::Ok,
                          toolkit::Icon::Exclamation);
            return;
        }
    }
    Unload();
}

void frmOrderEntry::btnOpenOrder_Click()
{
    ReopenOrder();
}

// Changes only the label. The database gets the new status with the next save, and on No the old
// status stays, which is what btnInsert_Click tests after calling this.
void frmOrderEntry::ReopenOrder()
{
    if (toolkit::MsgBox(QStringLiteral("Are you sure you want to open this order?"),
                      QStringLiteral("Open Order Confirmations"), toolkit::Buttons::YesNo) == toolkit::Answer::Yes)
        lblStatus->setText(kOpen);
}

// Like ReopenOrder, this changes only the label; the order is stored as void when it is saved.
void frmOrderEntry::btnVoid_Click()
{
    if (toolkit::MsgBox(QStringLiteral("Are you sure you want to Void this order?"),
                      QStringLiteral("Void Order Confirmations"), toolkit::Buttons::YesNo) == toolkit::Answer::Yes)
        lblStatus->setText(kVoid);
}

// ---- The customer window's hand-back ----

void installOrderHandBack()
{
    // The function captures nothing, so it does not depend on an order window being alive when it
    // is installed. It asks for the window each time a saved customer's name is handed back.
    parties::frmCustomerEntry::setOrderHandBack([](const QString& savedName) {
        frmOrderEntry* order = toolkit::openWindow<frmOrderEntry>();
        // The list was filled before the new customer existed, so it is read again first;
        // otherwise the name could not be found in it.
        order->BindCustomers();
        order->cmbCustomer->selectText(savedName);
    });
}

}  // namespace sales
