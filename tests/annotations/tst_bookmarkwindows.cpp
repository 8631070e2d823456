/*
 * Drives the add dialog and the bookmark editor through a running program and compares captions,
 * box texts and stored settings with expected values. init() writes the two books and start() then
 * launches the program on them, so whatever a test wants on disk beforehand, such as ready
 * bookmarks, must be written before start(). The tests find windows and controls by object name.
 * What the add dialog saved is read back from the settings file, not from the dialog. cleanup()
 * closes the main window and drops the program, so the next test starts its own.
 */
#include "addbookmarkdialog.h"
#include "application.h"
#include "bookmarkeditor.h"
#include "books/datasource.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "settings/settingsstore.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

// The add dialog and the editor as the reader meets them while the main
// window stays in use: both are shown without modal mode. Two books of 30
// paragraphs, three a printed page, a section every six.
class TestBookmarkWindows : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addDialogFollowsThePage();
    void secondAddBringsTheOpenDialogForward();
    void everyClickOnALineRefillsTheBox();

private:
    // Goes through m_app without a check, so it may be called only once start() has set it.
    MainWindow *main() const { return m_app->mainWindow(); }
    void start();
    void goToId(int id);
    AddBookmarkDialog *openAdd();
    QString storedSlot0(const QString &key);

    // Declared before m_app and therefore destroyed after it: the folder outlives the program that
    // works in it.
    TestProgramFolder m_folder;
    std::unique_ptr<Application> m_app;
};

void TestBookmarkWindows::init()
{
    m_folder.reset();
    for (const auto &[file, name] : { std::pair { "95first.mdb", "First Book" },
             std::pair { "95second.mdb", "Second Book" } }) {
        TestBookSettings settings;
        settings.name = QString::fromUtf8(name);
        settings.sectionsToShow = 3;
        // With these arguments paragraph id lies on page (id - 1) / 3 + 1, and ids 1, 7, 13, 19
        // and 25 begin a section. The captions expected below rest on this.
        QVERIFY(writeTestBook(
            m_folder.bookPath(QString::fromUtf8(file)), numberedParagraphs(30, 3, 6), settings));
    }
}

void TestBookmarkWindows::cleanup()
{
    // m_app is empty when a test ended before start() succeeded, and main() would then go through
    // a null pointer.
    if (m_app)
        main()->close();
    m_app.reset();
}

void TestBookmarkWindows::start()
{
    m_app = m_folder.start();
    QVERIFY(m_app);
}

void TestBookmarkWindows::goToId(int id)
{
    main()->dataMain().find(DataSource::Find::First, Criterion::idEquals(id));
    // Catches an id that was not found. A failed compare leaves only this helper; the calling test
    // is marked as failed but runs on.
    QCOMPARE(*main()->dataMain().current()->id, id);
}

AddBookmarkDialog *TestBookmarkWindows::openAdd()
{
    main()->menu().addBookmark->trigger();
    // Looked up among the main window's children, so the result is null when the command opened no
    // dialog.
    return main()->findChild<AddBookmarkDialog *>(QStringLiteral("frmAddBookMark"));
}

QString TestBookmarkWindows::storedSlot0(const QString &key)
{
    // Adds the slot number itself: the key BookMarkID is read as Settings/BookMarkID0. A key that
    // is not in the file comes back as an empty string.
    QSettings file(m_folder.settingsPath(), QSettings::IniFormat);
    return file.value(QStringLiteral("Settings/") + key + QStringLiteral("0")).toString();
}

// Ok takes the paragraph shown when it is pressed, so the caption names
// that paragraph all along: the one the bookmark will lead to.
void TestBookmarkWindows::addDialogFollowsThePage()
{
    start();
    goToId(7);
    // The QPointer turns null when the dialog is deleted, which is how the end of this test sees
    // it go.
    QPointer<AddBookmarkDialog> dialog = openAdd();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Add BookMark to Section: Section 2, page 3"));
    auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("txtAddBookMark"));
    box->setText(QStringLiteral("typed on page 3"));

    goToId(19);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Add BookMark to Section: Section 4, page 7"));
    // Paragraph 20 is still on page 7 but does not begin a section, so the section part of the
    // caption becomes empty.
    main()->dataMain().moveNext();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Add BookMark to Section: , page 7"));
    main()->menu().books[1]->trigger(); // another book: its first page
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Add BookMark to Section: Section 1, page 1"));
    goToId(26);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Add BookMark to Section: , page 9"));
    // Only the caption follows the page. The typed text has to survive the moves and the change of
    // book.
    QCOMPARE(box->text(), QStringLiteral("typed on page 3"));

    dialog->findChild<QPushButton *>(QStringLiteral("cmdAddBookMark(0)"))->click();
    // QTRY_VERIFY keeps events running until the dialog is gone; a plain check right after the
    // click could come too early.
    QTRY_VERIFY(!dialog);
    QCOMPARE(storedSlot0(QStringLiteral("BookMarkID")), QStringLiteral("26"));
    QCOMPARE(storedSlot0(QStringLiteral("BookMarkPage")), QStringLiteral("9"));
    QCOMPARE(storedSlot0(QStringLiteral("BookMarkBook")), QStringLiteral("Second Book"));
    QVERIFY(m_folder.prompts.messages.isEmpty());
}

void TestBookmarkWindows::secondAddBringsTheOpenDialogForward()
{
    start();
    goToId(7);
    QPointer<AddBookmarkDialog> dialog = openAdd();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("txtAddBookMark"));
    QTest::keyClicks(box, QStringLiteral("half typed"));

    // The main window takes the activation first. Otherwise the dialog would still be active and
    // the check below would hold even if the command did nothing.
    main()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main()));
    main()->menu().addBookmark->trigger(); // Ctrl+A again
    QVERIFY(dialog);
    // A second dialog would be a second child and would start without the half-typed text.
    QCOMPARE(main()->findChildren<AddBookmarkDialog *>().size(), 1);
    QTRY_VERIFY(dialog->isActiveWindow());
    QVERIFY(dialog->isVisible());
    QCOMPARE(box->text(), QStringLiteral("half typed"));
    // The keys go in at the cursor, so the joined text stored at the end also shows that the
    // cursor stayed behind "half typed".
    QTest::keyClicks(box, QStringLiteral(" and finished"));
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY(!dialog);
    QCOMPARE(
        storedSlot0(QStringLiteral("BookMarkText")), QStringLiteral("half typed and finished"));
}

void TestBookmarkWindows::everyClickOnALineRefillsTheBox()
{
    for (int s = 0; s < 2; ++s) {
        m_folder.store().setText(
            QStringLiteral("BookMarkText%1").arg(s), QStringLiteral("mark %1").arg(s));
        m_folder.store().setText(QStringLiteral("BookMarkBook%1").arg(s),
            s == 0 ? QStringLiteral("First Book") : QStringLiteral("Second Book"));
        m_folder.store().setText(QStringLiteral("BookMarkID%1").arg(s), QString::number(4 + s));
        m_folder.store().setText(QStringLiteral("BookMarkPage%1").arg(s), QString::number(2 + s));
    }
    // The bookmarks must be in the file before the program starts and reads them.
    QVERIFY(m_folder.store().sync());
    start();
    main()->menu().editBookmarks->trigger();
    auto *editor = main()->findChild<BookmarkEditor *>(QStringLiteral("frmBookmarks"));
    auto *list = editor->findChild<QListWidget *>(QStringLiteral("lstBookmark"));
    auto *box = editor->findChild<QLineEdit *>(QStringLiteral("txtEditBookMark"));
    auto click = [list](int line) {
        // Mouse events for a list go to its viewport, and visualItemRect() gives its rectangle in
        // viewport coordinates.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
    };

    click(1);
    QCOMPARE(box->text(), QStringLiteral("mark 1"));
    QCOMPARE(editor->windowTitle(), QStringLiteral("From: Second Book, p 3"));
    // The text and the title are changed so that the second click has something to put back;
    // without this the old values would pass the checks.
    box->setText(QStringLiteral("a change given up"));
    editor->setWindowTitle(QStringLiteral("Edit/Remove Bookmarks"));
    // The current row stays 1, so code that listens only for a change of row would not refill the
    // box here.
    click(1); // the line that is already selected
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(box->text(), QStringLiteral("mark 1"));
    QCOMPARE(box->selectedText(), QStringLiteral("mark 1"));
    QCOMPARE(editor->windowTitle(), QStringLiteral("From: Second Book, p 3"));
    click(0);
    QCOMPARE(box->text(), QStringLiteral("mark 0"));
    QCOMPARE(editor->windowTitle(), QStringLiteral("From: First Book, p 2"));
    editor->cmdBookmarkClick(3);
}

QTEST_MAIN(TestBookmarkWindows)
#include "tst_bookmarkwindows.moc"
