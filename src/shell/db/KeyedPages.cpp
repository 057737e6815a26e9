#include "shell/db/KeyedPages.h"

#include "shell/db/Database.h"

#include <QSqlRecord>

namespace db {

namespace {

QString statementOf(const KeyedPart& part, const QStringList& extraConditions, int limit)
{
    QStringList conditions = part.where;
    conditions << extraConditions;
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(part.columns, part.key.join(QStringLiteral(", ")), part.from);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + part.key.join(QStringLiteral(", "));
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    return sql;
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

bool KeyedPages::next(int limit, const std::function<void(const QSqlQuery&)>& row)
{
    while (!atEnd()) {
        const KeyedPart& part = m_parts.at(m_part);
        QStringList after;
        QVariantList params = part.params;
        if (!m_last.isEmpty()) {
            // The rows after the last one read: the first key term bounds the range on its
            // own, so that an index on it finds the start.
            const QString first = part.key.constFirst();
            after << first + QStringLiteral(" >= ?");
            params << m_last.constFirst();
            if (part.key.size() == 1) {
                after << first + QStringLiteral(" > ?");
            } else {
                QStringList marks;
                for (qsizetype i = 0; i < part.key.size(); ++i)
                    marks << QStringLiteral("?");
                after << QStringLiteral("(%1) > (%2)").arg(part.key.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            }
            params << m_last;
        }
        QSqlQuery q = exec(m_database, statementOf(part, after, limit), params);
        const int keyAt = q.record().count() - int(part.key.size());
        int rows = 0;
        while (q.next()) {
            row(q);
            ++rows;
            if (limit > 0 && rows == limit) {
                m_last.clear();
                for (int i = keyAt; i < q.record().count(); ++i)
                    m_last << q.value(i);
            }
        }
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
