// The permission check: "Admin" passes everything, other users pass what they are granted.
#include "support/WindowTest.h"
#include "toolkit/MessageBox.h"
#include "support/MessageRecorder.h"

namespace {

// Checks how the signed-in user's type and stored grants decide a permission. Most tests add a
// user row, put that user's ID and type into the MainMod globals with signedIn, add UserPermission
// rows with grant, and then ask MainMod::HasPermission. The order matters, because the check takes
// no user argument and answers for whoever the globals name at that moment. The last test goes
// through toolkit::CheckPermission instead, which also tells the user about a refusal.
class PermissionTest : public testsupport::WindowTest {
protected:
    using WindowTest::grant;
    // Takes a raw permission ID, so a test can store a grant that a name could not express, such
    // as ID 0 or the second of two rows with the same name. Declaring it would hide the inherited
    // overload by name, hence the using line above.
    void grant(qint64 userId, qint64 permission)
    {
        db::exec(conn(), QStringLiteral("INSERT INTO UserPermission (UserID, PermissionID) VALUES (?, ?)"),
                 {userId, permission});
    }
    void signedIn(qint64 id, const QString& type)
    {
        MainMod::g_UserID = id;
        MainMod::g_UserType = type;
    }
};

TEST_P(PermissionTest, AdminPassesEveryNameWithoutAskingTheDatabase)
{
    signedIn(addUser(QStringLiteral("boss"), QStringLiteral("Admin")), QStringLiteral("Admin"));
    EXPECT_TRUE(MainMod::HasPermission(QStringLiteral("Company Info")));
    EXPECT_TRUE(MainMod::HasPermission(QStringLiteral("No Such Permission")));
    // Not even a connection is needed.
    MainMod::g_Connection = QSqlDatabase();
    // A default-constructed QSqlDatabase is invalid, so this pass can rest only on the type held
    // in the globals.
    EXPECT_TRUE(MainMod::HasPermission(QStringLiteral("Order Entry")));
}

TEST_P(PermissionTest, OtherTypesPassOnlyWhatIsGranted)
{
    // Only the exact spelling "Admin" is special: "admin" and "ADMIN" need grants like "User" or
    // an empty type. Each round adds its own user, so the first check starts without grants.
    for (const QString& type : {QStringLiteral("admin"), QStringLiteral("ADMIN"), QStringLiteral("User"), QString()}) {
        SCOPED_TRACE(type.toStdString());
        const qint64 id = addUser(QStringLiteral("u_") + type, type);
        signedIn(id, type);
        EXPECT_FALSE(MainMod::HasPermission(QStringLiteral("Company Info")));
        grant(id, QStringLiteral("Company Info"));
        EXPECT_TRUE(MainMod::HasPermission(QStringLiteral("Company Info")));
        EXPECT_FALSE(MainMod::HasPermission(QStringLiteral("Order Entry")));
    }
}

TEST_P(PermissionTest, GrantsAndWithdrawalsCountAtTheNextCheck)
{
    const qint64 id = addUser(QStringLiteral("clerk"), QStringLiteral("User"));
    signedIn(id, QStringLiteral("User"));
    EXPECT_FALSE(MainMod::HasPermission(QStringLiteral("Order Entry")));
    grant(id, QStringLiteral("Order Entry"));  // as the user window saves it, while the user is signed in
    EXPECT_TRUE(MainMod::HasPermission(QStringLiteral("Order Entry")));
    // No new sign-in follows, so the refusal below shows that the earlier pass was not remembered.
    db::exec(conn(), QStringLiteral("DELETE FROM UserPermission WHERE UserID = ?"), {id});
    EXPECT_FALSE(MainMod::HasPermission(QStringLiteral("Order Entry")));
}

TEST_P(PermissionTest, NamesAreComparedWithoutRegardToCaseOrTrailingBlanks)
{
    const qint64 id = addUser(QStringLiteral("clerk"), QStringLiteral("User"));
    signedIn(id, QStringLiteral("User"));
    grant(id, QStringLiteral("Order Entry"));
    EXPECT_TRUE(MainMod::HasPermission(QStringLiteral("order entry")));
    EXPECT_TRUE(MainMod::HasPermission(QStringLiteral("ORDER ENTRY ")));
    EXPECT_FALSE(MainMod::HasPermission(QStringLiteral("Order")));
    // Used as a LIKE pattern, this name would match the granted "Order Entry"; the percent sign
    // must count as an ordinary character.
    EXPECT_FALSE(MainMod::HasPermission(QStringLiteral("Order Entry%")));
}

TEST_P(PermissionTest, ANameWithoutAPermissionRowIsGrantedToNobody)
{
    const qint64 id = addUser(QStringLiteral("clerk"), QStringLiteral("User"));
    signedIn(id, QStringLiteral("User"));
    // Even a stray grant of ID 0 does not let an unknown name pass.
    grant(id, 0);
    // If an unknown name were looked up as ID 0, the row just added would match it.
    EXPECT_FALSE(MainMod::HasPermission(QStringLiteral("No Such Permission")));
}

TEST_P(PermissionTest, AUserCreatedAfterADeletedOneNeverInheritsItsGrants)
{
    const qint64 old = addUser(QStringLiteral("leaver"), QStringLiteral("User"));
    grant(old, QStringLiteral("User Entry"));
    db::exec(conn(), QStringLiteral("DELETE FROM \"User\" WHERE ID = ?"), {old});  // its grants stay behind
    const qint64 fresh = addUser(QStringLiteral("newcomer"), QStringLiteral("User"));
    // The leftover grant still carries the old ID, so a reused ID would hand "User Entry" to the
    // newcomer.
    EXPECT_NE(fresh, old);
    signedIn(fresh, QStringLiteral("User"));
    EXPECT_FALSE(MainMod::HasPermission(QStringLiteral("User Entry")));
}

TEST_P(PermissionTest, OfTwoPermissionRowsWithOneNameOnlyTheFirstCounts)
{
    db::exec(conn(), QStringLiteral("INSERT INTO Permission (ID, Name) VALUES (900, 'Twice'), (901, 'Twice')"));
    const qint64 id = addUser(QStringLiteral("clerk"), QStringLiteral("User"));
    signedIn(id, QStringLiteral("User"));
    // The name resolves to row 900, so a grant of 901 alone is refused until 900 is granted too.
    grant(id, 901);
    EXPECT_FALSE(MainMod::HasPermission(QStringLiteral("Twice")));
    grant(id, 900);
    EXPECT_TRUE(MainMod::HasPermission(QStringLiteral("Twice")));
}

TEST_P(PermissionTest, ARefusalShowsItsTextAndAGrantShowsNothing)
{
    const qint64 id = addUser(QStringLiteral("clerk"), QStringLiteral("User"));
    signedIn(id, QStringLiteral("User"));
    testsupport::MessageRecorder messages;
    EXPECT_FALSE(toolkit::CheckPermission(QStringLiteral("Company Info"), toolkit::Refusal::Screen));
    testsupport::expectOneMessage(messages, QStringLiteral("You do not have permission to view this screen."),
                                  QStringLiteral("Invalid Permission"), toolkit::Icon::Exclamation);

    grant(id, QStringLiteral("Company Info"));
    EXPECT_TRUE(toolkit::CheckPermission(QStringLiteral("Company Info"), toolkit::Refusal::Save));
    // The one message is still the refusal's; the granted check added none.
    EXPECT_EQ(messages.count(), 1);
}

// TEST_P bodies run only for an instantiated suite.
INSTANTIATE_DB_TEST(PermissionTest);

}  // namespace
