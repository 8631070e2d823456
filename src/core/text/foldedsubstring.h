#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A fixed text looked for inside many folded paragraph texts: the search of
// a Like pattern "*text*" whose text holds no wildcard, which is what every
// find and most query terms are. Both sides are folded with
// LikePattern::fold(), so it answers as the pattern would. It tests eight
// places at a time for the text's first and last character and compares in
// full only where both stand, instead of stopping at every occurrence of the
// first letter.
//   FoldedSubstring("Love").occursIn(LikePattern::fold(u"BELOVED")) -> true
class FoldedSubstring {
public:
    explicit FoldedSubstring(QStringView text);

    bool occursIn(QStringView foldedText) const;

    // "*text*" with no special character in text: the text; otherwise none.
    //   "*grace*" -> "grace"    "**" -> ""    "*a?b*" -> none    "grace*" -> none
    // Half of a surrogate pair makes it none too: the pattern reads it as U+FFFD.
    static std::optional<QString> plainContainsText(QStringView pattern);

private:
    QString m_needle; // folded
};
