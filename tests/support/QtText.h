#pragma once
// Small conveniences for tests that compare Qt texts.
#include <QString>

#include <ostream>

// Shows QStrings readably in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace testsupport {

// A QString from a UTF-8 literal, short enough for tables of cases.
inline QString s(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace testsupport
