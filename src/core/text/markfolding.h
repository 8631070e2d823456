#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// Letters compared without their accents and vowel marks, as the option
// "Ignore accents and vowel marks when finding" asks. Each character is
// reduced to its base letter by Unicode's canonical decomposition ("é" is
// "e" and U+0301, so "e"), letter case is folded as LikePattern::fold()
// folds it, and what is left of a mark is dropped: every non-spacing mark
// (Arabic and Persian harakat, fatha to sukun, shadda, tanwin, the
// superscript alef; Hebrew points and cantillation; the combining accents)
// and the Arabic tatweel.
//   foldWithoutMarks(u"Jehová")      -> "jehova"
//   foldWithoutMarks(u"Ñandú")       -> "nandu"
//   foldWithoutMarks(u"كَتَبَ")         -> "كتب"
//   foldWithoutMarks(u"בְּרֵאשִׁית")     -> "בראשית"
// Pattern characters (* ? # [ ] ! -) are ASCII and pass unchanged, so a
// pattern folded this way keeps its meaning.
enum class Marks { Keep, Ignore };

QString foldWithoutMarks(QStringView text);

// The same folding with, for each character of the result, where it came
// from in the text; origin has one more entry, text.size().
struct MarklessText {
    QString text;
    std::vector<qsizetype> origin;
};
MarklessText marklessWithOrigins(QStringView text);

// The first occurrence of needle in text at or after `from` (a position of
// text), both sides folded without marks; -1 when there is none. *length
// receives the length of the occurrence in text, marks after its last
// letter included:
//   indexIgnoringMarks(u"O Jehová!", u"jehova", 0, &n) -> 2, n = 6
qsizetype indexIgnoringMarks(
    QStringView text, QStringView needle, qsizetype from = 0, qsizetype *length = nullptr);
