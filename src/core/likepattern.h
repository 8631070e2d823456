#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// A pattern for the Like operator of the book files, compiled once and then
// matched against many paragraph texts. The whole text must match the whole
// pattern; letters match regardless of case (Unicode case folding, accented
// letters included).
//
//   *      any run of characters, none included     "*grace*"   matches "Amazing Grace!"
//   ?      exactly one character                    "b?t"       matches "bat", not "bt"
//   #      exactly one digit 0-9                    "page #"    matches "Page 7", not "page x"
//   [ac]   one character of the list                "[bc]at"    matches "Cat"
//   [a-c]  one character of the range               "[a-c]#"    matches "B4"
//   [!ac]  one character not in the list or range   "[!0-9]*"   matches "x12", not "12"
//   [*]    a special character, taken literally     "5[*]"      matches "5*"; also [?] [#] [[]
//   []     nothing (zero characters)                "a[]b"      matches "ab"
//
// Inside a list, "-" first (after any "!") or last is a literal hyphen, and "!"
// is special only first; "[!]" is a literal "!". Outside a list, "]", "!", "-",
// "%", "_" and "'" are ordinary characters.
//
// Rejected, with a message for the user: an unclosed list ("abc[de") and a range
// whose ends are reversed ("[z-a]").
class LikePattern {
public:
    // Compiles pattern; on an ill-formed pattern returns std::nullopt and sets *error (if given)
    // to a message for the user.
    static std::optional<LikePattern> compile(QStringView pattern, QString *error = nullptr);
    // Case folding used for both sides; callers may cache folded texts. It maps
    // each code point to one code point, so positions in the folded text are
    // those of the original.
    static QString fold(QStringView text);

    bool matches(QStringView text) const; // folds text itself
    bool matchesFolded(QStringView foldedText) const; // text already fold()ed
    const QString &pattern() const { return m_pattern; }

private:
    struct CodePointRange {
        char32_t first;
        char32_t last;
    };
    struct Token {
        enum class Kind { Literal, AnyCharacter, Digit, CharacterList };
        Kind kind = Kind::Literal;
        QString literal; // folded
        QList<CodePointRange> ranges; // folded ends
        bool negated = false;
    };
    // The tokens between two "*"; each matches a fixed number of code points.
    struct Segment {
        QList<Token> tokens;
        qsizetype codePoints = 0;
    };

    LikePattern() = default;
    static std::optional<Token> parseList(QStringView list, QStringView pattern, QString *error);
    static void appendToken(QList<Segment> *segments, Token token);
    static qsizetype matchAt(
        const Segment &segment, QStringView text, qsizetype position, qsizetype firstToken = 0);
    static qsizetype findFrom(const Segment &segment, QStringView text, qsizetype from);

    QString m_pattern;
    QList<Segment> m_segments; // never empty
    bool m_hasStar = false; // m_segments then has a first and a last, anchored at the ends
};
