#pragma once

#include "books/bookcopies.h"
#include "books/bookfile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class BookChecksAhead;

// One book of the library: its file and what its tblSettings says.
struct BookEntry {
    QString DatabaseFile; // file name without folder
    qint16 NumberofParagraphs = 1;
    qint16 NumberofPages = 1;
    qint16 NumberofSections = 1;
    qint16 StartingPage = 1;
    qint16 SectionsToShow = 1;
    QString BookName;
    // The file read in place of the book's own, when the book is an Access
    // file: its twin (an SQLite book). Empty for an SQLite book.
    QString OpenedFile;
    // The full path of a book the reader added (in the added folder), else empty.
    QString AddedPath;
    // An added book the reader has removed: kept in the table, so bookmarks
    // into it still find it (and are told it is gone), but no longer offered.
    bool Removed = false;
};

// The places searched for books, in order. The first place whose listing
// holds a file "95*.mdb" wins; in the working folder every *.mdb then
// becomes a book, elsewhere only the 95*.mdb files.
struct BookPlaces {
    QString userDataFolder; // $XDG_DATA_HOME/orvalis, by default ~/.local/share/orvalis
    QString workingFolder; // the current working folder
    QStringList systemFolders; // /usr/local/share/orvalis, /usr/share/orvalis
    // share/orvalis of the prefix the program is installed in, so an install
    // into any prefix finds its own books; skipped when it is a system folder.
    QString prefixFolder;
    // Where the user's copies of installed books go (the user data folder's
    // copies, a folder no listing above reaches); empty: installed books are
    // read where they are.
    QString copiesFolder;
    // The books the reader added (~/.local/share/orvalis/added): every *.mdb
    // there is listed after the books of the place above; empty: none.
    QString addedFolder;

    static BookPlaces standard();

    // The folders looked in, in order, without the empty ones.
    QStringList searchOrder() const;

    // The user's data folder: its copies, twins and added books go inside it.
    //   ("/data", "/home/ann") -> "/data/orvalis"
    //   ("", "/home/ann") or ("data", "/home/ann") -> "/home/ann/.local/share/orvalis"
    static QString userDataFolderOf(const QString &xdgDataHome, const QString &home);
    // The prefix's book folder for a program in programFolder:
    //   "/usr/bin" -> "/usr/share/orvalis", "/opt/orvalis/bin" -> "/opt/orvalis/share/orvalis"
    static QString prefixFolderOf(const QString &programFolder);
};

class BookLibrary {
public:
    static constexpr int MaximumBooks = 50;

    // Lists the books of the first place that has one; false when none has.
    bool FindBooks(const BookPlaces &places);

    struct ReadFailure {
        int index; // position in the listing
        QString path;
        BookFile::Problem problem;
        QString error;

        // The line a message adds for the reader: the file's name and why it
        // cannot be read, e.g. "95a.mdb: file is not a database".
        QString fileAndReason() const;
    };
    // Reads each book's tblSettings. A file that cannot be read as a book (an
    // empty tblMain included) is left out of the library and reported; the
    // books after it still load. Book 0 missing altogether is left for the
    // caller to report. The listener hears of each book as it is read, so a
    // splash window can follow along and a failure is told in its turn.
    struct ReadListener {
        std::function<void(const QString &bookName)> bookRead;
        std::function<void(const ReadFailure &failure)> bookFailed;
    };
    std::vector<ReadFailure> ReadBookSettings(const ReadListener &listener = {});

    // Gives the SQLite file to read in place of an Access file among the
    // books, or nothing, with *error set to why, when there is none. Without
    // one, an Access file is reported as a file that cannot be read.
    using AccessBookOpener
        = std::function<std::optional<QString>(const QString &accessPath, QString *error)>;
    void setAccessBookOpener(AccessBookOpener opener) { m_accessBookOpener = std::move(opener); }

    // Why the file cannot be opened as a book with paragraphs to show, or
    // nothing when it can. Checked before a book is bound, so a book that
    // has gone or been damaged since start-up leaves the open book alone.
    static std::optional<ReadFailure> checkBook(const QString &path, BookInfo *info = nullptr);
    // The same check of a book already opened (for a thread, opened alone).
    static std::optional<ReadFailure> checkOpenedBook(
        const BookFile::OpenResult &opened, const QString &path, BookInfo *info);

    // Checks made ahead on a thread, which ReadBookSettings takes where they
    // hold; null for none. Not owned.
    void setChecksAhead(BookChecksAhead *checks) { m_checksAhead = checks; }

    const std::vector<BookEntry> &BookTable() const { return m_books; }
    const QString &BookFolder() const { return m_folder; }
    int count() const { return int(m_books.size()); }
    const BookEntry &book(int index) const { return m_books[size_t(index)]; }
    // The file the program reads and writes for the book: the listed file,
    // the twin of an Access book once ReadBookSettings has made it, or for an
    // installed book the user's copy once prepareBook has made it.
    QString bookPath(int index) const;

    // True when the books come from a system folder or the install prefix:
    // shared by every user, and not to be written.
    bool booksAreInstalled() const { return m_installed; }

    // Books the reader added: listed after the others, by their full path.
    bool isAdded(int index) const;
    const QString &addedFolder() const { return m_addedFolder; }
    // Takes the added book at path into the library, or reads it again when
    // it is there already (made again, or added again after a removal), and
    // sets *index to its entry. The failure tells why it cannot be read.
    std::optional<ReadFailure> addBook(const QString &path, int *index);
    // The added book at index is no longer offered (its file has gone to the trash).
    void markRemoved(int index);

    // Makes an installed book writable for this user before it is opened: it
    // is read through the user's copy from then on (see bookcopies.h). So is
    // a book of a folder the user cannot write, which says so once, when its
    // copy is first made. Books of the user's own writable folders, and
    // Access books (read through their twins), are left as they are. Returns what the
    // reader must be told (a copy that could not be made, notes set aside),
    // or an empty text.
    QString prepareBook(int index);
    // Whether the book is read through the user's copy: prepareBook makes
    // or finds it, so until then its file is not known.
    bool readThroughCopy(int index) const;

    // The day written beside a note set aside when a copy is made again.
    void setClock(const Clock &clock) { m_clock = &clock; }

    int CurrentBook = 0;

private:
    void listAddedBooks();

    QString m_folder;
    std::vector<BookEntry> m_books;
    bool m_installed = false;
    QString m_copiesFolder;
    QString m_addedFolder;
    std::map<QString, InstalledBookCopies::Copy> m_copies; // by DatabaseFile
    AccessBookOpener m_accessBookOpener;
    BookChecksAhead *m_checksAhead = nullptr;
    const Clock *m_clock = nullptr;
};

// The messages of the library, with the support address filled in.
namespace LibraryMessages {
// "Error: Unable to find any *.MDB file in the SAME directory as orvalis.exe.
// Contact ... and I'll help you.", and, given the folders searched, a second
// line: "Folders searched: /home/ann/.local/share/orvalis, /home/ann, ...".
QString noBookFound(const QStringList &searched = {});
// A book of a folder the user cannot write is read from their copy:
// ("95kjv.mdb", "/srv/books", copy) -> "95kjv.mdb is in a folder you cannot
// write (/srv/books), so your notes on it could not be saved there. It is
// read from a copy of your own from now on, ...: <copy>. ..."
QString copyForUnwritableFolder(
    const QString &bookFile, const QString &folder, const QString &copyPath);
QString infoDatabaseError();
QString bookZeroMissing(const QString &path);
QString mainDatabaseError();
QString assignNewDatabaseError();
QString assignGetInfoError();
QString doBookChangeError();
// A message followed, on a line of its own, by the file's name and reason.
QString withReason(const QString &message, const BookLibrary::ReadFailure &failure);
}
