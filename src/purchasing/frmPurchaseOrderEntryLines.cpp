// The purchase order window's line editor: the line grid with its hidden copies of the stored
// lines (vsfgCopy) and of those removed (vsfgDeleteItems), a line added, updated, removed or
// expanded from a kit, the received cell edited in the grid, the line's extensions and the
// order's totals, and the numbers of the editor and the charges put into plain number text as
// the user leaves them.
#include "purchasing/frmPurchaseOrderEntry.h"

#include "grid/FlexGrid.h"
#include "session/MainMod.h"
#include "text/Numbers.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace purchasing {

using text::numberOrZero;
using text::plainNumber;

namespace {

const QColor kShade(238, 238, 238);

// The captions stand in the order of the cells AddLine builds; a caption moved alone would stand
// over another column's figures.
const QStringList& gridHeaders()
{
    static const QStringList headers = {
        QStringLiteral("#"),          QStringLiteral("Item"),       QStringLiteral("Part No."),
        QStringLiteral("Qty"),        QStringLiteral("Received"),   QStringLiteral("Price Each"),
        QStringLiteral("Price Ext."), QStringLiteral("Cubes Each"), QStringLiteral("Cubes Ext."),
        QStringLiteral("Weight Each"), QStringLiteral("Weight Ext."), QStringLiteral("ID")};
    return headers;
}

}  // namespace

// ---- The grids ----

QList<Line> frmPurchaseOrderEntry::gridLines(const grid::FlexGrid* grid, int firstRow) const
{
    // Callers pass 1 to read the lines of vsfgItems, whose row 0 holds the captions, and 0 for the
    // hidden grids, which have no caption row. A firstRow past the end gives an empty list, so
    // code that takes first() of the result must pass an existing row.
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
    // Both hidden grids start empty and without a caption row, so at loading row i of vsfgCopy is
    // row i + 1 of vsfgItems. Remove and Load BC count on this offset, and Remove keeps it by
    // taking a stored line out of both grids.
    vsfgDeleteItems->setRows(0);
    vsfgDeleteItems->setCols(ColumnCount);
    vsfgCopy->setRows(0);
    vsfgCopy->setCols(ColumnCount);
    if (!txtPONumber->text().isEmpty())
        for (const Line& line : readLines(MainMod::g_Connection, txtPONumber->text().toLongLong()))
            appendLine(vsfgCopy, line);
}

// ---- Line editing ----

void frmPurchaseOrderEntry::btnInsert_Click()
{
    // When the user declines, the status stays Closed and the test below ends the insert.
    if (lblStatus->text() == StatusClosed)
        ReopenOrder();
    const QString status = lblStatus->text();
    if (!status.isEmpty() && status != StatusOpen)
        return;
    // Insert can run without the boxes having lost the focus, as when ExpandKit calls it, so the
    // texts are made plain here before they are read. An empty quantity becomes 0 on the way
    // through txtQty_Change.
    normaliseEditorNumber(txtQty);
    normaliseEditorNumber(txtPriceEach);
    const QString qty = txtQty->text();
    const QString price = txtPriceEach->text();
    // Anything short of an item with a numeric quantity and price is taken as a request to expand
    // a kit. With no kit chosen, ExpandKit shows the same message as the branch for an item
    // without an ID.
    const bool itemLine = !cmbItem->Text().isEmpty() && !qty.isEmpty() && !price.isEmpty() &&
                          text::readsAsNumber(qty) && text::readsAsNumber(price);
    // The number in lblItem tells a new line from an update: vsfgItems_AfterRowColChange fills it
    // when a grid line is loaded into the editor.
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
    // Item names are compared as exact text. The kit expansion meets this check too, since it adds
    // its items through Insert.
    for (int r = 1; r < vsfgItems->Rows(); ++r)
        if (vsfgItems->TextMatrix(r, ColItem) == item) {
            toolkit::MsgBox(QStringLiteral("This item already exists.  Please select the item to update its quantities."),
                          QStringLiteral("Item Already Exists"));
            return;
        }
    // Row 0 holds the captions, so last is below 1 when there are no lines. Otherwise the number
    // follows the last line's: after 4 comes 5.
    const int last = vsfgItems->Rows() - 1;
    const QString number =
        last < 1 ? QStringLiteral("1") : plainNumber(numberOrZero(vsfgItems->TextMatrix(last, ColRow)) + 1);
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
    // The line number doubles as the grid row. This holds while the lines are numbered 1, 2, 3
    // down the grid, which btnRemove_Click preserves by leaving the number column in place.
    const int r = static_cast<int>(numberOrZero(lblItem->text()));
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
    // The limit is the grid's received cell, not txtReceived, which may be older. With 6 received,
    // 5 ordered is refused and 6 is accepted.
    if (numberOrZero(txtQty->text()) < numberOrZero(vsfgItems->TextMatrix(r, ColReceived))) {
        toolkit::MsgBox(QStringLiteral("Quantity ordered can't be less than quantity received."), title);
        return;
    }
    lblStatus->setText(StatusOpen);
    // The line keeps the received quantity the grid holds now: a receipt typed into its cell,
    // Receive All or merged scans since the line was loaded are not undone by the update.
    txtReceived->setText(vsfgItems->TextMatrix(r, ColReceived));
    // The order must match the column constants, because the loop below writes by index. The ID
    // comes from txtItemID, filled when the line was loaded.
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
    if (cmbKit->Text().isEmpty() || qtyText.isEmpty() || !text::readsAsNumber(qtyText) || numberOrZero(qtyText) == 0) {
        toolkit::MsgBox(QStringLiteral("You must enter Item, Quantity, and Price before saving."),
                      QStringLiteral("Not Enough Information"));
        return;
    }
    // Kits count in whole numbers, with halves going to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    const qint64 kitQty =
        static_cast<qint64>(std::llround(text::roundHalfEven(numberOrZero(qtyText), 0)));
    const QStringList names = kitItemNames(MainMod::g_Connection, cmbKit->Text(), cmbVendor->Text());
    // With a line still loaded, Insert would go to UpdateLine instead of adding the kit's items.
    if (!lblItem->text().isEmpty())
        ClearLineItem();
    for (const QString& name : names) {
        // An item equal to the last grid line is added to that line instead of being refused as a
        // duplicate. A kit quantity of 3 with a part named twice in a row gives one line of 3 + 3
        // = 6. An item found further up goes through Insert and gets the duplicate message.
        const int last = vsfgItems->Rows() - 1;
        if (last >= 1 && vsfgItems->TextMatrix(last, ColItem) == name) {
            vsfgItems->setTextMatrix(last, ColQty,
                                     plainNumber(numberOrZero(vsfgItems->TextMatrix(last, ColQty)) + kitQty));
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
        // The combo is set by code, so the work done when it loses the focus is called by hand.
        // The quantity is set after that, and Insert then takes the editor's contents as if the
        // user had typed them.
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
    // Stored lines come first and added ones after them, so the size of vsfgCopy marks the border:
    // with 3 stored and 2 added, rows 1 to 3 are stored, and 4 and 5 go without a look at
    // receipts.
    const bool stored = !txtPONumber->text().isEmpty() && k <= vsfgCopy->Rows();
    if (stored) {
        // A line with something received, or with receipts or scans recorded under its stored
        // number (received and taken back, or scanned and not yet loaded), stays: they name
        // the line by its number. The save checks again.
        const QString received = vsfgCopy->TextMatrix(k - 1, ColReceived);
        bool whole = false;
        const qint64 storedRow = vsfgCopy->TextMatrix(k - 1, ColRow).toLongLong(&whole);
        // A blank received cell blocks the removal just as a received quantity does. The receipts
        // are looked up last, and just when the stored line number is a whole one.
        if (received.trimmed().isEmpty() || numberOrZero(received) != 0 ||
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
    // Cells move up from column 1 on, so the number column stays put. Removing row 2 of 4 copies
    // rows 3 and 4 into 2 and 3, then drops row 4, leaving lines numbered 1, 2, 3.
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
    // The quantity has to come before the extensions: setting it runs txtQty_Change with the
    // prices still in the editor, and the extension boxes are then overwritten with the line's own
    // figures.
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
    // Received is the one editable column, and just on a new or open order; the other cells change
    // through the editor.
    cancel = !(col == ColReceived && (status.isEmpty() || status == StatusOpen));
}

void frmPurchaseOrderEntry::vsfgItems_AfterEdit(int row, int col)
{
    if (col != ColReceived || row < 1)
        return;
    const auto typed = text::readNumber(vsfgItems->TextMatrix(row, ColReceived));
    vsfgItems->setTextMatrix(row, ColReceived, typed ? plainNumber(*typed) : QStringLiteral("0"));
    // Received may not end up above ordered. With 10 ordered and 12 typed, Yes makes both 12 and
    // No makes both 10.
    if (numberOrZero(vsfgItems->TextMatrix(row, ColQty)) < numberOrZero(vsfgItems->TextMatrix(row, ColReceived))) {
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
    // Works on a copy of the row and writes back the three extensions, so the text of the other
    // cells stays as it was. The row must exist, since first() may not be called on an empty list.
    Line line = gridLines(vsfgItems, row).first();
    recomputeExtensions(line);
    for (int c : {ColPriceExt, ColCubesExt, ColWeightExt})
        vsfgItems->setTextMatrix(row, c, line[c]);
}

// ---- Totals and the editor's numbers ----

void frmPurchaseOrderEntry::UpdateTotals()
{
    // The save reads these boxes as they stand instead of adding up again, so code that changes a
    // quantity, a price or a charge has to call this before saving.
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
    const double qty = numberOrZero(txtQty->text());
    lblPriceExt->setText(plainNumber(qty * numberOrZero(txtPriceEach->text())));
    lblCubesExt->setText(plainNumber(qty * numberOrZero(txtCubesEach->text())));
    lblWeightExt->setText(plainNumber(qty * numberOrZero(txtWeightEach->text())));
}

// A number typed with separators becomes plain number text, so that every later reading of
// it agrees; text that is no number stays for Insert to refuse.
void frmPurchaseOrderEntry::normaliseEditorNumber(QLineEdit* box)
{
    if (const auto n = text::readNumber(box->text())) {
        const QString text = plainNumber(*n);
        // Text that is plain already is left alone, since setText would move the cursor and drop
        // the undo history.
        if (text != box->text())
            box->setText(text);
    }
    // The price touches one extension, the quantity all three. txtQty_Change is called directly
    // because a quantity whose text stayed the same raises no change of its own.
    if (box == txtPriceEach)
        lblPriceExt->setText(plainNumber(numberOrZero(txtPriceEach->text()) * numberOrZero(txtQty->text())));
    else
        txtQty_Change();
}

// A charge becomes plain number text, 0 when it is no number; the totals follow.
void frmPurchaseOrderEntry::normaliseCharge(QLineEdit* box)
{
    const auto n = text::readNumber(box->text());
    box->setText(n ? plainNumber(*n) : QStringLiteral("0"));
    UpdateTotals();
}

bool frmPurchaseOrderEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (toolkit::leavesBox(event)) {
        if (watched == cmbItem)
            toolkit::RunGuarded([this] { cmbItem_LostFocus(); });
        else if (watched == txtQty || watched == txtPriceEach)
            normaliseEditorNumber(static_cast<QLineEdit*>(watched));
        else if (watched == txtFreight || watched == txtMisc)
            normaliseCharge(static_cast<QLineEdit*>(watched));
    }
    return toolkit::ChildWindow::eventFilter(watched, event);
}

}  // namespace purchasing
