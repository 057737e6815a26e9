#pragma once
// Payment terms: loading one and saving it. Plain functions over a connection; every one
// throws db::DbError when the database fails.
#include "parties/RowWriter.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace parties {

// One term as stored.
struct Term {
    qint64 id = 0;  // 0: not stored yet
    QString name;
    QString description;
    std::optional<qint64> dueDays;  // nothing: NULL
    qint64 discountDays = 0;        // NULL reads as 0
    double discount = 0.0;          // percent (2 means 2 %); NULL reads as 0
};

// The term with that ID, or nothing when there is no such row. A NULL description reads as
// empty.
std::optional<Term> loadTerm(const QSqlDatabase& database, qint64 id);

// Writes the term: the name without leading and trailing blanks, the description only when
// it is not empty (an empty one leaves the stored text, NULL on a new term), the due days
// (NULL when there are none), the discount days and the discount. No stamps. A new term
// (term.id 0) gets its ID in term.id.
SaveResult saveTerm(const QSqlDatabase& database, Term& term);

}  // namespace parties
