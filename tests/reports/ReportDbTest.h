#pragma once
// Base of the report tests that read a database: an administrator signed in, no window open,
// and the message box recorded.
#include "ReportTestSupport.h"

#include "shell/MainMod.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"

namespace reporttest {

class ReportDbTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        MainMod::ResetGlobals();
        MainMod::g_UserType = QStringLiteral("Admin");
        closeWindows();
    }
    void TearDown() override
    {
        closeWindows();
        MainMod::ResetGlobals();
        DbTest::TearDown();
    }

    // Signs in an ordinary user who holds only the permissions named.
    void signInUserWith(const QStringList& permissions)
    {
        const qint64 id = db::insertReturningId(
            conn(), QStringLiteral("INSERT INTO \"User\" (Name, Username, Type, SalesRep, Inactive) VALUES (?, ?, ?, 0, 0)"),
            {QStringLiteral("Clerk"), QStringLiteral("clerk"), QStringLiteral("User")});
        for (const QString& p : permissions)
            db::exec(conn(),
                     QStringLiteral("INSERT INTO UserPermission (UserID, PermissionID) SELECT ?, ID FROM Permission WHERE Name = ?"),
                     {id, p});
        MainMod::g_UserID = id;
        MainMod::g_UserType = QStringLiteral("User");
    }

    testsupport::MessageRecorder messages;
};

}  // namespace reporttest
