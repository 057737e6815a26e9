#pragma once
// A navigator's fill as the user sees it: "first rows" is the time from the Find until the
// grid is painted with its first screenful; "whole fill" the time until every row is in the
// grid, with the event loop turning meanwhile as it does for the user. The peak memory of a
// filled grid is the growth of the process's peak resident size over the fill, set against the
// characters of every cell the grid holds.
#include "grid/FlexGrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <functional>

#include <malloc.h>

namespace benchsupport {

// The process's resident size, or its peak since the last resetPeakResident(), in bytes.
inline qint64 residentBytes(const char* field = "VmRSS:")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArrayList lines = status.readAll().split('\n');
    for (const QByteArray& line : lines)
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').constFirst().toLongLong() * 1024;
    return 0;
}
inline qint64 peakResidentBytes()
{
    return residentBytes("VmHWM:");
}
inline void resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Empties the grid and hands freed memory back to the system, so that the next fill's growth
// of the peak resident size is its own; answers the resident size then and starts the peak
// from it.
inline qint64 emptyAndMeasure(grid::FlexGrid& grid)
{
    grid.setRows(0);
    QCoreApplication::processEvents();
    malloc_trim(0);
    const qint64 resident = residentBytes();
    resetPeakResident();
    return resident;
}

// The characters of every cell of the grid, header included.
inline qint64 gridCharacters(const grid::FlexGrid& grid)
{
    qint64 n = 0;
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            n += grid.TextMatrix(r, c).size();
    return n;
}

// Seconds from find() until the grid shows rows and is painted.
inline double timeFirstRows(grid::FlexGrid& grid, const std::function<void()>& find)
{
    QElapsedTimer timer;
    timer.start();
    find();
    benchmark::DoNotOptimize(grid.viewport()->grab());
    return timer.nsecsElapsed() / 1e9;
}

// Seconds from find() until the last row is in the grid and painted, the event loop turning.
inline double timeWholeFill(grid::FlexGrid& grid, const std::function<void()>& find)
{
    QElapsedTimer timer;
    timer.start();
    find();
    while (grid.Filling())
        QCoreApplication::processEvents();
    benchmark::DoNotOptimize(grid.viewport()->grab());
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace benchsupport
