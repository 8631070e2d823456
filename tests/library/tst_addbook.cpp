/*
 * Runs the whole program against a temporary folder and works it through its menu commands,
 * windows and buttons. init() writes one book, Sample, and starts the program before each test;
 * most tests then write a source and put it through addFile(), which waits for the import to end.
 * m_folder.prompts takes the user's place: file names, passwords and answers are queued before the
 * click that asks for them, and the messages and questions it records are compared afterwards.
 * Results are read from the folder of added books, the book menu and the notes in the database
 * files.
 */
#include "addbookprogress.h"
#include "addbookwindow.h"
#include "application.h"
#include "bookadder.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "settings/settingsstore.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

// File, "Add a &Book..." and "Remove This Book..." in the whole program, with
// a stand-in for orvalis-import that prints the same percentages and report.
class TestAddBook : public QObject {
    Q_OBJECT

    TestProgramFolder m_folder;
    // Outlives the single test, unlike the contents of m_folder, which init() resets. The home,
    // its trash and the modules made in initTestCase() stay here for the tests that follow.
    QTemporaryDir m_sources;
    // Pointers got through main() and adder() belong to this one run of the program. After
    // m_app.reset() they are dead and must be fetched again from the new instance.
    std::unique_ptr<Application> m_app;
    const QString m_report = QStringLiteral(
        "3 paragraphs, 1 sections, printed pages 1-3 laid out (the document records none)");

    MainWindow *main() const { return m_app->mainWindow(); }
    BookAdder *adder() const { return m_app->bookAdder(); }
    QString source(const QString &name) const { return m_sources.filePath(name); }
    QString added(const QString &name) const { return m_folder.addedFolder() + u'/' + name; }
    // Hidden files are listed too, since the .source file beside a book and the unfinished book
    // begin with a dot. An empty list therefore shows that a cancelled or failed import left
    // nothing at all.
    QStringList addedFiles() const
    {
        return QDir(m_folder.addedFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Gives the visible books in menu order with " *" after the open one, so that a single
    // comparison checks names, order and current book, as in "Sample", "The Psalms *".
    QStringList bookMenu() const
    {
        QStringList names;
        for (QAction *entry : main()->menu().books)
            if (entry->isVisible())
                names.append(
                    entry->text() + (entry->isChecked() ? QStringLiteral(" *") : QString()));
        return names;
    }
    // A source the stand-in importer copies as it is: a book of `count` paragraphs.
    void writeSource(const QString &name, const QString &bookName, int count = 3)
    {
        TestBookSettings settings;
        settings.name = bookName;
        QVERIFY(writeTestBook(source(name), numberedParagraphs(count), settings));
    }
    AddBookWindow *openWindow()
    {
        // trigger() does not open the menu, so the signal a user would cause by opening it is sent
        // by hand first.
        main()->menu().file->aboutToShow();
        adder()->addCommand()->trigger();
        return main()->findChild<AddBookWindow *>(QStringLiteral("frmAddBook"));
    }
    // Adds a file's book through the window and waits for the import's end.
    bool addFile(const QString &name)
    {
        AddBookWindow *window = openWindow();
        if (!window)
            return false;
        // Queued before the click, because the file prompt is answered from this list while
        // click() is still running.
        m_folder.prompts.openNames.push_back(source(name));
        // Both spies must exist before the click, or a signal sent during it would be lost. An
        // import that fails gives addingEnded without bookAdded, so waiting for bookAdded alone
        // would run to the time limit.
        QSignalSpy ended(adder(), &BookAdder::addingEnded);
        QSignalSpy addedBook(adder(), &BookAdder::bookAdded);
        window->findChild<QPushButton *>(QStringLiteral("cmdChooseFile"))->click();
        if (addedBook.isEmpty() && ended.isEmpty())
            (void)QTest::qWaitFor([&] { return !addedBook.isEmpty() || !ended.isEmpty(); }, 20000);
        // False means that no book was added, whether the import failed, the user declined or 20
        // seconds went by. Tests that expect false look at the prompts and files to tell which it
        // was.
        return !addedBook.isEmpty();
    }

private slots:
    void initTestCase()
    {
        // The desktop's trash of a home of the test's own.
        qputenv("HOME", m_sources.filePath(QStringLiteral("home")).toUtf8());
        // The trash lies under this folder, where the removal test looks for Trash/files. Child
        // processes inherit the environment, so these variables are set before any program or
        // importer is started.
        qputenv("XDG_DATA_HOME", m_sources.filePath(QStringLiteral("home/share")).toUtf8());
        qputenv("ORVALIS_FAKE_MODULES", m_sources.filePath(QStringLiteral("modules")).toUtf8());
        QDir().mkpath(m_sources.filePath(QStringLiteral("home/share")));
        QDir().mkpath(m_sources.filePath(QStringLiteral("modules")));
        TestBookSettings settings;
        settings.name = QStringLiteral("King James Version (1769)");
        QVERIFY(writeTestBook(m_sources.filePath(QStringLiteral("modules/KJV.mdb")),
            numberedParagraphs(5), settings));
    }

    void init()
    {
        // The order matters: the reset comes first because the next lines fill the folder anew,
        // and both the import command and Sample must be in place before start(). A test that
        // wants the other importer has to end the program, change the command and start again.
        m_folder.reset();
        m_folder.importCommand.program = QStringLiteral(ORVALIS_FAKE_IMPORT);
        TestBookSettings settings;
        settings.name = QStringLiteral("Sample");
        QVERIFY(writeTestBook(
            m_folder.bookPath(QStringLiteral("95sample.mdb")), numberedParagraphs(4), settings));
        m_app = m_folder.start();
        QVERIFY(m_app);
    }

    // Ends the program before the next init() resets the folder it is working in.
    void cleanup() { m_app.reset(); }

    void aModuleChosenInTheWindowBecomesABookAndOpens()
    {
        AddBookWindow *window = openWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Add a Book"));
        auto *modules = window->findChild<QTreeWidget *>(QStringLiteral("lstModules"));
        // The modules are not there as soon as the window is, so the list is given time to fill.
        QTRY_COMPARE(modules->topLevelItemCount(), 3);
        QCOMPARE(modules->headerItem()->text(0), QStringLiteral("Name"));
        QCOMPARE(modules->headerItem()->text(1), QStringLiteral("Description"));
        QCOMPARE(modules->headerItem()->text(2), QStringLiteral("Language"));
        const QList<QTreeWidgetItem *> kjv
            = modules->findItems(QStringLiteral("KJV"), Qt::MatchExactly);
        QCOMPARE(kjv.size(), 1);
        QCOMPARE(kjv[0]->text(1), QStringLiteral("King James Version (1769)"));
        QCOMPARE(kjv[0]->text(2), QStringLiteral("en"));
        modules->setCurrentItem(kjv[0]);

        QSignalSpy addedBook(adder(), &BookAdder::bookAdded);
        QList<int> shown;
        window->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->click();
        AddBookProgress *progress = adder()->progress();
        QVERIFY(progress && progress->isVisible());
        QCOMPARE(progress->text(), QStringLiteral("Adding KJV..."));
        // Connected before wait() runs the event loop, so the values that arrive during the import
        // are caught.
        connect(progress->findChild<QProgressBar *>(QStringLiteral("barAdding")),
            &QProgressBar::valueChanged, this, [&](int value) { shown.append(value); });
        QVERIFY(addedBook.wait(20000));

        QCOMPARE(shown.last(), 100);
        // A value on the way shows that the bar follows the import and does not merely jump to its
        // end.
        QVERIFY(shown.contains(50));
        QVERIFY(!progress->isVisible());
        QVERIFY(!window->isVisible());
        QCOMPARE(addedFiles(), QStringList({ ".KJV.mdb.source", "KJV.mdb" }));
        QCOMPARE(bookMenu(), QStringList({ "Sample", "King James Version (1769) *" }));
        // Books count from 0: Sample is 0 and the added book is 1.
        QCOMPARE(m_app->library().CurrentBook, 1);
        QCOMPARE(main()->dataMain().databaseFile(), added(QStringLiteral("KJV.mdb")));
        QVERIFY(main()->windowTitle().startsWith(
            QStringLiteral("The Orvalis: King James Version (1769)")));
        QCOMPARE(m_folder.prompts.texts(), QStringList { m_report });
        QCOMPARE(m_folder.prompts.messages[0].icon, MessageIcon::Information);

        // The next start lists it after the books found as before.
        m_app.reset();
        m_app = m_folder.start();
        // The added book is still listed after a restart, but the program opens with Sample again.
        QCOMPARE(bookMenu(), QStringList({ "Sample *", "King James Version (1769)" }));
    }

    void aChosenFileBecomesABookAndOpens()
    {
        writeSource(QStringLiteral("Psalms of David.txt"), QStringLiteral("The Psalms"));
        // The file's name and the book's name go separate ways: the file becomes "Psalms of
        // David.mdb", while the menu shows "The Psalms", the name stored inside.
        QVERIFY(addFile(QStringLiteral("Psalms of David.txt")));
        QCOMPARE(m_folder.prompts.openDialogs.size(), 1);
        QCOMPARE(m_folder.prompts.openDialogs[0].caption, QStringLiteral("Choose a File"));
        for (const char *kind : { "*.txt", "*.md", "*.html", "*.htm", "*.xhtml" })
            QVERIFY2(m_folder.prompts.openDialogs[0].filter.contains(QLatin1String(kind)), kind);
        QVERIFY(QFile::exists(added(QStringLiteral("Psalms of David.mdb"))));
        QCOMPARE(bookMenu(), QStringList({ "Sample", "The Psalms *" }));
        QCOMPARE(m_folder.prompts.texts(), QStringList { m_report });

        // A file of the same name from elsewhere is another book.
        QDir().mkpath(source(QStringLiteral("other")));
        writeSource(QStringLiteral("other/Psalms of David.txt"), QStringLiteral("Other Psalms"));
        QVERIFY(addFile(QStringLiteral("other/Psalms of David.txt")));
        // The question about replacing a book is for the same source chosen again. Here only the
        // file name is the same and the folder differs, so the new file gets " (2)" and both books
        // stay in the menu.
        QVERIFY(m_folder.prompts.questions.isEmpty());
        QVERIFY(QFile::exists(added(QStringLiteral("Psalms of David (2).mdb"))));
        QCOMPARE(bookMenu(), QStringList({ "Sample", "The Psalms", "Other Psalms *" }));
    }

    void cancelStopsTheImportAndLeavesNothing()
    {
        writeSource(QStringLiteral("slow.txt"), QStringLiteral("Slow"));
        AddBookWindow *window = openWindow();
        QVERIFY(window);
        QSignalSpy ended(adder(), &BookAdder::addingEnded);
        m_folder.prompts.openNames.push_back(source(QStringLiteral("slow.txt")));
        window->findChild<QPushButton *>(QStringLiteral("cmdChooseFile"))->click();
        AddBookProgress *progress = adder()->progress();
        // Waiting for 25 percent makes the cancel fall in the middle of the import, when there is
        // an unfinished file to clear away.
        QTRY_COMPARE_WITH_TIMEOUT(progress->percent(), 25, 20000);
        // The importer has begun its book.
        QVERIFY(addedFiles().join(u' ').contains(QStringLiteral(".importing")));
        // A second import cannot be started from the window while one is running; the button comes
        // back once addingEnded has been sent.
        QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("cmdChooseFile"))->isEnabled());

        progress->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        // The folder is looked at only after this signal, since the importer is a process of its
        // own and need not be gone when click() returns.
        QVERIFY(ended.wait(20000));
        QCOMPARE(addedFiles(), QStringList());
        QVERIFY(!progress->isVisible());
        QVERIFY(window->isVisible());
        QVERIFY(window->findChild<QPushButton *>(QStringLiteral("cmdChooseFile"))->isEnabled());
        QCOMPARE(bookMenu(), QStringList({ "Sample *" }));
        QCOMPARE(m_app->library().count(), 1);
        // Cancelling is the user's own wish, so no message follows it, unlike a failed import.
        QVERIFY(m_folder.prompts.messages.isEmpty());
    }

    void closingTheWindowLetsTheImportEnd()
    {
        writeSource(QStringLiteral("Epistles.txt"), QStringLiteral("Epistles"));
        AddBookWindow *window = openWindow();
        // The spy watches the adder and not the window, because the adder carries the import on
        // after the window is closed.
        QSignalSpy addedBook(adder(), &BookAdder::bookAdded);
        m_folder.prompts.openNames.push_back(source(QStringLiteral("Epistles.txt")));
        window->findChild<QPushButton *>(QStringLiteral("cmdChooseFile"))->click();
        // Follows the first click with no return to the event loop between them, so the window
        // closes while the import is still under way.
        window->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        QVERIFY(addedBook.wait(20000));
        QTRY_VERIFY(!adder()->window()); // closed and gone, the import ended all the same
        QCOMPARE(bookMenu(), QStringList({ "Sample", "Epistles *" }));

        // And a failure is still told.
        writeSource(QStringLiteral("broken.txt"), QStringLiteral("Broken"));
        window = openWindow();
        QSignalSpy ended(adder(), &BookAdder::addingEnded);
        // The report on Epistles is still recorded; without this the count of one message below
        // would be two.
        m_folder.prompts.messages.clear();
        m_folder.prompts.openNames.push_back(source(QStringLiteral("broken.txt")));
        window->findChild<QPushButton *>(QStringLiteral("cmdChooseFile"))->click();
        window->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        QTRY_VERIFY(!adder()->window());
        // The import may already have ended while the line above ran the event loop. wait() counts
        // only signals still to come, so the spy is looked at first.
        QVERIFY(!ended.isEmpty() || ended.wait(20000));
        QCOMPARE(m_folder.prompts.texts().size(), 1);
        QVERIFY(!adder()->progress()->isVisible());
    }

    void aFailedImportIsToldAndLeavesNothing()
    {
        writeSource(QStringLiteral("broken.txt"), QStringLiteral("Broken"));
        QVERIFY(!addFile(QStringLiteral("broken.txt")));
        // The message names the file without its folder and gives the reason on a line of its own.
        QCOMPARE(m_folder.prompts.texts(),
            QStringList { "broken.txt cannot be added as a book:\r\n"
                          "holds no text; it may be scanned pages" });
        QCOMPARE(addedFiles(), QStringList());
        QCOMPARE(bookMenu(), QStringList({ "Sample *" }));
    }

    void aLockedSourceAsksForItsPasswordUntilItIsRight()
    {
        writeSource(QStringLiteral("locked.pdf"), QStringLiteral("Locked"));
        // Taken in order, one for each question: the first is refused, which brings the second
        // question with its other wording, and the second lets the import go on.
        m_folder.prompts.passwords = { QStringLiteral("wrong"), QStringLiteral("secret") };
        QVERIFY(addFile(QStringLiteral("locked.pdf")));
        QCOMPARE(m_folder.prompts.passwordsAsked,
            QStringList({ "locked.pdf is protected by a password.\r\n\r\nType its password:",
                "The password is not right.\r\n\r\nType the password of locked.pdf:" }));
        QCOMPARE(bookMenu(), QStringList({ "Sample", "Locked *" }));

        // Cancel at the question leaves nothing.
        m_folder.prompts.passwordsAsked.clear();
        // Another folder makes this a new source, so the password is asked for and not whether to
        // replace the first book. Both queued passwords are used up by now.
        QDir().mkpath(source(QStringLiteral("b")));
        writeSource(QStringLiteral("b/locked.pdf"), QStringLiteral("Locked too"));
        QVERIFY(!addFile(QStringLiteral("b/locked.pdf")));
        QCOMPARE(m_folder.prompts.passwordsAsked.size(), 1);
        // These two files are from the first import; the cancelled one added none of its own.
        QCOMPARE(addedFiles(), QStringList({ ".locked.mdb.source", "locked.mdb" }));
    }

    void aSecondImportOfTheSameSourceAsksAndKeepsTheNotes()
    {
        writeSource(QStringLiteral("hymns.md"), QStringLiteral("Hymns"), 4);
        QVERIFY(addFile(QStringLiteral("hymns.md")));
        const QString book = added(QStringLiteral("hymns.mdb"));
        // A note written and one still being typed when the import ends.
        QVERIFY(writeNote(book, 2, QStringLiteral("second, written")));
        // The editor shows the note of paragraph 1. The typed text is not committed by the test,
        // so it reaches the new book only if the program saves it before the notes are carried
        // over.
        auto *note = main()->findChild<QPlainTextEdit *>(QStringLiteral("txtNote"));
        QTest::keyClicks(note, QStringLiteral("first, being typed"));

        // No: nothing is imported.
        m_folder.prompts.messages.clear();
        m_folder.prompts.answers = { false };
        QVERIFY(!addFile(QStringLiteral("hymns.md")));
        QCOMPARE(m_folder.prompts.questions,
            QStringList { "hymns.md has been added as a book before.\r\n\r\nReplace that book "
                          "with a new import? The notes written in it are carried over." });
        QVERIFY(m_folder.prompts.messages.isEmpty());
        QCOMPARE(readNote(book, 2).toString(), QStringLiteral("second, written"));

        // Yes: the new book, with three paragraphs, takes the place of the old.
        writeSource(QStringLiteral("hymns.md"), QStringLiteral("Hymns, new edition"), 3);
        // The new edition ends at paragraph 3, so this note has no place to go. Of the three
        // notes, those on 1 and 2 are carried over and this one stays in the backup, which gives
        // the 2 and the 1 in the message below.
        QVERIFY(writeNote(book, 4, QStringLiteral("fourth, on a paragraph that is gone")));
        m_folder.prompts.answers = { true };
        QVERIFY(addFile(QStringLiteral("hymns.md")));
        QCOMPARE(readNote(book, 1).toString(), QStringLiteral("first, being typed"));
        QCOMPARE(readNote(book, 2).toString(), QStringLiteral("second, written"));
        QCOMPARE(bookMenu(), QStringList({ "Sample", "Hymns, new edition *" }));
        // Sample and the new edition: the replaced book keeps no entry of its own, and its backup
        // is not listed as a book.
        QCOMPARE(m_app->library().count(), 2);
        const QString backup = added(QStringLiteral("hymns.backup.sqlite"));
        QCOMPARE(
            readNote(backup, 4).toString(), QStringLiteral("fourth, on a paragraph that is gone"));
        QCOMPARE(m_folder.prompts.texts(),
            QStringList { m_report
                + "\r\n\r\n2 notes written in the earlier book have been carried over."
                  "\r\n\r\n1 notes belong to paragraphs that are no longer in the book; they are "
                  "kept in the earlier copy:\r\n"
                + backup });
        // The open book is the new file: what is typed now is written there.
        QCOMPARE(main()->dataMain().databaseFile(), book);
        QCOMPARE(note->toPlainText(), QStringLiteral("first, being typed"));
        note->moveCursor(QTextCursor::End);
        QTest::keyClicks(note, QStringLiteral(", and more"));
        // Typing alone changes only the editor; this writes it to the open database, where
        // readNote() can then find it.
        QVERIFY(main()->dataMain().commitNote());
        QCOMPARE(readNote(book, 1).toString(), QStringLiteral("first, being typed, and more"));
    }

    // The same with the real orvalis-import: a Markdown file, and the King
    // James Bible from Debian's sword-text-kjv where it is installed.
    void theImporterItselfMakesTheBooks()
    {
        m_app.reset();
        m_folder.importCommand.program = QStringLiteral(ORVALIS_IMPORT_COMMAND);
        m_app = m_folder.start();
        QVERIFY(m_app);
        QFile markdown(source(QStringLiteral("Hymns of Praise.md")));
        QVERIFY(markdown.open(QIODevice::WriteOnly));
        markdown.write("# Morning\n\nFirst hymn.\n\nSecond hymn.\n\n# Evening\n\nThird hymn.\n");
        markdown.close();
        QVERIFY(addFile(QStringLiteral("Hymns of Praise.md")));
        QCOMPARE(
            addedFiles(), QStringList({ ".Hymns of Praise.mdb.source", "Hymns of Praise.mdb" }));
        // The three hymns are the paragraphs and the two headings, Morning and Evening, the
        // sections; a heading does not count as a paragraph.
        QCOMPARE(m_app->library().book(1).NumberofParagraphs, qint16(3));
        QCOMPARE(m_app->library().book(1).NumberofSections, qint16(2));
        QVERIFY2(m_folder.prompts.texts().value(0).startsWith(
                     QStringLiteral("3 paragraphs, 2 sections, printed pages 1-1")),
            qPrintable(m_folder.prompts.texts().value(0)));
        QCOMPARE(main()->dataMain().current()->body, QStringLiteral("First hymn."));

        AddBookWindow *window = openWindow();
        auto *modules = window->findChild<QTreeWidget *>(QStringLiteral("lstModules"));
        const QLabel *status = window->findChild<QLabel *>(QStringLiteral("lblStatus"));
        // The list may rightly stay empty where no module is installed, so a status that no longer
        // says "Looking" ends the wait as well.
        QTRY_VERIFY_WITH_TIMEOUT(modules->topLevelItemCount() > 0
                || !status->text().startsWith(QStringLiteral("Looking")),
            20000);
        const QList<QTreeWidgetItem *> kjv
            = modules->findItems(QStringLiteral("engKJV2006eb"), Qt::MatchExactly);
        // Skipped only here, after the Markdown part has been checked, which needs no module.
        if (kjv.isEmpty())
            QSKIP("Debian's sword-text-kjv is not installed");
        modules->setCurrentItem(kjv[0]);
        // The Markdown import's report is dropped so that value(0) below is the report on this
        // module.
        m_folder.prompts.messages.clear();
        QSignalSpy addedBook(adder(), &BookAdder::bookAdded);
        QList<int> shown;
        window->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->click();
        connect(adder()->progress()->findChild<QProgressBar *>(QStringLiteral("barAdding")),
            &QProgressBar::valueChanged, this, [&](int value) { shown.append(value); });
        QVERIFY(addedBook.wait(60000));
        QVERIFY2(
            shown.size() >= 3 && shown.last() == 100, qPrintable(QString::number(shown.size())));
        // One paragraph for each verse and one section for each chapter of the King James Bible.
        QVERIFY2(m_folder.prompts.texts().value(0).startsWith(
                     QStringLiteral("31102 paragraphs, 1189 sections")),
            qPrintable(m_folder.prompts.texts().value(0)));
        QCOMPARE(bookMenu(), QStringList({ "Sample", "Hymns of Praise", "King James Version *" }));
    }

    void anEncryptedPdfIsAddedWithItsPasswordByTheImporterItself()
    {
        m_app.reset();
        m_folder.importCommand.program = QStringLiteral(ORVALIS_IMPORT_COMMAND);
        m_app = m_folder.start();
        QVERIFY(m_app);
        // The import tests' own fixture: qpdf's copy of their sample PDF, password "sesame".
        const QString pdf = QFileInfo(QStringLiteral(ORVALIS_FAKE_IMPORT)).absolutePath()
            + QStringLiteral("/../import/fixtures/encrypted.pdf");
        if (!QFile::exists(pdf))
            QSKIP("the import tests' encrypted.pdf is not there");
        QVERIFY(QFile::copy(pdf, source(QStringLiteral("encrypted.pdf"))));
        m_folder.prompts.passwords = { QStringLiteral("sesam"), QStringLiteral("sesame") };
        QVERIFY(addFile(QStringLiteral("encrypted.pdf")));
        QCOMPARE(m_folder.prompts.passwordsAsked.size(), 2);
        // The pages are "from the document" here, while the text and Markdown sources, which have
        // no page numbers, get pages laid out for them.
        QCOMPARE(m_folder.prompts.texts(),
            QStringList { "21 paragraphs, 5 sections, printed pages 0-8 from the document" });
        QCOMPARE(addedFiles(), QStringList({ ".encrypted.mdb.source", "encrypted.mdb" }));
    }

    void anAddedBookIsRemovedToTheTrashAndItsBookmarksAnswerNotFound()
    {
        writeSource(QStringLiteral("prayers.txt"), QStringLiteral("Prayers"));
        // Only an added book can be removed.
        main()->menu().file->aboutToShow();
        // Sample, the open book, was not added through the window. The command is brought up to
        // date when the menu is about to show, hence the signal before each look at it.
        QVERIFY(!adder()->removeCommand()->isEnabled());
        QVERIFY(addFile(QStringLiteral("prayers.txt")));
        const QString book = added(QStringLiteral("prayers.mdb"));
        // Gives the book something to lose, so that the copy in the trash can be shown to hold the
        // user's notes.
        QVERIFY(writeNote(book, 3, QStringLiteral("kept in the trash")));
        main()->menu().file->aboutToShow();
        QVERIFY(adder()->removeCommand()->isEnabled());
        QCOMPARE(adder()->removeCommand()->text(), QStringLiteral("Remove This Book..."));

        // No: it stays.
        m_folder.prompts.answers = { false };
        adder()->removeCommand()->trigger();
        QCOMPARE(m_folder.prompts.questions,
            QStringList { "Remove the book \"Prayers\" from the library?\r\n\r\nIts file, with "
                          "the notes written in it, is moved to the trash." });
        QVERIFY(QFile::exists(book));

        // Clears what came before, so that the check for no messages further down speaks of the
        // removal alone.
        m_folder.prompts.messages.clear();
        m_folder.prompts.answers = { true };
        adder()->removeCommand()->trigger();
        QVERIFY(!QFile::exists(book));
        const QString trashed
            = m_sources.filePath(QStringLiteral("home/share/Trash/files/prayers.mdb"));
        QVERIFY(QFile::exists(trashed));
        QCOMPARE(readNote(trashed, 3).toString(), QStringLiteral("kept in the trash"));
        // The hidden .source file has gone along with the book, so nothing in the folder still
        // marks prayers.txt as added.
        QCOMPARE(addedFiles(), QStringList());
        QCOMPARE(bookMenu(), QStringList({ "Sample *" }));
        // The removed book was the open one, so the program has gone back to Sample.
        QCOMPARE(m_app->library().CurrentBook, 0);
        QVERIFY(m_folder.prompts.messages.isEmpty());

        // A bookmark into it is kept, and says the book is not found, as for
        // any book that has gone: the reader stays on the open book.
        m_app.reset();
        // The settings are written while no program is running and synced before start(), so that
        // the new run finds the bookmark when it reads them.
        m_folder.store().setText(QStringLiteral("BookMarkText0"), QStringLiteral("A prayer"));
        m_folder.store().setText(QStringLiteral("BookMarkBook0"), QStringLiteral("Prayers"));
        m_folder.store().setText(QStringLiteral("BookMarkID0"), QStringLiteral("2"));
        m_folder.store().setText(QStringLiteral("BookMarkPage0"), QStringLiteral("2"));
        QVERIFY(m_folder.store().sync());
        m_app = m_folder.start();
        QVERIFY(m_app);
        // The book is added again and removed again in this run, so the bookmark points to a book
        // the program knew a moment ago.
        QVERIFY(addFile(QStringLiteral("prayers.txt")));
        m_folder.prompts.answers = { true };
        main()->menu().file->aboutToShow();
        adder()->removeCommand()->trigger();
        QVERIFY(!QFile::exists(book));
        m_folder.prompts.messages.clear();
        main()->menu().bookmark->actions()[3]->trigger();
        QCOMPARE(main()->menu().bookmark->actions()[3]->text(), QStringLiteral("A prayer"));
        QCOMPARE(m_app->library().CurrentBook, 0);
        QCOMPARE(m_folder.prompts.texts().size(), 1);
        // Leaves out the first line of the message and compares the rest.
        QCOMPARE(m_folder.prompts.texts().value(0).section(u'\n', 1),
            QStringLiteral("prayers.mdb: file not found"));
        // Following the bookmark in vain does not delete it from the settings.
        QCOMPARE(m_folder.store().text(QStringLiteral("BookMarkBook0"), QString()),
            QStringLiteral("Prayers"));
    }
};

QTEST_MAIN(TestAddBook)
#include "tst_addbook.moc"
