#include "toolkit/RecordFields.h"

#include "db/Database.h"

#include <stdexcept>

namespace toolkit {

SaveResult writeRow(const QSqlDatabase& database, const QString& table, qint64& id, const QList<ColumnValue>& columns)
{
    QStringList names;
    QVariantList values;
    for (const ColumnValue& c : columns) {
        names << c.column;
        values << c.value;
    }
    const QString stored = schema::sqlName(table);
    if (id == 0) {
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(stored, names.join(QStringLiteral(", ")),
                                     QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        id = db::insertReturningId(database, sql, values);
        return SaveResult::Inserted;
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(stored, names.join(QStringLiteral(" = ?, ")));
    values << id;
    const QSqlQuery update = db::exec(database, sql, values);
    return update.numRowsAffected() < 1 ? SaveResult::Missing : SaveResult::Updated;
}

namespace detail {

// A text as a save stores it: never NULL, and without the blanks around it where so described.
QString FieldTable::storedText(const Field& field, const QVariant& value)
{
    const QString text = field.m_trimmed ? value.toString().trimmed() : value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

void FieldTable::setTable(const QString& name)
{
    table = name;
    for (Field& field : fields)
        field.m_table = name;
}

Field FieldTable::field(const char* column) const
{
    for (const Field& field : fields)
        if (field.m_column == QLatin1String(column))
            return field;
    throw std::logic_error("no field is stored in the column " + std::string(column) + " of " + table.toStdString());
}

FieldTable FieldTable::savedWhenGiven() const
{
    FieldTable copy = *this;
    for (Field& field : copy.fields)
        if (field.m_binding.value == Field::Value::Text)
            field.m_savedWhenGiven = true;
    return copy;
}

QStringList FieldTable::columns() const
{
    QStringList names;
    for (const Field& field : fields)
        names << field.m_column;
    return names;
}

int FieldTable::read(const QSqlQuery& row, void* record, int first) const
{
    int i = first;
    for (const Field& field : fields) {
        const QVariant value = row.value(i++);
        switch (field.m_binding.value) {
        case Field::Value::Text:
            field.m_binding.set(record, db::toText(value));
            break;
        case Field::Value::Id:
            field.m_binding.set(record, qMax<qint64>(0, db::toId(value)));
            break;
        case Field::Value::Flag:
            field.m_binding.set(record, db::toId(value) != 0);
            break;
        }
    }
    return i;
}

QList<ColumnValue> FieldTable::values(const void* record) const
{
    QList<ColumnValue> columns;
    for (const Field& field : fields) {
        const QVariant value = field.m_binding.get(record);
        switch (field.m_binding.value) {
        case Field::Value::Text: {
            const QString text = storedText(field, value);
            if (!field.m_savedWhenGiven || !text.isEmpty())
                columns.append({field.m_column, text});
            break;
        }
        case Field::Value::Id:
            columns.append({field.m_column, value.toLongLong() > 0 ? value : db::nullInt()});
            break;
        case Field::Value::Flag:
            columns.append({field.m_column, value.toBool() ? 1 : 0});
            break;
        }
    }
    return columns;
}

QList<schema::FieldValue> FieldTable::texts(const void* record) const
{
    QList<schema::FieldValue> texts;
    for (const Field& field : fields)
        if (field.m_binding.value == Field::Value::Text)
            texts.append({field.m_column, storedText(field, field.m_binding.get(record))});
    return texts;
}

std::optional<QSqlQuery> selectRow(const QSqlDatabase& database, const FieldTable& fields, qint64 id, const QStringList& further)
{
    QSqlQuery row = db::exec(database, QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                                           .arg((fields.columns() + further).join(QStringLiteral(", ")), schema::sqlName(fields.table)),
                             {id});
    if (!row.next())
        return std::nullopt;
    return row;
}

}  // namespace detail

}  // namespace toolkit
