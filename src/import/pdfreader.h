#pragma once

#include "sourcebook.h"

#include <QByteArray>
#include <QString>

// Reads a PDF with Poppler: the text of each page as its layout gives it,
// joined into paragraphs (see pdflayout.h), with running heads, page numbers
// and notes at the foot left out; sections from the outline; the printed
// page of a paragraph from the page labels where the file has them (roman
// front matter as page 0), else the page's number. The name is the
// document's Title.
//
// An encrypted file opens with `password` (as the user's or the owner's);
// when it is missing or wrong, false with *needsPassword set.
bool readPdf(const QString &path, const QByteArray &password, SourceBook *book,
    const ImportProgress &progress, QString *error, bool *needsPassword = nullptr);
