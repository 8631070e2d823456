#pragma once

#include "program/clock.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// A twin is the writable SQLite book the program reads and writes in place of
// a file it must not write itself: an imported Access book, a copy of an
// installed read-only book. Twins live in one folder, one per original path:
//
//   <folder>/<name>-<hash of the original's path>.sqlite        the twin
//   <folder>/<name>-<hash>.backup.sqlite   the twin before the last re-make
//   <folder>/<name>-<hash>.source.json     the original as it was at the make
//   <folder>/<name>-<hash>.notes.json      the notes as they were at the make
//   <folder>/<name>-<hash>.notes-set-aside.txt   notes whose paragraph has gone
//   <folder>/<name>-<hash>.lock            held shared by every running copy
//
// The twin is used as long as the original is unchanged (size, modification
// time and a checksum of its first 64 KiB). When the original has changed the
// twin is made again, and every note written in the twin since the last make
// is carried over by ID into the new twin; the previous twin is kept as the
// backup until the next make. A note written in the twin whose paragraph is
// no longer in the original is set aside: added to the end of a text file
// kept for the book, which only grows (book, ID, date and note of each), so
// that no later make can lose it. A twin is made again only while no other
// copy of the program holds it open; otherwise the old twin stays in use.

// Holds the shared lock on one twin for as long as it lives.
class TwinLease {
public:
    explicit TwinLease(int fd)
        : m_fd(fd)
    {
    }
    ~TwinLease();
    TwinLease(const TwinLease &) = delete;
    TwinLease &operator=(const TwinLease &) = delete;

private:
    int m_fd;
};

struct TwinOutcome {
    enum class Kind {
        Fresh, // the twin was up to date and is used as it is
        Made, // there was no twin: it has been made
        Remade, // the original had changed: the twin has been made again
        StaleInUse, // the original has changed, but another copy has the twin open
        // The original has changed but cannot be made again (damaged, still
        // being written): the earlier twin, with its notes, is used as it is
        // and the next start tries again; error says why.
        KeptAfterFailure,
        Failed, // no twin can be used; error says why
    };
    Kind kind = Kind::Failed;
    QString twinPath;
    QString backupPath; // set when Remade
    QString error;
    int carriedNotes = 0; // notes written in the twin, carried into the new one
    int notesChangedInBoth = 0; // of those, notes the original had changed too: the twin's kept
    int notesWithoutParagraph = 0; // notes whose ID is no longer in the book: set aside
    QString setAsidePath; // where they are kept; set when notesWithoutParagraph > 0
    std::shared_ptr<TwinLease> lease; // keep while the twin is open

    bool usable() const { return kind != Kind::Failed; }
};

class TwinBooks {
public:
    // Makes a new twin of `original` at `target` (a file that does not exist
    // yet): an import, a plain copy. On failure it returns false with *error
    // set for the user; a file left at `target` is removed.
    using MakeTwin
        = std::function<bool(const QString &original, const QString &target, QString *error)>;

    TwinBooks(QString folder, MakeTwin makeTwin);

    // "<folder>/95book-0123456789ab.sqlite" for "/home/ann/books/95book.mdb".
    QString twinPath(const QString &original) const;

    // A twin of `original` that is fit to read, made or made again as needed.
    TwinOutcome prepare(const QString &original);

    // How long to wait for another copy of the program that is making the
    // same twin at the same time.
    void setWaitForOtherMakerMs(int ms) { m_waitMs = ms; }

    // The day written beside each note set aside; the system's by default.
    void setClock(const Clock &clock) { m_clock = &clock; }

private:
    QString m_folder;
    MakeTwin m_makeTwin;
    int m_waitMs = 180000;
    const Clock *m_clock = nullptr;
};

// What identifies the state of an original: size, modification time (ms) and
// the SHA-256 of its first 64 KiB.
struct TwinSourceStamp {
    qint64 size = -1;
    qint64 modifiedMs = -1;
    QByteArray checksum;

    static TwinSourceStamp of(const QString &path);
    bool operator==(const TwinSourceStamp &other) const = default;
};
