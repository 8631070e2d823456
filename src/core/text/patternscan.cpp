#include "text/patternscan.h"

#include "text/likesegment.h"

#include <algorithm>
#include <numeric>

namespace {

using ByteSet = std::array<quint64, 4>;

bool inSet(const ByteSet &set, unsigned char byte)
{
    return (set[byte >> 6] >> (byte & 63)) & 1;
}

// The bytes of a Latin-1 copy that the class takes.
ByteSet byteSetOf(const LikeCharacterClass &characterClass)
{
    ByteSet set {};
    switch (characterClass.kind) {
    case LikeCharacterClass::Kind::Literal:
        if (characterClass.literal < 256)
            set[characterClass.literal >> 6] |= quint64(1) << (characterClass.literal & 63);
        break;
    case LikeCharacterClass::Kind::AnyCharacter:
        set.fill(~quint64(0));
        break;
    case LikeCharacterClass::Kind::Digit:
        set[0] = quint64(0x3FF) << '0';
        break;
    case LikeCharacterClass::Kind::List:
        set = characterClass.latin1;
        break;
    }
    return set;
}

// The set's bytes, when they are one run low..high.
bool asRange(const ByteSet &set, unsigned char *low, unsigned char *high)
{
    int first = -1;
    int last = -1;
    for (int b = 0; b < 256; ++b) {
        if (!inSet(set, static_cast<unsigned char>(b)))
            continue;
        if (first < 0)
            first = b;
        else if (last != b - 1)
            return false;
        last = b;
    }
    if (first < 0)
        return false;
    *low = static_cast<unsigned char>(first);
    *high = static_cast<unsigned char>(last);
    return true;
}

QString literalText(const std::vector<LikeCharacterClass> &classes, size_t from, size_t to)
{
    QString text;
    for (size_t k = from; k < to; ++k) {
        const char32_t value = classes[k].literal;
        if (QChar::requiresSurrogates(value)) {
            text.append(QChar(QChar::highSurrogate(value)));
            text.append(QChar(QChar::lowSurrogate(value)));
        } else {
            text.append(QChar(char16_t(value)));
        }
    }
    return text;
}

} // namespace

PatternScan::PatternScan(const LikePattern &pattern, const FoldedCopy &copy)
    : m_pattern(pattern)
    , m_copy(copy)
{
    chooseFilter();
}

void PatternScan::chooseFilter()
{
    const std::size_t *frequency = m_copy.frequencies();
    // A pattern longer than every paragraph matches none: nothing to choose.
    if (m_pattern.characterCount() > m_copy.longest())
        return;
    const double total = double(std::accumulate(frequency, frequency + 256, std::size_t(0)));
    auto share = [&](unsigned char byte) { return double(frequency[byte]) / total; };

    // The rarest run of plain characters, by its two rarest characters (by
    // their first bytes in UTF-8); a run that cannot occur in the copy at all
    // is the rarest.
    const bool latin1 = m_copy.encoding() == FoldedCopy::Encoding::Latin1;
    auto characterShare = [&](char32_t value) {
        if (latin1 && value >= 256)
            return 0.0;
        if (latin1 || value < 0x80)
            return share(static_cast<unsigned char>(value));
        const unsigned char lead = value < 0x800 ? 0xC0 | (value >> 6)
            : value < 0x10000                    ? 0xE0 | (value >> 12)
                                                 : 0xF0 | (value >> 18);
        return share(lead);
    };
    double literalShare = 2;
    const std::vector<LikeCharacterClass> *literalClasses = nullptr;
    size_t literalFrom = 0;
    size_t literalTo = 0;
    for (const LikeSegment &segment : m_pattern.segments()) {
        const std::vector<LikeCharacterClass> &classes = segment.classes();
        for (size_t k = 0; k < classes.size();) {
            if (classes[k].kind != LikeCharacterClass::Kind::Literal) {
                ++k;
                continue;
            }
            double rarest = 2;
            double second = 2;
            size_t end = k;
            for (; end < classes.size() && classes[end].kind == LikeCharacterClass::Kind::Literal;
                 ++end) {
                const double one = characterShare(classes[end].literal);
                if (one < rarest) {
                    second = rarest;
                    rarest = one;
                } else if (one < second) {
                    second = one;
                }
            }
            const double runShare = end - k > 1 ? rarest * second : rarest;
            if (runShare < literalShare) {
                literalShare = runShare;
                literalClasses = &classes;
                literalFrom = k;
                literalTo = end;
            }
            k = end;
        }
    }
    if (literalClasses)
        m_literal.emplace(literalText(*literalClasses, literalFrom, literalTo));

    // In a Latin-1 copy: the run of classes with the rarest range of bytes,
    // and the longest run of up to 64 classes fit for the window scan.
    double anchorShare = 2;
    const LikeSegment *anchorSegment = nullptr;
    const LikeSegment *windowSegment = nullptr;
    double digitShare = 0;
    for (unsigned char digit = '0'; digit <= '9'; ++digit)
        digitShare += share(digit);
    if (latin1) {
        ByteSet lastList {};
        double lastListShare = 0; // of no byte: lastList holds none yet
        for (const LikeSegment &segment : m_pattern.segments()) {
            const std::vector<LikeCharacterClass> &classes = segment.classes();
            if (classes.empty())
                continue;
            double widest = 0;
            for (size_t k = 0; k < classes.size(); ++k) {
                const ByteSet set = byteSetOf(classes[k]);
                double classShare = 0;
                switch (classes[k].kind) {
                case LikeCharacterClass::Kind::AnyCharacter:
                    classShare = 1;
                    break;
                case LikeCharacterClass::Kind::Literal:
                    classShare = characterShare(classes[k].literal);
                    break;
                case LikeCharacterClass::Kind::Digit:
                    classShare = digitShare;
                    break;
                case LikeCharacterClass::Kind::List:
                    // A run of the same list ("[!#][!#]...") is added up once.
                    if (set != lastList) {
                        lastList = set;
                        lastListShare = 0;
                        for (int b = 0; b < 256; ++b) {
                            if (inSet(set, static_cast<unsigned char>(b)))
                                lastListShare += share(static_cast<unsigned char>(b));
                        }
                    }
                    classShare = lastListShare;
                    break;
                }
                widest = std::max(widest, classShare);
                unsigned char low = 0;
                unsigned char high = 0;
                if (classShare < anchorShare && classShare < 0.5 && asRange(set, &low, &high)) {
                    anchorShare = classShare;
                    anchorSegment = &segment;
                    m_anchor = k;
                    m_anchorLow = low;
                    m_anchorHigh = high;
                }
            }
            const bool fitsWindow = classes.size() >= 3 && classes.size() <= 64 && widest < 0.95;
            if (fitsWindow && (!windowSegment || classes.size() > windowSegment->classes().size()))
                windowSegment = &segment;
        }
    }

    const LikeSegment *run = nullptr;
    if (m_literal && literalShare <= 1e-3) {
        m_filter = Filter::Literal;
    } else if (anchorSegment && anchorShare <= 0.05) {
        m_filter = Filter::Anchor;
        run = anchorSegment;
    } else if (windowSegment) {
        m_filter = Filter::Window;
        run = windowSegment;
    } else if (m_literal && literalShare <= 0.05) {
        m_filter = Filter::Literal;
    } else if (anchorSegment && anchorShare <= 0.25) {
        m_filter = Filter::Anchor;
        run = anchorSegment;
    } else {
        m_filter = Filter::None;
    }
    if (m_filter != Filter::Literal)
        m_literal.reset();
    if (!run)
        return;
    for (const LikeCharacterClass &characterClass : run->classes())
        m_window.push_back(byteSetOf(characterClass));
    if (m_filter == Filter::Window) {
        const size_t m = m_window.size();
        m_backwardMasks.assign(256, 0);
        for (int b = 0; b < 256; ++b) {
            for (size_t k = 0; k < m; ++k) {
                if (inSet(m_window[k], static_cast<unsigned char>(b)))
                    m_backwardMasks[size_t(b)] |= quint64(1) << (m - 1 - k);
            }
        }
    }
}

bool PatternScan::matches(const LikePattern &pattern, const FoldedCopy &copy, int index)
{
    if (copy.isNull(index))
        return false;
    // A UTF-16 text has no more units than its bytes here.
    if (!copy.isReplaced(index) && copy.bytes(index).size() < pattern.characterCount())
        return false;
    QVarLengthArray<char16_t, 1024> buffer;
    return pattern.matchesFolded(copy.utf16(index, &buffer));
}

int PatternScan::next(int from) const
{
    if (m_pattern.characterCount() > m_copy.longest())
        return -1;
    for (int index = std::max(from, 0);;) {
        const int found = candidate(index);
        if (found < 0)
            return -1;
        if (matches(m_pattern, m_copy, found))
            return found;
        index = found + 1;
    }
}

int PatternScan::previous(int from) const
{
    if (m_pattern.characterCount() > m_copy.longest())
        return -1;
    int index = std::min(from, m_copy.size() - 1);
    if (m_filter == Filter::Literal) {
        while (index >= 0) {
            const int found = m_copy.previousContaining(*m_literal, index);
            if (found < 0 || matches(m_pattern, m_copy, found))
                return found;
            index = found - 1;
        }
        return -1;
    }
    for (; index >= 0; --index) {
        if (matches(m_pattern, m_copy, index))
            return index;
    }
    return -1;
}

int PatternScan::candidate(int from) const
{
    const int count = m_copy.size();
    if (from >= count)
        return -1;
    switch (m_filter) {
    case Filter::None:
        return from;
    case Filter::Literal:
        return m_copy.nextContaining(*m_literal, from);
    case Filter::Anchor:
    case Filter::Window:
        break;
    }
    // A paragraph changed since the copy was made is not in its bytes: the
    // scan stops before it, and it goes to the engine as it is.
    const auto changed = m_copy.replacements().lower_bound(from);
    const int stop = changed == m_copy.replacements().end() ? count : changed->first;
    const std::size_t begin = m_copy.offset(from);
    const std::size_t end = m_copy.offset(stop);
    const int found = begin >= end   ? -1
        : m_filter == Filter::Anchor ? anchorCandidate(begin, end)
                                     : windowCandidate(begin, end);
    if (found >= 0)
        return found;
    return stop < count ? stop : -1;
}

int PatternScan::paragraphAt(std::size_t offset, int near) const
{
    const int count = m_copy.size();
    if (near >= 0 && near < count && m_copy.offset(near) <= offset
        && offset < m_copy.offset(near + 1))
        return near;
    if (near + 1 >= 0 && near + 1 < count && m_copy.offset(near + 1) <= offset
        && offset < m_copy.offset(near + 2))
        return near + 1;
    return m_copy.indexAt(offset);
}

bool PatternScan::windowHolds(std::size_t start, std::size_t *reads) const
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(m_copy.data()) + start;
    for (size_t k = 0; k < m_window.size(); ++k) {
        if (!inSet(m_window[k], bytes[k])) {
            *reads += k + 1;
            return false;
        }
    }
    *reads += m_window.size();
    return true;
}

int PatternScan::anchorCandidate(std::size_t begin, std::size_t end) const
{
    const std::size_t length = m_window.size();
    const std::size_t before = m_anchor; // classes of the run before the anchor
    const std::size_t after = length - m_anchor; // the anchor and those after it
    const char *data = m_copy.data();
    std::size_t reads = 0;
    int index = -1;
    std::size_t position = begin + before;
    while (position < end) {
        const std::ptrdiff_t hit
            = findByteInRange(data + position, end - position, m_anchorLow, m_anchorHigh);
        if (hit < 0)
            return -1;
        const std::size_t at = position + std::size_t(hit);
        index = paragraphAt(at, index);
        const std::size_t start = m_copy.offset(index);
        const std::size_t stop = m_copy.offset(index + 1);
        if (stop - start < length || at + after > stop) {
            // On to the next paragraph that can hold the run.
            const int count = m_copy.size();
            do
                ++index;
            while (index < count && m_copy.offset(index + 1) - m_copy.offset(index) < length);
            if (index >= count)
                return -1;
            position = m_copy.offset(index) + before;
        } else if (at < start + before) {
            position = start + before;
        } else if (windowHolds(at - before, &reads)) {
            return index;
        } else {
            position = at + 1;
            // A text that makes the runs fail late at many places is left
            // to the engine, whose cost does not depend on it.
            if (reads > 4 * (position - begin) + 4096 && position < end) {
                m_filter = Filter::None;
                return paragraphAt(position, index);
            }
        }
    }
    return -1;
}

// BNDM: each window is read from its end back, through the classes that
// could take what was read; where no class run fits any more, the window
// moves past it, and where a whole run was read, the run stands there.
int PatternScan::windowCandidate(std::size_t begin, std::size_t end) const
{
    const std::size_t length = m_window.size();
    const auto *bytes = reinterpret_cast<const unsigned char *>(m_copy.data());
    const quint64 *masks = m_backwardMasks.data();
    const quint64 whole = quint64(1) << (length - 1);
    std::size_t reads = 0;
    int index = -1;
    std::size_t position = begin;
    while (position + length <= end) {
        std::size_t unread = length;
        std::size_t shift = length;
        quint64 state = ~quint64(0);
        while (true) {
            state &= masks[bytes[position + unread - 1]];
            ++reads;
            if (!state)
                break;
            --unread;
            if (state & whole) {
                if (unread > 0) {
                    shift = unread;
                } else {
                    index = paragraphAt(position, index);
                    if (position + length <= m_copy.offset(index + 1))
                        return index;
                    // Across the end of a paragraph: none of its later starts fits either.
                    shift = m_copy.offset(index + 1) - position;
                    break;
                }
            }
            if (unread == 0)
                break; // (never: a state left after a whole window is a whole run)
            state <<= 1;
        }
        position += shift;
        // A text that keeps the scan reading far more than it moves is left
        // to the engine, whose cost does not depend on it.
        if (reads > 4 * (position - begin) + 4096 && position < end) {
            m_filter = Filter::None;
            return paragraphAt(position, index);
        }
    }
    return -1;
}
