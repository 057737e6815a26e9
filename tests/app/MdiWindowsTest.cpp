// Windows opened from the main window's menu while another is maximised: a window that can be
// maximised opens maximised, as the one before it; one of a fixed size opens as a normal
// window with its title bar, where it always opens, and can be moved, while the maximised one
// stays as it was beneath it.
#include "app/MDI.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWindow>

namespace {

class MaximisedWindowTest : public testsupport::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* permission : {"Order Navigator", "Order Entry", "Production Navigator"})
            grant(m_userId, QString::fromLatin1(permission));
        m_main->setLoggedIn(true);
        m_main->show();
        QApplication::setActiveWindow(m_main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main));
    }

    // Runs a menu entry as the user does.
    void choose(const char* entry) const { m_main->entry(QString::fromLatin1(entry))->trigger(); }

    // The frame of the window of that class, or nullptr.
    QMdiSubWindow* frameOf(const char* className) const
    {
        for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList())
            if (qstrcmp(sub->widget()->metaObject()->className(), className) == 0)
                return sub;
        return nullptr;
    }

    // The height of a frame's title bar as the style draws it.
    static int titleBarHeight(const QMdiSubWindow* sub)
    {
        QStyleOptionTitleBar option;
        option.initFrom(sub);
        return sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
    }

    // Drags a frame by its title bar, through the main window as the pointer does; answers
    // where the frame is afterwards.
    QPoint dragByTitle(QMdiSubWindow* sub, QPoint by) const
    {
        QWindow* window = m_main->windowHandle();
        const QPoint grip = sub->mapTo(m_main, QPoint(sub->width() / 3, titleBarHeight(sub) / 2));
        QTest::mouseMove(window, grip);
        QTest::mousePress(window, Qt::LeftButton, {}, grip);
        QTest::mouseMove(window, grip + by / 2);
        QTest::mouseMove(window, grip + by);
        QTest::mouseRelease(window, Qt::LeftButton, {}, grip + by);
        return sub->pos();
    }
};

}  // namespace

TEST_P(MaximisedWindowTest, AFixedSizeWindowOpensNormalOverAMaximisedOneAndTheMaximisedOneStays)
{
    // Where the order window opens, and how large, when no window is maximised.
    choose("OrderEntry");
    QMdiSubWindow* alone = frameOf("sales::frmOrderEntry");
    ASSERT_TRUE(alone);
    const QRect usual = alone->geometry();
    ASSERT_EQ(alone->minimumSize(), alone->maximumSize()) << "a window of a fixed size";
    toolkit::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    choose("OrderNavigator");
    QMdiSubWindow* navigator = frameOf("sales::frmOrderNavigator");
    ASSERT_TRUE(navigator);
    navigator->showMaximized();
    ASSERT_TRUE(navigator->isMaximized());

    choose("OrderEntry");
    QMdiSubWindow* entry = frameOf("sales::frmOrderEntry");
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->isMaximized());
    EXPECT_EQ(entry->geometry(), usual) << "where and as large as it always opens";
    EXPECT_GE(entry->widget()->y(), titleBarHeight(entry) / 2) << "with its title bar above its controls";
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(m_main->mdiArea()->activeSubWindow(), entry);
    EXPECT_TRUE(navigator->isMaximized()) << "the maximised window stays as it was";

    const QPoint before = entry->pos();
    EXPECT_EQ(dragByTitle(entry, QPoint(60, 40)), before + QPoint(60, 40)) << "the window can be moved";

    // Brought forward again from the menu, after the navigator was used: still as it was.
    m_main->mdiArea()->setActiveSubWindow(navigator);
    choose("OrderEntry");
    EXPECT_EQ(frameOf("sales::frmOrderEntry"), entry);
    EXPECT_FALSE(entry->isMaximized());
    EXPECT_EQ(entry->pos(), before + QPoint(60, 40));

    // Closed, it hands back to the navigator, maximised as the user left it.
    entry->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_main->mdiArea()->activeSubWindow(), navigator);
    EXPECT_TRUE(navigator->isMaximized());
}

TEST_P(MaximisedWindowTest, AWindowThatCanBeMaximisedOpensMaximisedOverAMaximisedOne)
{
    choose("OrderNavigator");
    QMdiSubWindow* orders = frameOf("sales::frmOrderNavigator");
    ASSERT_TRUE(orders);
    orders->showMaximized();

    choose("mnuProductionNavigator");
    QMdiSubWindow* production = frameOf("sales::frmProductionNavigator");
    ASSERT_TRUE(production);
    EXPECT_TRUE(production->isMaximized());
    EXPECT_EQ(m_main->mdiArea()->activeSubWindow(), production);
    // Restored, it shows the order navigator still maximised behind it.
    production->showNormal();
    EXPECT_FALSE(production->isMaximized());
    EXPECT_TRUE(orders->isMaximized());
}

INSTANTIATE_DB_TEST(MaximisedWindowTest);
