/*
 * Reduces text to case-folded base letters without marks, and searches in that form while
 * answering in positions of the original text. Both public foldings go through reduce(), so a
 * needle and a text are always reduced by the same rules. Single units are looked up in a table
 * built on first use; surrogate pairs are worked out each time.
 */
#include "text/markfolding.h"

#include <QChar>

#include <array>
#include <memory>

namespace {

constexpr char16_t Dropped = 0xFFFF; // a noncharacter: never in a book's text

bool isIgnoredMark(char32_t c)
{
    // Tatweel is a modifier letter by category, not a mark, so it needs its own test.
    return QChar::category(c) == QChar::Mark_NonSpacing || c == 0x0640; // tatweel
}

// The first character of the full canonical decomposition.
char32_t canonicalBase(char32_t c)
{
    for (int depth = 0; depth < 8; ++depth) {
        if (QChar::decompositionTag(c) != QChar::Canonical)
            break;
        const QString parts = QChar::decomposition(c);
        if (parts.isEmpty())
            break;
        const char32_t first = parts.at(0).isHighSurrogate() && parts.size() > 1
            ? QChar::surrogateToUcs4(parts.at(0), parts.at(1))
            : parts.at(0).unicode();
        if (first == c)
            break;
        c = first;
    }
    return c;
}

char32_t baseFolded(char32_t c)
{
    if (isIgnoredMark(c))
        return Dropped;
    // Decomposed on both sides of the case folding, since the folded character may have a
    // decomposition of its own: "É" -> "E" -> "e".
    char32_t base = canonicalBase(QChar::toCaseFolded(canonicalBase(c)));
    if (isIgnoredMark(base))
        return Dropped;
    return base;
}

// Every character of the Basic Multilingual Plane, reduced once.
const std::array<char16_t, 0x10000> &bmpTable()
{
    static const std::unique_ptr<std::array<char16_t, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        for (char32_t c = 0; c < 0x10000; ++c) {
            // Only a lone surrogate is looked up here, and it stays as it is; reduce() takes pairs
            // before it reaches the table.
            if (QChar::isSurrogate(c)) {
                (*t)[c] = char16_t(c);
                continue;
            }
            const char32_t folded = baseFolded(c);
            // A base outside the plane keeps the character itself, folded.
            (*t)[c] = folded == Dropped ? Dropped
                : folded < 0x10000      ? char16_t(folded)
                                        : char16_t(QChar::toCaseFolded(c));
        }
        return t;
    }();
    return *table;
}

template <typename Emit> void reduce(QStringView text, Emit out)
{
    const auto &table = bmpTable();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            const char32_t folded = baseFolded(QChar::surrogateToUcs4(unit, text[i + 1]));
            if (folded != Dropped) {
                if (QChar::requiresSurrogates(folded)) {
                    // Both units carry the index of the pair's start, which keeps the origins in
                    // ascending order for the binary search in indexIgnoringMarks().
                    out(QChar(QChar::highSurrogate(folded)), i);
                    out(QChar(QChar::lowSurrogate(folded)), i);
                } else {
                    out(QChar(char16_t(folded)), i);
                }
            }
            ++i;
            continue;
        }
        const char16_t folded = table[unit];
        if (folded != Dropped)
            out(QChar(folded), i);
    }
}

} // namespace

QString foldWithoutMarks(QStringView text)
{
    QString result;
    result.reserve(text.size());
    reduce(text, [&result](QChar c, qsizetype) { result.append(c); });
    return result;
}

MarklessText marklessWithOrigins(QStringView text)
{
    MarklessText result;
    result.text.reserve(text.size());
    result.origin.reserve(size_t(text.size()) + 1);
    reduce(text, [&result](QChar c, qsizetype at) {
        result.text.append(c);
        result.origin.push_back(at);
    });
    // The closing entry gives a match that ends with the last letter an end to measure to.
    result.origin.push_back(text.size());
    return result;
}

qsizetype indexIgnoringMarks(
    QStringView text, QStringView needle, qsizetype from, qsizetype *length)
{
    if (from < 0 || from > text.size())
        return -1;
    const MarklessText bare = marklessWithOrigins(text);
    const QString bareNeedle = foldWithoutMarks(needle);
    // A needle of nothing but marks is not found, rather than found everywhere.
    if (bareNeedle.isEmpty())
        return -1;
    // The first character of the result that comes from `from` or later.
    const auto begin = std::lower_bound(bare.origin.begin(), bare.origin.end() - 1, from);
    // With no character left from `from` on, the search starts at the end of the bare text and
    // finds nothing.
    const qsizetype at = bare.text.indexOf(bareNeedle, begin - bare.origin.begin());
    if (at < 0)
        return -1;
    const qsizetype start = bare.origin[size_t(at)];
    // Measured to the origin of the next kept character: in "e" + U+0301 + "a" the origins are 0,
    // 2, 3, so "e" has length 2 - 0 = 2. When nothing is found, *length is left untouched.
    if (length)
        *length = bare.origin[size_t(at + bareNeedle.size())] - start;
    return start;
}
