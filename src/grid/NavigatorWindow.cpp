/*
 * Lays out a search window of three stacked frames and keeps it in proportion as its size changes.
 * Designed places come in twips, are turned into pixels by setTwipsGeometry and are remembered
 * there as a property of the control. On load, placeNavigator has the search frame widened for
 * controls that outgrew their place and adds that gain to the window's width. On resize,
 * resizeEvent measures the frames and grids in twips, lets applyNavigatorRule change the figures
 * and places the widgets from them. The rule itself touches no widget, so it can be run on plain
 * numbers.
 */
#include "grid/NavigatorWindow.h"

#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/MessageBox.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace grid {

namespace {

// The place a control was given in pixels, kept beside it: a box with a minimum width (a date
// picker) may be wider than placed.
constexpr const char* kDesignedPlace = "designedPlace";

int pixelsToTwipsX(int pixels)
{
    // The toolkit's own conversion of 1440 twips gives the scale, so both directions agree: if it
    // answers 96 pixels, 577 pixels become 577 * 1440 / 96 = 8655 twips.
    return qRound(pixels * 1440.0 / toolkit::twipsToPixelsX(1440));
}

int pixelsToTwipsY(int pixels)
{
    return qRound(pixels * 1440.0 / toolkit::twipsToPixelsY(1440));
}

QRect toTwips(const QRect& r)
{
    // Width and height are converted rather than the right and bottom edges, because QRect's
    // right() is one less than x + width.
    return {pixelsToTwipsX(r.x()), pixelsToTwipsY(r.y()), pixelsToTwipsX(r.width()), pixelsToTwipsY(r.height())};
}

void placeTwips(QWidget* w, const QRect& r)
{
    setTwipsGeometry(w, r.x(), r.y(), r.width(), r.height());
}

}  // namespace

// The place is kept in pixels, as asked for and not as the widget took it; makeRoomInSearchFrame
// compares the two to find controls that grew.
void setTwipsGeometry(QWidget* control, int left, int top, int width, int height)
{
    const QRect place(toolkit::twipsToPixelsX(left), toolkit::twipsToPixelsY(top), toolkit::twipsToPixelsX(width), toolkit::twipsToPixelsY(height));
    control->setProperty(kDesignedPlace, place);
    control->setGeometry(place);
}

QLabel* placedLabel(QWidget* parent, const char* caption, int left, int top, int width, Qt::Alignment align)
{
    // The caption's bytes are read as Latin-1, so a UTF-8 caption outside ASCII would show wrong
    // characters.
    auto* label = new QLabel(QLatin1String(caption), parent);
    label->setAlignment(align | Qt::AlignVCenter);
    setTwipsGeometry(label, left, top, width, 285);
    return label;
}

QPushButton* placedButton(QWidget* parent, const char* caption, const char* name, int left, int top, int width, int height)
{
    QPushButton* button = toolkit::commandButton(parent, caption, name);
    setTwipsGeometry(button, left, top, width, height);
    return button;
}

QDateEdit* placedDatePicker(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    QDateEdit* picker = toolkit::newDatePicker(parent, name);
    setTwipsGeometry(picker, left, top, width, height);
    return picker;
}

// With the default rule, a window 8955 wide and 8005 high, a search frame of 2175 and a result
// frame at 2400: the frames become 8655 wide and the grids 8455; free is 5180, each frame gets
// int(2486.4) = 2486, both grids 2136, and the detail frame moves to 2400 + 2486 + 100 = 4986.
void applyNavigatorRule(NavigatorSizes& s, const NavigatorRule& rule)
{
    if (s.width - 300 > 0) {
        s.resultFrame.setWidth(s.width - 300);
        s.detailFrame.setWidth(s.width - 300);
        if (s.resultFrame.width() - 200 > 0) {
            s.resultGrid.setWidth(s.resultFrame.width() - 200);
            s.detailGrid.setWidth(s.resultFrame.width() - 200);
        }
    }
    const int free = s.height - s.searchFrameHeight - 650;
    if (free <= 0)
        return;
    s.resultFrame.setHeight(int(free * 0.48));
    // At 700 or less the grid keeps the height it had, so it is never set to 350 or lower here.
    if (s.resultFrame.height() - 700 > 0)
        s.resultGrid.setHeight(s.resultFrame.height() - 350);
    // Needs the result frame's new height, so it must follow the setHeight above.
    s.detailFrame.moveTop(s.resultFrame.height() + s.resultFrame.top() + 100);
    s.detailFrame.setHeight(int(free * 0.48));
    if (s.detailFrame.height() - rule.detailGridThreshold > 0)
        s.detailGrid.setHeight(s.detailFrame.height() - rule.detailGridReduce);
    // An empty rectangle means no button. The button only moves, and it uses the frame's new width
    // and height, so this step comes last.
    if (!s.detailButton.isEmpty()) {
        s.detailButton.moveTop(s.detailFrame.height() - rule.buttonBottom);
        s.detailButton.moveLeft(s.detailFrame.width() - rule.buttonRight);
    }
}

NavigatorWindow::NavigatorWindow(const QString& searchCaption, const QString& resultsCaption,
                                 const char* resultGridName, const QString& detailCaption,
                                 const char* detailGridName, const NavigatorLayout& layout)
    : m_rule(layout.rule)
{
    const auto frame = [this, &layout](const QString& caption, const char* name, int top, int height) {
        auto* f = placedControl<QGroupBox>(this, name, 120, top, layout.width, height);
        f->setTitle(caption);
        return f;
    };
    Frame1 = frame(searchCaption, "Frame1", 120, layout.searchHeight);
    Frame2 = frame(resultsCaption, "Frame2", layout.resultsTop, layout.frameHeight);
    Frame3 = frame(detailCaption, "Frame3", layout.detailTop, layout.frameHeight);
    // Grid places are relative to their frame. With the default layout a grid is 8655 - 240 = 8415
    // wide and 2295 - 360 = 1935 high.
    const auto grid = [&layout](QGroupBox* parent, const char* name, int height) {
        auto* g = placedControl<FlexGrid>(parent, name, 120, 240, layout.width - 240, height);
        g->setSelectionStyle(FlexGrid::Selection::ByRow);
        return g;
    };
    m_resultGrid = grid(Frame2, resultGridName, layout.frameHeight - 360);
    m_detailGrid = grid(Frame3, detailGridName, layout.detailGridHeight > 0 ? layout.detailGridHeight : layout.frameHeight - 360);
}

void NavigatorWindow::loadNavigator(int widthTwips)
{
    placeNavigator(widthTwips);
    toolkit::RunGuarded([this] { LoadSearchLists(); });
    m_resultGrid->setRows(0);
    m_detailGrid->setRows(0);
}

void NavigatorWindow::connectSearchButtons(QPushButton* find, QPushButton* clear, QPushButton* exit,
                                           std::function<void()> clearing)
{
    // UpdateGrids is virtual, so Find runs the search of the derived window.
    toolkit::onClick(find, this, [this] { UpdateGrids(); });
    toolkit::onClick(clear, this, std::move(clearing));
    toolkit::onClick(exit, this, [this] { Unload(); });
}

void NavigatorWindow::placeNavigator(int widthTwips)
{
    moveToTopLeft();
    // Comes before the window is sized, because the pixels the frame gained are added to the
    // window's width.
    const int wider = makeRoomInSearchFrame();
    if (QMdiSubWindow* sub = subWindow())
        sub->resize(toolkit::twipsToPixelsX(widthTwips) + wider, sub->height());
    setHeightFraction(0.9);
}

int NavigatorWindow::makeRoomInSearchFrame()
{
    QList<QWidget*> controls;
    for (QWidget* w : Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            controls << w;
    if (controls.isEmpty())
        return 0;
    // Left to right order lets each control be checked against neighbours that already have their
    // final place; the stable sort keeps child order for equal x.
    std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    const auto rightOf = [](const QWidget* w) { return w->x() + w->width(); };
    // Where each control was designed to lie (a control that grew past its designed width
    // keeps its place and reaches further).
    QList<QRect> designed;
    int designedRight = 0;
    for (const QWidget* w : controls) {
        const QVariant place = w->property(kDesignedPlace);
        // A control placed without setTwipsGeometry has no stored place, so its present geometry
        // counts as its design.
        designed << (place.isValid() ? place.toRect() : w->geometry());
        designedRight = qMax(designedRight, designed.last().x() + designed.last().width());
    }
    // A control that reaches further than designed pushes the controls after it on its row
    // along by as much as it reaches into them.
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* b = controls[i];
        int left = b->x();
        for (int j = 0; j < i; ++j) {
            const QRect& da = designed[j];
            // Two controls share a row when their designed heights overlap, even if their tops
            // differ.
            const bool sameRow = da.top() < designed[i].bottom() && designed[i].top() < da.bottom();
            if (!sameRow)
                continue;
            // Only reach beyond the design counts, so an overlap that was designed stays. A
            // control designed at 10 and 100 wide but now 130 wide ends at 140; its neighbour
            // designed at 120 is reached into by 140 - max(110, 120) = 20 and moves to 140. Since
            // the right edge is the current one, a push carries on along the row.
            const int reach = rightOf(controls[j]) - qMax(da.x() + da.width(), designed[i].x());
            if (reach > 0)
                left = qMax(left, designed[i].x() + reach);
        }
        b->move(left, b->y());
    }
    int right = 0;
    for (const QWidget* w : controls)
        right = qMax(right, rightOf(w));
    // The frame widens as far as its widest row needs, keeping its margin.
    const int needed = right + qMax(4, Frame1->width() - designedRight);
    if (needed <= Frame1->width())
        return 0;
    // In a frame 600 wide with its design ending at 580, the margin is 20; if the controls now end
    // at 600, 620 is needed and the answer is 20.
    const int wider = needed - Frame1->width();
    Frame1->resize(needed, Frame1->height());
    return wider;
}

void NavigatorWindow::resizeEvent(QResizeEvent* event)
{
    toolkit::ChildWindow::resizeEvent(event);
    QMdiSubWindow* sub = subWindow();
    // A minimized window's size says nothing about the layout; applying the rule to it would
    // squeeze the frames.
    if (isMinimized() || (sub && sub->isMinimized()))
        return;
    NavigatorSizes s;
    // Inside an MDI area the outer size is that of the subwindow, frame and title bar included.
    s.width = pixelsToTwipsX(sub ? sub->width() : width());
    s.height = pixelsToTwipsY(sub ? sub->height() : height());
    s.searchFrameHeight = pixelsToTwipsY(Frame1->height());
    s.resultFrame = toTwips(Frame2->geometry());
    s.resultGrid = toTwips(m_resultGrid->geometry());
    s.detailFrame = toTwips(Frame3->geometry());
    s.detailGrid = toTwips(m_detailGrid->geometry());
    // The QPointer turns null when the button is destroyed; the rectangle then stays empty and the
    // rule skips it.
    if (m_detailButton)
        s.detailButton = toTwips(m_detailButton->geometry());
    applyNavigatorRule(s, m_rule);
    placeTwips(Frame2, s.resultFrame);
    placeTwips(m_resultGrid, s.resultGrid);
    placeTwips(Frame3, s.detailFrame);
    placeTwips(m_detailGrid, s.detailGrid);
    if (m_detailButton)
        placeTwips(m_detailButton, s.detailButton);
}

}  // namespace grid
