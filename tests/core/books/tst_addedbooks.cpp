/*
 * Tests the handling of books a user has added: the file name each gets, how a library lists them,
 * and how notes pass to a newer copy. A test writes small books or plain files into a temporary
 * folder, then runs AddedBooks, BookLibrary or carryNotesByID on them and compares names, indexes
 * and notes. FindBooks comes first, then ReadBookSettings, and only then are entries read or
 * another book joined. The folder is made anew before each test function and data row, so no test
 * depends on the books of another.
 */
#include "books/addedbooks.h"
#include "books/booklibrary.h"
#include "books/notecarry.h"
#include "testbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestAddedBooks : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, and again for each data row.
    void init();
    void fileNameComesFromTheSource_data();
    void fileNameComesFromTheSource();
    void sameSourceIsReplacedAndAnotherGetsAFreeName();
    void addedBooksFollowTheBooksOfTheRule();
    void addedBooksAloneMakeALibrary();
    void anAddedBookJoinsAndIsReadAgainInItsPlace();
    void notesAreCarriedByID();
    void leftoversOfAStoppedImportAreRemoved();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    void makeBook(const QString &relative, const QString &name = QStringLiteral("Book"),
        const std::vector<TestParagraph> &paragraphs = numberedParagraphs(3));
    BookPlaces places() const;
    // Held by pointer so that init can put a new folder in place of the old one.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAddedBooks::init()
{
    // The assignment destroys the previous QTemporaryDir, which deletes its folder with the books
    // the last test left there.
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(path(QStringLiteral("user/added")));
    QDir().mkpath(path(QStringLiteral("work")));
}

// A QVERIFY that fails in here returns from this helper alone: the test is marked as failed, but
// its next lines still run without the book.
void TestAddedBooks::makeBook(
    const QString &relative, const QString &name, const std::vector<TestParagraph> &paragraphs)
{
    TestBookSettings settings;
    settings.name = name;
    QVERIFY(writeTestBook(path(relative), paragraphs, settings));
}

BookPlaces TestAddedBooks::places() const
{
    BookPlaces places;
    places.userDataFolder = path(QStringLiteral("user"));
    places.workingFolder = path(QStringLiteral("work"));
    places.addedFolder = path(QStringLiteral("user/added"));
    return places;
}

void TestAddedBooks::fileNameComesFromTheSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("file");
    QTest::newRow("module") << "sword:KJV"
                            << "KJV.mdb";
    QTest::newRow("text file") << "/home/ann/Psalms of David.txt"
                               << "Psalms of David.mdb";
    // Just the last extension is dropped, so "hymns.v2.html" gives "hymns.v2" and then
    // "hymns.v2.mdb".
    QTest::newRow("two extensions keep the first") << "/tmp/hymns.v2.html"
                                                   << "hymns.v2.mdb";
    // Each character is replaced by one underscore, with runs kept at their length: the colon
    // gives one, the six after the b give six.
    QTest::newRow("characters a file name should not hold") << "/tmp/a:b?*\"<>|.md"
                                                            << "a_b______.mdb";
    // Leading dots are dropped. A name with a dot in front would be hidden, as the half-made
    // ".adding-" files are, and the library would not list it.
    QTest::newRow("never a hidden file") << "/tmp/..hidden.txt"
                                         << "hidden.mdb";
    QTest::newRow("no name at all") << "sword:"
                                    << "book.mdb";
    // The slashes become underscores, giving ".._.._etc", and the two leading dots go, leaving
    // "_.._etc". What follows the last dot is kept, unlike the extension of a text file.
    QTest::newRow("a slash in a module name is no folder") << "sword:../../etc"
                                                           << "_.._etc.mdb";
    QTest::newRow("other scripts stay") << "/tmp/תהלים.txt"
                                        << "תהלים.mdb";
    // The cut is made before the extension is added: 300 letters become 100, and with ".mdb" the
    // name has 104 characters.
    QTest::newRow("long names are cut")
        << QString(u'/' + QString(300, u'x') + QStringLiteral(".txt"))
        << QString(QString(100, u'x') + QStringLiteral(".mdb"));
}

void TestAddedBooks::fileNameComesFromTheSource()
{
    QFETCH(QString, source);
    QFETCH(QString, file);
    QCOMPARE(AddedBooks::fileNameFor(source), file);
}

void TestAddedBooks::sameSourceIsReplacedAndAnotherGetsAFreeName()
{
    const AddedBooks added(path(QStringLiteral("user/added")));
    const QString first = path(QStringLiteral("user/added/Psalms.mdb"));
    // Nothing holds the name yet, so the plain one is given and there is no book to replace.
    AddedBooks::Target target = added.targetFor(path(QStringLiteral("a/Psalms.txt")));
    QCOMPARE(target.path, first);
    QVERIFY(!target.replaces);

    makeBook(QStringLiteral("user/added/Psalms.mdb"));
    QVERIFY(AddedBooks::recordSource(first, path(QStringLiteral("a/Psalms.txt"))));
    // The same source under another spelling: "a/../a" must come to "a" before it is compared with
    // the record, or the book would be added a second time.
    target = added.targetFor(path(QStringLiteral("a/../a/Psalms.txt")));
    QCOMPARE(target.path, first);
    QVERIFY(target.replaces);

    // This source also leads to "Psalms.mdb", but the book there is recorded as coming from
    // a/Psalms.txt. The new one therefore gets the next free name, with "(2)", and the older book
    // stays.
    target = added.targetFor(path(QStringLiteral("b/Psalms.md")));
    QCOMPARE(target.path, path(QStringLiteral("user/added/Psalms (2).mdb")));
    QVERIFY(!target.replaces);

    // A book without a record of its source is never taken for this one.
    makeBook(QStringLiteral("user/added/KJV.mdb"));
    target = added.targetFor(QStringLiteral("sword:KJV"));
    QCOMPARE(target.path, path(QStringLiteral("user/added/KJV (2).mdb")));
    QVERIFY(!target.replaces);
}

void TestAddedBooks::addedBooksFollowTheBooksOfTheRule()
{
    // The working folder counts as a place for books only if it holds one whose name starts with
    // 95. This file lets alpha.mdb be listed as well.
    makeBook(QStringLiteral("work/95z.mdb"), QStringLiteral("Zed"));
    makeBook(QStringLiteral("work/alpha.mdb"), QStringLiteral("Alpha"));
    makeBook(QStringLiteral("user/added/Beta.mdb"), QStringLiteral("Beta"));
    makeBook(QStringLiteral("user/added/Aleph.mdb"), QStringLiteral("Aleph"));
    // Two files that must stay out of the list: a half-made book, hidden by its leading dot, and a
    // backup that does not end in .mdb.
    makeBook(QStringLiteral("user/added/.adding-Gamma.mdb"), QStringLiteral("Half made"));
    QFile::copy(path(QStringLiteral("user/added/Beta.mdb")),
        path(QStringLiteral("user/added/Beta.backup.sqlite")));

    BookLibrary library;
    QVERIFY(library.FindBooks(places()));
    QVERIFY(library.ReadBookSettings().empty());
    QStringList names;
    for (int i = 0; i < library.count(); ++i)
        names.append(library.book(i).BookName);
    // Order goes by file name within each folder, the working folder first: 95z, alpha, then
    // Aleph, Beta. By book name alone, Aleph would come first.
    QCOMPARE(names, QStringList({ "Zed", "Alpha", "Aleph", "Beta" }));
    QVERIFY(!library.isAdded(1));
    QVERIFY(library.isAdded(2));
    QCOMPARE(library.bookPath(3), path(QStringLiteral("user/added/Beta.mdb")));
    // The library's folder stays that of the rule, so the path of an added book must come from
    // bookPath, not from BookFolder and a file name.
    QCOMPARE(library.BookFolder(), path(QStringLiteral("work/")));
}

void TestAddedBooks::addedBooksAloneMakeALibrary()
{
    makeBook(QStringLiteral("user/added/Beta.mdb"), QStringLiteral("Beta"));
    BookLibrary library;
    // The working folder is empty here; the added book is enough for FindBooks to succeed.
    QVERIFY(library.FindBooks(places()));
    QCOMPARE(library.count(), 1);
    QVERIFY(library.isAdded(0));
}

void TestAddedBooks::anAddedBookJoinsAndIsReadAgainInItsPlace()
{
    makeBook(QStringLiteral("work/95a.mdb"), QStringLiteral("First"));
    BookLibrary library;
    QVERIFY(library.FindBooks(places()));
    library.ReadBookSettings();

    const QString added = path(QStringLiteral("user/added/New.mdb"));
    makeBook(QStringLiteral("user/added/New.mdb"), QStringLiteral("New book"));
    int index = -1;
    // addBook returns a failure, or nothing when the book was read, hence the negation. The index
    // it reports is the place after the one book already there.
    QVERIFY(!library.addBook(added, &index));
    QCOMPARE(index, 1);
    QCOMPARE(library.book(1).BookName, QStringLiteral("New book"));
    QCOMPARE(library.bookPath(1), added);

    // Marking leaves the entry in the table, so other indexes do not move. Adding the same path
    // again takes that entry back, clears the mark and reads the new settings.
    library.markRemoved(1);
    QVERIFY(library.book(1).Removed);
    QFile::remove(added);
    // With one paragraph to a page, 12 paragraphs make the 12 pages compared below, which differ
    // from the first version of the book.
    makeBook(QStringLiteral("user/added/New.mdb"), QStringLiteral("New book, again"),
        numberedParagraphs(12, 1));
    QVERIFY(!library.addBook(added, &index));
    QCOMPARE(index, 1);
    QCOMPARE(library.count(), 2);
    QVERIFY(!library.book(1).Removed);
    QCOMPARE(library.book(1).BookName, QStringLiteral("New book, again"));
    QCOMPARE(library.book(1).NumberofPages, qint16(12));

    // A file SQLite cannot read must be reported by its name and reason, and must not leave an
    // entry behind: the count stays 2.
    QFile damaged(path(QStringLiteral("user/added/Damaged.mdb")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a book at all");
    damaged.close();
    const auto failure = library.addBook(damaged.fileName(), &index);
    QVERIFY(failure);
    QCOMPARE(failure->fileAndReason(), QStringLiteral("Damaged.mdb: file is not a database"));
    QCOMPARE(library.count(), 2);
}

void TestAddedBooks::notesAreCarriedByID()
{
    std::vector<TestParagraph> old = numberedParagraphs(4);
    // Notes stand on IDs 1, 3 and 4 of the old book. The new one has IDs 1 to 3, so the note of ID
    // 4 has nowhere to go.
    old[0].note = QStringLiteral("first");
    old[2].note = QStringLiteral("third");
    old[3].note = QStringLiteral("fourth");
    std::vector<TestParagraph> fresh = numberedParagraphs(4);
    fresh[1].body = QStringLiteral("changed words");
    fresh[3].note = QStringLiteral("the source's own note");
    fresh.erase(fresh.begin() + 2); // IDs 1, 2, 3: the old ID 3 is now the old 4th's
    makeBook(QStringLiteral("old.mdb"), QStringLiteral("Old"), old);
    makeBook(QStringLiteral("new.mdb"), QStringLiteral("New"), fresh);

    NotesCarried carried;
    QString error;
    QVERIFY2(carryNotesByID(path(QStringLiteral("old.mdb")), path(QStringLiteral("new.mdb")),
                 &carried, &error),
        qPrintable(error));
    // The two carried are those of IDs 1 and 3. ID 3 has a note in both books, so it is counted
    // again as changed in both.
    QCOMPARE(carried.carried, 2);
    QCOMPARE(carried.changedInBoth, 1);
    QCOMPARE(carried.withoutParagraph, 1);
    QCOMPARE(readNote(path(QStringLiteral("new.mdb")), 1).toString(), QStringLiteral("first"));
    // Where both books have a note, the reader's old one wins over the one from the source.
    QCOMPARE(readNote(path(QStringLiteral("new.mdb")), 3).toString(), QStringLiteral("third"));
}

void TestAddedBooks::leftoversOfAStoppedImportAreRemoved()
{
    const QString staging = path(QStringLiteral("user/added/.adding-X.mdb"));
    // The staging file, its SQLite journal, and a temporary file whose name is a dot, the staging
    // name, six more characters and ".importing".
    const QStringList left = { staging, staging + QStringLiteral("-journal"),
        path(QStringLiteral("user/added/..adding-X.mdb.a1B2c3.importing")) };
    for (const QString &file : left) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    makeBook(QStringLiteral("user/added/X.mdb"));
    AddedBooks::removeLeftovers(staging);
    // Without QDir::Hidden the dot files would not be listed, and the check would pass even if
    // they were still there.
    QCOMPARE(QDir(path(QStringLiteral("user/added"))).entryList(QDir::Files | QDir::Hidden),
        QStringList({ "X.mdb" }));
}

// Gives the program a main without a GUI. The .moc include after it is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestAddedBooks)
#include "tst_addedbooks.moc"
