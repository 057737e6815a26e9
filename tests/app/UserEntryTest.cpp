// The user window driven through its controls, and the user save and delete beneath it.
#include "app/MDI.h"
#include "session/MainMod.h"
#include "session/Password.h"
#include "app/Users.h"
#include "app/frmLogin.h"
#include "app/frmUserEntry.h"
#include "toolkit/IdCombo.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/WindowTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QTest>

using testsupport::s;

namespace {

// Drives the user window through its own controls, then reads the User and UserPermission tables
// and the recorded messages to see what a click really did. The fixture stores one user, Ann Able,
// with two grants, and opens the window with no user shown. State carries on within a test: a
// successful save clears the window, so a user has to be picked again before the next change. An
// answer to a question has to be queued before the click that asks it. A second fixture, which
// opens no window beforehand, covers the permission check of the menu command.
const char* const kQuantityBoxes[] = {"txtSalesOrderPrintQty", "txtInvoicePrintQty", "txtPackingSlipPrintQty",
                                      "txtPickTicketPrintQty"};

// Holds the seeded user, the open window and helpers that reach controls by object name. The
// recorder is a member, so it is already listening when SetUp opens the window.
class UserEntryTest : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The base may have skipped the test, and then there is no database to fill.
        if (IsSkipped())
            return;
        // This user has id 0 and no row in the table, so Ann's is the only one there. The name
        // boss turns up as EnteredBy on users the window adds.
        signIn(0, s("boss"), s("Admin"));
        for (const char* state : {"TX", "CA"})
            db::exec(conn(), s("INSERT INTO State (State) VALUES (?)"), {s(state)});
        // Makes a third type beside Admin and User, one for which the window has no rule of its
        // own.
        db::exec(conn(), s("INSERT INTO UserType (Name) VALUES (?)"), {s("Guest")});
        // The values are chosen to be told apart later: one quantity is 3 and another NULL, to
        // show how both are displayed, and EnteredBy is setup, so a save that overwrote it with
        // the signed-in user would be noticed.
        ann = db::insertReturningId(
            conn(),
            s("INSERT INTO \"User\" (Name, Address1, City, State, Phone, Type, Username, Password, SalesRep, Inactive, "
              "SalesOrderPrintQty, InvoicePrintQty, EnteredDate, EnteredBy) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 3, NULL, ?, ?)"),
            {s("Ann Able"), s("1 Main St"), s("Austin"), s("TX"), s("5125550101"), s("User"), s("ann"),
             session::hash(s("old")), QDateTime(QDate(2024, 1, 2), QTime(9, 0)), s("setup")});
        grant(ann, s("Customer Entry"));
        grant(ann, s("DB Maint"));
        // The tests send real mouse clicks, so the area has to be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
        // Opened after the inserts, because the window's lists are expected to offer those rows at
        // once.
        w = toolkit::openWindow<app::frmUserEntry>();
        ASSERT_TRUE(w);
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; a missing
    // control is reported by name and handed back as null.
    template <class T>
    T* control(const char* name) const
    {
        T* found = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    toolkit::IdCombo* list(const char* name) const { return control<toolkit::IdCombo>(name); }
    QListWidget* permissions(const char* name) const { return control<QListWidget>(name); }
    // Gives the texts in the order displayed, which the tests on moving permissions depend on.
    QStringList entries(const char* name) const
    {
        QStringList texts;
        for (int i = 0; i < permissions(name)->count(); ++i)
            texts << permissions(name)->item(i)->text();
        return texts;
    }
    // A real click and not a call of the handler, so a disabled button would do nothing.
    void click(const char* button) const { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    void pickUser(const QString& name) const { ASSERT_TRUE(list("cmbUser")->selectText(name)); }
    // Replaces any earlier selection. A name must match exactly one entry, so a permission that
    // sits in the other list fails here instead of being passed over.
    void select(const char* listName, const QStringList& names) const
    {
        QListWidget* l = permissions(listName);
        l->clearSelection();
        for (const QString& n : names) {
            const auto found = l->findItems(n, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << n.toStdString();
            found.first()->setSelected(true);
        }
    }
    // Column names are lower-cased, since PostgreSQL reports unquoted names that way and SQLite as
    // they were declared. A row that does not exist gives an empty map, which the delete tests use
    // as their check.
    QVariantMap row(qint64 id) const
    {
        QSqlQuery q = db::exec(conn(), s("SELECT * FROM \"User\" WHERE ID = ?"), {id});
        QVariantMap map;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                map.insert(q.record().fieldName(i).toLower(), q.value(i));
        return map;
    }
    // Sorted by name, so the result does not depend on the order in which the grants were stored.
    QStringList grantsOf(qint64 id) const
    {
        return toolkit::readTexts(conn(), s("SELECT p.Name FROM UserPermission up JOIN Permission p ON p.ID = up.PermissionID "
                                          "WHERE up.UserID = ? ORDER BY p.Name"),
                                {id});
    }
    // MAX returns a row even when no name matches, so the caller has to check that the id is above
    // 0.
    qint64 idOf(const QString& name) const
    {
        return db::toId(db::scalar(conn(), s("SELECT MAX(ID) FROM \"User\" WHERE Name = ?"), {name}));
    }
    qint64 permissionCount() const { return db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM Permission"))); }
    // A table name cannot be bound as a parameter, so it is put into the text as given. The caller
    // quotes User itself, because that is a reserved word in PostgreSQL.
    qint64 rowCount(const char* table) const
    {
        return db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM %1").arg(s(table))));
    }

    testsupport::MessageRecorder messages;
    app::frmUserEntry* w = nullptr;
    qint64 ann = 0;
};

TEST_P(UserEntryTest, OpensEmptyWithEveryPermissionOfferedAndTheListsDisabled)
{
    EXPECT_EQ(w->windowTitle(), s("User Entry/Edit"));
    // Empty only when the window has just opened; once it has been cleared the same boxes show 1.
    for (const char* name : kQuantityBoxes)
        EXPECT_EQ(box(name)->text(), QString()) << name;
    EXPECT_EQ(permissions("lstAllPermissions")->count(), permissionCount());
    // The second list holds the ids belonging to the names and must keep the same length.
    EXPECT_EQ(permissions("lstAllPermissionsID")->count(), permissionCount());
    EXPECT_TRUE(entries("lstUserPermissions").isEmpty());
    // No type is chosen yet, and the lists are open only while the type is User.
    EXPECT_FALSE(permissions("lstAllPermissions")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("btnAdd")->isEnabled());
    EXPECT_EQ(permissions("lstAllPermissions")->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list("cmbType")->ListCount(), 3);
    EXPECT_EQ(control<QLabel>("lblID")->text(), QString());
    EXPECT_EQ(box("txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box("txtPassword")->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box("txtPassword")), '*');

    // Showing a user: its values, the password never, its grants apart from the others.
    pickUser(s("Ann Able"));
    EXPECT_EQ(control<QLabel>("lblID")->text(), QString::number(ann));
    EXPECT_EQ(box("txtAddress1")->text(), s("1 Main St"));
    EXPECT_EQ(box("txtPhone")->text(), s("5125550101"));
    EXPECT_EQ(list("cmbState")->Text(), s("TX"));
    EXPECT_EQ(box("txtPassword")->text(), QString());
    EXPECT_TRUE(control<QCheckBox>("chkSalesRep")->isChecked());
    EXPECT_EQ(box("txtSalesOrderPrintQty")->text(), s("3"));
    EXPECT_EQ(box("txtInvoicePrintQty")->text(), s("1"));  // NULL shows the cleared "1"
    EXPECT_EQ(entries("lstUserPermissions"), (QStringList {s("Customer Entry"), s("DB Maint")}));
    // The two permissions Ann holds have left the list of those on offer.
    EXPECT_EQ(permissions("lstAllPermissions")->count(), permissionCount() - 2);
    EXPECT_TRUE(permissions("lstAllPermissions")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("btnRemoveAll")->isEnabled());
}

TEST_P(UserEntryTest, TheTypeRuleFollowsEverySelectionChangeAndKeepsTheEntries)
{
    pickUser(s("Ann Able"));
    ASSERT_TRUE(permissions("lstUserPermissions")->isEnabled());
    // Admin has a rule of its own and Guest has none, yet both close the lists. The entries have
    // to stay, because a save with Guest still stores them.
    for (const char* type : {"Admin", "Guest"}) {
        list("cmbType")->selectText(s(type));
        EXPECT_FALSE(permissions("lstUserPermissions")->isEnabled()) << type;
        EXPECT_FALSE(control<QPushButton>("btnAddAll")->isEnabled()) << type;
        EXPECT_EQ(entries("lstUserPermissions").size(), 2) << type;
    }
    list("cmbType")->selectText(s("User"));
    EXPECT_TRUE(permissions("lstAllPermissions")->isEnabled());
    click("btnNew");  // clearing empties the type: disabled again, and both lists empty
    EXPECT_FALSE(permissions("lstAllPermissions")->isEnabled());
    // Different from a freshly opened window, which offers all permissions.
    EXPECT_EQ(permissions("lstAllPermissions")->count(), 0);
    for (const char* name : kQuantityBoxes)
        EXPECT_EQ(box(name)->text(), s("1")) << name;
}

TEST_P(UserEntryTest, AGroupMoveArrivesReversedAndSaveStoresExactlyTheListedGrants)
{
    box("txtName")->setText(s("Bob New"));
    list("cmbType")->selectText(s("User"));
    // Blanks on both sides, to show further down that they are trimmed before the password is
    // hashed.
    box("txtPassword")->setText(s("  s3cret "));
    select("lstAllPermissions", {s("Customer Entry"), s("DB Maint"), s("User Entry")});
    click("btnAdd");
    // Selected from top to bottom as Customer Entry, DB Maint, User Entry, the group arrives with
    // the last one first.
    EXPECT_EQ(entries("lstUserPermissions"), (QStringList {s("User Entry"), s("DB Maint"), s("Customer Entry")}));
    QStringList twins;
    for (int i = 0; i < permissions("lstUserPermissionsID")->count(); ++i)
        twins << permissions("lstUserPermissionsID")->item(i)->text();
    EXPECT_EQ(twins.size(), 3);
    EXPECT_EQ(permissions("lstAllPermissions")->count(), permissionCount() - 3);
    // These two are Ann's; nothing is stored for the new user before Save.
    EXPECT_EQ(rowCount("UserPermission"), 2);  // moves touch only the lists

    select("lstUserPermissions", {s("DB Maint")});
    click("btnRemove");
    // A permission taken back goes to the end of the list, not to its alphabetical place.
    EXPECT_EQ(permissions("lstAllPermissions")->item(permissions("lstAllPermissions")->count() - 1)->text(), s("DB Maint"));
    click("btnSave");
    EXPECT_TRUE(messages.empty());

    const qint64 bob = idOf(s("Bob New"));
    ASSERT_GT(bob, 0);
    // DB Maint was added and taken back before the save, so it must not be stored.
    EXPECT_EQ(grantsOf(bob), (QStringList {s("Customer Entry"), s("User Entry")}));
    const QVariantMap stored = row(bob);
    EXPECT_TRUE(stored.value(s("address1")).isNull());
    for (const char* column : {"salesorderprintqty", "invoiceprintqty", "packingslipprintqty", "pickticketprintqty"})
        EXPECT_TRUE(stored.value(s(column)).isNull()) << column;  // empty boxes at opening store nothing
    EXPECT_EQ(stored.value(s("enteredby")).toString(), s("boss"));
    EXPECT_TRUE(session::isHash(stored.value(s("password")).toString()));
    // The trimmed password is what signs in, typed with or without the blanks.
    db::exec(conn(), s("UPDATE \"User\" SET Username = ? WHERE ID = ?"), {s("bob"), bob});
    // The user was saved without a login name, so one is written to the row directly before
    // signing in is tried.
    EXPECT_TRUE(app::FindLoginUser(conn(), s("bob"), s("s3cret")).has_value());
    EXPECT_TRUE(app::FindLoginUser(conn(), s("bob"), s("  s3cret ")).has_value());

    // After Save the window is cleared: no user, quantities "1", both lists empty.
    EXPECT_EQ(list("cmbUser")->ListIndex(), -1);
    EXPECT_EQ(permissions("lstAllPermissions")->count(), 0);
    EXPECT_EQ(box("txtSalesOrderPrintQty")->text(), s("1"));
}

TEST_P(UserEntryTest, SavingAStoredUserKeepsWhatEmptyBoxesWouldBlank)
{
    // Kept from before the save, since the same hash afterwards is the proof that a password of
    // blanks was ignored.
    const QString oldHash = row(ann).value(s("password")).toString();
    pickUser(s("Ann Able"));
    box("txtAddress1")->clear();
    box("txtPhone")->clear();
    box("txtPassword")->setText(s("   "));  // blanks only: nothing written
    // An empty print quantity leaves the stored one; the others are read as every number box
    // reads (the refusals are in RangesTest).
    box("txtSalesOrderPrintQty")->clear();
    // Blanks, a thousands comma and a zero fraction are accepted: these three boxes must store 2,
    // 1000 and 4.
    box("txtInvoicePrintQty")->setText(s(" 2 "));
    box("txtPackingSlipPrintQty")->setText(s("1,000"));
    box("txtPickTicketPrintQty")->setText(s("4.0"));
    // No state chosen counts as an empty box, so TX must remain.
    list("cmbState")->setListIndex(-1);
    click("btnSave");
    EXPECT_TRUE(messages.empty());

    const QVariantMap stored = row(ann);
    EXPECT_EQ(stored.value(s("address1")).toString(), s("1 Main St"));
    EXPECT_EQ(stored.value(s("phone")).toString(), s("5125550101"));
    EXPECT_EQ(stored.value(s("state")).toString(), s("TX"));
    EXPECT_EQ(stored.value(s("password")).toString(), oldHash);
    EXPECT_EQ(db::toId(stored.value(s("salesorderprintqty"))), 3);
    EXPECT_EQ(db::toId(stored.value(s("invoiceprintqty"))), 2);
    EXPECT_EQ(db::toId(stored.value(s("packingslipprintqty"))), 1000);
    EXPECT_EQ(db::toId(stored.value(s("pickticketprintqty"))), 4);
    // Still the one who first entered the user, though boss made this save.
    EXPECT_EQ(stored.value(s("enteredby")).toString(), s("setup"));
    EXPECT_EQ(grantsOf(ann), (QStringList {s("Customer Entry"), s("DB Maint")}));

    // A typed password replaces the stored one.
    pickUser(s("Ann Able"));
    // The user had to be picked again, because the save above cleared the window. The stored text
    // is a hash, so the check goes through verify and not through a comparison of texts.
    box("txtPassword")->setText(s("fresh"));
    click("btnSave");
    EXPECT_TRUE(session::verify(row(ann).value(s("password")).toString(), s("fresh")));
}

TEST_P(UserEntryTest, AdminClearsTheGrantsAndAnUnknownTypeSavesTheListedOnes)
{
    pickUser(s("Ann Able"));
    list("cmbType")->selectText(s("Admin"));
    // Both grants are still listed at the moment of saving, so it is the Admin type that makes the
    // save drop them, not an empty list.
    ASSERT_EQ(entries("lstUserPermissions").size(), 2);
    click("btnSave");
    EXPECT_TRUE(grantsOf(ann).isEmpty());
    EXPECT_EQ(row(ann).value(s("type")).toString(), s("Admin"));

    pickUser(s("Ann Able"));
    EXPECT_TRUE(entries("lstUserPermissions").isEmpty());
    list("cmbType")->selectText(s("User"));
    select("lstAllPermissions", {s("User Entry")});
    click("btnAdd");
    list("cmbType")->selectText(s("Guest"));  // lists disabled, entries kept and saved
    click("btnSave");
    // Ann's earlier grants were removed by the Admin save, so this single entry comes from the
    // list as it stood when the type became Guest.
    EXPECT_EQ(grantsOf(ann), QStringList {s("User Entry")});
}

TEST_P(UserEntryTest, RefusedSavesWriteNothing)
{
    const qint64 users = rowCount("\"User\"");
    // A null type leaves the type unselected. The address 51 is a marker replaced by a text of 51
    // characters, one more than the column holds. The quantity goes into the pick ticket box,
    // which the messages call BOL Qty.
    struct Case {
        const char* name;
        const char* type;
        const char* address1;
        const char* quantity;
        const char* message;
    };
    const QString tooLong = QString(51, QLatin1Char('x'));
    // Both large quantities lie beyond a 32-bit integer, the second by just one, since the largest
    // is 2147483647. They have to be refused as out of range and not wrap round to some smaller
    // number.
    const Case cases[] = {
        {"", "User", "", "", "Name and Type are Required."},
        {"Zed", nullptr, "", "", "Name and Type are Required."},
        {"Zed", "User", "51", "", "Address1 is too long: it can hold at most 50 characters, and it holds 51."},
        {"Zed", "User", "", "1,000,000,000,000", "BOL Qty is out of range: it must lie between 1 and 32,767."},
        {"Zed", "User", "", "2147483648", "BOL Qty is out of range: it must lie between 1 and 32,767."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A refused save leaves its input in the window, so it is cleared before the next case.
        click("btnNew");
        messages.clear();
        box("txtName")->setText(s(c.name));
        if (c.type)
            list("cmbType")->selectText(s(c.type));
        box("txtAddress1")->setText(QString::fromLatin1(c.address1) == s("51") ? tooLong : QString());
        box("txtPickTicketPrintQty")->setText(s(c.quantity));
        click("btnSave");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, s(c.message));
        // The message alone would not show that nothing was added; the unchanged row count does.
        EXPECT_EQ(rowCount("\"User\""), users);
        EXPECT_EQ(box("txtName")->text(), s(c.name));  // the window keeps what was typed
    }
    // A name of blanks passes.
    click("btnNew");
    messages.clear();
    box("txtName")->setText(s("  "));
    list("cmbType")->selectText(s("User"));
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    // Only a truly empty name is refused, so this save adds one row.
    EXPECT_EQ(rowCount("\"User\""), users + 1);
}

TEST_P(UserEntryTest, ASaveFailingMidwayOrOnADeletedRowChangesNothing)
{
    // The grants cannot be written: the user row's update is undone with them.
    pickUser(s("Ann Able"));
    // The changed city shows whether the update of the user row was kept or undone.
    box("txtCity")->setText(s("Dallas"));
    // With the table out of reach under another name, the save fails at the grants, after the user
    // row has been updated.
    db::exec(conn(), s("ALTER TABLE UserPermission RENAME TO UserPermissionAway"));
    click("btnSave");
    EXPECT_EQ(messages.count(), 1);
    // Renamed back before the checks, which read the grants, and before the second half, which
    // needs the table again.
    db::exec(conn(), s("ALTER TABLE UserPermissionAway RENAME TO UserPermission"));
    EXPECT_EQ(row(ann).value(s("city")).toString(), s("Austin"));
    EXPECT_EQ(grantsOf(ann).size(), 2);

    // Deleted at another workstation: said so, nothing written, not added.
    messages.clear();
    pickUser(s("Ann Able"));
    // The window still shows Ann when her row disappears beneath it.
    db::exec(conn(), s("DELETE FROM \"User\" WHERE ID = ?"), {ann});
    click("btnSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("User Not Found"));
    // Ann's was the only row, so 0 also proves that the save did not fall back to adding her anew.
    EXPECT_EQ(rowCount("\"User\""), 0);
    EXPECT_EQ(control<QLabel>("lblID")->text(), QString());
}

TEST_P(UserEntryTest, DeleteIsRefusedForASalesRepAndLeavesTheGrantsOtherwise)
{
    // This customer names Ann as its sales rep, which is the first of the two references that
    // block a delete.
    const qint64 cust = db::insertReturningId(conn(), s("INSERT INTO Customer (Name, SalesRepID) VALUES (?, ?)"),
                                              {s("Cust"), ann});
    pickUser(s("Ann Able"));
    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    // The question comes first and the refusal second: the reference is reported only after the
    // user has said yes.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.messages()[0].text, s("Are you sure you want to delete this user?"));
    EXPECT_EQ(messages.last().text, s("Cannot delete the select user because they are used in one or more orders or customers."));
    EXPECT_EQ(messages.last().title, s("Cannot Delete"));
    EXPECT_FALSE(row(ann).isEmpty());
    EXPECT_EQ(control<QLabel>("lblID")->text(), QString::number(ann));

    // An order's sales rep is refused the same way.
    db::exec(conn(), s("UPDATE Customer SET SalesRepID = NULL WHERE ID = ?"), {cust});
    // Even a void order counts as a reference.
    db::exec(conn(), s("INSERT INTO Orders (SalesRepID, Status) VALUES (?, ?)"), {ann, s("Void")});
    messages.clear();
    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    EXPECT_EQ(messages.count(), 2);
    EXPECT_FALSE(row(ann).isEmpty());

    // The customer's reference was cleared above, so with the orders gone nothing refers to Ann,
    // and from here the answer alone decides.
    db::exec(conn(), s("DELETE FROM Orders"));
    messages.clear();
    messages.answerNext(toolkit::Answer::No);
    click("btnDelete");
    EXPECT_FALSE(row(ann).isEmpty());
    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    EXPECT_TRUE(row(ann).isEmpty());
    // The delete takes the user row and leaves both grants in their table.
    EXPECT_EQ(rowCount("UserPermission"), 2);
    EXPECT_EQ(list("cmbUser")->ListCount(), 0);

    // With no user shown, Delete clears without asking.
    messages.clear();
    // Typed but never saved, so the delete has no row to ask about and just empties the box.
    box("txtName")->setText(s("typed"));
    click("btnDelete");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(box("txtName")->text(), QString());
}

// Kept apart from the fixture above because that one opens the user window in SetUp, and this test
// must start without one.
class UserEntryMenuTest : public testsupport::WindowTest {};

TEST_P(UserEntryMenuTest, TheMenuCommandAsksForUserEntry)
{
    // Lives on the stack, so the windows have to be closed and the toolkit's area reset before the
    // test returns.
    app::MDI main;
    toolkit::setMdiArea(main.mdiArea());
    const qint64 clerk = addUser(s("clerk"));
    signIn(clerk, s("clerk"));
    testsupport::MessageRecorder messages;
    main.UserEntry_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("You do not have permission to view this screen."));
    // The refusal has to stop the window from opening, not just show a message.
    EXPECT_EQ(toolkit::findWindow<app::frmUserEntry>(), nullptr);
    // The grant counts at the next click, without signing in again.
    grant(clerk, s("User Entry"));
    main.UserEntry_Click();
    EXPECT_NE(toolkit::findWindow<app::frmUserEntry>(), nullptr);
    toolkit::closeAllWindows();
    toolkit::setMdiArea(nullptr);
}

}  // namespace

// A TEST_P runs only if its suite is instantiated, so both fixtures need a line here.
INSTANTIATE_DB_TEST(UserEntryTest);
INSTANTIATE_DB_TEST(UserEntryMenuTest);
