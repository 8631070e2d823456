#pragma once

#include "text/criterion.h"

#include <QString>

#include <optional>

// The rules of the note search window, apart from the window.
namespace NoteSearch {

// The condition for a search text: the note Like "*" + text + "*", the text
// exactly as typed (blanks kept), its pattern characters keeping their
// meaning; letter case is not significant.
//   "light"      -> note Like '*light*'
//   "Gideon's"   -> note Like '*Gideon''s*'   (the quote is only a character)
//   " a "        -> note Like '* a *'
//   "a[b"        -> nothing, *error says the list is not closed
std::optional<Criterion> criterion(
    const QString &searchText, QString *error, Marks marks = Marks::Keep);

// Where the selection in the found note starts: the first exact occurrence
// (letter case significant) of the text, or else the note's first character.
//   ("The light", "light") -> 4;  ("Light of", "light") -> 0;  ("a1b", "#") -> 0
qsizetype selectionStart(const QString &note, const QString &searchText);

QString emptySearchMessage(); // "Please enter text to search for."
// "No more notes contain the text: " + LF LF + the text
QString noMoreNotesMessage(const QString &searchText);
// "Error in Note Search: " + LF LF + the reason
QString failureMessage(const QString &reason);

} // namespace NoteSearch
