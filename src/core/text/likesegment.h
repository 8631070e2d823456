#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

// The pieces of a compiled Like pattern; see likepattern.h for the syntax.
// Everything works on case-folded text and folded pattern characters.

struct LikeCodePoint {
    char32_t value;
    qsizetype length; // in UTF-16 units
};

// A lone surrogate counts as one character of its own, so that no input is refused.
inline LikeCodePoint likeCodePointAt(QStringView text, qsizetype index)
{
    const QChar unit = text[index];
    if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return { QChar::surrogateToUcs4(unit, text[index + 1]), 2 };
    return { unit.unicode(), 1 };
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
// text, the last one at its end, and each one between is searched for with a
// bit-parallel (shift-and) scan that keeps every partial match in one bit of
// a word: one step per character of the text, ceil(classes / 64) words per
// step, so no text and no pattern can cost more than their lengths' product.
class LikeSegment {
public:
    explicit LikeSegment(std::vector<LikeCharacterClass> classes);

    qsizetype characterCount() const { return qsizetype(m_classes.size()); }
    // The end of the segment matched at position, or -1.
    qsizetype matchAt(QStringView text, qsizetype position) const;
    // The end of the earliest-ending match that starts at or after from, or -1.
    qsizetype findEnd(QStringView text, qsizetype from) const;

private:
    qsizetype findEndOneWord(QStringView text, qsizetype from) const;
    qsizetype findEndManyWords(QStringView text, qsizetype from) const;
    void maskInto(char32_t foldedCharacter, quint64 *mask) const;

    std::vector<LikeCharacterClass> m_classes;
    QString m_literal; // the folded text when every class is a literal
    bool m_isLiteral = true;
    qsizetype m_words = 0;
    // For each unit below 256, the classes that hold it, m_words words each;
    // empty for a very long segment, which computes its masks as it goes.
    std::vector<quint64> m_latin1Masks;
};
