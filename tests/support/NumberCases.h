#pragma once
// How a number box reads what is typed into it, as one table of texts and readings: the
// toolkit's tests check the reading against every row, and each window's tests drive its own
// boxes through a few rows, looking up here what the box must make of them.
#include "schema/Schema.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace testsupport {

struct TypedNumber {
    QString text;
    std::optional<double> reading;  // nothing: the box refuses the text
};

inline const QList<TypedNumber>& typedNumbers()
{
    const auto t = [](const char* text) { return QString::fromUtf8(text); };
    static const QList<TypedNumber> cases = {
        // Read: an optional sign, digits, a decimal point, separators between groups of three.
        {t("0"), 0.0},
        {t("2"), 2.0},
        {t("7.5"), 7.5},
        {t("-10"), -10.0},
        {t("+3"), 3.0},
        {t(" 12 "), 12.0},
        {t(".5"), 0.5},
        {t("-.25"), -0.25},
        {t("5."), 5.0},
        {t("1000"), 1000.0},
        {t("1,000"), 1000.0},
        {t("12,345.5"), 12345.5},
        {t("1,234.5"), 1234.5},
        {t("-1,234.5"), -1234.5},
        {t("-12,345.5"), -12345.5},
        {t("-1,234,567.25"), -1234567.25},
        {t("999,999"), 999999.0},
        {t("0.0825"), 0.0825},
        {t("9999999999999999999"), 1e19},
        // Refused, as text that is no number is.
        {QString(), std::nullopt},
        {t("  "), std::nullopt},
        {t("abc"), std::nullopt},
        {t("12abc"), std::nullopt},
        {t("2,5"), std::nullopt},
        {t("1,5"), std::nullopt},
        {t("1,0000"), std::nullopt},
        {t("1000,000"), std::nullopt},
        {t("1,000,00"), std::nullopt},
        {t(",100"), std::nullopt},
        {t("1,,000"), std::nullopt},
        {t("100,"), std::nullopt},
        {t("1.000,5"), std::nullopt},
        {t("1 000"), std::nullopt},
        {t("$5.00"), std::nullopt},
        {t("$100"), std::nullopt},
        {t("$5"), std::nullopt},
        {t("(5.00)"), std::nullopt},
        {t("(5)"), std::nullopt},
        {t("5-"), std::nullopt},
        {t("- 5"), std::nullopt},
        {t("1e3"), std::nullopt},
        {t("1.2.3"), std::nullopt},
        {t("-"), std::nullopt},
        {t("."), std::nullopt},
        {t("5%"), std::nullopt},  // a percent sign only where a box takes rates
    };
    return cases;
}

// What the table says a text reads as (the windows' tests ask for the rows they type).
inline std::optional<double> typedReading(const QString& text)
{
    for (const TypedNumber& c : typedNumbers())
        if (c.text == text)
            return c.reading;
    ADD_FAILURE() << "no row for " << text.toStdString() << " in the table of typed numbers";
    return std::nullopt;
}

// Numbers that read, and whether a column of each kind holds them.
struct RangeCase {
    QString text;
    schema::Kind kind;
    bool holds;
};

inline const QList<RangeCase>& rangeCases()
{
    using schema::Kind;
    const auto t = [](const char* text) { return QString::fromUtf8(text); };
    const QString digits400 = QString(400, u'9');
    const QString digits300 = t("1") + QString(300, u'0');
    static const QList<RangeCase> cases = {
        {t("999,999,999,999,999"), Kind::Money, true},
        {t("999999999999999.875"), Kind::Money, true},
        {t("1,000,000,000,000,000"), Kind::Money, false},
        {t("-999999999999999"), Kind::Quantity, true},
        {t("-1000000000000000"), Kind::Quantity, false},
        {t("9999999999999999999"), Kind::Money, false},
        {t("9999999999999999999"), Kind::Quantity, false},
        {t("2147483647"), Kind::Integer, true},
        {t("-2,147,483,648"), Kind::Integer, true},
        {t("2147483648"), Kind::Integer, false},
        {t("-2147483649"), Kind::Integer, false},
        {t("9999999999999999999"), Kind::Number, true},
        {digits300, Kind::Number, true},
        {digits400, Kind::Number, false},
        {t("-") + digits400, Kind::Money, false},
        {t("0.") + QString(400, u'0') + t("1"), Kind::Money, true},  // too small to tell from 0
    };
    return cases;
}

}  // namespace testsupport
