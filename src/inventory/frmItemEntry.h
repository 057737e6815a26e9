#pragma once
// The item window: pick an item from the list and edit its name, description, default price
// and inactive flag, start a new one, save it, delete it. Opened by Administrative > Item
// Entry, by the purchase order window's "(Add New Item)" entry (empty), and by the item
// navigator, which shows an item through setItemId and FillForm.
//
// Below the item's information, three pages hold the rest of the item, saved with it in one
// transaction: "Details" (category, costs and prices, vendor part number, measures, reorder
// point, bin location, picture), "Vendors" (the vendors it is bought from, which the purchase
// order window offers it for) and "Cross Sale" (the items offered with it).
#include "inventory/ItemLookup.h"
#include "grid/Fwd.h"
#include "toolkit/RecordWindow.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace inventory {
struct ItemExtras;
struct ItemRecord;
class VendorEditor;

class frmItemEntry : public toolkit::RecordWindow {
    Q_OBJECT
public:
    frmItemEntry();

    // Shows the item whose ID lblID holds; empties the window when lblID is empty or names no
    // item. The list's choice is left as it is.
    void FillForm() override;
    // Clears the list's choice and empties the window for a new item; the list keeps its
    // entries. New always does this, also when no entry is chosen: right after a new item was
    // saved, the next new item must not overwrite it.
    using RecordWindow::ClearForm;

    // Puts an item ID into lblID (0 empties it), for an opener that then calls FillForm.
    void setItemId(qint64 id);

protected:
    // A pick shows the chosen item (its ID into lblID, then FillForm).
    void cmbList_Click() override;
    void bindRecords() override;
    void bindLists() override;
    void clearFields() override;
    // Checks, writes the item and its pages in one transaction, and goes on showing it.
    toolkit::Saved saveRecord() override;
    void afterSave() override {}
    void recordMissing() override;
    bool deletable() override;
    QString deleteQuestion() const override;
    bool deleteRecord() override;

private:
    QWidget* buildDetailsPage();
    QWidget* buildCrossSalePage();
    void BindItems();
    // The cross-sale chooser: the active items less the shown item and its related ones,
    // filled when its page is shown (the active items are read the first time).
    void fillCrossSaleChooser();
    // A saved or deleted item taken into the active items the chooser offers (inactive or
    // deleted: left out).
    void offerItem(const inventory::ItemRecord* saved, qint64 id);
    // The further pages: the lists refilled, then the item's values (an item of ID 0: empty).
    void fillDetails(const inventory::ItemRecord& item);
    // What a save writes beside the item's fields: which of those written apart changed, the
    // vendor rows and the cross-sale items.
    inventory::ItemExtras readExtras() const;
    // A changed picture's file read into the extras; false (told) when it is refused.
    bool readPicture(const inventory::ItemRecord& item, inventory::ItemExtras& extras);
    void showPicture();
    void btnSelectImage_Click();
    void btnAddVendor_Click();
    void btnRemoveVendor_Click();
    void btnAddCrossSale_Click();
    void btnRemoveCrossSale_Click();

    toolkit::IdCombo* cmbItem;
    QLineEdit* txtItem;
    QPlainTextEdit* txtDescription;
    toolkit::FormattedEdit* txtPrice;
    QCheckBox* chkInactive;

    QTabWidget* tabItem;
    toolkit::EntryForm m_details {this};  // the "Details" page
    // Details
    toolkit::IdCombo* cmbCategory;
    toolkit::FormattedEdit* txtFactoryCost;
    toolkit::FormattedEdit* txtLandedCost;
    toolkit::FormattedEdit* txtPrevLandedCost;
    toolkit::FormattedEdit* txtDistributorPrice;
    toolkit::FormattedEdit* txtWholesalePrice;
    toolkit::FormattedEdit* txtRetailPrice;
    toolkit::FormattedEdit* txtWarehousePrice;
    toolkit::FormattedEdit* txtFOBPrice;
    toolkit::IdCombo* cmbItemVendor;
    QLineEdit* txtVendorPartNumber;
    QLineEdit* txtWidth;
    QLineEdit* txtHeight;
    QLineEdit* txtDepth;
    QLineEdit* txtWeight;
    QLineEdit* txtCubes;
    QLineEdit* txtReorderPoint;
    QLineEdit* txtBinLocation;
    QLineEdit* txtImage;
    QPushButton* btnSelectImage;
    toolkit::ImageBox* picItem;
    // Vendors
    inventory::VendorEditor* vendorEditor;
    // Cross Sale
    grid::FlexGrid* vsfgCrossSale;
    toolkit::IdCombo* cmbCrossSaleItem;
    QPushButton* btnAddCrossSale;
    QPushButton* btnRemoveCrossSale;
    // What the shown item held when it was shown: a save writes the landed cost and the
    // picture only when their boxes changed.
    QString m_shownLandedCost;
    QString m_shownImage;
    int m_shownVendor = -1;
    // Every active item as the cross-sale chooser offers it, read when the chooser is first
    // shown; and the item the chooser was last filled for (-1: to be filled).
    std::optional<QList<inventory::OfferedItem>> m_offeredItems;
    qint64 m_chooserFor = -1;
};

}  // namespace inventory
