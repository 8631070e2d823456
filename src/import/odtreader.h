#pragma once

#include "sourcebook.h"

#include <QString>

// Reads an OpenDocument text (.odt): the paragraphs and headings of
// content.xml in order (list items and table cells as paragraphs, notes,
// comments, frames and generated indexes left out), a heading naming the
// section of the paragraph below it; the printed pages from the document's
// page breaks (a paragraph style's fo:break-before or a new master page,
// automatic and named styles alike, with the page number it restarts at and
// roman figures for front matter as page 0) and the soft page breaks the
// word processor recorded. The name is the document's dc:title.
bool readOdt(const QString &path, SourceBook *book, const ImportProgress &progress, QString *error);
