// The customer window's Save, Delete, Print, Exit and the hand-back to the order window, and
// the main window's command that opens it, on both engines.
#include "CustomerFixture.h"

#include "reports/ReportTestSupport.h"
#include "app/MDI.h"
#include "support/TimeZone.h"

using namespace customertest;

namespace {

// The text columns that a new customer with empty boxes stores as empty text.
const char* const kEmptyTextColumns[] = {
    "address2", "city", "state", "zip", "contact", "phone1", "phone2", "cell", "fax", "email",
    "shipaddress2", "shipcity", "shipzip", "shipstate", "shipcontact", "shipphone1", "shipphone2", "shipcell",
    "shipfax", "shipemail", "taxid", "notes"};

}  // namespace

// Works the customer window through its controls and then compares three things: the stored row,
// the messages shown and what the window holds afterwards. The fixture supplies three customers,
// listed as alpha, alpha2 and beta at indexes 0, 1 and 2; the first two share the name "Alpha
// Inc", so a write aimed by name instead of ID would show. A save that succeeds clears the window,
// or closes it while a customer is being added from an order; a refused or failed one leaves the
// entries in place.
class CustomerSaveTest : public CustomerFixture {};

TEST_P(CustomerSaveTest, SaveOfANewCustomerStoresTheThirtyColumnsAndClearsTheWindow)
{
    // Blanks are put around both texts to tell the two treatments apart: the name is trimmed
    // before it is stored, the address is not.
    box("txtName")->setText(s("  New Co  "));
    box("txtAddress1")->setText(s(" 1 Main "));
    list("cmbTerms")->setListIndex(0);
    tick("chkTaxable")->setChecked(true);
    // With this ticked the shipping columns receive the billing values, which is why shipto and
    // shipaddress1 are filled below though their boxes are not typed in.
    tick("chkSameShip")->setChecked(true);
    // The clock is read on both sides of the click because the exact moment stamped on the row
    // cannot be known beforehand.
    const QDateTime before = QDateTime::currentDateTime();
    click("btnSave");
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();

    ASSERT_EQ(customerCount(), 4);
    const QVariantMap r = row(idOf(s("New Co")));
    EXPECT_EQ(r.value(s("name")).toString(), s("New Co")) << "the name without the blanks around it";
    EXPECT_EQ(r.value(s("shipto")).toString(), s("New Co")) << "and the ship-to name";
    EXPECT_EQ(r.value(s("address1")).toString(), s(" 1 Main ")) << "other texts as typed";
    EXPECT_EQ(r.value(s("shipaddress1")).toString(), s(" 1 Main "));
    // NULL also converts to an empty string, so the text comparison alone could not tell the two
    // apart; the isNull check does.
    for (const char* column : kEmptyTextColumns) {
        EXPECT_FALSE(r.value(QLatin1String(column)).isNull()) << column << ": empty text, not NULL";
        EXPECT_EQ(r.value(QLatin1String(column)).toString(), QString()) << column;
    }
    EXPECT_EQ(db::toId(r.value(s("termsid"))), cod);
    EXPECT_TRUE(r.value(s("salesrepid")).isNull()) << "no sales rep chosen";
    EXPECT_EQ(r.value(s("taxable")).toInt(), 1);
    // A NULL would read as 0 in the next check. The flag must really be stored, because the lookup
    // window does not list a customer whose Inactive is NULL.
    EXPECT_FALSE(r.value(s("inactive")).isNull());
    EXPECT_EQ(r.value(s("inactive")).toInt(), 0);
    EXPECT_EQ(r.value(s("enteredby")).toString(), s("admin"));
    EXPECT_TRUE(testsupport::clockShowedBetween(db::toDateTime(r.value(s("entereddate"))), before, after));
    EXPECT_TRUE(r.value(s("retainitemprice")).isNull()) << "left to the database";

    expectCleared();
    EXPECT_EQ(list("cmbCustomer")->ListIndex(), -1);
    EXPECT_FALSE(tick("chkSameShip")->isChecked());
    // The new entry is sorted in by name without regard to case, so "beta Co" comes before "New
    // Co".
    EXPECT_EQ(entries("cmbCustomer"), (QStringList {"Alpha Inc", "Alpha Inc", "beta Co", "New Co"}));
    EXPECT_EQ(w->focusWidget(), list("cmbCustomer"));
}

TEST_P(CustomerSaveTest, SaveOfAnEditRewritesTheRowAndKeepsItsStamps)
{
    // alpha2 has the same name as the customer edited here, so its unchanged row shows that the
    // update went by ID.
    const QVariantMap otherBefore = row(alpha2);
    pick(0);
    box("txtCity")->setText(s("Boston"));
    // An emptied box, and below it a state list with nothing chosen, are stored as empty text and
    // not as NULL. The sales rep differs: no choice there is stored as NULL.
    box("txtShipPhone2")->setText(s(""));
    list("cmbTerms")->setListIndex(0);
    list("cmbShipState")->setListIndex(-1);
    tick("chkTaxable")->setChecked(false);
    tick("chkInactive")->setChecked(true);
    notes()->setPlainText(s("New notes"));
    click("btnSave");
    EXPECT_TRUE(messages.empty());

    EXPECT_EQ(customerCount(), 3);
    const QVariantMap r = row(alpha);
    EXPECT_EQ(r.value(s("name")).toString(), s("Alpha Inc"));
    EXPECT_EQ(r.value(s("city")).toString(), s("Boston"));
    EXPECT_EQ(r.value(s("address1")).toString(), s("1 Main St"));
    EXPECT_EQ(r.value(s("shipphone2")).toString(), QString());
    EXPECT_FALSE(r.value(s("shipphone2")).isNull());
    EXPECT_EQ(r.value(s("shipstate")).toString(), QString());
    EXPECT_EQ(db::toId(r.value(s("termsid"))), cod);
    EXPECT_EQ(db::toId(r.value(s("salesrepid"))), zed);
    EXPECT_EQ(r.value(s("taxable")).toInt(), 0);
    EXPECT_EQ(r.value(s("inactive")).toInt(), 1);
    EXPECT_EQ(r.value(s("notes")).toString(), s("New notes"));
    // The time and the user of the first entry stay: "setup" is still there although "admin" is
    // saving. The retained-price flag, too, keeps its value of 1 through the update.
    EXPECT_EQ(db::toDateTime(r.value(s("entereddate"))), QDateTime(QDate(2024, 1, 2), QTime(9, 0)));
    EXPECT_EQ(r.value(s("enteredby")).toString(), s("setup"));
    EXPECT_EQ(r.value(s("retainitemprice")).toInt(), 1);
    EXPECT_EQ(row(alpha2), otherBefore);
    expectCleared();
    EXPECT_EQ(list("cmbCustomer")->ListIndex(), -1);

    // A customer without a sales rep saves, storing none.
    pick(1);
    // Makes sure that the list shows no choice before the save, so that the NULL read afterwards
    // is what -1 was stored as.
    ASSERT_EQ(list("cmbSalesRep")->ListIndex(), -1);
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(row(alpha2).value(s("salesrepid")).isNull());
    EXPECT_EQ(row(alpha2).value(s("city")).toString(), s("Second City"));
}

TEST_P(CustomerSaveTest, RefusedSavesWriteNothingAndKeepTheWindow)
{
    // One character over the limit of 50. The case below puts two blanks before it, 53 characters
    // in the box, yet the message counts 51: the length is taken after trimming.
    const QString fiftyOne = QString(s("n")).repeated(51);
    const struct {
        const char* label;
        std::function<void()> change;
        const char* text;
        const char* title;
        toolkit::Icon icon;
    } cases[] = {
        {"no permission", [this] { signInUserWith({s("Customer Listing Report")}); },
         "You do not have permission to save this record.", "Invalid Permission", toolkit::Icon::Exclamation},
        {"no name", [this] { box("txtName")->setText(QString()); }, "Name and Terms are required.", "Required Fields",
         toolkit::Icon::None},
        {"no terms", [this] { list("cmbTerms")->setListIndex(-1); }, "Name and Terms are required.", "Required Fields",
         toolkit::Icon::None},
        {"a name of 51 characters", [this, fiftyOne] { box("txtName")->setText(s("  ") + fiftyOne); },
         "Customer is too long: it can hold at most 50 characters, and it holds 51.", "Invalid Entry",
         toolkit::Icon::Exclamation},
        {"notes of 256 characters", [this] { notes()->setPlainText(QString(s("n")).repeated(256)); },
         "Notes is too long: it can hold at most 255 characters, and it holds 256.", "Invalid Entry",
         toolkit::Icon::Exclamation},
        {"an e-mail of 60 characters copied to shipping",
         [this] {
             // The text is entered in the billing box, but the message names the shipping field,
             // so the copied values are checked as well and against their own limit.
             box("txtEmail")->setText(QString(s("m")).repeated(60));
             tick("chkSameShip")->setChecked(true);
         },
         "Shipping Email is too long: it can hold at most 50 characters, and it holds 60.", "Invalid Entry",
         toolkit::Icon::Exclamation},
    };
    // Taken once before all cases: no refused save may alter any row, so the same snapshot serves
    // each round.
    const QList<QVariantMap> stored = table();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each refusal is tried on an existing customer and on a new one, since the save updates a
        // row in one case and inserts one in the other.
        for (bool newCustomer : {false, true}) {
            if (newCustomer)
                click("btnNew");
            else
                pick(0);
            // Terms and a name are filled in first, so that the entry would pass but for the one
            // change the case makes. "Changed" also differs from the stored name, so a row written
            // by mistake would show in the table.
            list("cmbTerms")->setListIndex(1);
            box("txtName")->setText(s("Changed"));
            c.change();
            // Read after the change, because some cases replace the name themselves.
            const QString name = box("txtName")->text();
            messages.clear();
            click("btnSave");
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QLatin1String(c.text));
            EXPECT_EQ(messages.last().title, QLatin1String(c.title));
            EXPECT_EQ(messages.last().icon, c.icon);
            EXPECT_EQ(table(), stored);
            EXPECT_EQ(box("txtName")->text(), name) << "the window keeps what the user entered";
            EXPECT_EQ(shownId(), newCustomer ? QString() : QString::number(alpha));
            // Undo what a case may leave behind. Without the Admin type the refusal for lack of
            // permission would come up in the later rounds and hide the message each of them
            // expects.
            tick("chkSameShip")->setChecked(false);
            MainMod::g_UserType = s("Admin");
        }
    }
}

TEST_P(CustomerSaveTest, NamesAreCheckedOnlyForBeingThere)
{
    // A name of blanks passes and is stored as an empty name; an apostrophe the user saves
    // before pressing another key is stored as it is; two customers may share a name.
    const QStringList names = {s("   "), s("Joe's Diner"), s("Alpha Inc")};
    // A successful save clears the window, so every round has to choose the terms again.
    for (const QString& name : names) {
        box("txtName")->setText(name);
        list("cmbTerms")->setListIndex(0);
        click("btnSave");
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_EQ(customerCount(), 6);
    // The three blanks were trimmed to an empty name, which sorts first. It got past the check for
    // a required name, which therefore looks at the text before trimming, whereas the empty box in
    // the refused saves does not pass.
    EXPECT_EQ(entries("cmbCustomer"), (QStringList {"", "Alpha Inc", "Alpha Inc", "Alpha Inc", "beta Co", "Joe's Diner"}));
    EXPECT_NE(idOf(s("")), 0);
    EXPECT_NE(idOf(s("Joe's Diner")), 0);
}

TEST_P(CustomerSaveTest, SaveOfACustomerDeletedElsewhereWritesNothingAndOffersToAddIt)
{
    pick(0);
    // The row is removed behind the window's back, so the update that follows finds nothing to
    // change.
    db::exec(conn(), s("DELETE FROM Customer WHERE ID = ?"), {alpha});
    box("txtCity")->setText(s("Boston"));
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Customer Not Found"));
    EXPECT_TRUE(messages.last().text.contains(s("nothing was saved")));
    EXPECT_EQ(customerCount(), 2);
    EXPECT_EQ(shownId(), QString()) << "the window now holds it as a new customer";
    EXPECT_EQ(box("txtCity")->text(), s("Boston"));
    EXPECT_EQ(box("txtAddress1")->text(), s("1 Main St"));
    // The list was refilled as well: the one "Alpha Inc" left is alpha2.
    EXPECT_EQ(entries("cmbCustomer"), (QStringList {"Alpha Inc", "beta Co"}));

    messages.clear();
    // With no ID shown any more, the same button now inserts the entries that the window kept.
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(customerCount(), 3);
    const QVariantMap r = row(idOf(s("Alpha Inc")));
    // Two customers bear this name again, so the name alone does not say which row was read; an ID
    // above alpha2 shows that it is the new one.
    EXPECT_GT(db::toId(r.value(s("id"))), alpha2);
    EXPECT_EQ(r.value(s("city")).toString(), s("Boston"));
    // The shipping city was loaded with the old row and not touched since, so values the user did
    // not edit are carried into the new row too. The entry stamp is not carried over: it names the
    // present user.
    EXPECT_EQ(r.value(s("shipcity")).toString(), s("Oakland"));
    EXPECT_EQ(r.value(s("enteredby")).toString(), s("admin"));
}

TEST_P(CustomerSaveTest, DeleteAsksThenDeletesACustomerNoOrderUses)
{
    // Nothing shown: the window is cleared without a question.
    box("txtName")->setText(s("typed"));
    // With no customer shown there is nothing to confirm, so the button just discards the typed
    // text. The focus goes to the name box here, and to the customer list after a real deletion.
    click("btnDelete");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(box("txtName")->text(), QString());
    EXPECT_EQ(w->focusWidget(), box("txtName"));

    // No: nothing changes.
    pick(2);
    messages.answerNext(toolkit::Answer::No);
    click("btnDelete");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("Are you sure you want to delete this customer?"));
    EXPECT_EQ(messages.last().title, s("Delete Confirmation"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
    EXPECT_EQ(customerCount(), 3);
    EXPECT_EQ(shownId(), QString::number(beta));

    // Yes: deleted, the window cleared and the list refilled.
    messages.clear();
    // No answer is queued this time; the deletion expected below relies on the test's message box
    // then answering Yes.
    click("btnDelete");
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(row(beta).isEmpty());
    EXPECT_EQ(customerCount(), 2);
    expectCleared();
    EXPECT_EQ(list("cmbCustomer")->ListIndex(), -1);
    EXPECT_EQ(entries("cmbCustomer"), (QStringList {"Alpha Inc", "Alpha Inc"}));
    EXPECT_EQ(w->focusWidget(), list("cmbCustomer"));
}

TEST_P(CustomerSaveTest, DeleteIsRefusedWhileAnyOrderUsesTheCustomer)
{
    // Orders that are void or closed count as much as open ones: any row in Orders that names the
    // customer prevents the deletion.
    for (const char* status : {"Void", "Closed"}) {
        SCOPED_TRACE(status);
        // Leaves just the order of this round, so that the refusal is due to the status under
        // test.
        db::exec(conn(), s("DELETE FROM Orders"));
        insert(s("Orders"), {{"CustomerID", alpha}, {"Status", status}});
        pick(0);
        messages.clear();
        click("btnDelete");
        // The question comes first and the orders are looked up after the Yes, hence two messages.
        ASSERT_EQ(messages.count(), 2);
        EXPECT_EQ(messages.messages().first().title, s("Delete Confirmation"));
        EXPECT_EQ(messages.last().text, s("Cannot delete the select customer because they are used in one or more transactions."));
        EXPECT_EQ(messages.last().title, s("Cannot Delete"));
        EXPECT_EQ(messages.last().icon, toolkit::Icon::None);
        EXPECT_FALSE(row(alpha).isEmpty());
        EXPECT_EQ(shownId(), QString::number(alpha)) << "the customer stays shown";
        EXPECT_EQ(box("txtName")->text(), s("Alpha Inc"));
    }
}

TEST_P(CustomerSaveTest, DatabaseFailuresAreReportedAndLoseNothing)
{
    pick(0);
    // With the table gone the lookup of orders fails. That must not be taken for "no orders": the
    // customer has to stay, and the error follows the confirmation as the second message.
    db::exec(conn(), s("DROP TABLE Orders"));
    click("btnDelete");
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().title, s("Error"));
    EXPECT_EQ(messages.last().icon, toolkit::Icon::Critical);
    EXPECT_FALSE(row(alpha).isEmpty());
    EXPECT_EQ(shownId(), QString::number(alpha));

    messages.clear();
    box("txtCity")->setText(s("Boston"));
    // Now the save itself fails. The window is cleared only after a successful write, so the edit
    // and the ID are still there for another try.
    db::exec(conn(), s("DROP TABLE Customer"));
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Error"));
    EXPECT_EQ(box("txtCity")->text(), s("Boston")) << "the edits stay in the window";
    EXPECT_EQ(shownId(), QString::number(alpha));
}

TEST_P(CustomerSaveTest, PrintPreviewsTheListingOfTheShownCustomer)
{
    // The button is silent while no customer is shown: neither a message nor a viewer appears.
    click("btnPrint");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(reporttest::viewer(), nullptr) << "nothing shown, nothing printed";

    // An inactive customer is chosen to show that the listing of a single customer does not leave
    // it out.
    pick(2);  // inactive
    box("txtName")->setText(s("Unsaved edit"));
    click("btnPrint");
    EXPECT_TRUE(messages.empty());
    const auto report = reporttest::shownReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->name(), s("crptCustomerListing"));
    ASSERT_EQ(report->rows().size(), 1);
    EXPECT_EQ(report->rows().at(0).value(report->definition().fieldIndex(s("Name"))).toString(), s("beta Co"))
        << "the stored row, not the window's edits";

    reporttest::closeWindows();
    // closeWindows() closed the entry window along with the viewer, so w has to point to a new one
    // before the controls are used again.
    w = toolkit::openWindow<parties::frmCustomerEntry>();
    // The right to enter customers does not include the report, which has a permission of its own.
    signInUserWith({s("Customer Entry")});
    pick(0);
    click("btnPrint");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("You do not have permission to view this report."));
    EXPECT_EQ(reporttest::viewer(), nullptr);
}

TEST_P(CustomerSaveTest, ClosingClearsTheAddFromOrderFlag)
{
    MainMod::g_AddingCustomerFromOrder = true;
    click("btnExit");
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerEntry>(), nullptr);
    EXPECT_FALSE(MainMod::g_AddingCustomerFromOrder);

    w = toolkit::openWindow<parties::frmCustomerEntry>();
    MainMod::g_AddingCustomerFromOrder = true;
    // Goes past the Exit button, so the flag has to be cleared by the closing itself and not by
    // the button alone. If it stayed set, the next ordinary save would hand back to an order and
    // close the window.
    w->subWindow()->close();  // the close box
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerEntry>(), nullptr);
    EXPECT_FALSE(MainMod::g_AddingCustomerFromOrder);
}

TEST_P(CustomerSaveTest, ASaveWhileAddingFromTheOrderWindowHandsBackAndCloses)
{
    // Notes the state at the moment of the call. By the time click() returns the window is closed
    // and the flag cleared, so the order of these steps could not be seen afterwards.
    struct HandBack {
        QString name;
        bool windowOpen = false;
        bool flag = false;
    };
    QList<HandBack> handBacks;
    // The callback belongs to the window class, not to one window, so it also serves windows
    // opened later. It refers to the local list, and the empty callback set further down lets go
    // of it.
    parties::frmCustomerEntry::setOrderHandBack([&handBacks](const QString& name) {
        handBacks.append({name, toolkit::findWindow<parties::frmCustomerEntry>() != nullptr, MainMod::g_AddingCustomerFromOrder});
    });
    MainMod::g_AddingCustomerFromOrder = true;

    // A refused save hands nothing back.
    click("btnSave");
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(handBacks.isEmpty());
    EXPECT_TRUE(MainMod::g_AddingCustomerFromOrder);

    // An edit of whatever customer is shown hands back too.
    pick(1);
    // The hand-back carries the trimmed name, the same text as the stored row, so that the order
    // window can find the customer by it.
    box("txtName")->setText(s("  Alpha Two "));
    click("btnSave");
    ASSERT_EQ(handBacks.size(), 1);
    EXPECT_EQ(handBacks[0].name, s("Alpha Two")) << "the name as saved";
    EXPECT_TRUE(handBacks[0].windowOpen) << "handed back before the window closes";
    EXPECT_TRUE(handBacks[0].flag);
    EXPECT_EQ(row(alpha2).value(s("name")).toString(), s("Alpha Two"));
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerEntry>(), nullptr);
    EXPECT_FALSE(MainMod::g_AddingCustomerFromOrder);

    // Without an order window to hand back to, the save still closes the window.
    parties::frmCustomerEntry::setOrderHandBack({});
    // The save before closed the window, so a new one is opened and the flag set again.
    w = toolkit::openWindow<parties::frmCustomerEntry>();
    MainMod::g_AddingCustomerFromOrder = true;
    box("txtName")->setText(s("Gamma"));
    list("cmbTerms")->setListIndex(0);
    click("btnSave");
    EXPECT_NE(idOf(s("Gamma")), 0);
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerEntry>(), nullptr);
    EXPECT_FALSE(MainMod::g_AddingCustomerFromOrder);
    // Still the single call from the save before: the removed callback was not used.
    EXPECT_EQ(handBacks.size(), 1);
}

TEST_P(CustomerSaveTest, TheMenuCommandAsksThePermissionAndOpensOneWindow)
{
    // The fixture's window has to go first, or the command would find it already open and the
    // count of windows would be off.
    reporttest::closeWindows();
    auto main = std::make_unique<app::MDI>();
    // New windows open in the area set here, so the command's window lands in this main window, as
    // checked below.
    toolkit::setMdiArea(main->mdiArea());
    signInUserWith({});
    main->CustomerEntry_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("You do not have permission to view this screen."));
    EXPECT_EQ(messages.last().title, s("Invalid Permission"));
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerEntry>(), nullptr);

    signInUserWith({s("Customer Entry")});
    main->CustomerEntry_Click();
    parties::frmCustomerEntry* opened = toolkit::findWindow<parties::frmCustomerEntry>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->subWindow()->mdiArea(), main->mdiArea());
    // A second command brings back the window already open instead of making another: same
    // pointer, a count of one and no further message.
    main->CustomerEntry_Click();
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerEntry>(), opened);
    EXPECT_EQ(toolkit::openWindowCount(), 1);
    EXPECT_EQ(messages.count(), 1);

    // The windows are closed and the area is reset while main still exists; it is destroyed at the
    // end of the test, and the toolkit would otherwise keep a pointer to an area that is gone.
    reporttest::closeWindows();
    toolkit::setMdiArea(nullptr);
}

INSTANTIATE_DB_TEST(CustomerSaveTest);
