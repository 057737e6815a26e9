/*
 * Lets one receipt be picked by a combined text while hidden lists keep its parts separate.
 * fillLists adds one entry to all four lists per row, and the operation reads the parts back by
 * position, so nothing has to parse the shown text.
 */
#include "reports/frmPurchaseOrderReceiptPrint.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "db/Database.h"
#include "toolkit/IdCombo.h"
#include "text/Numbers.h"

#include <QComboBox>

namespace reports {

frmPurchaseOrderReceiptPrint::frmPurchaseOrderReceiptPrint() : ReportDialog(QStringLiteral("Print Purchase Order Receipt"))
{
    cmbOrder = new toolkit::IdCombo(this);
    cmbOrder->setObjectName(QStringLiteral("cmbOrder"));
    cmbOrder->setMinimumWidth(220);
    addRow(QStringLiteral("Select PO Receipt:"), cmbOrder);  // keys act as the list's own: no type-ahead
    cmbPO = addHiddenList(QStringLiteral("cmbPO"));
    cmbDate = addHiddenList(QStringLiteral("cmbDate"));
    cmbCount = addHiddenList(QStringLiteral("cmbCount"));
    requireChoice(cmbOrder, QStringLiteral("You must select a Purchase Order Receipt."));
    setOperation([this] {
        const int i = cmbOrder->currentIndex();
        // toShort gives 0 when the text is not a number or does not fit 16 bits.
        reports::PrintPurchaseOrderReceipt(cmbPO->itemText(i), cmbDate->itemText(i), cmbCount->itemText(i).toShort(), true);
    });
}

void frmPurchaseOrderReceiptPrint::fillLists()
{
    cmbOrder->Clear();
    // The twins are emptied along with the visible list, since leftovers from an earlier filling
    // would shift the positions.
    for (QComboBox* twin : {cmbPO, cmbDate, cmbCount})
        twin->clear();
    // Rows that agree in order, date and count collapse into one entry.
    QSqlQuery rows = db::exec(MainMod::g_Connection,
                              QStringLiteral("SELECT DISTINCT POID, ReceiptDate, PODateCount FROM PurchaseOrderReceiptHistory "
                                             "ORDER BY POID DESC, ReceiptDate DESC, PODateCount DESC"));
    const QString separator = QStringLiteral("  -  ");
    while (rows.next()) {
        const QString po = db::toText(rows.value(0));
        const QString date = text::shortDate(db::toDate(rows.value(1)));
        const QString count = db::toText(rows.value(2));
        // Order 120 with count 2 shows as 120, the short date and 2, with the separator between
        // them.
        cmbOrder->AddItem(po + separator + date + separator + count);
        cmbPO->addItem(po);
        cmbDate->addItem(date);
        cmbCount->addItem(count);
    }
}

}  // namespace reports
