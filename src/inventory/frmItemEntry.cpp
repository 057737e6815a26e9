/*
 * Shows one item in a frame and three pages, and saves or deletes it. The ID label carries the
 * state: empty means a new item, and loading, saving and deleting all go by it. Choosing an item
 * sets the label, FillForm loads the record, and fillDetails fills the pages and remembers the
 * landed cost, vendor and picture as shown. A save reads both forms into one record, compares
 * those three with the remembered ones, writes, and remembers them anew. Vendor and cross-sale
 * edits stay in their grids until that save. The list of items offered for cross sale is read on
 * first need and then kept up to date by offerItem.
 */
#include "inventory/frmItemEntry.h"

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

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>


namespace inventory {

namespace {

const int kPreviewSide = 96;  // the longer side of the picture's preview, in pixels
const qint64 kLargestPicture = qint64(16) * 1024 * 1024;  // bytes of a picture kept in the item's row

// How both forms read their number boxes: an empty box gives no number.
const toolkit::NumberReading kNumbers {.notANumber = QStringLiteral("You must enter a numeric value."),
                                       .icon = toolkit::Icon::None};

}  // namespace

// Two forms share one description of the item's fields: m_form holds the frame and m_details the
// first page. Each has its own boxes and captions, so clearing, reading and checking an item must
// deal with both.
frmItemEntry::frmItemEntry()
    : RecordWindow({.caption = QStringLiteral("Item Entry/Edit"),
                    .required = QStringLiteral("Name is required."),
                    .noun = QStringLiteral("item"),
                    .movesFocus = false})
{
    // Each control attached to its field of the item's description (inventory::itemFields): the
    // checks of a save name the box by it, and a text box stops typing at the column's width.
    m_form.describe(inventory::itemFields());
    m_form.setNumberReading(kNumbers);

    // ---- The list, the frame with the fields, the pages, the buttons ----
    QHBoxLayout* selector = m_form.row({toolkit::listBox("Select Item:", cmbItem, "cmbItem").keptOnClear().withoutTypeAhead().stretch(1).wide(4800)});

    auto* frame = new QGroupBox(QStringLiteral("Item Information"), this);
    auto* grid = new QGridLayout(frame);
    // The typing limit comes from the width of the database column, so the two cannot drift apart.
    const int descriptionWidth = toolkit::textColumnWidth(QStringLiteral("Item"), QStringLiteral("Description"));
    txtDescription = new inventory::LimitedTextEdit(descriptionWidth, frame);
    // Tab leaves the box instead of entering a tab character; otherwise the keyboard could not
    // walk on through the tab order below.
    txtDescription->setTabChangesFocus(true);
    txtDescription->setFixedHeight(toolkit::twipsToPixelsY(1200));
    toolkit::setSelectAllOnFocus(txtDescription);
    m_form.addRows(grid, {
        toolkit::idLabel(lblID).captionAligned(Qt::AlignTop),
        toolkit::textBox("Item Name", txtItem, "txtItem").required().captionAligned(Qt::AlignTop).wide(4800).column("Name"),
        toolkit::control("Description", txtDescription, "txtDescription").captionAligned(Qt::AlignTop).wide(4800)
            .column("Description"),
        toolkit::formattedBox("Default Price", txtPrice, "txtPrice", text::formats::Money)
            .captionAligned(Qt::AlignTop).aligned(Qt::AlignLeft).selectingAll(false).column("Price"),
        toolkit::checkBox("Inactive", chkInactive, "chkInactive").column("Inactive"),
    });
    txtPrice->setFixedWidth(toolkit::twipsToPixelsX(1800));

    QHBoxLayout* buttons = m_form.row({newButton(), saveButton(), deleteButton(), exitButton()});

    tabItem = toolkit::namedControl<QTabWidget>(this, "tabItem");
    // Must stay the first page: a refused number and a refused picture both turn to it by index 0.
    tabItem->addTab(buildDetailsPage(), QStringLiteral("Details"));
    vendorEditor = new inventory::VendorEditor;
    tabItem->addTab(vendorEditor, QStringLiteral("Vendors"));
    tabItem->addTab(buildCrossSalePage(), QStringLiteral("Cross Sale"));

    arrange({selector, frame, tabItem, buttons});

    // Comes after the pages are built, because the page builders and VendorEditor create most of
    // the controls named here.
    toolkit::setTabOrder({btnNew, btnSave, btnDelete, btnExit, cmbItem, txtDescription, txtItem, chkInactive, txtPrice, tabItem,
                        cmbCategory, txtFactoryCost, txtLandedCost, txtDistributorPrice, txtWholesalePrice, txtRetailPrice,
                        txtWarehousePrice, txtFOBPrice, cmbItemVendor, txtVendorPartNumber, txtWeight, txtCubes, txtWidth, txtHeight, txtDepth,
                        txtReorderPoint, txtBinLocation, txtImage, btnSelectImage, vendorEditor->cmbVendor,
                        vendorEditor->txtVendorPart, vendorEditor->txtVendorCost, vendorEditor->chkPreferredVendor,
                        vendorEditor->btnAddVendor, vendorEditor->btnRemoveVendor, vendorEditor->vsfgVendors, cmbCrossSaleItem,
                        btnAddCrossSale, btnRemoveCrossSale, vsfgCrossSale});
    setRecordControls(cmbItem, nullptr);

    // ---- Events ----
    toolkit::onClicks(this, {{btnSelectImage, &frmItemEntry::btnSelectImage_Click},
                           {vendorEditor->btnAddVendor, &frmItemEntry::btnAddVendor_Click},
                           {vendorEditor->btnRemoveVendor, &frmItemEntry::btnRemoveVendor_Click},
                           {btnAddCrossSale, &frmItemEntry::btnAddCrossSale_Click},
                           {btnRemoveCrossSale, &frmItemEntry::btnRemoveCrossSale_Click}});
    // Quote marks are refused as they are typed; a measure stored with one is shown and kept.
    const auto typedMeasure = [this](QLineEdit* box, const QString& what) {
        // textEdited is sent for typing and pasting but not for setText, which is why a stored
        // quote mark survives being shown. The loop is there because a paste can bring in several
        // marks; it ends only because refuseQuoteMarks takes them out of the box.
        connect(box, &QLineEdit::textEdited, this, [box, what] {
            while (box->text().contains(QLatin1Char('\'')) || box->text().contains(QLatin1Char('"')))
                inventory::refuseQuoteMarks(box, what);
        });
    };
    for (QLineEdit* box : {txtWidth, txtHeight, txtDepth})
        typedMeasure(box, QStringLiteral("dimensions"));
    typedMeasure(txtCubes, QStringLiteral("cubes"));
    // textChanged is also sent for setText, so the preview follows a loaded item, a cleared form
    // and the Select button without further calls.
    connect(txtImage, &QLineEdit::textChanged, this, [this] { showPicture(); });
    // fillCrossSaleChooser does nothing while its page is hidden, so turning to the page has to
    // call it again.
    connect(tabItem, &QTabWidget::currentChanged, this, [this] { toolkit::RunGuarded([this] { fillCrossSaleChooser(); }); });
}

// The page's boxes are filled by fillDetails from their own form; the window's form does not
// empty them. A number box refused shows the page first.
QWidget* frmItemEntry::buildDetailsPage()
{
    using text::formats::Money;
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Costs and prices on the left; the item's measures, place and picture on the right. The
    // measures' boxes have no caption of their own: the checks name them by their columns.
    m_details.describe(inventory::itemFields());
    m_details.setNumberReading(kNumbers);
    m_details.setBeforeRefusal([this] { tabItem->setCurrentIndex(0); });
    // Values go by the column, not by the caption: the box captioned "FOB Price" holds
    // WarehousePrice, and "Fact. Price" holds FOBPrice. The vendor list names no column, so
    // m_details neither shows nor reads it; fillDetails and saveRecord carry the vendor
    // themselves.
    m_details.addRows(grid, {
        toolkit::listBox("Category", cmbCategory, "cmbCategory").at(0, 1).column("CategoryID"),
        toolkit::formattedBox("Factory Cost", txtFactoryCost, "txtFactoryCost", Money).at(1, 1).column("FactoryCost"),
        toolkit::formattedBox("Landed Cost", txtLandedCost, "txtLandedCost", Money).at(2, 1).column("LandedCost"),
        toolkit::formattedBox("Prev. Landed Cost", txtPrevLandedCost, "txtPrevLandedCost", Money)
            .at(3, 1).selectingAll(false).column("LandedCostPrev").shownOnly(),
        toolkit::formattedBox("Distributor Price", txtDistributorPrice, "txtDistributorPrice", Money).at(4, 1).column("DistributorPrice"),
        toolkit::formattedBox("Wholesale Price", txtWholesalePrice, "txtWholesalePrice", Money).at(5, 1).column("WholesalePrice"),
        toolkit::formattedBox("Retail Price", txtRetailPrice, "txtRetailPrice", Money).at(6, 1).column("RetailPrice"),
        toolkit::formattedBox("FOB Price", txtWarehousePrice, "txtWarehousePrice", Money).at(7, 1).column("WarehousePrice"),
        toolkit::formattedBox("Fact. Price", txtFOBPrice, "txtFOBPrice", Money).at(8, 1).column("FOBPrice"),
        toolkit::listBox("Vendor", cmbItemVendor, "cmbItemVendor").at(0, 3),
        toolkit::textBox("Vendor Part No.", txtVendorPartNumber, "txtVendorPartNumber").at(1, 3).column("VendorPartNumber"),
        toolkit::textBox("Weight", txtWeight, "txtWeight").at(2, 3).column("Weight"),
        toolkit::textBox("Cubes", txtCubes, "txtCubes").at(3, 3).column("Cubes"),
        toolkit::inRow("W x H x D", {toolkit::textBox(nullptr, txtWidth, "txtWidth").column("Width"),
                                   toolkit::textBox(nullptr, txtHeight, "txtHeight").column("Height"),
                                   toolkit::textBox(nullptr, txtDepth, "txtDepth").column("Depth")})
            .at(4, 3),
        toolkit::textBox("Reorder Point", txtReorderPoint, "txtReorderPoint").at(5, 3).column("ReorderPoint")
            .refusedAs("The reorder point must be a whole number."),
        toolkit::textBox("Bin Location", txtBinLocation, "txtBinLocation").at(6, 3).column("BinLocation"),
        toolkit::inRow("Picture", {toolkit::textBox(nullptr, txtImage, "txtImage").stretch(1).column("Image").checkedAs("Picture"),
                                 toolkit::button("Select...", btnSelectImage, "btnSelectImage")})
            .at(7, 3),
    });
    // Shown for information only: a save that changes the landed cost reloads this value from the
    // database. It takes no focus and is left out of the tab order.
    txtPrevLandedCost->setReadOnly(true);
    txtPrevLandedCost->setFocusPolicy(Qt::NoFocus);
    // The preview reaches below the last price, into a row of its own that takes the rest.
    picItem = toolkit::namedControl<toolkit::ImageBox>(page, "picItem");
    // Eight pixels more than the longer side of the preview, so the box keeps its size whatever
    // picture is shown.
    picItem->setFixedSize(kPreviewSide + 8, kPreviewSide + 8);
    grid->addWidget(picItem, 8, 3, 3, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget* frmItemEntry::buildCrossSalePage()
{
    auto* page = new QWidget;
    // The grid must stay a direct child of the page: fillCrossSaleChooser tells whether the page
    // is showing by comparing the grid's parent with the current tab.
    vsfgCrossSale = toolkit::namedControl<grid::FlexGrid>(page, "vsfgCrossSale");
    vsfgCrossSale->setSelectionStyle(grid::FlexGrid::Selection::ByRow);
    cmbCrossSaleItem = toolkit::namedControl<toolkit::IdCombo>(page, "cmbCrossSaleItem");
    // Sizes the list by a fixed 30 characters rather than by its longest entry, so a long item
    // name does not widen the window and Qt need not measure every item.
    cmbCrossSaleItem->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbCrossSaleItem->setMinimumContentsLength(30);
    btnAddCrossSale = toolkit::commandButton(page, "Add", "btnAddCrossSale");
    btnRemoveCrossSale = toolkit::commandButton(page, "Remove", "btnRemoveCrossSale");
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(new QLabel(QStringLiteral("Item"), page));
    chooser->addWidget(cmbCrossSaleItem, 1);
    chooser->addWidget(btnAddCrossSale);
    chooser->addWidget(btnRemoveCrossSale);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(chooser);
    layout->addWidget(vsfgCrossSale, 1);
    return page;
}

void frmItemEntry::bindRecords()
{
    toolkit::fillList(cmbItem, inventory::itemList(MainMod::g_Connection));
}

void frmItemEntry::bindLists()
{
    // An empty record fills the category and vendor lists while leaving the boxes blank and both
    // grids without rows.
    fillDetails({});
}

void frmItemEntry::setItemId(qint64 id)
{
    // An ID of 0 or less becomes an empty label, which the rest of the class takes as a new item.
    lblID->setText(id > 0 ? QString::number(id) : QString());
}

// ---- Showing an item ----

void frmItemEntry::cmbList_Click()
{
    // The choice goes into the label first, as FillForm reads the label and not the list.
    if (cmbItem->Text().isEmpty())
        lblID->clear();
    else
        lblID->setText(cmbItem->CurrentIdText());
    FillForm();
}

void frmItemEntry::FillForm()
{
    if (lblID->text().isEmpty()) {
        ClearForm();
        return;
    }
    const std::optional<inventory::ItemRecord> item = inventory::loadItem(MainMod::g_Connection, lblID->text().toLongLong());
    // The item may have been deleted since the list was read; the form is then cleared as if none
    // were chosen.
    if (!item) {
        ClearForm();
        return;
    }
    showLoaded(item);
    fillDetails(*item);
}

void frmItemEntry::clearFields()
{
    m_form.clear();
    fillDetails({});
}

// Also serves for emptying the pages: a default record has ID 0, so no vendor or cross-sale rows
// are read for it. The order matters, as the lists must be filled before a choice is made in them,
// and the shown values can be remembered only after they are shown.
void frmItemEntry::fillDetails(const inventory::ItemRecord& item)
{
    // The lists first: a category or vendor added meanwhile is offered.
    toolkit::fillList(cmbCategory, inventory::names(MainMod::g_Connection, inventory::NameList::Category));
    // Read once for both choosers, the item's own vendor and the vendor grid's editor.
    const QList<toolkit::ListEntry> vendors = parties::vendorList(MainMod::g_Connection);
    toolkit::fillList(vendorEditor->cmbVendor, vendors);
    toolkit::fillList(cmbItemVendor, vendors);
    const bool stored = item.id > 0;
    // The item's own vendor is found in the list whatever the case of its copy.
    cmbItemVendor->setListIndex(item.vendor.isEmpty() ? -1 : cmbItemVendor->findText(item.vendor, Qt::MatchFixedString));
    // A vendor that is not in the list leaves -1 here. If the user then chooses none, readExtras
    // reports no change of vendor.
    m_shownVendor = cmbItemVendor->ListIndex();
    m_details.show(item);
    // Taken back from the box, not from the record, so that a save compares text in the same
    // format. A raw number set against a formatted price could look changed when nobody touched
    // it.
    m_shownLandedCost = txtLandedCost->text();
    m_shownImage = txtImage->text();

    // Cleared before the rows are replaced, so that no row under edit carries over from the item
    // shown before.
    vendorEditor->clearEditor();
    vendorEditor->fillGrid(stored ? inventory::vendorRows(MainMod::g_Connection, item.id) : QList<QStringList> {});
    vsfgCrossSale->FillList({QStringLiteral("Cross-Sale Item"), QStringLiteral("ID")},
                            [&] {
                                QList<QStringList> rows;
                                if (stored)
                                    for (const toolkit::ListEntry& e : inventory::crossSaleItems(MainMod::g_Connection, item.id))
                                        rows << QStringList {e.text, QString::number(e.id)};
                                return rows;
                            }());
    // Hidden but needed: the save and the chooser read each cross-sale item's ID from this column.
    vsfgCrossSale->setColHidden(1, true);
    vsfgCrossSale->setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    // Marks the chooser as filled for no item. 0 would not do, as it stands for a new item, and
    // the chooser would then keep the entries left out for the previous one.
    m_chooserFor = -1;
    fillCrossSaleChooser();
}

void frmItemEntry::fillCrossSaleChooser()
{
    // An empty label reads as 0, so a new item has a number of its own to compare with
    // m_chooserFor.
    const qint64 shownId = lblID->text().toLongLong();
    // Skips the work while the page is hidden, and when the chooser is already filled for this
    // item. The second test also keeps the chooser as the Add and Remove buttons left it when the
    // user switches between pages.
    if (tabItem->currentWidget() != vsfgCrossSale->parentWidget() || m_chooserFor == shownId)
        return;
    toolkit::Hourglass hourglass;
    // Read from the database once; later items reuse the list, and only the entries left out
    // differ.
    if (!m_offeredItems)
        m_offeredItems = inventory::offeredItems(MainMod::g_Connection);
    // Left out are the item itself and those already in the grid. For item 7 with cross-sale items
    // 3 and 9, the chooser offers all but 3, 7 and 9. Row 0 holds the headings.
    QSet<qint64> left {shownId};
    for (int r = 1; r < vsfgCrossSale->Rows(); ++r)
        left.insert(vsfgCrossSale->TextMatrix(r, 1).toLongLong());
    QList<toolkit::ListEntry> offered;
    offered.reserve(m_offeredItems->size());
    for (const inventory::OfferedItem& item : *m_offeredItems)
        if (!left.contains(item.entry.id))
            offered.append(item.entry);
    toolkit::fillList(cmbCrossSaleItem, offered);
    // Set last, so if reading the items throws, the next visit to the page tries again.
    m_chooserFor = shownId;
}

// Brings the kept list up to date after a save, or after a delete when saved is null, without
// reading all items again.
void frmItemEntry::offerItem(const inventory::ItemRecord* saved, qint64 id)
{
    if (!m_offeredItems)
        return;  // read from the database when first shown
    // The old entry goes first in every case. A renamed item then moves to its new place instead
    // of being listed twice, and one just made inactive disappears.
    m_offeredItems->removeIf([id](const inventory::OfferedItem& item) { return item.entry.id == id; });
    if (!saved || saved->inactive)
        return;
    const inventory::OfferedItem item = inventory::offeredItem(saved->name.trimmed(), saved->description, id);
    // The place is worked out after the removal, on the list as it will be, so the order is kept
    // without sorting again.
    m_offeredItems->insert(inventory::offeredItemPlace(*m_offeredItems, item), item);
}

void frmItemEntry::showPicture()
{
    // Cleared first, so an empty name or a file that cannot be loaded leaves a blank preview and
    // not the previous item's picture.
    picItem->Clear();
    const QString path = inventory::itemPicturePath(MainMod::g_DataPath.toString(), txtImage->text());
    if (path.isEmpty() || !picItem->LoadImage(path))
        return;
    // Only the longer side is given, the other as 0. A picture of 200 by 400 calls Resize(0, 96),
    // one of 400 by 200 Resize(96, 0); a square one counts as wide.
    if (picItem->ImageWidth() < picItem->ImageHeight())
        picItem->Resize(0, kPreviewSide);
    else
        picItem->Resize(kPreviewSide, 0);
}

// The chooser opens in the items folder; a picture elsewhere is refused, as the item's
// picture is a file of that folder, named without its folder.
void frmItemEntry::btnSelectImage_Click()
{
    const QString folder = QDir(MainMod::g_DataPath.toString()).filePath(QStringLiteral("items"));
    const QString path = inventory::chooseImage(folder);
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    // Finding the name in the items folder is not enough. If chair.jpg is chosen in another folder
    // while the items folder has its own chair.jpg, the lookup succeeds but finds a different
    // file; comparing the full paths refuses it.
    const QString inFolder = inventory::itemPicturePath(MainMod::g_DataPath.toString(), name);
    if (inFolder.isEmpty() || inFolder != QFileInfo(path).canonicalFilePath()) {
        toolkit::MsgBox(QStringLiteral("The picture must be a file of the items folder:\n") + QDir::toNativeSeparators(folder),
                      QStringLiteral("Invalid Picture"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        return;
    }
    // Setting the text also refreshes the preview, and the save sees a changed picture because the
    // text differs from m_shownImage.
    txtImage->setText(name);
}

// ---- Vendors ----

void frmItemEntry::btnAddVendor_Click()
{
    // The same button adds a row and changes one: editedRow is 0 for a new vendor, otherwise the
    // grid row being edited.
    inventory::VendorEditor& editor = *vendorEditor;
    if (!editor.editorComplete())
        return;
    const std::optional<double> cost = text::readNumber(editor.txtVendorCost->text());
    if (!cost) {
        toolkit::MsgBox(kNumbers.notANumber, QStringLiteral("Invalid Entry"));
        editor.txtVendorCost->setFocus();
        return;
    }
    // The cost is checked here, on entry; saveRecord checks only the part numbers of the vendor
    // rows.
    if (!toolkit::CheckNumbers(QStringLiteral("ItemVendor"), {{QStringLiteral("Cost"), *cost}},
                             {{QStringLiteral("Cost"), QStringLiteral("Factory Cost")}})) {
        editor.txtVendorCost->setFocus();
        return;
    }
    // One row per vendor: the key of the vendor rows allows no second one.
    const int edited = editor.editedRow();
    // The edited row is passed over, as it may keep its own vendor. Changing the cost in row 2 is
    // allowed, while giving row 2 the vendor of row 1 is refused.
    for (int r = 1; r < editor.vsfgVendors->Rows(); ++r)
        if (r != edited && editor.vsfgVendors->TextMatrix(r, inventory::VendorEditor::VendorID) == editor.cmbVendor->CurrentIdText()) {
            toolkit::MsgBox(QStringLiteral("This vendor is already in the list, you cannot add a vendor twice."), QStringLiteral("Vendor In List"));
            return;
        }
    QStringList values = editor.editorRow();
    // Written as a plain number in place of the typed text, because readExtras takes a cell it
    // cannot read as 0.
    values[inventory::VendorEditor::Cost] = text::plainNumber(*cost);
    editor.writeRow(edited, values);
    editor.clearEditor();
}

void frmItemEntry::btnRemoveVendor_Click()
{
    // Row 0 is the heading, so 0 means that no row is being edited and there is nothing to remove.
    // The editor is emptied either way.
    if (const int row = vendorEditor->editedRow())
        vendorEditor->vsfgVendors->RemoveItem(row);
    vendorEditor->clearEditor();
}

// ---- Cross sale ----

void frmItemEntry::btnAddCrossSale_Click()
{
    const int index = cmbCrossSaleItem->ListIndex();
    if (index < 0) {
        toolkit::MsgBox(QStringLiteral("No Item selected."), QStringLiteral("No Item Selected"));
        return;
    }
    // The item moves from the chooser to the grid, so it cannot be added twice. Its text and ID
    // are copied before RemoveItem, after which the index would mean another entry.
    vsfgCrossSale->AddItem({cmbCrossSaleItem->List(index), cmbCrossSaleItem->IdTextAt(index)});
    vsfgCrossSale->AutoSize();
    cmbCrossSaleItem->RemoveItem(index);
    cmbCrossSaleItem->setListIndex(-1);
}

void frmItemEntry::btnRemoveCrossSale_Click()
{
    const int row = vsfgCrossSale->Row();
    // Row 0 holds the headings, and an empty grid has no other row; both count as no selection.
    if (row < 1 || row >= vsfgCrossSale->Rows()) {
        toolkit::MsgBox(QStringLiteral("No Item selected."), QStringLiteral("No Item Selected"));
        return;
    }
    // Offered again before the row is removed, since the text and ID come from that row.
    cmbCrossSaleItem->AddItem(vsfgCrossSale->TextMatrix(row, 0), vsfgCrossSale->TextMatrix(row, 1).toLongLong());
    vsfgCrossSale->RemoveItem(row);
    vsfgCrossSale->AutoSize();
}

// ---- Save, Delete ----

toolkit::Saved frmItemEntry::saveRecord()
{
    // The item as its two forms hold it, the numbers read and checked (the price first), then
    // the texts against their columns, each box named by its caption in the two forms.
    inventory::ItemRecord item = shownRecord<inventory::ItemRecord>();
    // Reads into the record that already holds the frame's fields, so one record carries both
    // forms.
    m_details.read(item);
    // Set by hand, as the vendor list is attached to no column.
    item.vendor = cmbItemVendor->Text();
    if (!m_form.readNumbers(item) || !m_details.readNumbers(item))
        return toolkit::Saved::Refused;
    // Both sets of captions are merged so that a text too long in either form is named as the user
    // sees it.
    QHash<QString, QString> labels = m_form.labels();
    labels.insert(m_details.labels());
    if (!toolkit::CheckWidths(inventory::itemFields().table(), inventory::itemFields().texts(item), labels))
        return toolkit::Saved::Refused;
    // Read while the label still has its old content: an empty label is how readExtras knows that
    // a new row is to be written.
    const inventory::ItemExtras extras = readExtras();
    for (const inventory::ItemVendorRow& v : extras.vendors)
        if (!toolkit::CheckWidths(QStringLiteral("ItemVendor"), {{QStringLiteral("VendorPartNumber"), v.partNumber}},
                                {{QStringLiteral("VendorPartNumber"), QStringLiteral("Part Number")}}))
            return toolkit::Saved::Refused;
    inventory::ItemExtras withPicture = extras;
    // The last check before the write, so the picture's file is read only when all other entries
    // have passed.
    if (!readPicture(item, withPicture))
        return toolkit::Saved::Refused;

    // On Missing the label and the remembered values stay as they were, and recordMissing then
    // turns the item into a new one.
    if (inventory::saveItem(MainMod::g_Connection, item, withPicture, MainMod::g_UserName) == inventory::SaveResult::Missing)
        return toolkit::Saved::Missing;
    // The saved item stays shown.
    lblID->setText(QString::number(item.id));
    offerItem(&item, item.id);
    // The save changes the previous landed cost in the database. Only that field is shown again
    // from the stored row; the other boxes stay as the user left them.
    if (extras.landedCostChanged)
        if (const auto stored = inventory::loadItem(MainMod::g_Connection, item.id))
            m_details.show(*stored, QStringLiteral("LandedCostPrev"));
    // The saved state becomes the new point of comparison. After a landed cost goes from 10 to 12
    // and is saved, a second save finds 12 unchanged; without this it would count as another
    // change.
    m_shownLandedCost = txtLandedCost->text();
    m_shownImage = txtImage->text();
    m_shownVendor = cmbItemVendor->ListIndex();
    return toolkit::Saved::Written;
}

// Deleted at another workstation since it was shown: nothing is written, and the window now
// holds the item as a new one, so the user decides.
void frmItemEntry::recordMissing()
{
    // Only the label is emptied. The boxes keep their contents, and the next save writes all of
    // them as a new row.
    lblID->clear();
    toolkit::ShowDeletedElsewhere(QStringLiteral("item"));
}

inventory::ItemExtras frmItemEntry::readExtras() const
{
    inventory::ItemExtras extras;
    // A new row takes everything shown (also an item deleted elsewhere and saved again).
    const bool inserting = lblID->text().isEmpty();
    // Compared as text with what was shown, so typing a value and then restoring it exactly counts
    // as no change.
    extras.landedCostChanged = inserting || txtLandedCost->text() != m_shownLandedCost;
    // Needs a chosen vendor even for a new row, so -1 is never reported as a change.
    extras.vendorChanged = (inserting || cmbItemVendor->ListIndex() != m_shownVendor) && cmbItemVendor->ListIndex() >= 0;
    extras.imageChanged = inserting || txtImage->text() != m_shownImage;

    const grid::FlexGrid& vendors = *vendorEditor->vsfgVendors;
    // Starts at 1 to pass over the headings. A cost that cannot be read becomes 0 and an
    // unreadable preferred mark becomes false.
    for (int r = 1; r < vendors.Rows(); ++r)
        extras.vendors.append({vendors.TextMatrix(r, inventory::VendorEditor::VendorID).toLongLong(),
                               vendors.TextMatrix(r, inventory::VendorEditor::PartNumber),
                               text::numberOrZero(vendors.TextMatrix(r, inventory::VendorEditor::Cost)),
                               text::readBoolean(vendors.TextMatrix(r, inventory::VendorEditor::Preferred)).value_or(false)});
    for (int r = 1; r < vsfgCrossSale->Rows(); ++r)
        extras.crossSaleItems.append(vsfgCrossSale->TextMatrix(r, 1).toLongLong());
    return extras;
}

// A changed picture: its file is read now, to be stored with the name. A name that names no
// picture of the items folder, or one too large to keep in the item's row, is refused.
bool frmItemEntry::readPicture(const inventory::ItemRecord& item, inventory::ItemExtras& extras)
{
    // An unchanged picture needs no reading, and an emptied name has no file. In the second case
    // imageChanged stays true with no bytes, so the save can tell a removed picture from an
    // untouched one.
    if (!extras.imageChanged || item.image.isEmpty())
        return true;
    const auto refuse = [this](const QString& message) {
        // The page is turned first, as the picture box lies on it and could not take the focus
        // while hidden.
        tabItem->setCurrentIndex(0);
        toolkit::MsgBox(message, QStringLiteral("Invalid Picture"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        txtImage->setFocus();
        return false;
    };
    QFile file(inventory::itemPicturePath(MainMod::g_DataPath.toString(), item.image));
    // An empty path means that the name was not accepted as a picture of the folder; it gets the
    // same message as a file that cannot be opened.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("There is no picture \"%1\" in the items folder of the data folder.").arg(item.image));
    // Tested before reading, so a huge file is not loaded into memory. A file of exactly 16 MB
    // still passes, and the message takes its figure from the same constant.
    if (file.size() > kLargestPicture)
        return refuse(QStringLiteral("The picture \"%1\" is larger than %2 MB, too large to keep with the item.")
                          .arg(item.image)
                          .arg(kLargestPicture / (1024 * 1024)));
    // Looks at the content of the file, so a text file renamed to .jpg is refused.
    if (!QImageReader(&file).canRead())
        return refuse(QStringLiteral("The file \"%1\" in the items folder is not a picture this program can read.").arg(item.image));
    // The test above may have moved the reading position; without going back to the start, the
    // stored bytes could lack the beginning of the file.
    file.seek(0);
    extras.imageBlob = file.readAll();
    return true;
}

bool frmItemEntry::deletable()
{
    // Neither an empty label nor "0" stands for a stored item, so there is nothing to delete.
    return !lblID->text().isEmpty() && lblID->text() != QStringLiteral("0");
}

QString frmItemEntry::deleteQuestion() const
{
    return QStringLiteral("Are you sure you want to delete the selected Item: ") + txtItem->text();
}

bool frmItemEntry::deleteRecord()
{
    // Deleted first: if this throws, the item stays in the kept list, as it still exists. The
    // label must hold the ID until both calls have read it.
    inventory::deleteItem(MainMod::g_Connection, lblID->text().toLongLong());
    offerItem(nullptr, lblID->text().toLongLong());
    return true;
}

}  // namespace inventory
