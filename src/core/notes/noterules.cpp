/*
 * Decides what the note box shows, what the book stores and how two versions of a note are joined.
 * noteToStore runs the box text through noteBoxTextAfterLeaving first, so both treat an emptied
 * box alike.
 */
#include "notes/noterules.h"

namespace {
const QString OneBlank = QStringLiteral(" ");
}

QString noteBoxTextAfterLeaving(const QString &boxText)
{
    return boxText.isEmpty() ? OneBlank : boxText;
}

std::optional<QString> noteToStore(const QString &stored, const QString &boxText)
{
    const QString wanted = noteBoxTextAfterLeaving(boxText);
    // isEmpty() is true for null as well as "", so with NULL stored and an empty box, wanted is "
    // " and nothing is written.
    const bool storedIsEmpty = stored.isEmpty() || stored == OneBlank;
    if (wanted == stored || (wanted == OneBlank && storedIsEmpty))
        return std::nullopt;
    return wanted;
}

QString bothNotes(const QString &inBook, const QString &typedHere)
{
    if (inBook.trimmed().isEmpty())
        return typedHere;
    if (typedHere.trimmed().isEmpty())
        return inBook;
    return inBook + QStringLiteral("\r\n\r\n") + typedHere;
}

QString noteChangedElsewhereMessage(const QString &inBook, const QString &typedHere)
{
    return QStringLiteral("The note on this paragraph was changed in another copy of The Orvalis "
                          "after this copy read it. Nothing has been written over: the note box "
                          "now holds both texts, the one in the book first, then yours. Keep "
                          "what you want; the note box is saved as usual.\r\n\r\n"
                          "In the book:\r\n")
        + inBook + QStringLiteral("\r\n\r\nTyped here:\r\n") + typedHere;
}

// Counts UTF-16 units without trimming: two blanks are a note here, though bothNotes drops them.
bool isNoNote(const QString &note)
{
    return note.size() <= 1;
}
