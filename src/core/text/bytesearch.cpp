/*
 * Finds a byte string in a text, forwards or backwards, or the first byte within a range of
 * values. rarestAnchors picks two positions of the needle, and findBytes and findLastBytes compare
 * the needle in full only at starts where both of those bytes stand. On x86 the searches hand the
 * bulk of the text to the widest kernel the processor can run, AVX-512, AVX2 or SSE2, and then
 * test the leftover starts one at a time; elsewhere that byte loop does the whole search. The
 * choice of anchors changes the speed and not the answer, as long as both lie inside the needle.
 */
#include "text/bytesearch.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Guards both the kernels and the calls to them, so that without it the plain loops start from the
// first byte and still cover the whole text.
#define ORVALIS_X86 1
#endif

namespace {

// Checks the whole needle, anchors included, since two matching anchor bytes only make a start a
// candidate.
bool sameBytes(const char *a, const char *b, std::size_t length)
{
    return std::memcmp(a, b, length) == 0;
}

#if defined(ORVALIS_X86)

// The processor is asked once, at the first call; later searches read the stored answer. An AVX2
// instruction on a processor without it would end the program, so the AVX2 kernels must be reached
// only through this test.
bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Asks for the BW part because the kernels compare single bytes in 512-bit registers, which the
// AVX-512 foundation alone does not offer.
bool hasAvx512()
{
    static const bool has = __builtin_cpu_supports("avx512bw");
    return has;
}

// Each kernel tests `width` candidate starts at once: those where both anchor
// bytes stand are compared in full, lowest first (or highest, going back).
// They stop where a whole load no longer fits; the callers finish byte by byte.

struct Scan {
    std::ptrdiff_t found; // -1: none among the starts scanned
    std::size_t next; // forward: the first start not scanned; back: the lowest scanned
};

// Needs length <= size, or lastStart would wrap round, and both anchors below length. The target
// attribute lets this one function use AVX-512 while the rest is built for the ordinary processor.
__attribute__((target("avx512bw"))) Scan forwardAvx512(const char *text, std::size_t size,
    const char *needle, std::size_t length, std::size_t i1, std::size_t i2)
{
    // The farther anchor decides how far a load reaches beyond its start: a block at s reads up to
    // s + reach + 63, which the loop conditions keep below size.
    const std::size_t reach = std::max(i1, i2);
    const std::size_t lastStart = size - length;
    const __m512i c1 = _mm512_set1_epi8(needle[i1]);
    const __m512i c2 = _mm512_set1_epi8(needle[i2]);
    std::size_t s = 0;
    // Two blocks a step where both fit, tested together: most hold nothing.
    for (; s + reach + 128 <= size; s += 128) {
        // Bit k is set when text[s + k + i1] and text[s + k + i2] both equal their anchor bytes.
        // The second compare counts only where the first one matched, so no separate AND is
        // needed.
        const unsigned long long low = _mm512_mask_cmpeq_epi8_mask(
            _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(text + s + i1), c1),
            _mm512_loadu_si512(text + s + i2), c2);
        const unsigned long long high = _mm512_mask_cmpeq_epi8_mask(
            _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(text + s + 64 + i1), c1),
            _mm512_loadu_si512(text + s + 64 + i2), c2);
        if (!(low | high))
            continue;
        // The low half goes first, so that the hit returned is the lowest start; half 1 adds 64 to
        // the bit number.
        for (int half = 0; half < 2; ++half) {
            unsigned long long mask = half ? high : low;
            while (mask) {
                const std::size_t at = s + std::size_t(64 * half + __builtin_ctzll(mask));
                if (at > lastStart)
                    return { -1, size };
                if (sameBytes(text + at, needle, length))
                    return { std::ptrdiff_t(at), at };
                // Clears the lowest set bit, so the loop moves on to the next higher candidate:
                // 10100 becomes 10000.
                mask &= mask - 1;
            }
        }
    }
    // Runs at most once, because a second block here would need the room for 128 starts that the
    // loop above has just found missing.
    for (; s + reach + 64 <= size; s += 64) {
        const __m512i a = _mm512_loadu_si512(text + s + i1);
        const __m512i b = _mm512_loadu_si512(text + s + i2);
        unsigned long long mask = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(a, c1), b, c2);
        while (mask) {
            const std::size_t at = s + std::size_t(__builtin_ctzll(mask));
            // A load can fit although the needle no longer does, when both anchors stand near its
            // front. With size 200, length 10 and anchors 0 and 1, the block at 128 covers starts
            // to 191, but the last possible one is 190. Later candidates are higher still, so the
            // search is over, and next = size tells findBytes to skip its byte loop.
            if (at > lastStart)
                return { -1, size };
            if (sameBytes(text + at, needle, length))
                return { std::ptrdiff_t(at), at };
            mask &= mask - 1;
        }
    }
    return { -1, s };
}

// The same search as forwardAvx512 with 32 starts a register, and again two registers a step while
// both fit.
__attribute__((target("avx2"))) Scan forwardAvx2(const char *text, std::size_t size,
    const char *needle, std::size_t length, std::size_t i1, std::size_t i2)
{
    const std::size_t reach = std::max(i1, i2);
    const std::size_t lastStart = size - length;
    const __m256i c1 = _mm256_set1_epi8(needle[i1]);
    const __m256i c2 = _mm256_set1_epi8(needle[i2]);
    std::size_t s = 0;
    for (; s + reach + 64 <= size; s += 64) {
        const __m256i low = _mm256_and_si256(
            _mm256_cmpeq_epi8(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + s + i1)), c1),
            _mm256_cmpeq_epi8(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + s + i2)), c2));
        const __m256i high = _mm256_and_si256(
            _mm256_cmpeq_epi8(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + s + 32 + i1)), c1),
            _mm256_cmpeq_epi8(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + s + 32 + i2)), c2));
        // testz gives 1 when the AND of its arguments is zero; with the same value twice, that
        // means neither half has a candidate.
        if (_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_or_si256(low, high)))
            continue;
        // movemask returns an int, and a candidate at bit 31 makes it negative. Without the cast
        // to unsigned, widening it would set the upper 32 bits too and report false candidates in
        // the high half.
        unsigned long long mask = unsigned(_mm256_movemask_epi8(low))
            | (static_cast<unsigned long long>(unsigned(_mm256_movemask_epi8(high))) << 32);
        while (mask) {
            const std::size_t at = s + std::size_t(__builtin_ctzll(mask));
            if (at > lastStart)
                return { -1, size };
            if (sameBytes(text + at, needle, length))
                return { std::ptrdiff_t(at), at };
            mask &= mask - 1;
        }
    }
    for (; s + reach + 32 <= size; s += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + s + i1));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + s + i2));
        unsigned mask = unsigned(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(a, c1), _mm256_cmpeq_epi8(b, c2))));
        while (mask) {
            const std::size_t at = s + std::size_t(__builtin_ctz(mask));
            if (at > lastStart)
                return { -1, size };
            if (sameBytes(text + at, needle, length))
                return { std::ptrdiff_t(at), at };
            mask &= mask - 1;
        }
    }
    return { -1, s };
}

// Carries no target attribute and no processor test on x86-64, where SSE2 is always present. It
// takes 16 starts a step.
Scan forwardSse2(const char *text, std::size_t size, const char *needle, std::size_t length,
    std::size_t i1, std::size_t i2)
{
    const std::size_t reach = std::max(i1, i2);
    const std::size_t lastStart = size - length;
    const __m128i c1 = _mm_set1_epi8(needle[i1]);
    const __m128i c2 = _mm_set1_epi8(needle[i2]);
    std::size_t s = 0;
    for (; s + reach + 16 <= size; s += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + s + i1));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + s + i2));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, c1), _mm_cmpeq_epi8(b, c2))));
        while (mask) {
            const std::size_t at = s + std::size_t(__builtin_ctz(mask));
            if (at > lastStart)
                return { -1, size };
            if (sameBytes(text + at, needle, length))
                return { std::ptrdiff_t(at), at };
            mask &= mask - 1;
        }
    }
    return { -1, s };
}

// Going back, the starts below `top` in blocks that end there.
__attribute__((target("avx512bw"))) Scan backwardAvx512(const char *text, std::size_t top,
    const char *needle, std::size_t length, std::size_t i1, std::size_t i2)
{
    // No check against the last start is needed going back: the caller's top is at most size -
    // length + 1, so the highest byte loaded, top - 1 + i1 or top - 1 + i2, lies inside the text
    // while the anchors lie inside the needle.
    const __m512i c1 = _mm512_set1_epi8(needle[i1]);
    const __m512i c2 = _mm512_set1_epi8(needle[i2]);
    while (top >= 64) {
        const std::size_t s = top - 64;
        const __m512i a = _mm512_loadu_si512(text + s + i1);
        const __m512i b = _mm512_loadu_si512(text + s + i2);
        unsigned long long mask = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(a, c1), b, c2);
        while (mask) {
            // The highest set bit is the last start in the block, so it is tried first. For the
            // mask 10010, k is 4, and clearing that bit leaves start 1 for the next round.
            const int k = 63 - __builtin_clzll(mask);
            if (sameBytes(text + s + std::size_t(k), needle, length))
                return { std::ptrdiff_t(s + std::size_t(k)), s };
            mask &= ~(1ull << k);
        }
        top = s;
    }
    // Fewer than 64 starts, those from 0 to top - 1, are left for findLastBytes to test.
    return { -1, top };
}

// The steps of backwardAvx512 with 32 starts a block; up to 31 starts remain for the caller.
__attribute__((target("avx2"))) Scan backwardAvx2(const char *text, std::size_t top,
    const char *needle, std::size_t length, std::size_t i1, std::size_t i2)
{
    const __m256i c1 = _mm256_set1_epi8(needle[i1]);
    const __m256i c2 = _mm256_set1_epi8(needle[i2]);
    while (top >= 32) {
        const std::size_t s = top - 32;
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + s + i1));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + s + i2));
        unsigned mask = unsigned(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(a, c1), _mm256_cmpeq_epi8(b, c2))));
        while (mask) {
            const int k = 31 - __builtin_clz(mask);
            if (sameBytes(text + s + std::size_t(k), needle, length))
                return { std::ptrdiff_t(s + std::size_t(k)), s };
            mask &= ~(1u << k);
        }
        top = s;
    }
    return { -1, top };
}

// As above with 16 starts a block. The mask fills only the low 16 bits of the unsigned, so k still
// comes out between 0 and 15.
Scan backwardSse2(const char *text, std::size_t top, const char *needle, std::size_t length,
    std::size_t i1, std::size_t i2)
{
    const __m128i c1 = _mm_set1_epi8(needle[i1]);
    const __m128i c2 = _mm_set1_epi8(needle[i2]);
    while (top >= 16) {
        const std::size_t s = top - 16;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + s + i1));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + s + i2));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, c1), _mm_cmpeq_epi8(b, c2))));
        while (mask) {
            const int k = 31 - __builtin_clz(mask);
            if (sameBytes(text + s + std::size_t(k), needle, length))
                return { std::ptrdiff_t(s + std::size_t(k)), s };
            mask &= ~(1u << k);
        }
        top = s;
    }
    return { -1, top };
}

// Returns the position of the first match when *found is true, and otherwise the first position
// not yet examined, from where the caller goes on.
__attribute__((target("avx512bw"))) std::size_t rangeAvx512(
    const char *text, std::size_t size, unsigned char low, unsigned char high, bool *found)
{
    const __m512i base = _mm512_set1_epi8(char(low));
    const __m512i span = _mm512_set1_epi8(char(high - low));
    std::size_t s = 0;
    for (; s + 64 <= size; s += 64) {
        // Subtracting low wraps modulo 256, so one unsigned compare tests both bounds. For '0' to
        // '9' the span is 9: '5' gives 5 and matches, 'A' gives 17, and '/' just below '0' gives
        // 255. This needs low <= high.
        const __m512i shifted = _mm512_sub_epi8(_mm512_loadu_si512(text + s), base);
        const unsigned long long mask = _mm512_cmple_epu8_mask(shifted, span);
        if (mask) {
            *found = true;
            return s + std::size_t(__builtin_ctzll(mask));
        }
    }
    *found = false;
    return s;
}

__attribute__((target("avx2"))) std::size_t rangeAvx2(
    const char *text, std::size_t size, unsigned char low, unsigned char high, bool *found)
{
    const __m256i base = _mm256_set1_epi8(char(low));
    const __m256i span = _mm256_set1_epi8(char(high - low));
    std::size_t s = 0;
    for (; s + 32 <= size; s += 32) {
        const __m256i shifted = _mm256_sub_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + s)), base);
        // AVX2 has no unsigned byte compare, so shifted <= span is tested as min(shifted, span) ==
        // shifted.
        const unsigned mask = unsigned(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(shifted, span), shifted)));
        if (mask) {
            *found = true;
            return s + std::size_t(__builtin_ctz(mask));
        }
    }
    *found = false;
    return s;
}

std::size_t rangeSse2(
    const char *text, std::size_t size, unsigned char low, unsigned char high, bool *found)
{
    const __m128i base = _mm_set1_epi8(char(low));
    const __m128i span = _mm_set1_epi8(char(high - low));
    std::size_t s = 0;
    for (; s + 16 <= size; s += 16) {
        const __m128i shifted
            = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text + s)), base);
        const unsigned mask
            = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(shifted, span), shifted)));
        if (mask) {
            *found = true;
            return s + std::size_t(__builtin_ctz(mask));
        }
    }
    *found = false;
    return s;
}

#endif

} // namespace

// The frequency table, when given, is indexed by byte value and so needs 256 entries. A needle
// shorter than two bytes gets the default anchors, which the searches never read, as they handle
// such needles before.
ByteAnchors rarestAnchors(const char *needle, std::size_t length, const std::size_t *frequency)
{
    ByteAnchors anchors;
    if (length < 2)
        return anchors;
    // With no counts to go by, the last byte becomes the second anchor and the first keeps its
    // default.
    if (!frequency) {
        anchors.second = length - 1;
        return anchors;
    }
    // The cast keeps bytes from 128 up from becoming negative indexes where char is signed.
    auto count = [&](std::size_t i) { return frequency[static_cast<unsigned char>(needle[i])]; };
    std::size_t rarest = 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (count(i) < count(rarest))
            rarest = i;
    }
    // Starts on any position other than rarest, so the two anchors differ even if nothing better
    // turns up. For "eel" with equal counts for e and l, rarest is 0, other starts at 1, and the
    // tie rule moves it to 2, the l.
    std::size_t other = rarest == 0 ? 1 : 0;
    for (std::size_t i = 0; i < length; ++i) {
        // A different byte tests more than the same byte twice.
        const bool better = count(i) < count(other)
            || (count(i) == count(other) && needle[other] == needle[rarest]);
        if (i != rarest && better)
            other = i;
    }
    anchors.first = std::min(rarest, other);
    anchors.second = std::max(rarest, other);
    return anchors;
}

// Returns the lowest start of the needle, or -1. An empty needle is found at 0, even in an empty
// text.
std::ptrdiff_t findBytes(
    const char *text, std::size_t size, const char *needle, std::size_t length, ByteAnchors anchors)
{
    if (length == 0)
        return 0;
    // Must come before the kernels, whose size - length is unsigned and would wrap.
    if (length > size)
        return -1;
    if (length == 1) {
        const void *at = std::memchr(text, needle[0], size);
        return at ? static_cast<const char *>(at) - text : -1;
    }
    const std::size_t i1 = anchors.first;
    const std::size_t i2 = anchors.second;
    std::size_t s = 0;
#if defined(ORVALIS_X86)
    const Scan scan = hasAvx512() ? forwardAvx512(text, size, needle, length, i1, i2)
        : hasAvx2()               ? forwardAvx2(text, size, needle, length, i1, i2)
                                  : forwardSse2(text, size, needle, length, i1, i2);
    // Either a hit, or a kernel that has already passed the last possible start; otherwise the
    // starts from scan.next on are still untested.
    if (scan.found >= 0 || scan.next >= size)
        return scan.found;
    s = scan.next;
#endif
    for (; s + length <= size; ++s) {
        if (text[s + i1] == needle[i1] && text[s + i2] == needle[i2]
            && sameBytes(text + s, needle, length))
            return std::ptrdiff_t(s);
    }
    return -1;
}

// Returns the highest start of the needle, or -1. An empty needle is found at the end, at size.
std::ptrdiff_t findLastBytes(
    const char *text, std::size_t size, const char *needle, std::size_t length, ByteAnchors anchors)
{
    if (length == 0)
        return std::ptrdiff_t(size);
    if (length > size)
        return -1;
    if (length == 1) {
        const void *at = memrchr(text, needle[0], size);
        return at ? static_cast<const char *>(at) - text : -1;
    }
    const std::size_t i1 = anchors.first;
    const std::size_t i2 = anchors.second;
    std::size_t top = size - length + 1; // the starts below it are left to test
#if defined(ORVALIS_X86)
    const Scan scan = hasAvx512() ? backwardAvx512(text, top, needle, length, i1, i2)
        : hasAvx2()               ? backwardAvx2(text, top, needle, length, i1, i2)
                                  : backwardSse2(text, top, needle, length, i1, i2);
    if (scan.found >= 0)
        return scan.found;
    top = scan.next;
#endif
    // top is unsigned, so it is tested before it is lowered; the loop ends after start 0 has been
    // tried.
    while (top > 0) {
        const std::size_t s = --top;
        if (text[s + i1] == needle[i1] && text[s + i2] == needle[i2]
            && sameBytes(text + s, needle, length))
            return std::ptrdiff_t(s);
    }
    return -1;
}

// Returns the first position whose byte, taken as unsigned, lies in low to high, both included, or
// -1. A range of one value goes to memchr.
std::ptrdiff_t findByteInRange(
    const char *text, std::size_t size, unsigned char low, unsigned char high)
{
    if (low == high) {
        const void *at = std::memchr(text, low, size);
        return at ? static_cast<const char *>(at) - text : -1;
    }
    std::size_t s = 0;
#if defined(ORVALIS_X86)
    bool found = false;
    s = hasAvx512() ? rangeAvx512(text, size, low, high, &found)
        : hasAvx2() ? rangeAvx2(text, size, low, high, &found)
                    : rangeSse2(text, size, low, high, &found);
    if (found)
        return std::ptrdiff_t(s);
#endif
    for (; s < size; ++s) {
        // Without the cast, bytes from 128 up would compare as negative numbers where char is
        // signed and miss their range.
        const auto b = static_cast<unsigned char>(text[s]);
        if (b >= low && b <= high)
            return std::ptrdiff_t(s);
    }
    return -1;
}
