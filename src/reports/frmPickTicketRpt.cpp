/*
 * Turns the position chosen in one list into an order ID taken from a second list. Both must keep
 * the same length and order, or another order's ticket would print.
 */
#include "reports/frmPickTicketRpt.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

#include <QComboBox>

namespace reports {

frmPickTicketRpt::frmPickTicketRpt() : ReportDialog(QStringLiteral("Pick Ticket Report"))
{
    auto* cmbOrders = addRecordChoice(QStringLiteral("Order Number:"), QStringLiteral("cmbOrders"),
                                      QStringLiteral("SELECT ID FROM Orders ORDER BY ID DESC"), QStringLiteral("You must select an Order."),
                                      {QStringLiteral("cmbOrdersID")});
    // The twin carries the name given in the last argument above, so it can be looked up only
    // after that call; a name that matches nothing would yield null.
    auto* cmbOrdersID = findChild<QComboBox*>(QStringLiteral("cmbOrdersID"));
    setPermission(QStringLiteral("Pick Ticket Report"));
    setOperation([cmbOrders, cmbOrdersID] { reports::PrintPickTicket(cmbOrdersID->itemText(cmbOrders->currentIndex()), true, 1); });
}

}  // namespace reports
