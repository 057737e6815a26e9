/*
 * Edits a customer's price list with the grid as the working copy. Picking a customer fills the
 * grid from the database; Add, Delete and cell edits change the grid alone; Save reads the rows
 * back and passes the whole list to savePriceHistory. Picking a customer again refills the grid,
 * so unsaved edits are lost. Row 0 is the header, which is why item rows count from 1, and the
 * order of Col must match both the headers and the rows that are filled in.
 */
#include "parties/frmCustomerPriceHistory.h"

#include "parties/PriceHistory.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace parties {

namespace {

// The grid's columns.
enum Col { ItemID, Name, Description, CustFOBPrice, CustFactPrice, FOBPrice, FactPrice, LastModified, ColCount };
const QColor kEditableBack(238, 238, 238);

}  // namespace

frmCustomerPriceHistory::frmCustomerPriceHistory()
{
    setWindowTitle(QStringLiteral("Customer Price History"));
    const auto button = [this](const char* caption, const char* name) { return toolkit::commandButton(this, caption, name); };
    cmbCustomer = new toolkit::IdCombo(this);
    cmbCustomer->setObjectName(QStringLiteral("cmbCustomer"));
    cmbItem = new toolkit::IdCombo(this);
    cmbItem->setObjectName(QStringLiteral("cmbItem"));
    btnAdd = button("Add", "btnAdd");
    vsfgItems = new grid::FlexGrid(this);
    vsfgItems->setObjectName(QStringLiteral("vsfgItems"));
    vsfgItems->setSelectionStyle(grid::FlexGrid::Selection::ByRow);
    vsfgItems->setEditable(true);
    vsfgItems->setHeaderSort(true);
    btnDelete = button("Delete", "btnDelete");
    btnSave = button("Save", "btnSave");
    btnExit = button("Exit", "btnExit");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Customer:"), this));
    top->addWidget(cmbCustomer, 2);
    top->addSpacing(toolkit::twipsToPixelsX(240));
    top->addWidget(new QLabel(QStringLiteral("Item"), this));
    top->addWidget(cmbItem, 2);
    top->addWidget(btnAdd);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(vsfgItems, 1);
    layout->addLayout(buttons);

    toolkit::setTabOrder({cmbCustomer, cmbItem, btnAdd, vsfgItems, btnDelete, btnSave, btnExit});
    connect(cmbCustomer, &toolkit::IdCombo::Click, this, [this] { toolkit::RunGuarded([this] { cmbCustomer_Click(); }); });
    // The handler answers through the reference cancel, so it has to run before the signal
    // returns, as a direct connection does.
    connect(vsfgItems, &grid::FlexGrid::BeforeEdit, this,
            [this](int row, int col, bool& cancel) { vsfgItems_BeforeEdit(row, col, cancel); });
    connect(vsfgItems, &grid::FlexGrid::AfterEdit, this, [this](int row, int col) { vsfgItems_AfterEdit(row, col); });
    toolkit::onClicks(this, {{btnAdd, &frmCustomerPriceHistory::btnAdd_Click},
                           {btnDelete, &frmCustomerPriceHistory::btnDelete_Click},
                           {btnSave, &frmCustomerPriceHistory::btnSave_Click},
                           {btnExit, &frmCustomerPriceHistory::btnExit_Click}});
}

// ---- Opening ----

void frmCustomerPriceHistory::Form_Load()
{
    moveToTopLeft();
    resizeTwips(8490, 6585);
    // No rows and no columns is the state without a customer; ResetForm returns to it after a
    // save.
    vsfgItems->setRows(0);
    vsfgItems->setCols(0);
    toolkit::RunGuarded([this] {
        toolkit::Hourglass hourglass;
        toolkit::fillList(cmbCustomer, parties::priceCustomerNames(MainMod::g_Connection));
        toolkit::fillList(cmbItem, parties::activeItemNames(MainMod::g_Connection));
    });
}

// ---- The customer's rows ----

void frmCustomerPriceHistory::cmbCustomer_Click()
{
    RefreshGrid();
}

void frmCustomerPriceHistory::RefreshGrid()
{
    static const QStringList kHeaders = {QStringLiteral("Item ID"),         QStringLiteral("Name"),
                                         QStringLiteral("Description"),     QStringLiteral("Cust. FOB Price"),
                                         QStringLiteral("Cust. Fact. Price"), QStringLiteral("FOB Price"),
                                         QStringLiteral("Fact. Price"),     QStringLiteral("Last Modified")};
    toolkit::Hourglass hourglass;
    // The prices are looked up by the customer's name as shown in the list, not by an ID; the save
    // uses the same text.
    vsfgItems->FillList(kHeaders, parties::priceHistoryRows(MainMod::g_Connection, cmbCustomer->Text()));
    FormatGrid();
}

void frmCustomerPriceHistory::FormatGrid()
{
    // Covers the four price columns, 3 to 6, and relies on their standing side by side in Col.
    for (int col = CustFOBPrice; col <= FactPrice; ++col)
        vsfgItems->setColFormat(col, text::formats::GridMoney);
    vsfgItems->AutoSize();
    vsfgItems->setFixedRows(1);
    // With the header alone the range would run from row 1 back to row 0. With three rows it
    // shades rows 1 and 2.
    if (vsfgItems->Rows() > 1)
        vsfgItems->setCellBackColor(1, CustFOBPrice, vsfgItems->Rows() - 1, CustFactPrice, kEditableBack);
}

void frmCustomerPriceHistory::ResetForm()
{
    cmbCustomer->setListIndex(-1);
    vsfgItems->setRows(0);
    vsfgItems->setCols(0);
    cmbItem->setListIndex(-1);
}

// ---- Add, Delete, edits ----

void frmCustomerPriceHistory::btnAdd_Click()
{
    if (cmbCustomer->ListIndex() < 0 || cmbItem->ListIndex() < 0)
        return;
    const QString itemName = cmbItem->Text();
    for (int row = 1; row < vsfgItems->Rows(); ++row) {
        // Compares the exact name, upper and lower case included, with the rows in the grid, so
        // items added but not yet saved count too.
        if (vsfgItems->TextMatrix(row, Name) == itemName) {
            toolkit::MsgBox(QStringLiteral("Item already exists in grid, please modify existing entry."),
                          QStringLiteral("Item Already Exists"));
            return;
        }
    }
    // Without a row for the item, the grid and the chosen item stay as they are.
    const std::optional<QStringList> added = parties::newPriceRow(MainMod::g_Connection, itemName);
    if (!added)
        return;
    vsfgItems->AddItem(*added);
    // Formats again because the shading ends at the last row there was before.
    FormatGrid();
    cmbItem->setListIndex(-1);
}

void frmCustomerPriceHistory::btnDelete_Click()
{
    const int row = vsfgItems->Row();
    // Row 0 is the header and a lower number is no row, so neither can be removed.
    if (row < 1) {
        toolkit::MsgBox(QStringLiteral("No Item selected."), QStringLiteral("No Row Selected"));
        return;
    }
    if (toolkit::MsgBox(QStringLiteral("Are you sure you want to delete the selected Item?"),
                      QStringLiteral("Delete Confirmation"), toolkit::Buttons::YesNo) == toolkit::Answer::Yes)
        vsfgItems->RemoveItem(row);
}

void frmCustomerPriceHistory::vsfgItems_BeforeEdit(int, int col, bool& cancel)
{
    // Names the columns that may be edited, so a column added to Col is read-only until it is
    // listed here.
    if (col != CustFOBPrice && col != CustFactPrice)
        cancel = true;
}

void frmCustomerPriceHistory::vsfgItems_AfterEdit(int row, int col)
{
    // Keeps each edited price readable as a number: "abc" becomes "0".
    if (!text::readsAsNumber(vsfgItems->TextMatrix(row, col)))
        vsfgItems->setTextMatrix(row, col, QStringLiteral("0"));
}

// ---- Save, Exit ----

void frmCustomerPriceHistory::btnSave_Click()
{
    // Saving depends on the "Item Entry" permission; adding, deleting and editing rows in the grid
    // do not ask for it.
    if (!toolkit::CheckPermission(QStringLiteral("Item Entry"), toolkit::Refusal::Save))
        return;
    // Fewer than two rows means no item below the header, so an emptied list is not saved.
    if (cmbCustomer->ListIndex() < 0 || vsfgItems->Rows() < 2) {
        toolkit::MsgBox(QStringLiteral("Customr Name and one or more items are required."), QStringLiteral("Required Fields"));
        return;
    }
    QList<parties::PriceRow> rows;
    for (int row = 1; row < vsfgItems->Rows(); ++row) {
        // The names cross over here: the column captioned "Cust. FOB Price" goes into
        // warehousePrice, and "Cust. Fact. Price" into fobPrice. The check below pairs them the
        // same way, so a change to one must be made in both.
        rows.append({vsfgItems->TextMatrix(row, ItemID), vsfgItems->TextMatrix(row, CustFOBPrice),
                     vsfgItems->TextMatrix(row, CustFactPrice)});
        const QString item = vsfgItems->TextMatrix(row, Name) + QStringLiteral(": ");
        // The first list gives the values by column name, the second the captions for the same
        // names, such as "Bolt: Cust. FOB Price" for an item named Bolt. A row that fails ends the
        // save before anything is written, since the write comes after the loop.
        if (!toolkit::CheckNumbers(QStringLiteral("CustomerPriceHistory"),
                                 {{QStringLiteral("WarehousePrice"), text::numberOrZero(rows.last().warehousePrice)},
                                  {QStringLiteral("FOBPrice"), text::numberOrZero(rows.last().fobPrice)}},
                                 {{QStringLiteral("WarehousePrice"), item + QStringLiteral("Cust. FOB Price")},
                                  {QStringLiteral("FOBPrice"), item + QStringLiteral("Cust. Fact. Price")}}))
            return;
    }
    {
        toolkit::Hourglass hourglass;
        // If this throws, ResetForm is not reached and the grid keeps the edits.
        parties::savePriceHistory(MainMod::g_Connection, cmbCustomer->Text(), rows);
    }
    ResetForm();
}

void frmCustomerPriceHistory::btnExit_Click()
{
    Unload();
}

}  // namespace parties
