#pragma once
// The texts of one grid row, kept together in one block of memory: a small header, where each
// text ends (in one byte while the row holds no more than 255 characters), and the characters,
// one byte each when every character of the row is Latin-1, two otherwise (then starting at an
// even offset). A grid of a million rows then costs little more than its characters.
#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstddef>

namespace grid {

class RowTexts {
public:
    RowTexts() noexcept = default;
    explicit RowTexts(int count);                   // `count` empty texts
    RowTexts(const QString* texts, int given, int count);  // the first `given` of `count` filled
    RowTexts(const QAnyStringView* texts, int given, int count);
    RowTexts(const RowTexts& other);
    RowTexts(RowTexts&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    RowTexts& operator=(const RowTexts& other);
    RowTexts& operator=(RowTexts&& other) noexcept;
    ~RowTexts();

    int size() const { return m_block ? header().count : 0; }
    QString at(int i) const;
    int length(int i) const { return end(i) - start(i); }
    bool isEmpty(int i) const { return length(i) == 0; }
    void set(int i, const QString& text);
    void resize(int count);
    // Calls f with the text, as a QLatin1StringView or a QStringView.
    template <class F>
    decltype(auto) visit(int i, F&& f) const
    {
        const int from = start(i);
        const int n = end(i) - from;
        if (header().wide)
            return f(QStringView(reinterpret_cast<const char16_t*>(characters()) + from, n));
        return f(QLatin1StringView(reinterpret_cast<const char*>(characters()) + from, n));
    }
    bool equals(int i, const RowTexts& other, int j) const;
    // The bytes of the block (0 for a row of no texts).
    std::size_t bytes() const;

private:
    struct Header {
        quint16 count;
        quint8 wide;     // two bytes a character
        quint8 endBytes; // the size of each end: 1 byte up to 255 characters, 2 up to 65,535, else 4
    };
    const Header& header() const { return *reinterpret_cast<const Header*>(m_block); }
    int end(int i) const;
    int start(int i) const { return i == 0 ? 0 : end(i - 1); }
    const unsigned char* characters() const;
    // Where the characters begin: after the header and the ends, at an even offset when they
    // take two bytes each, so that they are read as the aligned 16-bit units they are.
    static std::size_t charactersOffset(std::size_t count, std::size_t endSize, bool wide);
    void build(const QAnyStringView* texts, int given, int count);

    unsigned char* m_block = nullptr;
};

}  // namespace grid
