/*
 * Searches folded text for a fixed needle, which the constructor folds once. plainContainsText
 * picks out the Like patterns this search can answer and returns their inner text, still unfolded,
 * for the constructor. occursIn compares units exactly, so its caller must fold the text first.
 */
#include "text/foldedsubstring.h"

#include "text/likepattern.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool sameRun(const char16_t *a, const char16_t *b, qsizetype length)
{
    return std::memcmp(a, b, size_t(length) * sizeof(char16_t)) == 0;
}

} // namespace

FoldedSubstring::FoldedSubstring(QStringView text)
    : m_needle(LikePattern::fold(text))
{
}

bool FoldedSubstring::occursIn(QStringView foldedText) const
{
    const qsizetype length = m_needle.size();
    // The pattern "**" gives an empty needle, which every text holds; past here lastIndex is at
    // least 0.
    if (length == 0)
        return true;
    const qsizetype size = foldedText.size();
    if (size < length)
        return false;
    const auto *text = reinterpret_cast<const char16_t *>(foldedText.utf16());
    const auto *needle = reinterpret_cast<const char16_t *>(m_needle.utf16());
    const qsizetype lastIndex = length - 1;
    qsizetype at = 0;
#if defined(__SSE2__)
    // Eight places at a time: those where both the first and the last
    // character of the needle stand; only they are compared in full.
    const __m128i first = _mm_set1_epi16(short(needle[0]));
    const __m128i last = _mm_set1_epi16(short(needle[lastIndex]));
    // The bound keeps the load at the needle's last character, eight units from at + lastIndex,
    // inside the text.
    for (; at + lastIndex + 8 <= size; at += 8) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
        const __m128i ends
            = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at + lastIndex));
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi16(starts, first), _mm_cmpeq_epi16(ends, last))));
        while (mask) {
            // Each unit has two mask bits, so a lowest set bit of 6 means at + 3.
            const qsizetype place = at + (__builtin_ctz(mask) >> 1);
            // Both ends already match, so only the middle is compared; max turns the -1 of a
            // one-unit needle into 0.
            if (sameRun(text + place + 1, needle + 1, std::max<qsizetype>(lastIndex - 1, 0)))
                return true;
            mask &= mask - 1; // each place sets two bits
            mask &= mask - 1;
        }
    }
#endif
    // Tries the places left over: "love" in "beloved" is too short for a block (0 + 3 + 8 > 7) and
    // is found here at 2.
    for (; at + length <= size; ++at) {
        if (text[at] == needle[0] && text[at + lastIndex] == needle[lastIndex]
            && sameRun(text + at, needle, length))
            return true;
    }
    return false;
}

std::optional<QString> FoldedSubstring::plainContainsText(QStringView pattern)
{
    // A lone "*" is both front and back, so the size is tested too.
    if (pattern.size() < 2 || pattern.front() != u'*' || pattern.back() != u'*')
        return std::nullopt;
    const QStringView inner = pattern.sliced(1, pattern.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            return std::nullopt;
        // Half of a surrogate pair is U+FFFD to the pattern, never a piece of a pair.
        if (c.isHighSurrogate() && i + 1 < inner.size() && inner[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return std::nullopt;
    }
    return inner.toString();
}
