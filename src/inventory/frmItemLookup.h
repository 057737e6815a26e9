#pragma once
// The item browser: find active items by a piece of their name or description and by
// category, and read one item's details, picture, vendors, stock per location and cross-sale
// items; work out prices from the landed cost. It stores nothing: every change on screen is
// dropped at the next item or on closing. No window opens it; an opener may call LoadItem, or
// setItemId and FillForm.
#include "inventory/ItemEditors.h"
#include "toolkit/ChildWindow.h"
#include "grid/Fwd.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace inventory {

class frmItemLookup : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmItemLookup();

    // Puts the name into the search text and searches; an empty name does nothing.
    void LoadItem(const QString& itemName);
    // Runs the quick search into the result grid.
    void UpdateItemGrid();
    // Shows the item whose ID lblID holds.
    void FillForm();
    // Empties the details of every tab; the search, the result grid and "Hide Item Costs"
    // stay.
    void ClearForm();
    // Fills the stock grid of the item in lblID.
    void UpdateLocationGrid();

    // Puts an item ID into lblID (0 empties it), for an opener that then calls FillForm.
    void setItemId(qint64 id);

    // ---- The picture chooser ----
    // Asks for a picture file: the dialog's title, its filters and the index of the
    // preselected one; answers the chosen file's full path, empty when cancelled. Tests
    // replace it; an empty function restores the open-file dialog. Returns the previous.
    using ImageFilter = inventory::ImageFilter;
    using ImageChooser = inventory::ImageChooser;
    static ImageChooser setImageChooser(ImageChooser chooser);

protected:
    void Form_Load() override;

private:
    void UpdateVendorGrid();
    void UpdateCrossSaleLists();
    void showStoredPicture(bool hasImageBlob, const QString& image);
    void vsfgItems_AfterRowColChange();
    void chkHideCosts_Click();
    void btnSelect_Click();
    void btnCalculatePrice_Click();
    void btnAddVendor_Click();
    void btnRemoveVendor_Click();
    void moveCrossSale(QListWidget* from, QListWidget* to);

    QWidget* buildInformationTab();
    QWidget* buildImageTab();
    QWidget* buildVendorsTab();
    QWidget* buildInventoryTab();
    QWidget* buildCrossSaleTab();

    // Search
    QGroupBox* fItems;
    QLineEdit* txtSearch;
    toolkit::IdCombo* cmbCategorySearch;
    QPushButton* btnRefresh;
    grid::FlexGrid* vsfgItems;
    QTabWidget* SSTab1;
    QPushButton* btnSelectItem;
    QPushButton* btnExit;
    // Item Information
    QLabel* lblID;
    QLineEdit* txtItem;
    toolkit::IdCombo* cmbCategory;
    QPlainTextEdit* txtDescription;
    QLineEdit* txtWidth;
    QLineEdit* txtHeight;
    QLineEdit* txtDepth;
    toolkit::FormattedEdit* txtWeight;
    toolkit::FormattedEdit* txtCubes;
    QLineEdit* txtReorderPoint;
    QLineEdit* txtBinLocation;
    QCheckBox* chkInactive;
    toolkit::FormattedEdit* txtLandedCost;
    toolkit::FormattedEdit* txtPrevLandedCost;
    toolkit::FormattedEdit* txtDistributorPrice;
    toolkit::FormattedEdit* txtWholesalePrice;
    toolkit::FormattedEdit* txtRetailPrice;
    QCheckBox* chkHideCosts;
    QPushButton* btnCalculatePrice;
    // Image
    toolkit::ImageBox* ImageBox1;
    QPushButton* btnSelect;
    QLineEdit* txtImage;
    // Vendors
    inventory::VendorEditor* vendorEditor;
    grid::FlexGrid* vsfgVendors;
    toolkit::IdCombo* cmbVendor;
    // Inventory
    grid::FlexGrid* vsfgLocations;
    // Cross Sale
    QListWidget* lstAllItems;
    QListWidget* lstKitItems;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
};

}  // namespace inventory
