#pragma once
// The sales order window: the order header copied from the customer, the line editor with
// the line grid, the totals with tax, freight and miscellaneous charges, and Save, Delete,
// "Open Order" (reopen) and the hidden "Void Order". Opened by Orders > Order Entry, by the
// order navigator and by the item navigator (then OpenOrder). The production entry window is
// built on the same class (see frmProductionEntry): same controls, lists, grid, open and save.
#include "toolkit/ChildWindow.h"
#include "toolkit/DocumentStamp.h"
#include "grid/Fwd.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace parties {
class AddressBox;
}  // namespace parties

namespace sales {
struct OrderLine;
// Installs the customer window's hand-back to the order window (once, at start-up:
// app/Startup.cpp): the saved customer is chosen in the order window, which opens first when
// closed.
void installOrderHandBack();

class frmOrderEntry : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmOrderEntry();

    // ---- Public methods, as other windows call them ----
    // The "Insert" button: adds the editor's line to the grid or writes back the loaded line.
    void btnInsert_Click();
    // Recalculates the line extension and the order's subtotal, tax and total.
    virtual void UpdateTotals();
    // Refills the customer list ("(Add New Customer)" first for users holding "Customer
    // Entry"); nothing is chosen afterwards.
    void BindCustomers();
    // Refills the item list with the active items; the editor's choice is lost.
    void BindItems();
    // Rebuilds the grid from the saved lines of the order in lblID and empties the editor.
    void RefreshGrid();
    // Shows a stored order; an ID without an order changes nothing.
    void OpenOrder(qint64 id);

    // ---- Hooks ----
    // Run when the window closes while MainMod::g_OrderNavigatorOpen is set: the start-up
    // installs the order navigator's search (app::installWindowLinks). Returns the previous
    // one; empty removes it.
    using NavigatorRefresh = std::function<void()>;
    static NavigatorRefresh setNavigatorRefresh(NavigatorRefresh refresh);

    // The number of hidden values each grid row carries after its ten shown columns: the
    // line's ItemID, CostEach, CostExt, WeightEach, WeightExt, CubesEach and CubesExt, and the
    // number the line was stored under (empty for a line added in the window). A line written
    // back keeps them as loaded, except that a line given another item takes that item's ID and
    // unit values, and the extensions follow a changed item or quantity.
    static constexpr int kShownColumns = 10;
    static constexpr int kHiddenColumns = 8;

protected:
    // The production entry window's variant of the same window.
    enum class Variant { Order, Production };
    explicit frmOrderEntry(Variant variant);

    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Handlers of the buttons and lists.
    void cmbCustomer_Click();
    void vsfgItems_AfterRowColChange(int newRow);
    void btnRemove_Click();
    void btnClear_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnOpenOrder_Click();
    void btnVoid_Click();
    void btnExit_Click();
    void moneyBox_LostFocus(QLineEdit* box);
    // Does the tax percent read as a rate the company's rate column takes? One that does not is
    // told to the user.
    bool taxPercentInRange();

    void ClearHeader();
    void ClearLineItem();
    // The line's CostExt, WeightExt and CubesExt: each value times its quantity (empty where
    // either is).
    void extendMeasures(int row);
    void SaveOrder();
    void ReopenOrder();
    // OpenOrder's pick of the stored customer; the production window has none.
    virtual void chooseStoredCustomer(qint64 customerId);

    // The grid's rows as lines to save.
    QList<sales::OrderLine> gridLines() const;
    // After a save: the order as stored, as opening it shows it; the tax percent, which is
    // not stored, stays as it was.
    void showStored(qint64 id);
    // Fills the grid from the order in lblID, with its row-change signal held back.
    void fillGrid();

    Variant m_variant = Variant::Order;
    bool m_recalculating = false;  // the recalculation flag
    bool m_loading = false;
    toolkit::DocumentStamp m_loaded;  // the stored order the window was filled from
    int m_loadedItemEntry = -1;  // the item list's entry chosen when the editor's line was loaded
    // The item list's own entries (the active items); after them come the names of lines whose
    // item the list does not offer, added as those lines are loaded into the editor.
    int m_listedItems = 0;

    QTabWidget* tbsInfo;
    toolkit::IdCombo* cmbCustomer;
    QLineEdit* txtOrderNumber;
    QDateEdit* dtOrderDate;
    QDateEdit* dtReqShipDate;
    toolkit::IdCombo* cmbTerms;
    toolkit::IdCombo* cmbSalesRep;
    toolkit::IdCombo* cmbShipMethod;
    QLabel* lblID;
    QLabel* lblStatus;

    // The Billing Information and Shipping Information pages (txtBillTo ... txtBillEmail,
    // cmbBillState; txtShipTo ... txtShipEmail, cmbShipState).
    parties::AddressBox* billingAddress;
    parties::AddressBox* shippingAddress;

    QLineEdit* txtMemo;

    QGroupBox* fraOrderItems;
    QLabel* lblItem;
    toolkit::IdCombo* cmbItem;
    QLineEdit* txtDescription;
    QLineEdit* txtPOLineItem;
    QLineEdit* txtJobNumber;
    QLineEdit* txtQty;
    QLineEdit* txtShipped;
    toolkit::IdCombo* cmbStatusLineItem;
    toolkit::FormattedEdit* txtPriceEach;
    toolkit::FormattedEdit* lblPriceExt;
    QPushButton* btnInsert;
    QPushButton* btnRemove;
    QPushButton* btnClear;
    grid::FlexGrid* vsfgItems;

    QCheckBox* chkTaxable;
    QLabel* lblEntered;
    QLabel* lblEdited;
    toolkit::FormattedEdit* lblSubTotal;
    toolkit::FormattedEdit* txtTaxPercent;
    toolkit::FormattedEdit* txtTax;
    toolkit::FormattedEdit* txtFreight;
    toolkit::FormattedEdit* txtMisc;
    toolkit::FormattedEdit* lblTotal;
    QHash<QWidget*, QLabel*> m_captions;  // the caption of each box of the line editor and the totals

    QPushButton* btnDelete;
    QPushButton* btnOpenOrder;
    QPushButton* btnSave;
    QPushButton* btnExit;
    QPushButton* btnVoid;

    QHash<QString, QString> m_labels;  // the boxes by column, for the width check

private:
    friend void sales::installOrderHandBack();
    void build();
};

}  // namespace sales
