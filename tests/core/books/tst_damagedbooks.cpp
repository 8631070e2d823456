#include "books/booklibrary.h"
#include "books/datasource.h"
#include "reading/pagecomposer.h"
#include "testbook.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Books damaged in every way a disk, a copy or a user can damage them. Each
// one is refused with a message that names it, or reads as far as it can;
// none stops the program, and the good books beside it still open.
class TestDamagedBooks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedBookIsToldAndGoodBooksStillOpen_data();
    void damagedBookIsToldAndGoodBooksStillOpen();

private:
    QByteArray m_goodBook;
};

namespace {

enum class Damage {
    Truncate, // keep the first `amount` bytes (negative: all but the last -amount)
    RandomOverHeader,
    RandomOverPage, // page `amount`, counted from 1
    RandomOverLastPage,
    Directory,
    NoReadPermission,
    SymlinkLoop,
};

int pageSizeOf(const QByteArray &book)
{
    const int size = quint8(book[16]) << 8 | quint8(book[17]);
    return size == 1 ? 65536 : size;
}

QByteArray overwritten(QByteArray book, qsizetype at, qsizetype count, quint32 seed)
{
    count = std::min(count, book.size() - at);
    book.replace(at, count, randomBytes(int(count), seed));
    return book;
}

bool makeDamaged(const QString &path, const QByteArray &good, Damage damage, int amount)
{
    const int page = pageSizeOf(good);
    QByteArray bytes;
    switch (damage) {
    case Damage::Truncate:
        bytes = good.left(amount >= 0 ? amount : good.size() + amount);
        break;
    case Damage::RandomOverHeader:
        bytes = overwritten(good, 0, 100, 1);
        break;
    case Damage::RandomOverPage:
        bytes = overwritten(good, qsizetype(amount - 1) * page, page, 2);
        break;
    case Damage::RandomOverLastPage:
        bytes = overwritten(good, good.size() - page, page, 3);
        break;
    case Damage::Directory:
        return QDir().mkpath(path);
    case Damage::NoReadPermission: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(good) == good.size()
            && file.setPermissions({});
    }
    case Damage::SymlinkLoop:
        return QFile::link(path + QStringLiteral(".other"), path)
            && QFile::link(path, path + QStringLiteral(".other"));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Reads the whole of an open book as a reader would move through it.
void walk(DataSource &source)
{
    (void)composePage(source, 10);
    while (!source.eof() && source.moveNext())
        (void)composePage(source, 10);
    if (auto criterion = Criterion::like(TextField::Body, QStringLiteral("*zq*"), nullptr))
        source.find(DataSource::Find::First, *criterion);
}

} // namespace

void TestDamagedBooks::initTestCase()
{
    // Enough paragraphs for several pages of tblMain and of its index.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("good.mdb"));
    std::vector<TestParagraph> paragraphs = numberedParagraphs(400, 2, 10);
    for (TestParagraph &paragraph : paragraphs)
        paragraph.body
            += QStringLiteral(" and the words of the paragraph, long enough to fill pages");
    QVERIFY(writeTestBook(path, paragraphs));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_goodBook = file.readAll();
    QVERIFY(m_goodBook.size() > 8 * pageSizeOf(m_goodBook));
}

void TestDamagedBooks::damagedBookIsToldAndGoodBooksStillOpen_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("mustBeRefused"); // else it may also open and read what is left

    QTest::newRow("zero-length file") << Damage::Truncate << 0 << true;
    QTest::newRow("truncated inside the header") << Damage::Truncate << 50 << true;
    QTest::newRow("truncated after the header") << Damage::Truncate << 100 << true;
    QTest::newRow("truncated to one page") << Damage::Truncate << 1024 << true;
    QTest::newRow("truncated to half") << Damage::Truncate << -(m_goodBook.size() / 2) << false;
    QTest::newRow("last byte cut off") << Damage::Truncate << -1 << false;
    QTest::newRow("random bytes over the header") << Damage::RandomOverHeader << 0 << true;
    QTest::newRow("random bytes over the schema page") << Damage::RandomOverPage << 1 << false;
    QTest::newRow("random bytes over a B-tree page") << Damage::RandomOverPage << 3 << false;
    QTest::newRow("random bytes over the last page") << Damage::RandomOverLastPage << 0 << false;
    QTest::newRow("a directory named like a book") << Damage::Directory << 0 << true;
    QTest::newRow("a symbolic link loop") << Damage::SymlinkLoop << 0 << true;
    // Refused unless the tests run as root, who may read it all the same.
    QTest::newRow("no read permission") << Damage::NoReadPermission << 0 << (geteuid() != 0);
}

void TestDamagedBooks::damagedBookIsToldAndGoodBooksStillOpen()
{
    QFETCH(Damage, damage);
    QFETCH(int, amount);
    QFETCH(bool, mustBeRefused);

    QTemporaryDir folder;
    const QString damagedPath = folder.filePath(QStringLiteral("95x.mdb"));
    for (const char *good : { "95a.mdb", "95z.mdb" }) {
        QFile file(folder.filePath(QLatin1String(good)));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(m_goodBook) == m_goodBook.size());
    }
    QVERIFY(makeDamaged(damagedPath, m_goodBook, damage, amount));

    // Opened on its own, as a bookmark or a change of book opens it.
    const std::optional<BookLibrary::ReadFailure> failure = BookLibrary::checkBook(damagedPath);
    if (failure) {
        const QString told = failure->fileAndReason();
        QVERIFY2(told.startsWith(QStringLiteral("95x.mdb: ")) && told.size() > 9, qPrintable(told));
        // Only a book that can be read and has no row is one without paragraphs.
        QVERIFY2(failure->problem != BookFile::Problem::NoParagraphs, qPrintable(told));
    }
    DataSource damaged;
    damaged.setDatabaseFile(damagedPath);
    const bool bound = damaged.refresh();
    if (bound)
        walk(damaged);
    else
        QVERIFY(!damaged.lastError().isEmpty());
    if (mustBeRefused)
        QVERIFY(failure && !bound);

    // The library leaves the damaged book out, or lists it with its message,
    // and the good books on either side of it load and open.
    BookLibrary library;
    BookPlaces places;
    places.userDataFolder = folder.path();
    QVERIFY(library.FindBooks(places));
    const std::vector<BookLibrary::ReadFailure> failures = library.ReadBookSettings();
    for (const BookLibrary::ReadFailure &read : failures)
        QVERIFY2(read.fileAndReason().size() > 9, qPrintable(read.fileAndReason()));
    QStringList files;
    for (const BookEntry &entry : library.BookTable())
        files << entry.DatabaseFile;
    QVERIFY2(files.contains(QStringLiteral("95a.mdb")) && files.contains(QStringLiteral("95z.mdb")),
        qPrintable(files.join(u' ')));
    for (const char *good : { "95a.mdb", "95z.mdb" }) {
        DataSource source;
        source.setDatabaseFile(folder.filePath(QLatin1String(good)));
        QVERIFY2(source.refresh(), qPrintable(source.lastError()));
        QCOMPARE(source.recordCount(), 400);
    }
    QFile::setPermissions(damagedPath, QFile::ReadOwner | QFile::WriteOwner);
}

QTEST_GUILESS_MAIN(TestDamagedBooks)
#include "tst_damagedbooks.moc"
