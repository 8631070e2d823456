#pragma once

#include "sourcebook.h"

#include <QString>

// Reads a Markdown file (CommonMark with GitHub's tables) as a book, with
// md4c, the parser Qt itself reads Markdown with: paragraphs, list items,
// block quotes' paragraphs, code blocks and table cells are paragraphs; each
// heading names the section of the paragraphs under it; emphasis, links and
// code as plain text, an image as its alternative text; HTML blocks are read
// as the HTML reader reads HTML (scripts and styles left out). Pages are
// laid out. The book's name is the file's name. Encodings as for text.
bool readMarkdown(
    const QString &path, SourceBook *book, const ImportProgress &progress, QString *error);
