// The vendor window: opening, loading, New, Save and the hand-back to the purchase order
// window, driven through its controls on both engines.
#include "PartyWindowFixture.h"

#include "parties/frmVendorEntry.h"
#include "MainWindowScope.h"
#include "toolkit/TypeAhead.h"
#include "support/TimeZone.h"

#include <QApplication>

using namespace partytest;

namespace {

// The 13 single-line boxes.
const char* const kTextBoxes[] = {"txtName",   "txtAddress1", "txtAddress2", "txtCity",  "txtZip",
                                  "txtCountry", "txtContact", "txtPhone1",   "txtPhone2", "txtCell",
                                  "txtFax",    "txtEmail",    "txtWebsite"};
// The optional text columns, each with the box that shows it.
const QList<QPair<const char*, const char*>> kOptional = {
    {"address1", "txtAddress1"}, {"address2", "txtAddress2"}, {"city", "txtCity"},       {"zip", "txtZip"},
    {"country", "txtCountry"},   {"contact", "txtContact"},   {"phone1", "txtPhone1"},   {"phone2", "txtPhone2"},
    {"cell", "txtCell"},         {"fax", "txtFax"},           {"email", "txtEmail"},     {"website", "txtWebsite"},
};

}  // namespace

// Tests the vendor window against two seeded rows: one with all its columns filled, one nearly
// empty. Each test drives the controls, then compares what the window shows with what the table
// holds, so a loading mistake and a saving mistake show up separately.
class VendorEntryTest : public PartyWindowFixture<parties::frmVendorEntry> {
protected:
    // The two rows are opposites on purpose. The first fills every box, so a load that misses one
    // is noticed. The second has a state outside the list, a term of 0 and no other texts. The
    // order matters too: a later test relies on vendors added afterwards having IDs above the
    // second one's.
    void seed() override
    {
        acme = insert(s("Vendor"),
                      {{"Name", "Acme Supply"},   {"Address1", "1 Mill Rd"},  {"Address2", "Unit 3"},
                       {"City", "Dayton"},        {"State", "TX"},            {"Zip", "75001"},
                       {"Country", "USA"},        {"Contact", "Vic Vendor"},  {"Phone1", "2145550101"},
                       {"Phone2", "2145550102"},  {"Cell", "2145550103"},     {"Fax", "2145550104"},
                       {"Email", "vic@acme.test"}, {"Website", "acme.test"},  {"TermsID", net30},
                       {"Notes", "Ships Fridays\nCall first"}, {"Inactive", 0},
                       {"EnteredDate", QDateTime(QDate(2024, 3, 4), QTime(8, 30))}, {"EnteredBy", "setup"}});
        old = insert(s("Vendor"), {{"Name", "old Works"}, {"Inactive", 1}, {"State", "Ontario"}, {"TermsID", 0}});
    }
    // The hand-back is set on the class, not on one window, so it outlives both window and test.
    // The purchase order test stores a lambda that refers to a local list; clearing it here, even
    // after a failed assertion, keeps a later save from calling into a list that is gone.
    void TearDown() override
    {
        parties::frmVendorEntry::setPurchaseOrderHandBack({});
        PartyWindowFixture::TearDown();
    }

    QPlainTextEdit* notes() const { return control<QPlainTextEdit>("txtNotes"); }
    QVariantMap vendor(qint64 id) const { return row(s("Vendor"), id); }
    // A failed ASSERT here leaves only this helper, and the calling test goes on. The choice is
    // made by text, so where two vendors share a name the tests set the list index instead.
    void pick(const QString& name) const { ASSERT_TRUE(list("cmbVendor")->selectText(name)); }
    // Says nothing about the vendor list's own choice, because a pick can empty the window while
    // its entry stays chosen. Callers that need the list at -1 check it themselves.
    void expectCleared() const
    {
        EXPECT_EQ(shownId(), QString());
        for (const char* name : kTextBoxes)
            EXPECT_EQ(box(name)->text(), QString()) << name;
        EXPECT_EQ(notes()->toPlainText(), QString());
        EXPECT_EQ(list("cmbState")->ListIndex(), -1);
        EXPECT_EQ(list("cmbTerms")->ListIndex(), -1);
        EXPECT_FALSE(tick("chkInactive")->isChecked());
    }

    qint64 acme = 0, old = 0;
};

TEST_P(VendorEntryTest, OpeningFillsTheListsAndLeavesEverythingEmpty)
{
    EXPECT_EQ(w->windowTitle(), s("Vendor Entry/Edit"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(entries("cmbVendor"), (QStringList {"Acme Supply", "old Works"})) << "inactive vendors too, by name";
    EXPECT_EQ(list("cmbVendor")->IdAt(1), old);
    EXPECT_EQ(entries("cmbTerms"), (QStringList {"COD", "Net 30"}));
    EXPECT_EQ(list("cmbTerms")->IdAt(1), net30);
    EXPECT_EQ(entries("cmbState"), (QStringList {"CA", "NY", "TX"}));
    EXPECT_EQ(list("cmbVendor")->ListIndex(), -1);
    expectCleared();
    EXPECT_EQ(w->focusWidget(), list("cmbVendor"));
    EXPECT_EQ(w->subWindow()->pos(), QPoint(0, 0));
    // Only the first element spells out its type; the list's element type is deduced from it, and
    // the braces after it are converted to that pair of C strings.
    for (const auto& [name, caption] : {std::pair {"btnNew", "New"}, {"btnSave", "Save"}, {"btnExit", "Exit"}})
        EXPECT_EQ(control<QPushButton>(name)->text(), QLatin1String(caption));
}

TEST_P(VendorEntryTest, PickingAVendorFillsTheWindow)
{
    pick(s("Acme Supply"));
    EXPECT_EQ(shownId(), QString::number(acme));
    const QStringList expected = {"1 Mill Rd", "Unit 3", "Dayton", "75001", "USA", "Vic Vendor", "2145550101",
                                  "2145550102", "2145550103", "2145550104", "vic@acme.test", "acme.test"};
    // The expected texts are matched to kOptional by position, so a column added there needs its
    // text at the same place in this list, or the index runs past the end.
    for (int i = 0; i < kOptional.size(); ++i)
        EXPECT_EQ(box(kOptional[i].second)->text(), expected[i]) << kOptional[i].second;
    EXPECT_EQ(box("txtName")->text(), s("Acme Supply"));
    EXPECT_EQ(notes()->toPlainText(), s("Ships Fridays\nCall first"));
    EXPECT_EQ(list("cmbState")->Text(), s("TX"));
    EXPECT_EQ(list("cmbTerms")->Text(), s("Net 30"));
    EXPECT_FALSE(tick("chkInactive")->isChecked());

    // A state the list does not hold and a term of 0 show no choice; NULL texts empty boxes.
    pick(s("old Works"));
    EXPECT_EQ(shownId(), QString::number(old));
    EXPECT_EQ(list("cmbState")->ListIndex(), -1);
    EXPECT_EQ(list("cmbTerms")->ListIndex(), -1);
    EXPECT_TRUE(tick("chkInactive")->isChecked());
    EXPECT_EQ(box("txtCity")->text(), QString());
    EXPECT_EQ(notes()->toPlainText(), QString());

    // A term that no longer exists, and a NULL Inactive.
    db::exec(conn(), s("UPDATE Vendor SET TermsID = ?, Inactive = NULL WHERE ID = ?"), {999, acme});
    // The row was changed after the list was filled, so this pick passes only if the window reads
    // the vendor anew. Term 999 matches no entry, and the choice falls to -1 instead of staying on
    // Net 30.
    pick(s("Acme Supply"));
    EXPECT_EQ(list("cmbTerms")->ListIndex(), -1);
    EXPECT_FALSE(tick("chkInactive")->isChecked());

    // A vendor deleted outside the program since the list was filled: the window empties.
    db::exec(conn(), s("DELETE FROM Vendor WHERE ID = ?"), {old});
    // Acme's values are on show when this pick is made, so the cleared window proves that they
    // were removed and not left standing under another vendor's name. It happens without a
    // message.
    pick(s("old Works"));
    expectCleared();
    EXPECT_TRUE(messages.empty());
}

TEST_P(VendorEntryTest, ANameOnlyVendorStoresNullsAndTheStamps)
{
    box("txtName")->setText(s("  New Parts  "));
    // The two clock readings enclose the save, so the stamp can be checked as a range; an exact
    // comparison would depend on how long the save takes.
    const QDateTime before = QDateTime::currentDateTime();
    click("btnSave");
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(messages.empty());

    // The lookup uses the trimmed name, so a vendor stored with its blanks would not be found and
    // the assertion below would stop the test before the column checks.
    const QVariantMap r = vendor(idOf(s("Vendor"), s("New Parts")));
    ASSERT_FALSE(r.isEmpty()) << "stored without the blanks around the name";
    // Rows come back keyed by lower-case column names, although the seed writes them in mixed
    // case. The term belongs to this list as well: no choice is stored as NULL, not as 0.
    for (const char* column : {"address1", "address2", "city", "state", "zip", "country", "contact", "phone1", "phone2",
                               "cell", "fax", "email", "website", "notes", "termsid"})
        EXPECT_TRUE(r.value(QLatin1String(column)).isNull()) << column;
    // Checked apart from the value, because toInt() gives 0 for a NULL too and could not tell it
    // from a stored 0.
    EXPECT_FALSE(r.value(s("inactive")).isNull());
    EXPECT_EQ(r.value(s("inactive")).toInt(), 0);
    EXPECT_EQ(r.value(s("enteredby")).toString(), s("admin"));
    EXPECT_TRUE(testsupport::clockShowedBetween(db::toDateTime(r.value(s("entereddate"))), before, after));

    expectCleared();
    EXPECT_EQ(entries("cmbVendor"), (QStringList {"Acme Supply", "New Parts", "old Works"}));
    EXPECT_EQ(list("cmbVendor")->ListIndex(), -1);
    EXPECT_EQ(w->focusWidget(), list("cmbVendor"));
}

TEST_P(VendorEntryTest, AnEditWritesOnlyFilledBoxesAndAlwaysTermsAndInactive)
{
    pick(s("Acme Supply"));
    // Each kind of control is emptied once: a box, the notes and both lists. Text, notes and state
    // then keep their stored values, while the term is overwritten with NULL. The city gets blanks
    // around it to show that, unlike the name, it is stored untrimmed.
    box("txtAddress2")->clear();
    box("txtCity")->setText(s(" Austin "));
    notes()->clear();
    list("cmbState")->setListIndex(-1);
    list("cmbTerms")->setListIndex(-1);
    tick("chkInactive")->setChecked(true);
    click("btnSave");
    EXPECT_TRUE(messages.empty());

    QVariantMap r = vendor(acme);
    EXPECT_EQ(r.value(s("address2")).toString(), s("Unit 3")) << "an emptied box keeps the stored value";
    EXPECT_EQ(r.value(s("notes")).toString(), s("Ships Fridays\nCall first"));
    EXPECT_EQ(r.value(s("state")).toString(), s("TX"));
    EXPECT_EQ(r.value(s("city")).toString(), s(" Austin ")) << "as typed";
    EXPECT_TRUE(r.value(s("termsid")).isNull()) << "no term saves NULL";
    EXPECT_EQ(r.value(s("inactive")).toInt(), 1);
    // The stamps belong to the first save; an edit by another user leaves the seeded date and
    // "setup" in place.
    EXPECT_EQ(db::toDateTime(r.value(s("entereddate"))), QDateTime(QDate(2024, 3, 4), QTime(8, 30)));
    EXPECT_EQ(r.value(s("enteredby")).toString(), s("setup"));
    expectCleared();

    // The emptied box shows the stored value again; a state the list does not hold stays.
    pick(s("Acme Supply"));
    EXPECT_EQ(box("txtAddress2")->text(), s("Unit 3"));
    pick(s("old Works"));
    // Entry 0 is COD, so this replaces the stored term of 0 with a real one. The state list shows
    // no choice for Ontario, and the save treats that like an emptied box, which is why the state
    // survives.
    list("cmbTerms")->setListIndex(0);
    tick("chkInactive")->setChecked(false);
    click("btnSave");
    r = vendor(old);
    EXPECT_EQ(r.value(s("state")).toString(), s("Ontario"));
    EXPECT_EQ(db::toId(r.value(s("termsid"))), cod);
    EXPECT_EQ(r.value(s("inactive")).toInt(), 0);
    EXPECT_EQ(count(s("Vendor")), 2);
}

TEST_P(VendorEntryTest, RefusedSavesWriteNothing)
{
    // Each case spoils an otherwise valid vendor in one way and names the single message expected.
    // The 51-character name is set directly, since typing stops at 50; that way the save's own
    // length check is reached.
    const struct {
        const char* label;
        std::function<void()> change;
        const char* text;
        const char* title;
        toolkit::Icon icon;
    } cases[] = {
        {"no permission", [this] { signInUserWith({s("Vendor Listing Report")}); },
         "You do not have permission to save this record.", "Invalid Permission", toolkit::Icon::Exclamation},
        {"no name", [this] { box("txtName")->clear(); }, "Name is Required.", "Required Fields", toolkit::Icon::None},
        {"a name of 51 characters", [this] { box("txtName")->setText(QString(s("v")).repeated(51)); },
         "Vendor is too long: it can hold at most 50 characters, and it holds 51.", "Invalid Entry",
         toolkit::Icon::Exclamation},
        {"notes of 256 characters", [this] { notes()->setPlainText(QString(s("n")).repeated(256)); },
         "Notes is too long: it can hold at most 255 characters, and it holds 256.", "Invalid Entry",
         toolkit::Icon::Exclamation},
    };
    // A snapshot of the whole table, taken once before the loop. Comparing against it after each
    // refusal catches an inserted row as well as a changed one.
    const QList<QVariantMap> stored = rows(s("Vendor"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (bool newVendor : {false, true}) {
            if (newVendor)
                click("btnNew");
            else
                pick(s("Acme Supply"));
            // Valid entries go in before the case's change, so that the change is the only reason
            // to refuse. The other way round, "Changed" would overwrite the empty or overlong
            // name.
            box("txtName")->setText(s("Changed"));
            box("txtCity")->setText(s("Elsewhere"));
            c.change();
            // Cleared just before the click, so only messages raised by this save are counted.
            messages.clear();
            click("btnSave");
            testsupport::expectOneMessage(messages, QLatin1String(c.text), QLatin1String(c.title), c.icon);
            EXPECT_EQ(rows(s("Vendor")), stored);
            EXPECT_EQ(box("txtCity")->text(), s("Elsewhere")) << "the window keeps what the user entered";
            EXPECT_EQ(shownId(), newVendor ? QString() : QString::number(acme));
            // Undoes the limited sign-in of the first case; otherwise the later cases would be
            // refused for permission and never reach their own check.
            MainMod::g_UserType = s("Admin");
        }
    }

    // Notes of exactly 255 characters and a name of 50 after trimming fit.
    click("btnNew");
    // The box holds 2 + 50 + 1 = 53 characters and still passes, so the limit applies to the
    // trimmed name.
    box("txtName")->setText(s("  ") + QString(s("v")).repeated(50) + s(" "));
    notes()->setPlainText(QString(s("n")).repeated(255));
    messages.clear();
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(count(s("Vendor")), 3);
}

TEST_P(VendorEntryTest, NamesAreCheckedOnlyForBeingThere)
{
    // A name of blanks is stored as an empty name, listed as an empty entry that loads
    // nothing; the same name twice gives two vendors.
    for (const char* name : {"   ", "Acme Supply"}) {
        box("txtName")->setText(QLatin1String(name));
        click("btnSave");
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(entries("cmbVendor"), (QStringList {"", "Acme Supply", "Acme Supply", "old Works"}));
    pick(s("old Works"));
    list("cmbVendor")->setListIndex(0);
    EXPECT_EQ(shownId(), QString::number(old)) << "an empty entry loads nothing";
    // Picked by index because the text fits two entries. The duplicate was inserted last, so its
    // ID is above old's, while the first Acme's is below; the comparison tells which of the two
    // was loaded.
    list("cmbVendor")->setListIndex(2);
    EXPECT_GT(shownId().toLongLong(), old) << "the second of the name loads by its own ID";
}

TEST_P(VendorEntryTest, SavingAVendorDeletedElsewhereWritesNothing)
{
    pick(s("Acme Supply"));
    db::exec(conn(), s("DELETE FROM Vendor WHERE ID = ?"), {acme});
    box("txtCity")->setText(s("Austin"));
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Vendor Not Found"));
    EXPECT_EQ(count(s("Vendor")), 1);
    // The ID is emptied but the texts stay. That turns the next save into an insert instead of
    // another update of a row that is gone.
    EXPECT_EQ(shownId(), QString());
    EXPECT_EQ(box("txtCity")->text(), s("Austin"));
    EXPECT_EQ(entries("cmbVendor"), (QStringList {"old Works"}));

    // Saved again: a new vendor with what the window holds.
    messages.clear();
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    const QVariantMap r = vendor(idOf(s("Vendor"), s("Acme Supply")));
    EXPECT_EQ(r.value(s("city")).toString(), s("Austin"));
    EXPECT_EQ(r.value(s("address1")).toString(), s("1 Mill Rd"));
}

TEST_P(VendorEntryTest, SavesWhileAddingFromAPurchaseOrderHandBackAndKeepTheVendorShown)
{
    QStringList handedBack;
    parties::frmVendorEntry::setPurchaseOrderHandBack([&handedBack](const QString& name) { handedBack << name; });
    MainMod::g_AddingVendorFromPO = true;

    // A refused save hands nothing back.
    click("btnSave");
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(handedBack.isEmpty());

    // The first save hands back the trimmed name and keeps the new vendor shown with its ID.
    messages.clear();
    box("txtName")->setText(s(" Bolt Co "));
    box("txtCity")->setText(s("Reno"));
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(handedBack, QStringList {s("Bolt Co")});
    const qint64 bolt = idOf(s("Vendor"), s("Bolt Co"));
    ASSERT_NE(bolt, 0);
    EXPECT_EQ(shownId(), QString::number(bolt));
    // Only the stored and handed-back name is trimmed; the box keeps the blanks as typed.
    EXPECT_EQ(box("txtName")->text(), s(" Bolt Co "));
    EXPECT_EQ(box("txtCity")->text(), s("Reno"));
    EXPECT_EQ(entries("cmbVendor"), (QStringList {"Acme Supply", "Bolt Co", "old Works"}));
    EXPECT_EQ(list("cmbVendor")->ListIndex(), -1);
    EXPECT_TRUE(MainMod::g_AddingVendorFromPO) << "the save leaves the flag alone";
    EXPECT_EQ(toolkit::findWindow<parties::frmVendorEntry>(), w);

    // A second save changes that vendor and hands it back again.
    box("txtCity")->setText(s("Carson City"));
    click("btnSave");
    // Two seeded vendors plus Bolt Co: the ID left on show made the second save an update, not
    // another insert.
    EXPECT_EQ(count(s("Vendor")), 3);
    EXPECT_EQ(vendor(bolt).value(s("city")).toString(), s("Carson City"));
    EXPECT_EQ(handedBack.size(), 2);

    // After New the next vendor is handed back too.
    click("btnNew");
    box("txtName")->setText(s("Cog Ltd"));
    click("btnSave");
    EXPECT_EQ(handedBack.last(), s("Cog Ltd"));
    EXPECT_EQ(shownId(), QString::number(idOf(s("Vendor"), s("Cog Ltd"))));

    // Without a purchase order window to hand back to, the save still keeps the vendor shown.
    parties::frmVendorEntry::setPurchaseOrderHandBack({});
    box("txtName")->setText(s("Cog Limited"));
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    // Read back through the ID on show, so this also proves that Cog Ltd was renamed in place.
    EXPECT_EQ(vendor(shownId().toLongLong()).value(s("name")).toString(), s("Cog Limited"));

    // Unloading ends the hand-back; a later save clears the window.
    click("btnExit");
    EXPECT_EQ(toolkit::findWindow<parties::frmVendorEntry>(), nullptr);
    EXPECT_FALSE(MainMod::g_AddingVendorFromPO);
    open();
    MainMod::g_AddingVendorFromPO = true;
    // Closing this way does not go through btnExit, yet it must reset the flag too.
    w->subWindow()->close();  // the close box
    EXPECT_FALSE(MainMod::g_AddingVendorFromPO);
    open();
    box("txtName")->setText(s("Dyno"));
    click("btnSave");
    EXPECT_EQ(handedBack.size(), 3);
    // With the flag still set, Dyno would have stayed on show; the empty window proves that
    // closing ended that mode.
    expectCleared();
}

TEST_P(VendorEntryTest, EnterSavesFromAnyBoxAndCtrlEnterBreaksALineInNotes)
{
    box("txtCity")->setText(s("Waco"));
    box("txtName")->setText(s("Enter Co"));
    box("txtCity")->setFocus();
    QTest::keyClick(box("txtCity"), Qt::Key_Return);
    EXPECT_NE(idOf(s("Vendor"), s("Enter Co")), 0);
    EXPECT_EQ(box("txtName")->text(), QString());

    box("txtName")->setText(s("Notes Co"));
    notes()->setFocus();
    QTest::keyClicks(notes(), s("one"));
    QTest::keyClick(notes(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(notes(), s("two"));
    EXPECT_EQ(notes()->toPlainText(), s("one\ntwo"));
    // Ctrl+Enter has only broken the line so far; the vendor must not exist until the plain Enter
    // below.
    EXPECT_EQ(idOf(s("Vendor"), s("Notes Co")), 0);
    QTest::keyClick(notes(), Qt::Key_Return);
    const QVariantMap r = vendor(idOf(s("Vendor"), s("Notes Co")));
    EXPECT_EQ(r.value(s("notes")).toString(), s("one\ntwo"));
    EXPECT_TRUE(messages.empty());
}

TEST_P(VendorEntryTest, BoxesSelectTheirTextOnFocusExceptNotesAndStopAtFifty)
{
    pick(s("Acme Supply"));
    for (const char* name : kTextBoxes) {
        box(name)->setFocus();
        QCoreApplication::processEvents();
        // Acme fills all 13 boxes, so equality here means a real selection and never two empty
        // strings.
        EXPECT_EQ(box(name)->selectedText(), box(name)->text()) << name;
    }
    notes()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(notes()->textCursor().hasSelection());

    for (const char* name : kTextBoxes) {
        box(name)->clear();
        box(name)->setFocus();
        QTest::keyClicks(box(name), QString(s("x")).repeated(60));
        EXPECT_EQ(box(name)->text().size(), 50) << name;
    }
}

TEST_P(VendorEntryTest, TypingIntoTheThreeListsPicksAsTheMouseDoes)
{
    MainMod::g_KeyPressDelay = 1.0;
    double now = 36000.0;
    // The test supplies its own clock, so no real waiting is needed. The lambda refers to the
    // local variable, so the previous clock must be put back before this test ends.
    toolkit::TypeAheadClock previous = toolkit::setTypeAheadClock([&now] { return now; });
    const auto type = [&](const char* listName, const char* keys) {
        // The jump of 5.0 exceeds the delay of 1.0, so keys for one list never join those typed
        // before. Within a word the step is 0.1, so "n" and "e" count as one search for "ne".
        now += 5.0;
        for (const char* k = keys; *k; ++k) {
            QTest::keyClick(list(listName), *k);
            now += 0.1;
        }
    };
    type("cmbVendor", "O");
    EXPECT_EQ(shownId(), QString::number(old)) << "found without regard to case and loaded";
    type("cmbState", "n");
    EXPECT_EQ(list("cmbState")->Text(), s("NY"));
    type("cmbTerms", "ne");
    EXPECT_EQ(list("cmbTerms")->CurrentId(), net30);
    EXPECT_EQ(shownId(), QString::number(old));
    toolkit::setTypeAheadClock(std::move(previous));
}

TEST_P(VendorEntryTest, TheMainWindowCommandOpensOneWindowWithoutACheck)
{
    MainWindowScope main;
    // A user with no permissions at all still gets the window; permission is checked on saving,
    // not on opening.
    signInUserWith({});
    main->VendorEntry_Click();
    parties::frmVendorEntry* opened = toolkit::findWindow<parties::frmVendorEntry>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->subWindow()->mdiArea(), main->mdiArea());
    main->VendorEntry_Click();
    EXPECT_EQ(toolkit::findWindow<parties::frmVendorEntry>(), opened);
    EXPECT_TRUE(messages.empty());
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters.
INSTANTIATE_DB_TEST(VendorEntryTest);
