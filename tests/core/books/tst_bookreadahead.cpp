#include "books/booklibrary.h"
#include "books/bookreadahead.h"
#include "books/datasource.h"
#include "testbook.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <optional>

// The first book, read on a thread of its own while the windows are built,
// is the book the main window then opens: the same rows, the same messages
// for a book that cannot be read, and what changed in the file since it was
// read.
class TestBookReadAhead : public QObject {
    Q_OBJECT

private slots:
    void init();
    void bookReadAheadOpensWithEveryRowAndField();
    void changeMadeAfterTheReadIsSeen_data();
    void changeMadeAfterTheReadIsSeen();
    void bookReplacedAfterTheReadIsOpenedAnew();
    void bookThatCannotBeReadIsToldAsWithout_data();
    void bookThatCannotBeReadIsToldAsWithout();
    void readAheadOfAnotherFileLeavesTheBookAlone();
    void paragraphsAreInMemoryWhileHeldAndUnchanged();

private:
    QString bookPath() const { return m_dir.filePath(QStringLiteral("95first.mdb")); }
    std::vector<TestParagraph> m_rows;
    QTemporaryDir m_dir;
};

namespace {

// What the reader is told about a book: by the library's check (start-up,
// a change of book) and by binding a data source to it.
struct Told {
    std::optional<BookLibrary::ReadFailure> check;
    bool bound = false;
    QString error;
    int rows = 0;
};

Told tellAbout(const QString &path)
{
    Told told;
    told.check = BookLibrary::checkBook(path);
    DataSource source;
    source.setDatabaseFile(path);
    told.bound = source.refresh();
    told.error = source.lastError();
    told.rows = source.recordCount();
    return told;
}

bool execute(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    const bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

void TestBookReadAhead::init()
{
    // Enough rows for many pages of tblMain, so the thread is still reading
    // when the book is asked for; NULLs and notes among them.
    m_rows = numberedParagraphs(3000, 3, 40);
    m_rows[0].page = QVariant();
    m_rows[1].note = QStringLiteral("a note kept in the book");
    m_rows[2].body = QString();
    m_rows[5].roman = QStringLiteral("  ");
    QVERIFY(writeTestBook(bookPath(), m_rows));
}

void TestBookReadAhead::bookReadAheadOpensWithEveryRowAndField()
{
    BookReadAhead ahead(bookPath());
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY2(source.refresh(), qPrintable(source.lastError()));
    QCOMPARE(source.recordCount(), int(m_rows.size()));
    for (int i = 0; i < source.recordCount(); ++i) {
        const Paragraph read = *source.paragraphAt(i);
        const TestParagraph &written = m_rows[size_t(i)];
        QCOMPARE(read.id, std::optional<qint32>(i + 1));
        QCOMPARE(read.page.has_value(), !written.page.isNull());
        if (read.page)
            QCOMPARE(*read.page, written.page.toInt());
        QCOMPARE(read.roman, written.roman);
        QCOMPARE(read.roman.isNull(), written.roman.isNull());
        QCOMPARE(read.body, written.body);
        QCOMPARE(read.body.isNull(), written.body.isNull());
        QCOMPARE(read.note, written.note);
    }
    // The book is held open: a second source shares the rows read.
    DataSource second;
    second.setDatabaseFile(bookPath());
    QVERIFY(second.refresh());
    QCOMPARE(second.contents(), source.contents());
}

void TestBookReadAhead::changeMadeAfterTheReadIsSeen_data()
{
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("noteOfTheSecond");

    QTest::newRow("a note written by another copy")
        << QByteArray("UPDATE tblMain SET note = 'written elsewhere' WHERE ID = 2") << 3000
        << QStringLiteral("written elsewhere");
    QTest::newRow("a paragraph added")
        << QByteArray("INSERT INTO tblMain (ID, page, body) VALUES (3001, 1000, 'added')") << 3001
        << QStringLiteral("a note kept in the book");
    QTest::newRow("paragraphs removed") << QByteArray("DELETE FROM tblMain WHERE ID > 2000") << 2000
                                        << QStringLiteral("a note kept in the book");
}

void TestBookReadAhead::changeMadeAfterTheReadIsSeen()
{
    QFETCH(QByteArray, change);
    QFETCH(int, rows);
    QFETCH(QString, noteOfTheSecond);

    BookReadAhead ahead(bookPath());
    ahead.wait();
    QVERIFY(execute(bookPath(), change.constData()));
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY2(source.refresh(), qPrintable(source.lastError()));
    QCOMPARE(source.recordCount(), rows);
    QCOMPARE(source.paragraphAt(1)->note, noteOfTheSecond);
    QCOMPARE(source.paragraphAt(rows - 1)->id, std::optional<qint32>(rows));
}

void TestBookReadAhead::bookReplacedAfterTheReadIsOpenedAnew()
{
    BookReadAhead ahead(bookPath());
    ahead.wait();
    // A book made again is written beside the old one and put in its place.
    const QString made = m_dir.filePath(QStringLiteral("made.mdb"));
    QVERIFY(writeTestBook(made, numberedParagraphs(7)));
    QVERIFY(::rename(QFile::encodeName(made).constData(), QFile::encodeName(bookPath()).constData())
        == 0);
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY2(source.refresh(), qPrintable(source.lastError()));
    QCOMPARE(source.recordCount(), 7);
    QCOMPARE(source.paragraphAt(6)->body, QStringLiteral("Paragraph 7"));
}

void TestBookReadAhead::bookThatCannotBeReadIsToldAsWithout_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<bool>("checkFails");
    QTest::addColumn<int>("problem"); // of the check, when it fails
    QTest::addColumn<bool>("binds"); // a data source reads its rows all the same

    QTest::newRow("missing") << QByteArray("remove") << true << int(BookFile::Problem::Missing)
                             << false;
    QTest::newRow("not a database")
        << QByteArray("garbage") << true << int(BookFile::Problem::NotABook) << false;
    QTest::newRow("an Access file")
        << QByteArray("access") << true << int(BookFile::Problem::AccessDatabase) << false;
    QTest::newRow("without tblMain") << QByteArray("DROP TABLE tblMain") << true
                                     << int(BookFile::Problem::MissingTables) << false;
    QTest::newRow("without paragraphs") << QByteArray("DELETE FROM tblMain") << true
                                        << int(BookFile::Problem::NoParagraphs) << true;
    QTest::newRow("without a settings row") << QByteArray("DELETE FROM tblSettings") << true
                                            << int(BookFile::Problem::MissingTables) << true;
    // Opens and starts to read, then meets a damaged page far into tblMain.
    QTest::newRow("a damaged page far in")
        << QByteArray("damage a late page") << false << int(BookFile::Problem::None) << false;
}

void TestBookReadAhead::bookThatCannotBeReadIsToldAsWithout()
{
    QFETCH(QByteArray, damage);
    QFETCH(bool, checkFails);
    QFETCH(int, problem);
    QFETCH(bool, binds);

    const QString path = bookPath();
    if (damage == "remove") {
        QVERIFY(QFile::remove(path));
    } else if (damage == "garbage") {
        QVERIFY(writeFile(path, randomBytes(5000, 7)));
    } else if (damage == "access") {
        QByteArray jet(4096, '\0');
        jet.replace(4, 15, "Standard Jet DB");
        QVERIFY(writeFile(path, jet));
    } else if (damage == "damage a late page") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        QVERIFY(file.seek(size - size / 4));
        QVERIFY(file.write(randomBytes(8192, 11)) == 8192);
    } else {
        QVERIFY(execute(path, damage.constData()));
    }

    const Told without = tellAbout(path);
    QCOMPARE(bool(without.check), checkFails);
    if (without.check)
        QCOMPARE(int(without.check->problem), problem);
    QCOMPARE(without.bound, binds);
    QCOMPARE(without.error.isEmpty(), binds);

    for (const bool waitForTheThread : { false, true }) {
        BookReadAhead ahead(path);
        if (waitForTheThread)
            ahead.wait();
        const Told with = tellAbout(path);
        QCOMPARE(bool(with.check), bool(without.check));
        if (with.check) {
            QCOMPARE(with.check->problem, without.check->problem);
            QCOMPARE(with.check->fileAndReason(), without.check->fileAndReason());
        }
        QCOMPARE(with.bound, without.bound);
        QCOMPARE(with.error, without.error);
        QCOMPARE(with.rows, without.rows);
    }
}

void TestBookReadAhead::readAheadOfAnotherFileLeavesTheBookAlone()
{
    const QString other = m_dir.filePath(QStringLiteral("95other.mdb"));
    QVERIFY(writeTestBook(other, numberedParagraphs(4)));
    {
        BookReadAhead ahead(other); // never asked for
        DataSource source;
        source.setDatabaseFile(bookPath());
        QVERIFY(source.refresh());
        QCOMPARE(source.recordCount(), int(m_rows.size()));
    }
    // Once the read-ahead has gone, the other book opens from its file.
    QVERIFY(execute(other, "DELETE FROM tblMain WHERE ID = 4"));
    DataSource source;
    source.setDatabaseFile(other);
    QVERIFY(source.refresh());
    QCOMPARE(source.recordCount(), 3);
}

// Whether binding the book would read it from its file: the main window
// shows the hourglass only then.
void TestBookReadAhead::paragraphsAreInMemoryWhileHeldAndUnchanged()
{
    QVERIFY(!BookFile::paragraphsInMemory(bookPath()));
    {
        BookReadAhead ahead(bookPath());
        QVERIFY(!BookFile::paragraphsInMemory(bookPath())); // not taken yet
        DataSource source;
        source.setDatabaseFile(bookPath());
        QVERIFY(source.refresh());
        QVERIFY(BookFile::paragraphsInMemory(bookPath()));

        // Another copy of the program writes a note: the rows are read again.
        QVERIFY(execute(bookPath(), "UPDATE tblMain SET note = 'elsewhere' WHERE ID = 3"));
        QVERIFY(!BookFile::paragraphsInMemory(bookPath()));
        QVERIFY(source.refresh());
        QVERIFY(BookFile::paragraphsInMemory(bookPath()));

        // A book made again and put in the file's place is opened anew.
        const QString made = m_dir.filePath(QStringLiteral("made.mdb"));
        QVERIFY(writeTestBook(made, numberedParagraphs(7)));
        QVERIFY(
            ::rename(QFile::encodeName(made).constData(), QFile::encodeName(bookPath()).constData())
            == 0);
        QVERIFY(!BookFile::paragraphsInMemory(bookPath()));
        QVERIFY(source.refresh());
        QCOMPARE(source.recordCount(), 7);
        QVERIFY(BookFile::paragraphsInMemory(bookPath()));
    }
    // Once nothing holds the book, it is read from the file again.
    QVERIFY(!BookFile::paragraphsInMemory(bookPath()));
}

QTEST_GUILESS_MAIN(TestBookReadAhead)
#include "tst_bookreadahead.moc"
