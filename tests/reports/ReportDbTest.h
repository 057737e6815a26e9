#pragma once
// Base of the report tests that read a database: an administrator signed in, no window open,
// and the message box recorded.
#include "ReportTestSupport.h"

#include "session/MainMod.h"
#include "support/MessageRecorder.h"
#include "support/WindowTest.h"

namespace reporttest {

class ReportDbTest : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        MainMod::g_UserType = QStringLiteral("Admin");
    }

    // Signs in an ordinary user who holds only the permissions named.
    void signInUserWith(const QStringList& permissions)
    {
        const qint64 id = addUser(QStringLiteral("clerk"));
        for (const QString& p : permissions)
            grant(id, p);
        signIn(id, QStringLiteral("clerk"));
    }

    testsupport::MessageRecorder messages;
};

}  // namespace reporttest
