#pragma once

#include "sourcebook.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The document fixtures of tests/import/fixtures (made by make-documents.py).
QString documentFixture(const QString &name);

// Writes a zip archive of the given entries, deflated (`stored` keeps them
// as they are); a test's own small EPUB, ODT or DOCX.
using ZipEntries = QList<QPair<QString, QByteArray>>;
bool writeZip(const QString &path, const ZipEntries &entries, bool stored = false);

// The book's reading as one line per part, for comparing: "# label" for a
// section label, then the paragraph's body.
QStringList bookLines(const SourceBook &book);

// pandoc's own reading of a document (`pandoc -f FORMAT -t json`), block by
// block in the same form as bookLines: each paragraph (or table cell, list
// item) one line with its inlines joined and notes left out, each heading
// "# text" before the paragraph it stands over (the nearest heading above a
// paragraph names it). Empty with *skip set when pandoc is not installed.
QStringList pandocLines(const QString &path, const QString &format, QString *skip);

// pdftotext's text of each page (in its reading order, or with -layout as
// the page shows it: columns side by side), blanks collapsed and words
// broken at a line end by a hyphen joined. Empty with *skip set when
// pdftotext is missing.
QStringList pdfPageTexts(const QString &path, QString *skip, bool layout = false);

// The first page index (from `from`) whose text holds the first `words`
// words of `paragraph`, or -1.
int pageHolding(const QStringList &pages, const QString &paragraph, int from, int words = 3);
