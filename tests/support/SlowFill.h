#pragma once
// Long fills with little data: while a SlowFill lives, a grid's fill shows its first rows and
// then reads one row a turn of the event loop, so that a test can act while it runs.
#include "shell/toolkit/FlexGrid.h"

#include <QCoreApplication>

namespace testsupport {

class SlowFill {
public:
    explicit SlowFill(int firstRows = 2) : m_old(shell::setFillPace({firstRows, 0, 0, 1, 0})) {}
    ~SlowFill() { shell::setFillPace(m_old); }
    SlowFill(const SlowFill&) = delete;
    SlowFill& operator=(const SlowFill&) = delete;

private:
    shell::FillPace m_old;
};

// Turns the event loop `turns` times: a slow fill reads a row a turn.
inline void turnEventLoop(int turns = 1)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents();
}

// Turns the event loop until the grid's fill has ended.
inline void letFillEnd(const shell::FlexGrid* grid)
{
    for (int i = 0; i < 100000 && grid->Filling(); ++i)
        QCoreApplication::processEvents();
}

}  // namespace testsupport
