#include "shell/db/KeyedPages.h"

#include "shell/db/Database.h"


namespace db {

namespace {

const QLatin1StringView kNullsFirst(" NULLS FIRST");

// A key term's expression, without its NULLS FIRST.
QString expressionOf(const QString& term)
{
    return term.endsWith(kNullsFirst) ? term.left(term.size() - kNullsFirst.size()) : term;
}

QString statementOf(const KeyedPart& part, const QStringList& extraConditions, int limit)
{
    QStringList conditions = part.where;
    conditions << extraConditions;
    QStringList keyColumns;
    for (const QString& term : part.key)
        keyColumns << expressionOf(term);
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(part.columns, keyColumns.join(QStringLiteral(", ")), part.from);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + part.key.join(QStringLiteral(", "));
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    return sql;
}

// The rows after the one whose key is `last`, in the key's order: the first term bounds the
// range on its own (so that an index on it finds the start), then the terms one by one, each
// deciding when those before it are equal. A NULL sorts before every value of its term.
QString afterLast(const QStringList& key, const QVariantList& last, QVariantList& params)
{
    QVariantList values;
    QString condition;
    // Built from the last term outwards: (t1 > v1 OR (t1 = v1 AND (t2 > v2 OR ...))).
    for (qsizetype i = key.size() - 1; i >= 0; --i) {
        const QString term = expressionOf(key.at(i));
        const bool isNull = last.at(i).isNull();
        const QString gt = isNull ? term + QStringLiteral(" IS NOT NULL") : term + QStringLiteral(" > ?");
        if (condition.isEmpty()) {
            condition = gt;
            if (!isNull)
                values.prepend(last.at(i));
            continue;
        }
        const QString eq = isNull ? term + QStringLiteral(" IS NULL") : term + QStringLiteral(" = ?");
        condition = QStringLiteral("(%1 OR (%2 AND %3))").arg(gt, eq, condition);
        if (!isNull) {
            values.prepend(last.at(i));
            values.prepend(last.at(i));
        }
    }
    const QString& first = key.constFirst();
    if (first.endsWith(kNullsFirst) || last.constFirst().isNull()) {
        params << values;
        return condition;
    }
    params << last.constFirst() << values;
    return first + QStringLiteral(" >= ? AND ") + condition;
}

}  // namespace

KeyedPages::KeyedPages(const QSqlDatabase& database, QList<KeyedPart> parts)
    : m_database(database), m_parts(std::move(parts))
{
}

QString KeyedPages::wholeStatement(const KeyedPart& part)
{
    return statementOf(part, {}, 0);
}

bool KeyedPages::next(int limit, const std::function<void(const RowView&)>& row)
{
    while (!atEnd()) {
        const KeyedPart& part = m_parts.at(m_part);
        QStringList after;
        QVariantList params = part.params;
        if (!m_last.isEmpty())
            after << afterLast(part.key, m_last, params);
        int rows = 0;
        readRows(m_database, statementOf(part, after, limit), params, [&](const RowView& r) {
            row(r);
            if (++rows == limit) {
                // The last row of a full page: the next page starts after its key.
                m_last.clear();
                for (int i = r.columns() - int(part.key.size()); i < r.columns(); ++i)
                    m_last << r.value(i);
            }
        });
        if (limit > 0 && rows == limit)
            return true;
        // The part is read to its end: the next one starts from its beginning.
        ++m_part;
        m_last.clear();
        if (rows > 0)
            return !atEnd();
    }
    return false;
}

}  // namespace db
