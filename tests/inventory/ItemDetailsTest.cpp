// The item window's further pages: the rest of the item's columns, its vendors and its
// cross-sale items, shown with the item and saved with it in one transaction.
#include "InventoryFixture.h"

#include "inventory/ItemEditors.h"
#include "inventory/ItemLookup.h"
#include "inventory/frmItemEntry.h"
#include "grid/FlexGrid.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/ImageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace inventorytest;


// Opens the item window on a small stock of items, vendors and categories and drives it through
// its controls by object name. The tests choose an item, edit the boxes and grids, press Save and
// compare the database with what was typed. Edits to vendors and cross-sale items stay in the
// window's grids until Save. The helpers read the grids and the stored rows as plain texts, so a
// test can compare whole lists at once.
class ItemDetailsTest : public InventoryFixture {
protected:
    // The rows are stored before the window is opened, so that its category, vendor and item lists
    // can already find them.
    void SetUp() override
    {
        InventoryFixture::SetUp();
        if (IsSkipped())
            return;
        tools = insert(s("ItemCategory"), {{"Name", "Tools"}});
        parts = insert(s("ItemCategory"), {{"Name", "Parts"}});
        acme = insert(s("Vendor"), {{"Name", "Acme"}, {"Inactive", 0}});
        best = insert(s("Vendor"), {{"Name", "Best"}, {"Inactive", 0}});
        // Zeta is inactive but linked to Widget below, which shows that the window offers and
        // displays inactive vendors as well.
        zeta = insert(s("Vendor"), {{"Name", "Zeta"}, {"Inactive", 1}});
        // Widget fills every column the pages show. Width, height and depth hold 10, 20 and 30, so
        // boxes bound to the wrong column would show up.
        widget = insert(s("Item"), {{"Name", "Widget"}, {"Description", "Round"}, {"Price", 12.5}, {"Inactive", 0},
                                    {"CategoryID", tools}, {"FactoryCost", 3.5}, {"LandedCost", 4.25}, {"LandedCostPrev", 4},
                                    {"DistributorPrice", 6}, {"WholesalePrice", 7.5}, {"RetailPrice", 9.99},
                                    {"WarehousePrice", 5.5}, {"FOBPrice", 5.25}, {"Weight", 2.75}, {"Cubes", 1.5},
                                    {"Height", "20"}, {"Width", "10"}, {"Depth", "30"}, {"ReorderPoint", 4},
                                    {"BinLocation", "A-1"}, {"VendorPartNumber", "W-100"}});
        // The second argument is the Inactive flag: Gadget and Sprocket are active, Oldie is not.
        gadget = addItem(s("Gadget"), 0, s("Shiny"));
        sprocket = addItem(s("Sprocket"), 0, s("Toothed"));
        oldie = addItem(s("Oldie"), 1, s("Retired"));
        // Best is stored before Zeta and also comes first by name, so a grid that lists Zeta first
        // can only have sorted by the Preferred flag.
        insertRow(s("ItemVendor"), {{"ItemID", widget}, {"VendorID", best}, {"VendorPartNumber", "B-1"}, {"Cost", 3}, {"Preferred", 0}});
        insertRow(s("ItemVendor"), {{"ItemID", widget}, {"VendorID", zeta}, {"VendorPartNumber", "Z-1"}, {"Cost", 4.5}, {"Preferred", 1}});
        for (qint64 related : {sprocket, oldie})
            insertRow(s("ItemCrossSale"), {{"ItemID", widget}, {"CrossSaleItemID", related}});
        w = toolkit::openWindow<inventory::frmItemEntry>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use w
        // without checking it.
        ASSERT_TRUE(w);
    }
    void TearDown() override
    {
        // The hook and the chooser are set outside the test object and hold lambdas that refer to
        // a test's locals or to the fixture. They have to go before those do.
        db::setStatementHook({});
        inventory::setImageChooser({});
        InventoryFixture::TearDown();
    }

    QLineEdit* box(const char* name) const { return control<QLineEdit>(w, name); }
    toolkit::IdCombo* list(const char* name) const { return control<toolkit::IdCombo>(w, name); }
    grid::FlexGrid* grid(const char* name) const { return control<grid::FlexGrid>(w, name); }
    QCheckBox* tick(const char* name) const { return control<QCheckBox>(w, name); }
    QPlainTextEdit* txtDescription() const { return control<QPlainTextEdit>(w, "txtDescription"); }
    // Choosing an item loads it into the window. Tests also choose the current item again to throw
    // away edits and read the stored values afresh.
    void choose(const QString& item) const { ASSERT_TRUE(list("cmbItem")->selectText(item)); }
    // Returns the chosen columns of each row joined by a bar, such as "Zeta|Z-1". It starts at row
    // 1 because row 0 is the header.
    QStringList gridRows(const char* name, QList<int> cols) const
    {
        QStringList rows;
        grid::FlexGrid* g = grid(name);
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c : cols)
                cells << g->TextMatrix(r, c);
            rows << cells.join(s("|"));
        }
        return rows;
    }
    // A click on a cell of a grid of one of the pages, the page shown first.
    void clickOnPage(grid::FlexGrid* g, int row, int col) const
    {
        // The page is found as the grid's parent, so the grid has to sit directly on its page for
        // this to work.
        control<QTabWidget>(w, "tabItem")->setCurrentWidget(g->parentWidget());
        clickCell(g, row, col);
    }
    // Fills the vendor editor and presses Update.
    void updateVendor(const QString& vendor, const QString& part, const QString& cost, bool preferred) const
    {
        // An empty vendor name stands for no choice in the list, which is what the "required"
        // message is tested with.
        if (vendor.isEmpty())
            list("cmbVendor")->setListIndex(-1);
        else
            ASSERT_TRUE(list("cmbVendor")->selectText(vendor));
        box("txtVendorPart")->setText(part);
        box("txtVendorCost")->setText(cost);
        tick("chkPreferredVendor")->setChecked(preferred);
        // The helper does not look at the outcome: a refused row is a valid use, and the caller
        // checks the messages and the grid.
        click(w, "btnAddVendor");
    }
    // The cross-sale chooser's entries, its page shown (the chooser is filled then).
    QStringList offered() const
    {
        control<QTabWidget>(w, "tabItem")->setCurrentWidget(grid("vsfgCrossSale")->parentWidget());
        return entries(list("cmbCrossSaleItem"));
    }
    void addCrossSale(const QString& entry) const
    {
        control<QTabWidget>(w, "tabItem")->setCurrentWidget(grid("vsfgCrossSale")->parentWidget());
        // Works only for an entry the chooser offers at this moment: an item already related,
        // inactive or shown in the window is not among them.
        ASSERT_TRUE(list("cmbCrossSaleItem")->selectText(entry));
        click(w, "btnAddCrossSale");
    }
    // The stored rows of the item's vendors and cross-sale items, as texts.
    QStringList vendorRows(qint64 item) const
    {
        QStringList rows;
        QSqlQuery q = db::exec(conn(), s("SELECT VendorID, VendorPartNumber, Cost, Preferred FROM ItemVendor WHERE ItemID = ? ORDER BY VendorID"),
                               {item});
        while (q.next())
            rows << s("%1|%2|%3|%4").arg(db::toId(q.value(0))).arg(db::toText(q.value(1))).arg(db::toNumber(q.value(2))).arg(db::toId(q.value(3)));
        return rows;
    }
    // Sorted by ID, not by the order of adding. The expected lists rely on SetUp's items having
    // rising IDs: Widget, Gadget, Sprocket, Oldie.
    QList<qint64> crossSales(qint64 item) const
    {
        QList<qint64> ids;
        QSqlQuery q = db::exec(conn(), s("SELECT CrossSaleItemID FROM ItemCrossSale WHERE ItemID = ? ORDER BY CrossSaleItemID"), {item});
        while (q.next())
            ids << db::toId(q.value(0));
        return ids;
    }
    // Everything the window writes about an item, as one text, to compare before and after.
    QString snapshot(qint64 item) const
    {
        // All columns are read, so a column added to Item later is compared without a change here.
        QSqlQuery q = db::exec(conn(), s("SELECT * FROM Item WHERE ID = ?"), {item});
        QStringList parts;
        // Writes an empty column as NULL, so a save that turned NULL into an empty text would be
        // noticed.
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                parts << q.record().fieldName(i).toLower() + s("=") + (q.value(i).isNull() ? s("NULL") : q.value(i).toString());
        // Sorting by the lower-cased names makes the text independent of the order and case in
        // which a database returns its columns.
        std::sort(parts.begin(), parts.end());
        QStringList related;
        for (qint64 id : crossSales(item))
            related << QString::number(id);
        return parts.join(s(";")) + s(" vendors ") + vendorRows(item).join(s(",")) + s(" cross ") + related.join(s(","));
    }
    // A column name cannot be bound as a parameter, so it is put into the SQL text itself. Pass
    // only names written in the tests; the item's ID is bound as usual.
    QVariant stored(qint64 item, const char* column) const
    {
        return db::scalar(conn(), s("SELECT %1 FROM Item WHERE ID = ?").arg(QLatin1String(column)), {item});
    }

    inventory::frmItemEntry* w = nullptr;
    qint64 tools = 0, parts = 0, acme = 0, best = 0, zeta = 0;
    qint64 widget = 0, gadget = 0, sprocket = 0, oldie = 0;
};

TEST_P(ItemDetailsTest, ThePartsOwnControlsKeepTheirTabOrderAndTheNewPagesFollow)
{
    // The last name is the tab widget: the older controls come first in the tab order and the
    // pages follow them.
    const QStringList expected = {"btnNew",   "btnSave",  "btnDelete",         "btnExit",       "cmbItem",
                                  "txtDescription", "txtItem", "chkInactive", "txtPrice", "tabItem"};
    QStringList order;
    QWidget* at = control<QPushButton>(w, "btnNew");
    // Walks Qt's focus chain from New and notes only controls that take the Tab key, belong to the
    // window, have a name and are not hidden within it. The walk ends when it comes round to New
    // or has as many names as expected, so controls after the tab widget do not matter here.
    do {
        if ((at->focusPolicy() & Qt::TabFocus) && w->isAncestorOf(at) && !at->objectName().isEmpty() && at->isVisibleTo(w))
            order << at->objectName();
        at = at->nextInFocusChain();
    } while (at != control<QPushButton>(w, "btnNew") && order.size() < expected.size());
    EXPECT_EQ(order, expected);
    auto* tabs = control<QTabWidget>(w, "tabItem");
    // Fatal, because the captions below are read by index.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), s("Details"));
    EXPECT_EQ(tabs->tabText(1), s("Vendors"));
    EXPECT_EQ(tabs->tabText(2), s("Cross Sale"));
}

TEST_P(ItemDetailsTest, ChoosingAnItemShowsItsColumnsVendorsAndCrossSalesAndNewEmptiesThem)
{
    // Tools was stored first, so this order shows that the list is sorted by name.
    EXPECT_EQ(entries(list("cmbCategory")), (QStringList {"Parts", "Tools"}));
    EXPECT_EQ(entries(list("cmbVendor")), (QStringList {"Acme", "Best", "Zeta"})) << "inactive vendors too";
    choose(s("Widget"));
    EXPECT_EQ(list("cmbCategory")->Text(), s("Tools"));
    // Boxes and the text each has to hold for Widget. The same table serves further down to check
    // that each of them is emptied.
    const struct {
        const char* box;
        const char* text;
    } shown[] = {{"txtFactoryCost", "3.5"},  {"txtLandedCost", "4.25"},  {"txtPrevLandedCost", "4"}, {"txtDistributorPrice", "6"},
                 {"txtWholesalePrice", "7.5"}, {"txtRetailPrice", "9.99"}, {"txtWarehousePrice", "5.5"}, {"txtFOBPrice", "5.25"},
                 {"txtWeight", "2.75"},     {"txtCubes", "1.5"},        {"txtReorderPoint", "4"},   {"txtWidth", "10"},
                 {"txtHeight", "20"},        {"txtDepth", "30"},          {"txtBinLocation", "A-1"},  {"txtVendorPartNumber", "W-100"}};
    for (const auto& c : shown)
        EXPECT_EQ(box(c.box)->text(), s(c.text)) << c.box;
    // The box keeps the plain number 9.99 as its text and shows it with a currency sign; code that
    // reads the box gets the plain one.
    EXPECT_EQ(control<toolkit::FormattedEdit>(w, "txtRetailPrice")->shownText(), s("$9.99"));
    EXPECT_TRUE(box("txtPrevLandedCost")->isReadOnly());
    // Column 3 shows the Preferred flag as True or False, and column 4 carries the vendor's ID.
    EXPECT_EQ(gridRows("vsfgVendors", {0, 1, 2, 3, 4}),
              (QStringList {s("Zeta|Z-1|4.5|True|%1").arg(zeta), s("Best|B-1|3|False|%1").arg(best)}))
        << "preferred first";
    // Column 1 carries the related item's ID. Sprocket was linked first, yet Oldie leads: the rows
    // are sorted by their text.
    EXPECT_EQ(gridRows("vsfgCrossSale", {0, 1}),
              (QStringList {s("Oldie -- Retired|%1").arg(oldie), s("Sprocket -- Toothed|%1").arg(sprocket)}));
    // Of the four items only Gadget is left: Widget is the one shown, and Sprocket and Oldie are
    // related already.
    EXPECT_EQ(offered(), QStringList {s("Gadget -- Shiny")})
        << "active items not related yet, never the item itself";

    // Gadget has none of these columns, vendors or relations, so anything still visible would be
    // left over from Widget.
    choose(s("Gadget"));
    EXPECT_EQ(list("cmbCategory")->ListIndex(), -1);
    for (const auto& c : shown)
        EXPECT_EQ(box(c.box)->text(), QString()) << c.box;
    EXPECT_EQ(grid("vsfgVendors")->Rows(), 1) << "the header only";
    EXPECT_EQ(grid("vsfgCrossSale")->Rows(), 1);

    // Widget is loaded again so that New has filled boxes and grids to empty.
    choose(s("Widget"));
    click(w, "btnNew");
    EXPECT_EQ(list("cmbCategory")->ListIndex(), -1);
    EXPECT_EQ(box("txtLandedCost")->text(), QString());
    EXPECT_EQ(grid("vsfgVendors")->Rows(), 1);
    EXPECT_EQ(grid("vsfgCrossSale")->Rows(), 1);
    // A new item has no relations and no ID to leave out, so all active items are offered, Widget
    // included. Oldie is missing because it is inactive.
    EXPECT_EQ(offered(), (QStringList {"Gadget -- Shiny", "Sprocket -- Toothed", "Widget -- Round"}));
}

TEST_P(ItemDetailsTest, ANewItemStoresEveryColumnVendorsAndCrossSalesAndShowsThemAgain)
{
    click(w, "btnNew");
    box("txtItem")->setText(s("Gizmo"));
    ASSERT_TRUE(list("cmbCategory")->selectText(s("Parts")));
    // What is typed and the number that has to be stored for it. "1,001.25" shows that a comma
    // between thousands is accepted and not stored as part of the number.
    const struct {
        const char* box;
        const char* typed;
        double stored;
    } numbers[] = {{"txtFactoryCost", "1,001.25", 1001.25}, {"txtDistributorPrice", "2", 2},  {"txtWholesalePrice", "3.5", 3.5},
                   {"txtRetailPrice", "4.75", 4.75},         {"txtWarehousePrice", "5", 5},    {"txtFOBPrice", "6.125", 6.125},
                   {"txtWeight", "7.25", 7.25},              {"txtCubes", "0.5", 0.5},         {"txtReorderPoint", "12", 12},
                   {"txtLandedCost", "8", 8}};
    for (const auto& n : numbers)
        box(n.box)->setText(s(n.typed));
    // The space after "GZ-9" and the one before "3.5" are there to show that texts are stored
    // untrimmed.
    const struct {
        const char* box;
        const char* typed;
    } texts[] = {{"txtVendorPartNumber", "GZ-9 "}, {"txtWidth", "12 in"}, {"txtHeight", "4"}, {"txtDepth", " 3.5"}, {"txtBinLocation", "B-2"}};
    for (const auto& t : texts)
        box(t.box)->setText(s(t.typed));
    updateVendor(s("Acme"), s("A-77"), s("2.50"), true);
    updateVendor(s("Zeta"), s("Z-77"), s("3"), true);
    addCrossSale(s("Sprocket -- Toothed"));
    addCrossSale(s("Widget -- Round"));
    EXPECT_TRUE(messages.empty());
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());

    const qint64 gizmo = count(s("SELECT ID FROM Item WHERE Name = 'Gizmo'"));
    ASSERT_GT(gizmo, 0);
    EXPECT_EQ(db::toId(stored(gizmo, "CategoryID")), parts);
    // Skipping the first three letters of the box's name gives the column: "txtFactoryCost"
    // becomes "FactoryCost". A box whose name does not follow its column, such as
    // txtPrevLandedCost, cannot go into this table.
    for (const auto& n : numbers)
        EXPECT_DOUBLE_EQ(db::toNumber(stored(gizmo, n.box + 3)), n.stored) << n.box;
    EXPECT_TRUE(stored(gizmo, "LandedCostPrev").isNull()) << "a new item had no landed cost before";
    for (const auto& t : texts)
        EXPECT_EQ(db::toText(stored(gizmo, t.box + 3)), s(t.typed)) << "as typed: " << t.box;
    EXPECT_EQ(vendorRows(gizmo), (QStringList {s("%1|A-77|2.5|1").arg(acme), s("%1|Z-77|3|1").arg(zeta)}))
        << "two preferred vendors are allowed";
    // Sprocket was added first; Widget leads because crossSales sorts by ID.
    EXPECT_EQ(crossSales(gizmo), (QList<qint64> {widget, sprocket}));

    // Shown again from the database as it was typed.
    click(w, "btnNew");
    // New has emptied the window, so whatever the item shows after being loaded by its ID comes
    // from the database and not from the earlier typing.
    w->setItemId(gizmo);
    w->FillForm();
    EXPECT_EQ(list("cmbCategory")->Text(), s("Parts"));
    // The comma typed between the thousands is gone: the box shows the stored number.
    EXPECT_EQ(box("txtFactoryCost")->text(), s("1001.25"));
    EXPECT_EQ(box("txtDepth")->text(), s(" 3.5"));
    EXPECT_EQ(box("txtReorderPoint")->text(), s("12"));
    EXPECT_EQ(gridRows("vsfgVendors", {0, 1, 2, 3}), (QStringList {"Acme|A-77|2.5|True", "Zeta|Z-77|3|True"}));
    EXPECT_EQ(gridRows("vsfgCrossSale", {0}), (QStringList {"Sprocket -- Toothed", "Widget -- Round"}));

    // Emptied boxes store NULL, no category NULL; the texts store what the box holds.
    list("cmbCategory")->setListIndex(-1);
    for (const auto& n : numbers)
        box(n.box)->clear();
    box("txtBinLocation")->clear();
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(stored(gizmo, "CategoryID").isNull());
    for (const auto& n : numbers)
        EXPECT_TRUE(stored(gizmo, n.box + 3).isNull()) << n.box;
    // The landed cost goes from 8 to empty in this save, and emptying it counts as a change: the 8
    // moves to the previous cost.
    EXPECT_DOUBLE_EQ(db::toNumber(stored(gizmo, "LandedCostPrev")), 8) << "the landed cost it had";
    EXPECT_EQ(db::toText(stored(gizmo, "BinLocation")), QString());
    // Four items from SetUp and Gizmo; a save that inserted again would make six.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Item")), 5) << "the second save updated the same row";
}

TEST_P(ItemDetailsTest, VendorRowsChangeAddAndRemoveAndASecondRowOfOneVendorIsRefused)
{
    choose(s("Widget"));
    auto* vendors = grid("vsfgVendors");

    // Required fields and a cost that is no number: the editor keeps what it holds.
    const struct {
        const char* vendor;
        const char* part;
        const char* cost;
        const char* message;
        const char* title;
    } refusals[] = {
        {"", "P", "1", "Vendor, Part Number, and Cost are required.", "Information Required"},
        {"Acme", "", "1", "Vendor, Part Number, and Cost are required.", "Information Required"},
        {"Acme", "P", "", "Vendor, Part Number, and Cost are required.", "Information Required"},
        {"Acme", "P", "cheap", "You must enter a numeric value.", "Invalid Entry"},
        {"Best", "B-2", "2", "This vendor is already in the list, you cannot add a vendor twice.", "Vendor In List"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.message);
        messages.clear();
        updateVendor(s(r.vendor), s(r.part), s(r.cost), false);
        testsupport::expectOneMessage(messages, s(r.message), s(r.title), toolkit::Icon::None);
        EXPECT_EQ(box("txtVendorPart")->text(), s(r.part)) << "the editor keeps its contents";
        // The header, Zeta and Best: no refused entry has reached the grid.
        EXPECT_EQ(vendors->Rows(), 3);
    }

    // A clicked row loads the editor; Update changes that row.
    messages.clear();
    // Row 2 is Best, since the preferred Zeta stands first. Clicking any cell of a row loads the
    // whole row into the editor.
    clickOnPage(vendors, 2, 1);
    EXPECT_EQ(list("cmbVendor")->Text(), s("Best"));
    EXPECT_EQ(box("txtVendorPart")->text(), s("B-1"));
    // The vendor stays the same, which is allowed: the check for a second row of one vendor must
    // not count the row being changed.
    updateVendor(s("Best"), s("B-1a"), s("3.25"), true);
    EXPECT_TRUE(messages.empty());
    // Both rows are preferred now and keep their places; a changed row is written back where it
    // stood.
    EXPECT_EQ(gridRows("vsfgVendors", {0, 1, 2, 3}), (QStringList {"Zeta|Z-1|4.5|True", "Best|B-1a|3.25|True"}));

    // Changing a row to a vendor that another row names is refused too.
    clickOnPage(vendors, 2, 0);
    // Row 2 would become a second Zeta beside row 1. The refusal has to leave both rows as they
    // are.
    updateVendor(s("Zeta"), s("Z-2"), s("1"), false);
    testsupport::expectOneMessage(messages, s("This vendor is already in the list, you cannot add a vendor twice."), s("Vendor In List"),
                                  toolkit::Icon::None);
    EXPECT_EQ(gridRows("vsfgVendors", {0, 1}), (QStringList {"Zeta|Z-1", "Best|B-1a"}));

    // Remove takes the clicked row away and empties the editor; a new vendor is added.
    messages.clear();
    clickOnPage(vendors, 1, 0);
    click(w, "btnRemoveVendor");
    // txtItemVendorRow tells which row the editor works on. It has to be empty after a removal, or
    // the next Remove or Update would act on a row nobody clicked.
    EXPECT_EQ(box("txtItemVendorRow")->text(), QString());
    click(w, "btnRemoveVendor");
    EXPECT_EQ(gridRows("vsfgVendors", {0}), QStringList {s("Best")}) << "a second Remove without a row removes nothing";
    // The cost box reads as every number box does: a currency sign or parentheses are no number.
    for (const char* typed : {"(2.00)", "$2", "2,5"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        updateVendor(s("Acme"), s("A-1"), s(typed), false);
        testsupport::expectOneMessage(messages, s("You must enter a numeric value."), s("Invalid Entry"), toolkit::Icon::None);
        EXPECT_EQ(gridRows("vsfgVendors", {0}), QStringList {s("Best")});
    }
    messages.clear();
    // The sign is allowed where parentheses are not, so this cost is taken and later stored as -2.
    updateVendor(s("Acme"), s("A-1"), s("-2.00"), false);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemVendor WHERE ItemID = ?"), {widget}), 2) << "nothing stored before Save";

    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());
    // Acme was added, Best changed, and Zeta, removed in the grid, has lost its stored row as
    // well.
    EXPECT_EQ(vendorRows(widget), (QStringList {s("%1|A-1|-2|0").arg(acme), s("%1|B-1a|3.25|1").arg(best)}));
}

TEST_P(ItemDetailsTest, CrossSaleItemsMoveBetweenTheListAndTheGridAndAreSaved)
{
    choose(s("Widget"));
    messages.clear();
    // Nothing has been picked in the chooser yet, so Add has no item to work with.
    click(w, "btnAddCrossSale");
    testsupport::expectOneMessage(messages, s("No Item selected."), s("No Item Selected"), toolkit::Icon::None);
    messages.clear();
    // Takes the current row away, so that Remove finds none.
    grid("vsfgCrossSale")->setRow(-1);
    click(w, "btnRemoveCrossSale");
    testsupport::expectOneMessage(messages, s("No Item selected."), s("No Item Selected"), toolkit::Icon::None);

    messages.clear();
    addCrossSale(s("Gadget -- Shiny"));
    // Gadget was the only entry on offer, so the chooser is empty once it has moved to the grid.
    EXPECT_EQ(offered(), QStringList()) << "an item is offered once";
    // An added item goes to the end, so the rows are Oldie, Sprocket, Gadget, and row 2 is
    // Sprocket.
    clickOnPage(grid("vsfgCrossSale"), 2, 0);  // Sprocket
    click(w, "btnRemoveCrossSale");
    EXPECT_EQ(gridRows("vsfgCrossSale", {0}), (QStringList {"Oldie -- Retired", "Gadget -- Shiny"}));
    // A removed item that is still active comes back into the chooser at once, before anything is
    // saved.
    EXPECT_EQ(offered(), QStringList {s("Sprocket -- Toothed")});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(crossSales(widget), (QList<qint64> {sprocket, oldie})) << "nothing stored before Save";

    click(w, "btnSave");
    EXPECT_EQ(crossSales(widget), (QList<qint64> {gadget, oldie}));
}

TEST_P(ItemDetailsTest, ARefusedSaveWritesNothing)
{
    choose(s("Widget"));
    const QString before = snapshot(widget);
    // One wrong box in each case. 3000000000 is a whole number but beyond a 32-bit integer's
    // 2,147,483,647 and gets the same message as 2.5. The lengths are one above their limits, such
    // as 101 for 100, and 400 nines are more than a double can hold, whose largest value is about
    // 1.8e308.
    const struct {
        const char* box;
        QString text;
        const char* message;
    } cases[] = {
        {"txtFactoryCost", s("abc"), "You must enter a numeric value."},
        {"txtWeight", s("1,5kg"), "You must enter a numeric value."},
        {"txtCubes", s("x"), "You must enter a numeric value."},
        {"txtReorderPoint", s("2.5"), "The reorder point must be a whole number."},
        {"txtReorderPoint", s("3000000000"), "The reorder point must be a whole number."},
        {"txtBinLocation", QString(101, QLatin1Char('b')), "Bin Location is too long: it can hold at most 100 characters, and it holds 101."},
        {"txtWidth", QString(51, QLatin1Char('9')), "Width is too long: it can hold at most 50 characters, and it holds 51."},
        {"txtVendorPartNumber", QString(51, QLatin1Char('p')), "Vendor Part No. is too long: it can hold at most 50 characters, and it holds 51."},
        {"txtFactoryCost", s("$5"), "You must enter a numeric value."},
        {"txtLandedCost", s("2,5"), "You must enter a numeric value."},
        {"txtRetailPrice", s("9999999999999999999"),
         "Retail Price is out of range: it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999."},
        {"txtWeight", QString(400, QLatin1Char('9')), "Weight is out of range."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // Loads the stored values again, so the wrong text of the case before does not linger and
        // only one box is wrong.
        choose(s("Widget"));
        // A valid change beside the wrong one: if the save wrote some columns before it refused,
        // the new name would show in the snapshot.
        box("txtItem")->setText(s("Renamed"));
        box(c.box)->setText(c.text);
        messages.clear();
        click(w, "btnSave");
        // Fatal, because last() needs a message to return. A single one also shows that the save
        // stops at the first wrong box.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, s(c.message));
        EXPECT_EQ(snapshot(widget), before);
    }
}

TEST_P(ItemDetailsTest, QuoteMarksAreRefusedInDimensionsAndCubes)
{
    // The last column is what stays in the box: only the mark is taken out, and the digits typed
    // before it remain.
    const struct {
        const char* box;
        const char* typed;
        const char* message;
        const char* left;
    } cases[] = {
        {"txtHeight", "12\"", "You cannot use quotations in dimensions", "12"},
        {"txtWidth", "5'", "You cannot use apostrophe in dimensions", "5"},
        {"txtDepth", "7\"", "You cannot use quotations in dimensions", "7"},
        {"txtCubes", "3'", "You cannot use apostrophe in cubes", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        messages.clear();
        box(c.box)->clear();
        box(c.box)->setFocus();
        // Sends real key presses one by one, because the check answers typing. Setting the text
        // from code would not be the same test, as stored measures with marks are shown without a
        // message.
        QTest::keyClicks(box(c.box), s(c.typed));
        testsupport::expectOneMessage(messages, s(c.message), s("Invalid Input"), toolkit::Icon::None);
        EXPECT_EQ(box(c.box)->text(), s(c.left));
    }
}

// Measures stored with inch and foot marks (as the set-up or an administrator left them) are
// shown as stored and kept by a save that did not touch them; only typing is refused.
TEST_P(ItemDetailsTest, StoredMeasuresWithQuoteMarksAreShownAndKeptWithoutAMessage)
{
    // In the depth the mark is not the last character, which the end of this test needs to show
    // how the cutting works.
    const qint64 crate = insert(s("Item"), {{"Name", "Crate"}, {"Inactive", 0}, {"Width", "10\""}, {"Height", "5'"}, {"Depth", "7\"x"}});
    messages.clear();
    // The row was stored after the window had been opened, so it is loaded by its ID and not
    // picked from the item list.
    w->setItemId(crate);
    w->FillForm();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(box("txtWidth")->text(), s("10\""));
    EXPECT_EQ(box("txtHeight")->text(), s("5'"));
    EXPECT_EQ(box("txtDepth")->text(), s("7\"x"));
    // Changes another column, so the save has something to write while the three measures stay
    // untouched.
    box("txtRetailPrice")->setText(s("3"));
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(db::toText(stored(crate, "Width")), s("10\""));
    EXPECT_EQ(db::toText(stored(crate, "Height")), s("5'"));
    EXPECT_EQ(db::toText(stored(crate, "Depth")), s("7\"x"));

    // A mark typed into such a box is refused as everywhere: cut from the end until gone.
    box("txtDepth")->setFocus();
    // Puts the cursor behind the x without selecting anything, so the key press adds to the text
    // and does not replace it.
    box("txtDepth")->end(false);
    QTest::keyClicks(box("txtDepth"), s("1"));
    // The text 7"x1 is cut to 7"x, then 7", then 7. A check runs after each cut, and those three
    // steps each bring a message.
    EXPECT_EQ(messages.count(), 3) << "one message for each character cut: 1, x and the mark";
    for (const auto& m : messages.messages())
        EXPECT_EQ(m.text, s("You cannot use quotations in dimensions"));
    EXPECT_EQ(box("txtDepth")->text(), s("7"));
}

// The cross-sale chooser offers what is stored now: an item this window saved, made inactive
// or deleted is offered, or no longer offered, at once.
TEST_P(ItemDetailsTest, TheCrossSaleChooserFollowsTheItemsThisWindowSavesAndDeletes)
{
    // Gizmo is created through the window itself, so the chooser has to pick up an item that did
    // not exist when the window was opened.
    click(w, "btnNew");
    box("txtItem")->setText(s("Gizmo"));
    txtDescription()->setPlainText(s("Small"));
    click(w, "btnSave");
    click(w, "btnNew");
    EXPECT_EQ(offered(),
              (QStringList {"Gadget -- Shiny", "Gizmo -- Small", "Sprocket -- Toothed", "Widget -- Round"}));

    choose(s("Sprocket"));
    // Renamed and made inactive in one save: the chooser must drop the item, while Widget's grid
    // must show it under its new name.
    tick("chkInactive")->setChecked(true);
    box("txtItem")->setText(s("Sprocket II"));
    click(w, "btnSave");
    choose(s("Gadget"));
    // Gadget is left out as the item shown and Sprocket II as inactive.
    EXPECT_EQ(offered(), (QStringList {"Gizmo -- Small", "Widget -- Round"}));

    // Delete asks first, and the answer has to be waiting before the button is pressed.
    messages.answerNext(toolkit::Answer::Yes);
    click(w, "btnDelete");
    // The same two entries for another reason: no item is shown now, and Gadget is missing because
    // it no longer exists.
    EXPECT_EQ(offered(), (QStringList {"Gizmo -- Small", "Widget -- Round"}));
    choose(s("Widget"));
    // Widget itself drops out of its own chooser, which leaves Gizmo alone.
    EXPECT_EQ(offered(), QStringList {s("Gizmo -- Small")});
    EXPECT_EQ(gridRows("vsfgCrossSale", {0}), (QStringList {"Oldie -- Retired", "Sprocket II -- Toothed"}))
        << "a related item shows whatever its state";

    // With the page shown, choosing another item fills the chooser for it at once.
    choose(s("Gizmo"));
    // Read directly and not through offered(), which would switch to the page and could fill the
    // chooser itself. The page is still open from the call above.
    EXPECT_EQ(entries(list("cmbCrossSaleItem")), QStringList {s("Widget -- Round")});
}

TEST_P(ItemDetailsTest, AnAddedCrossSaleItemIsShownWhole)
{
    grid::FlexGrid* g = grid("vsfgCrossSale");
    // Each entry starts from an empty grid, so neither is helped by a column that a longer text
    // has widened before.
    for (const char* entry : {"Sprocket -- Toothed", "Gadget -- Shiny"}) {
        SCOPED_TRACE(entry);
        click(w, "btnNew");  // the grid holds its header only
        addCrossSale(s(entry));
        // Fatal, since a width means nothing if the entry is not in the first row below the
        // header.
        ASSERT_EQ(g->TextMatrix(1, 0), s(entry));
        // Both sides are pixels in the grid's own font, so the entry fits without being cut off.
        EXPECT_GE(g->ColWidth(0), g->fontMetrics().horizontalAdvance(s(entry)));
    }
}

// An item deleted at another workstation and saved again as a new item keeps everything the
// window shows, the landed cost and the picture's name included.
TEST_P(ItemDetailsTest, AnItemSavedAgainAfterItWasDeletedElsewhereKeepsTheLandedCost)
{
    choose(s("Widget"));
    // Deletes the row behind the window's back, as another workstation would; the window still
    // shows the item with its old ID.
    db::exec(conn(), s("DELETE FROM Item WHERE ID = ?"), {widget});
    click(w, "btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Item Not Found"));
    messages.clear();
    // The first Save only reported the loss. The window then treats its contents as a new item, so
    // the second one inserts.
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());
    // If nothing had been inserted, the highest ID would belong to one of SetUp's later items; the
    // check of the name below tells the new row from those.
    const qint64 again = db::toId(db::scalar(conn(), s("SELECT MAX(ID) FROM Item")));
    ASSERT_GT(again, widget);
    EXPECT_EQ(db::toText(stored(again, "Name")), s("Widget"));
    // The landed cost box was never touched. For an existing item that means "leave the stored
    // value alone", but a new row has no stored value, so the box has to be written here.
    EXPECT_DOUBLE_EQ(db::toNumber(stored(again, "LandedCost")), 4.25);
    EXPECT_DOUBLE_EQ(db::toNumber(stored(again, "RetailPrice")), 9.99);
    EXPECT_EQ(vendorRows(again).size(), 2);
}

// The item's own vendor (the one its kits are bought from): a vendor of the list, stored as
// the vendor's name; a name the list does not hold stays as it is until another is chosen.
TEST_P(ItemDetailsTest, TheItemsVendorIsChosenFromTheVendorsAndStoredAsTheName)
{
    // Inactive vendors are on this list too. It is separate from cmbVendor, which belongs to the
    // editor on the Vendors page.
    EXPECT_EQ(entries(list("cmbItemVendor")), (QStringList {"Acme", "Best", "Zeta"}));
    choose(s("Widget"));
    // Widget has rows in ItemVendor but no name in its own Vendor column, and only the column
    // decides what this list shows.
    EXPECT_EQ(list("cmbItemVendor")->ListIndex(), -1);
    ASSERT_TRUE(list("cmbItemVendor")->selectText(s("Best")));
    click(w, "btnSave");
    EXPECT_EQ(db::toText(stored(widget, "Vendor")), s("Best"));
    choose(s("Gadget"));
    EXPECT_EQ(list("cmbItemVendor")->ListIndex(), -1);
    choose(s("Widget"));
    EXPECT_EQ(list("cmbItemVendor")->Text(), s("Best"));

    db::exec(conn(), s("UPDATE Item SET Vendor = 'Gone Ltd' WHERE ID = ?"), {widget});
    choose(s("Widget"));
    // The stored name matches no vendor, so the list shows no choice. The save below must not read
    // that as "no vendor" and wipe the name.
    EXPECT_EQ(list("cmbItemVendor")->ListIndex(), -1);
    click(w, "btnSave");
    EXPECT_EQ(db::toText(stored(widget, "Vendor")), s("Gone Ltd"));
    ASSERT_TRUE(list("cmbItemVendor")->selectText(s("Acme")));
    click(w, "btnSave");
    EXPECT_EQ(db::toText(stored(widget, "Vendor")), s("Acme"));
    click(w, "btnNew");
    EXPECT_EQ(list("cmbItemVendor")->ListIndex(), -1);
}

TEST_P(ItemDetailsTest, TheLandedCostTypedMovesTheOldOneToPreviousAndAnUntouchedOneIsLeftAlone)
{
    choose(s("Widget"));
    // The purchase order window sets a new landed cost meanwhile; a save that did not touch
    // the box keeps it.
    db::exec(conn(), s("UPDATE Item SET LandedCostPrev = 4.25, LandedCost = 6 WHERE ID = ?"), {widget});
    box("txtRetailPrice")->setText(s("11"));
    click(w, "btnSave");
    EXPECT_DOUBLE_EQ(db::toNumber(stored(widget, "LandedCost")), 6);
    EXPECT_DOUBLE_EQ(db::toNumber(stored(widget, "LandedCostPrev")), 4.25);
    EXPECT_DOUBLE_EQ(db::toNumber(stored(widget, "RetailPrice")), 11);

    box("txtLandedCost")->setText(s("7"));
    click(w, "btnSave");
    EXPECT_DOUBLE_EQ(db::toNumber(stored(widget, "LandedCost")), 7);
    // The 6 came from the other window's change: what moves to the previous cost is the value in
    // the database, not the 4.25 first loaded here.
    EXPECT_DOUBLE_EQ(db::toNumber(stored(widget, "LandedCostPrev")), 6) << "the stored value before this save";
    EXPECT_EQ(box("txtPrevLandedCost")->text(), s("6"));
    // Without a change to the box nothing may move; otherwise each further Save would overwrite
    // the 6 with the current 7.
    click(w, "btnSave");
    EXPECT_DOUBLE_EQ(db::toNumber(stored(widget, "LandedCostPrev")), 6) << "saved again unchanged: nothing moves";
}

TEST_P(ItemDetailsTest, AFailureAtAnyStatementOfTheSaveLeavesTheDatabaseAsItWas)
{
    choose(s("Widget"));
    const QString before = snapshot(widget);
    const qint64 items = count(s("SELECT COUNT(*) FROM Item"));
    // Every statement of the save fails once in turn, until a save runs through.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        // Drops the edits that the failed round left in the window. The changes below touch the
        // item's row, its vendors and its cross-sale items, so every part of the save has
        // statements to fail.
        choose(s("Widget"));
        box("txtItem")->setText(s("Widget II"));
        box("txtLandedCost")->setText(s("9"));
        box("txtBinLocation")->setText(s("Z-9"));
        ASSERT_TRUE(list("cmbCategory")->selectText(s("Parts")));
        updateVendor(s("Acme"), s("A-5"), s("1"), false);
        addCrossSale(s("Gadget -- Shiny"));
        int seen = 0;
        bool failed = false;
        db::setStatementHook([&](const QString& sql) {
            // Reads are not counted, so failAt numbers only the other statements that pass the
            // hook.
            if (sql.startsWith(s("SELECT"), Qt::CaseInsensitive))
                return;
            if (++seen == failAt) {
                failed = true;
                throw db::DbError("injected failure");
            }
        });
        messages.clear();
        click(w, "btnSave");
        db::setStatementHook({});
        // The save ended before statement number failAt came up, so each earlier one has had its
        // turn to fail.
        if (!failed) {
            EXPECT_GT(failAt, 8) << "the save runs several statements";
            EXPECT_EQ(db::toText(stored(widget, "Name")), s("Widget II"));
            // Best and Zeta from SetUp and the added Acme; the cross-sale items likewise are
            // Sprocket, Oldie and the added Gadget.
            EXPECT_EQ(vendorRows(widget).size(), 3);
            EXPECT_EQ(crossSales(widget).size(), 3);
            break;
        }
        EXPECT_EQ(messages.count(), 1) << "the failure is told";
        // The message alone is not enough: statements that had succeeded before the failing one
        // must be rolled back with it.
        EXPECT_EQ(snapshot(widget), before);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Item")), items);
        ASSERT_LT(failAt, 50);
    }
}

// ---- The picture ----

class ItemPictureTest : public ItemDetailsTest {
protected:
    // Adds a data folder with pictures to the window that the base SetUp has already opened. The
    // window therefore has to look up g_DataPath when it needs a picture, not when it opens.
    void SetUp() override
    {
        ItemDetailsTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(root.isValid());
        data = QDir(root.path()).filePath(s("data"));
        items = QDir(data).filePath(s("items"));
        ASSERT_TRUE(QDir().mkpath(items));
        MainMod::g_DataPath = data + s("/");
        writePicture(QDir(items).filePath(s("w.png")), 40, 30);
        writePicture(QDir(items).filePath(s("v.png")), 30, 40);
        // A valid picture one level above the items folder: when it is refused, the reason is its
        // place and not its content or its absence.
        writePicture(QDir(data).filePath(s("outside.png")), 40, 30);
        // Stands in for the file dialog and returns whatever answer holds at the moment of the
        // click. An empty answer is a cancelled dialog. The lambda holds this, which is why
        // TearDown removes it.
        inventory::setImageChooser([this](const QString&, const QList<inventory::ImageFilter>&, int) { return answer; });
    }
    // The file format follows from the ending of the path, so the names have to end in a picture
    // format Qt can write.
    static void writePicture(const QString& path, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    }
    // Gives an empty array when the file cannot be opened, so a comparison with stored bytes fails
    // instead of stopping the test.
    QByteArray fileBytes(const QString& name) const
    {
        QFile f(QDir(items).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    toolkit::ImageBox* preview() const { return control<toolkit::ImageBox>(w, "picItem"); }

    // Owns the folder on disk and deletes it with everything in it when the test object goes.
    QTemporaryDir root;
    QString data, items, answer;
};

TEST_P(ItemPictureTest, AChosenPictureOfTheItemsFolderIsStoredWithItsFileAndTheBrowserShowsIt)
{
    choose(s("Widget"));
    answer = QDir(items).filePath(s("w.png"));
    click(w, "btnSelectImage");
    EXPECT_TRUE(messages.empty());
    // Only the name relative to the items folder is kept, although the chooser returns a full
    // path.
    EXPECT_EQ(box("txtImage")->text(), s("w.png"));
    EXPECT_TRUE(preview()->hasImage());
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(db::toText(stored(widget, "Image")), s("w.png"));
    // The file is stored byte for byte, not decoded and encoded again.
    EXPECT_EQ(stored(widget, "ImageBlob").toByteArray(), fileBytes(s("w.png")));
    const auto details = inventory::loadItemDetails(conn(), widget);
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->hasImageBlob) << "the browser shows a picture only with the stored one";

    // Chosen again: the window shows the stored name and picture.
    choose(s("Gadget"));
    // Gadget has no picture, so the preview must not go on showing Widget's.
    EXPECT_FALSE(preview()->hasImage());
    choose(s("Widget"));
    EXPECT_EQ(box("txtImage")->text(), s("w.png"));
    EXPECT_TRUE(preview()->hasImage());

    // A file outside the items folder is refused; cancelling changes nothing.
    answer = QDir(data).filePath(s("outside.png"));
    click(w, "btnSelectImage");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Invalid Picture"));
    // The refused choice leaves the earlier name in the box, so the item does not lose its
    // picture.
    EXPECT_EQ(box("txtImage")->text(), s("w.png"));
    answer.clear();
    click(w, "btnSelectImage");
    EXPECT_EQ(box("txtImage")->text(), s("w.png"));

    // The file gone: a save that leaves the name alone keeps the stored picture.
    ASSERT_TRUE(QFile::remove(QDir(items).filePath(s("w.png"))));
    messages.clear();
    box("txtBinLocation")->setText(s("C-3"));
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(stored(widget, "ImageBlob").isNull());

    // A typed name that names no picture of the folder is refused; nothing is written.
    const QString before = snapshot(widget);
    // The path leads to a picture that does exist, so a check for existence alone would let it
    // pass. Typed names have to meet the same rule as chosen ones.
    box("txtImage")->setText(s("../outside.png"));
    click(w, "btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Invalid Picture"));
    EXPECT_EQ(snapshot(widget), before);

    // Emptied: neither the name nor the picture stays.
    messages.clear();
    // Clearing the box is how a picture is removed: name and bytes go together, so no picture
    // stays behind without a name.
    box("txtImage")->clear();
    click(w, "btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(db::toText(stored(widget, "Image")), QString());
    EXPECT_TRUE(stored(widget, "ImageBlob").isNull());
}

// A name of the items folder whose file is no picture, or one too large to keep in the item's
// row, is refused before anything is read into the row.
TEST_P(ItemPictureTest, AFileThatIsNoPictureOrIsTooLargeIsRefused)
{
    {
        // The name ends like a picture but the content is text, so the check has to look into the
        // file. The inner block closes both files, so their content is on disk before the window
        // reads them.
        QFile notes(QDir(items).filePath(s("notes.png")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("just some words, no picture");
        QFile huge(QDir(items).filePath(s("huge.png")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // One megabyte above the limit of 16 that the message names. The file holds no picture
        // either, so the expected message also shows that the size is checked first.
        ASSERT_TRUE(huge.resize(qint64(17) * 1024 * 1024));  // sparse: no disk is used
    }
    choose(s("Widget"));
    const QString before = snapshot(widget);
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"notes.png", "The file \"notes.png\" in the items folder is not a picture this program can read."},
        {"huge.png", "The picture \"huge.png\" is larger than 16 MB, too large to keep with the item."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // The names are typed and not chosen, so it is the save that has to refuse them.
        box("txtImage")->setText(s(c.name));
        click(w, "btnSave");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, s(c.message));
        EXPECT_EQ(messages.last().title, s("Invalid Picture"));
        EXPECT_EQ(snapshot(widget), before);
    }
}

// Both suites need their own line. Although ItemPictureTest derives from ItemDetailsTest, it runs
// only the tests declared under its own name.
INSTANTIATE_DB_TEST(ItemDetailsTest);
INSTANTIATE_DB_TEST(ItemPictureTest);
