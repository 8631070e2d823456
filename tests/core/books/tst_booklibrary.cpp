/*
 * Tests where a library looks for its books, how it reads their settings and when it gives the
 * reader a copy. BookPlaces names the folders, FindBooks takes the first that qualifies and fills
 * the table from file names, and ReadBookSettings then opens the books and drops those it cannot
 * read. Results checked beforehand can be handed in through BookChecksAhead, between those two
 * calls. The test of an unwritable folder runs in a child process under another user when started
 * as root, since permissions do not hold root back.
 */
#include "books/bookchecksahead.h"
#include "books/booklibrary.h"
#include "testbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs body as a user who cannot write every folder: as nobody, in a child
// process, when the tests run as root. The text is what went wrong, or empty.
QString asOrdinaryUser(const std::function<QString()> &body)
{
    // Without root's rights the folder permissions already apply, so the body can run in this
    // process.
    if (geteuid() != 0)
        return body();
    // Output still in the buffers would be copied into the child and could then appear twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return QStringLiteral("fork failed");
    if (child == 0) {
        // The group goes first: once the user ID is given up, the process may no longer change its
        // group. Exit code 2 tells a failed switch from a failed check, which gives 1.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        // The text cannot be returned across processes, so the child prints it and passes on just
        // whether there was one.
        const QString failure = body();
        if (!failure.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(failure));
        // _exit ends the child at once, without the exit handlers and buffers it inherited from
        // the test program.
        _exit(failure.isEmpty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal also counts as a failure. On Linux the status reported below is
    // the exit code times 256: 256 for a failed check, 512 for a failed switch.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return QString();
    return QStringLiteral("the check as another user failed (wait status %1)").arg(status);
}

} // namespace

class TestBookLibrary : public QObject {
    Q_OBJECT

private slots:
    void findsBooksInTheFirstPlaceThatHasThem_data();
    void findsBooksInTheFirstPlaceThatHasThem();
    void noBookFoundNamesTheFoldersSearched();
    void userDataFolderFollowsXdgDataHome_data();
    void userDataFolderFollowsXdgDataHome();
    void prefixFolderIsFoundFromTheProgramsPlace_data();
    void prefixFolderIsFoundFromTheProgramsPlace();
    void workingFolderThatIsAnInstalledFolderKeepsItsBooksInstalled_data();
    void workingFolderThatIsAnInstalledFolderKeepsItsBooksInstalled();
    void unreadableBookIsLeftOutAndTheRestLoad_data();
    void unreadableBookIsLeftOutAndTheRestLoad();
    void bookChangedAfterItsCheckAheadIsCheckedAgain();
    void bookOfAnUnwritableFolderIsReadThroughACopy();
    void missingFirstBookIsLeftToTheCaller();

private:
    void makeBook(const QString &folder, const QString &name,
        const QString &bookName = QStringLiteral("Book"));
    // Shared by the tests of this class. Those that could be misled by files of an earlier test or
    // data row empty it first.
    QTemporaryDir m_dir;
};

// Makes the folder when needed. A failing QVERIFY leaves this helper alone, not the test that
// called it.
void TestBookLibrary::makeBook(const QString &folder, const QString &name, const QString &bookName)
{
    QDir().mkpath(m_dir.filePath(folder));
    TestBookSettings settings;
    settings.name = bookName;
    QVERIFY(writeTestBook(m_dir.filePath(folder + u'/' + name), numberedParagraphs(3), settings));
}

void TestBookLibrary::findsBooksInTheFirstPlaceThatHasThem_data()
{
    // Each file is "folder/name"; folders are user, work, sys1, sys2, prefix.
    QTest::addColumn<QStringList>("files");
    // Empty when no book is to be found; the folder is then not compared.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("books");

    // The files are created in the order b, a and must come back sorted. other.mdb is left out,
    // because the user folder gives just its 95 books.
    QTest::newRow("user folder wins over the working folder")
        << QStringList { "user/95b.mdb", "user/95a.mdb", "user/other.mdb", "work/95c.mdb" }
        << "user" << QStringList { "95a.mdb", "95b.mdb" };
    // Once a 95 book is there, the other .mdb files of the working folder are listed too, but not
    // the text file.
    QTest::newRow("working folder lists every book file") << QStringList { "work/95x.mdb",
        "work/alpha.mdb", "work/notes.txt" } << "work" << QStringList { "95x.mdb", "alpha.mdb" };
    // alpha.mdb alone does not qualify the working folder, so the search goes on, past the absent
    // sys1, to sys2.
    QTest::newRow("working folder needs one 95 book")
        << QStringList { "work/alpha.mdb", "sys2/95z.mdb" } << "sys2" << QStringList { "95z.mdb" };
    QTest::newRow("system folders in order")
        << QStringList { "sys1/95k.mdb", "sys2/95z.mdb" } << "sys1" << QStringList { "95k.mdb" };
    // "95.mdb" is the shortest name that counts. The user folder has none, so the working folder
    // is taken although it comes later.
    QTest::newRow("a name shorter than 95.mdb does not count")
        << QStringList { "user/95.md", "work/95.mdb" } << "work" << QStringList { "95.mdb" };
    QTest::newRow("install prefix after the system folders")
        << QStringList { "prefix/95p.mdb", "sys2/95z.mdb" } << "sys2" << QStringList { "95z.mdb" };
    // The prefix folder is treated like the user folder, not like the working one: other.mdb is
    // not listed.
    QTest::newRow("install prefix lists its 95 books")
        << QStringList { "prefix/95p.mdb", "prefix/95q.mdb", "prefix/other.mdb" } << "prefix"
        << QStringList { "95p.mdb", "95q.mdb" };
    QTest::newRow("nowhere") << QStringList { "work/alpha.mdb" } << QString() << QStringList();
}

void TestBookLibrary::findsBooksInTheFirstPlaceThatHasThem()
{
    QFETCH(QStringList, files);
    QFETCH(QString, folder);
    QFETCH(QStringList, books);

    // The rows share one folder, and a book left by the row before could win the search. The
    // folder itself goes too, hence the mkpath.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
    for (const QString &file : files) {
        const QString dir = file.section(u'/', 0, 0);
        QDir().mkpath(m_dir.filePath(dir));
        // Opening creates an empty file, which is enough: FindBooks goes by names and does not
        // look inside.
        QFile f(m_dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    BookPlaces places;
    places.userDataFolder = m_dir.filePath(QStringLiteral("user"));
    places.workingFolder = m_dir.filePath(QStringLiteral("work"));
    places.systemFolders
        = { m_dir.filePath(QStringLiteral("sys1")), m_dir.filePath(QStringLiteral("sys2")) };
    places.prefixFolder = m_dir.filePath(QStringLiteral("prefix"));

    BookLibrary library;
    QCOMPARE(library.FindBooks(places), !books.isEmpty());
    QStringList found;
    for (const BookEntry &entry : library.BookTable())
        found.append(entry.DatabaseFile);
    QCOMPARE(found, books);
    if (!books.isEmpty())
        QCOMPARE(library.BookFolder(), m_dir.filePath(folder) + u'/');
    // Holds for an empty table as well, so 0 is no proof that there is a book to open.
    QCOMPARE(library.CurrentBook, 0);
}

void TestBookLibrary::prefixFolderIsFoundFromTheProgramsPlace_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("prefixFolder");
    // The last part of the program's folder is replaced: "/usr/bin" goes up to "/usr", and the
    // share folder is added to that.
    QTest::newRow("system") << "/usr/bin"
                            << "/usr/share/orvalis";
    QTest::newRow("any prefix") << "/opt/orvalis/bin"
                                << "/opt/orvalis/share/orvalis";
    QTest::newRow("trailing slash") << "/tmp/p/bin/"
                                    << "/tmp/p/share/orvalis";
    // An unknown place must stay empty. Adding the share folder to nothing would give a path that
    // depends on the working folder.
    QTest::newRow("unknown place") << ""
                                   << "";
}

void TestBookLibrary::noBookFoundNamesTheFoldersSearched()
{
    // These folders need not exist, since the message is built from the list alone, without a
    // search on the disk.
    BookPlaces places;
    places.userDataFolder = QStringLiteral("/home/ann/.local/share/orvalis");
    places.workingFolder = QStringLiteral("/home/ann/books");
    places.systemFolders
        = { QStringLiteral("/usr/local/share/orvalis"), QStringLiteral("/usr/share/orvalis") };
    places.prefixFolder = QStringLiteral("/usr/share/orvalis"); // a system folder: once
    const QString message = LibraryMessages::noBookFound(places.searchOrder());
    const QStringList lines = message.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], LibraryMessages::noBookFound());
    QVERIFY(lines[0].startsWith(
        QStringLiteral("Error: Unable to find any *.MDB file in the SAME directory as ")));
    // The list has the order of the search: user, working, system, prefix. The prefix equals the
    // second system folder here and is named once, at its first place.
    QCOMPARE(lines[1],
        QStringLiteral("Folders searched: /home/ann/.local/share/orvalis, /home/ann/books, "
                       "/usr/local/share/orvalis, /usr/share/orvalis"));

    places.prefixFolder = QStringLiteral("/opt/orvalis/share/orvalis");
    // An empty folder is left out of the order instead of giving an empty entry, and a prefix that
    // is no system folder comes last.
    places.userDataFolder.clear();
    QCOMPARE(places.searchOrder(),
        (QStringList { "/home/ann/books", "/usr/local/share/orvalis", "/usr/share/orvalis",
            "/opt/orvalis/share/orvalis" }));
}

void TestBookLibrary::userDataFolderFollowsXdgDataHome_data()
{
    // QByteArray() and QByteArray("") differ in isNull, which is how the test tells a variable to
    // remove from one to set to nothing.
    QTest::addColumn<QByteArray>("xdgDataHome"); // null: unset
    QTest::addColumn<QString>("userDataFolder"); // under the home folder when relative
    QTest::newRow("set") << QByteArray("/srv/ann/data") << "/srv/ann/data/orvalis";
    QTest::newRow("set, with a trailing slash")
        << QByteArray("/srv/ann/data/") << "/srv/ann/data/orvalis";
    QTest::newRow("unset") << QByteArray() << ".local/share/orvalis";
    QTest::newRow("empty") << QByteArray("") << ".local/share/orvalis";
    // A relative value is treated as if the variable were unset, so the user's books do not move
    // with the working folder.
    QTest::newRow("relative, so ignored") << QByteArray("data") << ".local/share/orvalis";
}

void TestBookLibrary::userDataFolderFollowsXdgDataHome()
{
    QFETCH(QByteArray, xdgDataHome);
    QFETCH(QString, userDataFolder);
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    // Needed beside the value: qgetenv gives an empty array both for an unset variable and for an
    // empty one.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    if (xdgDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdgDataHome);
    // The environment is put back directly after this call and before any comparison. A failed
    // QCOMPARE returns at once and would leave the changed variable to the tests that follow.
    const BookPlaces places = BookPlaces::standard();
    if (wasSet)
        qputenv("XDG_DATA_HOME", before);
    else
        qunsetenv("XDG_DATA_HOME");

    // The expected path is joined to the home folder when the row gives a relative one, so the
    // rows hold for any user.
    const QString expected = QDir::isAbsolutePath(userDataFolder)
        ? userDataFolder
        : QDir::homePath() + u'/' + userDataFolder;
    QCOMPARE(places.userDataFolder, expected);
    QCOMPARE(places.copiesFolder, expected + QStringLiteral("/copies"));
}

void TestBookLibrary::prefixFolderIsFoundFromTheProgramsPlace()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, prefixFolder);
    QCOMPARE(BookPlaces::prefixFolderOf(programFolder), prefixFolder);
}

void TestBookLibrary::workingFolderThatIsAnInstalledFolderKeepsItsBooksInstalled_data()
{
    // Started from inside the folder the books were installed to, e.g.
    // "cd /usr/share/orvalis && orvalis": the working folder wins, yet its
    // books are still every user's and are to be read through a copy.
    QTest::addColumn<QString>("workingFolder");
    QTest::addColumn<bool>("installed");
    QTest::newRow("a system folder") << "sys" << true;
    // The spelling leads through "bin" and ends in a dot, so it equals the prefix only once both
    // are cleaned.
    QTest::newRow("the install prefix, spelled another way") << "bin/../prefix/." << true;
    QTest::newRow("a folder of the user's own") << "work" << false;
}

void TestBookLibrary::workingFolderThatIsAnInstalledFolderKeepsItsBooksInstalled()
{
    QFETCH(QString, workingFolder);
    QFETCH(bool, installed);

    QDir(m_dir.path()).removeRecursively();
    // "bin" has to exist too, or the path "bin/../prefix/." could not be followed on the disk.
    for (const QString folder : { "sys", "prefix", "work", "bin" }) {
        QDir().mkpath(m_dir.filePath(folder));
        QFile book(m_dir.filePath(folder + QStringLiteral("/95a.mdb")));
        QVERIFY(book.open(QIODevice::WriteOnly));
    }
    BookPlaces places;
    places.workingFolder = m_dir.filePath(workingFolder);
    places.systemFolders = { m_dir.filePath(QStringLiteral("sys")) };
    places.prefixFolder = m_dir.filePath(QStringLiteral("prefix"));

    BookLibrary library;
    QVERIFY(library.FindBooks(places));
    // The folder comes back cleaned, with one slash at its end: "bin/../prefix/." is reported as
    // "prefix/".
    QCOMPARE(library.BookFolder(), QDir::cleanPath(places.workingFolder) + u'/');
    QCOMPARE(library.booksAreInstalled(), installed);
}

void TestBookLibrary::unreadableBookIsLeftOutAndTheRestLoad_data()
{
    QTest::addColumn<bool>("checkedAhead");
    // Both rows expect the same failure and the same table, whether the check ran early or as part
    // of ReadBookSettings.
    QTest::newRow("checked as the settings are read") << false;
    QTest::newRow("checked ahead on a thread") << true;
}

void TestBookLibrary::unreadableBookIsLeftOutAndTheRestLoad()
{
    QFETCH(bool, checkedAhead);
    makeBook(QStringLiteral("lib"), QStringLiteral("95a.mdb"), QStringLiteral("First"));
    QFile bad(m_dir.filePath(QStringLiteral("lib/95b.mdb")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a book");
    bad.close();
    makeBook(QStringLiteral("lib"), QStringLiteral("95c.mdb"), QStringLiteral("Third"));

    BookPlaces places;
    places.workingFolder = m_dir.filePath(QStringLiteral("lib"));
    BookLibrary library;
    QVERIFY(library.FindBooks(places));
    QCOMPARE(library.count(), 3);
    // Declared outside the if because the library gets a plain pointer: the checks must still
    // exist while ReadBookSettings runs.
    std::optional<BookChecksAhead> ahead;
    if (checkedAhead) {
        // Book 0 is not among the books checked ahead, so ReadBookSettings has to manage with
        // results for some of the books.
        ahead.emplace(QStringList { library.bookPath(1), library.bookPath(2) });
        library.setChecksAhead(&*ahead);
    }
    const auto failures = library.ReadBookSettings();
    QCOMPARE(failures.size(), size_t(1));
    // The index is the place in the table as FindBooks filled it. Afterwards the bad entry is
    // gone, and "Third" has moved from 2 to 1.
    QCOMPARE(failures[0].index, 1);
    QCOMPARE(failures[0].problem, BookFile::Problem::NotABook);
    QCOMPARE(failures[0].error, QStringLiteral("This file is not a book database."));
    QCOMPARE(library.count(), 2);
    QCOMPARE(library.book(0).BookName, QStringLiteral("First"));
    QCOMPARE(library.book(1).BookName, QStringLiteral("Third"));
    QCOMPARE(library.book(1).SectionsToShow, qint16(3));
    QCOMPARE(library.book(1).NumberofPages, qint16(3));
}

// A book changed after its check ahead, as by another copy of the program
// or a book made again in its place, is checked again.
void TestBookLibrary::bookChangedAfterItsCheckAheadIsCheckedAgain()
{
    makeBook(QStringLiteral("lib"), QStringLiteral("95a.mdb"), QStringLiteral("First"));
    makeBook(QStringLiteral("lib"), QStringLiteral("95b.mdb"), QStringLiteral("Second"));
    makeBook(QStringLiteral("lib"), QStringLiteral("95c.mdb"), QStringLiteral("Third"));
    BookPlaces places;
    places.workingFolder = m_dir.filePath(QStringLiteral("lib"));
    BookLibrary library;
    QVERIFY(library.FindBooks(places));
    // The checks are given the paths the library itself uses, since results are asked for by path.
    BookChecksAhead ahead(QStringList { library.bookPath(1), library.bookPath(2) });
    QCOMPARE(ahead.take(library.bookPath(1))->name, QStringLiteral("Second")); // done
    // The name is changed through SQLite directly, past the library, as another program would do
    // it.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(library.bookPath(2)).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "UPDATE tblSettings SET ApplicationName = 'Third, renamed'", nullptr,
                 nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    // No result is given for the changed file, whether or not its check was done before the
    // change. An old result would bring back the name "Third".
    QVERIFY(!ahead.take(library.bookPath(2)));

    library.setChecksAhead(&ahead);
    // With nothing to take for the changed book, the library reads the file itself, which is no
    // failure, and finds the new name.
    QVERIFY(library.ReadBookSettings().empty());
    QCOMPARE(library.book(1).BookName, QStringLiteral("Second"));
    QCOMPARE(library.book(2).BookName, QStringLiteral("Third, renamed"));
}

// A book in a folder the user cannot write, not an installed one: its notes
// could never be saved there, so it gets the user's own copy, as an
// installed book does, and the reader is told once, when it is made.
void TestBookLibrary::bookOfAnUnwritableFolderIsReadThroughACopy()
{
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.path()));
    makeBook(QStringLiteral("shelf"), QStringLiteral("95shelf.mdb"));
    const QString shelf = m_dir.filePath(QStringLiteral("shelf"));
    const QString copies = m_dir.filePath(QStringLiteral("copies"));
    QVERIFY(QDir().mkpath(copies));
    // QTemporaryDir lets in its owner alone, and the body may run as another user. This mode lets
    // that user pass through to the folders below.
    QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
    // The shelf can be read and entered but not written. This must come after makeBook, which
    // writes the book there.
    QVERIFY(::chmod(QFile::encodeName(shelf).constData(), 0555) == 0);
    // Open to everyone, because the copy is made by the other user, who does not own this folder.
    QVERIFY(::chmod(QFile::encodeName(copies).constData(), 0777) == 0);

    // The body reports by its return text instead of QVERIFY: in a child process, a failure noted
    // by Qt Test would be lost to the parent.
    const QString failure = asOrdinaryUser([&]() -> QString {
        BookPlaces places;
        places.workingFolder = shelf;
        places.copiesFolder = copies;
        // Two starts over the same copies folder: the first makes the copy and says so, the second
        // finds it and must stay silent.
        for (int start = 1; start <= 2; ++start) {
            BookLibrary library;
            if (!library.FindBooks(places) || !library.ReadBookSettings({}).empty()
                || library.count() != 1)
                return QStringLiteral("the book was not found or not read");
            const QString notice = library.prepareBook(0);
            const QString path = library.bookPath(0);
            if (!path.startsWith(copies + u'/'))
                return QStringLiteral("start %1 reads %2, not a copy").arg(start).arg(path);
            // The path alone proves little; the copy has to be writable by the user the body runs
            // as, or notes would still be lost.
            if (!QFileInfo(path).isWritable())
                return QStringLiteral("the copy %1 cannot be written").arg(path);
            // The two-argument arg fills both places in one pass, so a percent sign in the first
            // path is not taken for the second place.
            const QString expected = start == 1
                ? QStringLiteral("95shelf.mdb is in a folder you cannot write (%1), so your "
                                 "notes on it could not be saved there. It is read from a copy "
                                 "of your own from now on, where your notes are kept: %2.\r\n\r\n"
                                 "When the book in that folder changes, your notes are carried "
                                 "over into a new copy.")
                      .arg(shelf, path)
                : QString();
            if (notice != expected)
                return QStringLiteral("start %1 said: %2").arg(start).arg(notice);
        }
        return QString();
    });
    // Write permission returns before the result is checked, since a failed check leaves the test
    // at once. An ordinary user could not delete the book from the closed folder, and the
    // temporary folder would remain.
    QVERIFY(::chmod(QFile::encodeName(shelf).constData(), 0755) == 0);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The book itself is untouched.
    QCOMPARE(QDir(shelf).entryList(QDir::Files), QStringList { QStringLiteral("95shelf.mdb") });
}

void TestBookLibrary::missingFirstBookIsLeftToTheCaller()
{
    makeBook(QStringLiteral("gone"), QStringLiteral("95a.mdb"));
    makeBook(QStringLiteral("gone"), QStringLiteral("95b.mdb"));
    BookPlaces places;
    places.workingFolder = m_dir.filePath(QStringLiteral("gone"));
    BookLibrary library;
    QVERIFY(library.FindBooks(places));
    // The file disappears between FindBooks, which put it in the table, and ReadBookSettings,
    // which would open it.
    QVERIFY(QFile::remove(library.bookPath(0)));
    // Unlike a later book that cannot be read, the first is neither reported nor dropped. Its
    // entry stays at 0 with the file name, so the caller meets the problem when it opens the book.
    QVERIFY(library.ReadBookSettings().empty());
    QCOMPARE(library.book(0).DatabaseFile, QStringLiteral("95a.mdb"));
}

QTEST_GUILESS_MAIN(TestBookLibrary)
#include "tst_booklibrary.moc"
