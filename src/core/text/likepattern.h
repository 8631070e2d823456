#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

class LikeSegment;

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
// A range holds the characters that sort between its ends, both sides
// case-folded: a letter with diacritics sorts right after its base letter,
// any other character by its code point (likesortorder.h). So "[a-z]" holds
// "é", "[A-E]" holds "à" but not "Ê", and "[é-z]" is a range.
//
// Inside a list, "-" first (after any "!") or last is a literal hyphen, and "!"
// is special only first; "[!]" is a literal "!". Outside a list, "]", "!", "-",
// "%", "_" and "'" are ordinary characters.
//
// Rejected, with a message for the user: an unclosed list ("abc[de"), a range
// whose ends are reversed ("[z-a]", "[c-à]"), a "-" right after a range
// ("[a-c-e]", "[a-c-]") and any other "-" that is neither first nor last and
// joins no range ("[--9]", "[--S-]").
//
// Half of a surrogate pair in the pattern is read as U+FFFD, so it matches
// no character of a text, not even half of one: "*\xdd38*" does not match
// "x𝔸y". In a text such a half is one character, which "?" takes.
//
// Matching costs at most the text's length times the pattern's divided by
// 64, whatever the pattern holds: the pieces between "*" are fixed runs of
// characters, each placed as early as it fits and found with a substring
// search or a bit-parallel scan, and a text shorter than the pattern's
// characters is refused unread.
class LikePattern {
public:
    // Compiles pattern; on an ill-formed pattern returns std::nullopt and sets *error (if given)
    // to a message for the user.
    static std::optional<LikePattern> compile(QStringView pattern, QString *error = nullptr);
    // Case folding used for both sides; callers may cache folded texts. It maps
    // each code point to one code point, so positions in the folded text are
    // those of the original.
    static QString fold(QStringView text);
    // The same folding into output, which must hold text.size() units.
    static void foldInto(QStringView text, char16_t *output);

    bool matches(QStringView text) const; // folds text itself
    bool matchesFolded(QStringView foldedText) const; // text already fold()ed
    const QString &pattern() const { return m_pattern; }
    // The pieces between "*", in order: a text that matches holds each of
    // them somewhere, and has at least characterCount() units.
    const std::vector<LikeSegment> &segments() const { return *m_segments; }
    qsizetype characterCount() const { return m_characterCount; }

private:
    LikePattern() = default;

    QString m_pattern;
    // The pieces between "*", never empty; shared, since copies never change them.
    std::shared_ptr<const std::vector<LikeSegment>> m_segments;
    bool m_hasStar = false; // m_segments then has a first and a last, anchored at the ends
    qsizetype m_characterCount = 0; // the characters a match takes, "*" aside
};
