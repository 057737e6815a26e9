#pragma once
// The accounting synchronisation window: three tabs listing the invoices not sent yet, the
// sent invoices changed since, and the sent invoices of deleted orders and shipments; the
// user ticks rows and sends, updates or removes them in the accounting package. Opened by
// Accounts Receivable > QB Sync.
#include "accounting/AccountingControls.h"
#include "toolkit/ChildWindow.h"
#include "grid/Fwd.h"

namespace accounting {

class frmQBSync : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmQBSync();

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();
    void LoadNewInvoiceGrid();
    void LoadUpdateGrid();
    void LoadDeleteGrid();

    void btnNewSelectAll_Click();
    void btnNewSelectNone_Click();
    void btnUpdateSelectAll_Click();
    void btnUpdateSelectNone_Click();
    void btnDeleteSelectAll_Click();
    void btnDeleteSelectNone_Click();
    void btnRefreshNew_Click();
    void btnRefreshUpdate_Click();
    void btnRefreshDeleteGrid_Click();
    void btnSendNewInvoices_Click();
    void btnUpdateExistingInvoices_Click();
    void btnDeleteOldInvoices_Click();
    void btnExit_Click();

    // The controls of the package, made when a run first needs them.
    accounting::AccountingControls& controls();
    static void setTicks(grid::FlexGrid* grid, const QString& value);
    static void finishGrid(grid::FlexGrid* grid);

    QTabWidget* SSTab1;
    grid::FlexGrid* vsfgNew;
    grid::FlexGrid* vsfgUpdate;
    grid::FlexGrid* vsfgDelete;
    QPushButton* btnNewSelectAll;
    QPushButton* btnNewSelectNone;
    QPushButton* btnRefreshNew;
    QPushButton* btnSendNewInvoices;
    QPushButton* btnUpdateSelectAll;
    QPushButton* btnUpdateSelectNone;
    QPushButton* btnRefreshUpdate;
    QPushButton* btnUpdateExistingInvoices;
    QPushButton* btnDeleteSelectAll;
    QPushButton* btnDeleteSelectNone;
    QPushButton* btnRefreshDeleteGrid;
    QPushButton* btnDeleteOldInvoices;
    QPushButton* btnExit;

    std::unique_ptr<accounting::AccountingControls> m_controls;
    bool m_loaded = false;
};

}  // namespace accounting
