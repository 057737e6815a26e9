/*
 * Builds three stacked frames with a grid in each of the lower two, and lays them out again
 * whenever the window changes size. The constructor places everything from the twip measures in
 * NavigatorLayout, and placeNavigator then sizes the window itself. From there resizeEvent works
 * in pixels from the outer size: widths first, then the height left under Frame1, split between
 * Frame2 and Frame3. Frame1 keeps its size throughout.
 */
#include "shell/toolkit/NavigatorWindow.h"

#include "shell/toolkit/FlexGrid.h"

#include <QGroupBox>
#include <QMdiSubWindow>

namespace shell {

namespace {

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

}  // namespace

NavigatorWindow::NavigatorWindow(const QString& searchCaption, const QString& resultsCaption,
                                 const char* resultGridName, const QString& detailCaption,
                                 const char* detailGridName, const NavigatorLayout& layout)
{
    const auto frame = [this](const QString& caption, const char* name, int top, int height) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(QLatin1String(name));
        place(f, 120, top, 0, height);
        return f;
    };
    Frame1 = frame(searchCaption, "Frame1", 120, layout.searchHeight);
    Frame2 = frame(resultsCaption, "Frame2", layout.resultsTop, layout.frameHeight);
    Frame3 = frame(detailCaption, "Frame3", layout.detailTop, layout.frameHeight);
    // The frames were placed with width 0; the shared width is set here.
    for (QGroupBox* f : {Frame1, Frame2, Frame3})
        f->resize(twipsToPixelsX(layout.width), f->height());
    const auto grid = [&layout](QGroupBox* parent, const char* name) {
        auto* g = new FlexGrid(parent);
        g->setObjectName(QLatin1String(name));
        place(g, 120, 240, layout.width - 240, layout.frameHeight - 360);
        g->setSelectionStyle(FlexGrid::Selection::ByRow);
        return g;
    };
    m_resultGrid = grid(Frame2, resultGridName);
    m_detailGrid = grid(Frame3, detailGridName);
}

void NavigatorWindow::placeNavigator(int widthTwips)
{
    moveToTopLeft();
    if (QMdiSubWindow* sub = subWindow())
        sub->resize(twipsToPixelsX(widthTwips), sub->height());
    // Only the width was set above, with the height kept, so this call alone decides the height.
    setHeightFraction(0.9);
}

void NavigatorWindow::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    // A minimized window's size says nothing about the layout, so the frames keep their last
    // geometry.
    if (isMinimized() || (subWindow() && subWindow()->isMinimized()))
        return;
    // Measured on the MDI subwindow when there is one, so the margins subtracted below also have
    // to cover its border and title bar.
    const int outerWidth = subWindow() ? subWindow()->width() : width();
    const int outerHeight = subWindow() ? subWindow()->height() : height();
    const int tx300 = twipsToPixelsX(300);
    if (outerWidth - tx300 > 0) {
        Frame2->resize(outerWidth - tx300, Frame2->height());
        Frame3->resize(outerWidth - tx300, Frame3->height());
        // Both lower frames were just given the same width, so Frame2's serves for both grids.
        if (Frame2->width() - twipsToPixelsX(200) > 0) {
            m_resultGrid->resize(Frame2->width() - twipsToPixelsX(200), m_resultGrid->height());
            m_detailGrid->resize(Frame2->width() - twipsToPixelsX(200), m_detailGrid->height());
        }
    }
    const int freeHeight = outerHeight - Frame1->height() - twipsToPixelsY(650);
    if (freeHeight <= 0)
        return;
    // Each frame takes 48 percent: 500 free pixels give 240 each, and the remaining 20 go towards
    // the gaps.
    Frame2->resize(Frame2->width(), qRound(0.48 * freeHeight));
    if (Frame2->height() - twipsToPixelsY(700) > 0)
        m_resultGrid->resize(m_resultGrid->width(), Frame2->height() - twipsToPixelsY(350));
    // Frame3 hangs 100 twips below Frame2, so Frame2 must have its new height first.
    Frame3->setGeometry(Frame3->x(), Frame2->height() + Frame2->y() + twipsToPixelsY(100), Frame3->width(),
                        qRound(0.48 * freeHeight));
    if (Frame3->height() - twipsToPixelsY(350) > 0)
        m_detailGrid->resize(m_detailGrid->width(), Frame3->height() - twipsToPixelsY(350));
}

}  // namespace shell
