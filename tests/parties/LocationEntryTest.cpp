// The location window: opening, loading, New and Save, driven through its controls on both
// engines.
#include "PartyWindowFixture.h"

#include "parties/frmLocationEntry.h"
#include "MainWindowScope.h"

using namespace partytest;

namespace {
// PickingALocationShowsItsAddress pairs these names by index with its own list of expected texts,
// so the two orders must change together. The state is absent because it is a list, cmbState, and
// is checked separately.
const char* const kLocationTextBoxes[] = {"txtName", "txtAddress1", "txtAddress2", "txtCity", "txtZip"};
}

// The three seeded locations cover a full address, an address of NULLs, and a state outside the
// seeded state list. The base's SetUp calls seed() before it opens the window, so the rows exist
// when the name list is filled and the IDs are known to every test. Tests act through the controls
// and then compare the window, the stored rows and the recorded messages.
class LocationEntryTest : public PartyWindowFixture<parties::frmLocationEntry> {
protected:
    void seed() override
    {
        main = insert(s("Location"), {{"Name", "Main Warehouse"},
                                      {"Address1", "10 Dock St"},
                                      {"Address2", "Bay 4"},
                                      {"City", "Houston"},
                                      {"State", "TX"},
                                      {"Zip", "77001"}});
        showroom = insert(s("Location"), {{"Name", "Showroom"}});  // NULL address
        abroad = insert(s("Location"), {{"Name", "Abroad"}, {"State", "Bavaria"}, {"City", "Munich"}});
    }
    // Keys are lower-case column names whatever case the engine reports. A row that does not exist
    // gives an empty map, whose values read as empty text.
    QVariantMap location(qint64 id) const { return row(s("Location"), id); }
    // ASSERT_TRUE leaves this helper alone: after a failed pick the calling test carries on with
    // the earlier choice.
    void pick(const QString& name) const { ASSERT_TRUE(list("cmbName")->selectText(name)); }
    // Leaves cmbName out on purpose of reuse: after picking a deleted location the window is empty
    // while that list keeps its choice. Tests that expect the name list to be reset check it
    // themselves.
    void expectCleared() const
    {
        EXPECT_EQ(shownId(), QString());
        for (const char* name : kLocationTextBoxes)
            EXPECT_EQ(box(name)->text(), QString()) << name;
        EXPECT_EQ(list("cmbState")->ListIndex(), -1);
    }

    qint64 main = 0, showroom = 0, abroad = 0;
};

TEST_P(LocationEntryTest, OpeningFillsTheListsInAWindowOfItsOwnSize)
{
    EXPECT_EQ(w->windowTitle(), s("Location Entry/Edit"));
    EXPECT_EQ(entries("cmbName"), (QStringList {"Abroad", "Main Warehouse", "Showroom"}));
    // Main Warehouse was inserted first but stands second by name, so its ID at index 1 shows that
    // IDs follow their sorted texts.
    EXPECT_EQ(list("cmbName")->IdAt(1), main);
    EXPECT_EQ(entries("cmbState"), (QStringList {"CA", "NY", "TX"}));
    expectCleared();
    EXPECT_EQ(w->size(), QSize(toolkit::twipsToPixelsX(4890), toolkit::twipsToPixelsY(3810)));
    EXPECT_EQ(w->subWindow()->pos(), QPoint(0, 0));
    EXPECT_EQ(w->focusWidget(), list("cmbName"));
    // The boxes stop typing at the column's width.
    box("txtCity")->setFocus();
    // Real keystrokes are needed here: the limit stops typing, while setText can still put 51
    // characters in a box, as RefusedSavesWriteNothing does. Of the 60 characters sent, the last
    // 10 are dropped.
    QTest::keyClicks(box("txtCity"), QString(s("c")).repeated(60));
    EXPECT_EQ(box("txtCity")->text().size(), 50);
}

TEST_P(LocationEntryTest, PickingALocationShowsItsAddress)
{
    pick(s("Main Warehouse"));
    EXPECT_EQ(shownId(), QString::number(main));
    const QStringList expected = {"Main Warehouse", "10 Dock St", "Bay 4", "Houston", "77001"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(box(kLocationTextBoxes[i])->text(), expected[i]) << kLocationTextBoxes[i];
    EXPECT_EQ(list("cmbState")->Text(), s("TX"));

    // NULL address columns show empty boxes and no state.
    pick(s("Showroom"));
    EXPECT_EQ(shownId(), QString::number(showroom));
    EXPECT_EQ(box("txtName")->text(), s("Showroom"));
    for (const char* name : {"txtAddress1", "txtAddress2", "txtCity", "txtZip"})
        EXPECT_EQ(box(name)->text(), QString()) << name;
    EXPECT_EQ(list("cmbState")->ListIndex(), -1);

    // A stored state that the list does not hold shows no choice.
    pick(s("Abroad"));
    // Bavaria is not among CA, NY and TX. The index of -1 must not stop the other columns from
    // loading, hence the check of the city.
    EXPECT_EQ(list("cmbState")->ListIndex(), -1);
    EXPECT_EQ(box("txtCity")->text(), s("Munich"));

    // A location deleted elsewhere since the list was filled: an empty window.
    db::exec(conn(), s("DELETE FROM Location WHERE ID = ?"), {showroom});
    // The name can still be picked because the list was filled before the row was deleted.
    pick(s("Showroom"));
    expectCleared();
    EXPECT_EQ(list("cmbName")->Text(), s("Showroom")) << "the list keeps its choice";
    EXPECT_TRUE(messages.empty());
}

TEST_P(LocationEntryTest, AnEditWritesOnlyFilledBoxes)
{
    pick(s("Main Warehouse"));
    // An empty box is left out of the update, so this must not erase "Bay 4". The state choice of
    // -1 below is treated the same way, and TX stays.
    box("txtAddress2")->clear();
    box("txtCity")->setText(s(" Dallas "));
    list("cmbState")->setListIndex(-1);
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    QVariantMap r = location(main);
    EXPECT_EQ(r.value(s("address2")).toString(), s("Bay 4")) << "an emptied box keeps its value";
    EXPECT_EQ(r.value(s("state")).toString(), s("TX"));
    EXPECT_EQ(r.value(s("city")).toString(), s(" Dallas ")) << "as typed";
    expectCleared();
    EXPECT_EQ(list("cmbName")->ListIndex(), -1);
    EXPECT_EQ(w->focusWidget(), list("cmbName"));

    // A state the list does not hold survives a save.
    pick(s("Abroad"));
    // Picking Abroad left the state list at -1, so this save changes the zip and has no state to
    // write.
    box("txtZip")->setText(s("80331"));
    click("btnSave");
    r = location(abroad);
    EXPECT_EQ(r.value(s("state")).toString(), s("Bavaria"));
    EXPECT_EQ(r.value(s("zip")).toString(), s("80331"));
    // Still the three seeded rows: both saves updated a location and added none.
    EXPECT_EQ(count(s("Location")), 3);
}

TEST_P(LocationEntryTest, NewLocationsKeepTheirNameAsTypedAndMayShareIt)
{
    // New after choosing a location adds a new one.
    pick(s("Main Warehouse"));
    click("btnNew");
    expectCleared();
    EXPECT_EQ(list("cmbName")->ListIndex(), -1);
    EXPECT_EQ(w->focusWidget(), box("txtName"));
    // The apostrophe and the outer blanks check that the name reaches the database, and is later
    // searched for, exactly as typed.
    box("txtName")->setText(s("  Annex's Yard "));
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    const qint64 annex = idOf(s("Location"), s("  Annex's Yard "));
    ASSERT_NE(annex, 0) << "blanks around the name are kept";
    const QVariantMap r = location(annex);
    // Boxes that were left empty are stored as NULL in a new row, not as empty strings.
    for (const char* column : {"address1", "address2", "city", "state", "zip"})
        EXPECT_TRUE(r.value(QLatin1String(column)).isNull()) << column;
    // New must let go of the location chosen before it, or this save would have renamed Main
    // Warehouse.
    EXPECT_EQ(location(main).value(s("name")).toString(), s("Main Warehouse"));

    // The same name again is a second location; a name of blanks is stored unchanged.
    for (const char* name : {"Showroom", "   "}) {
        // No click on New is needed: the save before it cleared the window, so the next Save adds
        // a row.
        box("txtName")->setText(QLatin1String(name));
        click("btnSave");
    }
    // Three seeded locations, the annex, the second Showroom and the name of blanks make 6.
    EXPECT_EQ(count(s("Location")), 6);
    EXPECT_NE(idOf(s("Location"), s("   ")), 0);
    EXPECT_EQ(entries("cmbName"), (QStringList {"   ", "  Annex's Yard ", "Abroad", "Main Warehouse", "Showroom", "Showroom"}));
    // Index 1 is the annex, because the name of three blanks sorts ahead of it.
    list("cmbName")->setListIndex(1);
    EXPECT_EQ(shownId(), QString::number(annex)) << "a name with an apostrophe is found again";
}

TEST_P(LocationEntryTest, RefusedSavesWriteNothing)
{
    // Each change is applied to a loaded location whose city has already been edited. The first
    // case grants an unrelated permission, so it also shows that holding some permission is not
    // enough.
    const struct {
        const char* label;
        std::function<void()> change;
        const char* text;
        const char* title;
        toolkit::Icon icon;
    } cases[] = {
        {"no permission", [this] { signInUserWith({s("Location Listing Report")}); },
         "You do not have permission to save this record.", "Invalid Permission", toolkit::Icon::Exclamation},
        {"no name", [this] { box("txtName")->clear(); }, "Name is Required.", "Required Fields", toolkit::Icon::None},
        {"a name of 51 characters", [this] { box("txtName")->setText(QString(s("n")).repeated(51)); },
         "Name is too long: it can hold at most 50 characters, and it holds 51.", "Invalid Entry",
         toolkit::Icon::Exclamation},
        {"a zip of 51 characters", [this] { box("txtZip")->setText(QString(s("9")).repeated(51)); },
         "Zip is too long: it can hold at most 50 characters, and it holds 51.", "Invalid Entry",
         toolkit::Icon::Exclamation},
    };
    // Whole rows are kept, so a write to any column of any location would show up in the
    // comparison after a refusal.
    const QList<QVariantMap> stored = rows(s("Location"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Picking again reloads the boxes. Without that, the 51-character name would still be
        // there in the zip case and its message would come first.
        pick(s("Main Warehouse"));
        box("txtCity")->setText(s("Changed"));
        c.change();
        messages.clear();
        QTest::keyClick(box("txtCity"), Qt::Key_Return);  // Save is the default button
        testsupport::expectOneMessage(messages, QLatin1String(c.text), QLatin1String(c.title), c.icon);
        EXPECT_EQ(rows(s("Location")), stored);
        // The edit must stay in the box after a refusal, so the user can correct the entry and
        // save again.
        EXPECT_EQ(box("txtCity")->text(), s("Changed"));
        // The first case signed in an ordinary user; without this the later cases would stop at
        // the permission message.
        MainMod::g_UserType = s("Admin");
    }

    // Deleted elsewhere since it was loaded: nothing written; saving again adds it.
    pick(s("Main Warehouse"));
    db::exec(conn(), s("DELETE FROM Location WHERE ID = ?"), {main});
    messages.clear();
    click("btnSave");
    // The first Save finds its row gone and reports it. The count of 2 shows that it did not add
    // the location at that point.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("Location Not Found"));
    EXPECT_EQ(count(s("Location")), 2);
    click("btnSave");
    // Looked up by name because the row added again need not have the ID held in main. Houston
    // comes from the boxes, which kept their texts through the first Save.
    EXPECT_EQ(location(idOf(s("Location"), s("Main Warehouse"))).value(s("city")).toString(), s("Houston"));
}

TEST_P(LocationEntryTest, TheMainWindowCommandOpensOneWindowWithoutACheck)
{
    // The scope's constructor closes every window, the fixture's included, so w must not be used
    // from here on and the window found below can only come from the command.
    MainWindowScope mdi;
    signInUserWith({});
    mdi->LocationEntry_Click();
    parties::frmLocationEntry* opened = toolkit::findWindow<parties::frmLocationEntry>();
    ASSERT_TRUE(opened);
    mdi->LocationEntry_Click();
    // The same pointer after a second click means the open window was reused.
    EXPECT_EQ(toolkit::findWindow<parties::frmLocationEntry>(), opened);
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_DB_TEST(LocationEntryTest);
