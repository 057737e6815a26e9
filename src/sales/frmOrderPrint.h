#pragma once
// The print selection: sales orders, acknowledgements and pick tickets, each with a quantity,
// for the orders selected in the order navigator, printed in one run. No window opens it.
#include "toolkit/ChildWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class frmOrderPrint : public shell::ChildWindow {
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
    // The copies a quantity box asks for: its whole number, or 1 for any other text.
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
