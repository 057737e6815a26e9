/*
 * Packs the texts of a row into one malloc block and reads them back out of it. The filling
 * constructors, set and resize all end in build, which measures the texts, picks the narrowest
 * form that holds them and writes a new block; no text is changed in place. Readers find a text
 * through the ends and get a view into the block, which is good only until the row is changed or
 * destroyed. A null block is a row of no texts: size, at and bytes allow for it, while end,
 * characters, visit and equals need a valid index.
 */
#include "grid/RowTexts.h"

#include <QVarLengthArray>

#include <algorithm>
#include <type_traits>

#include <cstdlib>
#include <cstring>
#include <new>

namespace grid {

namespace {

// visit hands over one of two view types, and overloading picks the matching conversion. Both
// copy, so the QString outlives the block.
QString asString(QLatin1StringView text)
{
    return QString(text);
}

QString asString(QStringView text)
{
    return text.toString();
}

// A text as the block takes it: one byte a character (Latin-1) or two (UTF-16).
struct Piece {
    // Borrowed, not owned: it points into the caller's text or into a string decoded by build.
    const void* data = nullptr;
    // Counted in characters of the piece's own width, not in bytes.
    qsizetype size = 0;
    bool wide = false;
};

}  // namespace

RowTexts::RowTexts(int count)
{
    build(nullptr, 0, count);
}

RowTexts::RowTexts(const QAnyStringView* texts, int given, int count)
{
    build(texts, given, count);
}

RowTexts::RowTexts(const QString* texts, int given, int count)
{
    // The views only refer to the caller's strings; build copies the characters before it returns.
    QVarLengthArray<QAnyStringView, 16> views(given);
    for (int c = 0; c < given; ++c)
        views[c] = texts[c];
    build(views.constData(), given, count);
}

RowTexts::RowTexts(const RowTexts& other)
{
    if (const std::size_t n = other.bytes()) {
        m_block = static_cast<unsigned char*>(std::malloc(n));
        if (!m_block)
            throw std::bad_alloc();
        // A plain byte copy is enough because the block holds counts and ends but no pointers.
        std::memcpy(m_block, other.m_block, n);
    }
}

RowTexts& RowTexts::operator=(const RowTexts& other)
{
    if (this != &other) {
        // The copy is made first, so if memory runs out the row keeps its old texts.
        RowTexts copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RowTexts& RowTexts::operator=(RowTexts&& other) noexcept
{
    // Without this check a self-move would free the block it is about to keep.
    if (this != &other) {
        std::free(m_block);
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

RowTexts::~RowTexts()
{
    std::free(m_block);
}

// Ends are running totals in characters. The texts "ab", "" and "cde" have ends 2, 2 and 5, so the
// last one starts at 2 and is 3 long.
int RowTexts::end(int i) const
{
    const unsigned char* ends = m_block + sizeof(Header);
    switch (header().endBytes) {
    case 1:
        return ends[i];
    case 2: {
        quint16 e;
        std::memcpy(&e, ends + 2 * std::size_t(i), 2);
        return e;
    }
    default: {
        quint32 e;
        std::memcpy(&e, ends + 4 * std::size_t(i), 4);
        return int(e);
    }
    }
}

std::size_t RowTexts::charactersOffset(std::size_t count, std::size_t endSize, bool wide)
{
    // malloc's blocks are aligned: an even offset is an aligned 16-bit unit.
    const std::size_t offset = sizeof(Header) + count * endSize;
    // Three texts with one-byte ends take 4 + 3 = 7 bytes, so wide characters begin at 8 and
    // Latin-1 ones at 7.
    return wide ? (offset + 1) & ~std::size_t(1) : offset;
}

const unsigned char* RowTexts::characters() const
{
    return m_block + charactersOffset(header().count, header().endBytes, header().wide);
}

std::size_t RowTexts::bytes() const
{
    if (!m_block)
        return 0;
    const int count = header().count;
    // The last end is the row's total. "ab", "" and "cde" take 7 + 5 = 12 bytes in Latin-1. The
    // copy constructor relies on this figure being the full length.
    const std::size_t characterBytes = std::size_t(count ? end(count - 1) : 0) * (header().wide ? 2 : 1);
    return std::size_t(characters() - m_block) + characterBytes;
}

QString RowTexts::at(int i) const
{
    if (i < 0 || i >= size())
        return {};
    return visit(i, [](auto text) { return asString(text); });
}

bool RowTexts::equals(int i, const RowTexts& other, int j) const
{
    // The nested visits cover each pairing of widths, so equal texts match even when one row is
    // Latin-1 and the other UTF-16. Neither index is checked.
    return visit(i, [&](auto a) { return other.visit(j, [&](auto b) { return a == b; }); });
}

void RowTexts::set(int i, const QString& text)
{
    if (i < 0 || i >= size())
        return;
    const int count = size();
    // The texts are copied out because one new text can change the width of the whole row. They
    // must live until build returns, as the views point into them.
    QVarLengthArray<QString, 16> texts(count);
    QVarLengthArray<QAnyStringView, 16> views(count);
    for (int c = 0; c < count; ++c) {
        texts[c] = c == i ? text : at(c);
        views[c] = texts[c];
    }
    build(views.constData(), count, count);
}

void RowTexts::resize(int count)
{
    if (count == size())
        return;
    // Texts past the new count are dropped, and added ones are empty; a count of 0 gives up the
    // block.
    const int keep = qMin(count, size());
    QVarLengthArray<QString, 16> texts(keep);
    QVarLengthArray<QAnyStringView, 16> views(keep);
    for (int c = 0; c < keep; ++c) {
        texts[c] = at(c);
        views[c] = texts[c];
    }
    build(views.constData(), keep, count);
}

void RowTexts::build(const QAnyStringView* texts, int given, int count)
{
    unsigned char* old = m_block;
    m_block = nullptr;
    if (count <= 0) {
        std::free(old);
        return;
    }
    // Each text as Latin-1 or UTF-16; UTF-8 with other than ASCII is decoded first.
    QVarLengthArray<Piece, 16> pieces(given);
    // Keeps decoded texts alive until they are copied. Growing this array moves the QString
    // objects but not their characters, so pointers already taken stay good.
    QVarLengthArray<QString, 4> decoded;
    qsizetype total = 0;
    bool wide = false;
    for (int c = 0; c < given; ++c) {
        Piece& p = pieces[c];
        texts[c].visit([&](auto view) {
            using View = decltype(view);
            if constexpr (std::is_same_v<View, QLatin1StringView>) {
                p = Piece {view.data(), view.size(), false};
            } else if constexpr (std::is_same_v<View, QUtf8StringView>) {
                // ASCII bytes mean the same in UTF-8 and Latin-1, so such a text can be used as it
                // is.
                bool ascii = true;
                for (const char ch : view)
                    if (static_cast<unsigned char>(ch) >= 0x80) {
                        ascii = false;
                        break;
                    }
                if (ascii) {
                    p = Piece {view.data(), view.size(), false};
                } else {
                    decoded.append(view.toString());
                    const QString& text = decoded[decoded.size() - 1];
                    p = Piece {text.utf16(), text.size(), true};
                }
            } else {
                p = Piece {view.utf16(), view.size(), true};
            }
        });
        total += p.size;
        // Only UTF-16 pieces can need two bytes. U+00E9 still fits in one; a single U+20AC makes
        // the whole row wide.
        if (p.wide && !wide) {
            const auto* chars = static_cast<const char16_t*>(p.data);
            for (qsizetype k = 0; k < p.size && !wide; ++k)
                wide = chars[k] > 0xFF;
        }
    }
    // The last end equals the total, so the total decides for all ends: 255 characters fit one
    // byte each, 256 need two.
    const quint8 endSize = total <= 0xFF ? 1 : total <= 0xFFFF ? 2 : 4;
    const std::size_t charactersAt = charactersOffset(std::size_t(count), endSize, wide);
    const std::size_t size = charactersAt + std::size_t(total) * (wide ? 2 : 1);
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    if (!block) {
        // The old block is put back, so a failed set or resize leaves the row as it was.
        m_block = old;
        throw std::bad_alloc();
    }
    // The count is kept in 16 bits, which limits a row to 65,535 texts.
    const Header h {quint16(count), quint8(wide), endSize};
    std::memcpy(block, &h, sizeof h);
    unsigned char* ends = block + sizeof(Header);
    unsigned char* out = block + charactersAt;
    std::fill(ends + std::size_t(count) * endSize, out, 0);  // the byte that evens the offset, if any
    // Counts characters, so it is doubled below wherever a byte offset into wide text is needed.
    quint32 at = 0;
    for (int c = 0; c < count; ++c) {
        // An empty text may have no characters at all (a null string): nothing to copy, and
        // memcpy must not be given its null pointer.
        if (c < given && pieces[c].size > 0) {
            const Piece& p = pieces[c];
            if (!p.wide && !wide) {
                std::memcpy(out + at, p.data, std::size_t(p.size));
            } else if (p.wide && wide) {
                std::memcpy(out + 2 * std::size_t(at), p.data, std::size_t(p.size) * 2);
            } else if (wide) {
                // Latin-1 codes equal the first 256 Unicode ones, so widening adds a zero byte.
                // Reading as unsigned keeps 0xE9 at 0x00E9 instead of sign-extending it.
                const auto* from = static_cast<const unsigned char*>(p.data);
                auto* to = reinterpret_cast<char16_t*>(out + 2 * std::size_t(at));
                for (qsizetype k = 0; k < p.size; ++k)
                    to[k] = from[k];
            } else {
                // Nothing is lost here: the row is narrow only when no unit is above 0xFF.
                const auto* from = static_cast<const char16_t*>(p.data);
                unsigned char* to = out + at;
                for (qsizetype k = 0; k < p.size; ++k)
                    to[k] = static_cast<unsigned char>(from[k]);
            }
            at += quint32(p.size);
        }
        // Written for empty and ungiven texts too; they repeat the previous end and so have length
        // 0.
        if (endSize == 1) {
            ends[c] = static_cast<unsigned char>(at);
        } else if (endSize == 2) {
            const quint16 e = quint16(at);
            std::memcpy(ends + 2 * std::size_t(c), &e, 2);
        } else {
            const quint32 e = at;
            std::memcpy(ends + 4 * std::size_t(c), &e, 4);
        }
    }
    m_block = block;
    std::free(old);
}

}  // namespace grid
