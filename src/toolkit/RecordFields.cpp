/*
 * Moves values between records and table rows, driven by a list of field descriptions. On the way
 * in, each stored value passes through fromStored to the field's setter; on the way out, bound
 * decides what is written and writeRow builds the statement from the result. The column list and
 * the positional read walk the fields in the same order, and that shared order is all that ties a
 * value to its member.
 */
#include "toolkit/RecordFields.h"

#include "db/Database.h"

#include <stdexcept>

namespace toolkit {

SaveResult writeRow(const QSqlDatabase& database, const QString& table, qint64& id, const QList<ColumnValue>& columns,
                    const QString& key)
{
    // Both lists grow in the same pass, so the nth placeholder gets the value of the nth name.
    QStringList names;
    QVariantList values;
    for (const ColumnValue& c : columns) {
        names << c.column;
        values << c.value;
    }
    const QString stored = schema::sqlName(table);
    if (id == 0) {
        // Columns Name and City give "(Name, City) VALUES (?, ?)". Names go into the text of the
        // statement and only values are bound, so column names must come from the program, not
        // from user input.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(stored, names.join(QStringLiteral(", ")),
                                     QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        id = db::insertReturningId(database, sql, values, key);
        return SaveResult::Inserted;
    }
    // The join puts " = ?, " between names and the pattern adds the last " = ?": Name and City
    // give "SET Name = ?, City = ? WHERE ID = ?". The list must therefore hold at least one
    // column.
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(stored, names.join(QStringLiteral(" = ?, ")), key);
    // The key is appended last because its placeholder is the last in the statement.
    values << id;
    const QSqlQuery update = db::exec(database, sql, values);
    // Qt reports -1 when the count cannot be determined, and that also comes out as Missing.
    return update.numRowsAffected() < 1 ? SaveResult::Missing : SaveResult::Updated;
}

QList<ListEntry> readList(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    QList<ListEntry> entries;
    const QList<db::KeyedText> rows = db::readKeyedTexts(database, sql, params);
    entries.reserve(rows.size());
    // The statement gives the ID first, but ListEntry takes the text first.
    for (const db::KeyedText& row : rows)
        entries.append({row.text, row.key});
    return entries;
}

QStringList readTexts(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    QStringList texts;
    QSqlQuery rows = db::exec(database, sql, params);
    while (rows.next())
        texts.append(db::toText(rows.value(0)));
    return texts;
}

// ---- One field ----

const schema::Column* RecordField::schemaColumn() const
{
    const schema::Table* table = schema::findTable(m_table);
    return table ? table->column(m_column) : nullptr;
}

QString RecordField::storedText(const void* record) const
{
    const QString text = stored(Trimmed) ? get(record).toString().trimmed() : get(record).toString();
    // A null QString would be bound as NULL, so it is replaced by an empty text that is not null.
    return text.isNull() ? QStringLiteral("") : text;
}

QVariant RecordField::fromStored(const QVariant& stored) const
{
    switch (m_kind) {
    case FieldKind::Text:
        return db::toText(stored);
    case FieldKind::Id:
        return qMax<qint64>(0, db::toId(stored));
    case FieldKind::Flag:
        return db::toId(stored) != 0;
    case FieldKind::Number:
        // For an optional field the invalid QVariant makes the member's setter reset it, which
        // keeps "no number" apart from a stored 0.
        return stored.isNull() ? (m_optional ? QVariant() : QVariant(0.0)) : QVariant(db::toNumber(stored));
    case FieldKind::Whole:
        return stored.isNull() ? (m_optional ? QVariant() : QVariant(qint64(0))) : QVariant(db::toId(stored));
    case FieldKind::Day:
        return stored.isNull() && m_optional ? QVariant() : QVariant(db::toDate(stored));
    case FieldKind::Moment:
        return stored.isNull() && m_optional ? QVariant() : QVariant(db::toDateTime(stored));
    }
    return {};
}

std::optional<QVariant> RecordField::bound(const void* record, bool inserting) const
{
    // Two kinds of nothing are kept apart here: std::nullopt leaves the column out of the
    // statement, while a null QVariant writes NULL over what is stored.
    if (stored(Apart) || (stored(OnInsert) && !inserting))
        return std::nullopt;
    const QVariant value = get(record);
    switch (m_kind) {
    case FieldKind::Text: {
        const QString text = storedText(record);
        // Tested before EmptyAsNull, so a field with both rules leaves its column out when the
        // text is empty.
        if (text.isEmpty() && stored(WhenGiven))
            return std::nullopt;
        if (text.isEmpty() && stored(EmptyAsNull))
            return db::nullText();
        return text;
    }
    case FieldKind::Id:
        if (value.toLongLong() > 0)
            return value;
        if (stored(WhenGiven))
            return std::nullopt;
        return db::nullInt();
    case FieldKind::Flag:
        return value.toBool() ? 1 : 0;
    case FieldKind::Number:
    case FieldKind::Whole: {
        const bool whole = m_kind == FieldKind::Whole;
        // A member that is not optional always yields a valid value, so the rules below apply only
        // to an empty optional. A given 0 is written as 0.
        if (value.isValid())
            return value;
        if (stored(ZeroWhenAbsent))
            return whole ? QVariant(qint64(0)) : QVariant(0.0);
        if (stored(WhenGiven))
            return std::nullopt;
        return whole ? db::nullInt() : db::nullNumber();
    }
    case FieldKind::Day:
    case FieldKind::Moment: {
        // An optional that is empty and a plain member holding a null date must both count as not
        // given. The QVariant of the latter is itself valid, so the date inside it is tested.
        const bool given = m_kind == FieldKind::Day ? value.toDate().isValid() : value.toDateTime().isValid();
        if (given)
            return value;
        if (stored(WhenGiven))
            return std::nullopt;
        // The null keeps its type, so the column is bound as a day or a moment rather than as an
        // untyped value.
        return m_kind == FieldKind::Day ? QVariant(QMetaType::fromType<QDate>()) : QVariant(QMetaType::fromType<QDateTime>());
    }
    }
    return std::nullopt;
}

namespace detail {

// ---- The description ----

void FieldTable::setTable(const QString& name)
{
    // Runs again for each record that takes in a part, so the part's fields get that record's
    // table and are renumbered. After two fields of the record, a part's positions 0, 1, 2 become
    // 2, 3, 4.
    table = name;
    int position = 0;
    for (RecordField& field : fields) {
        field.m_table = name;
        field.m_position = position++;
    }
}

const RecordField& FieldTable::field(const QString& column) const
{
    for (const RecordField& field : fields)
        if (field.m_column == column)
            return field;
    throw std::logic_error("no field is stored in the column " + column.toStdString() + " of " + table.toStdString());
}

FieldTable FieldTable::prefixed(const QString& prefix) const
{
    // Works on a copy, since a part's description may be taken into several records under
    // different prefixes. Only the column name changes; the getters and setters still reach the
    // same members.
    FieldTable copy = *this;
    for (RecordField& field : copy.fields)
        field.m_column = prefix + field.m_column;
    return copy;
}

FieldTable FieldTable::savedWhenGiven() const
{
    FieldTable copy = *this;
    // bound gives a flag a value whether it is set or not, so the rule would have no effect on
    // one.
    for (RecordField& field : copy.fields)
        if (field.m_kind != FieldKind::Flag)
            field.m_storage |= WhenGiven;
    return copy;
}

QStringList FieldTable::columns(const QString& qualifier) const
{
    QStringList names;
    for (const RecordField& field : fields)
        names << qualifier + field.m_column;
    return names;
}

int FieldTable::read(const QSqlQuery& row, void* record, int first) const
{
    // With first = 2 and three fields, the values 2, 3 and 4 are read and 5 is answered, so
    // another description can go on from there in the same row.
    int i = first;
    for (const RecordField& field : fields)
        field.set(record, field.fromStored(row.value(i++)));
    return i;
}

void FieldTable::read(void* record, const std::function<QVariant(const QString&)>& stored) const
{
    // Values are found by column name here, so the order of the source does not matter.
    for (const RecordField& field : fields)
        field.set(record, field.fromStored(stored(field.m_column)));
}

QList<ColumnValue> FieldTable::values(const void* record, bool inserting) const
{
    QList<ColumnValue> columns;
    // Fields without a bound value drop out, so the list can be shorter than the description and
    // differ between an insert and an update.
    for (const RecordField& field : fields)
        if (const std::optional<QVariant> value = field.bound(record, inserting))
            columns.append({field.m_column, *value});
    return columns;
}

QList<schema::FieldValue> FieldTable::texts(const void* record) const
{
    QList<schema::FieldValue> texts;
    for (const RecordField& field : fields)
        if (field.m_kind == FieldKind::Text)
            texts.append({field.m_column, field.storedText(record)});
    return texts;
}

QList<schema::NumberValue> FieldTable::numbers(const void* record) const
{
    QList<schema::NumberValue> numbers;
    for (const RecordField& field : fields)
        if (field.isNumber())
            if (const QVariant value = field.get(record); value.isValid())
                numbers.append({field.m_column, value.toDouble()});
    return numbers;
}

std::optional<QSqlQuery> FieldTable::selectRow(const QSqlDatabase& database, qint64 id) const
{
    // The columns carry no qualifier and follow the order of the fields, so read can start at
    // index 0.
    QSqlQuery row = db::exec(database,
                             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                 .arg(columns({}).join(QStringLiteral(", ")), schema::sqlName(table), key),
                             {id});
    // This both tests for the row and moves onto it. The query is handed back already positioned,
    // so the caller reads its values without another next().
    if (!row.next())
        return std::nullopt;
    return row;
}

}  // namespace detail

}  // namespace toolkit
