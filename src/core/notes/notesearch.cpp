/*
 * Turns the typed text into a Like condition on the note field, and supplies the selection start
 * and the messages for the result.
 */
#include "notes/notesearch.h"

namespace NoteSearch {

std::optional<Criterion> criterion(const QString &searchText, QString *error, Marks marks)
{
    return Criterion::like(TextField::Note, u'*' + searchText + u'*', error, marks);
}

qsizetype selectionStart(const QString &note, const QString &searchText)
{
    // The condition ignores case and reads pattern characters, so a matching note need not contain
    // the text literally.
    const qsizetype exact = note.indexOf(searchText, 0, Qt::CaseSensitive);
    return exact < 0 ? 0 : exact;
}

QString emptySearchMessage()
{
    return QStringLiteral("Please enter text to search for.");
}

QString noMoreNotesMessage(const QString &searchText)
{
    return QStringLiteral("No more notes contain the text: \n\n") + searchText;
}

QString failureMessage(const QString &reason)
{
    return QStringLiteral("Error in Note Search: \n\n") + reason;
}

} // namespace NoteSearch
