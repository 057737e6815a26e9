#pragma once
// A grid shown on screen at a fixed size, for the tests of the grid.
#include "grid/FlexGrid.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class ShownGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid = std::make_unique<grid::FlexGrid>();
        grid->resize(700, 400);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    std::unique_ptr<grid::FlexGrid> grid;
};

}  // namespace testsupport
