#pragma once
// A large item catalogue for the benchmarks of item reports: items after those already stored,
// in a few categories, with prices, measures and, for a share of them, a small picture stored
// in the row.
#include <QList>
#include <QSqlDatabase>

namespace benchsupport {

struct CatalogueCounts {
    qint64 items = 0;
    qint64 categories = 0;
    qint64 pictures = 0;
};

// Adds count items (and the categories they use, when none is stored yet) in one transaction;
// every pictureEvery-th item carries a picture (0: none do). Throws db::DbError.
CatalogueCounts addCatalogue(const QSqlDatabase& database, qint64 count, int pictureEvery = 10, quint32 seed = 20100103);

// The IDs of every item, as the item dialogs pass them: whole numbers separated by commas.
QString allItemIds(const QSqlDatabase& database);

}  // namespace benchsupport
