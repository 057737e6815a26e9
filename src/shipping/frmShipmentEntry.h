#pragma once
// The shipment window: ships one sales order. The user picks a customer and one of its open
// orders (or the window is opened for one order by "Ship Order" of a navigator), enters what
// goes out on each line or presses Ship All, adjusts the freight and miscellaneous billed and
// saves: the shipment, its lines and its invoice are stored together, the order's status
// follows, and the invoice and packing slip are printed. A stored shipment is opened again by
// the shipment navigator, to be changed and saved as a new revision, or deleted.
#include "toolkit/ChildWindow.h"
#include "toolkit/DocumentStamp.h"
#include "grid/Fwd.h"

#include <QHash>
#include <QString>

namespace parties {
class AddressBox;
}  // namespace parties

namespace shipping {

class frmShipmentEntry : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmShipmentEntry();

    // ---- Entries for other windows ----
    // Each closes a shipment window that is open (dropping its entries, as Exit does), opens
    // a fresh one and loads the order for a new shipment, or the stored shipment. Returns the
    // window.
    static frmShipmentEntry* NewShipment(qint64 orderID);
    static frmShipmentEntry* NewShipment(const QString& orderID);
    static frmShipmentEntry* OpenShipment(qint64 shipmentID);
    static frmShipmentEntry* OpenShipment(const QString& shipmentID);

    // Copies the order's header into the window, computes what is left to bill, builds the
    // grid and recalculates the totals. Does nothing for an opened shipment.
    void FillOrder(const QString& orderID);
    // Rebuilds the grid (and its hidden copy) from the order in txtOrderID.
    void RefreshGrid();
    // Puts the stored quantities of the shipment in txtID into the grid and its copy.
    void UpdateShipQuantities();
    // Recomputes the line extensions, subtotal, tax and total.
    void UpdateTotals();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The steps of NewShipment and OpenShipment on this (freshly loaded) window.
    void startNewShipment(const QString& orderID);
    void openStoredShipment(const QString& shipmentID);

    void cmbCustomer_Click();
    void cmbOrder_Click();
    void txtCharge_LostFocus(toolkit::FormattedEdit* box);
    void txtMemo_LostFocus();
    void vsfgItems_BeforeEdit(int row, int col, bool& cancel);
    void vsfgItems_AfterEdit(int row, int col);
    void btnShipAll_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnExit_Click();

    void ClearForm();
    bool isOpenedShipment() const;
    // Chooses the text in a list of names; a text the list does not hold is added first.
    void selectName(toolkit::IdCombo* list, const QString& text);
    // Chooses the ID in a list; an ID the list does not hold is added first under the name.
    void selectId(toolkit::IdCombo* list, qint64 id, const QString& name);
    void setPrevBilled(qint64 orderID, qint64 exceptShipmentID);
    // The shipping and billing addresses of an order or a stored shipment into their pages.
    template <class Document>
    void showAddresses(const Document& document);

    QLineEdit* txtID;
    QLineEdit* txtOrderID;
    QLineEdit* txtRevision;
    QLineEdit* txtNewShipment;
    QCheckBox* chkTaxable;

    toolkit::IdCombo* cmbCustomer;
    toolkit::IdCombo* cmbOrder;
    QDateEdit* dtDate;
    toolkit::IdCombo* cmbShipMethod;
    QLineEdit* txtTrackNumber;
    toolkit::IdCombo* cmbTerms;
    QTabWidget* tabAddress;
    // Its pages: txtShipTo ... cmbShipState, txtShipZip; txtBillTo ... cmbBillState, txtBillZip.
    parties::AddressBox* shippingAddress;
    parties::AddressBox* billingAddress;
    QLineEdit* txtMemo;
    grid::FlexGrid* vsfgItems;
    grid::FlexGrid* vsfgItemsCopy;
    toolkit::FormattedEdit* txtOrderFreight;
    toolkit::FormattedEdit* txtPrevFreight;
    toolkit::FormattedEdit* txtFreight;
    toolkit::FormattedEdit* txtOrderMisc;
    toolkit::FormattedEdit* txtPrevMisc;
    toolkit::FormattedEdit* txtMisc;
    toolkit::FormattedEdit* txtSubtotal;
    toolkit::FormattedEdit* txtTax;
    toolkit::FormattedEdit* txtTotal;
    QPushButton* btnDelete;
    QPushButton* btnShipAll;
    QPushButton* btnSave;
    QPushButton* btnExit;

    QHash<QString, QString> m_labels;  // the boxes by column, for the width check
    toolkit::DocumentStamp m_loaded;     // the stored shipment and order the window was filled from
};

}  // namespace shipping
