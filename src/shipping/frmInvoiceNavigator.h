#pragma once
// The invoice navigator: finds invoices by customer, invoice number and invoice date, lists
// the payments of the chosen invoice, deletes single payments and previews an invoice.
#include "toolkit/Fwd.h"
#include "toolkit/NavigatorWindow.h"

class frmInvoiceNavigator : public shell::NavigatorWindow {
    Q_OBJECT
public:
    frmInvoiceNavigator();

    // Runs the search with the criteria shown and lists the invoices found; empties the
    // payments grid.
    void UpdateGrids() override;

protected:
    void Form_Load() override;

private:
    void LoadSearchLists() override;
    void vsfgInvoices_AfterRowColChange(int newRow);
    void btnClear_Click();
    void btnDeletePayment_Click();
    void btnPrintInvoice_Click();

    shell::IdCombo* cmbCustomer;
    shell::IdCombo* cmbInvoice;
    QCheckBox* chkDate;
    QDateEdit* dtStartDate;
    QDateEdit* dtEndDate;
    QPushButton* btnFind;
    QPushButton* btnClear;
    QPushButton* btnPrintInvoice;
    QPushButton* btnExit;
    shell::FlexGrid* vsfgInvoices;
    shell::FlexGrid* vsfgPayments;
    QPushButton* btnDeletePayment;
};
