#include "text/likesegment.h"

#include "text/likesortorder.h"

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

LikeSegment::LikeSegment(std::vector<LikeCharacterClass> classes)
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
    // 256 entries of up to 16 words: 32 KiB at most, for segments of up to 1024 characters.
    if (m_words == 0 || m_words > 16)
        return;
    m_latin1Masks.assign(size_t(256 * m_words), 0);
    for (char32_t unit = 0; unit < 256; ++unit)
        maskInto(unit, m_latin1Masks.data() + unit * m_words);
}

void LikeSegment::maskInto(char32_t foldedCharacter, quint64 *mask) const
{
    std::fill(mask, mask + m_words, 0);
    for (size_t k = 0; k < m_classes.size(); ++k) {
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
    if (m_words == 1 && !m_latin1Masks.empty())
        return findEndOneWord(text, from);
    return findEndManyWords(text, from);
}

namespace {

// Masks of characters beyond U+00FF, remembered for the rest of one scan: a
// text in Greek or Hebrew repeats few letters, and each costs a pass over the
// classes the first time only. The table is cleared only once such a character
// comes, since most scans of a Latin text never need it.
class OneWordMaskCache {
public:
    template <typename Compute> quint64 mask(char32_t value, Compute compute)
    {
        if (!m_cleared) {
            for (Entry &entry : m_entries)
                entry.value = 0; // below 256, so never asked for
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

} // namespace

qsizetype LikeSegment::findEndOneWord(QStringView text, qsizetype from) const
{
    const quint64 accepted = quint64(1) << (m_classes.size() - 1);
    const quint64 *latin1Masks = m_latin1Masks.data();
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    // When no match is under way and the segment begins with a fixed
    // character, the next possible start is that character's next occurrence,
    // which Qt's vectorised search finds quickly.
    const bool skipToFirst = m_classes.front().kind == LikeCharacterClass::Kind::Literal;
    const char32_t first = m_classes.front().literal;
    const QChar firstUnit
        = QChar::requiresSurrogates(first) ? QChar::highSurrogate(first) : char16_t(first);
    OneWordMaskCache cache;
    quint64 state = 0;
    qsizetype i = from;
    while (i < size) {
        if (state == 0 && skipToFirst) {
            i = text.indexOf(firstUnit, i);
            if (i < 0)
                return -1;
        }
        const char16_t unit = units[i];
        quint64 mask;
        if (unit < 256) {
            mask = latin1Masks[unit];
            ++i;
        } else {
            const LikeCodePoint codePoint = likeCodePointAt(text, i);
            mask = cache.mask(codePoint.value, [this](char32_t value) {
                quint64 computed;
                maskInto(value, &computed);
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

qsizetype LikeSegment::findEndManyWords(QStringView text, qsizetype from) const
{
    const qsizetype words = m_words;
    const qsizetype last = qsizetype(m_classes.size()) - 1;
    const quint64 accepted = quint64(1) << (last % 64);
    std::vector<quint64> state(size_t(words), 0);
    std::vector<quint64> computed(size_t(words), 0);
    for (qsizetype i = from; i < text.size();) {
        const LikeCodePoint codePoint = likeCodePointAt(text, i);
        const quint64 *mask;
        if (codePoint.value < 256 && !m_latin1Masks.empty()) {
            mask = m_latin1Masks.data() + codePoint.value * words;
        } else {
            maskInto(codePoint.value, computed.data());
            mask = computed.data();
        }
        quint64 carry = 1;
        for (qsizetype w = 0; w < words; ++w) {
            const quint64 shifted = (state[size_t(w)] << 1) | carry;
            carry = state[size_t(w)] >> 63;
            state[size_t(w)] = shifted & mask[w];
        }
        i += codePoint.length;
        if (state[size_t(last / 64)] & accepted)
            return i;
    }
    return -1;
}
