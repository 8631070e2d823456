/*
 * Holds ZipArchive to its two limits, the number of entries and the unpacked size of one entry,
 * and to plain reading of a small archive. Each test writes its own zip into m_dir with writeZip
 * and opens it again from disk. The number of entries is checked by open() and the size by read(),
 * so a test must know which of the two calls should refuse.
 */
#include "documentfixtures.h"
#include "ziparchive.h"

#include <QTemporaryDir>
#include <QTest>

// The limits that stop an archive bomb, whatever document it claims to be.
class TestZipArchive : public QObject {
    Q_OBJECT

private slots:
    void refusesTooManyEntries();
    void refusesAnEntryThatUnpacksTooLarge();
    void readsAWholeArchive();

private:
    QTemporaryDir m_dir;
};

void TestZipArchive::refusesTooManyEntries()
{
    ZipEntries entries;
    // The <= makes one entry more than the limit: 0 to 10000 is 10001 files, as the message below
    // counts them.
    for (int i = 0; i <= ZipArchive::maxEntries; ++i)
        entries.append({ QStringLiteral("f%1").arg(i), QByteArray("x") });
    const QString path = m_dir.filePath(QStringLiteral("many.zip"));
    QVERIFY(writeZip(path, entries, true));
    ZipArchive archive;
    QString error;
    QVERIFY(!archive.open(path, &error));
    QCOMPARE(error,
        QStringLiteral("holds 10001 files in its zip archive, more than the 10000 a document may "
                       "have; it may be an archive bomb"));
}

// 300 MB of zeros pack into a few hundred kilobytes.
void TestZipArchive::refusesAnEntryThatUnpacksTooLarge()
{
    const QString path = m_dir.filePath(QStringLiteral("bomb.docx"));
    QVERIFY(
        writeZip(path, { { QStringLiteral("word/document.xml"), QByteArray(300 << 20, '\0') } }));
    QVERIFY(QFileInfo(path).size() < (2 << 20));
    ZipArchive archive;
    QString error;
    // Opening succeeds though the entry holds 300 MB, over the limit of 256 MB. Only read()
    // refuses it, and it leaves data empty rather than filled up to the limit.
    QVERIFY2(archive.open(path, &error), qPrintable(error));
    QByteArray data;
    QVERIFY(!archive.read(QStringLiteral("word/document.xml"), &data, &error));
    QCOMPARE(error,
        QStringLiteral(
            "unpacks to more than 256 MB, more than a document holds; it may be an archive bomb"));
    QVERIFY(data.isEmpty());
}

void TestZipArchive::readsAWholeArchive()
{
    const QString path = m_dir.filePath(QStringLiteral("small.zip"));
    QVERIFY(writeZip(path, { { QStringLiteral("a/b.txt"), QByteArray(100000, 'b') } }));
    ZipArchive archive;
    QString error;
    QVERIFY2(archive.open(path, &error), qPrintable(error));
    QVERIFY(archive.contains(QStringLiteral("a/b.txt")));
    QVERIFY(!archive.contains(QStringLiteral("a/c.txt")));
    QByteArray data;
    QVERIFY2(archive.read(QStringLiteral("a/b.txt"), &data, &error), qPrintable(error));
    QCOMPARE(data, QByteArray(100000, 'b'));
}

QTEST_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"
