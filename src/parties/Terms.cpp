#include "parties/Terms.h"

#include "db/Database.h"

#include <QSqlQuery>

namespace parties {

std::optional<Term> loadTerm(const QSqlDatabase& database, qint64 id)
{
    QSqlQuery row = db::exec(database,
                             QStringLiteral("SELECT Name, Description, DueDays, DiscountDays, Discount FROM Term WHERE ID = ?"),
                             {id});
    if (!row.next())
        return std::nullopt;
    Term t;
    t.id = id;
    t.name = db::toText(row.value(0));
    t.description = db::toText(row.value(1));
    if (!row.value(2).isNull())
        t.dueDays = db::toId(row.value(2));
    t.discountDays = db::toId(row.value(3));
    t.discount = db::toNumber(row.value(4));
    return t;
}

SaveResult saveTerm(const QSqlDatabase& database, Term& term)
{
    QList<ColumnValue> columns = {{QStringLiteral("Name"), term.name.trimmed()}};
    addWhenNotEmpty(columns, QStringLiteral("Description"), term.description);
    columns.append({QStringLiteral("DueDays"), term.dueDays ? QVariant(*term.dueDays) : db::nullInt()});
    columns.append({QStringLiteral("DiscountDays"), term.discountDays});
    columns.append({QStringLiteral("Discount"), term.discount});
    return writeRow(database, QStringLiteral("Term"), term.id, columns);
}

}  // namespace parties
