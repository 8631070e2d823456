#pragma once

#include "books/bookcontents.h"
#include "books/bookinfo.h"
#include "books/sqliteconnection.h"
#include "notes/notewrite.h"

#include <QString>

#include <memory>
#include <vector>

// One open book database. Every data source bound to the same file shares
// one BookFile, so a note written through one is seen by the others and the
// paragraphs are read from disk once, not once per data source.
class BookFile {
public:
    enum class Problem {
        None,
        Missing, // no such file
        AccessDatabase, // an old Access/Jet file: it has to be imported first
        NotABook, // not an SQLite file at all
        MissingTables, // SQLite, but without tblMain/tblSettings as a book has them
        CannotOpen, // permissions, locks, I/O
        NoParagraphs, // a book whose tblMain has no row: nothing to read
    };

    struct OpenResult {
        std::shared_ptr<BookFile> book;
        Problem problem = Problem::None;
        QString error; // for the user; empty when book is set
    };

    // Returns the book already open for this path, or the one read ahead
    // for it (bookreadahead.h), or opens it.
    static OpenResult open(const QString &path);
    // Opens the file as a book of its own, without looking among the open
    // books or entering it there: for a thread that checks a book.
    static OpenResult openAlone(const QString &path);
    // Whether open() and contents() would give this file's paragraphs at
    // once, from a book held open with them read and unchanged since, or
    // would first read them from the file.
    static bool paragraphsInMemory(const QString &path);
    // Whether the file's header says "Standard Jet DB" or "Standard ACE DB".
    static bool isAccessFile(const QString &path);

    const QString &path() const { return m_path; }
    // True when the file at path() is no longer the one opened: a book made
    // again has been put in its place. It is then opened anew.
    bool replacedOnDisk() const;
    bool isReadOnly() const { return m_connection.isReadOnly(); }

    bool readInfo(BookInfo *info, QString *error) const;
    // False when tblMain holds no row: such a book has nothing to show. Also
    // false when its pages cannot be read; *error (if given) then says why.
    bool hasParagraphs(QString *error = nullptr) const;

    // The paragraphs as last read; reloaded when another connection (another
    // copy of the program) has committed a change since.
    std::shared_ptr<BookContents> contents(QString *error);

    // Commits the note durably before it returns true (see writeNoteToBook).
    bool writeNote(qint64 rowid, const QString &note, QString *error);
    // Writes only over lastRead (see writeNoteOverLastRead); when another
    // copy wrote since, the cached note becomes what the book holds.
    NoteWrite writeNoteOverLastRead(qint64 rowid, const QString &note, const QString &lastRead,
        QString *inBook, QString *error);
    // Reads one row's note from the file again, so a note that another copy
    // of the program wrote is seen; mends the cached paragraphs to match.
    // False (the cache unchanged) when the row cannot be read. For the
    // paragraphs this book holds, the row is read only when another
    // connection has committed since the paragraphs or this row's note were
    // last read: a turn of the page with no other writer reads nothing.
    bool reloadNote(BookContents &contents, qint64 rowid);

private:
    friend class BookReadAhead;
    explicit BookFile(const QString &path);
    // Opens the file at path, whose absolute path is key, as a new book,
    // without looking among the open books or entering it there.
    static OpenResult openFile(const QString &key, const QString &path);
    bool loadContents(QString *error);
    // SQLite's count of the commits other connections made to the file, on
    // a statement prepared once; it changes with each of them.
    qint64 dataVersion() const;

    QString m_path;
    QByteArray m_identity; // the opened file's device and inode
    SqliteConnection m_connection;
    mutable std::unique_ptr<SqliteStatement> m_dataVersion;
    std::shared_ptr<BookContents> m_contents;
    qint64 m_loadedVersion = -1;
    // The notes of m_contents known to be as the file holds them at
    // m_notesVersion: all of them when the paragraphs are read, none once
    // another connection has committed, then each row as it is read again.
    qint64 m_notesVersion = -1;
    std::vector<bool> m_noteCurrent;
};
