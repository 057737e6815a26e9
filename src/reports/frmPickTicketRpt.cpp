#include "reports/frmPickTicketRpt.h"

#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

#include <QComboBox>

frmPickTicketRpt::frmPickTicketRpt() : ReportDialog(QStringLiteral("Pick Ticket Report"))
{
    cmbOrders = addIdList(QStringLiteral("Order Number:"), QStringLiteral("cmbOrders"),
                          QStringLiteral("SELECT ID FROM Orders ORDER BY ID DESC"), true, {QStringLiteral("cmbOrdersID")});
    cmbOrdersID = findChild<QComboBox*>(QStringLiteral("cmbOrdersID"));
    setPermission(QStringLiteral("Pick Ticket Report"));
    requireChoice(cmbOrders, QStringLiteral("You must select an Order."));
}

void frmPickTicketRpt::run()
{
    Reports::PrintPickTicket(cmbOrdersID->itemText(cmbOrders->currentIndex()), true, 1);
}
