#pragma once
// The payment window: records a payment and an adjustment (the early-payment discount of the
// invoice's terms or any other reduction) against one invoice of one customer, showing the
// invoice's balance, the proposed discount and what remains. Stays open for the next payment.
#include "toolkit/ChildWindow.h"
#include "grid/Fwd.h"

namespace shipping {

class frmReceivePayment : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmReceivePayment();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmbCustomer_Click();
    void cmbInvoice_Click();
    void cmbPaymentMethod_Click(int index);
    void txtAmount_LostFocus(toolkit::FormattedEdit* box);
    void btnSave_Click();

    void ClearInvoiceAndPayment();
    void ClearPayment();
    void ApplyTermsDiscount();
    void UpdateNewBalance();
    void setCheckNumberUsable(bool usable);

    toolkit::IdCombo* cmbCustomer;
    toolkit::IdCombo* cmbInvoice;
    QDateEdit* dtDate;
    QComboBox* cmbPaymentMethod;
    QLineEdit* txtCheckNumber;
    toolkit::FormattedEdit* txtInvoiceBalance;
    toolkit::FormattedEdit* txtAdjustments;
    toolkit::FormattedEdit* txtPaymentAmount;
    toolkit::FormattedEdit* txtNewBalance;
    QPushButton* btnSave;
    QPushButton* btnExit;
    bool m_enterOnTypedMethod = false;  // Enter pressed in the method box: typing, not a pick
};

}  // namespace shipping
