/*
 * Starts the program on a folder with two ordinary test books and one Access-looking file, then
 * checks what the reader is shown, which files appear and where the notes end up. A test places
 * the original, writes the SQLite book that serves as the import's result, and installs a shell
 * script that copies it, all before calling start. Rewriting that SQLite book and changing the
 * original stands for a new edition at the next start. The Access book lies between the other two,
 * so the tests reach it as number 1 in both menu and library.
 */
#include "application.h"
#include "books/booklibrary.h"
#include "importprogress.h"
#include "jetfixtures.h"
#include "mainwindow.h"
#include "program/supportcontact.h"
#include "testbook.h"
#include "testfiles.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Replaces the whole file, and a short write counts as a failure. The file is closed on return, so
// a script or program started next finds all the bytes.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// Tests compare this with the beginning of the message, so a reason may stop early, as "95b.mdb:
// damaged: " does.
QString infoError(const QString &fileAndReason)
{
    return QStringLiteral("Error in assigning info databases. Please contact ") + supportContact()
        + QStringLiteral("\r\n") + fileAndReason;
}

} // namespace

// Access files among the books, as the reader meets them: imported once into
// a twin in the user's data folder, in a child process, the original never
// written. An Access book cannot be written on this system, so the tests that
// need one import it with a stand-in command that copies an SQLite book;
// the real orvalis-import is used for the fixtures, which are not books.
class TestAccessBooks : public QObject {
    Q_OBJECT

private:
    // One object serves all the tests, so init resets it. The import command, the installed flag
    // and the recorded prompts are all shared through it.
    TestProgramFolder m_folder;
    QString m_bookSource; // what the stand-in importer writes

    // A stand-in for orvalis-import: a shell script of the given lines.
    void useImporter(const QByteArray &body)
    {
        // The script lies one level above the books, out of the folder that the library reads.
        const QString script = m_folder.bookPath(QStringLiteral("../importer.sh"));
        QVERIFY(writeFile(script, "#!/bin/sh\n" + body + "\n"));
        // The script is started as a program of its own, so it needs the right to execute.
        QVERIFY(
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_folder.importCommand.program = script;
    }
    // The path is fixed when the script is written, but the book is read when the script runs. A
    // later writeBookSource is therefore enough to give the next import a new edition, without a
    // new useImporter. "$2" is the file the import has to write; the single quotes let the source
    // path contain spaces.
    QByteArray copyBookLine() const
    {
        return "cp '" + QFile::encodeName(m_bookSource) + "' \"$2\"";
    }
    // An Access original for the stand-in importer, which never reads it: the
    // program itself reads only the header's mark and the bytes it compares.
    void placeAccessOriginal(const QString &name)
    {
        QByteArray bytes(4096, '\0');
        // The length is given because the bytes begin with a zero, which would end a plain C
        // string at once.
        bytes.replace(0, 4, QByteArray("\x00\x01\x00\x00", 4));
        // The mark is exactly 15 characters long, so it replaces as many bytes and the file stays
        // at 4096.
        bytes.replace(4, 15, "Standard Jet DB");
        QVERIFY(writeFile(m_folder.bookPath(name), bytes));
    }
    // The prefix tells the editions apart on screen: "First edition. " makes the first body begin
    // "First edition. Paragraph 1". The source has 12 paragraphs, a number the test of a lost
    // paragraph relies on.
    void writeBookSource(
        const QString &bodyPrefix, const QString &name = QStringLiteral("Old Book"))
    {
        std::vector<TestParagraph> paragraphs = numberedParagraphs(12, 2, 4);
        for (TestParagraph &p : paragraphs)
            p.body.prepend(bodyPrefix);
        TestBookSettings settings;
        settings.name = name;
        QVERIFY(writeTestBook(m_bookSource, paragraphs, settings));
    }
    void typeNoteAndMove(MainWindow *main, const QString &text)
    {
        auto *note = main->findChild<QPlainTextEdit *>(QStringLiteral("txtNote"));
        note->setFocus();
        // With everything selected, the typed text replaces a note that is already there instead
        // of joining it.
        note->selectAll();
        QTest::keyClicks(note, text);
        // Moving on takes the reader off the paragraph the note was typed for; the tests read it
        // back under paragraph 1.
        main->findChild<QToolButton *>(QStringLiteral("datMainNext"))->click();
    }

    // The Access original is edited: its size and time change.
    void changeTheOriginal()
    {
        // The name is fixed, so placeAccessOriginal must have made 95old.mdb before. Appending
        // leaves the header's mark in place and grows the file from 4096 to 6144 bytes, a
        // difference even if the clock has not visibly moved.
        QFile file(m_folder.bookPath(QStringLiteral("95old.mdb")));
        QVERIFY(file.open(QIODevice::Append));
        file.write(QByteArray(2048, '\0'));
    }
    // A run of the program that opens the Access book and writes a note.
    void writeNoteInTheTwin(const QString &note)
    {
        // The run ends when this function returns, so the twin is no longer open at the test's
        // next start.
        auto app = m_folder.start();
        QVERIFY(app);
        app->mainWindow()->menu().books[1]->trigger();
        typeNoteAndMove(app->mainWindow(), note);
    }

private slots:
    // Qt Test calls this before each test function and each data row, so no test sees another's
    // files. The reset comes first because the paths below are taken from the folder.
    void init()
    {
        m_folder.reset();
        m_bookSource = m_folder.bookPath(QStringLiteral("../book-source.sqlite"));
        // The names 95a and 95z enclose 95old and 95b. An Access book that opens is number 1; when
        // it is left out, Book Z moves up to that number.
        QVERIFY(
            writeTestBook(m_folder.bookPath(QStringLiteral("95a.mdb")), numberedParagraphs(6), [] {
                TestBookSettings s;
                s.name = QStringLiteral("Book A");
                return s;
            }()));
        QVERIFY(
            writeTestBook(m_folder.bookPath(QStringLiteral("95z.mdb")), numberedParagraphs(6), [] {
                TestBookSettings s;
                s.name = QStringLiteral("Book Z");
                return s;
            }()));
    }

    void anAccessBookOpensThroughItsTwinAndItsNotesStayThere()
    {
        placeAccessOriginal(QStringLiteral("95old.mdb"));
        writeBookSource(QStringLiteral("First edition. "));
        useImporter(copyBookLine());
        const QString original = m_folder.bookPath(QStringLiteral("95old.mdb"));
        // Taken before the first start, so the comparisons at the end cover both the import and
        // the writing of the note.
        const QByteArray bytes = contentOf(original);
        const QDateTime modified = QFileInfo(original).lastModified();
        QString twin;
        {
            // This run lives only within the braces: the note is read from the twin, and the
            // program started again, after it has ended.
            auto app = m_folder.start();
            QVERIFY(app);
            QCOMPARE(m_folder.prompts.texts(), QStringList());
            BookLibrary &library = app->library();
            QCOMPARE(library.count(), 3);
            QCOMPARE(library.book(1).DatabaseFile, QStringLiteral("95old.mdb"));
            QCOMPARE(library.book(1).BookName, QStringLiteral("Old Book"));
            twin = library.bookPath(1);
            // Only the beginning of the twin's name is checked; what follows the hyphen is left
            // open.
            QVERIFY(twin.startsWith(m_folder.importedFolder() + QStringLiteral("/95old-")));
            app->mainWindow()->menu().books[1]->trigger();
            QVERIFY(app->mainWindow()
                        ->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"))
                        ->toPlainText()
                        .contains(QStringLiteral("First edition. Paragraph 1")));
            typeNoteAndMove(app->mainWindow(), QStringLiteral("Read again in spring"));
        }
        QCOMPARE(readNote(twin, 1).toString(), QStringLiteral("Read again in spring"));
        QCOMPARE(contentOf(original), bytes);
        QCOMPARE(QFileInfo(original).lastModified(), modified);

        // Unchanged: the next start reads the same twin, with no import.
        useImporter("exit 1");
        // The importer now fails on every call, so an attempted import would not pass unnoticed.
        // No prompt and the same path show that the twin was reused.
        auto again = m_folder.start();
        QVERIFY(again);
        QCOMPARE(m_folder.prompts.texts(), QStringList());
        QCOMPARE(again->library().bookPath(1), twin);
    }

    void anInstalledAccessBookIsReadThroughItsTwinAlone()
    {
        // The twin is already the user's own and writable: a copy of it for
        // notes would never be read, yet be made and checked at every start.
        m_folder.booksInstalled = true;
        placeAccessOriginal(QStringLiteral("95old.mdb"));
        writeBookSource(QStringLiteral("First edition. "));
        useImporter(copyBookLine());
        auto app = m_folder.start();
        QVERIFY(app);
        app->mainWindow()->menu().books[1]->trigger();
        QCOMPARE(app->library().CurrentBook, 1);
        QVERIFY(app->library().bookPath(1).startsWith(m_folder.importedFolder() + u'/'));
        // A copy for notes would carry the original's base name; the pattern keeps copies of the
        // other books out of this check.
        QCOMPARE(
            QDir(m_folder.copiesFolder()).entryList({ QStringLiteral("95old-*") }), QStringList());
        QCOMPARE(m_folder.prompts.texts(), QStringList());
    }

    void aChangedOriginalIsImportedAgainWithTheNotesWrittenHere()
    {
        placeAccessOriginal(QStringLiteral("95old.mdb"));
        writeBookSource(QStringLiteral("First edition. "));
        useImporter(copyBookLine());
        {
            // Both runs in this block overlap, and both have ended at its closing brace, which
            // leaves the twin free for the start after it.
            auto first = m_folder.start();
            QVERIFY(first);
            first->mainWindow()->menu().books[1]->trigger();
            typeNoteAndMove(first->mainWindow(), QStringLiteral("my own note"));

            // The original changes, a new edition of the book, while this
            // copy of the program has the twin open: a second copy reads the
            // same twin, and nothing is imported.
            changeTheOriginal();
            // The script would now deliver the second edition, so the words "First edition." in
            // the second run show that it did not import.
            writeBookSource(QStringLiteral("Second edition. "));
            auto meanwhile = m_folder.start();
            QVERIFY(meanwhile);
            meanwhile->mainWindow()->menu().books[1]->trigger();
            QVERIFY(meanwhile->mainWindow()
                        ->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"))
                        ->toPlainText()
                        .contains(QStringLiteral("First edition.")));
        }
        // A backup appears when a twin is replaced, so an empty list here confirms that no import
        // has happened yet.
        QCOMPARE(QDir(m_folder.importedFolder()).entryList({ QStringLiteral("*.backup.sqlite") }),
            QStringList());

        // No run has the twin open any more, so this start imports the new edition and carries the
        // note over. It does so without a prompt, as the book itself brings no other note for that
        // paragraph.
        auto app = m_folder.start();
        QVERIFY(app);
        QCOMPARE(m_folder.prompts.texts(), QStringList());
        app->mainWindow()->menu().books[1]->trigger();
        QVERIFY(app->mainWindow()
                    ->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"))
                    ->toPlainText()
                    .contains(QStringLiteral("Second edition. Paragraph 1")));
        QCOMPARE(app->mainWindow()
                     ->findChild<QPlainTextEdit *>(QStringLiteral("txtNote"))
                     ->toPlainText(),
            QStringLiteral("my own note"));
        const QStringList backups
            = QDir(m_folder.importedFolder()).entryList({ QStringLiteral("*.backup.sqlite") });
        // The backup is the twin as it was before the new import, so the note must be found in it
        // as well as on screen.
        QCOMPARE(backups.size(), 1);
        QCOMPARE(readNote(m_folder.importedFolder() + u'/' + backups[0], 1).toString(),
            QStringLiteral("my own note"));
    }

    void aChangedOriginalThatCannotBeImportedKeepsTheEarlierTwin()
    {
        placeAccessOriginal(QStringLiteral("95old.mdb"));
        writeBookSource(QStringLiteral("First edition. "));
        useImporter(copyBookLine());
        // This needs the working importer, so the failing one is installed only after the twin and
        // its note exist.
        writeNoteInTheTwin(QStringLiteral("kept note"));
        changeTheOriginal();
        // "$1" is the original's path. The program is expected to take it off the front of the
        // message, so the prompt below names only the file and repeats the reason.
        useImporter("echo \"$1: damaged: its list of tables cannot be read\" >&2; exit 1");

        auto app = m_folder.start();
        QVERIFY(app);
        QCOMPARE(m_folder.prompts.texts(),
            QStringList { QStringLiteral("95old.mdb has changed, but it could not be read again: "
                                         "damaged: its list of tables cannot be read.\r\n\r\n"
                                         "The book opens as it was before the change, with your "
                                         "notes; the next start tries again.") });
        // The book must stay in the menu although its import failed, unlike a book that never had
        // a twin.
        QCOMPARE(app->mainWindow()->menu().books.size(), 3);
        app->mainWindow()->menu().books[1]->trigger();
        QCOMPARE(app->mainWindow()
                     ->findChild<QPlainTextEdit *>(QStringLiteral("txtNote"))
                     ->toPlainText(),
            QStringLiteral("kept note"));
    }

    void aNoteChangedInTheOriginalTooKeepsTheTwinsTextAndIsTold()
    {
        placeAccessOriginal(QStringLiteral("95old.mdb"));
        writeBookSource(QString());
        useImporter(copyBookLine());
        writeNoteInTheTwin(QStringLiteral("mine"));
        std::vector<TestParagraph> paragraphs = numberedParagraphs(12, 2, 4);
        // Paragraph 1 now has "the editor's" in the new edition and "mine" in the twin. The twin's
        // text wins, and the prompt counts this one conflict.
        paragraphs[0].note = QStringLiteral("the editor's");
        QVERIFY(writeTestBook(m_bookSource, paragraphs));
        changeTheOriginal();

        auto app = m_folder.start();
        QVERIFY(app);
        QCOMPARE(m_folder.prompts.messages.size(), 1);
        // The notes are kept, so the reader gets plain information and not an error.
        QCOMPARE(m_folder.prompts.messages[0].icon, MessageIcon::Information);
        QVERIFY(m_folder.prompts.messages[0].text.contains(
            QStringLiteral("1 of these notes had been changed in the book as well; the notes "
                           "written here have been kept.")));
        QCOMPARE(readNote(app->library().bookPath(1), 1).toString(), QStringLiteral("mine"));
    }

    void aNoteWhoseParagraphHasGoneIsSetAsideAndTheReaderToldWhere()
    {
        placeAccessOriginal(QStringLiteral("95old.mdb"));
        writeBookSource(QString());
        useImporter(copyBookLine());
        {
            auto first = m_folder.start();
            QVERIFY(first);
            // The note goes straight into the twin under ID 12, the last paragraph, which the
            // edition of 11 paragraphs written below no longer has.
            QVERIFY(
                writeNote(first->library().bookPath(1), 12, QStringLiteral("its paragraph goes")));
        }
        // The new edition has lost paragraph 12, the one the note was on.
        QVERIFY(writeTestBook(m_bookSource, numberedParagraphs(11, 2, 4)));
        changeTheOriginal();

        auto app = m_folder.start();
        QVERIFY(app);
        QCOMPARE(m_folder.prompts.messages.size(), 1);
        const QString text = m_folder.prompts.messages[0].text;
        const QString told
            = QStringLiteral("1 notes belong to paragraphs that are no longer in the "
                             "book; they are kept, with the others set aside "
                             "before, in:\r\n");
        QVERIFY2(text.contains(told), qPrintable(text));
        // The message ends with the path of the file that holds the notes set aside, so everything
        // after the known sentence can be opened as a file name.
        const QString kept = text.section(told, 1);
        QVERIFY2(kept.startsWith(m_folder.importedFolder() + QStringLiteral("/95old-")),
            qPrintable(kept));
        const QString content = QString::fromUtf8(contentOf(kept));
        // Each entry names the book, the ID and the day, with CRLF line ends and the note indented
        // by four spaces. Both values go into one arg call, so a percent sign in the path is not
        // taken for a place marker.
        QVERIFY2(content.contains(QStringLiteral("Book: 95old.mdb (%1)\r\nID: 12\r\nDate: %2\r\n"
                                                 "Note:\r\n    its paragraph goes\r\n")
                                      .arg(QFileInfo(m_folder.bookPath(QStringLiteral("95old.mdb")))
                                               .absoluteFilePath(),
                                          QDate::currentDate().toString(Qt::ISODate))),
            qPrintable(content));
    }

    // Each row runs the test below once: kind selects how 95b.mdb is made, and reason is the part
    // of the message that must follow the fixed introduction.
    void unreadableAccessFilesAreReportedAndTheOtherBooksOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("an Access file that is not a book")
            << "notabook" << QStringLiteral("95b.mdb: no such table: tblMain");
        QTest::newRow("truncated") << "truncated" << QStringLiteral("95b.mdb: damaged: ");
        QTest::newRow("random bytes over the catalogue")
            << "catalogue" << QStringLiteral("95b.mdb: damaged: ");
        QTest::newRow("encrypted") << "encrypted" << QStringLiteral("95b.mdb: encrypted; ");
        QTest::newRow("an import that hangs")
            << "hangs"
            << QStringLiteral("95b.mdb: damaged or too large: the import did not end within 0.3 "
                              "seconds");
        QTest::newRow("an import that crashes")
            << "crashes" << QStringLiteral("95b.mdb: damaged: the import stopped unexpectedly");
    }
    void unreadableAccessFilesAreReportedAndTheOtherBooksOpen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = m_folder.bookPath(QStringLiteral("95b.mdb"));
        // These two rows depend on how the script behaves and not on the file, so they need no
        // Access fixtures.
        if (kind == QLatin1String("hangs") || kind == QLatin1String("crashes")) {
            // The stand-in importer below never reads the file.
            placeAccessOriginal(QStringLiteral("95b.mdb"));
        } else if (kind == QLatin1String("notabook")) {
            REQUIRE_JET_FIXTURES();
            QVERIFY(QFile::copy(jetFixture(QStringLiteral("testV2000.mdb")), path));
        } else if (kind == QLatin1String("encrypted")) {
            REQUIRE_JET_FIXTURES();
            QVERIFY(QFile::copy(jetFixture(QStringLiteral("office-agile-4.2.accdb")), path));
        } else {
            REQUIRE_JET_FIXTURES();
            QByteArray bytes = contentOf(jetFixture(QStringLiteral("Northwind.mdb")));
            if (kind == QLatin1String("truncated")) {
                // This leaves 614500 bytes, which is 150 blocks of 4096 and 100 bytes of the next,
                // so the file ends inside a block.
                bytes.truncate(150 * 4096 + 100);
            } else {
                // The fixed seed gives the same damage in each run, so a failure can be repeated.
                QRandomGenerator random(12);
                // Overwrites bytes 8192 to 12287, the third block of 4096. The header before it
                // stays whole, so the file still carries its Access mark.
                for (int i = 0; i < 4096; ++i)
                    bytes[2 * 4096 + i] = char(random.bounded(256));
            }
            QVERIFY(writeFile(path, bytes));
        }
        if (kind == QLatin1String("hangs")) {
            useImporter("sleep 30");
            // These 300 ms are the "0.3 seconds" of the expected message, so the two change
            // together. The script's 30 seconds are far beyond the limit.
            m_folder.importCommand.timeLimitMs = 300;
        } else if (kind == QLatin1String("crashes")) {
            // "$$" is the shell's own process number, so the script dies from a signal instead of
            // returning an exit code, which the program reports differently.
            useImporter("kill -SEGV $$");
        }
        auto app = m_folder.start();
        QVERIFY(app);
        QCOMPARE(m_folder.prompts.texts().size(), 1);
        QVERIFY2(m_folder.prompts.texts()[0].startsWith(infoError(reason)),
            qPrintable(m_folder.prompts.texts()[0]));
        // The unreadable file is left out and only 95a and 95z remain, so entry 1 is now Book Z.
        QCOMPARE(app->library().count(), 2);
        app->mainWindow()->menu().books[1]->trigger();
        // Still the one prompt from the start: opening a good book must add none.
        QCOMPARE(m_folder.prompts.texts().size(), 1);
        QVERIFY(app->mainWindow()->windowTitle().contains(QStringLiteral("Book Z")));
        // A failed import must not leave its unfinished files behind. The Hidden filter also finds
        // names that begin with a dot, which a plain listing would pass over.
        QCOMPARE(QDir(m_folder.importedFolder())
                     .entryList({ QStringLiteral("*.importing"), QStringLiteral("*making*") },
                         QDir::Files | QDir::Hidden),
            QStringList());
    }

    void aSlowImportShowsItsProgress()
    {
        placeAccessOriginal(QStringLiteral("95old.mdb"));
        writeBookSource(QString());
        useImporter("sleep 0.8\n" + copyBookLine());
        QStringList seen;
        // The timer is set before start and fires after 650 ms, while the script still sleeps for
        // 800 ms. It can fire only if the program handles events while it waits for the import.
        // With no progress window showing, seen stays empty and the comparison below fails.
        QTimer::singleShot(650, [&] {
            if (ImportProgress *progress = ImportProgress::showing())
                seen << progress->text();
        });
        auto app = m_folder.start();
        QVERIFY(app);
        QCOMPARE(seen, QStringList { QStringLiteral("Importing 95old.mdb...") });
        // The window must be gone once start has returned.
        QVERIFY(!ImportProgress::showing());
        QCOMPARE(app->library().count(), 3);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc file has to be included after it.
ORVALIS_TEST_MAIN(TestAccessBooks)
#include "tst_accessbooks.moc"
