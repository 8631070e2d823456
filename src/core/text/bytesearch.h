#pragma once

#include <cstddef>

// Byte searches over a long run of 8-bit text (a book's folded copy), at the
// speed of the memory: sixteen or, where the processor has AVX2 (checked once,
// at run time), thirty-two places at a time. Each returns an offset into
// text, or -1.

// Which two bytes of a needle the search tests first, sixteen or thirty-two
// places at a time: the rarest ones, so that few places are compared in full.
// Offsets into the needle; first < second unless the needle has one byte.
struct ByteAnchors {
    std::size_t first = 0;
    std::size_t second = 0;
};
// frequency[b] is how often byte b occurs in the text searched (any scale);
// the anchors are the needle's two rarest bytes at different offsets.
ByteAnchors rarestAnchors(const char *needle, std::size_t length, const std::size_t *frequency);

// The first start at or after 0 with needle wholly inside text[0, size).
std::ptrdiff_t findBytes(const char *text, std::size_t size, const char *needle, std::size_t length,
    ByteAnchors anchors);
// The last such start.
std::ptrdiff_t findLastBytes(const char *text, std::size_t size, const char *needle,
    std::size_t length, ByteAnchors anchors);
// The first byte b with low <= b <= high (as unsigned bytes).
std::ptrdiff_t findByteInRange(
    const char *text, std::size_t size, unsigned char low, unsigned char high);
