// Child windows: a failed load leaves nothing behind, every window carries the program's icon,
// and opening a window that is open already brings it forward.
#include "app/MDI.h"
#include "toolkit/ChildWindow.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

int g_loads = 0;

// Its first load fails, as a window whose statement fails while it fills its lists.
class FailsOnceWindow : public shell::ChildWindow {
protected:
    void Form_Load() override
    {
        if (++g_loads == 1)
            throw std::runtime_error("the list could not be read");
    }
};

TEST(ChildWindow, AFailedLoadIsForgottenSoTheNextOpenLoadsAfresh)
{
    g_loads = 0;
    shell::mdiArea()->show();
    EXPECT_THROW(shell::openWindow<FailsOnceWindow>(), std::runtime_error);
    EXPECT_EQ(shell::findWindow<FailsOnceWindow>(), nullptr);
    EXPECT_EQ(shell::openWindowCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shell::mdiArea()->subWindowList().isEmpty());

    FailsOnceWindow* w = shell::openWindow<FailsOnceWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g_loads, 2);
    EXPECT_TRUE(w->subWindow()->isVisible());
    shell::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FirstWindow : public shell::ChildWindow {};
class SecondWindow : public shell::ChildWindow {};

// The window behind another, or minimised, comes forward and takes the focus; no second one
// opens.
TEST(ChildWindow, OpeningAnOpenWindowActivatesItAndRaisesItAboveTheOthers)
{
    shell::mdiArea()->show();
    QApplication::setActiveWindow(shell::mdiArea());
    FirstWindow* first = shell::openWindow<FirstWindow>();
    SecondWindow* second = shell::openWindow<SecondWindow>();
    ASSERT_EQ(shell::mdiArea()->activeSubWindow(), second->subWindow());
    const auto topmost = [] { return shell::mdiArea()->subWindowList(QMdiArea::StackingOrder).last(); };

    EXPECT_EQ(shell::openWindow<FirstWindow>(), first);
    EXPECT_EQ(shell::openWindowCount(), 2);
    EXPECT_EQ(shell::mdiArea()->activeSubWindow(), first->subWindow());
    EXPECT_EQ(topmost(), first->subWindow());

    first->subWindow()->showMinimized();
    shell::openWindow<SecondWindow>();
    EXPECT_EQ(topmost(), second->subWindow());
    shell::openWindow<FirstWindow>();
    EXPECT_FALSE(first->subWindow()->isMinimized());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(shell::mdiArea()->activeSubWindow(), first->subWindow());
    EXPECT_EQ(topmost(), first->subWindow());
    shell::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ChildWindow, WindowsCarryTheProgramsIcon)
{
    g_loads = 1;
    auto* main = new MDI;
    shell::setMdiArea(main->mdiArea());
    ASSERT_FALSE(main->windowIcon().isNull());
    FailsOnceWindow* w = shell::openWindow<FailsOnceWindow>();
    EXPECT_EQ(w->subWindow()->windowIcon().cacheKey(), main->windowIcon().cacheKey());
    shell::closeAllWindows();
    delete main;
    shell::setMdiArea(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
