// The item browser, driven through its controls: the search, the details, the quote
// refusals, the picture, the vendors, the stock, the cross-sale lists and the calculator.
#include "InventoryFixture.h"

#include "inventory/frmItemLookup.h"
#include "grid/FlexGrid.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/ImageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace inventorytest;

// Drives the item browser against a database through its named controls and checks what the grids,
// boxes, lists and recorded messages hold afterwards. SetUp writes categories, vendors and items
// before it opens the window, and the tests share their IDs and the open window. Choosing a result
// row is what fills the details, so most tests write any further rows first and then call show()
// to have them read. The picture fixture further down adds a temporary data folder on top of this
// data.
class ItemLookupTest : public InventoryFixture {
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        // A skip raised in the base SetUp returns from that function only, so it has to be asked
        // for here before anything is inserted.
        if (IsSkipped())
            return;
        tools = insert(s("ItemCategory"), {{"Name", "Tools"}});
        parts = insert(s("ItemCategory"), {{"Name", "Parts"}});
        // The vendors go in as Acme, Zeta, Best, Cheap, which is not their name order, so a list
        // that came back in ID order would fail the sorting checks.
        acme = insert(s("Vendor"), {{"Name", "Acme"}, {"Inactive", 0}});
        zeta = insert(s("Vendor"), {{"Name", "Zeta"}, {"Inactive", 1}});
        best = insert(s("Vendor"), {{"Name", "Best"}, {"Inactive", 0}});
        cheap = insert(s("Vendor"), {{"Name", "Cheap"}, {"Inactive", 0}});
        // Each column the detail boxes show gets its own value, so a box filled from the wrong
        // column is noticed. Price is 99, a value no check expects, so reading it in place of one
        // of the other prices would fail too.
        widget = insert(s("Item"), {{"Name", "Blue Widget"}, {"Description", "Round thing"}, {"Inactive", 0}, {"CategoryID", tools},
                                    {"LandedCost", 10.125}, {"LandedCostPrev", 9.5}, {"DistributorPrice", 15}, {"WholesalePrice", 20},
                                    {"RetailPrice", 30}, {"Weight", 2.75}, {"Cubes", 1.5}, {"ReorderPoint", 4}, {"BinLocation", "A-1"},
                                    {"Width", "10"}, {"Height", "20"}, {"Depth", "30"}, {"Price", 99}});
        // The costs, prices and sizes are left out so that they are NULL, and the description
        // holds "_" and "%" as plain characters for the search cases.
        gadget = insert(s("Item"), {{"Name", "Gadget"}, {"Description", "half_off 50% sale"}, {"Inactive", 0}, {"CategoryID", parts}});
        oldie = insert(s("Item"), {{"Name", "Aardvark Old"}, {"Inactive", 1}});
        // Inactive is left out here. Both Aardvark names sort before Blue Widget, so if either
        // item got into the list it would also push the widget out of row 1.
        nullie = insert(s("Item"), {{"Name", "Aardvark Null"}});
        w = toolkit::openWindow<inventory::frmItemLookup>();
        ASSERT_TRUE(w);
    }
    void TearDown() override
    {
        // The chooser belongs to the class and outlives the window. The picture test installs a
        // lambda that refers to its own local variables, which would dangle if the next test could
        // still reach it.
        inventory::frmItemLookup::setImageChooser({});
        InventoryFixture::TearDown();
    }

    grid::FlexGrid* grid(const char* name = "vsfgItems") const { return control<grid::FlexGrid>(w, name); }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(w, name); }
    QListWidget* listBox(const char* name) const { return control<QListWidget>(w, name); }
    toolkit::ImageBox* picture() const { return control<toolkit::ImageBox>(w, "ImageBox1"); }
    QString shownId() const { return control<QLabel>(w, "lblID")->text(); }
    // Reads from row 1 because row 0 holds the headings. The text is the stored cell value, not
    // the formatted one that DisplayText gives.
    QStringList gridColumn(grid::FlexGrid* g, int col) const
    {
        QStringList texts;
        for (int r = 1; r < g->Rows(); ++r)
            texts << g->TextMatrix(r, col);
        return texts;
    }
    // Takes in hidden columns as well, so the vendor rows below include the vendor ID that the
    // user does not see.
    QStringList gridRow(grid::FlexGrid* g, int row) const
    {
        QStringList texts;
        for (int c = 0; c < g->Cols(); ++c)
            texts << g->TextMatrix(row, c);
        return texts;
    }
    // Chooses the result row of the item, as a click on its first cell does.
    void show(qint64 item) const
    {
        // indexOf counts data rows from 0, and adding 1 steps over the heading row: the first item
        // gives 0 + 1 = 1. An item that is not listed gives -1 + 1 = 0, which the assertion below
        // catches.
        const int row = int(gridColumn(grid(), 0).indexOf(QString::number(item))) + 1;
        ASSERT_GT(row, 0) << "item " << item << " is not listed";
        grid()->setRow(row);
    }
    // Leaves the category filter as it stands, so a test that has chosen a category still searches
    // within it.
    void search(const QString& text) const
    {
        box("txtSearch")->setText(text);
        click(w, "btnRefresh");
    }
    static QStringList texts(const QListWidget* list)
    {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->text();
        return t;
    }
    // The closing test points this at a fresh window after a close, because the control helpers
    // look everything up through it.
    inventory::frmItemLookup* w = nullptr;
    qint64 tools = 0, parts = 0, acme = 0, zeta = 0, best = 0, cheap = 0;
    qint64 widget = 0, gadget = 0, oldie = 0, nullie = 0;
};

TEST_P(ItemLookupTest, OpensWithEveryActiveItemAndSearchesOnlyOnRefresh)
{
    EXPECT_EQ(w->windowTitle(), s("Item Lookup"));
    auto* tabs = control<QTabWidget>(w, "SSTab1");
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0), s(" Item Information"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The column numbers used in the checks follow this order: 0 is the ID, 1 the name, 3 the
    // inactive check box and 5 the landed cost.
    EXPECT_EQ(gridRow(grid(), 0), (QStringList {"ID", "Item", "Description", "InActive", "Category", "Landed Cost", "Prev. Landed Cost",
                                                 "Distributor Price", "Wholesale Price", "Retail Price", "Weight", "Cubes",
                                                 "Reorder Point"}));
    EXPECT_EQ(gridColumn(grid(), 1), (QStringList {"Blue Widget", "Gadget"})) << "inactive and NULL-inactive items left out";
    EXPECT_EQ(gridRow(grid(), 1),
              (QStringList {QString::number(widget), "Blue Widget", "Round thing", "0", "Tools", "10.125", "9.5", "15", "20", "30", "2.75",
                            "1.5", "4"}));
    // 10.125 is exact in binary and so a true tie. Showing $10.13 means ties go away from zero,
    // where rounding half to even would give $10.12. The cell itself keeps 10.125, as the row
    // above shows.
    EXPECT_EQ(grid()->DisplayText(1, 5), s("$10.13"));
    EXPECT_EQ(grid()->DisplayText(1, 3), QString()) << "a check box";
    EXPECT_EQ(shownId(), QString()) << "no item shown";

    const struct {
        const char* text;
        QStringList found;
    } cases[] = {
        {"WIDGET", {"Blue Widget"}},       // in the name, whatever the case
        {"round", {"Blue Widget"}},        // in the description
        {"b%t", {"Blue Widget"}},          // "%" keeps its meaning
        {"G_dget", {"Gadget"}},            // so does "_"
        {"aardvark", {}},                  // inactive items are never found
        {"50% s", {"Gadget"}},
    };
    // In "b%t" the sign stands for any run of characters, so it spans from the B of Blue to the t
    // of Widget. In "50% s" it also covers the percent sign that the description really contains.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        search(QString::fromUtf8(c.text));
        EXPECT_EQ(gridColumn(grid(), 1), c.found);
    }

    // Searching with empty text lists both items again, so the category is the one criterion left
    // to test.
    search(QString());
    control<toolkit::IdCombo>(w, "cmbCategorySearch")->selectText(s("Parts"));
    EXPECT_EQ(gridColumn(grid(), 1), (QStringList {"Blue Widget", "Gadget"})) << "choosing a category does not search";
    click(w, "btnRefresh");
    EXPECT_EQ(gridColumn(grid(), 1), QStringList {s("Gadget")});

    // The list still holds the Parts result at this point. An empty name that did search would
    // have had to leave it unchanged by chance.
    w->LoadItem(QString());
    EXPECT_EQ(gridColumn(grid(), 1), QStringList {s("Gadget")}) << "an empty name does nothing";
    // Tools is chosen because Blue Widget belongs to it; with Parts still selected the category
    // could rule the widget out.
    control<toolkit::IdCombo>(w, "cmbCategorySearch")->selectText(s("Tools"));
    // LoadItem writes its text into the search box and runs the search itself, with no click on
    // Refresh.
    w->LoadItem(s("blue"));
    EXPECT_EQ(box("txtSearch")->text(), s("blue"));
    EXPECT_EQ(gridColumn(grid(), 1), QStringList {s("Blue Widget")});
}

// A backslash typed into the search means itself on both engines, as "%" and "_" keep their
// pattern meaning.
TEST_P(ItemLookupTest, ABackslashInTheSearchIsFoundAsTyped)
{
    // The doubled backslash in the source is a single one in the data, so the stored name is Pipe
    // 1\2 inch.
    insert(s("Item"), {{"Name", "Pipe 1\\2 inch"}, {"Inactive", 0}});
    // This name differs from the first only by the missing backslash. Were the backslash taken as
    // an escape, 1\2 would mean 12 and find this item instead of the other one.
    insert(s("Item"), {{"Name", "Pipe 12 inch"}, {"Description", "C:\\Parts"}, {"Inactive", 0}});
    const struct {
        const char* text;
        QStringList found;
    } cases[] = {
        {"1\\2", {"Pipe 1\\2 inch"}},
        {"\\P", {"Pipe 12 inch"}},
        {"e 1_2", {"Pipe 1\\2 inch"}},
        {"\\", {"Pipe 12 inch", "Pipe 1\\2 inch"}},
    };
    // "e 1_2" needs exactly one character between the digits, which the backslash supplies and
    // "12" does not. A lone backslash read as an escape would turn a wildcard following it into a
    // plain character.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        search(QString::fromUtf8(c.text));
        QStringList found = gridColumn(grid(), 1);
        // The test is about which items are found, not their order. After sorting, Pipe 12 comes
        // first because "2" has a lower character code than the backslash.
        found.sort();
        EXPECT_EQ(found, c.found);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_P(ItemLookupTest, ARowShowsItsItemAndNullColumnsLeaveBoxesEmpty)
{
    show(widget);
    EXPECT_EQ(shownId(), QString::number(widget));
    const struct {
        const char* box;
        const char* text;
    } filled[] = {{"txtItem", "Blue Widget"}, {"txtLandedCost", "10.125"}, {"txtPrevLandedCost", "9.5"}, {"txtDistributorPrice", "15"},
                  {"txtWholesalePrice", "20"}, {"txtRetailPrice", "30"}, {"txtWeight", "2.75"}, {"txtCubes", "1.5"},
                  {"txtReorderPoint", "4"}, {"txtBinLocation", "A-1"}, {"txtWidth", "10"}, {"txtHeight", "20"}, {"txtDepth", "30"}};
    for (const auto& f : filled)
        EXPECT_EQ(box(f.box)->text(), QString::fromUtf8(f.text)) << f.box;
    // The edit keeps the full value as its text and shows the rounded currency form, so reading
    // text() loses no decimals.
    EXPECT_EQ(control<toolkit::FormattedEdit>(w, "txtLandedCost")->shownText(), s("$10.13"));
    EXPECT_EQ(control<QPlainTextEdit>(w, "txtDescription")->toPlainText(), s("Round thing"));
    EXPECT_EQ(control<toolkit::IdCombo>(w, "cmbCategory")->Text(), s("Tools"));
    EXPECT_FALSE(control<QCheckBox>(w, "chkInactive")->isChecked());

    show(gadget);
    EXPECT_EQ(shownId(), QString::number(gadget));
    // The widget was shown just before, so an empty box proves that a NULL clears the old value
    // instead of leaving it. The name is passed over because Gadget has one.
    for (const auto& f : filled)
        if (std::string(f.box) != "txtItem")
            EXPECT_EQ(box(f.box)->text(), QString()) << f.box << " of an item with NULL there";
    EXPECT_EQ(control<toolkit::IdCombo>(w, "cmbCategory")->Text(), s("Parts"));

    // Another cell of the same row loads the item again; the header row shows nothing.
    box("txtItem")->setText(s("edited"));
    // Only the column changes, yet the item is read again and the unsaved "edited" is replaced by
    // the stored name.
    grid()->setCol(4);
    EXPECT_EQ(box("txtItem")->text(), s("Gadget"));

    // A search leaves the item shown.
    search(s("widget"));
    // Gadget is not among the results for "widget", so its ID staying on the label shows that the
    // details do not depend on the current list.
    EXPECT_EQ(shownId(), QString::number(gadget));
}

TEST_P(ItemLookupTest, HideItemCostsHidesTheLandedCostBoxesAcrossItems)
{
    auto* hide = control<QCheckBox>(w, "chkHideCosts");
    show(widget);
    EXPECT_TRUE(box("txtLandedCost")->isVisible());
    hide->click();
    EXPECT_FALSE(box("txtLandedCost")->isVisible());
    EXPECT_FALSE(box("txtPrevLandedCost")->isVisible());
    EXPECT_TRUE(box("txtRetailPrice")->isVisible());
    // Going to another item and back loads the boxes twice, and neither load may make the hidden
    // ones visible again.
    show(gadget);
    show(widget);
    EXPECT_TRUE(hide->isChecked());
    EXPECT_FALSE(box("txtLandedCost")->isVisible());
    EXPECT_EQ(box("txtLandedCost")->text(), s("10.125")) << "still filled";
    hide->click();
    EXPECT_TRUE(box("txtLandedCost")->isVisible());
}

TEST_P(ItemLookupTest, QuoteCharactersAreCutFromDimensionsAndCubes)
{
    // The quote comes from the database instead of the keyboard, so the check has to run when
    // loading an item fills the box, not only while typing.
    db::exec(conn(), s("UPDATE Item SET Width = ? WHERE ID = ?"), {s("10\""), widget});
    show(widget);
    // Cutting the mark changes the box once more, but the remaining 10 passes the check, so there
    // is one message and not two.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("You cannot use quotations in dimensions"));
    EXPECT_EQ(messages.last().title, s("Invalid Input"));
    EXPECT_EQ(box("txtWidth")->text(), s("10"));

    messages.clear();
    box("txtCubes")->setFocus();
    // Puts the cursor behind 1.5 without selecting it, so that the apostrophe is appended and does
    // not replace the number.
    box("txtCubes")->end(false);
    QTest::keyClick(box("txtCubes"), Qt::Key_Apostrophe);
    testsupport::expectOneMessage(messages, s("You cannot use apostrophe in cubes"), s("Invalid Input"), toolkit::Icon::None);
    EXPECT_EQ(box("txtCubes")->text(), s("1.5"));

    // A character before the end: cut one at a time until it is gone.
    messages.clear();
    box("txtDepth")->setText(s("1'23"));
    // The last character is cut each time, with a message for each cut: 1'23 becomes 1'2, then 1',
    // then 1. The digits typed after the mark are lost with it.
    EXPECT_EQ(messages.count(), 3);
    EXPECT_EQ(box("txtDepth")->text(), s("1"));

    messages.clear();
    box("txtWeight")->setText(s("5'"));
    EXPECT_TRUE(messages.empty()) << "the weight has no such check";
}

// Lays out a data folder with an items folder inside it, and places one picture in items and one
// just outside. Tests store an image name on the widget and choose it again to see whether the
// window shows the file.
class ItemLookupPictureTest : public ItemLookupTest {
protected:
    void SetUp() override
    {
        ItemLookupTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(root.isValid());
        data = QDir(root.path()).filePath(s("data"));
        items = QDir(data).filePath(s("items"));
        ASSERT_TRUE(QDir().mkpath(items));
        // The window was already opened by the base SetUp, so these tests rely on the path being
        // read when a picture is loaded and not when the window opens.
        MainMod::g_DataPath = data + s("/");
        writePicture(QDir(items).filePath(s("w.png")), 40, 30);
        // A readable picture one level above the items folder. If it fails to show, that is
        // because of where it lies and not because the file is bad.
        writePicture(QDir(data).filePath(s("secret.png")), 40, 30);
        // The link has a plain name inside the items folder but its target lies outside, so
        // looking at the name alone would not tell the two apart.
        ASSERT_TRUE(QFile::link(QDir(data).filePath(s("secret.png")), QDir(items).filePath(s("link.png"))));
    }
    static void writePicture(const QString& path, int width, int height)
    {
        // The image is saved in the format that the suffix of the path names, so callers choose
        // the type through the file name.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    }
    // Writes the image name and the blob past the window, which sees them at its next load of the
    // widget. The blob bytes are no picture, so whatever is shown must come from the file.
    void store(const QVariant& image, bool blob)
    {
        // Without a blob the parameter is a NULL that still carries the byte array type, not an
        // empty array.
        db::exec(conn(), s("UPDATE Item SET Image = ?, ImageBlob = ? WHERE ID = ?"),
                 {image, blob ? QVariant(QByteArray("blob")) : QVariant(QMetaType(QMetaType::QByteArray)), widget});
    }

    // The folder is deleted with the fixture. The data path is root/data and the items path is
    // root/data/items, both set in SetUp.
    QTemporaryDir root;
    QString data, items;
};

TEST_P(ItemLookupPictureTest, AStoredPictureShowsOnlyAsABareNameInsideTheItemsFolder)
{
    store(s("w.png"), false);
    show(widget);
    EXPECT_FALSE(picture()->hasImage()) << "no ImageBlob: no picture, though the file exists";
    EXPECT_EQ(box("txtImage")->text(), QString());

    store(s("w.png"), true);
    // Passing through the other item makes the return to the widget a real change of row, so the
    // values just stored are read.
    show(gadget);
    show(widget);
    ASSERT_TRUE(picture()->hasImage());
    EXPECT_EQ(picture()->ImageWidth(), 40) << "not resized";
    EXPECT_EQ(box("txtImage")->text(), s("w.png"));

    // The first two values climb out of the folder with either kind of slash, the third does so
    // through the link, and the last names no file at all.
    for (const char* value : {"../secret.png", "..\\secret.png", "link.png", "missing.png"}) {
        SCOPED_TRACE(value);
        store(QString::fromLatin1(value), true);
        show(gadget);
        show(widget);
        EXPECT_FALSE(picture()->hasImage());
    }
    // This is the very file that was shown by its bare name above, so only the form of the stored
    // value can keep it from showing.
    store(QDir(items).filePath(s("w.png")), true);
    show(gadget);
    show(widget);
    EXPECT_FALSE(picture()->hasImage()) << "an absolute path";
    // A stored picture that is not shown is passed over silently, unlike a chosen file that cannot
    // be read.
    EXPECT_TRUE(messages.empty());
}

TEST_P(ItemLookupPictureTest, AChosenPictureGetsItsLongerSideAt260)
{
    QString title;
    QList<inventory::frmItemLookup::ImageFilter> filters;
    int selected = -1;
    QString answer;
    // Stands in for the file dialog. It refers to answer, so changing that variable before a click
    // decides what the next click picks, and an empty answer means the dialog was cancelled.
    inventory::frmItemLookup::setImageChooser([&](const QString& t, const QList<inventory::frmItemLookup::ImageFilter>& f, int sel) {
        title = t;
        filters = f;
        selected = sel;
        return answer;
    });
    // The longer side becomes 260 and the other follows in proportion: 800 by 600 gives 600 * 260
    // / 800 = 195. The 100 by 50 case shows that small pictures are enlarged as well.
    const struct {
        int width, height, shownWidth, shownHeight;
    } cases[] = {{800, 600, 260, 195}, {600, 800, 195, 260}, {300, 300, 260, 260}, {100, 50, 260, 130}};
    for (const auto& c : cases) {
        // Puts both sizes into one number for the failure output, so 800 by 600 reads 8000600.
        SCOPED_TRACE(c.width * 10000 + c.height);
        // The files lie outside the items folder, so a picture the user picks is not bound to that
        // folder as a stored name is.
        answer = QDir(root.path()).filePath(QStringLiteral("pick%1x%2.png").arg(c.width).arg(c.height));
        writePicture(answer, c.width, c.height);
        click(w, "btnSelect");
        ASSERT_TRUE(picture()->hasImage());
        EXPECT_EQ(picture()->ImageWidth(), c.shownWidth);
        EXPECT_EQ(picture()->ImageHeight(), c.shownHeight);
        EXPECT_EQ(box("txtImage")->text(), QFileInfo(answer).fileName());
    }
    EXPECT_EQ(title, s("Select Image"));
    ASSERT_EQ(filters.size(), 9);
    EXPECT_EQ(filters[1].text, s("JPEG Files (*.jpg, *.jpeg)"));
    EXPECT_EQ(filters[1].patterns, s("*.jpg;*.jpeg"));
    EXPECT_EQ(filters[8].text, s("All Image Files"));
    // The index counts from 0, so 8 preselects the last of the nine filters, the one for all
    // images.
    EXPECT_EQ(selected, 8);
    // The two files are w.png and the link, both made in SetUp.
    EXPECT_EQ(QDir(items).entryList(QDir::Files).size(), 2) << "nothing copied";

    // A file that is no picture: a message and nothing shown.
    answer = QDir(root.path()).filePath(s("broken.png"));
    QFile broken(answer);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // The 100 by 50 picture from the last case is still shown before this click, so the check
    // below also proves that a failed choice removes the old picture.
    click(w, "btnSelect");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Invalid Picture"));
    EXPECT_FALSE(picture()->hasImage());

    // Cancelled: nothing chosen.
    answer.clear();
    click(w, "btnSelect");
    EXPECT_EQ(box("txtImage")->text(), QString());
}

TEST_P(ItemLookupTest, VendorsPreferredFirstAndTheEditorRules)
{
    insertRow(s("ItemVendor"), {{"ItemID", widget}, {"VendorID", cheap}, {"VendorPartNumber", "C-1"}, {"Cost", 3}, {"Preferred", 0}});
    insertRow(s("ItemVendor"), {{"ItemID", widget}, {"VendorID", zeta}, {"VendorPartNumber", "Z-1"}, {"Cost", 4.5}, {"Preferred", 1}});
    insertRow(s("ItemVendor"), {{"ItemID", widget}, {"VendorID", acme}, {"VendorPartNumber", "A-1"}, {"Cost", 5}, {"Preferred", 1}});
    // Preferred is left out and so NULL. PostgreSQL puts NULL first in a descending sort, so
    // unless it counts as 0 this vendor could come out at the top.
    insertRow(s("ItemVendor"), {{"ItemID", widget}, {"VendorID", best}, {"VendorPartNumber", "B-1"}, {"Cost", 6}});
    show(widget);
    auto* vendors = grid("vsfgVendors");
    EXPECT_EQ(gridColumn(vendors, 0), (QStringList {"Acme", "Zeta", "Best", "Cheap"})) << "preferred first, then by name; NULL not preferred";
    // The columns are name, part number, cost, preferred and vendor ID. The last one is hidden but
    // says which vendor the row stands for.
    EXPECT_EQ(gridRow(vendors, 1), (QStringList {"Acme", "A-1", "5", "True", QString::number(acme)}));
    EXPECT_TRUE(vendors->ColHidden(4));
    EXPECT_EQ(vendors->DisplayText(2, 2), s("$4.5"));

    auto* vendor = control<toolkit::IdCombo>(w, "cmbVendor");
    EXPECT_EQ(entries(vendor), (QStringList {"Acme", "Best", "Cheap", "Zeta"})) << "inactive vendors too";

    // Required fields: the editor keeps what it holds.
    vendor->selectText(s("Best"));
    box("txtVendorCost")->setText(s("7"));
    // The part number is still empty, so this must be refused even though Best is also in the list
    // already; the missing field is reported first.
    click(w, "btnAddVendor");
    testsupport::expectOneMessage(messages, s("Vendor, Part Number, and Cost are required."), s("Information Required"), toolkit::Icon::None);
    EXPECT_EQ(vendor->Text(), s("Best"));

    // Adding a vendor already listed is refused and empties the editor.
    messages.clear();
    box("txtVendorPart")->setText(s("B-2"));
    click(w, "btnAddVendor");
    testsupport::expectOneMessage(messages, s("This vendor is already in the list, you cannot add a vendor twice."), s("Vendor In List"),
                                  toolkit::Icon::None);
    EXPECT_EQ(vendor->ListIndex(), -1);
    EXPECT_EQ(box("txtVendorPart")->text(), QString());
    // The heading and the four vendors, so the refused entry added no row.
    EXPECT_EQ(vendors->Rows(), 5);

    // A clicked row loads the editor; Update may then name a vendor another row has.
    messages.clear();
    clickCell(vendors, 4, 1);
    EXPECT_EQ(vendor->Text(), s("Cheap"));
    EXPECT_EQ(box("txtVendorPart")->text(), s("C-1"));
    EXPECT_EQ(box("txtVendorCost")->text(), s("3"));
    EXPECT_FALSE(control<QCheckBox>(w, "chkPreferredVendor")->isChecked());
    // This box holds the grid row being edited. It decides what the button does: a row number
    // means update, and empty means add.
    EXPECT_EQ(box("txtItemVendorRow")->text(), s("4"));
    vendor->selectText(s("Acme"));
    control<QCheckBox>(w, "chkPreferredVendor")->setChecked(true);
    click(w, "btnAddVendor");
    EXPECT_TRUE(messages.empty());
    // Row 4 is overwritten in place, and its hidden ID changes with the name. Acme now stands in
    // rows 1 and 4, since the check for a vendor already listed applies to adding only.
    EXPECT_EQ(gridRow(vendors, 4), (QStringList {"Acme", "C-1", "3", "True", QString::number(acme)}));
    EXPECT_EQ(box("txtItemVendorRow")->text(), QString());

    // Remove twice removes two neighbouring rows and keeps the editor.
    clickCell(vendors, 2, 0);
    click(w, "btnRemoveVendor");
    click(w, "btnRemoveVendor");
    EXPECT_EQ(gridColumn(vendors, 0), (QStringList {"Acme", "Acme"}));
    EXPECT_EQ(box("txtItemVendorRow")->text(), s("2"));
    // Once row 2 is gone too, the number names no data row: Remove does nothing, Update adds.
    click(w, "btnRemoveVendor");
    EXPECT_EQ(vendors->Rows(), 2);
    // The number is still 2 while the one data row left is row 1, so it points just past the end
    // of the grid.
    click(w, "btnRemoveVendor");
    EXPECT_EQ(vendors->Rows(), 2) << "a stale row number removes nothing";
    vendor->selectText(s("Best"));
    box("txtVendorPart")->setText(s("B-9"));
    box("txtVendorCost")->setText(s("8"));
    click(w, "btnAddVendor");
    EXPECT_EQ(gridColumn(vendors, 0), (QStringList {"Acme", "Best"}));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemVendor")), 4) << "nothing stored";
}

TEST_P(ItemLookupTest, StockRowsWithTheirTotalAndTheCrossSaleLists)
{
    const qint64 north = insert(s("Location"), {{"Name", "North"}});
    const qint64 south = insert(s("Location"), {{"Name", "South"}});
    insertRow(s("ItemLocation"), {{"ItemID", widget}, {"LocationID", north}, {"Quantity", 10}, {"SpokenFor", 12}, {"OnOrder", 5}});
    // Only the two keys are given, so all the counters of this row are NULL.
    insertRow(s("ItemLocation"), {{"ItemID", widget}, {"LocationID", south}});
    const qint64 extra = addItem(s("Extra"), 0, s("more"));
    const qint64 gone = addItem(s("Zed Gone"), 1);
    // The last link ties the widget to itself, and the checks expect it in neither list. The
    // inactive item stays among the related ones, though it would not be offered as a new choice.
    for (qint64 related : {gadget, gone, widget})
        insertRow(s("ItemCrossSale"), {{"ItemID", widget}, {"CrossSaleItemID", related}});
    show(widget);

    auto* stock = grid("vsfgLocations");
    ASSERT_EQ(stock->Rows(), 4);
    // The fourth column is what is available, quantity less spoken for: 10 - 12 = -2. It may go
    // below zero, and the total carries the negative figure on.
    EXPECT_EQ(gridRow(stock, 1), (QStringList {"North", "10", "12", "-2", "5"}));
    EXPECT_EQ(gridRow(stock, 2), (QStringList {"South", "0", "0", "0", "0"})) << "NULL counters as 0";
    EXPECT_EQ(gridRow(stock, 3), (QStringList {"Total", "10", "12", "-2", "5"}));
    EXPECT_EQ(stock->CellBackColor(3, 4), QColor(230, 250, 230));

    // The item whose Inactive is NULL is missing here too, so the list follows the same rule as
    // the search.
    EXPECT_EQ(texts(listBox("lstAllItems")), QStringList {s("Extra -- more")}) << "active, unrelated, not the item itself";
    EXPECT_EQ(texts(listBox("lstKitItems")), (QStringList {"Gadget -- half_off 50% sale", "Zed Gone -- "}));
    listBox("lstKitItems")->setCurrentRow(0);
    click(w, "btnRemove");
    EXPECT_EQ(texts(listBox("lstAllItems")), (QStringList {"Extra -- more", "Gadget -- half_off 50% sale"})) << "added at the end";
    listBox("lstAllItems")->setCurrentRow(0);
    click(w, "btnAdd");
    // Extra comes after Zed Gone, so a moved entry is appended and the list is not sorted again.
    EXPECT_EQ(texts(listBox("lstKitItems")), (QStringList {"Zed Gone -- ", "Extra -- more"}));
    // The item ID travels with the entry in its user data when it changes lists; the visible text
    // alone could not tell two items of one name apart.
    EXPECT_EQ(listBox("lstKitItems")->item(1)->data(Qt::UserRole).toLongLong(), extra);
    listBox("lstAllItems")->setCurrentRow(-1);
    click(w, "btnAdd");
    testsupport::expectOneMessage(messages, s("No Item selected."), s("No Item Selected"), toolkit::Icon::None);

    show(gadget);
    EXPECT_EQ(stock->Rows(), 2) << "no stock rows: the total alone";
    EXPECT_EQ(gridRow(stock, 1), (QStringList {"Total", "0", "0", "0", "0"}));
}

TEST_P(ItemLookupTest, TheCalculatorAddsEachMarkupToTheLandedCost)
{
    // Markups are fractions added to the cost, so with 0.1 a cost of 10 becomes 10 + 10 * 0.1 =
    // 11.
    MainMod::g_DistributorMarkup = 0.1;
    MainMod::g_WholesaleMarkup = 0.2;
    MainMod::g_RetailMarkup = 0.3;
    show(widget);
    // Hides the cost box first, so the cases below also show that the calculator reads it while it
    // is not visible.
    control<QCheckBox>(w, "chkHideCosts")->click();
    const struct {
        const char* cost;
        const char* distributor;
        const char* wholesale;
        const char* retail;
        const char* retailShown;
    } cases[] = {
        {"10", "11", "12", "13", "$13.00"},
        {"10.005", "11.0055", "12.006", "13.0065", "$13.01"},
        {"-10", "-11", "-12", "-13", "($13.00)"},
        {"1,000.00", "1100", "1200", "1300", "$1,300.00"},
    };
    // The results keep all their decimals and only the display rounds: 10.005 * 1.3 = 13.0065 is
    // shown as $13.01. Negative prices are shown in brackets.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        box("txtLandedCost")->setText(QString::fromUtf8(c.cost));
        click(w, "btnCalculatePrice");
        EXPECT_EQ(box("txtDistributorPrice")->text(), QString::fromUtf8(c.distributor));
        EXPECT_EQ(box("txtWholesalePrice")->text(), QString::fromUtf8(c.wholesale));
        EXPECT_EQ(box("txtRetailPrice")->text(), QString::fromUtf8(c.retail));
        EXPECT_EQ(control<toolkit::FormattedEdit>(w, "txtRetailPrice")->shownText(), QString::fromUtf8(c.retailShown));
    }
    EXPECT_TRUE(messages.empty());
    // Thousands commas were accepted above, but a currency sign, a comma that groups no thousands
    // and brackets for a negative number are not.
    for (const char* typed : {"abc", "$1,000.00", "2,5", "(10)"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        box("txtLandedCost")->setText(s(typed));
        click(w, "btnCalculatePrice");
        testsupport::expectOneMessage(messages, s("You must enter a numeric value."), s("Invalid Entry"), toolkit::Icon::None);
        // 1300 is left over from the last accepted cost, 1,000.00, so this loop depends on running
        // after the one above.
        EXPECT_EQ(box("txtRetailPrice")->text(), s("1300")) << "prices unchanged";
    }
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Item WHERE RetailPrice = 30")), 1) << "nothing stored";
}

TEST_P(ItemLookupTest, SelectCancelAndADoubleClickClose)
{
    click(w, "btnSelectItem");
    EXPECT_FALSE(toolkit::findWindow<inventory::frmItemLookup>());
    // The closed window is gone, so w has to point at a new one before any control is looked up
    // through it.
    w = toolkit::openWindow<inventory::frmItemLookup>();
    click(w, "btnExit");
    EXPECT_FALSE(toolkit::findWindow<inventory::frmItemLookup>());
    w = toolkit::openWindow<inventory::frmItemLookup>();
    // visualRect answers in the coordinates of the viewport, so the click has to go to the
    // viewport and not to the grid around it.
    const QRect cell = grid()->visualRect(grid()->model()->index(0, 1));
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(toolkit::findWindow<inventory::frmItemLookup>());
}

INSTANTIATE_DB_TEST(ItemLookupTest);
// A parameterised suite runs only if it is instantiated under its own name; deriving from the
// other fixture is not enough.
INSTANTIATE_DB_TEST(ItemLookupPictureTest);
