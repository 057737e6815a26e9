#pragma once
// A statement run bare: executed with its parameters and every column of every row read, as a
// report would read them, without the report. Answers the seconds it took.
#include "db/Database.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

namespace benchsupport {

inline double readAllRows(const QSqlDatabase& database, const QString& sql, const QVariantList& params, qint64* rows)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q = db::exec(database, sql, params);
    const int columns = q.record().count();
    *rows = 0;
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(q.value(i));
        ++*rows;
    }
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace benchsupport
