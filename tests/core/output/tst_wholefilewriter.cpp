/*
 * Checks on a real folder that a file is written whole or not at all: after a success it holds
 * exactly the new bytes, and after a failure the old file, or none, is still there. The tests
 * share one temporary folder, which init() clears of files before each of them. Most also compare
 * the list of files left behind, so a forgotten partial file fails them too.
 */
#include "output/wholefilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

class TestWholeFileWriter : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A file that cannot be opened gives a text of its own, so that it is not taken for an empty
    // one.
    static QByteArray contentsOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // Hidden files are listed as well, so a leftover whose name starts with a dot is seen.
    QStringList filesInFolder() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    // Qt Test calls this before every test and every table row. It removes only files; a test that
    // makes a folder has to remove it itself.
    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString &name : filesInFolder())
            QFile::remove(m_dir.filePath(name));
    }

    void writesTheNameAsGiven()
    {
        const QString path = m_dir.filePath(QStringLiteral("page"));
        QVERIFY(writeWholeFile(path, "abc"));
        QCOMPARE(filesInFolder(), QStringList { "page" });
        QCOMPARE(contentsOf(path), QByteArray("abc"));
    }

    void replacesALongerFileWhole()
    {
        const QString path = m_dir.filePath(QStringLiteral("page.txt"));
        QVERIFY(writeWholeFile(path, QByteArray(5000, 'x')));
        QVERIFY(writeWholeFile(path, "short"));
        QCOMPARE(contentsOf(path), QByteArray("short"));
        QCOMPARE(filesInFolder(), QStringList { "page.txt" });
    }

    void refusesPlacesThatCannotHoldTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << "nowhere/page.txt";
        QTest::newRow("folder is a file") << "plain/page.txt";
        QTest::newRow("a folder itself") << "folder";
        QTest::newRow("empty path") << "";
        // No one, root included, creates files there.
        QTest::newRow("read-only system folder") << "/proc/orvalis-page.txt";
    }
    void refusesPlacesThatCannotHoldTheFile()
    {
        QFETCH(QString, name);
        QVERIFY(writeWholeFile(m_dir.filePath("plain"), "x"));
        QVERIFY(QDir(m_dir.path()).mkpath("folder"));
        // The guard also runs when a failed check returns early, so the folder does not reach the
        // next row.
        const auto removeFolder
            = qScopeGuard([&] { QDir(m_dir.filePath("folder")).removeRecursively(); });
        // An empty name stays empty, since joining it to the folder would test the folder and not
        // an empty path.
        const QString path
            = name.isEmpty() || QDir::isAbsolutePath(name) ? name : m_dir.filePath(name);
        QVERIFY(!writeWholeFile(path, "abc"));
        QVERIFY(!QFile::exists(path) || QFileInfo(path).isDir());
        QCOMPARE(filesInFolder(), QStringList { "plain" });
    }

    void refusesAFolderWithoutWriteAccess()
    {
        const QString folder = m_dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir(m_dir.path()).mkpath("locked"));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // Write access comes back first, because nothing inside the folder could be removed
        // without it.
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDir(folder).removeRecursively();
        });
        // Root may write whatever the permission bits say, so a trial file shows whether the
        // refusal can be tested here.
        if (QFile probe(folder + "/probe"); probe.open(QIODevice::WriteOnly))
            QSKIP("Running with rights that write into any folder (root)");
        QVERIFY(!writeWholeFile(folder + "/page.txt", "abc"));
        QVERIFY(QDir(folder).isEmpty());
    }

    // A size limit makes the write stop part-way, as a full disk does.
    void aWriteThatFailsHalfWayKeepsTheOldFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("page.txt"));
        const QByteArray old(3000, 'o');
        QVERIFY(writeWholeFile(path, old));

        rlimit before {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        // Passing the limit raises SIGXFSZ, which by default ends the process. Once it is ignored,
        // the write returns an error instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        // The limit lies between the old file's 3000 bytes and the new one's 100000, so the new
        // write starts and then stops. Only the soft limit is lowered, so it can be raised again
        // without special rights.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = writeWholeFile(path, QByteArray(100000, 'n'));
        // Limit and handler are put back before the checks, as a failed check leaves the function
        // at once and the limit holds for the whole process.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!written);
        QCOMPARE(contentsOf(path), old);
        QCOMPARE(filesInFolder(), QStringList { "page.txt" });
    }
};

QTEST_GUILESS_MAIN(TestWholeFileWriter)
#include "tst_wholefilewriter.moc"
