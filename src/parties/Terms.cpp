/*
 * Loads and saves payment terms through one field list, which holds the column names and the rule
 * for each text.
 */
#include "parties/Terms.h"

namespace parties {

const toolkit::RecordFields<Term>& termFields()
{
    static const toolkit::RecordFields<Term> fields("Term", {
        {"Name", &Term::name, toolkit::Trimmed},
        {"Description", &Term::description, toolkit::WhenGiven},
        {"DueDays", &Term::dueDays},
        {"DiscountDays", &Term::discountDays},
        {"Discount", &Term::discount},
    });
    return fields;
}

std::optional<Term> loadTerm(const QSqlDatabase& database, qint64 id)
{
    return termFields().load(database, id);
}

SaveResult saveTerm(const QSqlDatabase& database, Term& term)
{
    // The ID travels separately from the fields, and a new one comes back through it.
    return termFields().write(database, term, term.id);
}

}  // namespace parties
