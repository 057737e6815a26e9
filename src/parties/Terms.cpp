#include "parties/Terms.h"

#include "db/Database.h"

#include <QSqlQuery>

namespace parties {

const toolkit::RecordFields<Term>& termFields()
{
    static const toolkit::RecordFields<Term> fields("Term", {
        {"Name", &Term::name, toolkit::textBox("Name", "txtName").withoutTypingLimit().trimmed()},
        {"Description", &Term::description, toolkit::textBox("Description", "txtDescription").savedWhenGiven()},
    });
    return fields;
}

std::optional<Term> loadTerm(const QSqlDatabase& database, qint64 id)
{
    const QStringList numbers = {QStringLiteral("DueDays"), QStringLiteral("DiscountDays"), QStringLiteral("Discount")};
    return termFields().load(database, id, numbers, [](const QSqlQuery& row, int i, Term& t) {
        if (!row.value(i).isNull())
            t.dueDays = db::toId(row.value(i));
        t.discountDays = db::toId(row.value(i + 1));
        t.discount = db::toNumber(row.value(i + 2));
    });
}

SaveResult saveTerm(const QSqlDatabase& database, Term& term)
{
    QList<toolkit::ColumnValue> columns = termFields().values(term);
    columns.append({QStringLiteral("DueDays"), term.dueDays ? QVariant(*term.dueDays) : db::nullInt()});
    columns.append({QStringLiteral("DiscountDays"), term.discountDays});
    columns.append({QStringLiteral("Discount"), term.discount});
    return toolkit::writeRow(database, termFields().table(), term.id, columns);
}

}  // namespace parties
