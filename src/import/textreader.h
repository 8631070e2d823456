#pragma once

#include "sourcebook.h"

#include <QString>

// Reads a plain-text file as a book: paragraphs are separated by blank
// lines (the lines of one paragraph are joined with a blank); a line that is
// a Markdown heading ("# Title", "## Part Two") names the section of the
// paragraphs under it, and there are no sections otherwise. A form feed
// starts a new printed page, so a file with form feeds keeps its own pages;
// one without them is laid out. Read as UTF-8 (with or without a byte-order
// mark), UTF-16 with a byte-order mark, else Windows-1252; the remark says
// which ("read as UTF-8"). The book's name is the file's name.
bool readText(
    const QString &path, SourceBook *book, const ImportProgress &progress, QString *error);

// The same, from text already decoded.
void readTextFrom(const QString &text, SourceBook *book, const ImportProgress &progress);
