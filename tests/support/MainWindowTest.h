#pragma once
// A signed-in clerk at the main window: the fixture of the tests that choose the main window's
// commands. The clerk holds no permission until the test grants it.
#include "app/MDI.h"
#include "support/WindowTest.h"
#include "toolkit/ChildWindow.h"

#include <QString>

namespace testsupport {

class MainWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        m_main = new app::MDI;
        toolkit::setMdiArea(m_main->mdiArea());
        m_userId = addUser(QStringLiteral("clerk"));
        signIn(m_userId, QStringLiteral("clerk"));
    }
    void TearDown() override
    {
        toolkit::closeAllWindows();
        delete m_main;
        toolkit::setMdiArea(nullptr);
        WindowTest::TearDown();
    }

    app::MDI* m_main = nullptr;
    qint64 m_userId = 0;
};

}  // namespace testsupport
