#pragma once

#include <QString>

#include <optional>

// Books the reader adds from other sources (a Bible module, a text, Markdown
// or HTML file, a document) live in one folder of the user's data folder,
// "added", one book per source:
//
//   <folder>/Psalms.mdb              the book
//   <folder>/.Psalms.mdb.source      the source it was made from, one line
//   <folder>/Psalms.backup.sqlite    the book before its last replacement
//   <folder>/.adding-Psalms.mdb      a book being made, until it is whole
//
// Only the *.mdb files that are not hidden are books of the library.
class AddedBooks {
public:
    explicit AddedBooks(QString folder);

    const QString &folder() const { return m_folder; }

    // The book's file name for a source, without folder:
    //   "sword:KJV" -> "KJV.mdb", "/home/ann/Psalms of David.txt" -> "Psalms of David.mdb",
    //   "/tmp/a:b?.md" -> "a_b_.mdb", "/tmp/.hidden.txt" -> "hidden.mdb", "sword:" -> "book.mdb"
    static QString fileNameFor(const QString &source);

    // How a source is recorded: a module's "sword:NAME" as given, a file by its
    // absolute path with its symbolic links resolved.
    static QString normalSource(const QString &source);

    struct Target {
        QString path; // where the book goes
        bool replaces = false; // a book of the same source is there: ask first
    };
    // The book of this source when there is one, else a free name: "Psalms.mdb",
    // then "Psalms (2).mdb"... when a book of another source has the name.
    Target targetFor(const QString &source) const;

    // Where a book is made before it takes its place (hidden, so never listed).
    static QString stagingPath(const QString &bookPath);
    static QString backupPath(const QString &bookPath);
    static QString sourceRecordPath(const QString &bookPath);

    // The source recorded beside a book, or nothing.
    static std::optional<QString> recordedSource(const QString &bookPath);
    static bool recordSource(const QString &bookPath, const QString &source);

    // Removes what a stopped import leaves beside path: the file itself, its
    // journal and the importer's temporary files (".<name>.*.importing").
    static void removeLeftovers(const QString &path);

private:
    QString m_folder;
};
