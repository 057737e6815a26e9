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
class FailsOnceWindow : public toolkit::ChildWindow {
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
    toolkit::mdiArea()->show();
    EXPECT_THROW(toolkit::openWindow<FailsOnceWindow>(), std::runtime_error);
    EXPECT_EQ(toolkit::findWindow<FailsOnceWindow>(), nullptr);
    EXPECT_EQ(toolkit::openWindowCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(toolkit::mdiArea()->subWindowList().isEmpty());

    FailsOnceWindow* w = toolkit::openWindow<FailsOnceWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g_loads, 2);
    EXPECT_TRUE(w->subWindow()->isVisible());
    toolkit::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FirstWindow : public toolkit::ChildWindow {};
class SecondWindow : public toolkit::ChildWindow {};

// The window behind another, or minimised, comes forward and takes the focus; no second one
// opens.
TEST(ChildWindow, OpeningAnOpenWindowActivatesItAndRaisesItAboveTheOthers)
{
    toolkit::mdiArea()->show();
    QApplication::setActiveWindow(toolkit::mdiArea());
    FirstWindow* first = toolkit::openWindow<FirstWindow>();
    SecondWindow* second = toolkit::openWindow<SecondWindow>();
    ASSERT_EQ(toolkit::mdiArea()->activeSubWindow(), second->subWindow());
    const auto topmost = [] { return toolkit::mdiArea()->subWindowList(QMdiArea::StackingOrder).last(); };

    EXPECT_EQ(toolkit::openWindow<FirstWindow>(), first);
    EXPECT_EQ(toolkit::openWindowCount(), 2);
    EXPECT_EQ(toolkit::mdiArea()->activeSubWindow(), first->subWindow());
    EXPECT_EQ(topmost(), first->subWindow());

    first->subWindow()->showMinimized();
    toolkit::openWindow<SecondWindow>();
    EXPECT_EQ(topmost(), second->subWindow());
    toolkit::openWindow<FirstWindow>();
    EXPECT_FALSE(first->subWindow()->isMinimized());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(toolkit::mdiArea()->activeSubWindow(), first->subWindow());
    EXPECT_EQ(topmost(), first->subWindow());
    toolkit::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ChildWindow, WindowsCarryTheProgramsIcon)
{
    g_loads = 1;
    auto* main = new app::MDI;
    toolkit::setMdiArea(main->mdiArea());
    ASSERT_FALSE(main->windowIcon().isNull());
    FailsOnceWindow* w = toolkit::openWindow<FailsOnceWindow>();
    EXPECT_EQ(w->subWindow()->windowIcon().cacheKey(), main->windowIcon().cacheKey());
    toolkit::closeAllWindows();
    delete main;
    toolkit::setMdiArea(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
