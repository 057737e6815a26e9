#include "toolkit/DocumentStamp.h"

#include "schema/Schema.h"
#include "db/Database.h"

namespace toolkit {

namespace {

// "t.a, t.b" of the part's order columns ("a, b").
QString orderOf(const StampPart& part)
{
    QStringList columns = QString::fromLatin1(part.order).split(QStringLiteral(", "));
    for (QString& column : columns)
        column.prepend(QStringLiteral("t."));
    return columns.join(QStringLiteral(", "));
}

// The columns of a part's rows: every column ("t.*"), or those of its table but the ones left out.
QString columnsOf(const StampPart& part)
{
    if (!part.except)
        return QStringLiteral("t.*");
    const QStringList leftOut = QString::fromLatin1(part.except).toLower().split(QStringLiteral(", "));
    const schema::Table* table = schema::findTable(QLatin1String(part.table));
    Q_ASSERT(table);
    QStringList columns;
    for (const schema::Column& column : table->columns)
        if (!leftOut.contains(column.name.toLower()))
            columns << QStringLiteral("t.") + column.name;
    return columns.join(QStringLiteral(", "));
}

QString fromPart(const StampPart& part)
{
    return QStringLiteral(" FROM %1 t WHERE t.%2 = %3")
        .arg(schema::sqlName(QLatin1String(part.table)), QLatin1String(part.key), QLatin1String(part.match));
}

// On SQLite a part is every column as stored, read and hashed by value without turning it into
// text, in the order of an index: no padding and no sort.
QString sqliteStatement(const StampPart& part)
{
    QString sql = QStringLiteral("SELECT ") + (part.summary ? QLatin1String(part.summary) : columnsOf(part)) + fromPart(part);
    if (part.order && !part.summary)
        sql += QStringLiteral(" ORDER BY ") + orderOf(part);
    return sql;
}

// On PostgreSQL the server hashes each part into one row: its number of rows and the digest of
// their texts one after the other (a row's text, never a joined list: it keeps an empty (NULL)
// value in its place and quotes what would run into the next value or row), then the part's
// place, by which the parts come in order.
QString postgresStatement(const QList<StampPart>& parts)
{
    QStringList selects;
    for (int i = 0; i < parts.size(); ++i) {
        const StampPart& p = parts.at(i);
        const QString row = p.except ? QStringLiteral("ROW(%1)::text").arg(columnsOf(p)) : QStringLiteral("t::text");
        const QString digest = p.summary ? QStringLiteral("md5(ROW(%1)::text)").arg(QLatin1String(p.summary))
                               : p.order ? QStringLiteral("md5(string_agg(%1, '' ORDER BY %2))").arg(row, orderOf(p))
                                         : QStringLiteral("md5(string_agg(%1, ''))").arg(row);
        selects << QStringLiteral("SELECT COUNT(*), %1, %2").arg(digest).arg(i) + fromPart(p);
    }
    return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 3");
}

}  // namespace

StampReader::StampReader(const QList<StampPart>& parts) : m_postgres(postgresStatement(parts))
{
    for (const StampPart& part : parts)
        m_sqlite << sqliteStatement(part);
}

DocumentStamp StampReader::read(const QSqlDatabase& database, const QVariantList& keys) const
{
    Q_ASSERT(keys.size() == m_sqlite.size());
    DocumentStamp stamp;
    if (db::engineOf(database) == db::Engine::PostgreSQL) {
        const db::RowsDigest rows = db::digestRows(database, m_postgres, keys);
        stamp.m_digest = rows.digest;
        stamp.m_found = db::toId(rows.firstValue) > 0;
        return stamp;
    }
    // The parts' digests one after the other, read in one snapshot (the caller's transaction
    // when it holds one).
    db::Transaction snapshot(database);
    for (int i = 0; i < m_sqlite.size(); ++i) {
        const db::RowsDigest rows = db::digestRows(database, m_sqlite.at(i), {keys.at(i)});
        stamp.m_digest += rows.digest;
        if (i == 0)
            stamp.m_found = rows.rows > 0;
    }
    snapshot.commit();
    return stamp;
}

QString changedElsewhereText(const QString& document)
{
    return QStringLiteral("This %1 was changed at another workstation after you opened it. Close it and open it again "
                          "to see the changes.")
        .arg(document);
}

}  // namespace toolkit
