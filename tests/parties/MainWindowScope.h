#pragma once
// A main window for the tests of its commands: child windows open in its MDI area while the
// scope lives; every window is closed, and the plain test area comes back, when it ends.
#include "app/MDI.h"
#include "toolkit/ChildWindow.h"

#include <memory>

namespace partytest {

class MainWindowScope {
public:
    MainWindowScope() : m_main(std::make_unique<app::MDI>())
    {
        toolkit::closeAllWindows();
        toolkit::setMdiArea(m_main->mdiArea());
    }
    ~MainWindowScope()
    {
        toolkit::closeAllWindows();
        toolkit::setMdiArea(nullptr);
    }
    MainWindowScope(const MainWindowScope&) = delete;
    MainWindowScope& operator=(const MainWindowScope&) = delete;

    app::MDI* operator->() const { return m_main.get(); }
    app::MDI& main() const { return *m_main; }

private:
    std::unique_ptr<app::MDI> m_main;
};

}  // namespace partytest
