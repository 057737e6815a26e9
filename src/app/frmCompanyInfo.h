#pragma once
// The company settings window: edits the one row of the Company table.
#include "toolkit/ChildWindow.h"

#include <QVariant>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace shell {

class FormattedEdit;
class IdCombo;

class frmCompanyInfo : public ChildWindow {
    Q_OBJECT
public:
    explicit frmCompanyInfo(QWidget* parent = nullptr);

    void btnSave_Click();
    void btnExit_Click();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillForm();
    // The check made when a key-press delay or print quantity box loses the focus; false
    // when the box was refused.
    bool checkOnLeaving(QLineEdit* box);
    // Runs the check of the box the focus has just left, if it has not run yet.
    bool runPendingCheck();
    // A refused entry: the message, then the focus back in the box.
    void refuse(QLineEdit* box, const QString& message);
    // The box text as a number for its column, or a refusal naming the box.
    std::optional<double> numberOf(QLineEdit* box);
    bool isQuantityBox(const QObject* box) const;

    QLineEdit* txtCompany;
    QLineEdit* txtAddress1;
    QLineEdit* txtAddress2;
    QLineEdit* txtCity;
    IdCombo* cmbState;
    QLineEdit* txtZip;
    FormattedEdit* txtPhone;
    FormattedEdit* txtFax;
    QLineEdit* txtEmail;
    QLineEdit* txtWebsite;
    QLineEdit* txtTaxID;
    QLineEdit* txtKeyPressDelay;
    QLineEdit* txtSalesOrderPrintQty;
    QLineEdit* txtInvoicePrintQty;
    QLineEdit* txtPackingSlipPrintQty;
    QLineEdit* txtPickTicketPrintQty;
    FormattedEdit* txtTaxRate;
    QLineEdit* txtSalesOrderFooter;
    QLineEdit* txtInvoiceFooter;
    QLineEdit* txtPackingSlipFooter;
    QLineEdit* txtAcknowledgementFooter;
    FormattedEdit* txtDistributorMarkup;
    FormattedEdit* txtWholesaleMarkup;
    FormattedEdit* txtRetailMarkup;
    IdCombo* cmbLocation;
    QPushButton* btnSave;
    QPushButton* btnExit;

    QVariant m_storedLocationId;  // the DefaultLocationID read on opening
    QLineEdit* m_pendingCheck = nullptr;  // the box the focus has left, not checked yet
    bool m_refusing = false;      // a refusal is moving the focus back
    bool m_closed = false;
};

}  // namespace shell
