#pragma once

#include "books/twinbook.h"

#include <QString>

#include <memory>

// An installed book (one of a system folder or of the install prefix)
// belongs to every user and may not be written, so a note typed there could
// never be saved. Each user reads and writes it through a copy of their own,
// made on first use in the copies folder and made again, with the notes
// written in it carried over by ID, when the installed book changes.
class InstalledBookCopies {
public:
    // clock: the day written beside a note set aside (the system's when null).
    explicit InstalledBookCopies(QString copiesFolder, const Clock *clock = nullptr);

    struct Copy {
        QString path; // the file to read and write; the installed one when no copy could be made
        QString notice; // what the reader is to be told; empty when all went well
        std::shared_ptr<TwinLease> lease; // held while the copy is open
        bool made = false; // there was no copy: it has just been made
    };
    Copy copyOf(const QString &installedPath);

private:
    TwinBooks m_twins;
};

namespace LibraryMessages {
// "A copy of 95kjv.mdb for your notes could not be made: <reason> ..."
QString copyNotMade(const QString &bookFile, const QString &reason);
// The installed book was updated; some notes were set aside (outcome.setAsidePath).
QString copyRemadeWithNotesAside(const QString &bookFile, const TwinOutcome &outcome);
// A changed book that could not be read again, opened as it was before:
// ("95kjv.mdb", "damaged: ...") -> "95kjv.mdb has changed, but it could not be
// read again: damaged: ....<CR LF CR LF>The book opens as it was before the
// change, with your notes; the next start tries again."
QString earlierTwinKept(const QString &bookFile, const QString &reason);
}
