// The purchase order window's receiving and saving: Receive All, the barcode scans merged by
// Load BC, the Close, Void and Open buttons, and the save, which checks the widths and ranges,
// asks the landed cost question, stores the order in one transaction, prints the receipt and
// the order after the commit and closes the window.
#include "purchasing/frmPurchaseOrderEntry.h"

#include "parties/AddressBox.h"
#include "reports/Documents.h"
#include "reports/ReportFrame.h"
#include "session/MainMod.h"
#include "text/Numbers.h"
#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace purchasing {

using text::numberOrZero;
using text::plainNumber;

// ---- Receiving ----

void frmPurchaseOrderEntry::btnReceive_Click()
{
    // The ordered quantities stay as they are, so neither extensions nor totals are worked out
    // again.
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
    // The scans are added to the received cells, so loading them twice would count them twice.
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
    // The list stays in m_scans because the save passes on this same list, not a fresh reading
    // that might hold later scans.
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
        // The scan's number is rounded and made plain to match the key text of the stored lines. A
        // number not found gives 0, the caption row, and is skipped below.
        const int row = rowOfLine.value(plainNumber(text::roundHalfEven(numberOrZero(lineText), 0)), 0);
        if (row < 1 || row >= vsfgItems->Rows())
            continue;  // names no line of the grid
        if (text::valueText(scan.item) != vsfgItems->TextMatrix(row, ColItemID))
            continue;  // another item than the line's
        // Each scan adds to what the grid holds now, so several scans of one line build up. With
        // 10 ordered and 8 received, a scan of 2 gives 10 and asks nothing; a scan of 5 gives 13,
        // and then Yes makes both 13 while No makes both 10.
        const double n =
            numberOrZero(vsfgItems->TextMatrix(row, ColReceived)) + numberOrZero(text::valueText(scan.received));
        const double o = numberOrZero(vsfgItems->TextMatrix(row, ColQty));
        if (n <= o) {
            vsfgItems->setTextMatrix(row, ColReceived, plainNumber(n));
            continue;
        }
        const toolkit::Answer answer = toolkit::MsgBox(
            QStringLiteral("The qty received for Line ") + lineText +
                QStringLiteral(" will be greater than qty ordered. Would you like to increase the qty ordered to match?"),
            QStringLiteral("Quantity Mismatch"), toolkit::Buttons::YesNo);
        if (answer == toolkit::Answer::Yes) {
            vsfgItems->setTextMatrix(row, ColReceived, plainNumber(n));
            vsfgItems->setTextMatrix(row, ColQty, vsfgItems->TextMatrix(row, ColReceived));
            // Yes is the one answer that changes the ordered quantity, and with it the extensions
            // and totals.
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
    // The save takes the status from this label and the quantities from the grid, so both are set
    // before it runs. If the save does not go through, the window stays open with these changes.
    lblStatus->setText(StatusClosed);
    for (int r = 1; r < vsfgItems->Rows(); ++r) {
        // A line with 10 ordered and 7 received closes at 7; one with 0 received drops to 0.
        vsfgItems->setTextMatrix(r, ColQty, vsfgItems->TextMatrix(r, ColReceived));
        recomputeLine(r);
    }
    UpdateTotals();
    SavePurchaseOrder();
}

void frmPurchaseOrderEntry::btnVoidOrder_Click()
{
    // An order that was not stored yet has nothing to void, so the window just closes.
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
    // Unsaved edits and added lines are dropped: the captions stay, and the lines are filled again
    // from vsfgCopy, so the void is stored with the lines as that grid holds them.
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
    // A single row is the captions alone. Vendor and location need an ID as well as text, since
    // the save is given their IDs.
    if (vsfgItems->Rows() < 2 || cmbLocation->Text().isEmpty() || cmbVendor->Text().isEmpty() ||
        cmbVendor->CurrentIdText().isEmpty() || cmbLocation->CurrentIdText().isEmpty()) {
        toolkit::MsgBox(QStringLiteral("Vendor Name, Location, and Line Items are required."),
                      QStringLiteral("Required Fields"));
        return false;
    }
    if (!toolkit::CheckWidths(QStringLiteral("PurchaseOrder"),
                            QList<schema::FieldValue> {{QStringLiteral("ETA"), txtETA->text()},
                                                       {QStringLiteral("TrackNumber"), txtTrackNumber->text()}} +
                                shipAddress->columnValues(QStringLiteral("ShipTo")) +
                                QList<schema::FieldValue> {{QStringLiteral("Memo"), txtMemo->text()}},
                            m_labels))
        return false;
    // The numbers as the save will read them, before the landed cost question; the lines first,
    // since a line's price or quantity is what makes the totals too large.
    for (const Line& line : gridLines(vsfgItems, 1)) {
        if (!toolkit::CheckWidths(QStringLiteral("PurchaseOrderItems"),
                                  {{QStringLiteral("ItemName"), line.value(ColItem)},
                                   {QStringLiteral("VendorPartNumber"), line.value(ColPartNo)}},
                                  toolkit::lineLabels(line.value(ColRow),
                                                      {{"ItemName", "Item"}, {"VendorPartNumber", "Part No."}})))
            return false;
        if (!toolkit::CheckNumbers(QStringLiteral("PurchaseOrderItems"), lineNumberValues(line),
                                   toolkit::lineLabels(line.value(ColRow),
                                                       {{"Quantity", "Qty"}, {"Received", "Received"},
                                                        {"PriceEach", "Price Each"}, {"PriceExt", "Price Ext"},
                                                        {"CubesEach", "Cubes Each"}, {"CubesExt", "Cubes Ext"},
                                                        {"WeightEach", "Weight Each"}, {"WeightExt", "Weight Ext"}})))
            return false;
    }
    // The charges and totals go in first because numberValues checks them from here; the remaining
    // fields are filled once the question is answered.
    SaveInput in;
    in.freight = txtFreight->text();
    in.misc = txtMisc->text();
    in.subTotal = lblSubTotal->text();
    in.total = lblTotal->text();
    in.totalCubes = txtTotalCubes->text();
    in.totalWeight = txtTotalWeight->text();
    if (!toolkit::CheckNumbers(QStringLiteral("PurchaseOrder"), numberValues(in), m_labels))
        return false;

    // The answer decides about landed costs alone: No goes on with the save all the same.
    const double perCube = costPerCube(txtFreight->text(), txtMisc->text(), txtTotalCubes->text());
    const bool landed = toolkit::MsgBox(landedCostQuestion(perCube), QStringLiteral("Update Landed Cost Confirmation"),
                                      toolkit::Buttons::YesNo) == toolkit::Answer::Yes;

    // Empty for a new order; the stored number comes back in result.poId.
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
    in.shipTo = shipAddress->address().address;
    in.memo = txtMemo->text();
    in.lines = gridLines(vsfgItems, 1);
    // The hidden grids have no caption row, so they are read from row 0, while the order's lines
    // start at row 1.
    in.copy = gridLines(vsfgCopy, 0);
    in.deleted = gridLines(vsfgDeleteItems, 0);
    in.updateLandedCost = landed;
    in.scansLoaded = BCScansLoaded;
    in.scans = m_scans;
    in.userName = MainMod::g_UserName;
    in.today = QDate::currentDate();
    in.loaded = m_loaded;

    SaveResult result;
    // The result is declared outside because it is read after the guarded call. The hourglass
    // lives inside and is gone before the messages below open.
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
        // The deleted lines carry their stored numbers, which is what the result names. If none
        // matches, the item in the message stays empty.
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
    // The number in the input is still the text from before the save, so an empty one means the
    // order has just been created.
    if (in.poNumber.isEmpty())
        lblStatus->setText(StatusOpen);
    // The scans went in with this save; once cleared, they cannot be passed on a second time.
    BCScansLoaded = false;
    m_scans.clear();
    // Without a printer, one message names the receipt and the order.
    reports::PrintBatch printing;
    // A receipt number of 0 means there is no receipt to print. Each print has its own guard,
    // since the order is stored by now: a failure in one must not keep the other from printing or
    // the window from closing.
    if (result.receiptNumber != 0)
        toolkit::RunGuarded([&] {
            reports::PrintPurchaseOrderReceipt(number, text::shortDate(in.today), static_cast<int>(result.receiptNumber),
                                               false);
        });
    toolkit::RunGuarded([&] { reports::PrintPurchaseOrder(number, 1, false, false); });
    printing.report();
    Unload();
    return true;
}

}  // namespace purchasing
