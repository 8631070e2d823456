#pragma once

#include <QString>

#include <optional>

// What the note box may hold and what the book stores for it. The note box
// never stays empty: an emptied note becomes one blank, and one blank is what
// the book keeps for a note the user has cleared. A note of one character or
// less counts as no note wherever notes are used.

// The box's text once the user leaves it or moves the mouse over it:
//   ""      -> " "
//   " "     -> " "
//   "abc"   -> "abc"
QString noteBoxTextAfterLeaving(const QString &boxText);

// What the book receives for the box's text, given the note the row holds
// (a null QString for NULL); nothing when there is nothing to write:
//   stored "abc", box ""     -> " "       (a cleared note is stored as one blank)
//   stored "abc", box " "    -> " "
//   stored NULL,  box ""     -> nothing
//   stored NULL,  box " "    -> nothing   (the blank the rule puts into the box)
//   stored "",    box " "    -> nothing
//   stored " ",   box ""     -> nothing
//   stored "abc", box "abc"  -> nothing
//   stored NULL,  box "new"  -> "new"
std::optional<QString> noteToStore(const QString &stored, const QString &boxText);

// Both notes of a row that two copies of the program changed, the one in the
// book first, for the note box, so that neither is lost:
//   ("theirs", "mine") -> "theirs<CR LF><CR LF>mine"    (" ", "mine") -> "mine"
QString bothNotes(const QString &inBook, const QString &typedHere);
// What the reader is told then, with both texts.
QString noteChangedElsewhereMessage(const QString &inBook, const QString &typedHere);

// "" , " " and "x" are no note; "ab" is.
bool isNoNote(const QString &note);
