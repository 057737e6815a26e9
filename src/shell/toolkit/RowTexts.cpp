/*
 * Keeps a row's texts in one malloc block: a header, then the end position of each text, then all
 * characters run together. Characters take one byte each while the whole row is Latin-1, otherwise
 * two; end positions take two bytes or four, depending on the total length. The block is never
 * edited in place: set and resize copy the texts out and have build make a new one. A row without
 * texts has no block at all.
 */
#include "shell/toolkit/RowTexts.h"

#include <QVarLengthArray>

#include <cstdlib>
#include <cstring>
#include <new>

namespace shell {

namespace {

bool latin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// The two overloads let at() make a QString from either kind of view that visit() passes.
QString asString(QLatin1StringView text)
{
    return QString(text);
}

QString asString(QStringView text)
{
    return text.toString();
}

}  // namespace

RowTexts::RowTexts(int count)
{
    build(nullptr, 0, count);
}

RowTexts::RowTexts(const QString* texts, int given, int count)
{
    build(texts, given, count);
}

RowTexts::RowTexts(const RowTexts& other)
{
    // The block holds no pointers, so a byte copy is a full copy.
    if (const std::size_t n = other.bytes()) {
        m_block = static_cast<unsigned char*>(std::malloc(n));
        if (!m_block)
            throw std::bad_alloc();
        std::memcpy(m_block, other.m_block, n);
    }
}

RowTexts& RowTexts::operator=(const RowTexts& other)
{
    if (this != &other) {
        // The copy is made before the old block is freed, so a failed allocation leaves this row
        // as it was.
        RowTexts copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RowTexts& RowTexts::operator=(RowTexts&& other) noexcept
{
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

// End positions count characters, not bytes. The texts "ab", "" and "cde" have the ends 2, 2 and
// 5, so each text starts where the one before it ends.
int RowTexts::end(int i) const
{
    const unsigned char* ends = m_block + sizeof(Header);
    if (header().longEnds) {
        quint32 e;
        std::memcpy(&e, ends + 4 * std::size_t(i), 4);
        return int(e);
    }
    quint16 e;
    std::memcpy(&e, ends + 2 * std::size_t(i), 2);
    return e;
}

const unsigned char* RowTexts::characters() const
{
    return m_block + sizeof(Header) + std::size_t(header().count) * (header().longEnds ? 4 : 2);
}

std::size_t RowTexts::bytes() const
{
    if (!m_block)
        return 0;
    const int count = header().count;
    // The last end is the row's total number of characters.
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
    // Compares characters, not bytes, because the two rows may differ in character width. Neither
    // index is checked here.
    return visit(i, [&](auto a) { return other.visit(j, [&](auto b) { return a == b; }); });
}

void RowTexts::set(int i, const QString& text)
{
    if (i < 0 || i >= size())
        return;
    const int count = size();
    QVarLengthArray<QString, 16> texts(count);
    // All texts are copied out because one new character above 0xFF, or a longer total, can change
    // the layout of the entire row.
    for (int c = 0; c < count; ++c)
        texts[c] = c == i ? text : at(c);
    build(texts.constData(), count, count);
}

void RowTexts::resize(int count)
{
    if (count == size())
        return;
    const int keep = qMin(count, size());
    QVarLengthArray<QString, 16> texts(keep);
    for (int c = 0; c < keep; ++c)
        texts[c] = at(c);
    build(texts.constData(), keep, count);
}

void RowTexts::build(const QString* texts, int given, int count)
{
    // The old block is held until the new one is complete and is put back if the allocation fails.
    unsigned char* old = m_block;
    m_block = nullptr;
    if (count <= 0) {
        std::free(old);
        return;
    }
    qsizetype total = 0;
    bool wide = false;
    for (int c = 0; c < given; ++c) {
        total += texts[c].size();
        if (!wide && !latin1(texts[c]))
            wide = true;
    }
    // A total of 65535 still fits 16-bit ends; 65536 needs the long ones.
    const bool longEnds = total > 0xFFFF;
    const std::size_t endBytes = std::size_t(count) * (longEnds ? 4 : 2);
    const std::size_t size = sizeof(Header) + endBytes + std::size_t(total) * (wide ? 2 : 1);
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    if (!block) {
        m_block = old;
        throw std::bad_alloc();
    }
    // The header stores the count in 16 bits, so count must not exceed 65535.
    const Header h {quint16(count), quint8(wide), quint8(longEnds)};
    std::memcpy(block, &h, sizeof h);
    unsigned char* ends = block + sizeof(Header);
    unsigned char* out = ends + endBytes;
    quint32 at = 0;
    for (int c = 0; c < count; ++c) {
        // Texts past the given ones add no characters: they repeat the previous end and so read as
        // empty.
        if (c < given) {
            const QString& text = texts[c];
            const qsizetype n = text.size();
            if (wide) {
                std::memcpy(out + 2 * std::size_t(at), text.utf16(), std::size_t(n) * 2);
            } else {
                const QChar* from = text.constData();
                unsigned char* to = out + at;
                // Narrowing loses nothing, since latin1() found no character above 0xFF in any
                // text.
                for (qsizetype k = 0; k < n; ++k)
                    to[k] = static_cast<unsigned char>(from[k].unicode());
            }
            at += quint32(n);
        }
        if (longEnds) {
            const quint32 e = at;
            std::memcpy(ends + 4 * std::size_t(c), &e, 4);
        } else {
            const quint16 e = quint16(at);
            std::memcpy(ends + 2 * std::size_t(c), &e, 2);
        }
    }
    m_block = block;
    std::free(old);
}

}  // namespace shell
