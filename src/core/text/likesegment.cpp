#include "text/likesegment.h"

#include "text/likesortorder.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

void LikeCharacterClass::finishList()
{
    latin1 = {};
    latin1Ready = false;
    for (char32_t value = 0; value < 256; ++value) {
        if (holds(value))
            latin1[value / 64] |= quint64(1) << (value % 64);
    }
    latin1Ready = true;
}

bool LikeCharacterClass::holds(char32_t foldedCharacter) const
{
    switch (kind) {
    case Kind::Literal:
        return foldedCharacter == literal;
    case Kind::AnyCharacter:
        return true;
    case Kind::Digit:
        return foldedCharacter >= u'0' && foldedCharacter <= u'9';
    case Kind::List:
        break;
    }
    if (foldedCharacter < 256 && latin1Ready)
        return latin1[foldedCharacter / 64] >> (foldedCharacter % 64) & 1;
    const quint64 key = likeSortKey(foldedCharacter);
    const bool listed = std::any_of(ranges.cbegin(), ranges.cend(),
        [key](const KeyRange &range) { return key >= range.first && key <= range.last; });
    return listed != negated;
}

LikeSegment::LikeSegment(std::vector<LikeCharacterClass> classes, qsizetype *tableBudget)
    : m_classes(std::move(classes))
{
    for (const LikeCharacterClass &characterClass : m_classes) {
        if (characterClass.kind != LikeCharacterClass::Kind::Literal) {
            m_isLiteral = false;
            m_literal.clear();
            break;
        }
        const char32_t value = characterClass.literal;
        if (QChar::requiresSurrogates(value)) {
            m_literal.append(QChar(QChar::highSurrogate(value)));
            m_literal.append(QChar(QChar::lowSurrogate(value)));
        } else {
            m_literal.append(QChar(char16_t(value)));
        }
    }
    m_words = (qsizetype(m_classes.size()) + 63) / 64;
    if (m_isLiteral)
        return;
    m_anyMask.assign(size_t(m_words), 0);
    m_digitMask.assign(size_t(m_words), 0);
    for (size_t k = 0; k < m_classes.size(); ++k) {
        const quint64 bit = quint64(1) << (k % 64);
        switch (m_classes[k].kind) {
        case LikeCharacterClass::Kind::AnyCharacter:
            m_anyMask[k / 64] |= bit;
            m_digitMask[k / 64] |= bit;
            break;
        case LikeCharacterClass::Kind::Digit:
            m_digitMask[k / 64] |= bit;
            break;
        case LikeCharacterClass::Kind::List:
            m_lists.push_back(k);
            break;
        case LikeCharacterClass::Kind::Literal:
            m_literals.emplace_back(m_classes[k].literal, k);
            break;
        }
    }
    std::sort(m_literals.begin(), m_literals.end());
    // 256 entries of m_words words: 2 KiB for a run of up to 64 characters,
    // 1 MiB for the longest one a box takes (32,767).
    const qsizetype tableSize = 256 * m_words;
    if (tableSize > *tableBudget)
        return;
    *tableBudget -= tableSize;
    m_latin1Masks.assign(size_t(256 * m_words), 0);
    for (char32_t unit = 0; unit < 256; ++unit)
        maskInto(unit, m_latin1Masks.data() + unit * m_words, m_words);
}

void LikeSegment::maskInto(char32_t foldedCharacter, quint64 *mask, qsizetype words) const
{
    const size_t limit = size_t(words) * 64;
    const bool isDigit = foldedCharacter >= u'0' && foldedCharacter <= u'9';
    const std::vector<quint64> &base = isDigit ? m_digitMask : m_anyMask;
    std::copy(base.cbegin(), base.cbegin() + words, mask);
    const auto literals = std::equal_range(m_literals.cbegin(), m_literals.cend(),
        std::pair<char32_t, size_t>(foldedCharacter, 0),
        [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto it = literals.first; it != literals.second && it->second < limit; ++it)
        mask[it->second / 64] |= quint64(1) << (it->second % 64);
    for (const size_t k : m_lists) {
        if (k >= limit)
            break;
        if (m_classes[k].holds(foldedCharacter))
            mask[k / 64] |= quint64(1) << (k % 64);
    }
}

qsizetype LikeSegment::matchAt(QStringView text, qsizetype position) const
{
    if (m_isLiteral) {
        const qsizetype length = m_literal.size();
        if (text.size() - position < length
            || std::memcmp(text.data() + position, m_literal.data(), size_t(length) * sizeof(QChar))
                != 0)
            return -1;
        // A lone high surrogate of the pattern is not the first half of a pair in the text.
        const qsizetype end = position + length;
        if (length > 0 && m_literal.back().isHighSurrogate() && end < text.size()
            && text[end].isLowSurrogate())
            return -1;
        return end;
    }
    for (const LikeCharacterClass &characterClass : m_classes) {
        if (position >= text.size())
            return -1;
        const LikeCodePoint codePoint = likeCodePointAt(text, position);
        if (!characterClass.holds(codePoint.value))
            return -1;
        position += codePoint.length;
    }
    return position;
}

qsizetype LikeSegment::findEnd(QStringView text, qsizetype from) const
{
    if (m_classes.empty())
        return from;
    // Every class takes at least one unit.
    if (text.size() - from < characterCount())
        return -1;
    if (m_isLiteral) {
        // A fixed length: the earliest start is the earliest end. The run
        // holds no half of a surrogate pair, so a hit is never inside one.
        const qsizetype start = text.indexOf(m_literal, from);
        return start < 0 ? -1 : start + m_literal.size();
    }
    if (m_words == 1)
        return findEndOneWord(text, from);
    return findEndManyWords(text, from);
}

namespace {

// Masks of characters beyond U+00FF (or of every character, for a segment
// without a table), remembered for the rest of one scan: a text in Greek or
// Hebrew repeats few letters, and each costs a look-up the first time only.
// The cache is cleared only once such a character comes, since most scans of
// a Latin text never need it.
class OneWordMaskCache {
public:
    template <typename Compute> quint64 mask(char32_t value, Compute compute)
    {
        if (!m_cleared) {
            for (Entry &entry : m_entries)
                entry.value = char32_t(-1); // no character
            m_cleared = true;
        }
        Entry &entry = m_entries[value % m_entries.size()];
        if (entry.value != value) {
            entry.value = value;
            entry.mask = compute(value);
        }
        return entry.mask;
    }

private:
    struct Entry {
        char32_t value;
        quint64 mask;
    };
    std::array<Entry, 64> m_entries;
    bool m_cleared = false;
};

// When no match is under way and a segment begins with a fixed character,
// the next possible start is that character's next occurrence, which Qt's
// vectorised search finds quickly.
struct FirstCharacterSkip {
    explicit FirstCharacterSkip(const LikeCharacterClass &first)
        : active(first.kind == LikeCharacterClass::Kind::Literal)
        , unit(QChar::requiresSurrogates(first.literal) ? QChar::highSurrogate(first.literal)
                                                        : char16_t(first.literal))
    {
    }

    bool active;
    QChar unit;
};

} // namespace

qsizetype LikeSegment::findEndOneWord(QStringView text, qsizetype from) const
{
    const quint64 accepted = quint64(1) << (m_classes.size() - 1);
    const qsizetype count = characterCount();
    const quint64 *latin1Masks = m_latin1Masks.empty() ? nullptr : m_latin1Masks.data();
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    const FirstCharacterSkip skip(m_classes.front());
    OneWordMaskCache cache;
    quint64 state = 0;
    qsizetype i = from;
    while (i < size) {
        if (state == 0) {
            if (skip.active) {
                i = text.indexOf(skip.unit, i);
                if (i < 0)
                    return -1;
            }
            if (size - i < count)
                return -1;
        }
        const char16_t unit = units[i];
        quint64 mask;
        if (unit < 256 && latin1Masks) {
            mask = latin1Masks[unit];
            ++i;
        } else {
            const LikeCodePoint codePoint = likeCodePointAt(text, i);
            mask = cache.mask(codePoint.value, [this](char32_t value) {
                quint64 computed;
                maskInto(value, &computed, 1);
                return computed;
            });
            i += codePoint.length;
        }
        state = ((state << 1) | 1) & mask;
        if (state & accepted)
            return i;
    }
    return -1;
}

// The words at and above `live` hold no partial match, so a step computes
// only the words below it and the one its carry reaches: a long run of "?"
// costs its full width only once that many characters have been read.
qsizetype LikeSegment::findEndManyWords(QStringView text, qsizetype from) const
{
    const qsizetype words = m_words;
    const qsizetype count = characterCount();
    const qsizetype lastWord = (count - 1) / 64;
    const quint64 accepted = quint64(1) << ((count - 1) % 64);
    const qsizetype size = text.size();
    const FirstCharacterSkip skip(m_classes.front());
    QVarLengthArray<quint64, 32> state(words, 0);
    QVarLengthArray<quint64, 32> computed;
    qsizetype live = 0;
    qsizetype i = from;
    while (i < size) {
        if (live == 0) {
            if (skip.active) {
                i = text.indexOf(skip.unit, i);
                if (i < 0)
                    return -1;
            }
            if (size - i < count)
                return -1;
        }
        const LikeCodePoint codePoint = likeCodePointAt(text, i);
        const quint64 *mask;
        if (codePoint.value < 256 && !m_latin1Masks.empty()) {
            mask = m_latin1Masks.data() + codePoint.value * words;
        } else {
            computed.resize(words);
            maskInto(codePoint.value, computed.data(), std::min(live + 1, words));
            mask = computed.data();
        }
        const qsizetype reach = std::min(live + 1, words);
        quint64 carry = 1;
        for (qsizetype w = 0; w < reach; ++w) {
            const quint64 shifted = (state[w] << 1) | carry;
            carry = state[w] >> 63;
            state[w] = shifted & mask[w];
        }
        live = reach;
        while (live > 0 && state[live - 1] == 0)
            --live;
        i += codePoint.length;
        if (live > lastWord && (state[lastWord] & accepted))
            return i;
    }
    return -1;
}
