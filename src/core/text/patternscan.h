#pragma once

#include "text/foldedcopy.h"
#include "text/likepattern.h"

#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

// A Like pattern looked for in one folded copy, paragraph after paragraph.
// The pattern engine (LikePattern) answers for each paragraph, but only for
// the paragraphs that can match: a text that matches holds every piece of
// the pattern somewhere, so one of them is first looked for over the whole
// copy at once, and only where it stands is the engine run. The piece is the
// one that the copy's own byte counts say is rarest:
//   - a run of plain characters ("zq" of "*a*a*zq*"), found as a find finds
//     its text;
//   - in a Latin-1 copy, a run of classes, either by its rarest class when
//     that is a range of bytes ("#" of "*[!#][!#]#*": the digits), or, for a
//     run of up to 64 classes none of which takes nearly every byte
//     ("*[a-z][a-z][a-z]*"), by a backward scan of each window that skips
//     ahead by up to the run's length (BNDM).
// Either scan of a run of classes gives way to the plain engine once the text
// makes it read more than a few times what it has passed.
// Otherwise every paragraph long enough for the pattern goes to the engine.
class PatternScan {
public:
    PatternScan(const LikePattern &pattern, const FoldedCopy &copy);

    // The engine on one paragraph; NULL never matches.
    static bool matches(const LikePattern &pattern, const FoldedCopy &copy, int index);
    // The first paragraph at or after `from` (the last at or before, going
    // back) that matches, or -1.
    int next(int from) const;
    int previous(int from) const;

private:
    enum class Filter { None, Literal, Anchor, Window };

    // The first paragraph at or after `from` that the filter lets through.
    int candidate(int from) const;
    int anchorCandidate(std::size_t begin, std::size_t end) const;
    int windowCandidate(std::size_t begin, std::size_t end) const;
    // Adds to *reads the bytes it read.
    bool windowHolds(std::size_t start, std::size_t *reads) const;
    int paragraphAt(std::size_t offset, int near) const;
    void chooseFilter();

    const LikePattern &m_pattern;
    const FoldedCopy &m_copy;
    mutable Filter m_filter = Filter::None; // None again if the window scan gives way
    std::optional<FoldedNeedle> m_literal;
    // The run of classes: which bytes each takes, one bit each.
    std::vector<std::array<quint64, 4>> m_window;
    std::size_t m_anchor = 0; // the class looked for, of the run
    unsigned char m_anchorLow = 0;
    unsigned char m_anchorHigh = 0;
    std::vector<quint64> m_backwardMasks; // 256, for the window scan
};
