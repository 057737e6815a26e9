/*
 * Narrows the shared OrderNavigatorCore to production work by overriding its three hooks: which
 * orders a search finds, which window opens one, and which report prints it.
 */
#include "sales/frmProductionNavigator.h"

#include "reports/Documents.h"
#include "sales/frmProductionEntry.h"
#include "session/MainMod.h"
#include "toolkit/MessageBox.h"

namespace sales {

frmProductionNavigator::frmProductionNavigator() : OrderNavigatorCore(Variant::Production)
{
}

sales::OrderCriteria frmProductionNavigator::criteria() const
{
    sales::OrderCriteria c = OrderNavigatorCore::criteria();
    // Assigned, not appended as in the order navigator, so these two statuses replace whatever the
    // base criteria hold.
    c.statuses = {QStringLiteral("Open"), QStringLiteral("Partially Shipped")};
    return c;
}

void frmProductionNavigator::openOrder(qint64 orderId)
{
    if (!MainMod::HasPermission(QStringLiteral("Production Entry")))
        return;
    toolkit::openWindow<frmProductionEntry>()->OpenOrder(orderId);
}

void frmProductionNavigator::btnPrint_Click()
{
    if (!toolkit::CheckPermission(QStringLiteral("Production Detail Report"), toolkit::Refusal::Screen))
        return;
    // Row 0 stands for no current order.
    if (const int row = currentDataRow())
        reports::PrintProductionDetail(QString::number(orderIdAt(row)), 1, true, QString());
}

}  // namespace sales
