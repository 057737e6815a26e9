// The order window through its controls: opening and lists, the customer pick and the
// customer window's hand-back, the money boxes, the line editor and the totals.
#include "OrderFixture.h"

#include "parties/frmCustomerEntry.h"
#include "app/MDI.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>

using namespace ordertest;

// Drives the order entry window the way a user does: a test prepares rows or a sign-in, opens the
// window, works its controls by name, and then compares control texts, grid rows, recorded
// messages and sometimes the Orders table. The fixture keeps the open window in w and the messages
// in a shared recorder, so a test that closes and reopens the window has to renew w, and one that
// expects a single message clears the recorder first. Questions are answered ahead of the click
// that raises them. OrderHandBackTest adds the hook through which the customer window returns a
// new customer to the order.
class OrderEntryTest : public OrderFixture {};

TEST_P(OrderEntryTest, OpeningShowsANewOrderWithTheActiveRecordsListed)
{
    openOrderWindow();
    EXPECT_EQ(w->windowTitle(), s("Order Entry"));
    auto* tabs = control<QTabWidget>("tbsInfo");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), s("Order Information"));
    EXPECT_EQ(tabs->tabText(3), s("Notes"));

    EXPECT_EQ(entries("cmbCustomer"), (QStringList {"(Add New Customer)", "Alpha Inc", "Beta Co"}))
        << "inactive and NULL-inactive customers are left out";
    // The add-new entry has no numeric record behind it, so it is known by the ID text "NEW". It
    // takes index 0 and moves the first real customer to index 1.
    EXPECT_EQ(list("cmbCustomer")->IdTextAt(0), s("NEW"));
    EXPECT_EQ(list("cmbCustomer")->IdAt(1), alpha);
    EXPECT_EQ(entries("cmbItem"), (QStringList {"Chair", "Desk"}));
    EXPECT_EQ(list("cmbItem")->IdAt(1), desk);
    EXPECT_EQ(entries("cmbStatusLineItem"), (QStringList {"Cutting", "Done", "Entered"}));
    EXPECT_EQ(entries("cmbSalesRep"), (QStringList {"Amy Rep", "Zed Rep"}));
    EXPECT_EQ(entries("cmbShipMethod"), (QStringList {"Freight Line", "UPS"}));
    EXPECT_EQ(entries("cmbBillState"), (QStringList {"CA", "NY", "TX"}));
    EXPECT_EQ(entries("cmbShipState"), entries("cmbBillState"));
    EXPECT_EQ(entries("cmbTerms"), (QStringList {"COD", "Net 30"}));

    // A ListIndex of -1 means that nothing is chosen. A new order must not start with the first
    // customer or the first line status already picked.
    EXPECT_EQ(list("cmbCustomer")->ListIndex(), -1);
    EXPECT_EQ(list("cmbStatusLineItem")->ListIndex(), -1);
    EXPECT_EQ(label("lblID")->text(), QString());
    EXPECT_EQ(label("lblStatus")->text(), QString());
    EXPECT_EQ(picker("dtOrderDate")->date(), QDate::currentDate());
    for (const char* name : {"txtMisc", "txtFreight", "txtTax", "lblTotal", "txtQty", "txtShipped"})
        EXPECT_EQ(box(name)->text(), s("0")) << name;
    EXPECT_EQ(box("txtTaxPercent")->text(), QString());
    EXPECT_EQ(box("lblSubTotal")->text(), QString());
    EXPECT_FALSE(tick("chkTaxable")->isChecked());
    // Rows() counts the heading row, so a grid without lines has 1 row, and a line's number is the
    // same as its row index.
    EXPECT_EQ(grid()->Rows(), 1);
    // These ten headings are columns 0 to 9. Column 10 has no heading here because it carries the
    // hidden item ID, which other tests read with TextMatrix(row, 10).
    EXPECT_EQ(gridRow(0), (QStringList {"#", "Item", "Description", "Qty", "Shipped", "Price Each", "Price Ext.",
                                        "Status", "PO Number", "Job Number"}));
    for (const char* name : {"lblSubTotal", "txtTax", "lblTotal", "lblPriceExt", "txtShipped"})
        EXPECT_FALSE(box(name)->isEnabled()) << name;
    // isVisibleTo(w) asks whether the button would show once w is shown, so the answer depends on
    // the button's own hidden state and not on whether the window is on screen.
    EXPECT_FALSE(control<QPushButton>("btnVoid")->isVisibleTo(w));
    EXPECT_EQ(control<QPushButton>("btnVoid")->text(), s("Void Order"));
    // "Entered:" above "Edited:" inside the order items frame.
    auto* frame = control<QWidget>("fraOrderItems");
    EXPECT_TRUE(frame->isAncestorOf(label("lblEntered")));
    EXPECT_TRUE(frame->isAncestorOf(label("lblEdited")));
    // Geometry is measured within a widget's parent, so this comparison means something only while
    // both labels sit directly in the same parent.
    EXPECT_GT(label("lblEdited")->geometry().top(), label("lblEntered")->geometry().bottom());
    EXPECT_TRUE(messages.empty());
}

// The line editor's item list shows an item name of 50 characters whole.
TEST_P(OrderEntryTest, TheItemListShowsAFiftyCharacterNameWhole)
{
    const QString name = s("Executive Mahogany Desk With Hutch And File Drawer");
    // Guards the premise of the test: if the name is edited and gets shorter, the width check
    // below would prove less than it claims.
    ASSERT_EQ(name.size(), 50);
    // The item is stored before the window opens so that the list filled on opening already holds
    // it.
    insert(s("Item"), {{"Name", name}, {"Inactive", 0}});
    openOrderWindow();
    toolkit::IdCombo* items = list("cmbItem");
    ASSERT_TRUE(items->selectText(name));
    // The combo's full width includes the arrow and the frame, so the style is asked for the edit
    // field alone. The option has to carry the widget's rectangle, state and editable flag,
    // because the style works out the field from these.
    QStyleOptionComboBox option;
    option.initFrom(items);
    option.editable = items->isEditable();
    option.currentText = items->currentText();
    const QRect field = items->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, items);
    EXPECT_GE(field.width(), items->fontMetrics().horizontalAdvance(name))
        << "the list is " << items->width() << " pixels wide";
}

TEST_P(OrderEntryTest, WithoutCustomerEntryThereIsNoAddNewEntry)
{
    // The sign-in comes before the window opens, since the rights of the signed-in user decide
    // whether the list gets its add-new entry. Without that entry the real customers start at
    // index 0.
    signIn(clerk, s("carl"));
    openOrderWindow();
    EXPECT_EQ(entries("cmbCustomer"), (QStringList {"Alpha Inc", "Beta Co"}));
    EXPECT_EQ(list("cmbCustomer")->IndexOfIdText(s("NEW")), -1);
    EXPECT_TRUE(messages.empty());
}

// Runs the same command twice for one signed-in user. Without the right it gives the message and
// opens nothing; after the grant it opens the window, with no new sign-in between, so the right is
// looked up at the time of the command.
TEST_P(OrderEntryTest, TheMenuCommandAsksForOrderEntry)
{
    auto* main = new app::MDI;
    signIn(clerk, s("carl"));
    main->OrderEntry_Click();
    testsupport::expectOneMessage(messages, s("You do not have permission to view this screen."),
                                  s("Invalid Permission"), toolkit::Icon::Exclamation);
    EXPECT_EQ(toolkit::findWindow<sales::frmOrderEntry>(), nullptr);
    grant(clerk, s("Order Entry"));
    main->OrderEntry_Click();
    EXPECT_NE(toolkit::findWindow<sales::frmOrderEntry>(), nullptr);
    // The order matters: the child windows go first, then the main window, and then the toolkit's
    // global MDI area is cleared so that a later test cannot reach a deleted one. The hand-back
    // hook is static as well and would otherwise outlive this test.
    toolkit::closeAllWindows();
    delete main;
    toolkit::setMdiArea(nullptr);
    parties::frmCustomerEntry::setOrderHandBack({});
}

TEST_P(OrderEntryTest, ACustomerPickCopiesTheCustomerIntoTheHeader)
{
    openOrderWindow();
    // These three values are set before the pick to show that it starts the header afresh: the
    // order number and memo must come out empty and the date must return to today.
    box("txtOrderNumber")->setText(s("PO-1"));
    box("txtMemo")->setText(s("memo"));
    picker("dtOrderDate")->setDate(QDate(2020, 1, 1));
    chooseCustomer(s("Alpha Inc"));
    // Most pairs are the customer's own fields. The last three are different: the order number and
    // memo typed above must be gone, and the tax percent is held as a fraction, 0.0825 for 8.25 %.
    const QList<QPair<const char*, const char*>> texts = {
        {"txtBillTo", "Alpha Inc"},         {"txtBillAddress1", "1 Main St"},     {"txtBillAddress2", "Suite 2"},
        {"txtBillCity", "Albany"},          {"txtBillZip", "12207"},              {"txtBillContact", "Ann Able"},
        {"txtBillPhone1", "5185550101"},    {"txtBillPhone2", "5185550102"},      {"txtBillCell", "5185550103"},
        {"txtBillFax", "5185550104"},       {"txtBillEmail", "ann@alpha.test"},   {"txtShipTo", "Alpha Dock"},
        {"txtShipAddress1", "9 Pier Rd"},   {"txtShipAddress2", "Gate 4"},        {"txtShipCity", "Oakland"},
        {"txtShipZip", "94607"},            {"txtShipContact", "Dan Dock"},       {"txtShipPhone1", "5105550201"},
        {"txtShipPhone2", "5105550202"},    {"txtShipCell", "5105550203"},        {"txtShipFax", "5105550204"},
        {"txtShipEmail", "dock@alpha.test"}, {"txtOrderNumber", ""},              {"txtMemo", ""},
        {"txtTaxPercent", "0.0825"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(box(name)->text(), QString::fromUtf8(text)) << name;
    EXPECT_EQ(list("cmbBillState")->Text(), s("NY"));
    EXPECT_EQ(list("cmbShipState")->Text(), s("CA"));
    EXPECT_EQ(list("cmbTerms")->Text(), s("Net 30"));
    EXPECT_EQ(list("cmbSalesRep")->Text(), s("Zed Rep"));
    EXPECT_TRUE(tick("chkTaxable")->isChecked());
    EXPECT_EQ(picker("dtOrderDate")->date(), QDate::currentDate());

    // A customer with a sales rep of 0 and no ship state: those lists show no choice.
    chooseCustomer(s("Beta Co"));
    EXPECT_EQ(list("cmbSalesRep")->ListIndex(), -1);
    EXPECT_EQ(list("cmbShipState")->ListIndex(), -1);
    EXPECT_EQ(list("cmbBillState")->Text(), s("TX"));
    EXPECT_EQ(list("cmbTerms")->Text(), s("COD"));
    EXPECT_FALSE(tick("chkTaxable")->isChecked());
    EXPECT_EQ(box("txtShipTo")->text(), QString());
    EXPECT_TRUE(messages.empty());
}

TEST_P(OrderEntryTest, ASecondPickKeepsFreightAndRecalculatesTheTotals)
{
    openOrderWindow();
    chooseCustomer(s("Beta Co"));
    insertLine(s("Chair"), s("2"), s("50"));
    box("txtFreight")->setText(s("25"));
    box("txtMisc")->setText(s("10"));
    // Setting the text from code does not leave the box as a user would, so the totals are asked
    // for directly: 2 x 50 = 100, plus freight 25 and misc 10, gives 135 for an untaxed customer.
    w->UpdateTotals();
    ASSERT_EQ(box("lblTotal")->text(), s("135"));

    chooseCustomer(s("Alpha Inc"));  // taxable at 8.25 %
    // Freight survives the pick while misc goes back to 0. The tax is taken on the lines alone:
    // 100 x 0.0825 = 8.25, and 100 + 25 + 8.25 = 133.25. Taxing the freight as well would give a
    // different total.
    EXPECT_EQ(box("txtFreight")->text(), s("25"));
    EXPECT_EQ(box("txtMisc")->text(), s("0"));
    EXPECT_EQ(box("lblSubTotal")->text(), s("100"));
    EXPECT_EQ(box("txtTax")->text(), s("8.25"));
    EXPECT_EQ(box("lblTotal")->text(), s("133.25"));
    EXPECT_EQ(grid()->Rows(), 2) << "the lines stay";
}

TEST_P(OrderEntryTest, ACustomerDeletedAtAnotherWorkstationIsNamedAndNeverSaved)
{
    openOrderWindow();
    fillHeader(s("Beta Co"));
    insertLine(s("Chair"), s("2"), s("10"));
    ASSERT_EQ(box("lblSubTotal")->text(), s("20"));

    // Picked after another workstation deleted it: said so, the lines' totals kept.
    db::exec(otherWorkstation(), s("DELETE FROM Customer WHERE ID = ?"), {alpha});
    messages.clear();
    chooseCustomer(s("Alpha Inc"));
    // Lets work queued by the pick run before the message count and the state of the list are
    // checked.
    QCoreApplication::processEvents();
    testsupport::expectOneMessage(messages,
                                  s("This customer has been deleted at another workstation. Choose another customer."),
                                  s("Customer Not Found"), toolkit::Icon::Exclamation);
    EXPECT_EQ(list("cmbCustomer")->ListIndex(), -1);
    EXPECT_FALSE(entries("cmbCustomer").contains(s("Alpha Inc")));
    EXPECT_EQ(box("lblSubTotal")->text(), s("20"));
    EXPECT_EQ(box("lblTotal")->text(), s("20"));

    // Chosen before another workstation deleted it: the save refuses the order.
    fillHeader(s("Beta Co"));
    db::exec(otherWorkstation(), s("DELETE FROM Customer WHERE ID = ?"), {beta});
    messages.clear();
    click("btnSave");
    testsupport::expectOneMessage(messages,
                                  s("The customer of this order has been deleted at another workstation, so nothing was "
                                    "saved."),
                                  s("Customer Not Found"), toolkit::Icon::Exclamation);
    // A refused save leaves the order as it was: no ID has been given out and the line is still in
    // the grid, so the user can choose another customer and go on.
    EXPECT_EQ(label("lblID")->text(), QString());
    EXPECT_EQ(grid()->Rows(), 2);
    EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM Orders"))), 0);
}

TEST_P(OrderEntryTest, AMoneyBoxLeftWithLettersIsPutBackToZero)
{
    openOrderWindow();
    const struct {
        const char* box;
        const char* title;
        // The percent box gets 0.3 because it takes a fraction: a value such as 3 would be numeric
        // but out of range, and would raise a second message.
        const char* number;  // taken when the box is left again
    } cases[] = {{"txtFreight", "Invalid Freight", "3"}, {"txtMisc", "Invalid Miscellaneous", "3"},
                 {"txtTaxPercent", "Invalid Tax Percent", "0.3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        messages.clear();
        QLineEdit* money = box(c.box);
        // The check hangs on the box losing the focus, so the test moves the real focus and lets
        // the events run; setting the text alone would not trigger it.
        money->setFocus();
        QApplication::processEvents();
        money->setText(s("abc"));
        box("txtOrderNumber")->setFocus();
        QApplication::processEvents();
        testsupport::expectOneMessage(messages, s("You must enter a numeric value."), QString::fromUtf8(c.title),
                                      toolkit::Icon::None);
        EXPECT_EQ(money->text(), s("0.00"));
        EXPECT_EQ(QApplication::focusWidget(), money) << "the focus goes back to the box";
        // Left again with a number: no message, the totals follow.
        money->setText(QString::fromUtf8(c.number));
        box("txtOrderNumber")->setFocus();
        QApplication::processEvents();
        // The recorder was not cleared after the first message, so a count of 1 means that leaving
        // with a valid number added none.
        EXPECT_EQ(messages.count(), 1);
    }
    EXPECT_EQ(box("lblTotal")->text(), s("6")) << "freight 3 + misc 3, untaxed";
    // The box keeps the fraction and formats it only for display: 0.3 is shown as "30.00%".
    EXPECT_EQ(control<toolkit::FormattedEdit>("txtTaxPercent")->shownText(), s("30.00%"));
}

// A tax percent the company's rate cannot take is told once for each time the user acts: on
// leaving the box, and on Save, whose click leaves the box too and tells no more than once; the
// save writes nothing and puts the focus back in the box.
TEST_P(OrderEntryTest, ATaxPercentOutOfRangeIsToldOnce)
{
    openOrderWindow();
    fillHeader();
    insertLine(s("Chair"), s("1"), s("10"));
    tick("chkTaxable")->setChecked(true);
    QLineEdit* percent = box("txtTaxPercent");
    // The first round types 1.5 and clicks Save with the focus still in the box, so leaving and
    // saving happen in one action. The second types 2 and leaves the box first, which makes two
    // separate actions with one message each.
    for (const auto& [how, typed] : {std::pair {"Save", "1.5"}, std::pair {"Tab, then Save", "2"}}) {
        SCOPED_TRACE(how);
        messages.clear();
        percent->setFocus();
        QApplication::processEvents();
        percent->setText(QLatin1String(typed));
        // The names are compared as QLatin1String because comparing the bare char pointers would
        // test addresses and not characters.
        if (QLatin1String(how) != QLatin1String("Save")) {
            box("txtOrderNumber")->setFocus();
            QApplication::processEvents();
            ASSERT_EQ(messages.count(), 1);
            // The refusal puts the focus back, so the Save click that follows leaves the box a
            // second time. Both the leave and the save could then speak, and still only one
            // message may come.
            EXPECT_EQ(QApplication::focusWidget(), percent);
            messages.clear();
        }
        click("btnSave");
        QApplication::processEvents();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().text.startsWith(s("Tax % is out of range"))) << messages.last().text.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), percent);
        EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM Orders"))), 0);
    }
}

// A save refused for its tax percent always says why. The message told on leaving the box is
// not repeated by the Save click that left it; a Save pressed afterwards, with the same wrong
// percent, is told again: a refused save that says nothing looks like a save, as no message
// confirms one.
TEST_P(OrderEntryTest, ASaveRefusedForItsTaxPercentSaysWhyEachTime)
{
    openOrderWindow();
    fillHeader();
    insertLine(s("Chair"), s("1"), s("10"));
    tick("chkTaxable")->setChecked(true);
    QLineEdit* percent = box("txtTaxPercent");
    percent->setFocus();
    QApplication::processEvents();
    // The typed percent sign does not make the entry a non-numeric one: the box answers with the
    // range message, not with the one for letters.
    percent->setText(s("150%"));
    box("txtOrderNumber")->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(messages.count(), 1) << "told on leaving the box";
    // Nothing is retyped between the two presses, so the second Save meets the same percent that
    // has already been reported twice and must still explain itself.
    for (const char* press : {"the first Save", "a second Save"}) {
        SCOPED_TRACE(press);
        messages.clear();
        click("btnSave");
        QApplication::processEvents();
        EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM Orders"))), 0) << "nothing saved";
        ASSERT_EQ(messages.count(), 1) << "a refused save says why";
        EXPECT_TRUE(messages.last().text.startsWith(s("Tax % is out of range"))) << messages.last().text.toStdString();
    }
}

// ---- The customer window's hand-back ----

class OrderHandBackTest : public OrderEntryTest {
protected:
    // A skip inside the base SetUp only returns from that function, so it has to be checked here
    // before going on. The hook is installed last, once the base fixture is ready.
    void SetUp() override
    {
        OrderEntryTest::SetUp();
        if (IsSkipped())
            return;
        sales::installOrderHandBack();
    }
    // GoogleTest calls TearDown after a skipped SetUp too, so this must also work when no hook was
    // installed; setting an empty one does. The hook is removed before the base class takes its
    // own setup down.
    void TearDown() override
    {
        parties::frmCustomerEntry::setOrderHandBack({});
        OrderEntryTest::TearDown();
    }
    // In the open customer window: fills name and terms, ticks Inactive as asked, saves.
    void saveNewCustomer(const QString& name, bool inactive)
    {
        auto* customer = toolkit::findWindow<parties::frmCustomerEntry>();
        // A fatal assertion in a helper leaves only the helper. The calling test carries on and
        // then fails at its own checks.
        ASSERT_TRUE(customer);
        customer->findChild<QLineEdit*>(s("txtName"))->setText(name);
        customer->findChild<QLineEdit*>(s("txtCity"))->setText(s("Newtown"));
        customer->findChild<toolkit::IdCombo*>(s("cmbTerms"))->selectText(s("COD"));
        customer->findChild<QCheckBox*>(s("chkInactive"))->setChecked(inactive);
        QTest::mouseClick(customer->findChild<QPushButton*>(s("btnSave")), Qt::LeftButton);
        // No event loop is running that would carry out a deferred delete, so it is forced here.
        // Callers can then check that findWindow no longer finds the customer window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(OrderHandBackTest, ANewCustomerSavedComesBackChosen)
{
    openOrderWindow();
    // Choosing entry 0 acts as a command: it clears the header, raises g_AddingCustomerFromOrder
    // and opens the customer window. The flag stays up until that window is saved or closed.
    list("cmbCustomer")->setListIndex(0);
    EXPECT_TRUE(MainMod::g_AddingCustomerFromOrder);
    ASSERT_TRUE(toolkit::findWindow<parties::frmCustomerEntry>());
    EXPECT_EQ(box("txtTaxPercent")->text(), s("0.0825")) << "the header was cleared";

    saveNewCustomer(s("Gamma LLC"), false);
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerEntry>(), nullptr);
    EXPECT_FALSE(MainMod::g_AddingCustomerFromOrder);
    // The new customer was not in the list when the window opened, so the hand-back has to bring
    // it into the list as well as choose it. The choice then fills the header like a pick by hand,
    // hence the city and the terms.
    EXPECT_EQ(list("cmbCustomer")->Text(), s("Gamma LLC"));
    EXPECT_EQ(box("txtBillTo")->text(), s("Gamma LLC"));
    EXPECT_EQ(box("txtBillCity")->text(), s("Newtown"));
    EXPECT_EQ(list("cmbTerms")->Text(), s("COD"));
    EXPECT_TRUE(messages.empty());
}

TEST_P(OrderHandBackTest, TheOrderWindowClosedMeanwhileOpensAgainWithTheCustomer)
{
    openOrderWindow();
    list("cmbCustomer")->setListIndex(0);
    w->Unload();
    // The closed window has to be really gone before the save, so that the hand-back finds no
    // order window and must open one itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(toolkit::findWindow<sales::frmOrderEntry>(), nullptr);

    saveNewCustomer(s("Gamma LLC"), false);
    // w still points to the deleted window here. It is set to the newly opened one before the
    // control helpers are used again.
    w = toolkit::findWindow<sales::frmOrderEntry>();
    ASSERT_TRUE(w);
    EXPECT_EQ(list("cmbCustomer")->Text(), s("Gamma LLC"));
    EXPECT_EQ(box("txtBillCity")->text(), s("Newtown"));
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerEntry>(), nullptr);
    EXPECT_FALSE(MainMod::g_AddingCustomerFromOrder);
}

TEST_P(OrderHandBackTest, AnInactiveCustomerLeavesNoChoice)
{
    openOrderWindow();
    list("cmbCustomer")->setListIndex(0);
    saveNewCustomer(s("Sleepy"), true);
    // Inactive customers are not listed, so there is no entry to choose. The list falls back to no
    // choice and does not stay on the add-new entry.
    EXPECT_EQ(list("cmbCustomer")->ListIndex(), -1);
    EXPECT_FALSE(entries("cmbCustomer").contains(s("Sleepy")));
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerEntry>(), nullptr);
}

TEST_P(OrderHandBackTest, ClosingTheCustomerWindowUnsavedKeepsAddNewAndSaveRefuses)
{
    openOrderWindow();
    insertLine(s("Chair"), s("1"), s("5"));
    list("cmbShipMethod")->selectText(s("UPS"));
    list("cmbCustomer")->setListIndex(0);
    // Closing without saving lowers the flag but hands nothing back, so the list keeps showing the
    // add-new entry.
    toolkit::findWindow<parties::frmCustomerEntry>()->Unload();
    EXPECT_FALSE(MainMod::g_AddingCustomerFromOrder);
    EXPECT_EQ(list("cmbCustomer")->Text(), s("(Add New Customer)"));
    // Terms and sales rep are set after the add-new pick, because a pick rewrites the header. The
    // save must then refuse the add-new entry, which is a list choice but not a customer.
    list("cmbTerms")->selectText(s("COD"));
    list("cmbSalesRep")->selectText(s("Amy Rep"));
    click("btnSave");
    testsupport::expectOneMessage(messages, s("Customer, Terms, Sales Rep, Ship Method, and Line Items are required"),
                                  s("Required Fields"), toolkit::Icon::None);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Orders")), 0);
}

// ---- Lines and totals ----

TEST_P(OrderEntryTest, LinesAreNumberedByPlaceThroughInsertsAndRemovals)
{
    openOrderWindow();
    insertLine(s("Chair"), s("1"), s("1"));
    EXPECT_EQ(grid()->TextMatrix(1, 7), QString()) << "no status chosen yet after opening";
    insertLine(s("Desk"), s("2"), s("2"));
    EXPECT_EQ(grid()->TextMatrix(2, 7), s("Entered")) << "every later line starts as Entered";
    insertLine(s("Chair"), s("3"), s("3"));
    EXPECT_EQ(gridColumn(0), (QStringList {"1", "2", "3"}));

    selectLine(2);
    EXPECT_EQ(label("lblItem")->text(), s("2"));
    // The answer is queued before the click because the question is asked and answered inside it.
    messages.answerNext(toolkit::Answer::Yes);
    click("btnRemove");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("Are you sure you want to delete line item 2?"));
    EXPECT_EQ(messages.last().title, s("Delete Confirmation"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
    EXPECT_EQ(gridColumn(0), (QStringList {"1", "2"}));
    EXPECT_EQ(gridColumn(3), (QStringList {"1", "3"})) << "the former line 3 moved up";
    EXPECT_EQ(grid()->TextMatrix(2, 10), QString::number(chair)) << "its hidden item ID moved with it";
    EXPECT_EQ(label("lblItem")->text(), QString());
    EXPECT_EQ(box("lblSubTotal")->text(), s("10"));

    // The new line becomes number 3 although three lines were inserted before it: numbers follow
    // the place in the grid and are not a running count.
    insertLine(s("Desk"), s("1"), s("4"));
    EXPECT_EQ(gridColumn(0), (QStringList {"1", "2", "3"}));

    // Declining keeps the line.
    selectLine(1);
    messages.answerNext(toolkit::Answer::No);
    click("btnRemove");
    EXPECT_EQ(grid()->Rows(), 4);
}

TEST_P(OrderEntryTest, RemoveIsRefusedOnceAStoredLineHasShipped)
{
    // Each stored line is given as item, quantity ordered and quantity shipped, so 2 of the 5
    // chairs have gone out and the desk has not.
    const qint64 id = storeOrder(s("Partially Shipped"), {{chair, 5, 2}, {desk, 1, 0}});
    openOrderWindow();
    w->OpenOrder(id);
    ASSERT_EQ(label("lblStatus")->text(), s("Partially Shipped"));
    // The label is set to "Open" so that the refusal below cannot come from the status text shown
    // and has to come from the shipped quantities.
    label("lblStatus")->setText(s("Open"));
    insertLine(s("Chair"), s("1"), s("1"));
    ASSERT_EQ(grid()->Rows(), 4);
    messages.clear();
    // Row 2 is the stored desk with nothing shipped and row 3 was only just inserted. Both are
    // refused because of the chairs in row 1: one shipped line blocks removal for the whole order.
    for (int r : {2, 3}) {
        SCOPED_TRACE(r);
        messages.clear();
        selectLine(r);
        click("btnRemove");
        testsupport::expectOneMessage(messages,
                                      s("One or more Shipments exists for this Order. The line item cannot be deleted."),
                                      s("Cannot Delete Line Item"), toolkit::Icon::None);
        EXPECT_EQ(grid()->Rows(), 4);
    }
}

TEST_P(OrderEntryTest, WritingBackALoadedLineKeepsItsShippedQuantity)
{
    const qint64 id = storeOrder(s("Open"), {{chair, 8, 5}});
    openOrderWindow();
    w->OpenOrder(id);
    selectLine(1);
    EXPECT_EQ(box("txtShipped")->text(), s("5"));
    box("txtQty")->setText(s("9"));
    // With a line selected, the insert button writes the editor back into that row and adds none.
    // The shipped 5 travels through the disabled box, and the extension becomes 9 x 10 = 90.
    click("btnInsert");
    EXPECT_EQ(gridRow(1), (QStringList {"1", "Chair", "", "9", "5", "10", "90", "Entered", "", ""}));
    EXPECT_EQ(grid()->Rows(), 2);
    EXPECT_EQ(label("lblStatus")->text(), s("Open"));
    EXPECT_EQ(box("lblSubTotal")->text(), s("90"));
}

TEST_P(OrderEntryTest, InsertChecksItsFields)
{
    openOrderWindow();
    // With no item chosen a message of its own comes first; the cases below do choose an item and
    // fail on quantity or price.
    click("btnInsert");
    testsupport::expectOneMessage(messages, s("You must select an item to add."), s("Invalid Item"), toolkit::Icon::None);
    const QList<QPair<const char*, const char*>> cases = {{"abc", "4"}, {"2", ""}, {"", "4"}};
    for (const auto& [qty, price] : cases) {
        messages.clear();
        insertLine(s("Chair"), QString::fromUtf8(qty), QString::fromUtf8(price));
        testsupport::expectOneMessage(messages, s("You must enter Item, Quantity, and Price before inserting."),
                                      s("Not Enough Information"), toolkit::Icon::None);
        EXPECT_EQ(grid()->Rows(), 1);
    }
    // An unsaved order shows "Open" once a loaded line is written back.
    messages.clear();
    insertLine(s("Chair"), s("2.5"), s("4"));
    // mid(3, 4) takes quantity, shipped, price and extension. Fractions of a quantity are allowed:
    // 2.5 x 4 = 10.
    EXPECT_EQ(gridRow(1).mid(3, 4), (QStringList {"2.5", "0", "4", "10"}));
    EXPECT_EQ(label("lblStatus")->text(), QString());
    selectLine(1);
    click("btnInsert");
    EXPECT_EQ(label("lblStatus")->text(), s("Open"));
}

TEST_P(OrderEntryTest, InsertOnAShippedOrderOffersToReopenIt)
{
    const qint64 id = storeOrder(s("Fully Shipped"), {{chair, 1, 1}});
    openOrderWindow();
    w->OpenOrder(id);
    messages.answerNext(toolkit::Answer::No);
    insertLine(s("Desk"), s("1"), s("1"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("Are you sure you want to open this order?"));
    EXPECT_EQ(messages.last().title, s("Open Order Confirmations"));
    EXPECT_EQ(grid()->Rows(), 2) << "declined: nothing inserted";
    messages.answerNext(toolkit::Answer::Yes);
    // Clicked without filling the editor again, so this also shows that declining left the desk
    // line in the editor, ready to be inserted.
    click("btnInsert");
    EXPECT_EQ(label("lblStatus")->text(), s("Open"));
    EXPECT_EQ(grid()->Rows(), 3);
}

TEST_P(OrderEntryTest, TotalsRoundTaxAndSubtotalHalfToEvenAndKeepExtensionsWhole)
{
    openOrderWindow();
    chooseCustomer(s("Alpha Inc"));
    const struct {
        const char* label;
        QList<QPair<const char*, const char*>> lines;  // qty, price
        const char* percent;
        const char* ext;
        const char* subTotal;
        const char* tax;
        const char* total;
    } cases[] = {
        {"tax halfway goes to the even cent", {{"1", "0.25"}}, "0.5", "0.25", "0.25", "0.12", "0.37"},
        {"1.0605 rounds down", {{"1", "10.10"}, {"1", "5.05"}}, "0.07", "5.05", "15.15", "1.06", "16.21"},
        {"extension unrounded, subtotal to even", {{"3", "1.115"}}, "0", "3.345", "3.34", "0", "3.34"},
        {"an empty percent counts as 0", {{"2", "3"}}, "", "6", "6", "0", "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        {
            // Drops the previous case's lines without the grid's signals reaching the window. The
            // inner braces end the blocker before the inserts, which need those signals back.
            const QSignalBlocker blocker(grid());
            grid()->setRows(1);
        }
        // Set before the lines go in, because the last insert recalculates the totals with
        // whatever percent the box then holds.
        box("txtTaxPercent")->setText(QString::fromUtf8(c.percent));
        for (const auto& [qty, price] : c.lines)
            insertLine(s("Chair"), QString::fromUtf8(qty), QString::fromUtf8(price));
        // Only the last line's extension is compared, so the second case expects 5.05 and not
        // 10.1.
        EXPECT_EQ(grid()->TextMatrix(grid()->Rows() - 1, 6), QString::fromUtf8(c.ext));
        EXPECT_EQ(box("lblSubTotal")->text(), QString::fromUtf8(c.subTotal));
        EXPECT_EQ(box("txtTax")->text(), QString::fromUtf8(c.tax));
        EXPECT_EQ(box("lblTotal")->text(), QString::fromUtf8(c.total));
    }
    tick("chkTaxable")->setChecked(false);
    EXPECT_EQ(box("txtTax")->text(), s("0"));
}

TEST_P(OrderEntryTest, AGridNameMissingFromTheListIsAddedWithNoItem)
{
    const qint64 id = storeOrder(s("Open"), {{lamp, 1, 0}});
    // Gives the stored line a name that the item list, with only Chair and Desk, does not offer.
    db::exec(conn(), s("UPDATE OrderItems SET ItemName = 'Lamp' WHERE OrderID = ?"), {id});
    openOrderWindow();
    w->OpenOrder(id);
    selectLine(1);
    EXPECT_EQ(entries("cmbItem"), (QStringList {"Chair", "Desk", "Lamp"}));
    EXPECT_EQ(list("cmbItem")->Text(), s("Lamp"));
    // The name is added for display only and gets ID 0. Writing the line back must therefore take
    // the item ID from the line's hidden column, or the order would lose its link to the item.
    EXPECT_EQ(list("cmbItem")->IdAt(2), 0);
    click("btnInsert");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(grid()->TextMatrix(1, 10), QString::number(lamp)) << "the line keeps its own item ID";
}

TEST_P(OrderEntryTest, ClosingRefreshesTheNavigatorOnlyWhileItIsOpen)
{
    int refreshed = 0;
    // The callback counts its calls through a reference to a local variable, so it may only run
    // while this test is running.
    sales::frmOrderEntry::setNavigatorRefresh([&refreshed] { ++refreshed; });
    openOrderWindow()->Unload();
    EXPECT_EQ(refreshed, 0);
    // The flag alone decides whether closing calls the callback. The first window closed with it
    // down; the second closes through the Exit button with it up, and refreshes exactly once.
    MainMod::g_OrderNavigatorOpen = true;
    openOrderWindow();
    click("btnExit");
    EXPECT_EQ(refreshed, 1);
}

// TEST_P only defines a pattern, and nothing runs until its suite is instantiated. The derived
// suite has a name of its own and needs its own line; it does not run the tests of its base again.
INSTANTIATE_DB_TEST(OrderEntryTest);
INSTANTIATE_DB_TEST(OrderHandBackTest);
