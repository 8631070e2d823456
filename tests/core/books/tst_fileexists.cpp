/*
 * Tests FileExists against a table of paths: true for a file that is there, even without any
 * permission on it, and false for a missing file, a missing folder, an empty path and a folder.
 */
#include "books/fileexists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFileExists : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Permissions are set last, since the file has to be writable while it is filled. If it cannot
    // be created, the path comes back empty, and a row that expects true fails.
    QString makeFile(const QString &name, QFile::Permissions permissions)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("x");
        file.close();
        file.setPermissions(permissions);
        return file.fileName();
    }

private slots:
    void reportsWhetherTheFileIsThere_data()
    {
        QVERIFY(m_dir.isValid());
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expected");
        QTest::newRow("readable") << makeFile("book.mdb", QFile::ReadOwner | QFile::WriteOwner)
                                  << true;
        // Runs as root too: access denied or not, the file is there.
        QTest::newRow("access denied") << makeFile("locked.mdb", {}) << true;
        QTest::newRow("missing") << m_dir.filePath("none.mdb") << false;
        QTest::newRow("missing folder") << m_dir.filePath("nowhere/book.mdb") << false;
        QTest::newRow("empty path") << QString() << false;
        QTest::newRow("folder") << m_dir.path() << false;
    }
    void reportsWhetherTheFileIsThere()
    {
        QFETCH(QString, path);
        QFETCH(bool, expected);
        QCOMPARE(FileExists(path), expected);
    }
};

QTEST_GUILESS_MAIN(TestFileExists)
#include "tst_fileexists.moc"
