#pragma once

#include <QString>

// What carrying the notes of a book into the book made again from the same
// source found.
struct NotesCarried {
    int carried = 0; // notes written into the new book
    int changedInBoth = 0; // of those, paragraphs whose new book had a note of its own: ours kept
    int withoutParagraph = 0; // notes whose ID the new book lacks: left in the old book
};

// Writes every note of oldBook into newBook by paragraph ID, as a book made
// again from a changed original gets the reader's notes. False, with *error
// set, when a book cannot be read or written; newBook is then unchanged.
bool carryNotesByID(
    const QString &oldBook, const QString &newBook, NotesCarried *result, QString *error);
