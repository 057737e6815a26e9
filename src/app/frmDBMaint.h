#pragma once
// The database maintenance window: one-click repair and upkeep commands for a user who holds
// "DB Maint" (order line costs for a range of order dates, advancing the invoice or packing
// slip numbering, rebuilding the spoken-for and on-order counters, rewriting line item names,
// backing up the database). Opened by a command of the main window that no menu offers.
#include "toolkit/ChildWindow.h"

#include <QList>

class QDateEdit;
class QPushButton;

namespace app {

class frmDBMaint : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmDBMaint();

    // Closes the window as its close box does: the window's own close routine (it has no
    // Close button).
    void CloseWindow();

    // The orders the "Update Order Status" repair voids, and the order it recalculates first.
    static const QList<qint64>& OrdersToVoid();
    static constexpr qint64 kRecalculatedOrder = 3971;

protected:
    void Form_Load() override;

private:
    void btnOK_Click();
    void btnPS_Click();
    void btnInvoice_Click();
    void btnOrderStatus_Click();
    void btnRebuildSpokenFor_Click();
    void btnFixItemNames_Click();
    void btnRebuildOnOrder_Click();
    void btnDBBackup_Click();

    QDateEdit* dtStart;
    QDateEdit* dtEnd;
    QPushButton* btnOk;
    QPushButton* btnPS;
    QPushButton* btnInvoice;
    QPushButton* btnOrderStatus;
    QPushButton* btnRebuildSpokenFor;
    QPushButton* btnFixItemNames;
    QPushButton* btnRebuildOnOrder;
    QPushButton* btnDBBackup;
};

}  // namespace app
