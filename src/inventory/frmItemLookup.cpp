/*
 * Searches the items into a grid and shows the row chosen there on the tabs below it. A search
 * refills the grid; a row change empties the tabs, writes the row's first column into lblID and
 * calls FillForm, which loads the item and then its cross-sale lists, stock and vendors. lblID is
 * the state these steps share: the refreshing methods take the item ID from its text instead of a
 * parameter and stop early when it is empty. The order is therefore ClearForm, then the ID, then
 * FillForm, because ClearForm also empties lblID. The price, vendor and cross-sale buttons work on
 * what the controls hold, not on a loaded item.
 */
#include "inventory/frmItemLookup.h"

#include "inventory/ItemEditors.h"
#include "inventory/ItemListBox.h"
#include "inventory/ItemLists.h"
#include "inventory/ItemLookup.h"
#include "inventory/Items.h"
#include "parties/Vendors.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/ImageBox.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"
#include "toolkit/TypeAhead.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace inventory {

namespace {

// Pale green that sets the total row of the stock grid apart from the locations above it.
const QColor kTotalBack(230, 250, 230);
// Length given to the longer side of a newly chosen picture; btnSelect_Click passes 0 for the
// other side.
const int kLongerSide = 260;

}  // namespace

frmItemLookup::ImageChooser frmItemLookup::setImageChooser(ImageChooser chooser)
{
    // The qualifier is needed: inside this member the bare name would find the member itself and
    // recurse without end.
    return inventory::setImageChooser(std::move(chooser));
}

// ---- Building the window ----

namespace {

// Hands back the same pointer with its own type, so a control can be created, named and stored in
// its member in one expression, without a cast.
template <class W>
W* named(W* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

QPushButton* button(QWidget* parent, const char* caption, const char* name)
{
    auto* b = named(new QPushButton(QLatin1String(caption), parent), name);
    // Inside a QDialog push buttons are auto-default, and Enter typed in a text box could press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

// A limit of 0 means that no typing limit is set, as for the search, reorder point and picture
// name boxes.
QLineEdit* textBox(QWidget* parent, const char* name, int limit)
{
    auto* box = named(new QLineEdit(parent), name);
    if (limit > 0)
        toolkit::setTypingLimit(box, limit);
    return box;
}

// An empty format is accepted too; weight and cubes are built with one, the costs and prices with
// the money format.
toolkit::FormattedEdit* formattedBox(QWidget* parent, const char* name, const QString& format)
{
    return named(new toolkit::FormattedEdit(format, parent), name);
}

}  // namespace

// The tabs must be built before the events are connected, because the build methods create the
// controls that the connections below use. A connection made earlier would read member pointers
// that are not yet set.
frmItemLookup::frmItemLookup()
{
    setWindowTitle(QStringLiteral("Item Lookup"));

    fItems = named(new QGroupBox(QStringLiteral("Items"), this), "fItems");
    txtSearch = textBox(fItems, "txtSearch", 0);
    cmbCategorySearch = named(new toolkit::IdCombo(fItems), "cmbCategorySearch");
    btnRefresh = button(fItems, "Refresh", "btnRefresh");
    vsfgItems = named(new grid::FlexGrid(fItems), "vsfgItems");
    vsfgItems->setSelectionStyle(grid::FlexGrid::Selection::ByRow);
    vsfgItems->setHighlightWithFocusOnly(true);
    vsfgItems->setHeaderSort(true);
    vsfgItems->setColumnsMovable(true);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Quick Search"), fItems));
    search->addWidget(txtSearch, 2);
    search->addWidget(new QLabel(QStringLiteral("Category"), fItems));
    search->addWidget(cmbCategorySearch, 1);
    search->addWidget(btnRefresh);
    auto* frameLayout = new QVBoxLayout(fItems);
    frameLayout->addLayout(search);
    frameLayout->addWidget(vsfgItems, 1);

    SSTab1 = named(new QTabWidget(this), "SSTab1");
    SSTab1->addTab(buildInformationTab(), QStringLiteral(" Item Information"));
    SSTab1->addTab(buildImageTab(), QStringLiteral("Image"));
    SSTab1->addTab(buildVendorsTab(), QStringLiteral("Vendors"));
    SSTab1->addTab(buildInventoryTab(), QStringLiteral("Inventory"));
    SSTab1->addTab(buildCrossSaleTab(), QStringLiteral("Cross Sale"));
    SSTab1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    btnSelectItem = button(this, "Select", "btnSelectItem");
    btnExit = button(this, "Cancel", "btnExit");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSelectItem);
    buttons->addWidget(btnExit);
    buttons->addStretch();

    // The result grid takes every change of the window's size; the tabs and the buttons keep
    // theirs and follow below it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fItems, 1);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    // ---- Events ----
    toolkit::attachTypeAhead(cmbCategory);
    for (QWidget* box : std::initializer_list<QWidget*> {txtItem, txtDescription, txtWidth, txtHeight, txtDepth, txtReorderPoint,
                                                         txtBinLocation, txtWeight, txtCubes, txtLandedCost, txtPrevLandedCost})
        toolkit::setSelectAllOnFocus(box);
    connect(btnRefresh, &QPushButton::clicked, this, toolkit::guarded(this, &frmItemLookup::UpdateItemGrid));
    connect(vsfgItems, &grid::FlexGrid::AfterRowColChange, this, toolkit::guarded(this, &frmItemLookup::vsfgItems_AfterRowColChange));
    // Double-click, Select and Cancel end the same way, in Unload; none of the three handlers
    // touches lblID or the fields first.
    connect(vsfgItems, &grid::FlexGrid::DblClick, this, [this] { Unload(); });
    connect(btnSelectItem, &QPushButton::clicked, this, [this] { Unload(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { Unload(); });
    connect(chkHideCosts, &QCheckBox::toggled, this, [this] { chkHideCosts_Click(); });
    // textChanged also fires when the program sets the text, so the values FillForm puts into
    // these boxes pass the same check as typed ones. The box is captured by value because the loop
    // variable is gone when the signal arrives.
    for (QLineEdit* box : {txtWidth, txtHeight, txtDepth})
        connect(box, &QLineEdit::textChanged, this, [box] { inventory::refuseQuoteMarks(box, QStringLiteral("dimensions")); });
    connect(txtCubes, &QLineEdit::textChanged, this, [this] { inventory::refuseQuoteMarks(txtCubes, QStringLiteral("cubes")); });
    connect(btnSelect, &QPushButton::clicked, this, toolkit::guarded(this, &frmItemLookup::btnSelect_Click));
    connect(btnCalculatePrice, &QPushButton::clicked, this, toolkit::guarded(this, &frmItemLookup::btnCalculatePrice_Click));
    connect(vendorEditor->btnAddVendor, &QPushButton::clicked, this, toolkit::guarded(this, &frmItemLookup::btnAddVendor_Click));
    connect(vendorEditor->btnRemoveVendor, &QPushButton::clicked, this, toolkit::guarded(this, &frmItemLookup::btnRemoveVendor_Click));
    // Both directions share one method with the lists swapped. The lambdas capture the window, so
    // the list pointers are read at the click.
    connect(btnAdd, &QPushButton::clicked, this, [this] { moveCrossSale(lstAllItems, lstKitItems); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { moveCrossSale(lstKitItems, lstAllItems); });
}

// The page is created without a parent; addTab in the constructor gives it to the tab widget,
// which then owns it with all its controls. The other build methods rely on this as well.
QWidget* frmItemLookup::buildInformationTab()
{
    auto* tab = new QWidget;
    lblID = named(new QLabel(tab), "lblID");
    lblID->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblID->setMinimumWidth(toolkit::twipsToPixelsX(1200));
    txtItem = textBox(tab, "txtItem", 50);
    cmbCategory = named(new toolkit::IdCombo(tab), "cmbCategory");
    txtDescription = named(new inventory::LimitedTextEdit(100, tab), "txtDescription");
    txtDescription->setFixedHeight(toolkit::twipsToPixelsY(700));
    txtWidth = textBox(tab, "txtWidth", 50);
    txtHeight = textBox(tab, "txtHeight", 50);
    txtDepth = textBox(tab, "txtDepth", 50);
    txtWeight = formattedBox(tab, "txtWeight", QString());
    txtCubes = formattedBox(tab, "txtCubes", QString());
    txtReorderPoint = textBox(tab, "txtReorderPoint", 0);
    txtBinLocation = textBox(tab, "txtBinLocation", 100);
    chkInactive = named(new QCheckBox(QStringLiteral("Inactive"), tab), "chkInactive");
    // Right-to-left layout puts the caption to the left of the check mark, in line with the labels
    // of the other fields.
    chkInactive->setLayoutDirection(Qt::RightToLeft);
    txtLandedCost = formattedBox(tab, "txtLandedCost", text::formats::Money);
    txtPrevLandedCost = formattedBox(tab, "txtPrevLandedCost", text::formats::Money);
    txtDistributorPrice = formattedBox(tab, "txtDistributorPrice", text::formats::Money);
    txtWholesalePrice = formattedBox(tab, "txtWholesalePrice", text::formats::Money);
    txtRetailPrice = formattedBox(tab, "txtRetailPrice", text::formats::Money);
    chkHideCosts = named(new QCheckBox(QStringLiteral("Hide Item Costs"), tab), "chkHideCosts");
    chkHideCosts->setLayoutDirection(Qt::RightToLeft);
    btnCalculatePrice = button(tab, "Calculate Price", "btnCalculatePrice");

    auto* grid = new QGridLayout(tab);
    // The form is two pairs of columns, labels in 0 and 2, controls in 1 and 3. For example,
    // row(3, 2, "Landed Cost", ...) puts the label at row 3, column 2 and the box at row 3, column
    // 3.
    const auto row = [&grid, tab](int r, int c, const char* caption, QWidget* control) {
        grid->addWidget(new QLabel(QLatin1String(caption), tab), r, c);
        grid->addWidget(control, r, c + 1);
    };
    row(0, 0, "ID", lblID);
    row(1, 0, "Item Name", txtItem);
    row(2, 0, "Category", cmbCategory);
    grid->addWidget(new QLabel(QStringLiteral("Description"), tab), 3, 0, Qt::AlignTop);
    // The description spans rows 3 and 4 of the left pair, so the next field on that side starts
    // at row 5, while the right pair uses rows 3 and 4 for the two landed costs.
    grid->addWidget(txtDescription, 3, 1, 2, 1);
    auto* dims = new QHBoxLayout;
    for (QLineEdit* box : {txtWidth, txtHeight, txtDepth})
        dims->addWidget(box);
    grid->addWidget(new QLabel(QStringLiteral("W x H x D"), tab), 5, 0);
    grid->addLayout(dims, 5, 1);
    row(6, 0, "Weight", txtWeight);
    row(7, 0, "Cubes", txtCubes);
    row(0, 2, "Reorder Point", txtReorderPoint);
    row(1, 2, "Bin Location", txtBinLocation);
    grid->addWidget(chkInactive, 2, 3, Qt::AlignLeft);
    row(3, 2, "Landed Cost", txtLandedCost);
    row(4, 2, "Prev. Landed Cost", txtPrevLandedCost);
    row(5, 2, "Distributor Price", txtDistributorPrice);
    row(6, 2, "Wholesale Price", txtWholesalePrice);
    row(7, 2, "Retail Price", txtRetailPrice);
    auto* tools = new QHBoxLayout;
    tools->addWidget(chkHideCosts);
    tools->addWidget(btnCalculatePrice);
    grid->addLayout(tools, 8, 2, 1, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    return tab;
}

QWidget* frmItemLookup::buildImageTab()
{
    auto* tab = new QWidget;
    ImageBox1 = named(new toolkit::ImageBox(tab), "ImageBox1");
    ImageBox1->setFixedSize(297, 281);
    btnSelect = button(tab, "Select", "btnSelect");
    txtImage = textBox(tab, "txtImage", 0);
    auto* grid = new QGridLayout(tab);
    grid->addWidget(ImageBox1, 0, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Image"), tab), 0, 1);
    grid->addWidget(txtImage, 0, 2);
    grid->addWidget(btnSelect, 1, 2, Qt::AlignLeft);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
    return tab;
}

// The editor widget is itself the tab page. vsfgVendors and cmbVendor are second pointers to
// controls it holds, kept so that the window can reach them directly; they are valid only as long
// as the editor exists.
QWidget* frmItemLookup::buildVendorsTab()
{
    vendorEditor = new inventory::VendorEditor;
    vsfgVendors = vendorEditor->vsfgVendors;
    cmbVendor = vendorEditor->cmbVendor;
    return vendorEditor;
}

QWidget* frmItemLookup::buildInventoryTab()
{
    auto* tab = new QWidget;
    vsfgLocations = named(new grid::FlexGrid(tab), "vsfgLocations");
    vsfgLocations->setSelectionStyle(grid::FlexGrid::Selection::ByRow);
    vsfgLocations->setHeaderSort(true);
    vsfgLocations->setColumnsMovable(true);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(vsfgLocations);
    return tab;
}

QWidget* frmItemLookup::buildCrossSaleTab()
{
    auto* tab = new QWidget;
    lstAllItems = named(new QListWidget(tab), "lstAllItems");
    lstKitItems = named(new QListWidget(tab), "lstKitItems");
    btnAdd = button(tab, ">", "btnAdd");
    btnRemove = button(tab, "<", "btnRemove");
    auto* grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(QStringLiteral("Active Items"), tab), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Cross-Sale Items"), tab), 0, 2);
    grid->addWidget(lstAllItems, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(btnAdd);
    moves->addWidget(btnRemove);
    moves->addStretch();
    grid->addLayout(moves, 1, 1);
    grid->addWidget(lstKitItems, 1, 2);
    return tab;
}

// ---- Opening ----

void frmItemLookup::Form_Load()
{
    moveToTopLeft();
    resizeTwips(9330, 9930);
    toolkit::RunGuarded([this] {
        toolkit::Hourglass hourglass;
        // Read once for two lists: the category of the shown item and the category filter of the
        // search. The item's list has to be filled before FillForm runs, which looks up the
        // category's position in it.
        const QList<toolkit::ListEntry> categories = inventory::names(MainMod::g_Connection, inventory::NameList::Category);
        toolkit::fillList(cmbCategory, categories);
        toolkit::fillList(cmbCategorySearch, categories);
        toolkit::fillList(cmbVendor, parties::vendorList(MainMod::g_Connection));
        UpdateItemGrid();
        // With no ID in lblID these two calls load nothing. When an opener has set an ID
        // beforehand and it is still there, they show that item's stock and vendors.
        UpdateLocationGrid();
        UpdateVendorGrid();
    });
}

// ---- Search ----

void frmItemLookup::LoadItem(const QString& itemName)
{
    // An empty name leaves the search text and the results as they are, rather than searching with
    // an empty text. Otherwise the chosen category filter still applies to the search made here.
    if (itemName.isEmpty())
        return;
    txtSearch->setText(itemName);
    UpdateItemGrid();
}

void frmItemLookup::UpdateItemGrid()
{
    toolkit::Hourglass hourglass;
    std::optional<qint64> category;
    // A list index of -1 means no category is chosen; the filter then stays without a value
    // instead of carrying an ID.
    if (cmbCategorySearch->ListIndex() >= 0)
        category = cmbCategorySearch->CurrentId();
    const QList<QStringList> rows = inventory::searchItems(MainMod::g_Connection, txtSearch->text(), category);
    QHash<int, QString> formats;
    // The formats are keyed by column number and must follow the column order of searchHeaders and
    // searchItems: 5 to 9 are money, 10 and 11 have two decimals. A column inserted before them
    // shifts these numbers, and also column 3 below and the ID in column 0.
    for (int col = 5; col <= 9; ++col)
        formats.insert(col, text::formats::GridMoney);
    formats.insert(10, text::formats::Decimal2);
    formats.insert(11, text::formats::Decimal2);
    // Column 3 is out of check-box mode while the rows are replaced and returns to it afterwards.
    // AutoSize comes last, so that it works on the new contents.
    vsfgItems->setColCheckBox(3, false);
    vsfgItems->FillList(inventory::searchHeaders(), rows, formats);
    vsfgItems->setColCheckBox(3, true);
    vsfgItems->AutoSize();
}

// ---- Showing an item ----

void frmItemLookup::setItemId(qint64 id)
{
    // Sets the ID without loading anything. Zero and negative IDs become an empty text, which the
    // methods reading lblID take as no item; a "0" would send them to the database.
    lblID->setText(id > 0 ? QString::number(id) : QString());
}

void frmItemLookup::vsfgItems_AfterRowColChange()
{
    // Clearing comes first for two reasons. A row change that ends on no data row leaves the
    // window empty, and FillForm skips empty values, so without this the previous item's values
    // would remain in those boxes.
    ClearForm();
    const int row = vsfgItems->Row();
    // Row 0 holds the headers. With Rows() at 4, rows 1 to 3 name an item and everything else ends
    // here.
    if (row < 1 || row >= vsfgItems->Rows())
        return;
    // Column 0 of the results holds the item ID. It must be written after ClearForm, which empties
    // lblID, and before FillForm, which reads it.
    lblID->setText(vsfgItems->TextMatrix(row, 0));
    ImageBox1->Clear();
    FillForm();
}

// Loads the item named by lblID. An empty ID or one that finds no item returns before any control
// is touched, so what was shown before stays unless the caller cleared it.
void frmItemLookup::FillForm()
{
    if (lblID->text().isEmpty())
        return;
    const std::optional<inventory::ItemDetails> item = inventory::loadItemDetails(MainMod::g_Connection, lblID->text().toLongLong());
    if (!item)
        return;
    txtItem->setText(item->name);
    // An item without a category, or with one that is not in the list, ends with a negative index
    // and so with no choice in the list.
    const int category = item->categoryId ? cmbCategory->IndexOfId(*item->categoryId) : -1;
    if (category >= 0)
        cmbCategory->setListIndex(category);
    else
        cmbCategory->setListIndex(-1);
    // A box takes a value only when there is one; otherwise it keeps its text.
    const auto take = [](auto* box, const QString& value) {
        // For example, with "12" in the weight box and an item whose weight is empty, the box
        // still reads "12" afterwards. A caller that shows one item after another therefore has to
        // run ClearForm in between.
        if (!value.isEmpty())
            box->setText(value);
    };
    if (!item->description.isEmpty())
        txtDescription->setPlainText(item->description);
    take(txtLandedCost, item->landedCost);
    take(txtPrevLandedCost, item->landedCostPrev);
    take(txtDistributorPrice, item->distributorPrice);
    take(txtWholesalePrice, item->wholesalePrice);
    take(txtRetailPrice, item->retailPrice);
    take(txtWeight, item->weight);
    take(txtCubes, item->cubes);
    take(txtReorderPoint, item->reorderPoint);
    take(txtBinLocation, item->binLocation);
    take(txtWidth, item->width);
    take(txtHeight, item->height);
    take(txtDepth, item->depth);
    // Unlike the texts, the flag is set in both cases, so an active item also removes a check mark
    // left by the one before.
    chkInactive->setChecked(item->inactive);
    showStoredPicture(item->hasImageBlob, item->image);
    // These three read the ID from lblID again and run their own queries, so lblID must not change
    // while the form is being filled.
    UpdateCrossSaleLists();
    UpdateLocationGrid();
    UpdateVendorGrid();
}

void frmItemLookup::ClearForm()
{
    // The ID has to go first: UpdateLocationGrid and UpdateVendorGrid are called further down and
    // would load the old item's rows again if lblID still held it. The search boxes and the result
    // grid are not touched, which lets a row change in that grid call this method.
    lblID->clear();
    txtItem->clear();
    cmbCategory->setListIndex(-1);
    txtDescription->clear();
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtLandedCost, txtPrevLandedCost, txtDistributorPrice, txtWholesalePrice,
                                                             txtRetailPrice, txtWeight, txtCubes, txtReorderPoint})
        box->clear();
    chkInactive->setChecked(false);
    for (QLineEdit* box : {txtWidth, txtHeight, txtDepth, txtBinLocation})
        box->clear();
    ImageBox1->Clear();
    txtImage->clear();
    // The stock rows are removed here because UpdateLocationGrid returns without clearing them
    // when there is no ID. UpdateVendorGrid empties its own grid.
    vsfgLocations->setRows(0);
    UpdateLocationGrid();
    UpdateVendorGrid();
    vendorEditor->clearEditor();
    lstAllItems->clear();
    lstKitItems->clear();
}

// Only the visibility of the two cost boxes changes. Their text stays, so Calculate Price still
// works from a hidden landed cost.
void frmItemLookup::chkHideCosts_Click()
{
    const bool hide = chkHideCosts->isChecked();
    txtLandedCost->setVisible(!hide);
    txtPrevLandedCost->setVisible(!hide);
}

// ---- Picture ----

void frmItemLookup::showStoredPicture(bool hasImageBlob, const QString& image)
{
    // Without a stored picture the method ends here, leaving txtImage and the picture box as they
    // are, even if the item has an image name.
    if (!hasImageBlob)
        return;
    txtImage->setText(image);
    // The picture is loaded from a file path made from the data folder and the image name. An
    // empty path ends the method before LoadImage is tried.
    const QString path = inventory::itemPicturePath(MainMod::g_DataPath.toString(), image);
    if (path.isEmpty() || !ImageBox1->LoadImage(path))
        return;  // a missing or unreadable file shows nothing, silently
    ImageBox1->setZoom100();
}

void frmItemLookup::btnSelect_Click()
{
    const QString path = inventory::chooseImage();
    txtImage->setText(path);
    if (path.isEmpty())
        return;
    // Keeps the part after the last separator of either kind. In "C:\pics\lamp.jpg" the last
    // backslash is at 7 and no slash is found (-1), so the text is taken from 8: "lamp.jpg". With
    // no separator at all, -1 + 1 gives 0 and the whole text is kept.
    txtImage->setText(path.mid(int(qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')))) + 1));
    if (!ImageBox1->LoadImage(path)) {
        toolkit::MsgBox(QStringLiteral("The picture could not be read. It may be damaged, or of a kind that cannot be shown here."),
                      QStringLiteral("Invalid Picture"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        return;
    }
    ImageBox1->setZoom100();
    // The longer side is set to 260. A picture of 300 by 400 calls Resize(0, 260), one of 400 by
    // 300 calls Resize(260, 0); a square one takes the second branch.
    if (ImageBox1->ImageWidth() < ImageBox1->ImageHeight())
        ImageBox1->Resize(0, kLongerSide);
    else
        ImageBox1->Resize(kLongerSide, 0);
}

// ---- Price calculator ----

void frmItemLookup::btnCalculatePrice_Click()
{
    // The cost is read from the box, not from the loaded item, so a cost just typed counts. Text
    // that is not a number ends with the message and leaves the three prices unchanged.
    const std::optional<double> landed = text::readNumber(txtLandedCost->text());
    if (!landed) {
        toolkit::MsgBox(QStringLiteral("You must enter a numeric value."), QStringLiteral("Invalid Entry"));
        return;
    }
    // Each price is worked out from the landed cost with its own session-wide markup, not from the
    // price before it, and replaces what its box held.
    txtDistributorPrice->setText(text::plainNumber(inventory::markedUpPrice(*landed, MainMod::g_DistributorMarkup)));
    txtWholesalePrice->setText(text::plainNumber(inventory::markedUpPrice(*landed, MainMod::g_WholesaleMarkup)));
    txtRetailPrice->setText(text::plainNumber(inventory::markedUpPrice(*landed, MainMod::g_RetailMarkup)));
}

// ---- Stock ----

void frmItemLookup::UpdateLocationGrid()
{
    toolkit::Hourglass hourglass;
    // Returns with the old rows still in the grid; ClearForm removes them itself before calling
    // this.
    if (lblID->text().isEmpty())
        return;
    // The rows are read before drawing is switched off, so a query that fails by throwing does not
    // leave the grid without redraw.
    const QList<QStringList> rows = inventory::stockRows(MainMod::g_Connection, lblID->text().toLongLong());
    vsfgLocations->setRedraw(false);
    vsfgLocations->FillList({QStringLiteral("Location"), QStringLiteral("Quantity"), QStringLiteral("Spoken For"),
                             QStringLiteral("Avail."), QStringLiteral("On Order")},
                            rows);
    // The total is computed from the same rows that were just listed and appended last, so its
    // index is Rows() - 1. With a header and three locations it is row 4 of 5. Anything added
    // after it would take the colour meant for the total.
    vsfgLocations->AddItem(inventory::stockTotalRow(rows));
    const int total = vsfgLocations->Rows() - 1;
    vsfgLocations->setCellBackColor(total, 0, total, vsfgLocations->Cols() - 1, kTotalBack);
    vsfgLocations->AutoSize();
    vsfgLocations->setRedraw(true);
}

// ---- Vendors ----

void frmItemLookup::UpdateVendorGrid()
{
    // Emptied before the ID is checked, so a window without an item shows no vendors of the
    // previous one.
    vsfgVendors->setRows(0);
    if (lblID->text().isEmpty())
        return;
    vendorEditor->fillGrid(inventory::vendorRows(MainMod::g_Connection, lblID->text().toLongLong()));
}

void frmItemLookup::btnAddVendor_Click()
{
    // An incomplete entry stops here with the editor's contents kept, so the user can go on
    // filling it in.
    if (!vendorEditor->editorComplete())
        return;
    // A row number that no longer names a data row adds, as an empty one does.
    if (const int row = vendorEditor->editedRow()) {
        // A row number other than 0 overwrites that grid row; the call further down passes 0 to
        // add a new one.
        vendorEditor->writeRow(row, vendorEditor->editorRow());
    } else {
        // Runs only when a row is to be added. Vendors are compared by the name shown in column 0,
        // starting at row 1 to pass over the headers, and the loop stops at the first match.
        bool listed = false;
        for (int r = 1; r < vsfgVendors->Rows() && !listed; ++r)
            listed = vsfgVendors->TextMatrix(r, 0) == cmbVendor->Text();
        if (listed)
            toolkit::MsgBox(QStringLiteral("This vendor is already in the list, you cannot add a vendor twice."), QStringLiteral("Vendor In List"));
        else
            vendorEditor->writeRow(0, vendorEditor->editorRow());
    }
    // The editor is cleared after an overwrite, an addition and a refused duplicate alike.
    vendorEditor->clearEditor();
    vsfgVendors->AutoSize();
}

void frmItemLookup::btnRemoveVendor_Click()
{
    // A result of 0 means that no data row is being edited; nothing is removed then, and the
    // header row 0 is never passed to RemoveItem.
    if (const int row = vendorEditor->editedRow())
        vsfgVendors->RemoveItem(row);
}

// ---- Cross sale ----

void frmItemLookup::UpdateCrossSaleLists()
{
    // Both lists are emptied before the ID is checked, so they stay empty without an item. With
    // one they are filled from the database again, which drops entries moved by hand since the
    // last fill.
    lstAllItems->clear();
    lstKitItems->clear();
    if (lblID->text().isEmpty())
        return;
    const qint64 id = lblID->text().toLongLong();
    inventory::fillListBox(lstAllItems, inventory::crossSaleCandidates(MainMod::g_Connection, id));
    inventory::fillListBox(lstKitItems, inventory::crossSaleItems(MainMod::g_Connection, id));
}

void frmItemLookup::moveCrossSale(QListWidget* from, QListWidget* to)
{
    // No chosen entry gives a null pointer, which is answered with a message before anything is
    // moved.
    QListWidgetItem* entry = inventory::chosenEntry(from);
    if (!entry) {
        toolkit::MsgBox(QStringLiteral("No Item selected."), QStringLiteral("No Item Selected"));
        return;
    }
    // The copy is made first because its text and ID come from the entry that the next line
    // destroys.
    inventory::addListEntry(to, entry->text(), inventory::entryId(entry));
    // takeItem removes the entry from the list and passes its ownership to the caller, so it has
    // to be deleted here or it would leak.
    delete from->takeItem(from->row(entry));
}

}  // namespace inventory
