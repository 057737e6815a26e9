// Number readings, plain number text, rounding, display formats and date texts.
#include "text/Numbers.h"
#include "support/NumberCases.h"
#include "support/QtText.h"

#include <QVariant>
#include <gtest/gtest.h>

using namespace text;

using testsupport::s;

namespace {

// A result as a comparable value: a number, a text, or nothing (an invalid QVariant).
template <class T>
QVariant opt(const std::optional<T>& v)
{
    // The QVariant keeps the type of the reading, so a reading of 0.0 or false is a valid value
    // and differs from the invalid QVariant of an empty optional. The tables depend on this:
    // readBoolean of "0" must give false, while readBoolean of "yes" must give nothing.
    return v ? QVariant::fromValue(*v) : QVariant();
}

// One row of a table. Its calls run while the braced list is built, before checkAll is entered, so
// a crash inside a reading stops the test before any row has been compared or named.
struct Example {
    const char* what;
    // QVariant lets numbers, flags, texts and dates share one table.
    QVariant actual;
    // QVariant() here means that no value is expected. QString() is a different expectation, a
    // text without characters; a null and an empty QString compare equal, so a row cannot tell
    // those two apart.
    QVariant expected;
};

// Compares the rows in order and goes on after a mismatch, since EXPECT_EQ does not leave the
// function; one run therefore reports each failing row of a table.
void checkAll(std::initializer_list<Example> examples)
{
    for (const Example& e : examples) {
        // The rows share one EXPECT_EQ, so its file position cannot tell which row failed. The
        // trace adds the row's name to a failure and ends with the iteration.
        SCOPED_TRACE(e.what);
        // The values are written out as text to make a failure readable. An invalid QVariant and
        // an empty text both print as nothing here, though they do not compare equal.
        EXPECT_EQ(e.actual, e.expected) << "got " << e.actual.toString().toStdString() << ", want "
                                        << e.expected.toString().toStdString();
    }
}

}  // namespace

// Every example the descriptions of the system give for readings, texts, rounding and formats.
TEST(Numbers, TheDescribedExamples)
{
    // The two readings differ on purpose: "1,250.00" gives 1 when the leading reading stops at the
    // comma, while the regional one takes the currency sign and grouping and gives 1250. Products
    // and sums such as 3 * 1.115 may be off in their last binary digits, and the plain text must
    // still be 3.345. Rounding takes a half to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    checkAll({
        {"leading reading stops at the grouping comma", readLeadingNumber(s("1,250.00")), 1.0},
        {"leading reading: currency sign first", readLeadingNumber(s("$5.00")), 0.0},
        {"leading reading: no number", readLeadingNumber(s("abc")), 0.0},
        {"leading reading: number then text", readLeadingNumber(s("12abc")), 12.0},
        {"regional reading: currency and grouping", opt(readRegionalNumber(s("$1,250.00"))), 1250.0},
        {"regional reading: grouping", opt(readRegionalNumber(s("1,234.50"))), 1234.5},
        {"regional reading fails on text", opt(readRegionalNumber(s("abc"))), QVariant()},
        {"regional reading fails on empty text", opt(readRegionalNumber(QString())), QVariant()},
        {"numeric: sign, point, grouping", readsAsNumber(s("-1,234.5")), true},
        {"numeric: text", readsAsNumber(s("12abc")), false},
        {"plain 0", plainNumber(0), s("0")},
        {"plain 7.5", plainNumber(7.5), s("7.5")},
        {"plain 0.3", plainNumber(0.3), s("0.3")},
        {"plain -10", plainNumber(-10), s("-10")},
        {"plain 3 x 1.115", plainNumber(3 * 1.115), s("3.345")},
        {"plain 10.1 + 5.05", plainNumber(10.1 + 5.05), s("15.15")},
        {"round 0.125 to cents", roundHalfEven(0.125), 0.12},
        {"whole 2.5", opt(toWhole16(2.5)), QVariant::fromValue<qint16>(2)},
        {"whole 3.5", opt(toWhole16(3.5)), QVariant::fromValue<qint16>(4)},
        {"#,##0.00 of 1234.5", formatNumber(1234.5, formats::Amount), s("1,234.50")},
        {"0.00% of 0.0825", formatText(s("0.0825"), formats::Percent), s("8.25%")},
        {"0.0% of 0.08", formatText(s("0.08"), formats::Rate), s("8.0%")},
        {"phone of ten digits", formatText(s("5551234567"), formats::Phone), s("(555) 123-4567")},
        {"phone: text that is no number", formatText(s("ask for Bob"), formats::Phone), s("ask for Bob")},
        {"rate: text that is no number", formatText(s("n/a"), formats::Rate), s("n/a")},
        {"grid date", formatText(s("1/5/2024"), formats::Date), s("01/05/2024")},
    });
}

// Covers the borders of the readings: where a leading number ends, which signs and points a
// regional number accepts, and where rounding or a 16-bit range tips over.
TEST(Numbers, EdgeCasesOfReadingsAndTexts)
{
    // Halves are judged on the decimal as written, not on the binary value: the double 2.675 lies
    // slightly below the half, yet 7 is odd and the result is 2.68, while 1.005 stays at 1.00
    // because 0 is even. The range is checked after rounding: 32767.5 would become 32768 and gives
    // nothing, but -32768.5 goes to the even -32768, which still fits. Infinities and NaN give
    // nothing.
    checkAll({
        {"leading: blanks, sign, exponent", readLeadingNumber(s("  -12.5e2x")), -1250.0},
        {"leading: blanks inside are skipped", readLeadingNumber(s(" 1 2")), 12.0},
        {"leading: point first", readLeadingNumber(s(".5")), 0.5},
        {"leading: sign alone", readLeadingNumber(s("-")), 0.0},
        {"leading: exponent without digits", readLeadingNumber(s("1e")), 1.0},
        {"leading: second point ends it", readLeadingNumber(s("1.2.3")), 1.2},
        {"regional: parentheses", opt(readRegionalNumber(s("($5.00)"))), -5.0},
        {"regional: minus before currency", opt(readRegionalNumber(s("-$5"))), -5.0},
        {"regional: minus behind", opt(readRegionalNumber(s("5-"))), -5.0},
        {"regional: blanks around", opt(readRegionalNumber(s(" 12 "))), 12.0},
        {"regional: exponent", opt(readRegionalNumber(s("1e3"))), 1000.0},
        {"regional: two points", opt(readRegionalNumber(s("1.2.3"))), QVariant()},
        {"regional: currency alone", opt(readRegionalNumber(s("$"))), QVariant()},
        {"regional: point alone", opt(readRegionalNumber(s("."))), QVariant()},
        {"regional: leading comma", opt(readRegionalNumber(s(",5"))), QVariant()},
        {"regional: text after", opt(readRegionalNumber(s("12abc"))), QVariant()},
        {"plain: large", plainNumber(1e20), s("100000000000000000000")},
        {"plain: small", plainNumber(0.00001), s("0.00001")},
        {"plain: negative zero", plainNumber(-0.0), s("0")},
        {"plain: 15 digits", plainNumber(1.0 / 3.0), s("0.333333333333333")},
        {"round: 2.675 as written is halfway", roundHalfEven(2.675), 2.68},
        {"round: 0.135", roundHalfEven(0.135), 0.14},
        {"round: negative half", roundHalfEven(-0.125), -0.12},
        {"round: 1.005", roundHalfEven(1.005), 1.0},
        {"round: to whole", roundHalfEven(2.5, 0), 2.0},
        {"round: carry", roundHalfEven(9.995), 10.0},
        {"whole: top of range", opt(toWhole16(32767.4)), QVariant::fromValue<qint16>(32767)},
        {"whole: rounds past the top", opt(toWhole16(32767.5)), QVariant()},
        {"whole: bottom, half to even", opt(toWhole16(-32768.5)), QVariant::fromValue<qint16>(-32768)},
        {"whole: far out", opt(toWhole16(40000)), QVariant()},
        {"whole: infinity", opt(toWhole16(HUGE_VAL)), QVariant()},
        {"whole: minus infinity", opt(toWhole16(-HUGE_VAL)), QVariant()},
        {"whole: no number", opt(toWhole16(std::nan(""))), QVariant()},
        {"boolean True", opt(readBoolean(s("True"))), true},
        {"boolean false", opt(readBoolean(s("false"))), false},
        {"boolean 1", opt(readBoolean(s("1"))), true},
        {"boolean -1", opt(readBoolean(s("-1"))), true},
        {"boolean 0", opt(readBoolean(s("0"))), false},
        {"boolean empty", opt(readBoolean(QString())), QVariant()},
        {"boolean yes", opt(readBoolean(s("yes"))), QVariant()},
    });
}

// Formats round halves away from zero, unlike roundHalfEven: -0.125 shows as ($0.13) here, while
// that function gives -0.12.
TEST(Numbers, EdgeCasesOfFormats)
{
    // The sign is decided after rounding, so -0.001 shows as $0.00 and not in parentheses. A grid
    // money format drops unused digits but keeps its point, which turns 1234 into "$1,234.". An
    // escaped percent sign is a plain character and does not multiply by 100, so 5 gives "#5%",
    // whereas the percent format turns 1 into 100.00%. Texts a format cannot read, such as
    // 2/30/2024, come back unchanged.
    checkAll({
        {"money", formatText(s("1234.5"), formats::Money), s("$1,234.50")},
        {"money negative", formatText(s("-1234.5"), formats::Money), s("($1,234.50)")},
        {"money zero", formatText(s("0"), formats::Money), s("$0.00")},
        {"money rounding to zero has no sign", formatNumber(-0.001, formats::Money), s("$0.00")},
        {"money half away from zero", formatNumber(-0.125, formats::Money), s("($0.13)")},
        {"money of a grouped text", formatText(s("$1,250"), formats::Money), s("$1,250.00")},
        {"money: text stays", formatText(s("12 Main"), formats::Money), s("12 Main")},
        {"money: empty stays", formatText(QString(), formats::Money), QString()},
        {"grid money", formatText(s("1234.5"), formats::GridMoney), s("$1,234.5")},
        {"grid money whole keeps the point", formatText(s("1234"), formats::GridMoney), s("$1,234.")},
        {"grid money below one", formatText(s("0.5"), formats::GridMoney), s("$.5")},
        {"grid money negative", formatText(s("-5"), formats::GridMoney), s("-$5.")},
        {"currency negative", formatText(s("-5"), formats::Currency), s("-$5.00")},
        {"amount 2.675", formatNumber(2.675, formats::Amount), s("2.68")},
        {"amount millions", formatNumber(1234567.891, formats::Amount), s("1,234,567.89")},
        {"amount negative", formatNumber(-1234.5, formats::Amount), s("-1,234.50")},
        {"whole 12.5", formatText(s("12.5"), formats::Whole), s("13")},
        {"whole -0.4", formatText(s("-0.4"), formats::Whole), s("0")},
        {"weight", formatText(s("1234.567"), formats::Decimal2), s("1,234.57")},
        {"percent of a whole fraction", formatText(s("1"), formats::Percent), s("100.00%")},
        {"three sections: zero", formatNumber(0, s("0.0;(0.0);\"nil\"")), s("nil")},
        {"quoted and escaped literals", formatNumber(5, s("\"#\"0\\%")), s("#5%")},
        {"phone: nine digits stay", formatText(s("555123456"), formats::Phone), s("555123456")},
        {"phone: written with dashes stays", formatText(s("555-123-4567"), formats::Phone), s("555-123-4567")},
        {"phone: a blank in front stays", formatText(s(" 5551234567"), formats::Phone), s(" 5551234567")},
        {"date from ISO", formatText(s("2024-01-05"), formats::Date), s("01/05/2024")},
        {"date from ISO with time", formatText(s("2024-12-31 15:04:05"), formats::Date), s("12/31/2024")},
        {"date with time", formatText(s("1/5/2024 3:04:05 PM"), formats::Date), s("01/05/2024")},
        {"date: text stays", formatText(s("n/a"), formats::Date), s("n/a")},
        {"date: impossible day stays", formatText(s("2/30/2024"), formats::Date), s("2/30/2024")},
        {"no format", formatText(s("1234.5"), QString()), s("1234.5")},
    });
}

// A number column's raw texts shown through every numeric format give exactly what reading
// the text as a number and formatting that number gives: the short way for plain decimal
// texts must not change a single character (rounding, grouping, signs, zero, long numbers).
TEST(Numbers, NumberTextsShowAsTheirValues)
{
    // The texts sit where a shortcut over digits could part from the reading: halves and near
    // halves, carries such as 999999.995, a zero with a sign, more than fifteen digits, and forms
    // that need the full reading or none, such as "(5.00)", "1E-2", "--5" and a digit from outside
    // ASCII.
    const QStringList raws = {
        "0", "-0", "0.00", "-0.00", "000", "0.004", "-0.004", "0.005", "-0.005", "0.0049999", "0.125", "-0.125",
        "0.135", "1.005", "2.675", "-2.675", "1.115", "3.345", "0.5", "-0.5", "0.05", "7", "-7", "12.5", "-12.5",
        "1234", "1234.5", "-1234.5", "1234.567", "999.995", "-999.995", "999999.995", "1000000", "-1000000.01",
        "00012.50", "12.3400", "100000000000000000000", "123456789012345", "-123456789012345",
        "12345678901234.5", "1234567890123.455", "1234567890123456", "12345678901234567890", "0.1234567890123456",
        "0.000000000000001", "0.0000000000000015", "99999999999999.99", "9999999999999.995", "4503599627370497",
        "12.", ".5", "-.5", "+5", " 5", "5 ", "1,234.50", "$5", "(5.00)", "5-", "1e3", "1E-2", "-", ".", "-.",
        "12.3.4", "1-2", "abc", "12abc", "--5", "0x10", "\u0661", "",
        "1234567890123456789012345678901", "0.00000000000000000000000000001",
    };
    // Two formats are written out here to go beyond the named ones: one with three decimals, and
    // one with separate sections for positive, negative and zero values.
    const QStringList numberFormats = {formats::GridMoney, formats::Money, formats::Currency, formats::Amount,
                                       formats::Decimal2, formats::Whole, formats::Rate, formats::Percent,
                                       QStringLiteral("0.000"), QStringLiteral("#,##0;(#,##0);\"zero\"")};
    for (const QString& format : numberFormats)
        for (const QString& raw : raws) {
            // Names both the format and the raw text, because the same assertion runs for each
            // pair of them.
            SCOPED_TRACE((format + QStringLiteral(" of ") + raw).toStdString());
            // An empty result means the text is no number; the expected display is then the raw
            // text itself.
            const auto value = readRegionalNumber(raw);
            // Both sides come from the code under test, so this proves that the two ways agree,
            // not that their digits are right. A mistake they share would pass here; the fixed
            // results below catch some of those.
            EXPECT_EQ(formatText(raw, format), value ? formatNumber(*value, format) : raw);
        }

    // Fixed results for the delicate cases. In 999999.995 the carry runs through all digits and
    // adds a group, giving "$1,000,000.". Fifteen digits survive unchanged, but 1234567890123456
    // has sixteen and shows as 1234567890123460, rounded to fifteen significant digits.
    checkAll({
        {"a half cent rounds away from zero", formatText(s("0.005"), formats::Amount), s("0.01")},
        {"a negative half cent", formatText(s("-0.005"), formats::Money), s("($0.01)")},
        {"just under a half cent", formatText(s("-0.0049999"), formats::Money), s("$0.00")},
        {"rounding carries into a new group", formatText(s("999999.995"), formats::GridMoney), s("$1,000,000.")},
        {"negative zero", formatText(s("-0"), formats::Currency), s("$0.00")},
        {"fifteen digits are kept", formatText(s("-123456789012345"), formats::Amount),
         s("-123,456,789,012,345.00")},
        {"sixteen digits are read as a double", formatText(s("1234567890123456"), formats::Whole),
         s("1234567890123460")},
        {"leading zeros", formatText(s("00012.50"), formats::GridMoney), s("$12.5")},
        {"a trailing point", formatText(s("12."), formats::Currency), s("$12.00")},
    });
}

// Covers both directions, dates written as text and texts read back as dates.
TEST(Numbers, DateTexts)
{
    // Month and day differ, so a swap of the two would show up as 5/1/2024.
    const QDate jan5(2024, 1, 5);
    // Month and day are written without padding, but the year is filled up to four digits: 999
    // becomes 0999. A time of exactly midnight is left out, so such a value looks like a plain
    // date, while half past midnight shows as 12:30:00 AM. Reading takes the month first, which
    // makes 13/1/2024 no date, and hour 13 is refused once PM follows it.
    checkAll({
        {"short date", shortDate(jan5), s("1/5/2024")},
        {"two-digit month and day", shortDate(QDate(2024, 12, 31)), s("12/31/2024")},
        {"year ending in a single digit", shortDate(QDate(2009, 10, 1)), s("10/1/2009")},
        {"year ending in zeros", shortDate(QDate(2000, 2, 29)), s("2/29/2000")},
        {"first four-digit year", shortDate(QDate(1000, 1, 1)), s("1/1/1000")},
        {"last four-digit year", shortDate(QDate(9999, 12, 31)), s("12/31/9999")},
        {"three-digit year padded", shortDate(QDate(999, 7, 4)), s("7/4/0999")},
        {"five-digit year", shortDate(QDate(10000, 1, 5)), s("1/5/10000")},
        {"no date", shortDate(QDate()), QString()},
        {"date value without time", dateTimeText(QDateTime(jan5, QTime(0, 0))), s("1/5/2024")},
        {"afternoon", dateTimeText(QDateTime(jan5, QTime(15, 4, 5))), s("1/5/2024 3:04:05 PM")},
        {"after midnight", dateTimeText(QDateTime(jan5, QTime(0, 30))), s("1/5/2024 12:30:00 AM")},
        {"noon", dateTimeText(QDateTime(jan5, QTime(12, 0))), s("1/5/2024 12:00:00 PM")},
        {"read back with time", opt(readDateTime(s("1/5/2024 3:04:05 PM"))), QDateTime(jan5, QTime(15, 4, 5))},
        {"read back short date", opt(readDateTime(s("01/05/2024"))), QDateTime(jan5, QTime(0, 0))},
        {"read 24-hour time", opt(readDateTime(s("1/5/2024 15:04"))), QDateTime(jan5, QTime(15, 4))},
        {"read ISO", opt(readDateTime(s("2024-01-05T15:04:05.250"))), QDateTime(jan5, QTime(15, 4, 5, 250))},
        {"not a date", opt(readDateTime(s("13/1/2024"))), QVariant()},
        {"hour 13 PM", opt(readDateTime(s("1/5/2024 13:00 PM"))), QVariant()},
    });
}

// The type of the column, passed as the second argument, decides how a text from the database is
// shown; the text's own look does not.
TEST(Numbers, DatabaseValuesAsText)
{
    // "2024-01-05" from a date column becomes 1/5/2024, but a date-like text from a text column
    // stays as stored, and "0012" keeps its zeros. With the type double, "12.5000" loses its
    // trailing zeros. A text that does not fit its column's type, such as "soon" for a date, is
    // shown as it is. A QVariant that has a type but no value is the NULL case.
    checkAll({
        {"NULL", valueText(QVariant(QMetaType::fromType<double>())), QString()},
        {"invalid", valueText(QVariant()), QString()},
        {"date", valueText(QDate(2024, 1, 5)), s("1/5/2024")},
        {"date and time", valueText(QDateTime(QDate(2024, 1, 5), QTime(9, 5))), s("1/5/2024 9:05:00 AM")},
        {"real", valueText(12.5), s("12.5")},
        {"whole money as real", valueText(12.0), s("12")},
        {"numeric column given back as text", valueText(s("12.5000"), QMetaType::fromType<double>()), s("12.5")},
        {"text column with leading zeros", valueText(s("0012")), s("0012")},
        {"date column given back as text", valueText(s("2024-01-05"), QMetaType::fromType<QDate>()), s("1/5/2024")},
        {"date-time column given back as text", valueText(s("2024-01-05 09:05:00.000"), QMetaType::fromType<QDateTime>()),
         s("1/5/2024 9:05:00 AM")},
        {"date-time column in SQLite's form", valueText(s("2024-01-05T09:05:00.000"), QMetaType::fromType<QDateTime>()),
         s("1/5/2024 9:05:00 AM")},
        {"text column holding a date", valueText(s("2025-01-17"), QMetaType::fromType<QString>()), s("2025-01-17")},
        {"text column holding a date and time", valueText(s("2025-01-17 10:30:00")), s("2025-01-17 10:30:00")},
        {"date column holding no date", valueText(s("soon"), QMetaType::fromType<QDate>()), s("soon")},
        {"identity", valueText(QVariant::fromValue<qint64>(42)), s("42")},
        {"flag", valueText(true), s("True")},
    });
}

// Every text of the table reads as the table says, through each reading a box uses.
TEST(Numbers, NumberBoxesReadOneWay)
{
    for (const testsupport::TypedNumber& c : testsupport::typedNumbers()) {
        // The quotes make blanks at either end of the text visible in a failure message.
        SCOPED_TRACE("\"" + c.text.toStdString() + "\"");
        // Both sides go through opt, so a text expected to be unreadable must give no value; a
        // reading of zero would fail.
        EXPECT_EQ(opt(readNumber(c.text)), opt(c.reading));
        EXPECT_EQ(readsAsNumber(c.text), c.reading.has_value());
        // An unreadable text counts as 0 here, so this call alone cannot tell "abc" from "0"; the
        // two checks above do.
        EXPECT_EQ(numberOrZero(c.text), c.reading.value_or(0.0));
    }
    // With true as the second argument, a percent sign is accepted and divides by 100: "1,250 %"
    // gives 12.5. Without it, the same sign makes the text unreadable. Four hundred nines exceed
    // the largest double, about 1.8e308, and read as an infinity of the right sign, not as
    // nothing, so a later range check has to turn such a value away.
    checkAll({
        {"rate typed as a percentage", opt(readNumber(s("8.25%"), true)), 0.0825},
        {"grouped percentage", opt(readNumber(s("1,250 %"), true)), 12.5},
        {"percent sign alone", opt(readNumber(s("%"), true)), QVariant()},
        {"percent sign where no rate is taken", opt(readNumber(s("8%"))), QVariant()},
        {"too many digits for a double", opt(readNumber(QString(400, u'9'))), HUGE_VAL},
        {"too many digits, negative", opt(readNumber(s("-") + QString(400, u'9'))), -HUGE_VAL},
    });
}

// A number that reads is held by a column of its kind, or not, the same on both engines.
TEST(Numbers, ColumnsHoldTheNumbersOfTheirKind)
{
    for (const testsupport::RangeCase& c : testsupport::rangeCases()) {
        // A long text is cut to 40 characters to keep the message short; the kind is printed as
        // its number.
        SCOPED_TRACE(c.text.left(40).toStdString() + " in kind " + std::to_string(int(c.kind)));
        const std::optional<double> n = readNumber(c.text);
        // Must be an ASSERT: the next line dereferences n, which is undefined for an empty
        // optional. A case added to the table therefore needs a text that reads as a number, even
        // when the column cannot hold it.
        ASSERT_TRUE(n);
        EXPECT_EQ(schema::holdsNumber(c.kind, *n), c.holds);
    }
    // A text kind refuses even a plain 1, and a number kind refuses NaN, which no typed text in
    // the loop stands for directly.
    EXPECT_FALSE(schema::holdsNumber(schema::Kind::Text, 1));
    EXPECT_FALSE(schema::holdsNumber(schema::Kind::Number, std::nan("")));
}

// A part of a date with many digits is no date; the digits are not summed past what a date
// part holds.
TEST(Numbers, ShortDatesWithManyDigitsAreNoDates)
{
    // Twenty nines do not fit even an unsigned 64-bit integer, which ends at 18446744073709551615,
    // so adding up these digits without a limit would overflow.
    const QString many = s("99999999999999999999");
    // The overlong part is tried in each of the three positions. 2147483648 is one more than a
    // signed 32-bit integer holds and must not wrap round to some other year. A five-digit year is
    // refused in reading although shortDate writes one, so such a date does not survive the way to
    // text and back.
    checkAll({
        {"many digits in the year", opt(readDateTime(s("1/5/") + many)), QVariant()},
        {"many digits in the month", opt(readDateTime(many + s("/5/2024"))), QVariant()},
        {"many digits in the day", opt(readDateTime(s("1/") + many + s("/2024"))), QVariant()},
        {"ten-digit year", opt(readDateTime(s("1/5/2147483648"))), QVariant()},
        {"grid date of many digits stays", formatText(s("1/5/") + many, formats::Date), s("1/5/") + many},
        {"five-digit year", opt(readDateTime(s("1/5/20245"))), QVariant()},
        {"still a date", opt(readDateTime(s("12/31/2024"))), QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
    });
}

// An amount rounded to cents is the amount the "#,##0.00" text shows, read again, to the last bit
// and the sign of a zero: halves away from zero, whatever the sign; for amounts written by hand
// and for those sums and rates leave in their last digits, up to the largest a money column
// holds.
TEST(Numbers, AnAmountRoundedToCentsIsTheAmountItsTextShows)
{
    // The yardstick for roundToCents: the value takes the long way through the displayed text and
    // back. For 0.125 that is "0.13" and then 0.13.
    const auto shown = [](double value) {
        return readRegionalNumber(formatNumber(value, formats::Amount)).value_or(0.0);
    };
    // Besides written amounts, the list holds results of arithmetic such as 0.1 + 0.2, whose last
    // bits differ from those of the decimal one would write, and values so large that few bits are
    // left for the cents.
    QList<double> amounts = {0.0,     -0.0,     0.004,          0.005,        0.0049999,   0.015,        0.025,
                             0.125,   0.135,    1.005,          2.675,        9.995,       10.125,       24.685,
                             0.1 + 0.2, 3 * 1.115, 1.15 * 3,     100 * 1.1,    1234.565,    1234567.891, 99999.995,
                             1e-9,    123456789.125, 999999999999.995, 999999999999999.0, 99999999999999.99,
                             0.5,     7,        1e14 + 0.005};
    // What a payment's discount and a document's totals leave: a balance of any cents at the
    // rates of the terms, and a subtotal with its tax.
    for (int cents = 0; cents <= 100000; cents += 37)
        for (double percent : {0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 8.25, 10.0}) {
            // The step of 37 shares no factor with 100, so the balances run through each possible
            // cents ending without trying all amounts up to 1000.00. A balance of 37.00 at 0.5
            // percent gives 0.185, a half cent that the binary value may miss by a little.
            amounts << cents / 100.0 * percent / 100.0;
            // The addition rounds once more, so the sum can carry a different last-bit error than
            // the rate alone: 37.00 with 8.25 percent gives about 40.0525.
            amounts << cents / 100.0 + cents / 100.0 * percent / 100.0;
        }
    // The size is taken before the loop because the loop appends to the same list; compared with
    // the growing size, it would not end.
    const qsizetype count = amounts.size();
    // Adds the negative of each amount, so that halves are tried on both sides of zero. Zeros are
    // negated too, which gives zeros of both signs.
    for (qsizetype i = 0; i < count; ++i)
        amounts << -amounts.at(i);
    for (double amount : amounts) {
        // Seventeen significant digits tell any two doubles apart; with fewer, 0.30000000000000004
        // could print as 0.3 and hide the value that failed.
        SCOPED_TRACE(QString::number(amount, 'g', 17).toStdString());
        const double rounded = roundToCents(amount);
        // Compared exactly and not within a tolerance, since a difference in the last bit already
        // counts as a failure.
        EXPECT_EQ(rounded, shown(amount));
        // Needed beside the check above because 0.0 == -0.0 is true: a small negative amount
        // rounded to -0.0 would pass there although the text "0.00" reads back as a positive zero.
        EXPECT_EQ(std::signbit(rounded), std::signbit(shown(amount)));
    }
}

// The formats a thread keeps parsed are few however many it is handed (a format made for each
// value, say): every one is applied as written, the kept ones stay below the bound, and a
// format used before works on after the others.
TEST(NumberFormats, ManyDistinctFormatsAreAppliedAndFewAreKept)
{
    // Twenty times the bound, so that new formats keep arriving long after the store could be
    // full.
    for (int i = 0; i < 20 * text::detail::kKeptFormats; ++i) {
        // The number stands inside the quoted part, which makes each format a distinct text while
        // the digits it produces stay the same. For i = 12 the display is "1,234.50 #12", and the
        // quoted # is a plain character, not a place for a digit.
        const QString format = s("#,##0.00\" #%1\"").arg(i);
        // A format mistaken for an earlier one would show the wrong number after the #. ASSERT
        // stops at the first mismatch instead of repeating it for the remaining formats.
        ASSERT_EQ(formatNumber(1234.5, format), s("1,234.50 #%1").arg(i));
        // Checked after each new format and not just at the end, so a store that outgrows the
        // bound for a while is noticed too. Reaching the bound exactly is allowed.
        ASSERT_LE(text::detail::keptFormatCount(), text::detail::kKeptFormats) << "after " << i + 1 << " formats";
        // Returns to the money format at i = 0, 7, 14 and so on, with other formats in between.
        // Its result must be the same whether it is still kept or has to be parsed again.
        if (i % 7 == 0) {
            // A negative value uses the section with parentheses, so a format restored with just
            // its first section would fail.
            ASSERT_EQ(formatNumber(-5, formats::Money), s("($5.00)"));
        }
    }
}
