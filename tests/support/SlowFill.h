#pragma once
// Long fills with little data: while a SlowFill lives, a grid's fill shows its first rows and
// then reads one row a turn of the event loop, so that a test can act while it runs.
#include "db/Database.h"
#include "toolkit/FlexGrid.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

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

// The given columns of every data row of a grid, total rows left out, each row's texts joined
// by "|": what a fill read, in its order.
inline QStringList gridRows(const shell::FlexGrid& grid, const QList<int>& cols)
{
    QStringList rows;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (grid.IsSubtotal(r))
            continue;
        QStringList texts;
        for (int c : cols)
            texts << grid.TextMatrix(r, c);
        rows << texts.join(QLatin1Char('|'));
    }
    return rows;
}

// Every row of a statement the same way (NULL as empty): what the one statement that orders
// the whole result gives.
inline QStringList statementRows(const QSqlDatabase& database, const QString& sql)
{
    QStringList rows;
    QSqlQuery q = db::exec(database, sql);
    while (q.next()) {
        QStringList texts;
        for (int i = 0; i < q.record().count(); ++i)
            texts << db::toText(q.value(i));
        rows << texts.join(QLatin1Char('|'));
    }
    return rows;
}

}  // namespace testsupport
