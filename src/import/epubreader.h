#pragma once

#include "sourcebook.h"

#include <QString>

// Reads an EPUB (2 or 3): the documents of its spine in order, each read as
// XHTML (see xhtmltext.h); sections from the headings, or from the table of
// contents (the EPUB 3 navigation or the EPUB 2 NCX) where the documents
// have none; printed pages from the publication's page markers and page list
// where it has them, else laid out. The name is the package's dc:title.
bool readEpub(
    const QString &path, SourceBook *book, const ImportProgress &progress, QString *error);
