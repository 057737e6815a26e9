#pragma once
// The purchase order window: one order for one vendor and one receiving location, its lines
// entered from the vendor's items or expanded from kits, received line by line, in full or
// from barcode scans, closed, voided and reopened; every save stores the order, logs the
// receipt, posts the stock counters, offers the landed cost and closes the window.
#include "purchasing/PurchaseOrders.h"
#include "toolkit/ChildWindow.h"
#include "grid/Fwd.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace parties {
class AddressBox;
}  // namespace parties

namespace purchasing {

class frmPurchaseOrderEntry : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmPurchaseOrderEntry();

    void RefreshGrid();
    void BindVendors();
    void BindItems();
    void BindKits();

    // The entry other windows use (the navigators of purchase orders and of items): closes an
    // open purchase order window (its unload runs), sets copy mode when asked, opens the
    // window afresh and shows the order. A window is never turned to another order in place,
    // so nothing of the order it showed is carried into the next.
    static frmPurchaseOrderEntry* OpenInFreshWindow(qint64 po, bool copy);

    // The vendor window's hand-back: refills the vendor list (opening this window when it is
    // closed) and selects the saved vendor, which runs the vendor pick.
    static void HandBackVendor(const QString& savedName);

    // How the add-new entries open the vendor and item windows (by default the windows
    // themselves); replaceable, an empty function restores the default.
    using Opener = std::function<void()>;
    static Opener setVendorWindowOpener(Opener opener);
    static Opener setItemWindowOpener(Opener opener);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows a stored order in a window just opened: ordinary, the void view, or a copy while
    // g_POCopyMode is set.
    void OpenPurchaseOrder(qint64 po);

    // ---- Lists and ship-to ----
    void cmbVendor_Click();
    void cmbItem_Click();
    void cmbItem_LostFocus();
    void cmbLocation_Click();
    void ClearForm();
    void ClearLineItem();
    void LoadLocationAddress();
    // The street lines of a stored order or a location into the ship address.
    void showShipAddress(const parties::Address& address);
    void LoadOriginalItems();
    void setVoidView();

    // ---- Lines ----
    void btnInsert_Click();
    void btnRemove_Click();
    void btnClear_Click();
    void ExpandKit();
    void AddLine();
    void UpdateLine();
    bool ReopenOrder();
    void vsfgItems_AfterRowColChange(int newRow);
    void vsfgItems_BeforeEdit(int row, int col, bool& cancel);
    void vsfgItems_AfterEdit(int row, int col);
    void recomputeLine(int row);
    void markReceivedColumn();

    // ---- Totals ----
    void UpdateTotals();
    void txtQty_Change();
    void normaliseEditorNumber(QLineEdit* box);
    void normaliseCharge(QLineEdit* box);

    // ---- Receiving, status and the save ----
    void btnReceive_Click();
    void btnLoadBC_Click();
    void LoadBCReceipts();
    void btnClose_Click();
    void btnVoidOrder_Click();
    void btnOpenOrder_Click();
    void btnSave_Click();
    void btnExit_Click();
    bool SavePurchaseOrder();

    QList<purchasing::Line> gridLines(const grid::FlexGrid* grid, int firstRow) const;
    void appendLine(grid::FlexGrid* grid, const purchasing::Line& line);

    toolkit::IdCombo* cmbVendor;
    QLineEdit* txtPONumber;
    QDateEdit* dtPODate;
    QLabel* lblStatus;
    QDateEdit* dtShipDate;
    QLineEdit* txtETA;
    QLineEdit* txtTrackNumber;
    QPushButton* btnLoadBC;

    toolkit::IdCombo* cmbLocation;
    // The ship address: the location list, txtAddress1, txtAddress2, txtCity, cmbState, txtZip.
    parties::AddressBox* shipAddress;

    QLineEdit* txtOrgPO;
    QLineEdit* txtOriginalLocationID;
    QLineEdit* txtOriginalLocation;

    QLabel* lblItem;
    toolkit::IdCombo* cmbItem;
    toolkit::IdCombo* cmbKit;
    QLineEdit* txtQty;
    toolkit::FormattedEdit* txtPriceEach;
    toolkit::FormattedEdit* lblPriceExt;
    QLineEdit* lblCubesExt;
    QLineEdit* lblWeightExt;
    QLineEdit* txtItemID;
    QLineEdit* txtVendorPartNumber;
    QLineEdit* txtCubesEach;
    QLineEdit* txtWeightEach;
    QLineEdit* txtReceived;
    QPushButton* btnInsert;
    QPushButton* btnRemove;
    QPushButton* btnClear;

    grid::FlexGrid* vsfgItems;
    grid::FlexGrid* vsfgCopy;
    grid::FlexGrid* vsfgDeleteItems;

    QLineEdit* txtTotalCubes;
    QLineEdit* txtTotalWeight;
    toolkit::FormattedEdit* lblSubTotal;
    toolkit::FormattedEdit* txtFreight;
    toolkit::FormattedEdit* txtMisc;
    toolkit::FormattedEdit* lblTotal;
    QLineEdit* txtMemo;
    QPushButton* btnClose;
    QPushButton* btnOpenOrder;
    QPushButton* btnVoidOrder;
    QPushButton* btnReceive;
    QPushButton* btnSave;
    QPushButton* btnExit;

    bool BCScansLoaded = false;
    bool m_voidView = false;          // a void order is shown read-only
    QList<purchasing::Scan> m_scans;  // the scans Load BC merged
    toolkit::DocumentStamp m_loaded;    // the stored order the window was filled from; none for a new one or a copy
    bool m_quietRows = false;         // the grid is being changed by code: no line loads
    bool m_restoringLocation = false; // the location list goes back to the original one
    QHash<QString, QString> m_labels; // the boxes by column, for the width check
};

}  // namespace purchasing
