#pragma once

#include "text/criterion.h"
#include "text/markfolding.h"

#include <QString>
#include <QStringView>

#include <optional>

// The rules of the find box, apart from any window.
//
// What the box holds after a press of a find button: the typed text with
// leading and trailing blanks removed and, for a whole-word search, one blank
// added on each side:
//   findBoxText("  love ", false) -> "love"
//   findBoxText("  love ", true)  -> " love "
//   findBoxText("   ", true)      -> "  "     (blanks only: refused)
QString findBoxText(const QString &typed, bool wholeWord);
// Empty, or blanks only.
bool isBlankFindText(const QString &findText);

// A Like pattern that holds where the text occurs anywhere, every character
// of it taken literally (a find knows no wildcards):
//   "love"   -> "*love*"
//   "5*2?#"  -> "*5[*]2[?][#]*"
//   "a[b]"   -> "*a[[]b]*"
QString literalContainsPattern(const QString &text);
// The criterion of a find: body Like that pattern.
// With Marks::Ignore, letters match without their accents and vowel marks.
Criterion findCriterion(const QString &findText, Marks marks = Marks::Keep);

// Position of needle in text at or after `from`, letter case ignored by the
// same Unicode folding as every search ("Ä" finds "ä", "Σ" finds "ς"), or -1.
qsizetype indexOfIgnoringCase(QStringView text, QStringView needle, qsizetype from = 0);

// The in-page step of "&Next": with the page's selection starting at
// selectionStart, the position of the next occurrence of findText, searched
// from the last character of the occurrence selected there (for a text of one
// character, from the character after it); -1 when there is
// none, or when the selection starts at 0 (nothing found on this page yet).
//   nextInPage("a love love", 2, "love")    -> 7
//   nextInPage("x love love y", 1, " love ") -> 6   (the shared blank)
// With Marks::Ignore the occurrence is found without marks, and *length
// (if given) receives its length in the page, which may differ from the
// find text's ("jehova" selects the six characters of "Jehová").
qsizetype nextInPage(QStringView pageText, qsizetype selectionStart, QStringView findText,
    Marks marks = Marks::Keep, qsizetype *length = nullptr);

// Where the find text is selected after a find moved to a paragraph: its
// first occurrence in the page, or -1 for none and for one at the very first
// character, which is never selected.
qsizetype occurrenceToSelect(QStringView pageText, QStringView findText, Marks marks = Marks::Keep,
    qsizetype *length = nullptr);
// Either search of the page: by case alone, or without marks as well.
qsizetype indexInPage(
    QStringView text, QStringView needle, qsizetype from, Marks marks, qsizetype *length = nullptr);
