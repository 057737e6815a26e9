#pragma once
// A record's fields described once, without any control: for each, the column of its table it
// is stored in, the member of the record that holds it, its kind (from the member's type) and
// how a save stores it. The record's module keeps the description; from it come the module's
// statements (columns, load, read, values, write) and the values of a save's width and range
// checks (texts, numbers), each number against what its schema column takes. A part that
// several records share (an address) is described once by itself and taken into each record's
// description, under a prefix of its columns where it is stored so (a customer's Ship columns,
// a document's BillTo and ShipTo). The controls that show the fields are described beside the
// windows (EntryForm.h), which attach them to the fields by column; nothing here knows a widget.
// Also here: the lists of records a module reads for its windows (ListEntry, readList).
#include "schema/Schema.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <typeindex>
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
// key, the column named key), or updates them in the row with that key. One statement. Throws
// db::DbError.
SaveResult writeRow(const QSqlDatabase& database, const QString& table, qint64& id, const QList<ColumnValue>& columns,
                    const QString& key = QStringLiteral("ID"));

// One entry of a list of records: the text shown and the record's ID in the hidden twin.
struct ListEntry {
    QString text;
    qint64 id = 0;
};

// Runs a statement whose first column is the ID and whose second is the text, in its order.
QList<ListEntry> readList(const QSqlDatabase& database, const QString& sql, const QVariantList& params = {});
// The first column of every row of a statement, as text, in its order.
QStringList readTexts(const QSqlDatabase& database, const QString& sql, const QVariantList& params = {});

// How a save stores a field beyond what its kind says; combined with |.
enum Storage : unsigned {
    AsGiven = 0,
    // A text stored, and checked, without the blanks around it.
    Trimmed = 1u << 0,
    // Written only when it holds something (a text that is not empty, a value that is given):
    // emptying its box never erases what is stored, and a new row keeps NULL there.
    WhenGiven = 1u << 1,
    // An empty text stored as NULL.
    EmptyAsNull = 1u << 2,
    // A number not given stored as 0.
    ZeroWhenAbsent = 1u << 3,
    // Written with a new row only, never changed after (when and by whom the row was entered).
    OnInsert = 1u << 4,
    // Read and checked with the others, but written by a statement of the module's own.
    Apart = 1u << 5,
};

// What a field's member holds, by its type: a text (QString), an ID (qint64; 0 or less is
// none, stored as NULL), a flag (bool), a number (double) or a whole number (int) that its
// schema column's kind and declared range limit, a day (QDate) or a moment (QDateTime). A
// number, a whole number, a day or a moment held in a std::optional is an optional value:
// NULL reads as nothing and nothing is stored as NULL; otherwise NULL reads as 0 (none, empty).
enum class FieldKind { Text, Id, Flag, Number, Whole, Day, Moment };

namespace detail {

// The kind of a member's type.
template <class T>
constexpr FieldKind kindOf()
{
    if constexpr (std::is_same_v<T, QString>)
        return FieldKind::Text;
    else if constexpr (std::is_same_v<T, qint64>)
        return FieldKind::Id;
    else if constexpr (std::is_same_v<T, bool>)
        return FieldKind::Flag;
    else if constexpr (std::is_same_v<T, double>)
        return FieldKind::Number;
    else if constexpr (std::is_same_v<T, int>)
        return FieldKind::Whole;
    else if constexpr (std::is_same_v<T, QDate>)
        return FieldKind::Day;
    else {
        static_assert(std::is_same_v<T, QDateTime>, "a field holds a text, an ID, a flag, a number, a day or a moment");
        return FieldKind::Moment;
    }
}

template <class T>
struct Member {
    static constexpr FieldKind kind = kindOf<T>();
    static constexpr bool optional = false;
    // A whole number travels as a qint64, every other value as itself.
    static QVariant get(const T& value)
    {
        if constexpr (std::is_same_v<T, int>)
            return QVariant(qint64(value));
        else
            return QVariant::fromValue(value);
    }
    static void set(T& member, const QVariant& value)
    {
        if constexpr (std::is_same_v<T, int>)
            member = int(value.toLongLong());
        else
            member = value.value<T>();
    }
};
template <class T>
struct Member<std::optional<T>> {
    static constexpr FieldKind kind = kindOf<T>();
    static_assert(kind != FieldKind::Text && kind != FieldKind::Id && kind != FieldKind::Flag,
                  "a text, an ID or a flag has its own none");
    static constexpr bool optional = true;
    // Nothing travels as an invalid QVariant.
    static QVariant get(const std::optional<T>& value) { return value ? Member<T>::get(*value) : QVariant(); }
    static void set(std::optional<T>& member, const QVariant& value)
    {
        if (!value.isValid()) {
            member.reset();
            return;
        }
        T given {};
        Member<T>::set(given, value);
        member = given;
    }
};

class FieldTable;

}  // namespace detail

// One field of a record: its column, its kind, how a save stores it, and its member, reached
// through the record that holds it (a part's member through the record that takes the part in).
class RecordField {
public:
    template <class Record, class Value>
    RecordField(const char* column, Value Record::*member, unsigned storage = AsGiven)
        : m_column(QString::fromLatin1(column)),
          m_kind(detail::Member<Value>::kind),
          m_optional(detail::Member<Value>::optional),
          m_storage(storage),
          m_record(typeid(Record)),
          m_get([member](const void* r) { return detail::Member<Value>::get(static_cast<const Record*>(r)->*member); }),
          m_set([member](void* r, const QVariant& v) { detail::Member<Value>::set(static_cast<Record*>(r)->*member, v); })
    {
    }

    // Its column, after the prefix of the part it belongs to, and the table of the record.
    const QString& column() const { return m_column; }
    const QString& table() const { return m_table; }
    FieldKind kind() const { return m_kind; }
    bool optional() const { return m_optional; }
    bool isNumber() const { return m_kind == FieldKind::Number || m_kind == FieldKind::Whole; }
    bool stored(Storage rule) const { return (m_storage & rule) != 0; }
    // Its place among the fields of the record, in the order described.
    int position() const { return m_position; }
    // The column as the schema declares it (kind, width, range); nullptr when unknown.
    const schema::Column* schemaColumn() const;

    // The member's value in a record of the type described: a QString, a qint64 (an ID, a whole
    // number), a bool, a double, a QDate or a QDateTime; an optional value not given as an
    // invalid QVariant. set takes the same (an invalid one: nothing, or the kind's zero).
    std::type_index recordType() const { return m_record; }
    QVariant get(const void* record) const { return m_get(record); }
    void set(void* record, const QVariant& value) const { m_set(record, value); }

    // A text as a save stores and checks it: without the blanks around it where trimmed, never
    // NULL.
    QString storedText(const void* record) const;
    // A value read from the database as the member takes it: a NULL text as empty, an ID below
    // 1 as 0, a flag as whether it is not 0, a NULL number as nothing (optional) or 0.
    QVariant fromStored(const QVariant& stored) const;
    // What a save binds for the field, or nothing when the save leaves its column out (written
    // apart, on a new row only, or only when given).
    std::optional<QVariant> bound(const void* record, bool inserting) const;

private:
    friend class detail::FieldTable;
    friend class EntryForm;
    template <class>
    friend class RecordFields;

    // The field of a part, reached through the record that holds the part.
    template <class Record, class Part>
    RecordField within(Part Record::*part) const
    {
        Q_ASSERT(m_record == typeid(Part));
        RecordField outer = *this;
        outer.m_record = typeid(Record);
        outer.m_get = [get = m_get, part](const void* r) { return get(&(static_cast<const Record*>(r)->*part)); };
        outer.m_set = [set = m_set, part](void* r, const QVariant& v) { set(&(static_cast<Record*>(r)->*part), v); };
        return outer;
    }

    QString m_column;
    QString m_table;
    FieldKind m_kind;
    bool m_optional;
    unsigned m_storage;
    int m_position = -1;
    std::type_index m_record;
    std::function<QVariant(const void*)> m_get;
    std::function<void(void*, const QVariant&)> m_set;
};

namespace detail {

// The description without its record's type: the fields in the order described.
class FieldTable {
public:
    QString table;
    QString key = QStringLiteral("ID");
    std::vector<RecordField> fields;

    void setTable(const QString& name);
    const RecordField& field(const QString& column) const;
    FieldTable prefixed(const QString& prefix) const;
    FieldTable savedWhenGiven() const;
    QStringList columns(const QString& qualifier) const;
    int read(const QSqlQuery& row, void* record, int first) const;
    void read(void* record, const std::function<QVariant(const QString&)>& stored) const;
    QList<ColumnValue> values(const void* record, bool inserting) const;
    QList<schema::FieldValue> texts(const void* record) const;
    QList<schema::NumberValue> numbers(const void* record) const;
    std::optional<QSqlQuery> selectRow(const QSqlDatabase& database, qint64 id) const;
};

}  // namespace detail

template <class Record>
class RecordFields {
public:
    // One line of the description: a field (its column, its member, how a save stores it), or a
    // part of the record with the part's own description (an address and its fields).
    class Entry {
    public:
        template <class Value>
        Entry(const char* column, Value Record::*member, unsigned storage = AsGiven)
            : m_fields {RecordField(column, member, storage)}
        {
        }
        template <class Part>
        Entry(Part Record::*part, const RecordFields<Part>& described)
        {
            for (const RecordField& field : described.fields())
                m_fields.push_back(field.within(part));
        }

    private:
        friend class RecordFields;
        std::vector<RecordField> m_fields;
    };

    // The fields of a part of a record: stored in the table of the record that takes them in.
    RecordFields(std::initializer_list<Entry> entries) : RecordFields(nullptr, entries) {}
    // The fields of a record stored in a row of the table, in the order of its statements.
    RecordFields(const char* table, std::initializer_list<Entry> entries)
    {
        for (const Entry& entry : entries)
            m_table.fields.insert(m_table.fields.end(), entry.m_fields.begin(), entry.m_fields.end());
        m_table.setTable(table ? QString::fromLatin1(table) : QString());
    }

    // The same fields in a table whose rows are keyed by another column than ID.
    RecordFields keyedBy(const char* key) const
    {
        RecordFields keyed = *this;
        keyed.m_table.key = QString::fromLatin1(key);
        return keyed;
    }
    // The same fields stored under a prefix of their columns: "Ship" stores Address1 in
    // ShipAddress1, "BillTo" the name line of a document in BillTo.
    RecordFields prefixed(const QString& prefix) const { return RecordFields(m_table.prefixed(prefix)); }
    // The same fields each written only when given (Storage WhenGiven; a flag is always given).
    RecordFields savedWhenGiven() const { return RecordFields(m_table.savedWhenGiven()); }

    const QString& table() const { return m_table.table; }
    const QString& key() const { return m_table.key; }
    const std::vector<RecordField>& fields() const { return m_table.fields; }
    // The field stored in that column; a column the description does not hold throws
    // std::logic_error.
    const RecordField& field(const char* column) const { return m_table.field(QString::fromLatin1(column)); }

    // ---- The statements ----
    // The columns, in the order described; each after the qualifier ("s.") when one is given.
    QStringList columns(const QString& qualifier = {}) const { return m_table.columns(qualifier); }
    // Reads the columns into the record from the row's values, from that index on, each as its
    // kind reads a stored value (RecordField::fromStored). Answers the index after them.
    int read(const QSqlQuery& row, Record& record, int first = 0) const { return m_table.read(row, &record, first); }
    // The same from values found by column.
    void read(Record& record, const std::function<QVariant(const QString& column)>& stored) const
    {
        m_table.read(&record, stored);
    }
    // The record of the row with that key (record.id set), or nothing when there is no such row.
    std::optional<Record> load(const QSqlDatabase& database, qint64 id) const
    {
        const std::optional<QSqlQuery> row = m_table.selectRow(database, id);
        if (!row)
            return std::nullopt;
        Record record;
        record.id = id;
        read(*row, record);
        return record;
    }
    // The columns a save writes, with their values: a text as stored (never NULL; without the
    // blanks around it where trimmed; NULL where empty is; left out when empty where written
    // only when given), an ID of 0 or less as NULL, a flag as 1 or 0, a number, a day or a
    // moment not given as NULL (a number as 0 where so described); the fields written on a new
    // row only when inserting, and none written apart.
    QList<ColumnValue> values(const Record& record, bool inserting = false) const { return m_table.values(&record, inserting); }
    // Writes the record's row from those values: a new row when id is 0 (id then set to its
    // key), otherwise the row of that key (SaveResult::Missing when it is gone).
    SaveResult write(const QSqlDatabase& database, const Record& record, qint64& id) const
    {
        return writeRow(database, m_table.table, id, values(record, id == 0), m_table.key);
    }

    // ---- The checks of a save ----
    // Every text with its column, as a save would store it, for the width check.
    QList<schema::FieldValue> texts(const Record& record) const { return m_table.texts(&record); }
    // Every number given with its column, for the range check against the schema.
    QList<schema::NumberValue> numbers(const Record& record) const { return m_table.numbers(&record); }

private:
    template <class>
    friend class RecordFields;
    explicit RecordFields(detail::FieldTable table) : m_table(std::move(table)) {}

    detail::FieldTable m_table;
};

// When and by whom a row was entered (the columns EnteredDate and EnteredBy): written with the
// new row, never changed after. The moment is a QDateTime, or a QDate where the column holds days.
template <class Moment>
struct Entered {
    Moment date {};
    QString by;
};
template <class Moment>
const RecordFields<Entered<Moment>>& enteredFields()
{
    static const RecordFields<Entered<Moment>> fields({
        {"EnteredDate", &Entered<Moment>::date, OnInsert},
        {"EnteredBy", &Entered<Moment>::by, OnInsert},
    });
    return fields;
}

}  // namespace toolkit
