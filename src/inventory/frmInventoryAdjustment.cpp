/*
 * Builds the adjustment window and carries quantities from the database into an editable grid and
 * back again. Choosing a location refills the grid; a typed number or a barcode count then changes
 * the adjustment column, and applyAdjustmentRule derives the new quantity from it. The cells are
 * the working data: a save reads its changes from their text, not from a separate list. A loaded
 * count outlives a refill, while the flag that it was applied belongs to one filling of the grid.
 * Both are cleared only after a successful save.
 */
#include "inventory/frmInventoryAdjustment.h"

#include "inventory/ItemListBox.h"
#include "inventory/Stock.h"
#include "inventory/frmSelectBCCount.h"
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
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

// Positions in the rows of adjustmentRows, so the two must change together. Description and
// Category follow IdCol and need no name, as no code here addresses them.
enum Col { ItemCol = 0, OnHandCol = 1, AdjustmentCol = 2, NewOnHandCol = 3, IdCol = 4 };
const QColor kAdjustmentBack(238, 238, 238);
const QColor kCountedBack(0, 100, 200);

// One hook for the whole program, not one per window; while it is empty, printAdjustments opens
// Qt's own dialog.
toolkit::Hook<frmInventoryAdjustment::PrinterDialog> printerDialog;

}  // namespace

frmInventoryAdjustment::PrinterDialog frmInventoryAdjustment::setPrinterDialog(PrinterDialog dialog)
{
    return printerDialog.set(std::move(dialog));
}

// Builds and connects the controls without reading the database; the locations are read in
// Form_Load.
frmInventoryAdjustment::frmInventoryAdjustment()
{
    setWindowTitle(QStringLiteral("Inventory Adjustment"));
    const auto button = [this](const char* caption, const char* name) { return toolkit::commandButton(this, caption, name); };
    cmbLocation = new toolkit::IdCombo(this);
    cmbLocation->setObjectName(QStringLiteral("cmbLocation"));
    dtDate = new QDateEdit(QDate::currentDate(), this);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setCalendarPopup(true);
    dtDate->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    txtAdjDesc = new inventory::LimitedTextEdit(255, this);
    txtAdjDesc->setObjectName(QStringLiteral("txtAdjDesc"));
    txtAdjDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAdjDesc->setFixedHeight(toolkit::twipsToPixelsY(800));
    auto* frame = new QGroupBox(QStringLiteral("Items"), this);
    txtSearch = new QLineEdit(frame);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    vsfgItems = new grid::FlexGrid(frame);
    vsfgItems->setObjectName(QStringLiteral("vsfgItems"));
    vsfgItems->setSelectionStyle(grid::FlexGrid::Selection::Free);
    vsfgItems->setEditable(true);
    chkPrint = new QCheckBox(QStringLiteral("Print Adjustments"), this);
    chkPrint->setObjectName(QStringLiteral("chkPrint"));
    btnSave = button("Save", "btnSave");
    btnExit = button("Exit", "btnExit");
    btnLoadBCInventoryCount = button("Load BC Count", "btnLoadBCInventoryCount");
    btnLoadBCInventoryCount->hide();

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Location"), this), 0, 0);
    top->addWidget(cmbLocation, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 2);
    top->addWidget(dtDate, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Description"), this), 1, 0, Qt::AlignTop);
    top->addWidget(txtAdjDesc, 1, 1, 1, 3);
    top->setColumnStretch(1, 1);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Quick Search"), frame));
    search->addWidget(txtSearch, 1);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(search);
    frameLayout->addWidget(vsfgItems, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkPrint);
    buttons->addStretch();
    buttons->addWidget(btnLoadBCInventoryCount);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    toolkit::setTabOrder({dtDate, txtAdjDesc, btnSave, btnExit, vsfgItems, txtSearch, cmbLocation, chkPrint});
    toolkit::setSelectAllOnFocus(txtAdjDesc);
    toolkit::attachTypeAhead(cmbLocation);
    connect(cmbLocation, &toolkit::IdCombo::Click, this, [this] { toolkit::RunGuarded([this] { RefreshItemGrid(); }); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { txtSearch_Change(); });
    // Refuses typing outside the adjustment column. The on-hand quantity and the ID in the other
    // cells are read back by the rule and the save, so they must stay as they were filled.
    connect(vsfgItems, &grid::FlexGrid::BeforeEdit, this, [](int, int col, bool& cancel) { cancel = col != AdjustmentCol; });
    connect(vsfgItems, &grid::FlexGrid::AfterEdit, this, [this](int row, int col) {
        if (col == AdjustmentCol)
            applyAdjustmentRule(row);
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { toolkit::RunGuarded([this] { btnSave_Click(); }); });
    connect(btnExit, &QPushButton::clicked, this, [this] { Unload(); });
    connect(btnLoadBCInventoryCount, &QPushButton::clicked, this, [this] { toolkit::RunGuarded([this] { btnLoadBCInventoryCount_Click(); }); });
}

void frmInventoryAdjustment::Form_Load()
{
    moveToTopLeft();
    resizeTwips(7725, 6930);
    dtDate->setDate(QDate::currentDate());
    toolkit::RunGuarded([this] {
        // No location is chosen on a new window, so this gives the grid its headings and no rows
        // before the list is filled.
        RefreshItemGrid();
        // The ID as second sort key gives locations of the same name a fixed order.
        toolkit::fillList(cmbLocation, toolkit::readList(MainMod::g_Connection, QStringLiteral("SELECT ID, Name FROM Location ORDER BY %1, ID")
                                                                                .arg(db::nameOrder(MainMod::g_Connection, QStringLiteral("Name")))));
    });
    dtDate->setFocus();
}

// ---- The grid ----

void frmInventoryAdjustment::RefreshItemGrid()
{
    toolkit::Hourglass hourglass;
    // No choice becomes 0, the value that saveAdjustments takes as no location. Every refill
    // brings the adjustments back as "0", so what was typed before is dropped.
    m_gridLocation = cmbLocation->ListIndex() >= 0 ? cmbLocation->CurrentId() : 0;
    // Cleared before the read: if adjustmentRows throws, the count does not pass for applied, and
    // a save leaves its scan rows alone.
    m_countApplied = false;
    const QList<QStringList> rows =
        m_gridLocation > 0 ? inventory::adjustmentRows(MainMod::g_Connection, m_gridLocation) : QList<QStringList> {};
    vsfgItems->setRedraw(false);
    vsfgItems->FillList(inventory::adjustmentHeaders(), rows);
    // Hidden but needed: LoadBCCount finds an item's row by this column, and the save takes the
    // item ID from it.
    vsfgItems->setColHidden(IdCol, true);
    // Row 0 holds the headings. With no items the range would run from row 1 back to row 0, so
    // nothing is coloured.
    if (vsfgItems->Rows() > 1)
        vsfgItems->setCellBackColor(1, AdjustmentCol, vsfgItems->Rows() - 1, AdjustmentCol, kAdjustmentBack);
    vsfgItems->setRedraw(true);
    // A count loaded earlier is applied again to the new grid, so what a save deletes is
    // what the grid shows.
    if (m_countLoaded && m_gridLocation > 0)
        LoadBCCount();
}

// Keeps the new quantity equal to on hand plus adjustment. With 12 on hand, an adjustment of -5
// gives 7; text that cannot be read as a number is replaced by "0" and the new quantity is 12
// again. Whoever writes an adjustment cell from code must call this too, as LoadBCCount does.
void frmInventoryAdjustment::applyAdjustmentRule(int row)
{
    const double onHand = text::numberOrZero(vsfgItems->TextMatrix(row, OnHandCol));
    if (const std::optional<double> adjustment = text::readNumber(vsfgItems->TextMatrix(row, AdjustmentCol))) {
        vsfgItems->setTextMatrix(row, NewOnHandCol, text::plainNumber(onHand + *adjustment));
    } else {
        vsfgItems->setTextMatrix(row, AdjustmentCol, QStringLiteral("0"));
        vsfgItems->setTextMatrix(row, NewOnHandCol, text::plainNumber(onHand));
    }
    vsfgItems->AutoSize();
}

// Scrolls the grid without filtering or selecting. The rows are in name order, so the first name
// with the typed beginning goes to the top, whatever its case; when no name matches, the grid
// stays where it is. An empty box returns to the first item.
void frmInventoryAdjustment::txtSearch_Change()
{
    const QString text = txtSearch->text();
    if (text.isEmpty()) {
        vsfgItems->setTopRow(1);
        return;
    }
    for (int row = 1; row < vsfgItems->Rows(); ++row)
        if (vsfgItems->TextMatrix(row, ItemCol).startsWith(text, Qt::CaseInsensitive)) {
            vsfgItems->setTopRow(row);
            return;
        }
}

// ---- Barcode counts ----

void frmInventoryAdjustment::SetBCCountLoaded(const QDate& countDate)
{
    // Must come before LoadBCCount, which reads the count by this date. From here on each refill
    // with a location applies the count by itself.
    m_countDate = countDate;
    m_countLoaded = true;
}

// Turns counted quantities into adjustments. It adds to the cell, so it expects a grid on which
// this count was not applied yet: with 10 counted and 12 on hand a first run gives -2, and a
// second on the same rows would give -4.
void frmInventoryAdjustment::LoadBCCount()
{
    const QList<inventory::CountedItem> counted = inventory::countedItems(MainMod::g_Connection, m_countDate);
    // Kept as read for this grid, since the save compares them with the scans stored at that
    // moment.
    m_countItems = counted;
    for (const inventory::CountedItem& item : counted) {
        int found = -1;
        for (int row = 1; row < vsfgItems->Rows() && found < 0; ++row)
            if (vsfgItems->TextMatrix(row, IdCol).toLongLong() == item.itemId)
                found = row;
        // adjustmentRows lists active items only, so a counted item that is inactive has no row.
        // The loop goes on, and one such item does not stop the others.
        if (found < 0) {
            toolkit::MsgBox(QStringLiteral("The Item: ") + item.itemName + QStringLiteral(" with scanned qty: ") + text::plainNumber(item.quantity) +
                              QStringLiteral(" was NOT found in the grid. The item must be inactive. You must activate the item before "
                                             "ajusting its quantity."),
                          QStringLiteral("Item Inactive"));
            continue;
        }
        const double typed = text::numberOrZero(vsfgItems->TextMatrix(found, AdjustmentCol));
        const double onHand = text::numberOrZero(vsfgItems->TextMatrix(found, OnHandCol));
        // Example: 10 counted, 12 on hand and nothing typed give -2, and the rule then shows 10 as
        // the new quantity. With 3 typed before, the result is 1 and the new quantity 13, so the
        // typed change is kept on top of the count.
        vsfgItems->setTextMatrix(found, AdjustmentCol, text::plainNumber(typed + item.quantity - onHand));
        applyAdjustmentRule(found);
        vsfgItems->setCellBackColor(found, 0, found, vsfgItems->Cols() - 1, kCountedBack);
    }
    // Without a location the grid has no rows and nothing was applied. The count stays loaded, and
    // RefreshItemGrid applies it once a location is chosen.
    m_countApplied = m_gridLocation > 0;
}

void frmInventoryAdjustment::btnLoadBCInventoryCount_Click()
{
    // The window remembers one date and one list of items. A second count would replace them while
    // the first one's adjustments still stood in the grid.
    if (m_countLoaded) {
        toolkit::MsgBox(QStringLiteral("You can only load one BC Inventory Count before saving the adjustment and creating a new one."),
                      QStringLiteral("Cannot Load More Than One Count"), toolkit::Buttons::OkCancel);
        return;
    }
    // Disabled first, so the location and the typed adjustments stay as they are while a count is
    // chosen.
    setEnabled(false);
    toolkit::openWindow<frmSelectBCCount>();
}

// ---- Save ----

void frmInventoryAdjustment::btnSave_Click()
{
    // Every check comes before the one call that writes, so a refusal at any row leaves the
    // database unchanged and the grid as typed.
    if (!toolkit::CheckPermission(QStringLiteral("Inventory Adjustment"), toolkit::Refusal::Save))
        return;
    if (txtAdjDesc->toPlainText().isEmpty()) {
        toolkit::MsgBox(QStringLiteral("Description is a required fields"), QStringLiteral("Required Fields"));
        return;
    }
    QList<inventory::Adjustment> adjustments;
    for (int row = 1; row < vsfgItems->Rows(); ++row) {
        const double quantity = text::numberOrZero(vsfgItems->TextMatrix(row, AdjustmentCol));
        if (quantity == 0)
            continue;
        // The adjustment and the quantity it leaves on hand, as the grid shows them.
        const QString item = vsfgItems->TextMatrix(row, ItemCol);
        // Two checks, because a change may fit its own column while the quantity it leads to does
        // not fit the stock column. The item's name in the label tells the user which row is
        // meant.
        if (!toolkit::CheckNumbers(QStringLiteral("Adjustments"), {{QStringLiteral("AdjQty"), quantity}},
                                 {{QStringLiteral("AdjQty"), item + QStringLiteral(": Adjustment")}}) ||
            !toolkit::CheckNumbers(QStringLiteral("ItemLocation"),
                                 {{QStringLiteral("Quantity"), text::numberOrZero(vsfgItems->TextMatrix(row, NewOnHandCol))}},
                                 {{QStringLiteral("Quantity"), item + QStringLiteral(": New Qty On Hand")}}))
            return;
        adjustments.append({vsfgItems->TextMatrix(row, IdCol).toLongLong(), quantity});
    }
    // The count's scan rows go only when the count was applied to the grid being saved, and
    // only as the grid applied them.
    std::optional<inventory::LoadedCount> count;
    if (m_countLoaded && m_countApplied)
        count = inventory::LoadedCount {m_countDate, m_countItems};
    // Called even when no adjustment was collected: a count that agrees with the stock changes no
    // quantity, yet its scan rows still have to go. On false the flags and the grid stay
    // untouched.
    if (!inventory::saveAdjustments(MainMod::g_Connection, m_gridLocation, adjustments, dtDate->date(),
                                    txtAdjDesc->toPlainText(), MainMod::g_UserName, count)) {
        toolkit::MsgBox(QStringLiteral("The scans of this count were changed at another workstation after you loaded it, so "
                                     "nothing was saved. Close the window and load the count again."),
                      windowTitle(), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        return;
    }
    // Cleared before the next refill, which would otherwise apply the saved count a second time to
    // the next location chosen.
    m_countLoaded = false;
    m_countApplied = false;
    // Printed before ResetForm, which empties the grid and the description that the printout uses.
    if (chkPrint->isChecked())
        printAdjustments();
    ResetForm();
}

// Hides the rows without an adjustment so that the printout shows the changed ones. They are not
// shown again here; the save calls ResetForm right after, which refills the grid.
void frmInventoryAdjustment::printAdjustments()
{
    for (int row = 1; row < vsfgItems->Rows(); ++row)
        if (text::numberOrZero(vsfgItems->TextMatrix(row, AdjustmentCol)) == 0)
            vsfgItems->setRowHidden(row, true);
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(text::shortDate(QDate::currentDate()) + QStringLiteral("  - ") + txtAdjDesc->toPlainText());
    // A cancelled dialog drops the printout only, as the adjustments are already saved.
    const bool accepted = printerDialog ? printerDialog.function()(printer) : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
    if (accepted)
        vsfgItems->PrintGrid(printer);
}

void frmInventoryAdjustment::ResetForm()
{
    dtDate->setDate(QDate::currentDate());
    // Must precede the refill: with no location chosen, RefreshItemGrid empties the grid and sets
    // the grid's location back to 0.
    cmbLocation->setListIndex(-1);
    txtAdjDesc->clear();
    RefreshItemGrid();
}

}  // namespace inventory
