#pragma once
// The shape the search windows share (shipment, invoice and purchase order navigators): a
// "Search Criteria" frame on top, a frame with the result grid below it and a frame with the
// detail grid (lines or payments) under that, placed at the top left of the main window with
// 0.9 times its height and a fixed width, the controls at their designed places in twips, and
// one resize rule that stretches the two lower frames and their grids.
#include "shell/toolkit/ChildWindow.h"

#include <QPointer>
#include <QRect>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace shell {

class FlexGrid;

// The sizes the resize rule works on, in twips: the window's outer size, the search frame's
// height, and the result and detail frames with their grids (and an optional button in the
// detail frame). The rule changes them in place.
struct NavigatorSizes {
    int width = 0;
    int height = 0;
    int searchFrameHeight = 0;
    QRect resultFrame;
    QRect resultGrid;   // inside the result frame
    QRect detailFrame;
    QRect detailGrid;   // inside the detail frame
    QRect detailButton; // inside the detail frame; empty when there is none
};

// How the detail grid follows its frame: its height becomes the frame's height less
// detailGridReduce once the frame is higher than detailGridThreshold. A detail button, when
// there is one, sits buttonBottom above the frame's bottom and buttonRight from its right.
struct NavigatorRule {
    int detailGridThreshold = 350;
    int detailGridReduce = 350;
    int buttonBottom = 0;
    int buttonRight = 0;
};

// The resize rule. Widths: both lower frames take the window's width less 300 and both grids
// their frame's width less 200, each only while the result is above 0. Heights: with H the
// window's height less the search frame's height less 650, nothing more changes when H is 0
// or less; otherwise each lower frame gets 0.48 H, the result grid its frame's height less
// 350 when the frame is higher than 700, the detail frame moves to 100 below the result frame
// and its grid and button follow the rule.
void applyNavigatorRule(NavigatorSizes& sizes, const NavigatorRule& rule);

class NavigatorWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit NavigatorWindow(QWidget* parent = nullptr);

protected:
    // Names the parts the resize rule moves; every part is placed by setTwipsGeometry.
    void setNavigatorParts(QWidget* searchFrame, QWidget* resultFrame, FlexGrid* resultGrid, QWidget* detailFrame,
                           FlexGrid* detailGrid, QWidget* detailButton = nullptr, NavigatorRule rule = {});
    // Top left of the main window, 0.9 times its height, the given width.
    void placeNavigator(int widthTwips);
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_searchFrame, m_resultFrame, m_detailFrame, m_detailButton;
    QPointer<FlexGrid> m_resultGrid, m_detailGrid;
    NavigatorRule m_rule;
};

// Places a control at a designed position and size in twips, relative to its parent.
void setTwipsGeometry(QWidget* control, int left, int top, int width, int height);

// The controls of a window laid out at designed places, in twips: each made with its parent,
// named (objectName) and placed.
template <class T>
T* placedControl(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    T* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    setTwipsGeometry(control, left, top, width, height);
    return control;
}
// A caption beside a control, right-aligned unless told otherwise.
QLabel* placedLabel(QWidget* parent, const char* caption, int left, int top, int width,
                    Qt::Alignment align = Qt::AlignRight);
QPushButton* placedButton(QWidget* parent, const char* caption, const char* name, int left, int top, int width,
                          int height);
QGroupBox* placedFrame(QWidget* parent, const char* title, const char* name, int left, int top, int width, int height);
// A date picker with its calendar, showing the short date.
QDateEdit* placedDatePicker(QWidget* parent, const char* name, int left, int top, int width, int height);
// A read-only list grid that selects whole rows.
FlexGrid* placedListGrid(QWidget* parent, const char* name, int left, int top, int width, int height);

}  // namespace shell
