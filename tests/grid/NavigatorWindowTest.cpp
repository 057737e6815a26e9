// The resize rule of the navigator windows, on the designed sizes of the shipment and invoice
// navigators.
#include "grid/NavigatorWindow.h"

#include <gtest/gtest.h>

using grid::NavigatorRule;
using grid::NavigatorSizes;

namespace {

// The shipment navigator as designed.
NavigatorSizes shipmentNavigator(int width, int height)
{
    NavigatorSizes s;
    s.width = width;
    s.height = height;
    s.searchFrameHeight = 1815;
    s.resultFrame = QRect(120, 1920, 9135, 2295);
    s.resultGrid = QRect(120, 240, 8895, 1935);
    s.detailFrame = QRect(120, 4320, 9135, 2295);
    s.detailGrid = QRect(120, 240, 8895, 1935);
    return s;
}

}  // namespace

TEST(NavigatorWindowTest, LowerFramesAndGridsFollowTheWindow)
{
    NavigatorSizes s = shipmentNavigator(9500, 10000);
    grid::applyNavigatorRule(s, {});
    // H = 10000 - 1815 - 650 = 7535; 0.48 H = 3616 (whole twips).
    EXPECT_EQ(s.resultFrame, QRect(120, 1920, 9200, 3616));
    EXPECT_EQ(s.resultGrid, QRect(120, 240, 9000, 3266));
    EXPECT_EQ(s.detailFrame, QRect(120, 1920 + 3616 + 100, 9200, 3616));
    EXPECT_EQ(s.detailGrid, QRect(120, 240, 9000, 3266));
}

TEST(NavigatorWindowTest, ThresholdsLeaveWhatTheyDoNotReach)
{
    const struct {
        const char* label;
        int width, height;
        int resultFrameHeight, resultGridHeight, detailGridHeight, frameWidth, gridWidth;
    } cases[] = {
        // Too low: H <= 0 keeps every height; the widths still follow.
        {"H is 0", 5000, 1815 + 650, 2295, 1935, 1935, 4700, 4500},
        // Frames of 0.48 H = 720 pass the result threshold (700) and the detail one (350).
        {"frames of 720", 5000, 1815 + 650 + 1500, 720, 370, 370, 4700, 4500},
        // Frames of 0.48 H = 336: neither grid changes.
        {"frames of 336", 5000, 1815 + 650 + 700, 336, 1935, 1935, 4700, 4500},
        // Width of 300 or less keeps the widths.
        {"narrow", 300, 10000, 3616, 3266, 3266, 9135, 8895},
        // A frame of 200 or less keeps the grids' widths.
        {"frame of 150", 450, 10000, 3616, 3266, 3266, 150, 8895},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        NavigatorSizes s = shipmentNavigator(c.width, c.height);
        grid::applyNavigatorRule(s, {});
        EXPECT_EQ(s.resultFrame.height(), c.resultFrameHeight);
        EXPECT_EQ(s.resultGrid.height(), c.resultGridHeight);
        EXPECT_EQ(s.detailGrid.height(), c.detailGridHeight);
        EXPECT_EQ(s.resultFrame.width(), c.frameWidth);
        EXPECT_EQ(s.detailFrame.width(), c.frameWidth);
        EXPECT_EQ(s.resultGrid.width(), c.gridWidth);
        EXPECT_EQ(s.detailGrid.width(), c.gridWidth);
    }
}

TEST(NavigatorWindowTest, TheInvoiceVariantLeavesRoomForItsButton)
{
    const NavigatorRule rule {750, 750, 450, 1600};
    NavigatorSizes s;
    s.width = 9000;
    s.height = 10000;
    s.searchFrameHeight = 1335;
    s.resultFrame = QRect(120, 1560, 8655, 2295);
    s.resultGrid = QRect(120, 240, 8415, 1935);
    s.detailFrame = QRect(120, 3960, 8655, 2295);
    s.detailGrid = QRect(120, 240, 8415, 1455);
    s.detailButton = QRect(7080, 1800, 1455, 375);
    grid::applyNavigatorRule(s, rule);
    // H = 10000 - 1335 - 650 = 8015; 0.48 H = 3847.
    EXPECT_EQ(s.detailFrame, QRect(120, 1560 + 3847 + 100, 8700, 3847));
    EXPECT_EQ(s.detailGrid.height(), 3847 - 750);
    EXPECT_EQ(s.detailButton, QRect(8700 - 1600, 3847 - 450, 1455, 375));

    // A payments frame of 750 or less keeps its grid's height; the button still moves.
    s.height = 1335 + 650 + 1500;  // 0.48 H = 720
    s.detailGrid.setHeight(1455);
    grid::applyNavigatorRule(s, rule);
    EXPECT_EQ(s.detailGrid.height(), 1455);
    EXPECT_EQ(s.detailButton.top(), 720 - 450);
}
