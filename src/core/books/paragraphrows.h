#pragma once

#include "books/bookcontents.h"

#include <QString>

class SqliteConnection;

// Every row of a book's tblMain in stored (reading) order, read in one
// statement into `contents` (which starts empty). A reader that never shows
// the notes leaves them out, as NULL, and holds less. False, with the
// engine's reason, when the rows cannot be read.
enum class ParagraphNotes { Read, LeftOut };
bool readParagraphs(const SqliteConnection &connection, ParagraphNotes notes,
    BookContents *contents, QString *error);
