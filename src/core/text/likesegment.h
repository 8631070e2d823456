#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <utility>
#include <vector>

// The pieces of a compiled Like pattern; see likepattern.h for the syntax.
// Everything works on case-folded text and folded pattern characters.

struct LikeCodePoint {
    char32_t value;
    qsizetype length; // in UTF-16 units
};

// A lone surrogate of a text counts as one character of its own, so that no
// text is refused.
inline LikeCodePoint likeCodePointAt(QStringView text, qsizetype index)
{
    const QChar unit = text[index];
    if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return { QChar::surrogateToUcs4(unit, text[index + 1]), 2 };
    return { unit.unicode(), 1 };
}

// In a pattern, half of a surrogate pair is read as U+FFFD, as the settings
// read it: no pattern character is then a piece of a text's character.
//   u"\xdd38" -> { U+FFFD, 1 }    u"\xd835\xdd38" -> { U+1D538, 2 }
inline LikeCodePoint likePatternCodePointAt(QStringView pattern, qsizetype index)
{
    LikeCodePoint codePoint = likeCodePointAt(pattern, index);
    if (QChar::isSurrogate(codePoint.value))
        codePoint.value = QChar::ReplacementCharacter;
    return codePoint;
}

// What one pattern position accepts: exactly one character of the text.
struct LikeCharacterClass {
    enum class Kind { Literal, AnyCharacter, Digit, List };
    struct KeyRange {
        quint64 first; // likeSortKey of the folded ends
        quint64 last;
    };

    Kind kind = Kind::Literal;
    char32_t literal = 0; // folded
    std::vector<KeyRange> ranges; // for List; one character is a range of one key
    bool negated = false;
    std::array<quint64, 4> latin1 {}; // for List: membership of U+0000..U+00FF, one bit each
    bool latin1Ready = false;

    void finishList(); // fills latin1 once ranges and negated are set
    bool holds(char32_t foldedCharacter) const;
};

// The characters between two "*": a fixed run of classes, each taking one
// character. The first piece of a pattern is matched at the start of the
// text, the last one at its end, and each one between is searched for: a run
// of plain characters with Qt's substring search, any other run with a
// bit-parallel (shift-and) scan that keeps every partial match in one bit of
// a word. The scan makes one step per character of the text and touches only
// the words that hold a partial match, so no text and no pattern costs more
// than their lengths' product divided by 64; a text shorter than the run is
// not read at all.
class LikeSegment {
public:
    // The segment's table of masks (below) is made only if it fits in
    // *tableBudget, in words, which it then takes from; a segment without
    // one looks each character's mask up as it goes, at a few times the cost.
    LikeSegment(std::vector<LikeCharacterClass> classes, qsizetype *tableBudget);

    qsizetype characterCount() const { return qsizetype(m_classes.size()); }
    const std::vector<LikeCharacterClass> &classes() const { return m_classes; }
    // The end of the segment matched at position, or -1.
    qsizetype matchAt(QStringView text, qsizetype position) const;
    // The end of the earliest-ending match that starts at or after from, or -1.
    qsizetype findEnd(QStringView text, qsizetype from) const;

private:
    qsizetype findEndOneWord(QStringView text, qsizetype from) const;
    qsizetype findEndManyWords(QStringView text, qsizetype from) const;
    // The classes that hold foldedCharacter, in the first `words` words of
    // mask; costs those words, their lists and a look-up among the literals,
    // not a pass over every class.
    void maskInto(char32_t foldedCharacter, quint64 *mask, qsizetype words) const;

    std::vector<LikeCharacterClass> m_classes;
    QString m_literal; // the folded text when every class is a literal
    bool m_isLiteral = true;
    qsizetype m_words = 0;
    std::vector<quint64> m_anyMask; // the classes "?"
    std::vector<quint64> m_digitMask; // the classes "?" and "#"
    std::vector<size_t> m_lists; // the positions of the lists
    std::vector<std::pair<char32_t, size_t>> m_literals; // (character, position), sorted
    // For each unit below 256, the classes that hold it, m_words words each;
    // empty for a run of plain characters, which needs none, and past the
    // pattern's budget.
    std::vector<quint64> m_latin1Masks;
};
