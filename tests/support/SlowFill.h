#pragma once
// Long fills with little data: while a SlowFill lives, a grid's fill shows its first rows and
// then reads one row a turn of the event loop, so that a test can act while it runs.
#include "db/Database.h"
#include "grid/FlexGrid.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testsupport {

class SlowFill {
public:
    explicit SlowFill(int firstRows = 2) : m_old(grid::setFillPace({firstRows, 0, 0, 1, 0})) {}
    ~SlowFill() { grid::setFillPace(m_old); }
    SlowFill(const SlowFill&) = delete;
    SlowFill& operator=(const SlowFill&) = delete;

private:
    grid::FillPace m_old;
};

// Turns the event loop `turns` times: a slow fill reads a row a turn.
inline void turnEventLoop(int turns = 1)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents();
}

// Turns the event loop until the grid's fill has ended.
inline void letFillEnd(const grid::FlexGrid* grid)
{
    for (int i = 0; i < 100000 && grid->Filling(); ++i)
        QCoreApplication::processEvents();
}

// The given columns of every data row of a grid, total rows left out, each row's texts joined
// by "|": what a fill read, in its order.
inline QStringList gridRows(const grid::FlexGrid& grid, const QList<int>& cols)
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

// A search run again after a change: what the test changes before Find, and the condition the
// one statement gets in place of its "%1".
struct SearchRound {
    const char* label;
    std::function<void()> change;
    QString where;
};

// Runs each round with fills that read a row a page: the change, Find, the fill to its end. The
// given columns of the grid must be the rows of the one statement, as `asShown` writes them.
inline void expectFillsOfOneStatement(const QSqlDatabase& database, const grid::FlexGrid& grid,
                                      const std::function<void()>& find, const QList<int>& cols,
                                      const QString& oneStatement, const std::vector<SearchRound>& rounds,
                                      const std::function<QStringList(QStringList)>& asShown = {})
{
    SlowFill slow(1);
    for (const SearchRound& round : rounds) {
        SCOPED_TRACE(round.label);
        round.change();
        find();
        EXPECT_TRUE(grid.Filling()) << "a row a page";
        letFillEnd(&grid);
        const QStringList rows = statementRows(database, oneStatement.arg(round.where));
        EXPECT_EQ(gridRows(grid, cols), asShown ? asShown(rows) : rows);
    }
}

// During a long fill Clear leaves the grid empty, and a new Find (after `narrow` changed the
// criteria) reads only its own result, which the caller checks.
inline void clearAndFindAgainDuringFills(const grid::FlexGrid& grid, const std::function<void()>& find,
                                         const std::function<void()>& clear, const std::function<void()>& narrow)
{
    SlowFill slow(1);
    find();
    ASSERT_TRUE(grid.Filling());
    clear();
    turnEventLoop(10);
    EXPECT_EQ(grid.Rows(), 0);

    find();
    ASSERT_TRUE(grid.Filling());
    narrow();
    find();
    letFillEnd(&grid);
}

// Parties (customers, vendors) whose names try an order by name: one without a name, one with
// an empty name, one deleted (its rows then name no party) and one in lower case.
struct AwkwardParties {
    qint64 nameless = 0;
    qint64 empty = 0;
    qint64 deleted = 0;
    qint64 lowerCase = 0;
};
inline AwkwardParties addAwkwardParties(const QSqlDatabase& database, const QString& table)
{
    const auto add = [&](const QVariant& name) {
        return db::insertReturningId(database, QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(table), {name});
    };
    AwkwardParties p;
    p.nameless = add(QVariant());
    p.empty = add(QStringLiteral(""));
    p.deleted = add(QStringLiteral("Gone"));
    p.lowerCase = add(QStringLiteral("aardvark"));
    db::exec(database, QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table), {p.deleted});
    return p;
}

}  // namespace testsupport
