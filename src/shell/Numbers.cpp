/*
 * Reads numbers, booleans and dates from text, rounds numbers, and writes values back as display
 * text, plain or through a format string. Rounding and formatting do not work on the double
 * itself: toDecimal turns it into digit strings, and roundDecimal and shiftPoint work on those.
 * formatNumber cuts a format into sections, rounds the value to the chosen section's places and
 * lets applySection lay the digits out. formatText picks between date, mask and number formats,
 * and valueText gives database values their default text. Text that cannot be read under a format
 * is shown unchanged.
 */
#include "shell/Numbers.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <charconv>
#include <cmath>

namespace shell {

namespace {

// ---- A number as decimal digits ----

// A decimal number written out: sign, the digits before the point (no leading zeros, empty
// for 0) and the digits after it (no trailing zeros). Made from a double at 15 significant
// digits, so that 3 x 1.115 is 3.345 and rounding sees the number the user sees.
struct Decimal {
    bool negative = false;
    QString whole;
    QString frac;
    bool isZero() const { return whole.isEmpty() && frac.isEmpty(); }
};

// Brings the digits into the form the other helpers count on: isZero tests for empty strings, and
// roundDecimal takes leftover digits as non-zero. Zero loses its sign here, so "-0" cannot appear.
void normalise(Decimal& d)
{
    qsizetype lead = 0;
    while (lead < d.whole.size() && d.whole.at(lead) == u'0')
        ++lead;
    d.whole.remove(0, lead);
    qsizetype end = d.frac.size();
    while (end > 0 && d.frac.at(end - 1) == u'0')
        --end;
    d.frac.truncate(end);
    if (d.isZero())
        d.negative = false;
}

Decimal toDecimal(double value)
{
    Decimal d;
    // Infinities and NaN become 0 here, and with them the results of plainNumber, roundHalfEven,
    // toWhole16 and formatNumber.
    if (!std::isfinite(value) || value == 0.0)
        return d;
    char buf[64];
    // Precision 14 means one digit before the point and 14 after it, 15 in all. The sign is left
    // out here and put back from value at the end.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));  // d.ddddddddddddddde+xx
    const size_t e = text.find('e');
    QString digits;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits += QLatin1Char(text[i]);
    int exponent = 0;
    // std::from_chars takes a minus but no plus, so a "+" in the exponent is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    const int point = exponent + 1;  // digits before the decimal point
    // Below 1 the missing places become zeros: 0.05 has exponent -2, so point is -1 and one zero
    // goes before the digits, giving frac "05".
    if (point <= 0) {
        d.frac = QString(-point, u'0') + digits;
    } else if (point >= digits.size()) {
        // All the digits lie before the point: 1e20 has point 21, so six zeros follow its 15
        // digits.
        d.whole = digits + QString(point - digits.size(), u'0');
    } else {
        d.whole = digits.left(point);
        d.frac = digits.mid(point);
    }
    d.negative = value < 0;
    normalise(d);
    return d;
}

// Writes no exponent, however large or small the number, and puts a 0 before a bare fraction: ".5"
// comes out as "0.5".
QString plainText(const Decimal& d)
{
    if (d.isZero())
        return QStringLiteral("0");
    QString s = d.negative ? QStringLiteral("-") : QString();
    s += d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
    if (!d.frac.isEmpty())
        s += u'.' + d.frac;
    return s;
}

double toDouble(const Decimal& d)
{
    return plainText(d).toDouble();
}

enum class Halves { ToEven, AwayFromZero };

Decimal roundDecimal(Decimal d, int decimals, Halves halves)
{
    if (d.frac.size() <= decimals)
        return d;
    const QChar first = d.frac.at(decimals);
    const bool restNonZero = d.frac.size() > decimals + 1;  // no trailing zeros are kept
    // Whole and kept decimals form one digit string, so a carry can run across the point.
    QString kept = d.whole + d.frac.left(decimals);
    // With no digit kept, as for 0.5 to no places, the last one counts as an even 0, so ToEven
    // gives 0.
    const int lastKept = kept.isEmpty() ? 0 : kept.back().digitValue();
    const bool up = first > u'5' ||
                    (first == u'5' && (restNonZero || halves == Halves::AwayFromZero || lastKept % 2 == 1));
    if (up) {
        qsizetype i = kept.size() - 1;
        // The carry turns nines into zeros: 9.995 to two places keeps "999", which becomes "000",
        // then "1000" with the new leading 1, and is cut into 10 and 00.
        while (i >= 0 && kept.at(i) == u'9') {
            kept[i] = u'0';
            --i;
        }
        if (i < 0)
            kept.prepend(u'1');
        else
            kept[i] = QChar(kept.at(i).unicode() + 1);
    }
    // Counted from the right, because the carry may have made the string one digit longer.
    const qsizetype wholeLen = kept.size() - decimals;
    d.whole = kept.left(wholeLen);
    d.frac = kept.mid(wholeLen);
    normalise(d);
    return d;
}

// Multiplies by 10^places without touching the digits.
Decimal shiftPoint(Decimal d, int places)
{
    // Each step moves one digit from the fraction to the whole part, or adds a 0 when none is
    // left: 0.125 by two places goes through 1.25 to 12.5.
    for (int i = 0; i < places; ++i) {
        d.whole += d.frac.isEmpty() ? QChar(u'0') : d.frac.at(0);
        d.frac.remove(0, 1);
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
struct Token {
    enum Kind { Literal, Zero, Hash, Point, Percent } kind;
    QString text;  // Literal
};

struct Section {
    QList<Token> tokens;
    // Set by a comma between the first digit placeholder and the point.
    bool grouping = false;
    // Each one multiplies the shown value by 100.
    int percents = 0;
    // The least number of digits shown before the point.
    int intZeros = 0;
    // Placeholders after the point, and so the decimals the value is rounded to.
    int fracPlaces = 0;
    // The place of the last "0" after the point, up to which decimals are padded: 1 for "0.0#", 2
    // for "0.#0".
    int fracZeros = 0;
};

// Splits a format at its ";" outside quotes.
QStringList splitSections(const QString& format)
{
    // Starts with one empty section, so that an empty format still yields a section to index.
    QStringList sections(1);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && !quoted && i + 1 < format.size()) {
            // The backslash stays in the text, as do quotes, because parseSection needs them to
            // recognise literals. Taking the next character along keeps an escaped ";" from
            // splitting and an escaped quote from opening a literal.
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

// For example, "#,##0.00" gives grouping, one intZeros, two fracPlaces and two fracZeros. Counting
// the places here lets formatNumber round before anything is laid out.
Section parseSection(const QString& format)
{
    Section s;
    bool inFraction = false;
    bool placeholderSeen = false;
    // Neighbouring literal characters are joined into one token.
    auto literal = [&](const QString& text) {
        if (!s.tokens.isEmpty() && s.tokens.last().kind == Token::Literal)
            s.tokens.last().text += text;
        else
            s.tokens.append(Token{Token::Literal, text});
    };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'"') {
            // A quote that is never closed takes the rest of the format as literal. Otherwise i
            // lands on the closing quote and the loop steps over it.
            const qsizetype end = format.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            literal(format.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < format.size())
                literal(QString(format.at(++i)));
        } else if (c == u'0' || c == u'#') {
            s.tokens.append(Token{c == u'0' ? Token::Zero : Token::Hash, {}});
            placeholderSeen = true;
            if (inFraction) {
                ++s.fracPlaces;
                // Set to the position and not counted up, so a "#" before a later "0" is padded as
                // well.
                if (c == u'0')
                    s.fracZeros = s.fracPlaces;
            } else if (c == u'0') {
                ++s.intZeros;
            }
        } else if (c == u'.' && !inFraction) {
            s.tokens.append(Token{Token::Point, {}});
            // A second point no longer meets the condition and becomes a literal.
            inFraction = true;
        } else if (c == u',' && !inFraction && placeholderSeen) {
            s.grouping = true;
        } else if (c == u'%') {
            s.tokens.append(Token{Token::Percent, {}});
            ++s.percents;
        } else {
            literal(QString(c));
        }
    }
    return s;
}

QString grouped(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in wherever the digits left are a multiple of three: with seven digits,
        // before the second and the fifth, as in 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

// Shows a non-negative rounded number through one section.
QString applySection(const Section& s, const Decimal& d)
{
    QString whole = d.whole;
    // Zero arrives as an empty whole part, so "0" placeholders make its digit and "#" alone shows
    // none.
    if (whole.size() < s.intZeros)
        whole.prepend(QString(s.intZeros - whole.size(), u'0'));
    QString frac = d.frac;
    if (frac.size() < s.fracZeros)
        frac += QString(s.fracZeros - frac.size(), u'0');

    int intPlaces = 0;
    for (const Token& t : s.tokens) {
        if (t.kind == Token::Point)
            break;
        if (t.kind == Token::Zero || t.kind == Token::Hash)
            ++intPlaces;
    }
    // Negative when the number is shorter than the placeholders; the first ones then print
    // nothing.
    const qsizetype extra = whole.size() - intPlaces;  // digits beyond the placeholders

    QString out;
    bool inFraction = false;
    int intIndex = 0;
    int fracIndex = 0;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Percent:
            out += u'%';
            break;
        case Token::Point:
            out += u'.';
            inFraction = true;
            break;
        case Token::Zero:
        case Token::Hash:
            if (inFraction) {
                // Places past the digits print nothing, but the point has been written: 5 through
                // "0.##" is "5.".
                if (fracIndex < frac.size())
                    out += frac.at(fracIndex);
                ++fracIndex;
            } else if (s.grouping) {
                // The first placeholder prints the whole grouped number and the others nothing, so
                // a literal between them lands after it.
                if (intIndex == 0)
                    out += grouped(whole);
                ++intIndex;
            } else {
                if (intIndex == 0 && extra > 0) {
                    // The first placeholder takes the surplus digits as well: 1234 through "0-00"
                    // has one extra, so it prints "12", and the others give "3" and "4", for
                    // "12-34".
                    out += whole.left(extra + 1);
                } else {
                    const qsizetype at = intIndex + extra;
                    if (at >= 0 && at < whole.size())
                        out += whole.at(at);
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

// One "0" or "#" outside quotes and escapes makes the format numeric, whatever letters it holds.
// Without one, a single bare date letter is enough.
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

QString formatDate(const QDateTime& value, const QString& format)
{
    const QDate date = value.date();
    const QTime time = value.time();
    // Looked up before the loop, because the hour usually comes ahead of the marker that changes
    // it.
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
        // Tested ahead of the date letters, or the "M" of the marker would be taken for a month.
        if (format.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const QString ampm = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            // The case of the marker's first letter decides the case of the result.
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
        // The length of a run sets the width: one letter gives the bare number, two or more pad it
        // to two digits.
        auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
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
            // Literals do not clear previousTimeLetter, so the colon in "h:mm" does no harm. In
            // "m/d/yyyy h:mm AM/PM" the first m is the month and the second the minute: March 5,
            // 2024 at 14:07 gives "3/5/2024 2:07 PM".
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
            out += run >= 3 ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')) : two(date.year() % 100);
            break;
        case u'h': {
            int hour = time.hour();
            // Hours 0 and 12 both show as 12, and 13 as 1.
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
    // Returns the number of "#", 10 for the example above, or 0 when the format is no mask. A
    // literal counts only with a "#" on both sides, so "####" and "(####)" stay number formats.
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
            // These characters have a meaning in number formats, so one of them rules a mask out.
            return 0;
        } else {
            literalPending = true;
        }
    }
    return literalBetween ? places : 0;
}

// Needs exactly as many digits as the format has "#", which formatText checks first: "0123456789"
// through "(###) ###-####" is "(012) 345-6789".
QString applyMask(const QString& digits, const QString& format)
{
    QString out;
    qsizetype next = 0;
    for (const QChar c : format)
        out += c == u'#' ? digits.at(next++) : c;
    return out;
}

// True for an empty text as well; formatText has returned by then.
bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Checks the shape only, so 2024-13-45 matches; readDateTime tests whether such a date exists. The
// expression is built once and shared.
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
    // Reads as far as the text makes a number and ignores the rest: "12 boxes" is 12, "1 234" is
    // 1234 because blanks are skipped, and "1,234" is 1 because a comma ends it.
    QString number;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text.at(i)))
            ++i;
    };
    auto takeDigits = [&] {
        int count = 0;
        // isDigit also accepts the digits of other scripts; the limit of 128 keeps to ASCII.
        for (skipBlanks(); i < n && text.at(i).isDigit() && text.at(i).unicode() < 128; skipBlanks()) {
            number += text.at(i++);
            ++count;
        }
        return count;
    };
    skipBlanks();
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        number += text.at(i++);
    int digits = takeDigits();
    if (i < n && text.at(i) == u'.') {
        number += text.at(i++);
        digits += takeDigits();
    }
    // A sign or a point alone is no number.
    if (digits == 0)
        return 0.0;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        // Kept in case the "e" turns out to begin a word: "12 each" has no digits after it and
        // goes back to 12.
        const QString mantissa = number;
        const qsizetype mark = i;
        number += u'e';
        ++i;
        skipBlanks();
        if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
            number += text.at(i++);
        if (takeDigits() == 0) {
            number = mantissa;
            i = mark;
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // An overflow such as "1e999" gives 0 as well.
    return ok && std::isfinite(value) ? value : 0.0;
}

// Unlike readLeadingNumber, takes the whole text or nothing, so "12 boxes" has no value and a
// caller can tell it from 0. It accepts a dollar sign, thousands commas, an exponent, and a minus
// in front, behind or as parentheses.
std::optional<double> readRegionalNumber(const QString& text)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    bool signSeen = false;
    // Parentheses count as the sign, so "(5)" is -5 while "(-5)" is refused.
    if (s.startsWith(u'(') && s.endsWith(u')')) {
        negative = true;
        signSeen = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    bool currencySeen = false;
    // Takes at most one sign and one dollar sign in either order, so "-$5" and "$-5" both give -5.
    for (;;) {
        if (s.isEmpty())
            return std::nullopt;
        const QChar c = s.at(0);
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
        s = s.left(s.size() - 1).trimmed();
    }
    QString number;
    qsizetype i = 0;
    int digits = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c >= u'0' && c <= u'9') {
            number += c;
            // Commas are skipped wherever they stand after the first digit, with no check on
            // groups of three: "1,23" is 123.
            ++digits;
        } else if (c == u',' && digits > 0) {
            continue;
        } else {
            break;
        }
    }
    if (i < s.size() && s.at(i) == u'.') {
        number += u'.';
        for (++i; i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9'; ++i) {
            number += s.at(i);
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s.at(i) == u'e' || s.at(i) == u'E')) {
        number += u'e';
        ++i;
        if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
            number += s.at(i++);
        int expDigits = 0;
        for (; i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9'; ++i) {
            number += s.at(i);
            ++expDigits;
        }
        // An "e" without digits refuses the text, where readLeadingNumber falls back to the
        // mantissa.
        if (expDigits == 0)
            return std::nullopt;
    }
    // Characters left over mean the text is not purely a number.
    if (i != s.size())
        return std::nullopt;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

bool readsAsNumber(const QString& text)
{
    return readRegionalNumber(text).has_value();
}

// Takes the two words in any case, then numbers, where whatever is not 0 is true: "-1" is true.
// Other text, an empty one included, gives no answer.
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
    // The 15 digits drop binary noise: 0.1 + 0.2 comes out as "0.3".
    return plainText(toDecimal(value));
}

// Ties are judged on the decimal digits: 1.015 is stored slightly below its written value, yet
// counts as a tie and gives 1.02. decimals must be 0 or more.
double roundHalfEven(double value, int decimals)
{
    return toDouble(roundDecimal(toDecimal(value), decimals, Halves::ToEven));
}

std::optional<qint16> toWhole16(double value)
{
    const Decimal d = roundDecimal(toDecimal(value), 0, Halves::ToEven);
    // Checked on the text first, so that toInt gets at most five digits and cannot overflow.
    if (d.whole.size() > 5)
        return std::nullopt;
    const int magnitude = d.whole.isEmpty() ? 0 : d.whole.toInt();
    const int whole = d.negative ? -magnitude : magnitude;
    if (whole < -32768 || whole > 32767)
        return std::nullopt;
    return static_cast<qint16>(whole);
}

QString formatNumber(double value, const QString& format)
{
    const QStringList sections = splitSections(format);
    const Decimal d = toDecimal(value);
    auto show = [&](int index, Decimal magnitude) {
        const Section s = parseSection(sections.at(index));
        // The sign is handled apart, by the section or the minus added at the end. The percent
        // shift comes before rounding: 0.125 through "0%" becomes 12.5 and then 13.
        magnitude.negative = false;
        return roundDecimal(shiftPoint(magnitude, 2 * s.percents), s.fracPlaces, Halves::AwayFromZero);
    };
    const int zeroSection = sections.size() >= 3 && !sections.at(2).isEmpty() ? 2 : 0;
    int index = 0;
    if (d.isZero())
        index = zeroSection;
    else if (d.negative && sections.size() >= 2 && !sections.at(1).isEmpty())
        index = 1;
    Decimal shown = show(index, d);
    // A negative section brings its own sign, so -5 through "0.00;(0.00)" is "(5.00)"; with the
    // first section a minus is added.
    bool minus = d.negative && index == 0;
    // The value is rounded again for the new section, whose number of places may differ. Thus
    // -0.004 through "0.00;(0.00)" is "0.00" and not "(0.00)".
    if (shown.isZero() && index != zeroSection) {  // rounds to zero: shown as zero, without a sign
        index = zeroSection;
        shown = show(index, d);
        minus = false;
    } else if (shown.isZero()) {
        minus = false;
    }
    const QString text = applySection(parseSection(sections.at(index)), shown);
    return minus ? u'-' + text : text;
}

// ---- Dates ----

QString shortDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    // Month first, without padding: "3/5/2024".
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString dateTimeText(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    const QTime t = value.time();
    // Midnight counts as having no time, so the date stands alone. Milliseconds are part of the
    // test but are not written.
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

// Knows two shapes, the ISO one and month/day/year with an optional time. A date without a time
// gets midnight, which dateTimeText leaves out again.
std::optional<QDateTime> readDateTime(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    if (isoDateTimePattern().match(s).hasMatch()) {
        // Ten characters are a bare date, since the pattern has already fixed the shape.
        if (s.size() == 10) {
            const QDate d = QDate::fromString(s, Qt::ISODate);
            return d.isValid() ? std::optional<QDateTime>(QDateTime(d, QTime(0, 0))) : std::nullopt;
        }
        QString iso = s;
        // The separator at index 10 may be a blank; with a "T" one ISO parser serves both
        // spellings.
        iso[10] = u'T';
        const QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
        return dt.isValid() ? std::optional<QDateTime>(dt) : std::nullopt;
    }
    static const QRegularExpression us(QStringLiteral(
        R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?$)"));
    const QRegularExpressionMatch m = us.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        int hour = m.captured(4).toInt();
        const QString ampm = m.captured(7).toUpper();
        if (!ampm.isEmpty()) {
            // With a marker the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 2 PM
            // becomes 14. Without one, QTime's own check below limits the hour to 0 to 23.
            if (hour < 1 || hour > 12)
                return std::nullopt;
            hour = hour % 12 + (ampm == u"PM" ? 12 : 0);
        }
        time = QTime(hour, m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time);
}

// ---- Display ----

QString formatText(const QString& raw, const QString& format)
{
    if (format.isEmpty() || raw.isEmpty())
        return raw;
    // The order of the tests matters: a mask consists of "#" and literals, so it would also pass
    // for a number format and has to be tried before that.
    if (isDateFormat(format)) {
        const auto value = readDateTime(raw);
        return value ? formatDate(*value, format) : raw;
    }
    if (const int places = maskPlaces(format)) {
        // Raw text with another number of digits, or already punctuated, is left as it is.
        return raw.size() == places && allDigits(raw) ? applyMask(raw, format) : raw;
    }
    const auto value = readRegionalNumber(raw);
    return value ? formatNumber(*value, format) : raw;
}

// columnType is the type the column declares, which can differ from the type of the value held; it
// is used for values that arrive as text.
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
    // Binary data is given no text.
    case QMetaType::QByteArray:
        return {};
    case QMetaType::QString: {
        const QString text = value.toString();
        const int column = columnType.id();
        // A floating-point column delivered as text is brought to the same form as a real double:
        // "1.50" becomes "1.5".
        if (column == QMetaType::Double || column == QMetaType::Float) {
            const auto n = readRegionalNumber(text);
            return n ? plainNumber(*n) : text;
        }
        // Goes by the shape of the text, whatever the column: "2024-03-05" becomes "3/5/2024". An
        // impossible date keeps its text.
        if (isoDateTimePattern().match(text).hasMatch()) {
            const auto d = readDateTime(text);
            return d ? dateTimeText(*d) : text;
        }
        return text;
    }
    default:
        return value.toString();
    }
}

// Gives one text per column in select order, with an empty one for NULL, so positions match the
// query's columns. The query must already stand on a row; its position is not moved.
QStringList rowTexts(const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    QStringList texts;
    texts.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        texts << valueText(query.value(i), record.field(i).metaType());
    return texts;
}

}  // namespace shell
