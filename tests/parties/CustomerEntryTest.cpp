// The customer window: opening, loading a customer, "Same as Billing", the apostrophe rules
// and New, driven through its controls on both engines.
#include "CustomerFixture.h"

#include "toolkit/TypeAhead.h"

#include <QApplication>

using namespace customertest;

// Drives the customer window through its own controls and checks what they show against the rows
// the fixture seeds. Most tests call pick(), which sets the customer list's index and so makes the
// window load that row, then read the boxes, lists and ticks back. Seeded, index 0 is alpha, 1 is
// alpha2 and 2 is beta; adding a customer and rebinding can shift these. The message recorder
// keeps counting until cleared, so tests with several steps clear it in between. expectCleared()
// leaves out the customer list's index and the "Same as Billing" tick, which are checked
// separately.
class CustomerEntryTest : public CustomerFixture {};

TEST_P(CustomerEntryTest, OpeningFillsTheListsAndLeavesEverythingEmpty)
{
    EXPECT_EQ(w->windowTitle(), s("Customer Entry/Edit"));
    EXPECT_TRUE(messages.empty());

    EXPECT_EQ(entries("cmbCustomer"), (QStringList {"Alpha Inc", "Alpha Inc", "beta Co"}))
        << "every customer, inactive ones included, by name without regard to case";
    // Two entries read "Alpha Inc", so the texts alone cannot tell them apart; the IDs pin which
    // row sits at which index. beta was inserted before alpha2 yet comes after it, so this is not
    // insertion order.
    EXPECT_EQ(list("cmbCustomer")->IdAt(0), alpha);
    EXPECT_EQ(list("cmbCustomer")->IdAt(1), alpha2);
    EXPECT_EQ(list("cmbCustomer")->IdAt(2), beta);
    EXPECT_EQ(entries("cmbState"), (QStringList {"CA", "NY", "TX"}));
    EXPECT_EQ(entries("cmbShipState"), entries("cmbState"));
    EXPECT_EQ(entries("cmbTerms"), (QStringList {"COD", "Net 30"}));
    EXPECT_EQ(list("cmbTerms")->IdAt(1), net30);
    EXPECT_EQ(entries("cmbSalesRep"), (QStringList {"Amy Rep", "Zed Rep"})) << "inactive reps too, never other users";
    // Amy is the inactive rep and was inserted after Zed, so finding her at 0 shows both the name
    // order and that inactive reps stay listed.
    EXPECT_EQ(list("cmbSalesRep")->IdAt(0), amy);

    EXPECT_EQ(list("cmbCustomer")->ListIndex(), -1);
    expectCleared();
    EXPECT_FALSE(tick("chkSameShip")->isChecked());
    EXPECT_EQ(w->focusWidget(), list("cmbCustomer"));

    const QList<QPair<const char*, const char*>> captions = {
        {"btnDelete", "Delete"}, {"btnPrint", "Print"}, {"btnNew", "New"}, {"btnSave", "Save"}, {"btnExit", "Exit"}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(control<QPushButton>(name)->text(), QLatin1String(caption));
    EXPECT_EQ(tick("chkSameShip")->text(), s("Same as Billing"));
    EXPECT_EQ(tick("chkTaxable")->text(), s("Taxable"));
    EXPECT_EQ(tick("chkInactive")->text(), s("Inactive"));
}

TEST_P(CustomerEntryTest, TheTabOrderRunsThroughBillingShippingAndTheButtons)
{
    const QStringList expected = {
        "cmbCustomer",    "txtName",        "txtAddress1",   "txtAddress2",   "txtCity",         "cmbState",
        "txtZip",         "txtContact",     "txtPhone1",     "txtPhone2",     "txtCell",         "txtFax",
        "txtEmail",       "chkSameShip",    "txtShipTo",     "txtShipAddress1", "txtShipAddress2", "txtShipCity",
        "cmbShipState",   "txtShipZip",     "txtShipContact", "txtShipPhone1", "txtShipPhone2",  "txtShipCell",
        "txtShipFax",     "txtShipEmail",   "txtTaxID",      "cmbTerms",      "cmbSalesRep",     "chkTaxable",
        "chkInactive",    "txtNotes",       "btnDelete",     "btnPrint",      "btnNew",          "btnSave",
        "btnExit"};
    QStringList order;
    QWidget* at = list("cmbCustomer");
    // Walks Qt's focus chain once round from the customer list. The chain also holds widgets that
    // Tab does not stop at and unnamed inner parts of controls, so the filter keeps named, visible
    // tab stops inside the window. The size bound ends the walk after 37 names even if the chain
    // has not come back to its start.
    do {
        if ((at->focusPolicy() & Qt::TabFocus) && w->isAncestorOf(at) && !at->objectName().isEmpty() &&
            at->isVisibleTo(w))
            order << at->objectName();
        at = at->nextInFocusChain();
    } while (at != list("cmbCustomer") && order.size() < expected.size());
    EXPECT_EQ(order, expected);
}

TEST_P(CustomerEntryTest, PickingACustomerFillsEveryFieldAndList)
{
    // Ticked before the pick on purpose: the stored shipping values differ from billing ("Alpha
    // Dock" against "Alpha Inc"), so the checks below would fail if loading copied billing across
    // while the box is ticked.
    tick("chkSameShip")->setChecked(true);
    pick(0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(shownId(), QString::number(alpha));
    const QList<QPair<const char*, const char*>> texts = {
        {"txtName", "Alpha Inc"},          {"txtAddress1", "1 Main St"},     {"txtAddress2", "Suite 2"},
        {"txtCity", "Albany"},             {"txtZip", "12207"},              {"txtContact", "Ann Able"},
        {"txtPhone1", "5185550101"},       {"txtPhone2", "5185550102"},      {"txtCell", "5185550103"},
        {"txtFax", "5185550104"},          {"txtEmail", "ann@alpha.test"},   {"txtShipTo", "Alpha Dock"},
        {"txtShipAddress1", "9 Pier Rd"},  {"txtShipAddress2", "Gate 4"},    {"txtShipCity", "Oakland"},
        {"txtShipZip", "94607"},           {"txtShipContact", "Dan Dock"},   {"txtShipPhone1", "5105550201"},
        {"txtShipPhone2", "5105550202"},   {"txtShipCell", "5105550203"},    {"txtShipFax", "5105550204"},
        {"txtShipEmail", "dock@alpha.test"}, {"txtTaxID", "R-1234"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(box(name)->text(), QLatin1String(text)) << name;
    EXPECT_EQ(notes()->toPlainText(), s("Line one\nLine two"));
    EXPECT_EQ(list("cmbState")->Text(), s("NY"));
    EXPECT_EQ(list("cmbShipState")->Text(), s("CA"));
    EXPECT_EQ(list("cmbTerms")->Text(), s("Net 30"));
    EXPECT_EQ(list("cmbSalesRep")->Text(), s("Zed Rep"));
    EXPECT_TRUE(tick("chkTaxable")->isChecked());
    EXPECT_FALSE(tick("chkInactive")->isChecked());
    EXPECT_TRUE(tick("chkSameShip")->isChecked()) << "loading leaves \"Same as Billing\" alone";

    // The second customer of the same name loads its own row through the twin.
    pick(1);
    EXPECT_EQ(shownId(), QString::number(alpha2));
    EXPECT_EQ(box("txtCity")->text(), s("Second City"));
    // Alpha2 has no stored address, and the box held "1 Main St" from the previous pick. An empty
    // box here shows that loading overwrites old values with NULL columns too, and does not skip
    // them.
    EXPECT_EQ(box("txtAddress1")->text(), QString());
    EXPECT_EQ(list("cmbTerms")->Text(), s("COD"));
    EXPECT_EQ(list("cmbSalesRep")->ListIndex(), -1);
    EXPECT_EQ(list("cmbState")->ListIndex(), -1) << "no stored state, no choice";
    EXPECT_FALSE(tick("chkTaxable")->isChecked()) << "a NULL flag is a cleared box";

    // NULL terms and a sales rep of 0; inactive.
    pick(2);
    EXPECT_EQ(shownId(), QString::number(beta));
    // The previous pick left COD chosen, so -1 means the choice was actively dropped.
    EXPECT_EQ(list("cmbTerms")->ListIndex(), -1);
    EXPECT_EQ(list("cmbSalesRep")->ListIndex(), -1);
    EXPECT_TRUE(tick("chkInactive")->isChecked());
    // The name is the one text beta has stored, so it is left out and the other 22 boxes must be
    // empty.
    for (const char* name : kTextBoxes) {
        if (qstrcmp(name, "txtName") != 0) {
            EXPECT_EQ(box(name)->text(), QString()) << name;
        }
    }
}

// A stored value that matches no list entry must give index -1, neither the previous customer's
// choice nor an error message, and must not stop the rest of the row from loading.
TEST_P(CustomerEntryTest, StoredChoicesThatNoListHoldsShowNoChoice)
{
    const struct {
        const char* label;
        QList<QPair<const char*, QVariant>> columns;
        const char* emptyList;
    } cases[] = {
        {"a state not in the state table", {{"State", "ZZ"}, {"ShipState", "QQ"}}, "cmbState"},
        {"a term deleted since", {{"TermsID", 999}}, "cmbTerms"},
        {"a user no longer marked as sales rep", {{"SalesRepID", clerk}}, "cmbSalesRep"},
        {"a sales rep below 0", {{"SalesRepID", -3}}, "cmbSalesRep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QList<QPair<const char*, QVariant>> columns = c.columns;
        // City is added to each case as a witness that the other fields were still loaded.
        columns << qMakePair("Name", QVariant(s("Odd One"))) << qMakePair("City", QVariant(s("Oddville")));
        const qint64 id = insert(s("Customer"), columns);
        // The list was filled when the window opened, so the new row can be picked only after a
        // rebind.
        w->BindCustomers();
        // Alpha has NY, CA, Net 30 and Zed Rep stored, so a list that is merely left untouched by
        // the next pick would still show one of these and fail the -1 check.
        pick(0);  // another customer first, so that every list holds a choice
        pickFirst(s("Odd One"));
        EXPECT_EQ(shownId(), QString::number(id));
        EXPECT_EQ(list(c.emptyList)->ListIndex(), -1);
        EXPECT_EQ(box("txtCity")->text(), s("Oddville")) << "the other fields load as usual";
        EXPECT_TRUE(messages.empty());
        // Each case reuses the name "Odd One". Without this delete, the next case's pickFirst()
        // could land on the earlier case's row.
        db::exec(conn(), s("DELETE FROM Customer WHERE ID = ?"), {id});
    }
}

TEST_P(CustomerEntryTest, PicksThatLoadNothing)
{
    // A customer stored with an empty name: listed as an empty entry; picking it leaves the
    // window as it was.
    const qint64 nameless = insert(s("Customer"), {{"Name", ""}, {"City", "Nowhere"}});
    w->BindCustomers();
    // The empty name sorts first and moves the seeded rows down by one: alpha is now at 1, alpha2
    // at 2 and beta at 3. The picks below rely on this, so a different order stops the test here.
    ASSERT_EQ(list("cmbCustomer")->List(0), QString());
    // Alpha is loaded first so that there is something to keep: after the empty entry is picked,
    // its ID and city must still show.
    pick(1);
    pick(0);
    EXPECT_EQ(shownId(), QString::number(alpha));
    EXPECT_EQ(box("txtCity")->text(), s("Albany"));
    EXPECT_NE(nameless, 0);

    // A customer deleted at another workstation after the list was filled: the window empties.
    db::exec(conn(), s("DELETE FROM Customer WHERE ID = ?"), {alpha2});
    // No rebind after the delete, so index 2 still names the vanished alpha2. The window held
    // alpha until now, and must end up empty instead of showing alpha's data under another
    // customer's entry.
    pick(2);
    EXPECT_TRUE(messages.empty());
    expectCleared();
}

TEST_P(CustomerEntryTest, AContactWithAnApostropheIsCutBeforeIt)
{
    // Loaded: five characters with an apostrophe third give three messages and leave two.
    db::exec(conn(), s("UPDATE Customer SET Contact = ?, ShipContact = ? WHERE ID = ?"), {s("ab'cd"), s("x'"), alpha});
    // The contact was changed after the list was bound, and the pick still shows it, because the
    // row is read when picked.
    pick(0);
    // One message per character dropped: "ab'cd" loses three to become "ab", and "x'" loses one to
    // become "x", so 3 + 1 = 4.
    ASSERT_EQ(messages.count(), 4);
    for (const testsupport::RecordedMessage& m : messages.messages()) {
        EXPECT_EQ(m.text, s("You cannot use apostrophe."));
        EXPECT_EQ(m.title, s("Invalid Input"));
        EXPECT_EQ(m.buttons, toolkit::Buttons::Ok);
        EXPECT_EQ(m.icon, toolkit::Icon::None);
    }
    EXPECT_EQ(box("txtContact")->text(), s("ab"));
    EXPECT_EQ(box("txtShipContact")->text(), s("x"));

    // Typed, and copied by "Same as Billing".
    messages.clear();
    QLineEdit* contact = box("txtContact");
    contact->clear();
    contact->setFocus();
    // "O" passes, the apostrophe is removed at once with one message, and "B" then follows "O",
    // giving "OB".
    QTest::keyClicks(contact, s("O'B"));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(contact->text(), s("OB"));
    box("txtContact")->setText(s("Mo'"));  // one message more, "Mo" left
    tick("chkSameShip")->setChecked(true);
    EXPECT_EQ(box("txtShipContact")->text(), s("Mo"));
    // The count is still 2, one from typing and one from setText: "Mo" was already cut before the
    // copy, so the shipping box had nothing to reject.
    EXPECT_EQ(messages.count(), 2);
}

TEST_P(CustomerEntryTest, AnApostropheInTheNameGoesAtTheNextKeyPress)
{
    QLineEdit* name = box("txtName");
    name->setFocus();
    QTest::keyClicks(name, s("O'"));
    EXPECT_TRUE(messages.empty()) << "the rule looks at the text before the key";
    EXPECT_EQ(name->text(), s("O'"));
    // The box holds "O'" when this key arrives, so the apostrophe is removed with a message and
    // the key is then inserted. Key_B without Shift types a lower-case letter, hence "Ob" and not
    // "OB".
    QTest::keyClick(name, Qt::Key_B);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("You cannot use apostrophe in customer names"));
    EXPECT_EQ(messages.last().title, s("Invalid Input"));
    EXPECT_EQ(messages.last().icon, toolkit::Icon::None);
    EXPECT_EQ(name->text(), s("Ob"));

    // Pasted, or filled by the window: no rule.
    messages.clear();
    // insert() changes the text without a key press, so the key rule does not run and the
    // apostrophe stays.
    name->insert(s("'s"));
    EXPECT_EQ(name->text(), s("Ob's"));
    tick("chkSameShip")->setChecked(true);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(box("txtShipTo")->text(), s("Ob's"));
}

TEST_P(CustomerEntryTest, SameAsBillingCopiesTheTwelveFieldsAndUntickingEmptiesThem)
{
    const QString longEmail = QString(s("e")).repeated(90) + s("@mail.test");  // 100 characters
    // Eleven text pairs; the state lists make the twelfth field and are handled apart because they
    // are compared by choice.
    const QList<QPair<const char*, const char*>> pairs = {
        {"txtName", "txtShipTo"},     {"txtAddress1", "txtShipAddress1"}, {"txtAddress2", "txtShipAddress2"},
        {"txtCity", "txtShipCity"},   {"txtZip", "txtShipZip"},           {"txtContact", "txtShipContact"},
        {"txtPhone1", "txtShipPhone1"}, {"txtPhone2", "txtShipPhone2"},   {"txtCell", "txtShipCell"},
        {"txtFax", "txtShipFax"},     {"txtEmail", "txtShipEmail"},
    };
    // Each box gets a text made from its own name, for example "City value" for txtCity, so a
    // value copied into the wrong shipping box would show.
    for (const auto& [billing, shipping] : pairs)
        box(billing)->setText(QLatin1String(billing).mid(3) + s(" value"));
    box("txtEmail")->setText(longEmail);
    list("cmbState")->setListIndex(2);

    tick("chkSameShip")->setChecked(true);
    for (const auto& [billing, shipping] : pairs)
        EXPECT_EQ(box(shipping)->text(), box(billing)->text()) << shipping;
    // A QLineEdit cuts setText() at its maxLength, so a plain maxLength of 50 on this box would
    // leave half of the 100 characters.
    EXPECT_EQ(box("txtShipEmail")->text(), longEmail) << "copied whole, past the box's typing limit";
    EXPECT_EQ(list("cmbShipState")->Text(), s("TX"));

    // Later billing edits are not mirrored; shipping edits are dropped by unticking.
    box("txtCity")->setText(s("Elsewhere"));
    EXPECT_EQ(box("txtShipCity")->text(), s("City value"));
    box("txtShipZip")->setText(s("edited"));
    box("txtTaxID")->setText(s("T-1"));
    tick("chkSameShip")->setChecked(false);
    for (const auto& [billing, shipping] : pairs)
        EXPECT_EQ(box(shipping)->text(), QString()) << shipping;
    EXPECT_EQ(list("cmbShipState")->ListIndex(), -1);
    EXPECT_EQ(box("txtCity")->text(), s("Elsewhere")) << "billing stays";
    EXPECT_EQ(box("txtTaxID")->text(), s("T-1")) << "only the twelve shipping fields";

    // No billing state gives no shipping state.
    list("cmbState")->setListIndex(-1);
    // Gives the shipping list a choice first, so that -1 afterwards comes from copying the empty
    // billing state and not from the earlier untick.
    list("cmbShipState")->setListIndex(0);
    tick("chkSameShip")->setChecked(true);
    EXPECT_EQ(list("cmbShipState")->ListIndex(), -1);
    EXPECT_TRUE(messages.empty());
}

TEST_P(CustomerEntryTest, NewEmptiesTheWindowAndKeepsSameAsBilling)
{
    pick(0);
    // Ticking overwrites the loaded shipping fields with billing, so the window holds an unsaved
    // change when New is clicked.
    tick("chkSameShip")->setChecked(true);
    click("btnNew");
    EXPECT_TRUE(messages.empty()) << "nothing is asked about unsaved edits";
    expectCleared();
    EXPECT_EQ(list("cmbCustomer")->ListIndex(), -1);
    EXPECT_TRUE(tick("chkSameShip")->isChecked());
    EXPECT_EQ(w->focusWidget(), box("txtName"));
    // New drops the selection but keeps the three entries, so a customer can be picked again
    // without rebinding.
    EXPECT_EQ(entries("cmbCustomer").size(), 3);
}

TEST_P(CustomerEntryTest, TextBoxesSelectTheirTextOnFocusAndKeepTheirTypingLimits)
{
    // Alpha has a text for every one of the 23 boxes. With empty ones the selection check would
    // pass even if nothing were selected.
    pick(0);
    for (const char* name : kTextBoxes) {
        QLineEdit* b = box(name);
        b->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(b->selectedText(), b->text()) << name;
    }
    // The limits of the boxes: none on the name, 100 on the billing e-mail, 50 elsewhere.
    const QList<QPair<const char*, int>> limits = {{"txtName", 0}, {"txtEmail", 100}, {"txtShipEmail", 50},
                                                   {"txtPhone1", 50}, {"txtAddress1", 50}, {"txtTaxID", 50}};
    for (const auto& [name, limit] : limits) {
        QLineEdit* b = box(name);
        b->clear();
        b->setFocus();
        // 120 keys exceed both limits, so a box stops at 50 or 100, while the name, marked 0 for
        // no limit, keeps all 120.
        QTest::keyClicks(b, QString(s("x")).repeated(120));
        EXPECT_EQ(b->text().size(), limit ? limit : 120) << name;
    }
}

TEST_P(CustomerEntryTest, TypingIntoTheFiveListsPicksAsTheMouseDoes)
{
    MainMod::g_KeyPressDelay = 1.0;
    double now = 36000.0;
    // The type-ahead reads time from this lambda, so the test moves time by changing now instead
    // of waiting. The lambda refers to a local variable, so the previous clock has to be put back
    // before the test returns.
    toolkit::TypeAheadClock previous = toolkit::setTypeAheadClock([&now] { return now; });
    const auto type = [&](const char* listName, const char* keys) {
        // Keys are 0.1 apart, within the delay of 1.0, so "a" at 36005.0 and "l" at 36005.1 form
        // one search for "al". The next call starts at 36010.2, well past the delay, and begins
        // afresh.
        now += 5.0;  // a pause: a new search
        for (const char* k = keys; *k; ++k) {
            QTest::keyClick(list(listName), *k);
            now += 0.1;
        }
    };

    type("cmbCustomer", "al");
    EXPECT_EQ(shownId(), QString::number(alpha)) << "found, and loaded as a pick";
    EXPECT_EQ(box("txtCity")->text(), s("Albany"));
    // After the pause (on the type-ahead's clock) "B" starts a new search.
    type("cmbCustomer", "B");
    EXPECT_EQ(shownId(), QString::number(beta)) << "found without regard to case";

    // Typed in mixed case against the entries TX, NY, COD and Amy Rep, so each match has to ignore
    // case where the two differ.
    const QList<QPair<const char*, const char*>> picks = {
        {"cmbState", "T"}, {"cmbShipState", "n"}, {"cmbTerms", "c"}, {"cmbSalesRep", "am"}};
    for (const auto& [name, keys] : picks) {
        SCOPED_TRACE(name);
        type(name, keys);
        EXPECT_TRUE(list(name)->Text().startsWith(QLatin1String(keys), Qt::CaseInsensitive)) << list(name)->Text().toStdString();
    }
    EXPECT_EQ(list("cmbState")->Text(), s("TX"));
    EXPECT_EQ(list("cmbSalesRep")->CurrentId(), amy);
    // The window was on beta before these four lists were typed into, so an unchanged ID shows
    // that the choices did not trigger a load.
    EXPECT_EQ(shownId(), QString::number(beta)) << "the other lists load nothing";
    EXPECT_TRUE(messages.empty());
    toolkit::setTypeAheadClock(std::move(previous));
}

// TEST_P only defines the test bodies; they run once the suite is instantiated with parameters.
INSTANTIATE_DB_TEST(CustomerEntryTest);
