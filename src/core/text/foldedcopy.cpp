/*
 * Keeps the folded texts of many paragraphs end to end in one run of bytes, so that a substring
 * search is a single pass over memory. The constructor tries one byte per character and starts
 * over in UTF-8 when a character does not fit; a needle carries its text in both forms and
 * encoded() picks the one that suits the copy. Hits are offsets into the run, which m_offsets
 * turns back into paragraphs. A text changed later is not written into the run: replace() puts it
 * in m_replacements, and from then on the paragraph's old bytes must be ignored, which is why
 * readers ask isReplaced() first.
 */
#include "text/foldedcopy.h"

#include "text/likepattern.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One character, or a lone half of a surrogate pair, as UTF-8 (the half as
// the three bytes its code point would take).
void appendUtf8(QStringView text, QByteArray *out)
{
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    const qsizetype at = out->size();
    // Room for the worst case lets the loop write through a bare pointer; the resize at the end
    // cuts off the surplus.
    out->resize(at + 3 * size); // no unit takes more than three bytes, a pair four
    auto *bytes = reinterpret_cast<unsigned char *>(out->data() + at);
    for (qsizetype i = 0; i < size; ++i) {
        char32_t value = units[i];
        if (value < 0x80) {
            *bytes++ = static_cast<unsigned char>(value);
            continue;
        }
        // A high half at the very end, or without a low half after it, is left alone and takes the
        // three-byte branch: D800 becomes ED A0 80.
        if (QChar::isHighSurrogate(value) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            value = QChar::surrogateToUcs4(char16_t(value), units[++i]);
        // U+00E9 takes two bytes: C0 | 3 is C3, and the shared last line adds 80 | 29, which is
        // A9.
        if (value < 0x800) {
            *bytes++ = static_cast<unsigned char>(0xC0 | (value >> 6));
        } else if (value < 0x10000) {
            *bytes++ = static_cast<unsigned char>(0xE0 | (value >> 12));
            *bytes++ = static_cast<unsigned char>(0x80 | ((value >> 6) & 0x3F));
        } else {
            *bytes++ = static_cast<unsigned char>(0xF0 | (value >> 18));
            *bytes++ = static_cast<unsigned char>(0x80 | ((value >> 12) & 0x3F));
            *bytes++ = static_cast<unsigned char>(0x80 | ((value >> 6) & 0x3F));
        }
        *bytes++ = static_cast<unsigned char>(0x80 | (value & 0x3F));
    }
    out->resize(reinterpret_cast<char *>(bytes) - out->constData());
}

// The inverse of appendUtf8, for bytes it wrote.
void decodeUtf8(QByteArrayView bytes, QVarLengthArray<char16_t, 1024> *out)
{
    out->resize(bytes.size()); // never more units than bytes
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    char16_t *units = out->data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size;) {
        // The lead byte alone tells the length, and the bytes after it are read without a bounds
        // check, so the input must end on a whole character.
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            units[n++] = lead;
            ++i;
        } else if (lead < 0xE0) {
            units[n++] = char16_t(((lead & 0x1F) << 6) | (in[i + 1] & 0x3F));
            i += 2;
        } else if (lead < 0xF0) {
            units[n++]
                = char16_t(((lead & 0x0F) << 12) | ((in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3F));
            i += 3;
        } else {
            // Four bytes become a surrogate pair again: F0 9F 98 80 is U+1F600, written as D83D
            // DE00.
            const char32_t value = ((lead & 0x07) << 18) | ((in[i + 1] & 0x3F) << 12)
                | ((in[i + 2] & 0x3F) << 6) | (in[i + 3] & 0x3F);
            units[n++] = QChar::highSurrogate(value);
            units[n++] = QChar::lowSurrogate(value);
            i += 4;
        }
    }
    out->resize(n);
}

// false when a unit is past U+00FF; out then holds nothing useful.
bool narrowToLatin1(const char16_t *in, qsizetype size, char *out)
{
    // Collects the units of the scalar loop only; the SSE2 loop has its own test before that loop
    // starts.
    char16_t any = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen units at a time; any unit past U+00FF shows in their OR.
    __m128i seen = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i + 8));
        seen = _mm_or_si128(seen, _mm_or_si128(low, high));
        // The pack saturates, so a wide unit is stored as a wrong byte here; the test after the
        // loop rejects the whole result then.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(low, high));
    }
    // The shift leaves the high byte of each unit; all sixteen bytes compare equal to zero only if
    // no unit was past U+00FF.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi16(seen, 8), _mm_setzero_si128())) != 0xFFFF)
        return false;
#endif
    for (; i < size; ++i) {
        any |= in[i];
        out[i] = char(in[i]);
    }
    return any < 0x100;
}

} // namespace

// latin1 stays unset when a character does not fit in one byte, and encoded() then reports that a
// Latin-1 copy cannot hold the needle.
FoldedNeedle::FoldedNeedle(QString foldedText)
    : folded(std::move(foldedText))
{
    QByteArray narrow(folded.size(), Qt::Uninitialized);
    if (narrowToLatin1(
            reinterpret_cast<const char16_t *>(folded.utf16()), folded.size(), narrow.data()))
        latin1 = std::move(narrow);
    appendUtf8(folded, &utf8);
}

// replace() folds through this with the copy's own marks setting, so a changed text is reduced as
// the built ones were.
QString FoldedCopy::fold(QStringView text, Marks marks)
{
    return marks == Marks::Ignore ? foldWithoutMarks(text) : LikePattern::fold(text);
}

FoldedCopy::FoldedCopy(int count, const Reader &text, Marks marks)
    : m_marks(marks)
{
    if (!build(count, text, Encoding::Latin1))
        build(count, text, Encoding::Utf8);
    // A sample is enough to tell the rare bytes from the common ones.
    m_frequency.fill(1);
    const auto *bytes = reinterpret_cast<const unsigned char *>(m_data.constData());
    // Counts start at one and take every seventh byte. They are not updated by replace(), which
    // can cost speed but not correctness, as they only choose the bytes to test first.
    for (qsizetype i = 0; i < m_data.size(); i += 7)
        ++m_frequency[bytes[i]];
}

// Returns false on the first text that does not fit Latin-1, leaving the copy half filled. The
// second pass therefore resets each member and calls the reader again from paragraph 0. With Utf8
// it does not fail.
bool FoldedCopy::build(int count, const Reader &text, Encoding encoding)
{
    m_encoding = encoding;
    // Paragraph i occupies m_offsets[i] up to m_offsets[i + 1], so there is one entry more than
    // there are paragraphs.
    m_offsets.assign(1, 0);
    m_offsets.reserve(size_t(count) + 1);
    m_nullBits.assign(size_t(count), false);
    m_replacedBits.assign(size_t(count), false);
    m_data.clear();
    m_longest = 0;
    // One buffer for every paragraph, folded in place: no text of its own each.
    QString original;
    for (int i = 0; i < count; ++i) {
        original.resize(0);
        if (!text(i, &original))
            m_nullBits[size_t(i)] = true;
        QStringView view;
        // Declared outside the branch because view points into it until the text is encoded.
        QString withoutMarks;
        if (m_marks == Marks::Ignore) {
            withoutMarks = foldWithoutMarks(original);
            view = withoutMarks;
        } else {
            // data() detaches the string before the view of it is taken, so source and target are
            // the same buffer and a string the reader shares is not altered.
            auto *units = reinterpret_cast<char16_t *>(original.data());
            LikePattern::foldInto(original, units); // each unit where it was
            view = original;
        }
        if (encoding == Encoding::Latin1) {
            const qsizetype at = m_data.size();
            m_data.resize(at + view.size());
            if (!narrowToLatin1(reinterpret_cast<const char16_t *>(view.utf16()), view.size(),
                    m_data.data() + at))
                return false;
        } else {
            appendUtf8(view, &m_data);
        }
        m_offsets.push_back(std::size_t(m_data.size()));
        m_longest = std::max(m_longest, qsizetype(m_offsets.back() - m_offsets[size_t(i)]));
    }
    m_data.squeeze();
    return true;
}

// A replacement overrides the bit from the build, so a null paragraph can gain a text and the
// reverse.
bool FoldedCopy::isNull(int index) const
{
    if (isReplaced(index))
        return m_replacements.at(index).isNull();
    return m_nullBits[size_t(index)];
}

// The view points into the replacement or into buffer and lasts no longer than they stay
// unchanged. Null and empty both give an empty view; isNull() tells them apart.
QStringView FoldedCopy::utf16(int index, QVarLengthArray<char16_t, 1024> *buffer) const
{
    if (isReplaced(index))
        return m_replacements.at(index);
    const QByteArrayView text = bytes(index);
    if (m_encoding == Encoding::Utf8) {
        decodeUtf8(text, buffer);
    } else {
        buffer->resize(text.size());
        char16_t *out = buffer->data();
        // Without the cast to unsigned, a signed char E9 would widen to FFE9 instead of 00E9.
        for (qsizetype i = 0; i < text.size(); ++i)
            out[i] = static_cast<unsigned char>(text[i]);
    }
    return QStringView(buffer->data(), buffer->size());
}

const QByteArray *FoldedCopy::encoded(const FoldedNeedle &needle) const
{
    if (m_encoding == Encoding::Utf8)
        return &needle.utf8;
    return needle.latin1 ? &*needle.latin1 : nullptr;
}

// With texts of 3, 0 and 5 bytes the offsets are 0, 3, 3, 8. For offset 3 the first greater entry
// is number 3, so the answer is paragraph 2, not the empty paragraph 1.
int FoldedCopy::indexAt(std::size_t offset) const
{
    // The last paragraph that starts at or before offset: empty ones before
    // it start there too.
    const auto after = std::upper_bound(m_offsets.cbegin(), m_offsets.cend(), offset);
    return int(after - m_offsets.cbegin()) - 1;
}

// Compares UTF-16 text, so a replacement may hold characters that the copy's encoding cannot. The
// index must have a replacement, as at() throws otherwise.
bool FoldedCopy::replacedHolds(int index, const FoldedNeedle &needle) const
{
    const QString &text = m_replacements.at(index);
    return !text.isNull() && QStringView(text).contains(QStringView(needle.folded));
}

// Finds the first hit in the run, then looks for an earlier one among the replacements.
int FoldedCopy::nextContaining(const FoldedNeedle &needle, int from) const
{
    const int count = size();
    if (from < 0)
        from = 0;
    // An empty needle is in each paragraph that is not null, including empty ones, which have no
    // bytes for a scan to hit.
    if (needle.folded.isEmpty()) {
        for (int i = from; i < count; ++i) {
            if (!isNull(i))
                return i;
        }
        return -1;
    }
    int found = -1;
    // A needle longer than every paragraph is in none (of the copy's bytes).
    const QByteArray *bytes = encoded(needle);
    if (bytes && bytes->size() <= m_longest) {
        const std::size_t length = std::size_t(bytes->size());
        const ByteAnchors anchors = rarestAnchors(bytes->constData(), length, frequencies());
        const std::size_t end = m_offsets.back();
        std::size_t position = from < count ? m_offsets[size_t(from)] : end;
        while (position < end) {
            const std::ptrdiff_t hit = findBytes(
                m_data.constData() + position, end - position, bytes->constData(), length, anchors);
            if (hit < 0)
                break;
            const std::size_t at = position + std::size_t(hit);
            const int index = indexAt(at);
            // A hit that runs into the next paragraph, or in a changed one, is none.
            if (at + length <= m_offsets[size_t(index) + 1] && !isReplaced(index)) {
                found = index;
                break;
            }
            // Later starts in this paragraph would run over its end too, so the rest of it is
            // skipped. With "ab" and "cab" stored as abcab, "bc" hits at 1 and ends at 3, past the
            // boundary at 2; the search goes on from 2.
            position = m_offsets[size_t(index) + 1];
        }
    }
    // The map is in index order, so the first replacement that holds the needle is the lowest, and
    // those after found cannot improve on it.
    for (auto it = m_replacements.lower_bound(from);
         it != m_replacements.end() && (found < 0 || it->first < found); ++it) {
        if (replacedHolds(it->first, needle))
            return it->first;
    }
    return found;
}

int FoldedCopy::previousContaining(const FoldedNeedle &needle, int from) const
{
    if (from >= size())
        from = size() - 1;
    if (from < 0)
        return -1;
    if (needle.folded.isEmpty()) {
        for (int i = from; i >= 0; --i) {
            if (!isNull(i))
                return i;
        }
        return -1;
    }
    int found = -1;
    const QByteArray *bytes = encoded(needle);
    if (bytes && bytes->size() <= m_longest) {
        const std::size_t length = std::size_t(bytes->size());
        const ByteAnchors anchors = rarestAnchors(bytes->constData(), length, frequencies());
        // The search ends with the last byte of paragraph from, so later paragraphs are out of
        // reach.
        std::size_t end = m_offsets[size_t(from) + 1];
        while (end > 0) {
            const std::ptrdiff_t hit
                = findLastBytes(m_data.constData(), end, bytes->constData(), length, anchors);
            if (hit < 0)
                break;
            const int index = indexAt(std::size_t(hit));
            const std::size_t paragraphEnd = m_offsets[size_t(index) + 1];
            if (std::size_t(hit) + length <= paragraphEnd && !isReplaced(index)) {
                found = index;
                break;
            }
            // After a hit that crosses the boundary, the same paragraph may still hold an earlier
            // one, so the search now stops at its end. A replaced paragraph is passed over whole.
            // Either way end shrinks, so the loop ends.
            end = isReplaced(index) ? m_offsets[size_t(index)] : paragraphEnd;
        }
    }
    // Walks back from the last replacement at or before from, and stops once it reaches found,
    // which is then the later match.
    auto it = m_replacements.upper_bound(from);
    while (it != m_replacements.begin()) {
        --it;
        if (found >= 0 && it->first <= found)
            break;
        if (replacedHolds(it->first, needle))
            return it->first;
    }
    return found;
}

// A null text is stored as a null string. A text that folds to a null string is stored as an empty
// one instead, because isNull() reads the difference from the replacement itself.
void FoldedCopy::replace(int index, const QString &text)
{
    m_replacedBits[size_t(index)] = true;
    QString folded;
    if (!text.isNull()) {
        folded = fold(text, m_marks);
        if (folded.isNull())
            folded = QStringLiteral(""); // empty, not NULL
    }
    // Only ever raised, so it stays an upper bound for the paragraphs in the run, and the length
    // test in the searches skips no possible hit.
    m_longest = std::max(m_longest, folded.size());
    m_replacements[index] = folded;
}
