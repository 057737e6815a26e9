#include "shell/toolkit/NavigatorWindow.h"

#include "shell/toolkit/EntryWindow.h"
#include "shell/toolkit/FlexGrid.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <QMdiSubWindow>
#include <QResizeEvent>

namespace shell {

namespace {

int pixelsToTwipsX(int pixels)
{
    return qRound(pixels * 1440.0 / twipsToPixelsX(1440));
}

int pixelsToTwipsY(int pixels)
{
    return qRound(pixels * 1440.0 / twipsToPixelsY(1440));
}

QRect toTwips(const QRect& r)
{
    return {pixelsToTwipsX(r.x()), pixelsToTwipsY(r.y()), pixelsToTwipsX(r.width()), pixelsToTwipsY(r.height())};
}

void placeTwips(QWidget* w, const QRect& r)
{
    if (w)
        setTwipsGeometry(w, r.x(), r.y(), r.width(), r.height());
}

}  // namespace

void setTwipsGeometry(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

QLabel* placedLabel(QWidget* parent, const char* caption, int left, int top, int width, Qt::Alignment align)
{
    auto* label = new QLabel(QLatin1String(caption), parent);
    label->setAlignment(align | Qt::AlignVCenter);
    setTwipsGeometry(label, left, top, width, 285);
    return label;
}

QPushButton* placedButton(QWidget* parent, const char* caption, const char* name, int left, int top, int width, int height)
{
    QPushButton* button = commandButton(parent, caption, name);
    setTwipsGeometry(button, left, top, width, height);
    return button;
}

QGroupBox* placedFrame(QWidget* parent, const char* title, const char* name, int left, int top, int width, int height)
{
    auto* frame = placedControl<QGroupBox>(parent, name, left, top, width, height);
    frame->setTitle(QLatin1String(title));
    return frame;
}

QDateEdit* placedDatePicker(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* picker = placedControl<QDateEdit>(parent, name, left, top, width, height);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    return picker;
}

FlexGrid* placedListGrid(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* grid = placedControl<FlexGrid>(parent, name, left, top, width, height);
    grid->setSelectionStyle(FlexGrid::Selection::ByRow);
    return grid;
}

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
    if (s.resultFrame.height() - 700 > 0)
        s.resultGrid.setHeight(s.resultFrame.height() - 350);
    s.detailFrame.moveTop(s.resultFrame.height() + s.resultFrame.top() + 100);
    s.detailFrame.setHeight(int(free * 0.48));
    if (s.detailFrame.height() - rule.detailGridThreshold > 0)
        s.detailGrid.setHeight(s.detailFrame.height() - rule.detailGridReduce);
    if (!s.detailButton.isEmpty()) {
        s.detailButton.moveTop(s.detailFrame.height() - rule.buttonBottom);
        s.detailButton.moveLeft(s.detailFrame.width() - rule.buttonRight);
    }
}

NavigatorWindow::NavigatorWindow(QWidget* parent) : ChildWindow(parent) {}

void NavigatorWindow::setNavigatorParts(QWidget* searchFrame, QWidget* resultFrame, FlexGrid* resultGrid,
                                        QWidget* detailFrame, FlexGrid* detailGrid, QWidget* detailButton,
                                        NavigatorRule rule)
{
    m_searchFrame = searchFrame;
    m_resultFrame = resultFrame;
    m_resultGrid = resultGrid;
    m_detailFrame = detailFrame;
    m_detailGrid = detailGrid;
    m_detailButton = detailButton;
    m_rule = rule;
}

void NavigatorWindow::placeNavigator(int widthTwips)
{
    moveToTopLeft();
    setHeightFraction(0.9);
    if (QMdiSubWindow* sub = subWindow())
        sub->resize(twipsToPixelsX(widthTwips), sub->height());
}

void NavigatorWindow::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    QMdiSubWindow* sub = subWindow();
    if (!sub || sub->isMinimized() || !m_searchFrame || !m_resultFrame || !m_detailFrame || !m_resultGrid || !m_detailGrid)
        return;
    NavigatorSizes s;
    s.width = pixelsToTwipsX(sub->width());
    s.height = pixelsToTwipsY(sub->height());
    s.searchFrameHeight = pixelsToTwipsY(m_searchFrame->height());
    s.resultFrame = toTwips(m_resultFrame->geometry());
    s.resultGrid = toTwips(m_resultGrid->geometry());
    s.detailFrame = toTwips(m_detailFrame->geometry());
    s.detailGrid = toTwips(m_detailGrid->geometry());
    if (m_detailButton)
        s.detailButton = toTwips(m_detailButton->geometry());
    applyNavigatorRule(s, m_rule);
    placeTwips(m_resultFrame, s.resultFrame);
    placeTwips(m_resultGrid, s.resultGrid);
    placeTwips(m_detailFrame, s.detailFrame);
    placeTwips(m_detailGrid, s.detailGrid);
    if (m_detailButton)
        placeTwips(m_detailButton, s.detailButton);
}

}  // namespace shell
