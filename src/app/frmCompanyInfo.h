#pragma once
// The company settings window: edits the one row of the Company table.
#include "grid/Fwd.h"
#include "toolkit/RecordWindow.h"

namespace app {

class frmCompanyInfo : public toolkit::RecordWindow {
    Q_OBJECT
public:
    explicit frmCompanyInfo(QWidget* parent = nullptr);

    // "Save And Close": the check of the box just left first, then the save.
    void btnSave_Click() override;
    using toolkit::RecordWindow::btnExit_Click;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The first company row into the boxes.
    void FillForm() override;
    // Every number box read and checked, the widths checked, then the first row written.
    toolkit::Saved saveRecord() override;
    // The window closes and the settings are read again.
    void afterSave() override;

private:
    // The check made when a key-press delay or print quantity box loses the focus; false
    // when the box was refused.
    bool checkOnLeaving(QLineEdit* box);
    // Runs the check of the box the focus has just left, if it has not run yet.
    bool runPendingCheck();
    // A refused entry: the message, then the focus back in the box.
    void refuse(QLineEdit* box, const QString& message);
    bool isQuantityBox(const QObject* box) const;

    QLineEdit* txtCompany;
    QLineEdit* txtAddress1;
    QLineEdit* txtAddress2;
    QLineEdit* txtCity;
    toolkit::IdCombo* cmbState;
    QLineEdit* txtZip;
    toolkit::FormattedEdit* txtPhone;
    toolkit::FormattedEdit* txtFax;
    QLineEdit* txtEmail;
    QLineEdit* txtWebsite;
    QLineEdit* txtTaxID;
    QLineEdit* txtKeyPressDelay;
    QLineEdit* txtSalesOrderPrintQty;
    QLineEdit* txtInvoicePrintQty;
    QLineEdit* txtPackingSlipPrintQty;
    QLineEdit* txtPickTicketPrintQty;
    toolkit::FormattedEdit* txtTaxRate;
    QLineEdit* txtSalesOrderFooter;
    QLineEdit* txtInvoiceFooter;
    QLineEdit* txtPackingSlipFooter;
    QLineEdit* txtAcknowledgementFooter;
    toolkit::FormattedEdit* txtDistributorMarkup;
    toolkit::FormattedEdit* txtWholesaleMarkup;
    toolkit::FormattedEdit* txtRetailMarkup;
    toolkit::IdCombo* cmbLocation;

    QLineEdit* m_pendingCheck = nullptr;  // the box the focus has left, not checked yet
    bool m_refusing = false;      // a refusal is moving the focus back
    bool m_closed = false;
};

}  // namespace app
