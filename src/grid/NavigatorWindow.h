#pragma once
// The shape the search windows share (purchase order, shipment and invoice navigators): a
// search frame on top (Frame1), a result grid in a frame below it (Frame2) and a detail grid
// (lines or payments) in a third frame (Frame3); placed at the main window's top left with
// 0.9 times its height and a fixed width; on resize the two lower frames share the free height
// and follow the width (applyNavigatorRule). The window fills Frame1 with its criteria and
// buttons, each at its designed place in twips, and runs its search in UpdateGrids.
#include "toolkit/ChildWindow.h"

#include <QPointer>
#include <QRect>

#include <functional>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace grid {

class FlexGrid;

// How the detail grid follows its frame: its height becomes the frame's height less
// detailGridReduce once the frame is higher than detailGridThreshold. A detail button, when
// there is one, sits buttonBottom above the frame's bottom and buttonRight from its right.
struct NavigatorRule {
    int detailGridThreshold = 350;
    int detailGridReduce = 350;
    int buttonBottom = 0;
    int buttonRight = 0;
};

// Frame geometry in twips, as designed: the search frame's height and the lower frames' tops,
// widths and heights; each grid sits at 120, 240 in its frame, 240 less wide and 360 less high
// (the detail grid detailGridHeight high when that is given).
struct NavigatorLayout {
    int searchHeight = 2175;
    int width = 8655;
    int resultsTop = 2400;
    int detailTop = 4800;
    int frameHeight = 2295;
    int detailGridHeight = 0;
    NavigatorRule rule;
};

// The sizes the resize rule works on, in twips: the window's outer size, the search frame's
// height, and the result and detail frames with their grids (and an optional button in the
// detail frame). The rule changes them in place.
struct NavigatorSizes {
    int width = 0;
    int height = 0;
    int searchFrameHeight = 0;
    QRect resultFrame;
    QRect resultGrid;    // inside the result frame
    QRect detailFrame;
    QRect detailGrid;    // inside the detail frame
    QRect detailButton;  // inside the detail frame; empty when there is none
};

// The resize rule. Widths: both lower frames take the window's width less 300 and both grids
// their frame's width less 200, each only while the result is above 0. Heights: with H the
// window's height less the search frame's height less 650, nothing more changes when H is 0
// or less; otherwise each lower frame gets 0.48 H, the result grid its frame's height less
// 350 when the frame is higher than 700, the detail frame moves to 100 below the result frame
// and its grid and button follow the rule.
void applyNavigatorRule(NavigatorSizes& sizes, const NavigatorRule& rule);

class NavigatorWindow : public toolkit::ChildWindow {
    Q_OBJECT
public:
    NavigatorWindow(const QString& searchCaption, const QString& resultsCaption, const char* resultGridName,
                    const QString& detailCaption, const char* detailGridName, const NavigatorLayout& layout = NavigatorLayout());

    // Runs the search with the criteria as they stand and empties the detail grid.
    virtual void UpdateGrids() = 0;

protected:
    // The load's placement: top left, 0.9 times the main window's height, the given width
    // (wider by what the search frame needs, see makeRoomInSearchFrame).
    void placeNavigator(int widthTwips);
    // The load: the placement above, the search lists filled (a failure is reported) and both
    // grids emptied.
    void loadNavigator(int widthTwips);
    // Fills the lists of the search frame as the window loads.
    virtual void LoadSearchLists() {}
    // Find runs the search, Clear the window's clearing and Exit closes the window, each
    // through RunGuarded.
    void connectSearchButtons(QPushButton* find, QPushButton* clear, QPushButton* exit, std::function<void()> clearing);
    // A button in the detail frame that the resize rule keeps at the frame's lower right.
    void setDetailButton(QWidget* button) { m_detailButton = button; }
    void resizeEvent(QResizeEvent* event) override;

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    FlexGrid* m_resultGrid;
    FlexGrid* m_detailGrid;

private:
    // Controls placed in the search frame that are wider than designed (date pickers in a font
    // larger than the design's) push the controls after them on their row to the right, and the
    // frame widens as far as its widest row needs. Answers the pixels it widened by.
    int makeRoomInSearchFrame();

    NavigatorRule m_rule;
    QPointer<QWidget> m_detailButton;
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
QDateEdit* placedDatePicker(QWidget* parent, const char* name, int left, int top, int width, int height);

}  // namespace grid
