#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Reading what the user typed or chose in the go-to-page dialog.

// The number at the start of the text, read as Visual Basic's Val reads
// it, so that entries behave as users of the program know them: blanks,
// tabs and line feeds are passed over wherever they stand; then an optional
// sign, digits with at most one decimal point, and an optional exponent (E
// or D, optional sign, digits); reading stops at the first other character.
// A text that does not begin with a number reads as 0. The decimal point is
// always '.', whatever the locale.
//   "12abc" -> 12      "12.5" -> 12.5     "abc" -> 0     "" -> 0
//   " 12" -> 12        "1 2" -> 12        "-3" -> -3     ".5" -> 0.5
//   "12.5.3" -> 12.5   "1,000" -> 1       "1e2" -> 100   "12e" -> 12
// Val's &H and &O prefixes are not read: "&H10" -> 0. A number too large
// for a double reads as infinity, which no page range admits.
double leadingNumber(QStringView text);

// Nothing when startingPage <= number <= numberOfPages, otherwise the
// message shown to the user. A fraction within the range passes.
//   (0, 1, 165) -> "Please enter or choose a number between 1 and 165"
//   (12.5, 1, 165) -> nothing
std::optional<QString> gotoRangeMessage(double number, int startingPage, int numberOfPages);

// Every whole page number of the book, ascending, for the dialog's list:
// (3, 6) -> "3", "4", "5", "6"; empty when startingPage > numberOfPages.
QStringList gotoPageList(int startingPage, int numberOfPages);
