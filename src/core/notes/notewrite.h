#pragma once

#include <QString>

#include <utility>
#include <vector>

class SqliteConnection;

// The one path by which a note reaches a book file: an UPDATE of one row of
// tblMain inside its own immediate transaction, committed before it returns
// true. The connection's busy timeout lets it wait for another copy of the
// program that holds the book's lock; if the lock stays taken, or the disk
// refuses the write, nothing is changed and *error says why.
//
// Faults are injected below this function, not around it: an SQLite VFS
// registered as the default before the book is opened sees every read, write,
// sync and lock of the write.
bool writeNoteToBook(
    const SqliteConnection &connection, qint64 rowid, const QString &note, QString *error);

// The same write, made only while the row still holds lastRead, the note
// this copy of the program last read for it: another copy may have written
// since. Then nothing is written, *inBook is the note the row holds and
// ChangedElsewhere comes back. Notes that are no note alike (NULL, "", " ")
// are the same note here.
enum class NoteWrite { Written, ChangedElsewhere, Failed };
NoteWrite writeNoteOverLastRead(const SqliteConnection &connection, qint64 rowid,
    const QString &note, const QString &lastRead, QString *inBook, QString *error);

// Notes carried into a book file by paragraph ID (a twin made again, an
// added book replaced): every (ID, note) pair in one immediate transaction,
// a null note written as NULL. When one update fails nothing is written.
bool writeNotesById(
    const QString &bookPath, const std::vector<std::pair<qint64, QString>> &notes, QString *error);

// The note as the file holds it now (null for NULL); false when the row is
// not there or the file cannot be read.
bool readNoteFromBook(
    const SqliteConnection &connection, qint64 rowid, QString *note, QString *error);
