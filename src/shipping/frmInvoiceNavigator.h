#pragma once
// The invoice navigator: finds invoices by customer, invoice number and invoice date, lists
// the payments of the chosen invoice, deletes single payments and previews an invoice.
#include "grid/Fwd.h"
#include "grid/NavigatorWindow.h"

namespace shipping {

class frmInvoiceNavigator : public grid::NavigatorWindow {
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

    toolkit::IdCombo* cmbCustomer;
    toolkit::IdCombo* cmbInvoice;
    QCheckBox* chkDate;
    QDateEdit* dtStartDate;
    QDateEdit* dtEndDate;
    QPushButton* btnFind;
    QPushButton* btnClear;
    QPushButton* btnPrintInvoice;
    QPushButton* btnExit;
    grid::FlexGrid* vsfgInvoices;
    grid::FlexGrid* vsfgPayments;
    QPushButton* btnDeletePayment;
};

}  // namespace shipping
