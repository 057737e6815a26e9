#pragma once
// Numbers, dates and display formats: how the windows read numbers out of texts, write
// computed numbers back as text, round amounts, and show raw texts through a display format.
//
// Every box and grid cell holds a raw text; a display format only changes what is shown.
// The regional settings are fixed for the whole program: "." decimal point, "," digit
// grouping, "$" currency sign, dates month/day/year.
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QSqlQuery;

namespace text {

// The display formats the windows use.
namespace formats {
inline const QString Money = QStringLiteral("$#,##0.00;($#,##0.00)");  // money boxes
inline const QString GridMoney = QStringLiteral("$#,###.##");          // money columns of grids
inline const QString Currency = QStringLiteral("$#,##0.00");           // money, minus sign in front
inline const QString Amount = QStringLiteral("#,##0.00");              // amounts written into texts
inline const QString Decimal2 = QStringLiteral("#,###.##");            // weights and cubes
inline const QString Whole = QStringLiteral("0");                      // totals of counters
inline const QString Rate = QStringLiteral("0.0%");                    // rates held as fractions
inline const QString Percent = QStringLiteral("0.00%");                // tax percent held as a fraction
inline const QString Phone = QStringLiteral("(###) ###-####");         // phone and fax numbers
inline const QString Date = QStringLiteral("mm/dd/yyyy");              // dates in grids
}  // namespace formats

// ---- Reading numbers ----

// The one reading of a number box (every box and editable cell where a user types a number,
// for the totals and the save alike): blanks around it, an optional sign in front, digits with
// at most one decimal point, and "," only between groups of three digits before the point
// ("1,000", "-12,345.5", ".5"). No currency sign, parentheses, exponent or sign behind: "$5",
// "(5)", "1e3" and "2,5" read as nothing, and so do empty text and text that is no number.
// With percentAllowed a trailing "%" divides by 100 ("8.25%" is 0.0825). A number with more
// digits than a floating number holds reads as an infinity of its sign, which no column holds.
std::optional<double> readNumber(const QString& text, bool percentAllowed = false);

// What a computation takes from a box or cell: its number, 0 when the text reads as none.
double numberOrZero(const QString& text);

// Does the text read as a number (the reading of number boxes succeeds)?
bool readsAsNumber(const QString& text);

// The leading number of a text: blanks are skipped, then an optional sign, digits, one
// decimal point and an optional exponent are read up to the first other character.
// A text without a leading number reads as 0: "12abc" is 12, "1,250.00" is 1, "$5.00" is 0.
// For texts the program wrote itself; a box is read with readNumber.
double readLeadingNumber(const QString& text);

// The whole text as a number under the regional settings, as a display format shows it:
// blanks around it, a sign in front or behind, parentheses for a negative amount, the
// currency sign and digit grouping are accepted ("$1,250.00" is 1250, "(5.00)" is -5). Empty
// text and text that is no number give nothing. For showing texts; a box is read with
// readNumber.
std::optional<double> readRegionalNumber(const QString& text);

// A text read as true or false: "True"/"False" in any letter case, or a number (0 is false).
// Anything else gives nothing.
std::optional<bool> readBoolean(const QString& text);

// ---- Writing and rounding numbers ----

// Plain number text: decimal text of up to 15 significant digits, no digit grouping, no
// trailing zeros, not rounded otherwise ("0", "7.5", "0.3", "-10"; 3 x 1.115 gives "3.345").
QString plainNumber(double value);

// Rounds to the given number of decimals; a value exactly halfway goes to the even
// neighbour (0.125 gives 0.12). The value is taken as its plain number text.
double roundHalfEven(double value, int decimals = 2);

// An amount rounded to cents as the amount format ("#,##0.00") shows it: a value exactly halfway
// goes away from zero (2.675 gives 2.68, -0.125 gives -0.13), and one that rounds to nothing is 0
// without a sign. The value is taken as its plain number text.
double roundToCents(double value);

// A number as a 16-bit whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
// Nothing when the result lies outside -32768 to 32767, and for an infinity or no number.
std::optional<qint16> toWhole16(double value);

// A number through a numeric display format: digit placeholders "0" and "#", "." and ","
// (grouping), "%" (the value times 100), literal characters, quoted and backslashed literals,
// and up to three sections "positive;negative;zero". Rounds halves away from zero
// (1234.5 with "#,##0.00" gives "1,234.50"; -5 with "$#,##0.00;($#,##0.00)" gives "($5.00)").
QString formatNumber(double value, const QString& format);

namespace detail {
// The display formats formatNumber keeps parsed for the calling thread: at most
// kKeptFormats, so that a thread handed ever new formats does not keep them all.
inline constexpr int kKeptFormats = 64;
int keptFormatCount();
}  // namespace detail

// ---- Dates ----

// The short date of the regional settings: month/day/year without leading zeros ("1/5/2024").
QString shortDate(const QDate& date);

// A date value as text: its short date, followed by the time of day when it has one
// ("1/5/2024 3:04:05 PM").
QString dateTimeText(const QDateTime& value);

// A text read as a date and time: the short date (with or without a time of day), or the
// ISO form the database gives back ("2024-01-05", "2024-01-05 15:04:05"). Nothing otherwise.
std::optional<QDateTime> readDateTime(const QString& text);
// The same into a date and a time of day (no time zone work: fast enough for whole columns).
bool readDate(const QString& text, QDate& date, QTime& time);

// ---- Display ----

// What a raw text looks like through a display format. Empty text stays empty; a numeric
// format shows a text that reads as a number and leaves any other text unchanged; a date
// format ("mm/dd/yyyy") shows a text that reads as a date; a format made only of "#"
// placeholders and characters between them ("(###) ###-####") shows a text of exactly that
// many digits and leaves any other text unchanged. An empty format shows the text as it is.
QString formatText(const QString& raw, const QString& format);

// A display format made ready for many texts (the cells of a grid column): the same as
// formatText with that format, without looking the format up for every text.
class TextFormat {
public:
    explicit TextFormat(const QString& format = {});
    QString operator()(const QString& raw) const;
    bool isDate() const { return m_date; }
    // For a number format that shows a number's digits in the places its text has them (no
    // percent), the fewest decimal places it shows: a plain number text with no more decimals
    // is shown unrounded, each digit where the format puts it whatever its value but for 0.
    // -1 for any other format.
    int placedDecimals() const;

private:
    QString m_format;
    bool m_date = false;
    int m_maskPlaces = 0;
    struct Parsed;
    std::shared_ptr<const Parsed> m_parsed;  // the sections of a numeric format
};

// A database value as the text a box or grid cell holds: NULL is empty, numbers are plain
// number text, dates are dateTimeText, flags and texts as they are. columnType is the type of
// the result column (db::columnTypes), for values that the engine gives back as text:
// PostgreSQL NUMERIC, and SQLite's dates, which are shown as dates only when the column holds
// dates. A text column keeps every text as stored, also one that looks like a date.
QString valueText(const QVariant& value, QMetaType columnType = QMetaType());

// One column of the query's current row as valueText, with the column's type.
QString columnText(const QSqlQuery& query, int column);

// Every column of the query's current row as valueText, with the query's column types.
QStringList rowTexts(const QSqlQuery& query);

}  // namespace text
