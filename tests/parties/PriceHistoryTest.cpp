// The customer price history window: its lists, the customer's rows, Add, Delete, edits and
// Save, driven through its controls on both engines.
#include "PartyWindowFixture.h"

#include "MainWindowScope.h"
#include "parties/frmCustomerPriceHistory.h"
#include "grid/FlexGrid.h"
#include "text/Numbers.h"
#include "support/NumberCases.h"
#include "support/TimeZone.h"

#include <QApplication>

using namespace partytest;

// Choosing a customer loads that customer's stored prices into the grid; Add, Delete and cell
// edits change the grid alone, and Save replaces the stored rows with what the grid holds. The
// tests therefore compare two views: gridRow() and column() for the window, stored() for the
// database. Seeding has to come before the window opens, because the two lists are filled at that
// time and not refreshed later.
class PriceHistoryTest : public PartyWindowFixture<parties::frmCustomerPriceHistory> {
protected:
    void seed() override
    {
        // The flags are variants so that they can be 1, 0 or NULL; an empty QVariant is stored as
        // NULL.
        const auto customer = [this](const char* name, const QVariant& retain, const QVariant& inactive) {
            return insert(s("Customer"), {{"Name", name}, {"RetainItemPrice", retain}, {"Inactive", inactive}});
        };
        // Only the first two customers meet both conditions, keeping prices and being active. The
        // other four each fail one of them, by the opposite value or by NULL, so a NULL flag
        // counts as failing in either column.
        customer("Keeper Co", 1, 0);
        customer("O'Brien Supply", 1, 0);
        customer("No Prices", 0, 0);
        customer("Null Prices", QVariant(), 0);
        customer("Gone Inactive", 1, 1);
        customer("Null Inactive", 1, QVariant());
        const auto item = [this](const char* name, const QVariant& warehouse, const QVariant& fob, const QVariant& inactive) {
            return insert(s("Item"), {{"Name", name}, {"Description", QString(s("%1 desc")).arg(QLatin1String(name))},
                                      {"WarehousePrice", warehouse}, {"FOBPrice", fob}, {"Inactive", inactive}});
        };
        bolt = item("Bolt", 1.5, 2.25, 0);
        // Differs from Bolt in case alone and has prices of its own, so a lookup that ignored case
        // would show the wrong ID or prices.
        smallBolt = item("bolt", 1.75, 2.5, 0);
        // The item's own prices differ from the 0.15 and 0.25 stored for Keeper Co below, so a
        // mix-up of the two sources is visible.
        nut = item("Nut", 0.1, 0.2, 0);
        bare = item("Bare Item", QVariant(), QVariant(), 0);
        item("Retired", 9, 9, 1);
        item("Null Flag", 9, 9, QVariant());
        const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
        // Nut is stored before Bolt, so a grid listing Bolt first proves sorting by name. The row
        // of Other Co is there to show that saving one customer leaves another's prices alone.
        price("Keeper Co", nut, 0.15, 0.25, when);
        price("Keeper Co", bolt, 1.4, 2.1, when);
        price("Other Co", bolt, 5, 6, when);
    }
    // Price rows refer to the customer by name and to the item by ID. The time is passed in, so a
    // test can tell a seeded row from one written by Save.
    void price(const char* customer, qint64 itemId, const QVariant& warehouse, const QVariant& fob, const QDateTime& when)
    {
        db::exec(conn(), s("INSERT INTO CustomerPriceHistory (Customer, ItemID, WarehousePrice, FOBPrice, Modified) "
                           "VALUES (?, ?, ?, ?, ?)"),
                 {QLatin1String(customer), itemId, warehouse, fob, when});
    }
    // The stored rows of a customer, by item ID: item ID, the two prices (NULL as "NULL").
    QList<QStringList> stored(const QString& customer) const
    {
        // Reads the database and not the window. Numbers are turned into plain text so that both
        // engines compare alike, 1,000 reading as "1000", and NULL gets a word of its own so that
        // it cannot pass for zero.
        QList<QStringList> rows;
        QSqlQuery q = db::exec(conn(), s("SELECT ItemID, WarehousePrice, FOBPrice FROM CustomerPriceHistory "
                                         "WHERE Customer = ? ORDER BY ItemID"),
                               {customer});
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 3; ++i)
                r << (q.value(i).isNull() ? s("NULL") : text::plainNumber(db::toNumber(q.value(i))));
            rows << r;
        }
        return rows;
    }
    grid::FlexGrid* grid() const { return control<grid::FlexGrid>("vsfgItems"); }
    // Gives the values the cells hold, not their money format: a price reads "0.15" here while the
    // grid displays "$.15".
    QStringList gridRow(int row) const
    {
        QStringList texts;
        for (int col = 0; col < grid()->Cols(); ++col)
            texts << grid()->TextMatrix(row, col);
        return texts;
    }
    // Starts at row 1 to pass over the header. A grid without rows gives an empty list.
    QStringList column(int col) const
    {
        QStringList texts;
        for (int row = 1; row < grid()->Rows(); ++row)
            texts << grid()->TextMatrix(row, col);
        return texts;
    }
    void chooseCustomer(const char* name) const { ASSERT_TRUE(list("cmbCustomer")->selectText(QLatin1String(name))); }
    // If the item cannot be selected, the assertion returns before the click, so Add is not
    // pressed with some earlier choice.
    void add(const char* item) const
    {
        ASSERT_TRUE(list("cmbItem")->selectText(QLatin1String(item)));
        click("btnAdd");
    }
    // An open cell editor is a line edit inside the grid's viewport; null means that no cell is
    // being edited.
    QLineEdit* editor() const { return grid()->viewport()->findChild<QLineEdit*>(); }
    // Edits a cell as the user does: F2, a text, Enter. Answers whether an editor opened.
    bool edit(int row, int col, const QString& text) const
    {
        // A closed editor waiting for its deferred deletion is still a child of the viewport.
        // Without this, editor() could find it and report a locked cell as editable.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last editor goes
        grid()->setRow(row);
        grid()->setCol(col);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_F2);
        // No editor after F2 is how a locked cell shows itself, so false is an expected answer in
        // some tests and not a failure.
        if (!editor())
            return false;
        editor()->setText(text);
        QTest::keyClick(editor(), Qt::Key_Return);
        // Lets queued work finish, so that the caller reads the cell after the entry has been
        // taken over.
        QCoreApplication::processEvents();
        return true;
    }

    qint64 bolt = 0, smallBolt = 0, nut = 0, bare = 0;
};

TEST_P(PriceHistoryTest, TheListsHoldOnlyPriceKeepingCustomersAndActiveItems)
{
    EXPECT_EQ(w->windowTitle(), s("Customer Price History"));
    EXPECT_EQ(entries("cmbCustomer"), (QStringList {"Keeper Co", "O'Brien Supply"}));
    EXPECT_EQ(entries("cmbItem"), (QStringList {"Bare Item", "Bolt", "bolt", "Nut"}));
    // Before a customer is chosen the grid has not even a header, unlike the one header row shown
    // for a customer without prices.
    EXPECT_EQ(grid()->Rows(), 0);
    EXPECT_EQ(grid()->Cols(), 0);
    EXPECT_EQ(w->subWindow()->pos(), QPoint(0, 0));
    EXPECT_EQ(w->subWindow()->size(), QSize(toolkit::twipsToPixelsX(8490), toolkit::twipsToPixelsY(6585)));

    // Filled once: a customer added later appears only in a newly opened window.
    insert(s("Customer"), {{"Name", "Late Co"}, {"RetainItemPrice", 1}, {"Inactive", 0}});
    chooseCustomer("Keeper Co");
    // Late Co meets both conditions, so its absence comes from the list not being read again.
    EXPECT_EQ(entries("cmbCustomer").size(), 2);
    EXPECT_TRUE(messages.empty());
}

TEST_P(PriceHistoryTest, ChoosingACustomerShowsItsRowsByItemName)
{
    chooseCustomer("Keeper Co");
    ASSERT_EQ(grid()->Rows(), 3);
    EXPECT_EQ(gridRow(0), (QStringList {"Item ID", "Name", "Description", "Cust. FOB Price", "Cust. Fact. Price",
                                        "FOB Price", "Fact. Price", "Last Modified"}));
    // Columns 3 and 4 hold the customer's WarehousePrice and FOBPrice, 1.4 and 2.1; columns 5 and
    // 6 hold the item's own, 1.5 and 2.25. Save, Add and the edit tests count on these positions.
    EXPECT_EQ(gridRow(1), (QStringList {QString::number(bolt), "Bolt", "Bolt desc", "1.4", "2.1", "1.5", "2.25",
                                        text::dateTimeText(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)))}));
    EXPECT_EQ(grid()->TextMatrix(2, 1), s("Nut"));
    EXPECT_EQ(grid()->DisplayText(2, 3), s("$.15")) << "money shown through the format, kept as the number";
    EXPECT_EQ(grid()->TextMatrix(2, 3), s("0.15"));
    for (int col = 0; col < 8; ++col) {
        const QColor back = grid()->CellBackColor(1, col);
        // Compares two truth values, so it fails both when a customer price lacks the shading and
        // when another column has it.
        EXPECT_EQ(back == QColor(238, 238, 238), col == 3 || col == 4) << col;
    }
    EXPECT_EQ(grid()->ColAlignment(1), Qt::AlignCenter);

    // A customer without rows: the header alone. Choosing another drops unsaved rows.
    add("Bare Item");
    chooseCustomer("O'Brien Supply");
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_EQ(grid()->Cols(), 8);
    chooseCustomer("Keeper Co");
    // Bare Item was in the grid but not saved. Coming back to the customer reads the stored rows
    // again, and it is gone.
    EXPECT_EQ(column(1), (QStringList {"Bolt", "Nut"}));
    EXPECT_TRUE(messages.empty());
}

TEST_P(PriceHistoryTest, AddStartsWithTheItemsOwnPricesAndRefusesAnItemAlreadyThere)
{
    click("btnAdd");  // no customer, no item: nothing happens
    EXPECT_EQ(grid()->Rows(), 0);
    chooseCustomer("Keeper Co");
    click("btnAdd");  // no item chosen
    EXPECT_EQ(grid()->Rows(), 3);

    // The grid shows the time to the second: the reading before, from the start of its second.
    const QDateTime now = QDateTime::currentDateTime();
    // For example, 10:15:30.480 becomes 10:15:30.000. The grid's 10:15:30 would otherwise lie
    // before the start of the interval.
    const QDateTime before = now.addMSecs(-now.time().msec());
    add("bolt");
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(grid()->Rows(), 4) << "a name differing only in case is another item";
    const QStringList added = gridRow(3);
    // A new row starts with the item's prices in the customer's columns as well, so 1.75 and 2.5
    // appear twice. It is put at the end, at row 3, and not in its place by name.
    EXPECT_EQ(added.mid(0, 7), (QStringList {QString::number(smallBolt), "bolt", "bolt desc", "1.75", "2.5", "1.75", "2.5"}));
    const std::optional<QDateTime> when = text::readDateTime(added[7]);
    ASSERT_TRUE(when);
    EXPECT_TRUE(testsupport::clockShowedBetween(*when, before, after));
    EXPECT_EQ(grid()->CellBackColor(3, 4), QColor(238, 238, 238));
    // The item list is reset for the next entry, while the customer stays chosen because the grid
    // belongs to that customer.
    EXPECT_EQ(list("cmbItem")->ListIndex(), -1);
    EXPECT_EQ(list("cmbCustomer")->Text(), s("Keeper Co"));

    add("Bolt");
    testsupport::expectOneMessage(messages, s("Item already exists in grid, please modify existing entry."),
                                  s("Item Already Exists"), toolkit::Icon::None);
    EXPECT_EQ(grid()->Rows(), 4);

    // An item renamed since the list was filled is no longer found: nothing is added.
    messages.clear();
    db::exec(conn(), s("UPDATE Item SET Name = ? WHERE ID = ?"), {s("Nut 2"), nut});
    // This customer has no rows, so the refusal of an item already in the grid cannot be what
    // keeps Nut out. The list still offers the old name, and the one row left is the header.
    chooseCustomer("O'Brien Supply");
    add("Nut");
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_P(PriceHistoryTest, OnlyTheCustomersPricesEditAndANonNumberBecomesZero)
{
    chooseCustomer("Keeper Co");
    // These are the columns besides the two customer prices, and F2 must open no editor in any of
    // them.
    for (int col : {0, 1, 2, 5, 6, 7})
        EXPECT_FALSE(edit(1, col, s("x"))) << col;
    EXPECT_EQ(gridRow(1)[1], s("Bolt"));
    ASSERT_TRUE(edit(1, 3, s("abc")));
    EXPECT_EQ(grid()->TextMatrix(1, 3), s("0"));
    ASSERT_TRUE(edit(1, 4, s("3.75")));
    EXPECT_EQ(grid()->TextMatrix(1, 4), s("3.75"));
    EXPECT_EQ(grid()->DisplayText(1, 4), s("$3.75"));
    // Read as every number box is.
    for (const char* typed : {"2,5", "$5", "(5)", "1,000", "-12,345.5"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(edit(1, 3, s(typed)));
        EXPECT_EQ(grid()->TextMatrix(1, 3), testsupport::typedReading(s(typed)) ? s(typed) : s("0"));
    }
}

// A price beyond what the price columns hold is refused with the item and the box named, and
// the stored rows stay.
TEST_P(PriceHistoryTest, APriceTheColumnCannotHoldIsRefusedByName)
{
    chooseCustomer("Keeper Co");
    const QList<QStringList> before = stored(s("Keeper Co"));
    // The cell accepts the number; the range is checked on Save. The limit allows 15 digits before
    // the decimal point, and this has more.
    ASSERT_TRUE(edit(1, 4, s("9999999999999999999")));
    click("btnSave");
    testsupport::expectOneMessage(
        messages, s("Bolt: Cust. Fact. Price is out of range: it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999."),
        s("Invalid Entry"), toolkit::Icon::Exclamation);
    EXPECT_EQ(stored(s("Keeper Co")), before);
    messages.clear();
    // The refused save left the grid as it was, so row 1 is still Bolt and can be corrected and
    // saved without choosing the customer again.
    ASSERT_TRUE(edit(1, 4, s("1,000")));
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    // stored() sorts by item ID and Bolt was the first item inserted, so first() is Bolt and at(2)
    // its FOBPrice.
    EXPECT_EQ(stored(s("Keeper Co")).first().at(2), s("1000"));
}

TEST_P(PriceHistoryTest, DeleteAsksAndTakesOnlyTheGridRow)
{
    chooseCustomer("Keeper Co");
    // Row 0 is the header, which counts as no selection.
    grid()->setRow(0);
    click("btnDelete");
    testsupport::expectOneMessage(messages, s("No Item selected."), s("No Row Selected"), toolkit::Icon::None);

    messages.clear();
    grid()->setRow(1);
    messages.answerNext(toolkit::Answer::No);
    click("btnDelete");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("Are you sure you want to delete the selected Item?"));
    EXPECT_EQ(messages.last().title, s("Delete Confirmation"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
    // The header and both items are still there after No.
    EXPECT_EQ(grid()->Rows(), 3);

    grid()->setRow(1);
    // No answer is queued this time, and the recorder's own answer lets the deletion go ahead.
    click("btnDelete");
    EXPECT_EQ(column(1), QStringList {s("Nut")});
    EXPECT_EQ(stored(s("Keeper Co")).size(), 2) << "the database changes only on Save";
}

TEST_P(PriceHistoryTest, SaveReplacesOnlyThisCustomersRows)
{
    chooseCustomer("Keeper Co");
    add("Bare Item");   // no prices of its own: stored as NULL
    add("bolt");
    // Added rows go to the end, so row 1 is still Bolt. The edit has to come before the sort,
    // which moves the rows.
    ASSERT_TRUE(edit(1, 3, s("1,234.5")));  // Bolt
    // Puts the grid in another order than the one it was loaded in, so the save must take each
    // row's item and prices together, whatever its position.
    grid()->Sort(2, Qt::DescendingOrder);
    const QDateTime before = QDateTime::currentDateTime();
    click("btnSave");
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(messages.empty());

    const QList<QStringList> expected = {{QString::number(bolt), "1234.5", "2.1"},
                                         {QString::number(smallBolt), "1.75", "2.5"},
                                         {QString::number(nut), "0.15", "0.25"},
                                         {QString::number(bare), "NULL", "NULL"}};
    QList<QStringList> sortedExpected = expected;
    // Matches the order stored() uses. The IDs are compared as numbers because as text "10" would
    // come before "9".
    std::sort(sortedExpected.begin(), sortedExpected.end(),
              [](const QStringList& a, const QStringList& b) { return a[0].toLongLong() < b[0].toLongLong(); });
    EXPECT_EQ(stored(s("Keeper Co")), sortedExpected);
    EXPECT_EQ(stored(s("Other Co")), (QList<QStringList> {{QString::number(bolt), "5", "6"}}));
    const QVariant modified = db::scalar(conn(), s("SELECT COUNT(DISTINCT Modified) FROM CustomerPriceHistory WHERE Customer = ?"),
                                         {s("Keeper Co")});
    EXPECT_EQ(db::toId(modified), 1) << "one time for the whole save";
    // Even the oldest time lies within the save, so the untouched Nut row was rewritten too and
    // lost its seeded time of 2024.
    EXPECT_TRUE(testsupport::clockShowedBetween(
        db::toDateTime(db::scalar(conn(), s("SELECT MIN(Modified) FROM CustomerPriceHistory WHERE Customer = ?"),
                                  {s("Keeper Co")})),
        before, after));

    // The window is reset; choosing the customer again lists the rows by item name.
    EXPECT_EQ(list("cmbCustomer")->ListIndex(), -1);
    EXPECT_EQ(list("cmbItem")->ListIndex(), -1);
    EXPECT_EQ(grid()->Rows(), 0);
    EXPECT_EQ(grid()->Cols(), 0);
    chooseCustomer("Keeper Co");
    EXPECT_EQ(column(1), (QStringList {"Bare Item", "Bolt", "bolt", "Nut"}));
    // Bare Item comes first by name, and its NULL price is shown as an empty cell, not as 0.
    EXPECT_EQ(grid()->TextMatrix(1, 3), QString());
}

TEST_P(PriceHistoryTest, ARowWhoseItemWasDeletedSurvivesASave)
{
    db::exec(conn(), s("DELETE FROM Item WHERE ID = ?"), {nut});
    chooseCustomer("Keeper Co");
    ASSERT_EQ(grid()->Rows(), 3);
    // The row must still be loaded although no item matches it. With an empty name it sorts ahead
    // of Bolt and so stands at row 1.
    EXPECT_EQ(gridRow(1).mid(0, 5), (QStringList {QString::number(nut), "", "", "0.15", "0.25"}))
        << "its item ID stays; the item's values are empty";
    click("btnSave");
    // Save must rely on the item ID kept in the grid. Looking the item up by name or joining to
    // Item would lose this row.
    EXPECT_EQ(stored(s("Keeper Co")), (QList<QStringList> {{QString::number(bolt), "1.4", "2.1"},
                                                           {QString::number(nut), "0.15", "0.25"}}));
}

TEST_P(PriceHistoryTest, ACustomerWithAnApostropheIsReadAndSaved)
{
    chooseCustomer("O'Brien Supply");
    add("Nut");
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    // This customer had no prices, so the stored ones are Nut's own.
    EXPECT_EQ(stored(s("O'Brien Supply")), (QList<QStringList> {{QString::number(nut), "0.1", "0.2"}}));
    // The save reset the window, so choosing the customer again reads the rows back from the
    // database, which passes the apostrophe through a query once more.
    chooseCustomer("O'Brien Supply");
    EXPECT_EQ(column(1), QStringList {s("Nut")});
}

TEST_P(PriceHistoryTest, RefusedAndFailedSavesKeepTheStoredRows)
{
    const QList<QStringList> keeper = stored(s("Keeper Co"));

    // No customer, or no rows.
    click("btnSave");
    testsupport::expectOneMessage(messages, s("Customr Name and one or more items are required."),
                                  s("Required Fields"), toolkit::Icon::None);
    chooseCustomer("Keeper Co");
    // Row 1 is deleted twice because the second item moves up when the first goes. That leaves a
    // chosen customer with just the header.
    for (int i = 0; i < 2; ++i) {
        grid()->setRow(1);
        click("btnDelete");
    }
    // Drops the two delete questions, so that the next check sees the refusal alone.
    messages.clear();
    click("btnSave");
    testsupport::expectOneMessage(messages, s("Customr Name and one or more items are required."),
                                  s("Required Fields"), toolkit::Icon::None);
    EXPECT_EQ(stored(s("Keeper Co")), keeper);

    // No permission: nothing is asked of the database.
    chooseCustomer("Keeper Co");
    // Customer Entry is not the permission this window asks for; Item Entry, granted below, is.
    signInUserWith({s("Customer Entry")});
    messages.clear();
    click("btnSave");
    testsupport::expectOneMessage(messages, s("You do not have permission to save this record."),
                                  s("Invalid Permission"), toolkit::Icon::Exclamation);
    // Takes effect without signing in again, so the permission is looked up at the time of the
    // save.
    grant(clerk, s("Item Entry"));
    messages.clear();
    click("btnSave");
    EXPECT_TRUE(messages.empty()) << "granted, the same save goes through";
    // The save went through and wrote the same items and prices back, so the stored list matches
    // the one from the start.
    EXPECT_EQ(stored(s("Keeper Co")), keeper);
}

TEST_P(PriceHistoryTest, AnInsertFailingMidwayKeepsTheOldRows)
{
    // A table that refuses one price, so that the save fails after its delete and first rows.
    db::exec(conn(), s("DROP TABLE CustomerPriceHistory"));
    // The CHECK lets NULL through, so a row without a price is accepted and 13.13 alone makes an
    // insert fail.
    db::exec(conn(), s("CREATE TABLE CustomerPriceHistory (Customer VARCHAR(50), ItemID INTEGER, "
                       "WarehousePrice NUMERIC(19,4) CHECK (WarehousePrice IS NULL OR WarehousePrice <> 13.13), "
                       "FOBPrice NUMERIC(19,4), Modified TIMESTAMP)"));
    price("Keeper Co", nut, 0.15, 0.25, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    chooseCustomer("Keeper Co");
    add("Bolt");
    add("Bare Item");
    // The last row is Bare Item, added after Nut and Bolt, so rows that the table accepts stand
    // before the one it refuses.
    ASSERT_TRUE(edit(grid()->Rows() - 1, 3, s("13.13")));
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Error"));
    // The old row is back and Bolt is not stored, so the delete and the inserts have to be one
    // transaction.
    EXPECT_EQ(stored(s("Keeper Co")), (QList<QStringList> {{QString::number(nut), "0.15", "0.25"}}));
    // The header, Nut, Bolt and Bare Item: the user can correct the price and save again.
    EXPECT_EQ(grid()->Rows(), 4) << "the window keeps the rows";
}

TEST_P(PriceHistoryTest, TheMainWindowCommandOpensOneWindowWithoutACheck)
{
    // Creating the scope closes the window that SetUp opened, so w must not be used in this test.
    MainWindowScope main;
    signInUserWith({});
    main->CustomerPriceHistory_Click();
    auto* opened = toolkit::findWindow<parties::frmCustomerPriceHistory>();
    ASSERT_TRUE(opened);
    // The window must open in the area of this main window, which the scope has put in place of
    // the plain test area.
    EXPECT_EQ(opened->subWindow()->mdiArea(), main->mdiArea());
    main->CustomerPriceHistory_Click();
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerPriceHistory>(), opened);
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_DB_TEST(PriceHistoryTest);
