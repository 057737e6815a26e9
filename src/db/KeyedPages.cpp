#include "db/KeyedPages.h"

#include "db/Database.h"

#include <QSqlQuery>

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

// The rows after the one whose key is `last`, in the key's order, among those whose first
// `from` terms equal it: the terms one by one, each deciding when those before it are equal.
// A NULL sorts before every value of its term.
QString afterLast(const QStringList& key, const QVariantList& last, qsizetype from, QVariantList& params)
{
    QVariantList values;
    QString condition;
    // Built from the last term outwards: (t1 > v1 OR (t1 = v1 AND (t2 > v2 OR ...))).
    for (qsizetype i = key.size() - 1; i >= from; --i) {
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
    params << values;
    return condition;
}

// The first term equal to its value in `last`.
QString sameFirst(const QStringList& key, const QVariantList& last, QVariantList& params)
{
    const QString term = expressionOf(key.constFirst());
    if (last.constFirst().isNull())
        return term + QStringLiteral(" IS NULL");
    params << last.constFirst();
    return term + QStringLiteral(" = ?");
}

}  // namespace

KeyedPages::KeyedPages(const QSqlDatabase& database, QList<KeyedPart> parts)
    : m_database(database), m_parts(std::move(parts))
{
}

QList<KeyedPages> KeyedPages::eachPartLeft() const
{
    QList<KeyedPages> result;
    for (qsizetype i = m_part; i < m_parts.size(); ++i) {
        KeyedPages pages(m_database, {m_parts.at(i)});
        pages.m_fetch = m_fetch;
        pages.m_readerCacheKiB = m_readerCacheKiB;
        if (i == m_part)
            pages.m_last = m_last;
        result << pages;
    }
    return result;
}

KeyedPages KeyedPages::oneAfterAnother(const QList<KeyedPages>& pages)
{
    if (pages.isEmpty())
        return KeyedPages(QSqlDatabase(), {});
    KeyedPages result = pages.constFirst();
    result.m_parts = result.m_parts.mid(result.m_part);
    result.m_part = 0;
    for (qsizetype i = 1; i < pages.size(); ++i)
        result.m_parts << pages.at(i).m_parts.mid(pages.at(i).m_part);
    return result;
}

QString KeyedPages::wholeStatement(const KeyedPart& part)
{
    return statementOf(part, {}, 0);
}

bool KeyedPages::next(int limit, const std::function<void(const RowView&)>& row)
{
    while (!atEnd()) {
        const KeyedPart& part = m_parts.at(m_part);
        int rows = 0;
        QVariantList lastOfPage;
        // Reads the rows of one statement into the page, at most what the page has room for.
        const auto read = [&](const QStringList& after, const QVariantList& afterParams) {
            QVariantList params = part.params;
            params << afterParams;
            readRows(
                m_database, statementOf(part, after, limit > 0 ? limit - rows : 0), params,
                [&](const RowView& r) {
                    row(r);
                    if (++rows == limit) {
                        // The last row of a full page: the next page starts after its key.
                        for (int i = r.columns() - int(part.key.size()); i < r.columns(); ++i)
                            lastOfPage << r.value(i);
                    }
                },
                m_fetch);
        };
        if (m_last.isEmpty()) {
            read({}, {});
        } else {
            // After the last row read: first the rest of the rows sharing its first key term (a
            // customer's further orders), then those with a later first term, each with a
            // condition the database can plan and estimate well (a range of an index).
            if (part.key.size() > 1) {
                QVariantList params;
                const QString same = sameFirst(part.key, m_last, params);
                const QString rest = afterLast(part.key, m_last, 1, params);
                read({same, rest}, params);
            }
            if (limit == 0 || rows < limit) {
                QVariantList params;
                read({afterLast(part.key.mid(0, 1), m_last.mid(0, 1), 0, params)}, params);
            }
        }
        if (limit > 0 && rows == limit) {
            m_last = lastOfPage;
            return true;
        }
        // The part is read to its end: the next one starts from its beginning.
        ++m_part;
        m_last.clear();
        if (rows > 0)
            return !atEnd();
    }
    return false;
}

QString missingReference(const QSqlDatabase& database, const QString& table, const QString& alias,
                         const QString& reference, const QString& party, QVariantList& params, const QString& partyCondition)
{
    // Many gaps or picked parties are looked up by a statement of their own instead of listed.
    constexpr qsizetype kMostListed = 200;
    QStringList any = {reference + QStringLiteral(" IS NULL")};
    QSqlQuery bounds = exec(database, QStringLiteral("SELECT MIN(ID), MAX(ID) FROM %1").arg(party));
    bounds.next();
    if (bounds.value(0).isNull()) {
        any = {QStringLiteral("1 = 1")};
    } else {
        any << reference + QStringLiteral(" < ?") << reference + QStringLiteral(" > ?");
        params << bounds.value(0) << bounds.value(1);
        QVariantList gaps;
        readRows(database,
                 QStringLiteral("SELECT g.previous, g.id FROM (SELECT ID AS id, LAG(ID) OVER (ORDER BY ID) AS previous "
                                "FROM %1) g WHERE g.id > g.previous + 1")
                     .arg(party),
                 {}, [&gaps](const RowView& gap) { gaps << gap.value(0) << gap.value(1); });
        if (gaps.size() / 2 > kMostListed) {
            any << QStringLiteral("%1 IN (WITH RECURSIVE used(id) AS (SELECT MIN(%1) FROM %2 UNION ALL "
                                  "SELECT (SELECT MIN(%1) FROM %2 WHERE %1 > used.id) FROM used WHERE used.id IS NOT NULL) "
                                  "SELECT id FROM used WHERE id NOT IN (SELECT ID FROM %3))")
                       .arg(reference, table, party);
        } else {
            for (qsizetype i = 0; i < gaps.size(); i += 2)
                any << QStringLiteral("(%1 > ? AND %1 < ?)").arg(reference);
            params << gaps;
        }
    }
    if (!partyCondition.isEmpty()) {
        const QString picked = QStringLiteral("SELECT ID FROM %1 WHERE %2").arg(party, partyCondition);
        QVariantList ids;
        readRows(database, picked + QStringLiteral(" ORDER BY ID LIMIT %1").arg(kMostListed + 1), {},
                 [&ids](const RowView& row) { ids << row.value(0); });
        if (ids.size() > kMostListed) {
            any << QStringLiteral("%1 IN (%2)").arg(reference, picked);
        } else if (!ids.isEmpty()) {
            any << QStringLiteral("%1 IN (%2)").arg(reference, QStringList(ids.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
            params << ids;
        }
    }
    // The rows found first, through the reference's index, then read by their ID: a condition
    // of this kind among the statement's own would let the planners misjudge it.
    return QStringLiteral("%1.ID IN (SELECT ID FROM %2 WHERE %3)").arg(alias, table, any.join(QStringLiteral(" OR ")));
}

QStringList partyNameKey(const QSqlDatabase& database, const QString& party, const QString& alias)
{
    const QString name = nameOrder(database, alias + QStringLiteral(".Name"));
    const bool shared = exists(database, QStringLiteral("SELECT 1 FROM %1 WHERE Name IS NOT NULL GROUP BY %2 HAVING COUNT(*) > 1")
                                             .arg(party, nameOrder(database, QStringLiteral("Name"))));
    if (shared)
        return {name};
    return {name, alias + QStringLiteral(".ID")};
}

QList<KeyedPart> byPartyNameRanges(const QSqlDatabase& database, const KeyedPart& part, const QString& party, int pieces)
{
    const QString name = nameOrder(database, QStringLiteral("Name"));
    const QString named = QStringLiteral("Name IS NOT NULL AND Name <> ''");
    const qint64 parties =
        scalar(database, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(party, named)).toLongLong();
    // The name that starts each piece but the first, through the index of the names.
    QVariantList starts;
    for (int k = 1; k < pieces && parties > 0; ++k) {
        const QVariant start = scalar(database, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1 LIMIT 1 OFFSET ?")
                                                    .arg(name, party, named),
                                      {parties * k / pieces});
        if (!start.isNull() && (starts.isEmpty() || start.toString() != starts.constLast().toString()))
            starts << start;
    }
    if (starts.isEmpty())
        return {part};
    const QString first = expressionOf(part.key.constFirst());
    QList<KeyedPart> result;
    for (qsizetype k = 0; k <= starts.size(); ++k) {
        KeyedPart piece = part;
        if (k > 0) {
            piece.where << first + QStringLiteral(" >= ?");
            piece.params << starts.at(k - 1);
        }
        if (k < starts.size()) {
            piece.where << first + QStringLiteral(" < ?");
            piece.params << starts.at(k);
        }
        result << piece;
    }
    return result;
}

}  // namespace db
