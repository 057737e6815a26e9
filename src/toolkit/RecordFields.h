#pragma once
// A record's fields described once: for each, the column of its table it is stored in, the
// member of the record that holds it and the control that shows it (kind, name, caption).
// The record's module keeps the description; from it come the window's form (field: the
// control, its caption, and a text box's typing limit, the column's width in the schema), the
// columns and values of the module's statements (columns, load, values) and the texts of the
// width check of a save (texts), which names each box by its column (EntryForm::labels). A
// part of a record that several records share (an address) is described once by itself and
// taken into each record's description.
#include "schema/Schema.h"
#include "toolkit/EntryForm.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace toolkit {

// What a write of one row came to.
enum class SaveResult {
    Inserted,
    Updated,
    Missing,  // the row of the ID no longer exists; nothing was written
};

// One column of a save and the value bound for it.
struct ColumnValue {
    QString column;
    QVariant value;
};

// Inserts the columns as a new row of the table when id is 0 (id is then set to the new row's
// ID), or updates them in the row with that ID. One statement. Throws db::DbError.
SaveResult writeRow(const QSqlDatabase& database, const QString& table, qint64& id, const QList<ColumnValue>& columns);

namespace detail {

// The description without its record's type: the fields in the order described.
class FieldTable {
public:
    QString table;
    std::vector<Field> fields;

    void setTable(const QString& name);
    Field field(const char* column) const;
    FieldTable savedWhenGiven() const;
    QStringList columns() const;
    int read(const QSqlQuery& row, void* record, int first) const;
    QList<ColumnValue> values(const void* record) const;
    QList<schema::FieldValue> texts(const void* record) const;

private:
    static QString storedText(const Field& field, const QVariant& value);
};

}  // namespace detail

template <class Record>
class RecordFields {
public:
    // One line of the description: a field (its column, its member, its control), or a part of
    // the record with the part's own description (an address and its fields).
    class Entry {
    public:
        template <class Value>
        Entry(const char* column, Value Record::*member, Field control)
        {
            control.shows(member).column(column);
            m_fields.push_back(std::move(control));
        }
        template <class Part>
        Entry(Part Record::*part, const RecordFields<Part>& described)
        {
            for (Field field : described.m_table.fields)
                m_fields.push_back(std::move(field.within(part)));
        }

    private:
        friend class RecordFields;
        std::vector<Field> m_fields;
    };

    // The fields of a part of a record: stored in the table of the record that takes them in.
    RecordFields(std::initializer_list<Entry> entries) : RecordFields(nullptr, entries) {}
    // The fields of a record stored in a row of the table, in the order of its statements.
    RecordFields(const char* table, std::initializer_list<Entry> entries)
    {
        for (const Entry& entry : entries)
            m_table.fields.insert(m_table.fields.end(), entry.m_fields.begin(), entry.m_fields.end());
        m_table.setTable(table ? QLatin1String(table) : QString());
    }

    const QString& table() const { return m_table.table; }

    // ---- The form ----
    // The field stored in that column, for the window's form, which may place it and add to
    // it. A text box stops typing at the column's width unless it types freely. A column the
    // description does not hold throws std::logic_error.
    Field field(const char* column) const { return m_table.field(column); }
    // The same, handed to the window's pointer when made.
    template <class Control>
    Field field(const char* column, Control*& control) const
    {
        return field(column).handTo(control);
    }
    // The same fields with every text written only when given (Field::savedWhenGiven).
    RecordFields savedWhenGiven() const { return RecordFields(m_table.savedWhenGiven()); }

    // ---- The statements ----
    // The columns, in the order described.
    QStringList columns() const { return m_table.columns(); }
    // Reads the columns into the record from the row's values, from that index on: a text NULL
    // as empty, an ID below 1 as 0 (none), a flag as whether it is not 0. Answers the index
    // after them.
    int read(const QSqlQuery& row, Record& record, int first = 0) const { return m_table.read(row, &record, first); }
    // The record of the row with that ID (id set), or nothing when there is no such row. The
    // columns described are read into it; further columns of the row, when named, are read by
    // readFurther, from the index after the described ones.
    using FurtherReader = std::function<void(const QSqlQuery& row, int first, Record& record)>;
    std::optional<Record> load(const QSqlDatabase& database, qint64 id, const QStringList& further = {},
                               const FurtherReader& readFurther = {}) const;
    // The columns a save writes, with their values: a text as stored (never NULL; without the
    // blanks around it where trimmed; left out when empty where saved only when given), an ID
    // of 0 or less as NULL, a flag as 1 or 0.
    QList<ColumnValue> values(const Record& record) const { return m_table.values(&record); }
    // Every text with its column, as a save would store it, for the width check.
    QList<schema::FieldValue> texts(const Record& record) const { return m_table.texts(&record); }

private:
    template <class>
    friend class RecordFields;
    explicit RecordFields(detail::FieldTable table) : m_table(std::move(table)) {}

    detail::FieldTable m_table;
};

namespace detail {
// The row of that ID, positioned on it, or nothing when there is no such row.
std::optional<QSqlQuery> selectRow(const QSqlDatabase& database, const FieldTable& fields, qint64 id, const QStringList& further);
}  // namespace detail

template <class Record>
std::optional<Record> RecordFields<Record>::load(const QSqlDatabase& database, qint64 id, const QStringList& further,
                                                 const FurtherReader& readFurther) const
{
    const std::optional<QSqlQuery> row = detail::selectRow(database, m_table, id, further);
    if (!row)
        return std::nullopt;
    Record record;
    record.id = id;
    const int next = read(*row, record);
    if (readFurther)
        readFurther(*row, next, record);
    return record;
}

}  // namespace toolkit
