/*
 * Checks the writing of book files: a small book is written with writeBook() and read back through
 * BookFile, and books beyond the limits must be refused with an exact message. A simulated full
 * disk and an existing file at the target check that a failed write leaves the folder as it was.
 * threeParagraphs() supplies the book that most tests start from, and each test that writes does
 * so in temporary folders of its own, so the list of files there shows anything left behind.
 */
#include "bookwriter.h"

#include "books/bookcontents.h"
#include "books/bookfile.h"
#include "books/bookinfo.h"
#include "faultvfs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// Pages 0, 4 and 5, with a section title on the first two paragraphs and none on the third. The
// tests below count on this: 3 paragraphs, 2 sections, pages from 0 to 5.
SourceBook threeParagraphs()
{
    SourceBook book;
    book.name = QStringLiteral("Psalms of Ascent");
    book.pagesFromSource = true;
    book.paragraphs = { { 0, QStringLiteral("Preface"), QStringLiteral("Front matter") },
        { 4, QStringLiteral("Psalm 120"), QStringLiteral("1 In my distress I cried") },
        { 5, {}, QStringLiteral("2 Deliver my soul") } };
    return book;
}

// Hidden files are listed too, so a leftover whose name begins with a dot is also found.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// The declared type of every column of a table, as SQLite reports it.
QStringList columnsOf(const QString &path, const char *table)
{
    sqlite3 *db = nullptr;
    QStringList columns;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        const QByteArray sql = QByteArray("PRAGMA table_info(") + table + ')';
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        // Column 1 of table_info is the column's name, so the list holds names in the order of the
        // table. It stays empty when the database cannot be opened.
        while (sqlite3_step(statement) == SQLITE_ROW)
            columns << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
        sqlite3_finalize(statement);
    }
    // Reached after a failed open as well, since the handle has to be closed in both cases.
    sqlite3_close(db);
    return columns;
}

} // namespace

class TestBookWriter : public QObject {
    Q_OBJECT
private slots:
    void writesABookTheProgramReads();
    void countsTheBook();
    void refusesWhatABookCannotHold_data();
    void refusesWhatABookCannotHold();
    void aFullDiskLeavesNoBook();
    void replacesAnOldFileOnlyWhenWhole();
};

void TestBookWriter::writesABookTheProgramReads()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.mdb"));
    QList<int> percents;
    BookWriteOptions options;
    options.progress = [&](int percent) { percents << percent; };
    QString error;
    QVERIFY2(writeBook(threeParagraphs(), path, &error, options), qPrintable(error));
    // Whole percentages of three paragraphs, rounded down: 100 / 3 is 33, 200 / 3 is 66, and the
    // last is 100.
    QCOMPARE(percents, (QList<int> { 33, 66, 100 }));
    // Nothing but the book may remain, neither a journal nor a work file.
    QCOMPARE(filesIn(dir.path()), QStringList { QStringLiteral("book.mdb") });
    QCOMPARE(columnsOf(path, "tblMain"),
        (QStringList { QStringLiteral("ID"), QStringLiteral("page"), QStringLiteral("roman"),
            QStringLiteral("body"), QStringLiteral("note") }));

    BookFile::OpenResult opened = BookFile::open(path);
    QVERIFY(opened.book);
    BookInfo info;
    QVERIFY2(opened.book->readInfo(&info, &error), qPrintable(error));
    QCOMPARE(info.name, QStringLiteral("Psalms of Ascent"));
    QCOMPARE(info.numberOfParagraphs, 3);
    QCOMPARE(info.numberOfSections, 2);
    QCOMPARE(info.startingPage, 0);
    // The number of the last page, 5, and not a count: the paragraphs stand on three different
    // pages.
    QCOMPARE(info.numberOfPages, 5);
    QCOMPARE(info.sectionsToShow, 3);

    const std::shared_ptr<BookContents> contents = opened.book->contents(&error);
    QVERIFY2(contents, qPrintable(error));
    QCOMPARE(contents->size(), 3);
    const Paragraph &last = contents->at(2);
    // Ids start at 1 while at() counts from 0, so index 2 holds id 3.
    QCOMPARE(last.id, 3);
    QCOMPARE(last.page, 5);
    QVERIFY(last.roman.isNull()); // no section begins here: NULL, as in the sample books
    QCOMPARE(last.body, QStringLiteral("2 Deliver my soul"));
    QVERIFY(last.note.isNull());
    QCOMPARE(contents->at(1).roman, QStringLiteral("Psalm 120"));
}

// Counts the book in memory, without writing it; the figures agree with those read back from the
// file in the test above.
void TestBookWriter::countsTheBook()
{
    const BookCounts counts = countBook(threeParagraphs());
    QCOMPARE(counts.paragraphs, 3);
    QCOMPARE(counts.sections, 2);
    QCOMPARE(counts.startingPage, 0);
    QCOMPARE(counts.lastPage, 5);
}

// The limits are those of a signed 16-bit number, -32768 to 32767. 32,768 paragraphs are the first
// count too many, and page 40,000 shows the same limit for page numbers in a book of just two
// paragraphs.
void TestBookWriter::refusesWhatABookCannotHold_data()
{
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<QString>("message");
    QTest::newRow("40,000 paragraphs")
        << 40000 << 1 << QStringLiteral("holds 40000 paragraphs; a book holds at most 32767");
    QTest::newRow("32,768 paragraphs")
        << 32768 << 1 << QStringLiteral("holds 32768 paragraphs; a book holds at most 32767");
    QTest::newRow("page 40,000") << 2 << 40000
                                 << QStringLiteral("its printed pages run from 1 to 40000; a book "
                                                   "numbers them from -32768 to 32767 only");
    QTest::newRow("nothing") << 0 << 1 << QStringLiteral("holds no text");
}

void TestBookWriter::refusesWhatABookCannotHold()
{
    QFETCH(int, paragraphs);
    QFETCH(int, lastPage);
    QFETCH(QString, message);
    SourceBook book;
    book.name = QStringLiteral("Too much");
    // All paragraphs are equal and on page 1; lastPage then moves the final one. With 2 paragraphs
    // and 40000 the pages run from 1 to 40000, as the message says.
    book.paragraphs.resize(size_t(paragraphs), { 1, {}, QStringLiteral("text") });
    // An empty book has no last paragraph, and back() on an empty container is undefined.
    if (paragraphs > 0)
        book.paragraphs.back().page = lastPage;
    QTemporaryDir dir;
    QString error;
    QVERIFY(!writeBook(book, dir.filePath(QStringLiteral("book.mdb")), &error));
    QCOMPARE(error, message);
    // A refused book leaves no file at all, not even an empty one.
    QVERIFY(filesIn(dir.path()).isEmpty());
}

void TestBookWriter::aFullDiskLeavesNoBook()
{
    FaultVfs &vfs = FaultVfs::install();
    SourceBook book = threeParagraphs();
    // Keeps the first three paragraphs and adds 2997 of 200 characters each, about 600,000
    // characters, so that the writing goes on long enough to reach the 40th write.
    book.paragraphs.resize(3000, { 9, {}, QString(200, u'w') });
    // The disk fills at the first write, soon after, and well into the book. Each round has a
    // folder of its own.
    for (const int nth : { 1, 5, 40 }) {
        QTemporaryDir dir;
        vfs.failAt(FaultVfs::Operation::Write, nth, SQLITE_FULL);
        QString error;
        QVERIFY(!writeBook(book, dir.filePath(QStringLiteral("book.mdb")), &error));
        // Read before disarm() and checked after it, so that the checks that follow do not leave
        // the test with the fault still armed. Without this check, a failure for some other reason
        // could pass for the full disk.
        const bool reached = vfs.hasFailed();
        vfs.disarm();
        QVERIFY2(reached, "the fault was never reached");
        QVERIFY2(error.contains(QStringLiteral("full")), qPrintable(error));
        // The message has to fit on one line.
        QVERIFY(!error.contains(u'\n'));
        QCOMPARE(filesIn(dir.path()), QStringList());
    }
}

void TestBookWriter::replacesAnOldFileOnlyWhenWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.mdb"));
    QString error;
    QVERIFY(writeBook(threeParagraphs(), path, &error));
    // Taken after the first book is complete; an unchanged time later shows that the refused book
    // did not touch the file.
    const QDateTime first = QFileInfo(path).lastModified();

    SourceBook tooBig;
    // 40000 is above the limit of 32767, so this book is refused while a good one already stands
    // at the path.
    tooBig.paragraphs.resize(40000, { 1, {}, QStringLiteral("x") });
    QVERIFY(!writeBook(tooBig, path, &error));
    QCOMPARE(QFileInfo(path).lastModified(), first);

    SourceBook other = threeParagraphs();
    other.name = QStringLiteral("Second");
    QVERIFY(writeBook(other, path, &error));
    BookInfo info;
    // The result of open() is a temporary that lives to the end of the full expression, so the
    // book stays open while readInfo() fills info.
    QVERIFY(BookFile::open(path).book->readInfo(&info, &error));
    QCOMPARE(info.name, QStringLiteral("Second"));
    // The second book takes the place of the first, with no backup or work file beside it.
    QCOMPARE(filesIn(dir.path()), QStringList { QStringLiteral("book.mdb") });
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBookWriter)
#include "tst_bookwriter.moc"
