#pragma once
// Payment terms: loading one and saving it. Plain functions over a connection; every one
// throws db::DbError when the database fails.
#include "toolkit/RecordFields.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace parties {

// One term as stored.
struct Term {
    qint64 id = 0;  // 0: not stored yet
    QString name;
    QString description;
    std::optional<int> dueDays;  // nothing: NULL
    int discountDays = 0;        // NULL reads as 0
    double discount = 0.0;       // percent (2 means 2 %); NULL reads as 0
};

// The term's fields: Name (stored without the blanks around it), Description (written only when
// it is not empty), DueDays (NULL when there are none), DiscountDays and Discount (a percent
// from 0 to 100, as its column declares).
const toolkit::RecordFields<Term>& termFields();

// The term with that ID, or nothing when there is no such row. A NULL description reads as
// empty.
std::optional<Term> loadTerm(const QSqlDatabase& database, qint64 id);

using toolkit::SaveResult;

// Writes the term's fields. No stamps. A new term (term.id 0) gets its ID in term.id.
SaveResult saveTerm(const QSqlDatabase& database, Term& term);

}  // namespace parties
