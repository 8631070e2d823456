/*
 * Follows an installed, read-only book through the writable copy a user's notes are kept in. The
 * start helper plays one run of the program: it finds the books, reads their settings and prepares
 * book 0, which is the step that makes or renews the copy. Resetting the library ends that run, so
 * a test can change the installed book and start again. The checks are on the path the library
 * then gives, the notes in the copy and the notice meant for the reader.
 */
#include "books/booklibrary.h"
#include "fixedclock.h"
#include "testbook.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestBookCopies : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // A fixed day, because notes set aside are written with a date and the tests compare that text
    // exactly.
    FixedClock m_clock; // 2027-05-08

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // The user's folders are empty, so the books come from the system folder.
    BookPlaces places() const
    {
        BookPlaces places;
        places.userDataFolder = path(QStringLiteral("user"));
        places.workingFolder = path(QStringLiteral("work"));
        places.systemFolders = { path(QStringLiteral("system")) };
        places.copiesFolder = path(QStringLiteral("user/copies"));
        return places;
    }

    // The old file is removed first, since the previous call left it read-only. The new one is
    // made read-only again, as an installed book is for its users.
    void installBook(int paragraphs)
    {
        const QString installed = path(QStringLiteral("system/95a.mdb"));
        QFile::remove(installed);
        QVERIFY(writeTestBook(installed, numberedParagraphs(paragraphs)));
        QVERIFY(QFile::setPermissions(
            installed, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }

    // A fresh start of the program's library, with book 0 opened.
    std::unique_ptr<BookLibrary> start(QString *notice)
    {
        // The clock is set before prepareBook, which may write dated notes. The result is null
        // when no book is found, and the notice is then left as it was.
        auto library = std::make_unique<BookLibrary>();
        library->setClock(m_clock);
        if (!library->FindBooks(places()))
            return nullptr;
        library->ReadBookSettings();
        *notice = library->prepareBook(0);
        return library;
    }

private slots:
    void init()
    {
        // This deletes the temporary folder itself too; mkpath below makes it again together with
        // the three folders.
        QDir(m_dir.path()).removeRecursively();
        for (const char *folder : { "user", "work", "system" })
            QVERIFY(QDir().mkpath(path(QLatin1String(folder))));
    }

    void installedBookIsReadThroughTheUsersCopy()
    {
        installBook(5);
        const QByteArray installed = contentOf(path(QStringLiteral("system/95a.mdb")));
        QString notice;
        auto library = start(&notice);
        QVERIFY(library);
        QVERIFY(notice.isEmpty());
        QVERIFY(library->booksAreInstalled());
        QCOMPARE(library->book(0).DatabaseFile, QStringLiteral("95a.mdb"));
        QCOMPARE(library->BookFolder(), path(QStringLiteral("system/")));

        const QString copy = library->bookPath(0);
        QVERIFY2(copy.startsWith(path(QStringLiteral("user/copies/"))), qPrintable(copy));
        // The installed file is read-only, and a plain file copy takes over its permissions, so
        // the copy has to be made writable or no note could be saved.
        QVERIFY(QFileInfo(copy).permissions() & QFileDevice::WriteOwner);
        QVERIFY(writeNote(copy, 2, QStringLiteral("mine")));
        // Byte for byte the same after a note was written, so notes go to the copy alone.
        QCOMPARE(contentOf(path(QStringLiteral("system/95a.mdb"))), installed);

        // The copy is not a book of the library's own, and is kept across starts.
        library.reset();
        library = start(&notice);
        QVERIFY(notice.isEmpty());
        // The copy lies below the user's folder but must not be found as a second book.
        QCOMPARE(library->count(), 1);
        QCOMPARE(library->BookFolder(), path(QStringLiteral("system/")));
        QCOMPARE(library->bookPath(0), copy);
        QCOMPARE(readNote(copy, 2).toString(), QStringLiteral("mine"));
    }

    void notesAreCarriedOverWhenTheInstalledBookChanges()
    {
        installBook(5);
        QString notice;
        auto library = start(&notice);
        const QString copy = library->bookPath(0);
        QVERIFY(writeNote(copy, 2, QStringLiteral("kept")));
        QVERIFY(writeNote(copy, 5, QStringLiteral("its paragraph goes")));
        library.reset(); // the program ends, and lets the copy go

        // One paragraph fewer: ID 2 is still there for its note, but ID 5 is gone.
        installBook(4);
        library = start(&notice);
        // The renewed copy keeps its path, and its page count below is that of the new book.
        QCOMPARE(library->bookPath(0), copy);
        QCOMPARE(readNote(copy, 2).toString(), QStringLiteral("kept"));
        QCOMPARE(library->book(0).NumberofPages, qint16(4));
        QVERIFY2(notice.contains(QStringLiteral("95a.mdb has been updated")), qPrintable(notice));
        QVERIFY2(notice.contains(QStringLiteral("1 belonged to paragraphs that are no longer")),
            qPrintable(notice));
        // The note whose paragraph went is in the file the notice names, in
        // the user's copies folder, where the next update adds to it.
        const QString kept = notice.section(QStringLiteral("set aside before, in "), 1).chopped(1);
        // The path was cut out of the notice: what follows "in ", less the final full stop. A
        // change to that wording breaks this step.
        QVERIFY2(kept.startsWith(path(QStringLiteral("user/copies/"))), qPrintable(notice));
        const QString first = QString::fromUtf8(contentOf(kept));
        QVERIFY2(first.endsWith(QStringLiteral("ID: 5\r\nDate: 2027-05-08\r\nNote:\r\n    its "
                                               "paragraph goes\r\n\r\n")),
            qPrintable(first));
        // A note on ID 4, which the next version with three paragraphs drops, so the second update
        // has something to set aside.
        QVERIFY(writeNote(copy, 4, QStringLiteral("set aside next")));
        library.reset();

        installBook(3);
        library = start(&notice);
        QVERIFY2(notice.contains(kept), qPrintable(notice));
        const QString grown = QString::fromUtf8(contentOf(kept));
        // The file must still begin with all it held after the first update: the second one
        // appends and does not write it afresh.
        QVERIFY2(grown.startsWith(first), qPrintable(grown));
        QVERIFY2(grown.endsWith(QStringLiteral("ID: 4\r\nDate: 2027-05-08\r\nNote:\r\n    set "
                                               "aside next\r\n\r\n")),
            qPrintable(grown));
    }

    void booksOfTheUsersOwnFoldersAreNotCopied()
    {
        QVERIFY(writeTestBook(path(QStringLiteral("work/95w.mdb")), numberedParagraphs(3)));
        QString notice;
        auto library = start(&notice);
        QVERIFY(!library->booksAreInstalled());
        QVERIFY(notice.isEmpty());
        QCOMPARE(library->bookPath(0), path(QStringLiteral("work/95w.mdb")));
        // Not even an empty copies folder is made when no copy is needed.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("user/copies"))));
    }

    // Start-up reads the first book ahead only when it knows its file: not
    // for a book that is read through a copy made later.
    void aBookReadThroughACopyIsKnownBeforeTheCopyIsMade()
    {
        installBook(3);
        BookLibrary installed;
        QVERIFY(installed.FindBooks(places()));
        installed.ReadBookSettings();
        // The answer is known from where the book lies, with no copy made yet, and is the same
        // after prepareBook has made one.
        QVERIFY(installed.readThroughCopy(0));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("user/copies"))));
        QVERIFY(installed.prepareBook(0).isEmpty());
        QVERIFY(installed.readThroughCopy(0));

        // The working folder comes before the system folder, so this library finds the user's own
        // book although the installed one is still there.
        QVERIFY(writeTestBook(path(QStringLiteral("work/95w.mdb")), numberedParagraphs(3)));
        BookLibrary own;
        QVERIFY(own.FindBooks(places()));
        own.ReadBookSettings();
        QVERIFY(!own.readThroughCopy(0));
    }

    void aCopyThatCannotBeMadeLeavesTheInstalledBookReadable()
    {
        installBook(3);
        // The copies folder cannot be made: a file holds its place.
        QFile blocker(path(QStringLiteral("user/copies")));
        // Opening for writing creates the file. A folder cannot be made over it even by root, whom
        // folder permissions would not stop.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString notice;
        auto library = start(&notice);
        QVERIFY2(notice.startsWith(
                     QStringLiteral("A copy of 95a.mdb for your notes could not be made: ")),
            qPrintable(notice));
        QVERIFY(notice.endsWith(
            QStringLiteral(".\r\n\r\nThe book opens, but a note typed into it cannot be saved.")));
        // The library falls back to the installed file, so the book can still be read.
        QCOMPARE(library->bookPath(0), path(QStringLiteral("system/95a.mdb")));
        // Told once, not at every change of book.
        QVERIFY(library->prepareBook(0).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBookCopies)
#include "tst_bookcopies.moc"
