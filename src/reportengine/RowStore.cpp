/*
 * Keeps the rows of a report in memory column by column, each column in a vector of its field's
 * type beside a vector of null marks. A row is written by beginRow, then set for the fields from
 * left to right, then endRow, which fills up what was not set. Texts of all columns share one
 * character buffer, m_chars, and a column holds only a packed number that says where its text
 * lies. The readers (value, number, same) go through isNull first and then index the typed vector
 * by row, so every vector of a column must grow by one entry per row.
 */
#include "reportengine/RowStore.h"

#include "db/Database.h"

#include <cstring>
#include <limits>

namespace reportengine {

namespace {

// A text cell is one 64-bit number: bit 0 tells the wide form, the next 23 bits the length in
// characters, and the 40 bits above them the byte offset into m_chars. The longest text is
// therefore 8388607 characters.
constexpr quint64 kLengthBits = 23;
constexpr quint64 kMostChars = (quint64(1) << kLengthBits) - 1;

// A whole number that must fit the field's declared size (2 bytes, else 4): one that does not
// is an error, never a wrapped value.
std::int32_t toWhole(const QVariant& v, int size, const QString& field, const QString& report)
{
    // The range is tested on the double, before anything is narrowed. With size 2 the values
    // -32768 to 32767 pass and 32768 throws; any other size gets the 4-byte limits.
    const double value = db::toNumber(v);
    const double limit = size == 2 ? 32767.0 : 2147483647.0;
    if (value > limit || value < -limit - 1.0)
        throw ReportError(QStringLiteral("The report %1 cannot show %2 in its field %3: the number does not fit a "
                                         "whole number of %4 bytes.")
                              .arg(report, v.toString(), field)
                              .arg(size == 2 ? 2 : 4));
    return std::int32_t(db::toId(v));
}

// Reads n characters as a decimal number, "07" giving 7. Any character other than 0 to 9 gives -1,
// which callers must test for; they pass at most 4 characters, so the int cannot overflow.
int digits(const QChar* s, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// "yyyy-MM-dd" at the start of a text, as SQLite hands stored days and times back: the day, or
// an invalid date when the text does not start so.
QDate leadingDay(const QString& s)
{
    // The size test comes first because the positions after it are read without further checks.
    const QChar* p = s.constData();
    if (s.size() < 10 || p[4] != u'-' || p[7] != u'-')
        return {};
    const int y = digits(p, 4), mo = digits(p + 5, 2), d = digits(p + 8, 2);
    // Digits alone do not make a day: "2024-02-30" gets this far and yields an invalid QDate, so
    // callers still have to ask isValid.
    return y >= 0 && mo >= 0 && d >= 0 ? QDate(y, mo, d) : QDate();
}

// A day read directly from "yyyy-MM-dd" and anything after it; any other text goes the database
// layer's general way.
QDate toDate(const QVariant& v)
{
    // "2024-05-01 13:00" gives 1 May here, whatever follows the tenth character.
    if (v.typeId() == QMetaType::QString) {
        const QDate day = leadingDay(v.toString());
        if (day.isValid())
            return day;
    }
    return db::toDate(v);
}

// A day and time read from text, kept as the day's number and the milliseconds into it; the
// QDateTime is made only when the value is asked for (making a local time costs more than
// reading it).
constexpr qint64 kDayMilliseconds = 86400000;
// Marks a time that is not held as a wall time. No parsed time can equal it, since four-digit
// years give only positive day numbers.
constexpr qint64 kNoWallTime = std::numeric_limits<qint64>::min();

// "yyyy-MM-dd hh:mm:ss" or "yyyy-MM-ddThh:mm:ss" (the form the program's own writes take) with
// optional ".zzz", or a day alone ("yyyy-MM-dd", its midnight), as SQLite hands stored times
// back, read directly; kNoWallTime for any other text, which goes the database layer's
// general way.
qint64 wallTime(const QString& s)
{
    const int n = int(s.size());
    const QChar* p = s.constData();
    if (n == 10) {
        const QDate day = leadingDay(s);
        return day.isValid() ? day.toJulianDay() * kDayMilliseconds : kNoWallTime;
    }
    // The length is settled before p[19] or any other fixed position is looked at. A time such as
    // 25:00:00 has the right shape but fails the QTime check below, and so ends as kNoWallTime.
    if ((n == 19 || (n == 23 && p[19] == u'.')) && p[4] == u'-' && p[7] == u'-' &&
        (p[10] == u' ' || p[10] == u'T') && p[13] == u':' && p[16] == u':') {
        const int y = digits(p, 4), mo = digits(p + 5, 2), d = digits(p + 8, 2);
        const int h = digits(p + 11, 2), mi = digits(p + 14, 2), sec = digits(p + 17, 2);
        const int ms = n == 23 ? digits(p + 20, 3) : 0;
        if (y >= 0 && mo >= 0 && d >= 0 && h >= 0 && mi >= 0 && sec >= 0 && ms >= 0) {
            const QDate date(y, mo, d);
            const QTime time(h, mi, sec, ms);
            // For 2000-01-01 00:00:01 the day number is 2451545, so the result is 2451545 *
            // 86400000 + 1000 = 211813488001000.
            if (date.isValid() && time.isValid())
                return date.toJulianDay() * kDayMilliseconds + time.msecsSinceStartOfDay();
        }
    }
    return kNoWallTime;
}

// Undoes wallTime: the quotient is the day, the remainder the milliseconds into it. Must not be
// given kNoWallTime; the values wallTime makes are positive, so the remainder is never negative.
QDateTime fromWallTime(qint64 wall)
{
    return QDateTime(QDate::fromJulianDay(wall / kDayMilliseconds), QTime::fromMSecsSinceStartOfDay(int(wall % kDayMilliseconds)));
}

}  // namespace

RowStore::RowStore(const QList<FieldDef>& fields)
{
    m_columns.resize(size_t(fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
        m_columns[size_t(i)].type = fields.at(i).type;
        m_columns[size_t(i)].size = fields.at(i).size;
        m_columns[size_t(i)].name = fields.at(i).name;
    }
}

void RowStore::reserve(int rows)
{
    // Only the vector that the column's type uses gets room; a DateTime column fills two in step.
    for (Column& c : m_columns) {
        c.null.reserve(size_t(rows));
        switch (c.type) {
        case FieldType::Number: c.numbers.reserve(size_t(rows)); break;
        case FieldType::Int32: c.wholes.reserve(size_t(rows)); break;
        case FieldType::Boolean: c.flags.reserve(size_t(rows)); break;
        case FieldType::Date: c.days.reserve(size_t(rows)); break;
        case FieldType::DateTime:
            c.times.reserve(size_t(rows));
            c.wallTimes.reserve(size_t(rows));
            break;
        case FieldType::String: c.texts.reserve(size_t(rows)); break;
        case FieldType::Blob: c.blobs.reserve(size_t(rows)); break;
        }
    }
}

void RowStore::beginRow()
{
    m_filled = 0;
}

// A null still takes a placeholder in the typed vector. Without it, later rows of this column
// would be read from the wrong index.
void RowStore::appendEmpty(Column& c)
{
    c.null.push_back(true);
    switch (c.type) {
    case FieldType::Number: c.numbers.push_back(0.0); break;
    case FieldType::Int32: c.wholes.push_back(0); break;
    case FieldType::Boolean: c.flags.push_back(0); break;
    case FieldType::Date: c.days.push_back(0); break;
    case FieldType::DateTime:
        c.times.emplace_back();
        c.wallTimes.push_back(kNoWallTime);
        break;
    case FieldType::String: c.texts.push_back(0); break;
    case FieldType::Blob: c.blobs.emplace_back(); break;
    }
}

void RowStore::appendText(Column& c, const QString& text)
{
    const qsizetype n = text.size();
    if (quint64(n) > kMostChars)
        throw ReportError(QStringLiteral("A text of %1 characters is too long for a report.").arg(n));
    const QChar* p = text.constData();
    bool wide = false;
    // One character above 0xff makes the whole text wide, at two bytes a character; otherwise each
    // character is stored as one Latin-1 byte.
    for (qsizetype i = 0; i < n && !wide; ++i)
        wide = p[i].unicode() > 0xff;
    // Taken before the buffer grows, so it is where this text will start. It counts bytes, not
    // characters.
    const quint64 offset = m_chars.size();
    if (wide) {
        m_chars.resize(m_chars.size() + size_t(n) * 2);
        std::memcpy(m_chars.data() + offset, p, size_t(n) * 2);
    } else {
        m_chars.resize(m_chars.size() + size_t(n));
        char* out = m_chars.data() + offset;
        for (qsizetype i = 0; i < n; ++i)
            out[i] = char(p[i].unicode());
    }
    // "Abc" stored at offset 10 becomes 10 << 24 | 3 << 1 | 0 = 167772166.
    c.texts.push_back(offset << (kLengthBits + 1) | quint64(n) << 1 | (wide ? 1 : 0));
}

void RowStore::set(int field, const QVariant& v, const QString& report)
{
    // Fields must arrive in order without gaps, because endRow takes m_filled as the first field
    // still to be filled.
    Q_ASSERT(field == m_filled);
    Column& c = m_columns[size_t(field)];
    ++m_filled;
    if (v.isNull()) {
        appendEmpty(c);
        return;
    }
    c.null.push_back(false);
    switch (c.type) {
    case FieldType::Number: c.numbers.push_back(db::toNumber(v)); break;
    case FieldType::Int32: c.wholes.push_back(toWhole(v, c.size, c.name, report)); break;
    case FieldType::Boolean: c.flags.push_back(db::toNumber(v) != 0.0 ? 1 : 0); break;
    case FieldType::Date: c.days.push_back(toDate(v).toJulianDay()); break;
    case FieldType::DateTime: {
        // Both vectors get an entry, but only one carries the time: text in the known form goes to
        // wallTimes with an empty QDateTime beside it, anything else is converted into times.
        const qint64 wall = v.typeId() == QMetaType::QString ? wallTime(v.toString()) : kNoWallTime;
        c.wallTimes.push_back(wall);
        c.times.push_back(wall == kNoWallTime ? db::toDateTime(v) : QDateTime());
        break;
    }
    case FieldType::String: appendText(c, v.toString()); break;
    case FieldType::Blob: c.blobs.push_back(v.toByteArray()); break;
    }
}

void RowStore::endRow()
{
    // With 5 columns and 3 of them set, fields 3 and 4 become null here. The row counts for the
    // readers only after m_rows goes up.
    while (m_filled < int(m_columns.size()))
        appendEmpty(m_columns[size_t(m_filled++)]);
    ++m_rows;
}

bool RowStore::isNull(int row, int field) const
{
    // A row or field out of range counts as null, which is what lets value and number index the
    // vectors without checks of their own.
    if (row < 0 || row >= m_rows || field < 0 || field >= int(m_columns.size()))
        return true;
    return m_columns[size_t(field)].null[size_t(row)];
}

QString RowStore::text(const Column& c, int row) const
{
    // Takes apart the number packed by appendText. The length is in characters, so it serves both
    // forms unchanged.
    const quint64 cell = c.texts[size_t(row)];
    const qsizetype n = qsizetype((cell >> 1) & kMostChars);
    const char* p = m_chars.data() + (cell >> (kLengthBits + 1));
    if (cell & 1)
        return QString(reinterpret_cast<const QChar*>(p), n);
    return QString::fromLatin1(p, n);
}

QDateTime RowStore::dateTime(const Column& c, int row) const
{
    const qint64 wall = c.wallTimes[size_t(row)];
    return wall == kNoWallTime ? c.times[size_t(row)] : fromWallTime(wall);
}

QVariant RowStore::value(int row, int field) const
{
    if (isNull(row, field))
        return {};
    const Column& c = m_columns[size_t(field)];
    const size_t r = size_t(row);
    switch (c.type) {
    case FieldType::Number: return c.numbers[r];
    case FieldType::Int32: return int(c.wholes[r]);
    case FieldType::Boolean: return c.flags[r] != 0;
    case FieldType::Date: return QDate::fromJulianDay(c.days[r]);
    case FieldType::DateTime: return dateTime(c, row);
    case FieldType::String: return text(c, row);
    case FieldType::Blob: return c.blobs[r];
    }
    return {};
}

double RowStore::number(int row, int field) const
{
    // Null counts as 0.0, so a caller that must tell it from a real zero has to ask isNull.
    if (isNull(row, field))
        return 0.0;
    const Column& c = m_columns[size_t(field)];
    switch (c.type) {
    case FieldType::Number: return c.numbers[size_t(row)];
    case FieldType::Int32: return c.wholes[size_t(row)];
    case FieldType::Boolean: return c.flags[size_t(row)] ? 1.0 : 0.0;
    // The other types go through QVariant: the text "12.5" gives 12.5, and a text that is no
    // number gives 0.
    default: return value(row, field).toDouble();
    }
}

bool RowStore::same(int field, int a, int b) const
{
    // Two nulls are the same, and a null differs from every value, including 0 and the empty text.
    const bool na = isNull(a, field), nb = isNull(b, field);
    if (na || nb)
        return na == nb;
    const Column& c = m_columns[size_t(field)];
    switch (c.type) {
    case FieldType::Number: return c.numbers[size_t(a)] == c.numbers[size_t(b)];
    case FieldType::Int32: return c.wholes[size_t(a)] == c.wholes[size_t(b)];
    case FieldType::Boolean: return c.flags[size_t(a)] == c.flags[size_t(b)];
    case FieldType::Date: return c.days[size_t(a)] == c.days[size_t(b)];
    case FieldType::DateTime: {
        const qint64 wall = c.wallTimes[size_t(a)];
        // Equal wall times settle it without making a QDateTime. All other pairs are compared as
        // QDateTime, which also covers a time read from text against one that was converted.
        return (wall != kNoWallTime && wall == c.wallTimes[size_t(b)]) || dateTime(c, a) == dateTime(c, b);
    }
    case FieldType::Blob: return c.blobs[size_t(a)] == c.blobs[size_t(b)];
    case FieldType::String: {
        const quint64 x = c.texts[size_t(a)], y = c.texts[size_t(b)];
        // The mask covers the low 24 bits, length and wide flag together. Different flags already
        // prove different texts, since a text is wide exactly when it has a character above 0xff.
        const quint64 lengthAndWide = (quint64(1) << (kLengthBits + 1)) - 1;
        if ((x & lengthAndWide) != (y & lengthAndWide))
            return false;
        // Bytes, not characters: 3 wide characters compare 6 bytes. The offsets are left out of
        // the comparison because equal texts are stored once per row.
        const size_t bytes = size_t((x >> 1) & kMostChars) * ((x & 1) ? 2 : 1);
        return std::memcmp(m_chars.data() + (x >> (kLengthBits + 1)), m_chars.data() + (y >> (kLengthBits + 1)), bytes) == 0;
    }
    }
    return false;
}

}  // namespace reportengine
