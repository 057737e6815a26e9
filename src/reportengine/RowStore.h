#pragma once
// The rows of a report, held column by column in the field's own type: numbers as doubles,
// whole numbers as ints, flags as bytes, dates as day numbers, texts packed one after the
// other (one byte a character where the text allows it). A value is turned into a QVariant
// only when something asks for it, so a report of many rows costs little more than its data.
#include "reportengine/ReportDefinition.h"

#include <QDateTime>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace reportengine {

class RowStore {
public:
    RowStore() = default;
    // Columns typed as the fields; a row may carry fewer values than fields (the rest empty).
    explicit RowStore(const QList<FieldDef>& fields);

    int rowCount() const { return m_rows; }
    int fieldCount() const { return int(m_columns.size()); }
    FieldType type(int field) const { return m_columns[size_t(field)].type; }

    void reserve(int rows);
    // Adds a row: value i goes into field i, converted to the field's type (throws
    // ReportError for a whole number that does not fit its field); fields without a value
    // stay empty. report names the report in messages.
    void beginRow();
    void set(int field, const QVariant& value, const QString& report);
    void endRow();

    bool isNull(int row, int field) const;
    // The value as the field's type holds it: double, int, bool, QDate, QDateTime, QString or
    // QByteArray; an invalid QVariant where it is empty.
    QVariant value(int row, int field) const;
    // A number field's value without building a variant (0 where empty).
    double number(int row, int field) const;
    // Do two rows hold the same value in the field (two empty values are the same)?
    bool same(int field, int a, int b) const;

private:
    struct Column {
        FieldType type = FieldType::String;
        int size = 0;
        QString name;
        std::vector<bool> null;
        std::vector<double> numbers;       // Number
        std::vector<std::int32_t> wholes;  // Int32
        std::vector<std::uint8_t> flags;   // Boolean
        std::vector<qint64> days;          // Date (Julian day; invalid dates as QDate's own)
        std::vector<QDateTime> times;      // DateTime, where wallTimes holds none
        std::vector<qint64> wallTimes;     // DateTime read from text: day number and milliseconds
        std::vector<quint64> texts;        // String: offset << 24 | length << 1 | wide
        std::vector<QByteArray> blobs;     // Blob
    };

    void appendEmpty(Column& c);
    void appendText(Column& c, const QString& text);
    QString text(const Column& c, int row) const;
    QDateTime dateTime(const Column& c, int row) const;

    std::vector<Column> m_columns;
    std::vector<char> m_chars;  // every text, one after the other
    int m_rows = 0;
    int m_filled = 0;  // fields given a value in the row being added
};

}  // namespace reportengine
