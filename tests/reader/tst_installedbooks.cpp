/*
 * Starts the program on two write-protected books and follows where its data goes. init() writes
 * the books anew for each test. One test types a note and compares the user's copy with the
 * installed file, then opens the second book; the other makes copying impossible and expects one
 * message and a book that still opens.
 */
#include "application.h"
#include "books/datasource.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

// The whole program on books installed for every user: it reads and writes
// each through the user's own copy, made when the book is first opened.
class TestInstalledBooks : public QObject {
    Q_OBJECT

    TestProgramFolder m_folder;

    QString installed(const char *file) const { return m_folder.bookPath(QLatin1String(file)); }
    // The list is empty while the folder does not exist, so it can be asked at any time.
    QStringList copies() const
    {
        return QDir(m_folder.copiesFolder()).entryList({ QStringLiteral("*.sqlite") }, QDir::Files);
    }

private slots:
    void init()
    {
        m_folder.reset();
        m_folder.booksInstalled = true;
        for (const char *file : { "95first.mdb", "95second.mdb" }) {
            QVERIFY(writeTestBook(installed(file), numberedParagraphs(4)));
            // Without write permission a note cannot slip into the installed file for an ordinary
            // user; it has to go to the copy.
            QVERIFY(QFile::setPermissions(installed(file), QFile::ReadOwner | QFile::ReadGroup));
        }
    }

    void noteTypedInAnInstalledBookIsSavedInTheUsersCopy()
    {
        auto app = m_folder.start();
        QVERIFY(app);
        MainWindow *main = app->mainWindow();
        // Two books are installed but only the first was opened at the start, so there is one
        // copy.
        QCOMPARE(copies().size(), 1);
        QVERIFY(copies()[0].startsWith(QStringLiteral("95first-")));
        const QString copy = app->library().bookPath(0);
        QCOMPARE(main->dataMain().databaseFile(), copy);
        // The library still lists the book under its installed file name; only the path it opens
        // leads to the copy.
        QCOMPARE(app->library().book(0).DatabaseFile, QStringLiteral("95first.mdb"));

        auto *note = main->findChild<QPlainTextEdit *>(QStringLiteral("txtNote"));
        QTest::keyClicks(note, QStringLiteral("Mine to keep"));
        // Moving to the next record is what saves the note typed in the first.
        main->findChild<QToolButton *>(QStringLiteral("datMainNext"))->click();
        QVERIFY2(m_folder.prompts.messages.isEmpty(),
            qPrintable(m_folder.prompts.messages.value(0).text));
        QCOMPARE(readNote(copy, 1).toString(), QStringLiteral("Mine to keep"));
        // Reading both files shows that the note went to the copy and nowhere near the original.
        QVERIFY(readNote(installed("95first.mdb"), 1).isNull());

        // The second book is copied when it is first opened.
        QCOMPARE(copies().size(), 1);
        main->menu().books[1]->trigger();
        QCOMPARE(app->library().CurrentBook, 1);
        QCOMPARE(copies().size(), 2);
        QCOMPARE(main->dataMain().databaseFile(), app->library().bookPath(1));
    }

    void aCopyThatCannotBeMadeIsToldAndTheBookStillOpens()
    {
        // An empty file takes the place of the copies' folder, so neither the folder nor a copy in
        // it can be made.
        QFile blocker(m_folder.copiesFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto app = m_folder.start();
        QVERIFY(app);
        QCOMPARE(m_folder.prompts.messages.size(), 1);
        QVERIFY(m_folder.prompts.messages[0].text.startsWith(
            QStringLiteral("A copy of 95first.mdb for your notes could not be made: ")));
        QCOMPARE(m_folder.prompts.messages[0].icon, MessageIcon::Exclamation);
        // The program falls back to the installed file itself and still has a record to show.
        QCOMPARE(app->mainWindow()->dataMain().databaseFile(), installed("95first.mdb"));
        QVERIFY(app->mainWindow()->dataMain().current().has_value());
    }
};

QTEST_MAIN(TestInstalledBooks)
#include "tst_installedbooks.moc"
