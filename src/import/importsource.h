#pragma once

#include "sourcebook.h"
#include "sourcekind.h"

#include <QString>

#include <functional>

// One import of a source other than an Access file into a new book file:
// the kind found from the content, the reader of that kind, pages laid out
// where the source records none, the book written through a temporary file.
struct ImportRequest {
    QString source; // a path or "sword:NAME"
    QString bookPath;
    QString password; // for a source that needs one
    ImportProgress progress; // 0-100 over reading and writing
    std::function<void(const QString &)> temporaryFileCreated;
};

struct ImportOutcome {
    bool ok = false;
    bool passwordNeeded = false; // needs a password, or the one given is wrong
    QString error; // one line, without the source's name
    // "312 paragraphs, 24 sections, printed pages 1-188 from the document",
    // then "; " and the reader's remark when it has one.
    QString report;
};

// Reads the kind of source at `source` (SwordModule for "sword:NAME"); false
// with *error when the file cannot be read at all.
bool findSourceKind(const QString &source, SourceKind *kind, QString *error);

// Reads a source of a kind other than Access into `book` with its reader.
bool readSource(const QString &source, SourceKind kind, const QString &password, SourceBook *book,
    const ImportProgress &progress, ImportOutcome *outcome);

ImportOutcome importSource(const ImportRequest &request);

// The report line for a book as read.
QString importReport(const SourceBook &book);
