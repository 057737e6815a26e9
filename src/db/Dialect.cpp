// The dialect fragments that differ between the engines and the comparison of names: a name's
// key, each letter lowered as PostgreSQL's LOWER lowers it, in SQL (LOWER, or on SQLite the
// program's own function, defined here and registered on every connection) and in C++
// (foldName), the fragments that compare, search and order by it, and the order of two keys as
// the database sorts them.
#include "db/Internal.h"

#include <algorithm>
#include <string>

namespace db {

using namespace internal;

namespace {

// The lower-case letter of one character, as PostgreSQL's LOWER gives it in a UTF-8 database
// (the C library's towlower: Unicode's simple mapping, one character for one). Qt's table
// keeps the dotted capital I as it is, among the letters whose full lower case is two
// characters; the simple mapping lowers it to "i".
char32_t lowerLetter(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    if (c == 0x130)
        return U'i';
    return QChar::toLower(c);
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Appends a UTF-8 text with each letter lowered. A byte that begins no well-formed character
// is kept as it is.
void appendFolded(std::string& out, const unsigned char* text, size_t size)
{
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            out += char(lead >= 'A' && lead <= 'Z' ? lead + ('a' - 'A') : lead);
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t c = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        }
        bool whole = length > 0 && i + length <= size;
        for (size_t k = 1; whole && k < length; ++k) {
            whole = (text[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (text[i + k] & 0x3F);
        }
        // Too long a form, a surrogate, or beyond the last character.
        if (whole && ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
                      (length == 4 && (c < 0x10000 || c > 0x10FFFF))))
            whole = false;
        if (!whole) {
            out += char(lead);
            ++i;
            continue;
        }
        const char32_t lower = lowerLetter(c);
        if (lower == c)
            out.append(reinterpret_cast<const char*>(text + i), length);
        else
            appendUtf8(out, lower);
        i += length;
    }
}

// kNameFold on SQLite: its argument's text with each letter lowered; NULL stays NULL.
void sqliteNameFold(sqlite3_context* context, int, sqlite3_value** values)
{
    const unsigned char* text = sqlite3_value_text(values[0]);
    if (!text) {
        if (sqlite3_value_type(values[0]) != SQLITE_NULL)
            sqlite3_result_error_nomem(context);
        return;
    }
    thread_local std::string folded;
    folded.clear();
    appendFolded(folded, text, size_t(sqlite3_value_bytes(values[0])));
    sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

namespace internal {

// Registers kNameFold on a SQLite connection: deterministic, so that an index may hold it, and
// harmless, so that the schema may use it however the engine trusts its schema.
bool registerNameFold(const QSqlDatabase& database)
{
    sqlite3* handle = sqliteHandle(database);
    int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
#ifdef SQLITE_INNOCUOUS
    flags |= SQLITE_INNOCUOUS;
#endif
    return handle && sqlite3_create_function_v2(handle, kNameFold, 1, flags, nullptr, sqliteNameFold, nullptr, nullptr,
                                                nullptr) == SQLITE_OK;
}

}  // namespace internal

QString nameOrder(Engine engine, const QString& column)
{
    if (engine == Engine::PostgreSQL)
        return QStringLiteral("LOWER(%1)").arg(column);
    return QStringLiteral("%1(%2)").arg(QLatin1String(kNameFold), column);
}

QString nameOrder(const QSqlDatabase& database, const QString& column)
{
    return nameOrder(engineOf(database), column);
}

QString nameEquals(const QSqlDatabase& database, const QString& column)
{
    const Engine engine = engineOf(database);
    return QStringLiteral("%1 = %2")
        .arg(nameOrder(engine, QStringLiteral("RTRIM(%1)").arg(column)), nameOrder(engine, QStringLiteral("RTRIM(?)")));
}

QString likeInsensitive(const QSqlDatabase& database, const QString& column)
{
    // PostgreSQL reads a backslash in a pattern as an escape unless it is told there is none;
    // SQLite has none unless told, and refuses an empty one. (SQLite's LIKE ignores the case of
    // ASCII letters itself; both sides are lowered already.)
    const Engine engine = engineOf(database);
    const QString like = QStringLiteral("%1 LIKE %2").arg(nameOrder(engine, column), nameOrder(engine, QStringLiteral("?")));
    return engine == Engine::PostgreSQL ? like + QStringLiteral(" ESCAPE ''") : like;
}

QString foldName(QStringView name)
{
    QString folded;
    folded.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        char32_t c = name[i].unicode();
        qsizetype units = 1;
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            units = 2;
        }
        const char32_t lower = lowerLetter(c);
        if (lower == c)
            folded.append(name.mid(i, units));
        else
            folded.append(QStringView(QChar::fromUcs4(lower)));
        i += units;
    }
    return folded;
}

int compareNameKeys(QStringView a, QStringView b)
{
    // UTF-16 writes the characters beyond U+FFFF with units (0xD800-0xDFFF) below those of
    // U+E000-U+FFFF; moved above them, the units compare as their characters' code points.
    const auto inOrder = [](char16_t unit) -> int {
        return unit >= 0xE000 ? unit - 0x800 : unit >= 0xD800 ? unit + 0x2000 : unit;
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i)
        if (a[i] != b[i])
            return inOrder(a[i].unicode()) - inOrder(b[i].unicode());
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace db
