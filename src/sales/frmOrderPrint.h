#pragma once
// The print selection: sales orders, acknowledgements and pick tickets, each with a quantity
// (a whole number of 1 or more), for the orders selected in the order navigator, printed in one
// run. No window opens it.
#include "toolkit/ChildWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace sales {

class frmOrderPrint : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmOrderPrint();

protected:
    void Form_Load() override;

private:
    void btnPrint_Click();
    void btnCancel_Click();
    void PrintSalesOrders();
    void PrintAcknowledgements();
    void PrintPickTickets();
    void PrintBoxLabels();
    // Calls `print` with the ID of each selected order of the navigator, top to bottom.
    void forEachSelectedOrder(const std::function<void(const QString& orderId)>& print);
    // Fills an empty quantity box of a ticked document and checks each one's copies: a whole
    // number of 1 or more. False, with the refusal shown, when one is refused.
    bool quantitiesTaken();
    // The copies a checked quantity box asks for.
    static int copies(const QLineEdit* box);

    QCheckBox* chkSalesOrder;
    QLineEdit* txtSalesOrderQty;
    QCheckBox* chkAcknowledgement;
    QLineEdit* txtAcknowledgementQty;
    QCheckBox* chkPickTicket;
    QLineEdit* txtPickTicketQty;
    QCheckBox* chkBCLabels;
    QPushButton* btnPrint;
    QPushButton* btnCancel;
};

}  // namespace sales
