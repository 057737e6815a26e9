/*
 * Reads numbers and dates from text, rounds numbers, and writes values as text, plainly or through
 * format strings such as "#,##0.00". Rounding and numeric formats work on a Decimal, a number held
 * as its written digits: a double is cut to 15 significant digits first, and halves are then
 * judged on those digits rather than on its binary value. A numeric format is split into sections,
 * parsed into tokens and kept in a cache of the calling thread; formatDecimal picks the section
 * and applySection writes it. TextFormat settles once whether a format is for dates, a digit mask
 * or numbers, and then serves many texts. Text that a format can't read is shown unchanged.
 */
#include "text/Numbers.h"

#include "db/Database.h"

#include <algorithm>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <charconv>
#include <cmath>

namespace text {

namespace {

// ---- A number as decimal digits ----

// A decimal number written out: sign, the digits before the point (no leading zeros, empty
// for 0) and the digits after it (no trailing zeros). Made from a double at 15 significant
// digits, so that 3 x 1.115 is 3.345 and rounding sees the number the user sees.
struct Decimal {
    bool negative = false;
    std::string whole;
    std::string frac;
    bool isZero() const { return whole.empty() && frac.empty(); }
};

// Restores the form the rest relies on: "007" becomes "7", "500" after the point becomes "5", and
// a zero has both parts empty and no sign. roundDecimal takes a digit beyond the first dropped one
// as proof of a non-zero rest, which holds only without trailing zeros.
void normalise(Decimal& d)
{
    const size_t lead = d.whole.find_first_not_of('0');
    d.whole.erase(0, lead == std::string::npos ? d.whole.size() : lead);
    const size_t last = d.frac.find_last_not_of('0');
    d.frac.resize(last == std::string::npos ? 0 : last + 1);
    if (d.isZero())
        d.negative = false;
}

// Writes the value in scientific form with one digit before the point and 14 after it, then places
// the point by the exponent. 1234.5 gives "1.23450000000000e+03", so point is 4 and the parts are
// "1234" and "5". Infinity and not-a-number come out as 0, so a caller that must tell them apart
// has to test first, as toWhole16 does.
Decimal toDecimal(double value)
{
    Decimal d;
    if (!std::isfinite(value) || value == 0.0)
        return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));  // d.ddddddddddddddde+xx
    const size_t e = text.find('e');
    std::string digits;
    digits.reserve(16);
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    int exponent = 0;
    // std::from_chars does not accept a leading "+", so it is stepped over; a "-" is left for it
    // to read.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    const int point = exponent + 1;  // digits before the decimal point
    const int count = static_cast<int>(digits.size());
    // The number is below 1 and needs zeros after the point: 0.05 has exponent -2, point -1, and
    // so one "0" before its digits, giving "05".
    if (point <= 0) {
        d.frac = std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= count) {
        // The digits end before the point does, so zeros fill the gap: 1e20 has point 21 and 15
        // digits, and gets six more zeros.
        d.whole = digits + std::string(static_cast<size_t>(point - count), '0');
    } else {
        d.whole = digits.substr(0, static_cast<size_t>(point));
        d.frac = digits.substr(static_cast<size_t>(point));
    }
    d.negative = value < 0;
    normalise(d);
    return d;
}

std::string plainDigits(const Decimal& d)
{
    if (d.isZero())
        return "0";
    std::string s = d.negative ? "-" : "";
    s += d.whole.empty() ? std::string("0") : d.whole;
    if (!d.frac.empty())
        s += '.' + d.frac;
    return s;
}

// Reads a number written in plain ASCII ("-12.5", "1e3"); nothing for anything else.
std::optional<double> parseAscii(const std::string& number)
{
    double value = 0;
    // std::from_chars rejects a leading "+", though the readers may pass one on.
    const char* first = number.data();
    if (!number.empty() && number.front() == '+')
        ++first;
    const auto res = std::from_chars(first, number.data() + number.size(), value);
    // The whole text must have been used up; "inf" and "nan", which std::from_chars does read, are
    // refused by the last test.
    if (res.ec != std::errc() || res.ptr != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double decimalToDouble(const Decimal& d)
{
    return parseAscii(plainDigits(d)).value_or(0.0);
}

enum class Halves { ToEven, AwayFromZero };

// Rounds on the digits, looking at the first one dropped. 2.5 to 0 decimals gives 2 with ToEven
// and 3 with AwayFromZero; 2.51 gives 3 with both, as it is more than a half. The sign plays no
// part, so -2.5 goes to -3 with AwayFromZero. Negative decimals count as 0.
Decimal roundDecimal(Decimal d, int decimals, Halves halves)
{
    const size_t places = static_cast<size_t>(std::max(decimals, 0));
    if (d.frac.size() <= places)
        return d;
    const char first = d.frac[places];
    const bool restNonZero = d.frac.size() > places + 1;  // no trailing zeros are kept
    std::string kept = d.whole + d.frac.substr(0, places);
    // With nothing kept, as when 0.5 is rounded to a whole number, the last kept digit counts as
    // an even 0, so ToEven gives 0.
    const int lastKept = kept.empty() ? 0 : kept.back() - '0';
    const bool up = first > '5' || (first == '5' && (restNonZero || halves == Halves::AwayFromZero || lastKept % 2 == 1));
    if (up) {
        // Carries through the nines from the right. 0.995 to 2 decimals keeps "99", which turns to
        // "00" and then gets a "1" in front: "100".
        size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    // The places after the point are counted from the right, so a carry that made the text longer
    // lands in the whole part: "100" with 2 places is "1" and "00".
    const size_t wholeLen = kept.size() - places;
    d.whole = kept.substr(0, wholeLen);
    d.frac = kept.substr(wholeLen);
    normalise(d);
    return d;
}

// Multiplies by 10^places without touching the digits.
Decimal shiftPoint(Decimal d, int places)
{
    // Each step moves one digit over the point, or adds a 0 when none is left: 0.125 by 2 places
    // is 12.5, and 3 is 300.
    for (int i = 0; i < places; ++i) {
        d.whole += d.frac.empty() ? '0' : d.frac.front();
        if (!d.frac.empty())
            d.frac.erase(0, 1);
    }
    normalise(d);
    return d;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// ---- Format strings ----

// One section of a numeric format, cut into what it shows.
struct FormatToken {
    enum Kind { Literal, Zero, Hash, Point, Percent } kind;
    QString text;  // Literal
};

// The counts steer rounding and padding. "#,##0.0#" has four places and one zero before the point,
// two places after it, and fracZeros 1, the position of the last "0" there: up to that position
// the decimals are filled with zeros.
struct Section {
    bool empty = false;  // an empty section stands for the first one
    QList<FormatToken> tokens;
    bool grouping = false;
    int percents = 0;
    int intZeros = 0;
    int intPlaces = 0;
    int fracPlaces = 0;
    int fracZeros = 0;
};

// Splits a format at its ";" outside quotes.
QStringList splitSections(const QString& format)
{
    // Starts with one section, so even an empty format yields one and formatDecimal can rely on
    // index 0. Quotes and backslashes stay in the text, because parseSection needs them to tell
    // literals from placeholders.
    QStringList sections(1);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && !quoted && i + 1 < format.size()) {
            sections.last() += c;
            ++i;
            sections.last() += format.at(i);
            continue;
        } else if (c == u';' && !quoted) {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// Turns a section into tokens in the order they are shown, and counts places on the way.
// Neighbouring literals are joined into one token.
Section parseSection(const QString& format)
{
    Section s;
    bool inFraction = false;
    bool placeholderSeen = false;
    auto literal = [&](const QString& text) {
        if (!s.tokens.isEmpty() && s.tokens.last().kind == FormatToken::Literal)
            s.tokens.last().text += text;
        else
            s.tokens.append(FormatToken{FormatToken::Literal, text});
    };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'"') {
            // A quote that is not closed takes the rest of the section as its text.
            const qsizetype end = format.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            literal(format.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < format.size())
                literal(QString(format.at(++i)));
        } else if (c == u'0' || c == u'#') {
            s.tokens.append(FormatToken{c == u'0' ? FormatToken::Zero : FormatToken::Hash, {}});
            placeholderSeen = true;
            if (inFraction) {
                ++s.fracPlaces;
                if (c == u'0')
                    s.fracZeros = s.fracPlaces;
            } else {
                ++s.intPlaces;
                if (c == u'0')
                    ++s.intZeros;
            }
        } else if (c == u'.' && !inFraction) {
            s.tokens.append(FormatToken{FormatToken::Point, {}});
            // From here on placeholders count as decimals; a second point fails the test above and
            // is shown as a plain character.
            inFraction = true;
        } else if (c == u',' && !inFraction && placeholderSeen) {
            // A comma after the first placeholder switches grouping on and leaves no token, so its
            // exact position doesn't matter. Before the first placeholder or after the point it is
            // shown as it stands.
            s.grouping = true;
        } else if (c == u'%') {
            s.tokens.append(FormatToken{FormatToken::Percent, {}});
            ++s.percents;
        } else {
            literal(QString(c));
        }
    }
    return s;
}

// The formats the calling thread has parsed, by their texts.
QHash<QString, QList<Section>>& formatCache()
{
    thread_local QHash<QString, QList<Section>> cache;
    return cache;
}

// The sections of a format, parsed once per format text (the grids show thousands of cells
// through a handful of formats). The thread keeps a few formats: when a new one finds
// detail::kKeptFormats kept, they are dropped and the cache starts afresh with it, so that
// formats made anew (one for each value) never pile up, while a handful in use are parsed
// again only once after that. Valid until the next call.
const QList<Section>& parsedFormat(const QString& format)
{
    QHash<QString, QList<Section>>& cache = formatCache();
    auto it = cache.constFind(format);
    if (it == cache.constEnd()) {
        QList<Section> sections;
        for (const QString& text : splitSections(format)) {
            sections << parseSection(text);
            // Marked from the text, not from the tokens, so that formatDecimal can tell a section
            // left out, as the second of "0;;", from one that has something to show.
            sections.last().empty = text.isEmpty();
        }
        // Clearing has to come before the insertion, or the reference returned would point to a
        // dropped entry.
        if (cache.size() >= detail::kKeptFormats)
            cache.clear();
        it = cache.insert(format, sections);
    }
    return it.value();
}

void appendGrouped(QString& out, const std::string& digits)
{
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes where the digits still to come are a multiple of three: of the seven in
        // "1234567", before the second and the fifth, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += QLatin1Char(digits[i]);
    }
}

// Shows a non-negative rounded number through one section.
QString applySection(const Section& s, const Decimal& d)
{
    std::string whole = d.whole;
    if (static_cast<int>(whole.size()) < s.intZeros)
        whole.insert(0, static_cast<size_t>(s.intZeros) - whole.size(), '0');
    std::string frac = d.frac;
    if (static_cast<int>(frac.size()) < s.fracZeros)
        frac.append(static_cast<size_t>(s.fracZeros) - frac.size(), '0');
    // Positive when the number has more digits than placeholders, negative when it has fewer.
    // 12345 through "#-##" has 2 extra, so the first placeholder shows "123" and the others "4"
    // and "5": "123-45".
    const int extra = static_cast<int>(whole.size()) - s.intPlaces;  // digits beyond the placeholders

    QString out;
    out.reserve(static_cast<qsizetype>(whole.size() + frac.size()) + 8);
    bool inFraction = false;
    int intIndex = 0;
    size_t fracIndex = 0;
    for (const FormatToken& t : s.tokens) {
        switch (t.kind) {
        case FormatToken::Literal:
            out += t.text;
            break;
        case FormatToken::Percent:
            out += u'%';
            break;
        case FormatToken::Point:
            out += u'.';
            inFraction = true;
            break;
        case FormatToken::Zero:
        case FormatToken::Hash:
            if (inFraction) {
                if (fracIndex < frac.size())
                    out += QLatin1Char(frac[fracIndex]);
                ++fracIndex;
            } else if (s.grouping) {
                // The first placeholder writes the complete whole part with its commas, and the
                // rest of them write nothing.
                if (intIndex == 0)
                    appendGrouped(out, whole);
                ++intIndex;
            } else {
                if (intIndex == 0 && extra > 0) {
                    out += QLatin1String(whole.data(), extra + 1);
                } else {
                    // With fewer digits than placeholders the leading ones fall before the number
                    // and show nothing: 7 through "##" has extra -1, so the first "#" is skipped.
                    // Zeros that "0" asks for are already in the text.
                    const int at = intIndex + extra;
                    if (at >= 0 && at < static_cast<int>(whole.size()))
                        out += QLatin1Char(whole[static_cast<size_t>(at)]);
                }
                ++intIndex;
            }
            break;
        }
    }
    return out;
}

// ---- Date formats ----

bool isDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'd':
    case u'm':
    case u'y':
    case u'h':
    case u'n':
    case u's':
        return true;
    default:
        return false;
    }
}

// Tells a date format from a numeric one. An unquoted "0" or "#" settles it as numeric at once,
// whatever letters stand beside it; quoted and escaped characters don't count.
bool isDateFormat(const QString& format)
{
    bool letters = false;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\')
            ++i;
        else if (c == u'0' || c == u'#')
            return false;
        else if (isDateLetter(c))
            letters = true;
    }
    return letters;
}

// Walks through the format, taking a run of one letter as one field, so that "d", "dd", "ddd" and
// "dddd" differ by length. Names of days and months come from the C locale and thus don't change
// with the user's settings.
QString formatDate(const QDate& date, const QTime& time, const QString& format)
{
    // Found out before the loop because the hour is usually written ahead of the AM/PM that
    // decides how it is shown.
    const bool twelveHour = format.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive);
    const QLocale c = QLocale::c();
    QString out;
    QChar previousTimeLetter;  // "m" right after an hour is the minute
    for (qsizetype i = 0; i < format.size();) {
        const QChar ch = format.at(i);
        if (ch == u'"') {
            const qsizetype end = format.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (ch == u'\\') {
            if (i + 1 < format.size())
                out += format.at(i + 1);
            i += 2;
            continue;
        }
        // Has to be tested before the single letters, or the "M" at its end would be taken for a
        // month.
        if (format.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const QString ampm = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += format.at(i).isLower() ? ampm.toLower() : ampm;
            i += 5;
            continue;
        }
        if (!isDateLetter(ch)) {
            out += ch;
            ++i;
            continue;
        }
        const QChar letter = ch.toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == letter)
            ++run;
        i += run;
        auto two = [](int n) {
            const char digits[2] = {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
            return QString::fromLatin1(digits, 2);
        };
        auto pad = [&](int n) { return run >= 2 ? two(n) : QString::number(n); };
        switch (letter.unicode()) {
        case u'd':
            if (run >= 4)
                out += c.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (run == 3)
                out += c.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += pad(date.day());
            break;
        case u'm':
            // In "h:mm" the colon between doesn't reset the remembered letter, so "mm" is the
            // minute; in "mm/dd" nothing or another letter precedes it and it is the month. "n" is
            // the minute anywhere.
            if (previousTimeLetter == u'h')
                out += pad(time.minute());
            else if (run >= 4)
                out += c.monthName(date.month(), QLocale::LongFormat);
            else if (run == 3)
                out += c.monthName(date.month(), QLocale::ShortFormat);
            else
                out += pad(date.month());
            break;
        case u'y':
            out += run >= 3 ? two(date.year() / 100) + two(date.year() % 100) : two(date.year() % 100);
            break;
        case u'h': {
            int hour = time.hour();
            // Hour 0 is shown as 12 and 13 as 1 on the twelve-hour clock.
            if (twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += pad(hour);
            break;
        }
        case u'n':
            out += pad(time.minute());
            break;
        case u's':
            out += pad(time.second());
            break;
        }
        previousTimeLetter = letter;
    }
    return out;
}

// "(###) ###-####": only "#" placeholders, with characters between them.
int maskPlaces(const QString& format)
{
    int places = 0;
    bool literalBetween = false;
    bool literalPending = false;
    for (const QChar c : format) {
        if (c == u'#') {
            if (literalPending && places > 0)
                literalBetween = true;
            literalPending = false;
            ++places;
        } else if (c == u'0' || c == u'.' || c == u',' || c == u'%' || c == u'"' || c == u'\\' || c == u';') {
            return 0;
        } else {
            literalPending = true;
        }
    }
    return literalBetween ? places : 0;
}

// Takes one digit for each "#" without testing for the end, so digits must be exactly as many as
// maskPlaces counted; TextFormat checks this.
QString applyMask(const QString& digits, const QString& format)
{
    QString out;
    qsizetype next = 0;
    for (const QChar c : format)
        out += c == u'#' ? digits.at(next++) : c;
    return out;
}

bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "2024-01-05" or "2024-01-05 15:04:05.250": the form dates come back from the database.
bool looksIso(const QString& text)
{
    return text.size() >= 10 && text.at(4) == u'-' && text.at(7) == u'-' && text.at(0).isDigit();
}

// A date alone in the ISO form ("2024-01-05"), as SQLite gives a date column back: read
// without a pattern match, since whole columns of them are read.
bool readIsoDateOnly(const QString& text, QDate& date)
{
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return false;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    date = QDate(parts[0], parts[1], parts[2]);
    return true;
}

// A short date alone ("1/5/2024": one or two digits, one or two, then four), read without a
// pattern match, since grids format whole columns of them.
bool readShortDateOnly(const QString& text, QDate& date)
{
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'/') {
            if (++part > 2)
                return false;
            continue;
        }
        // No part has more digits than a date's (two, two and four): also keeps the sum small.
        if (c < u'0' || c > u'9' || ++digits[part] > (part == 2 ? 4 : 2))
            return false;
        parts[part] = parts[part] * 10 + (c - u'0');
    }
    if (part != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 || digits[2] != 4)
        return false;
    date = QDate(parts[2], parts[0], parts[1]);
    return true;
}

const QRegularExpression& isoDateTimePattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}(?:[ T]\d{2}:\d{2}(?::\d{2}(?:\.\d{1,6})?)?)?$)"));
    return re;
}

}  // namespace

// ---- Reading numbers ----

double readLeadingNumber(const QString& text)
{
    std::string number;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text.at(i)))
            ++i;
    };
    auto isDigit = [&](qsizetype at) { return at < n && text.at(at) >= u'0' && text.at(at) <= u'9'; };
    auto takeDigits = [&] {
        int count = 0;
        for (skipBlanks(); isDigit(i); skipBlanks()) {
            number += static_cast<char>(text.at(i++).unicode());
            ++count;
        }
        return count;
    };
    skipBlanks();
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        number += static_cast<char>(text.at(i++).unicode());
    int digits = takeDigits();
    if (i < n && text.at(i) == u'.') {
        number += '.';
        ++i;
        digits += takeDigits();
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        // Kept in case no digits follow the "e": "5 each" would otherwise leave "5e", which can't
        // be parsed; falling back gives 5.
        const std::string mantissa = number;
        number += 'e';
        ++i;
        skipBlanks();
        if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
            number += static_cast<char>(text.at(i++).unicode());
        if (takeDigits() == 0)
            number = mantissa;
    }
    if (number.back() == '.')
        number.pop_back();
    return parseAscii(number).value_or(0.0);
}

// Reads an amount as people write it, and the entire text must belong to it. "($1,234.50)" is
// -1234.5, and "-$5", "$-5" and "5-" are -5. Commas are passed over anywhere after the first digit
// of the whole part, without checking groups. Nothing is returned for empty text, a second sign or
// leftover characters.
std::optional<double> readRegionalNumber(const QString& text)
{
    QStringView s = QStringView(text).trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    bool signSeen = false;
    if (s.startsWith(u'(') && s.endsWith(u')')) {
        negative = true;
        // The parentheses count as the sign, so "(-5)" is refused rather than negated twice.
        signSeen = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    bool currencySeen = false;
    // Sign and currency sign may come in either order, once each; a repeated one ends the loop and
    // then fails for want of a digit.
    for (;;) {
        if (s.isEmpty())
            return std::nullopt;
        const QChar c = s.front();
        if ((c == u'-' || c == u'+') && !signSeen) {
            signSeen = true;
            negative = c == u'-';
        } else if (c == u'$' && !currencySeen) {
            currencySeen = true;
        } else {
            break;
        }
        s = s.mid(1).trimmed();
    }
    if (!signSeen && (s.endsWith(u'-') || s.endsWith(u'+'))) {
        negative = s.endsWith(u'-');
        s = s.chopped(1).trimmed();
    }
    std::string number;
    number.reserve(static_cast<size_t>(s.size()));
    qsizetype i = 0;
    int digits = 0;
    auto isDigit = [&](qsizetype at) { return at < s.size() && s.at(at) >= u'0' && s.at(at) <= u'9'; };
    for (; i < s.size(); ++i) {
        if (isDigit(i)) {
            number += static_cast<char>(s.at(i).unicode());
            ++digits;
        } else if (!(s.at(i) == u',' && digits > 0)) {
            break;
        }
    }
    if (i < s.size() && s.at(i) == u'.') {
        number += '.';
        for (++i; isDigit(i); ++i) {
            number += static_cast<char>(s.at(i).unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s.at(i) == u'e' || s.at(i) == u'E')) {
        number += 'e';
        ++i;
        if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
            number += static_cast<char>(s.at(i++).unicode());
        int expDigits = 0;
        for (; isDigit(i); ++i) {
            number += static_cast<char>(s.at(i).unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    if (number.front() == '.')
        number.insert(number.begin(), '0');
    if (number.back() == '.')
        number.pop_back();
    const auto value = parseAscii(number);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

// Stricter than readRegionalNumber: no currency sign, parentheses, trailing sign or exponent, and
// commas must part groups of three. "1,234" is read; "12,34" and "1234,567" are not. With
// percentAllowed, "50%" is 0.5.
std::optional<double> readNumber(const QString& text, bool percentAllowed)
{
    QStringView s = QStringView(text).trimmed();
    bool percent = false;
    if (percentAllowed && s.endsWith(u'%')) {
        percent = true;
        s = s.chopped(1).trimmed();
    }
    const auto isDigit = [&s](qsizetype at) { return at < s.size() && s.at(at) >= u'0' && s.at(at) <= u'9'; };
    std::string number;
    number.reserve(static_cast<size_t>(s.size()) + 1);
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+')) {
        if (s.at(i) == u'-')
            number += '-';
        // A "+" is dropped instead of copied, because std::from_chars would reject it.
        ++i;
    }
    // The digits before the point: plain, or in groups of three after a first group of one to three.
    int whole = 0;
    int group = -1;  // digits since the last separator; -1 before the first one
    bool significant = false;
    for (; i < s.size(); ++i) {
        if (isDigit(i)) {
            significant = significant || s.at(i) != u'0';
            number += static_cast<char>(s.at(i).unicode());
            ++whole;
            if (group >= 0 && ++group > 3)
                return std::nullopt;
        } else if (s.at(i) == u',') {
            // The first comma needs one to three digits before it, a later one exactly three since
            // the last. The same count is checked again after the loop for the final group, which
            // no comma follows.
            if (group < 0 ? (whole < 1 || whole > 3) : group != 3)
                return std::nullopt;
            group = 0;
        } else {
            break;
        }
    }
    if (group >= 0 && group != 3)
        return std::nullopt;
    if (whole == 0)
        number += '0';
    int fraction = 0;
    if (i < s.size() && s.at(i) == u'.') {
        number += '.';
        for (++i; isDigit(i); ++i, ++fraction)
            number += static_cast<char>(s.at(i).unicode());
    }
    if (i != s.size() || whole + fraction == 0)
        return std::nullopt;
    if (number.back() == '.')
        number.pop_back();
    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    // Out of range still counts as a number: infinity with the sign of the text if a non-zero
    // digit stood before the point, else 0 for a fraction too small to hold.
    if (res.ec == std::errc::result_out_of_range)
        // Too many digits before the point for a floating number, or a fraction too small for one.
        value = significant ? (number.front() == '-' ? -HUGE_VAL : HUGE_VAL) : 0.0;
    else if (res.ec != std::errc() || res.ptr != number.data() + number.size())
        return std::nullopt;
    return percent ? value / 100.0 : value;
}

double numberOrZero(const QString& text)
{
    return readNumber(text).value_or(0.0);
}

bool readsAsNumber(const QString& text)
{
    return readNumber(text).has_value();
}

// Takes the two words in any case, then any amount readRegionalNumber accepts: 0 is false, and -1
// or 2 is true. Other text, the empty one included, gives nothing, which differs from false.
std::optional<bool> readBoolean(const QString& text)
{
    const QString s = text.trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = readRegionalNumber(s))
        return *n != 0.0;
    return std::nullopt;
}

// ---- Writing and rounding numbers ----

QString plainNumber(double value)
{
    // The shortest text that reads back as the value is the answer whenever it has at most 15
    // significant digits (a double lies far closer to it than half a step of 15 digits).
    if (std::isfinite(value) && value != 0.0) {
        char buf[400];
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        if (res.ec == std::errc()) {
            const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
            // Counting runs from the first to the last non-zero digit; zeros that merely place the
            // point don't count, so 0.0012 and 1200 both have two.
            const size_t first = text.find_first_not_of("-0.");
            const size_t last = text.find_last_not_of("0.");
            int significant = 0;
            if (first != std::string_view::npos)
                for (size_t i = first; i <= last; ++i)
                    significant += text[i] != '.';
            if (significant <= 15)
                return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        }
    }
    return QString::fromLatin1(plainDigits(toDecimal(value)));
}

// A half goes to the even neighbour: 2.665 to 2 decimals is 2.66 and 2.675 is 2.68.
double roundHalfEven(double value, int decimals)
{
    return decimalToDouble(roundDecimal(toDecimal(value), decimals, Halves::ToEven));
}

// A half cent goes away from zero. 1.005 is held in a double as slightly less, yet gives 1.01,
// since its 15 digits read 1.005; -1.005 gives -1.01.
double roundToCents(double value)
{
    return decimalToDouble(roundDecimal(toDecimal(value), 2, Halves::AwayFromZero));
}

// Rounds halves to even and then checks the range, so 32767.5 becomes 32768 and gives nothing,
// while -32768.5 becomes -32768 and fits.
std::optional<qint16> toWhole16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;  // no whole number at all (toDecimal would make it 0)
    const Decimal d = roundDecimal(toDecimal(value), 0, Halves::ToEven);
    // More than five digits can't fit 16 bits; refusing them here also keeps std::stoi from
    // overflowing and throwing.
    if (d.whole.size() > 5)
        return std::nullopt;
    const int magnitude = d.whole.empty() ? 0 : std::stoi(d.whole);
    const int whole = d.negative ? -magnitude : magnitude;
    if (whole < -32768 || whole > 32767)
        return std::nullopt;
    return static_cast<qint16>(whole);
}

namespace {

// A plain decimal text ("-1234.5", "0.125", "42") of at most 15 significant digits, read straight
// into its digits: the same digits as reading it into a double and writing that back at 15
// significant digits, without the detour. False for any other text (grouping, currency sign,
// blanks, an exponent, more digits), which is read the long way.
bool readPlainDecimal(const QString& text, Decimal& d)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 32)  // short enough that the value is far from the ends of a double's range
        return false;
    const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype i = 0;
    d = Decimal();
    d.negative = c[0] == u'-';
    if (d.negative)
        ++i;
    for (; i < n && c[i] >= u'0' && c[i] <= u'9'; ++i)
        d.whole += static_cast<char>(c[i]);
    if (d.whole.empty())
        return false;
    if (i < n) {
        if (c[i] != u'.' || i + 1 == n)
            return false;
        for (++i; i < n && c[i] >= u'0' && c[i] <= u'9'; ++i)
            d.frac += static_cast<char>(c[i]);
        if (i != n)
            return false;
    }
    normalise(d);
    // Counts digits as toDecimal would keep them: zeros at the outer ends don't count, those
    // inside do. "0.0012" has 2, "1500" has 2 and "100.5" has 4.
    size_t significant = d.whole.size() + d.frac.size();
    // For a zero both parts are empty: find_first_not_of gives npos, and 0 minus npos wraps around
    // to 1, so zero passes the limit below.
    if (d.whole.empty())
        significant = d.frac.size() - d.frac.find_first_not_of('0');
    else if (d.frac.empty())
        significant = d.whole.find_last_not_of('0') + 1;
    return significant <= 15;
}

// Sections stand for positive, negative and zero in that order; one that is missing or empty falls
// back to the first. -1234.5 is "(1,234.50)" through "#,##0.00;(#,##0.00)", where the second
// section shows the sign its own way, and "-1,234.50" through "#,##0.00" alone.
QString formatDecimal(const Decimal& d, const QList<Section>& sections)
{
    auto show = [&](int index) {
        Decimal magnitude = d;
        magnitude.negative = false;
        const Section& s = sections.at(index);
        // Percent signs move the point two places each before rounding, so 0.125 through "0%" is
        // 12.5 and then 13%.
        return roundDecimal(shiftPoint(magnitude, 2 * s.percents), s.fracPlaces, Halves::AwayFromZero);
    };
    const int zeroSection = sections.size() >= 3 && !sections.at(2).empty ? 2 : 0;
    int index = 0;
    if (d.isZero())
        index = zeroSection;
    else if (d.negative && sections.size() >= 2 && !sections.at(1).empty)
        index = 1;
    Decimal shown = show(index);
    bool minus = d.negative && index == 0;
    // The section was chosen by the exact value, but what counts is what can be seen: -0.001
    // through "0.00;(0.00)" would be "(0.00)", so it is shown again through the section for zero
    // as "0.00".
    if (shown.isZero() && index != zeroSection) {  // rounds to zero: shown as zero, without a sign
        index = zeroSection;
        shown = show(index);
        minus = false;
    } else if (shown.isZero()) {
        minus = false;
    }
    const QString text = applySection(sections.at(index), shown);
    return minus ? u'-' + text : text;
}

}  // namespace

QString formatNumber(double value, const QString& format)
{
    return formatDecimal(toDecimal(value), parsedFormat(format));
}

// Counts the formats of the calling thread alone, since each thread has its own cache.
int detail::keptFormatCount()
{
    return int(formatCache().size());
}

// ---- Dates ----

QString shortDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (year >= 1000 && year <= 9999) {
        // The usual four-digit year, written in one go: whole date columns come through here.
        char16_t text[10];
        int n = 0;
        const auto put = [&](int value) {
            if (value >= 10)
                text[n++] = static_cast<char16_t>(u'0' + value / 10);
            text[n++] = static_cast<char16_t>(u'0' + value % 10);
        };
        put(month);
        text[n++] = u'/';
        put(day);
        text[n++] = u'/';
        put(year / 100);
        // put writes a single digit below 10, so 2005 needs this zero between "20" and "5".
        if (year % 100 < 10)
            text[n++] = u'0';
        put(year % 100);
        return QString(reinterpret_cast<const QChar*>(text), n);
    }
    QString text = QString::number(month) + u'/' + QString::number(day) + u'/';
    if (year >= 0 && year < 1000)
        text += QString::number(year).rightJustified(4, u'0');
    else
        text += QString::number(year);
    return text;
}

// Midnight is written as the date alone, so a date column that comes back with a zero time looks
// like a plain date. Otherwise the twelve-hour time follows, as in 1/5/2024 3:04:05 PM; fractions
// of a second are left out.
QString dateTimeText(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    const QTime t = value.time();
    if (t.msecsSinceStartOfDay() == 0)
        return shortDate(value.date());
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1 %2:%3:%4 %5")
        .arg(shortDate(value.date()))
        .arg(hour)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// Tries the ISO form, then the short date, then the full US pattern, from the cheap tests to the
// costly one. On false, date and time may already have been changed, so callers must not use them.
bool readDate(const QString& text, QDate& date, QTime& time)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    if (looksIso(s) && isoDateTimePattern().match(s).hasMatch()) {
        date = QDate(s.left(4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
        time = QTime(0, 0);
        if (s.size() > 10) {
            // QTime keeps milliseconds, so a longer fraction is cut after three digits:
            // "15:04:05.250125" is read as "15:04:05.250". Without a fraction the first eight
            // characters are the time; the next line also takes hours and minutes alone.
            const QTime t = QTime::fromString(s.mid(11, 12).left(s.size() > 19 ? 12 : 8), Qt::ISODateWithMs);
            time = t.isValid() ? t : QTime::fromString(s.mid(11, 5), QStringLiteral("HH:mm"));
        }
        return date.isValid() && time.isValid();
    }
    if (readShortDateOnly(s, date)) {
        time = QTime(0, 0);
        return date.isValid();
    }
    static const QRegularExpression us(QStringLiteral(
        R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?$)"));
    const QRegularExpressionMatch m = us.match(s);
    if (!m.hasMatch())
        return false;
    date = QDate(m.capturedView(3).toInt(), m.capturedView(1).toInt(), m.capturedView(2).toInt());
    if (!date.isValid())
        return false;
    time = QTime(0, 0);
    if (m.hasCaptured(4)) {
        int hour = m.capturedView(4).toInt();
        const QString ampm = m.captured(7).toUpper();
        if (!ampm.isEmpty()) {
            if (hour < 1 || hour > 12)
                return false;
            // 12 AM is hour 0 and 12 PM hour 12, hence the remainder before adding. Without AM or
            // PM the hour is taken on the 24-hour clock and checked by QTime below.
            hour = hour % 12 + (ampm == u"PM" ? 12 : 0);
        }
        time = QTime(hour, m.capturedView(5).toInt(), m.hasCaptured(6) ? m.capturedView(6).toInt() : 0);
        if (!time.isValid())
            return false;
    }
    return true;
}

std::optional<QDateTime> readDateTime(const QString& text)
{
    QDate date;
    QTime time;
    if (!readDate(text, date, time))
        return std::nullopt;
    return QDateTime(date, time);
}

// ---- Display ----

struct TextFormat::Parsed {
    QList<Section> sections;
};

// m_parsed is set exactly when the format is not empty and is neither for dates nor a mask;
// operator() relies on that when it reads the sections without a test. The sections are copied out
// of the cache, so dropping the cached formats later does no harm.
TextFormat::TextFormat(const QString& format)
    : m_format(format), m_date(isDateFormat(format)), m_maskPlaces(maskPlaces(format))
{
    if (!format.isEmpty() && !m_date && !m_maskPlaces)
        m_parsed = std::make_shared<const Parsed>(Parsed{parsedFormat(format)});
}

// Gives the smallest number of decimals among the sections in use: "0.00;(0.0)" gives 1. It is -1
// where decimals of the raw value don't match those shown, as with percent, and for dates, masks
// and an empty format.
int TextFormat::placedDecimals() const
{
    if (!m_parsed)
        return -1;
    int fewest = -1;
    for (const Section& section : m_parsed->sections) {
        if (section.empty)
            continue;
        if (section.percents > 0)
            return -1;
        fewest = fewest < 0 ? section.fracPlaces : std::min(fewest, section.fracPlaces);
    }
    return fewest;
}

QString TextFormat::operator()(const QString& raw) const
{
    if (m_format.isEmpty() || raw.isEmpty())
        return raw;
    if (m_date) {
        QDate date;
        QTime time;
        return readDate(raw, date, time) ? formatDate(date, time, m_format) : raw;
    }
    if (m_maskPlaces)
        return raw.size() == m_maskPlaces && allDigits(raw) ? applyMask(raw, m_format) : raw;
    // Anything that reaches this point has a numeric format, so m_parsed is set.
    const QList<Section>& sections = m_parsed->sections;
    Decimal plain;
    if (readPlainDecimal(raw, plain))  // the usual raw text of a number column
        return formatDecimal(plain, sections);
    const auto value = readRegionalNumber(raw);
    return value ? formatDecimal(toDecimal(*value), sections) : raw;
}

QString formatText(const QString& raw, const QString& format)
{
    if (format.isEmpty() || raw.isEmpty())
        return raw;
    // Formats prepared once per format text.
    thread_local QHash<QString, TextFormat> prepared;
    auto it = prepared.constFind(format);
    if (it == prepared.constEnd())
        it = prepared.insert(format, TextFormat(format));
    return (*it)(raw);
}

// Goes by the type of the value first. For a text it goes by the declared type of the column, as
// SQLite hands dates back as text: "2024-01-05" becomes 1/5/2024 in a date column and stays as it
// is in a text column. Null and binary values give an empty text.
QString valueText(const QVariant& value, QMetaType columnType)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return shortDate(value.toDate());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QTime:
        return QLocale::c().toString(value.toTime(), QStringLiteral("h:mm:ss AP"));
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return {};
    case QMetaType::QString: {
        const QString text = value.toString();
        const int column = columnType.id();
        // Text in a floating column is read as an amount and written plainly; if it can't be read
        // it is shown as stored.
        if (column == QMetaType::Double || column == QMetaType::Float) {
            const auto n = readRegionalNumber(text);
            return n ? plainNumber(*n) : text;
        }
        if (column != QMetaType::QDate && column != QMetaType::QDateTime)
            return text;  // a text column: as stored, also when it looks like a date
        QDate isoDate;
        // The reader returns true for a day that doesn't exist, so validity is tested here and
        // such a text is shown as stored.
        if (readIsoDateOnly(text, isoDate))
            return isoDate.isValid() ? shortDate(isoDate) : text;
        if (looksIso(text) && isoDateTimePattern().match(text).hasMatch()) {
            QDate date;
            QTime time;
            return readDate(text, date, time) ? dateTimeText(QDateTime(date, time)) : text;
        }
        return text;
    }
    default:
        return value.toString();
    }
}

// A column outside the known types is treated as having none, so its text is left as stored. The
// types are fetched again on each call; rowTexts fetches them once for the row.
QString columnText(const QSqlQuery& query, int column)
{
    const std::vector<QMetaType> types = db::columnTypes(query);
    return valueText(query.value(column), column >= 0 && column < static_cast<int>(types.size()) ? types[size_t(column)] : QMetaType());
}

QStringList rowTexts(const QSqlQuery& query)
{
    const std::vector<QMetaType> types = db::columnTypes(query);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(types.size()));
    for (size_t i = 0; i < types.size(); ++i)
        texts << valueText(query.value(static_cast<int>(i)), types[i]);
    return texts;
}

}  // namespace text
