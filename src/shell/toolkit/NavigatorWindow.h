#pragma once
// The shape the search windows share (purchase order and shipment navigators): a search frame
// on top (Frame1), a result grid in a frame below it (Frame2) and a detail grid in a third
// frame (Frame3); placed at the main window's top left with 0.9 times its height and a fixed
// width; on resize the two lower frames share the free height and follow the width. The
// window fills Frame1 with its criteria and buttons and runs its search in UpdateGrids.
#include "shell/toolkit/ChildWindow.h"

class QGroupBox;

namespace shell {

class FlexGrid;

// Frame geometry in twips, as designed: the search frame's height and the lower frames' tops,
// widths and heights; each grid sits at 120, 240 in its frame, 240 less wide and 360 less high.
struct NavigatorLayout {
    int searchHeight = 2175;
    int width = 8655;
    int resultsTop = 2400;
    int detailTop = 4800;
    int frameHeight = 2295;
};

class NavigatorWindow : public ChildWindow {
    Q_OBJECT
public:
    NavigatorWindow(const QString& searchCaption, const QString& resultsCaption, const char* resultGridName,
                    const QString& detailCaption, const char* detailGridName, const NavigatorLayout& layout = NavigatorLayout());

    // Runs the search with the criteria as they stand and empties the detail grid.
    virtual void UpdateGrids() = 0;

protected:
    // The load's placement: top left, 0.9 times the main window's height, the given width.
    void placeNavigator(int widthTwips);
    void resizeEvent(QResizeEvent* event) override;

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    FlexGrid* m_resultGrid;
    FlexGrid* m_detailGrid;
};

}  // namespace shell
