/*
 * Types into the note box of the running program and then reads the book file to see what was
 * written. start() launches the program, shortens the write delay of NoteBoxKeeper and waits until
 * the window is active, so a test prepares the book first. Notes reach the book here by the
 * delayed write while the box stays on its row, or when the reader moves on or closes. The delay
 * decides which of the two a test sees: 50 ms brings the first about quickly, an hour keeps it out
 * of the way.
 */
#include "annotations.h"
#include "application.h"
#include "books/datasource.h"
#include "mainwindow.h"
#include "noteboxkeeper.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

// The note box in the whole program: the empty-note rule and the write of a
// note being typed, without leaving its row.
class TestNoteBox : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typedNoteReachesTheBookAfterAPause();
    void emptiedNoteBecomesOneBlank_data();
    void emptiedNoteBecomesOneBlank();
    void blankOfTheRuleOnARowWithoutNoteIsNotWritten();
    void failedWriteWhileTypingIsToldOnce();

private:
    QString book() const { return m_folder.bookPath(QStringLiteral("95notes.mdb")); }
    void start();
    QPlainTextEdit *note() const;
    NoteBoxKeeper *keeper() const { return m_app->annotations()->noteBoxKeeper(); }
    void typeInto(QWidget *box, const QString &text);

    TestProgramFolder m_folder;
    std::unique_ptr<Application> m_app;
};

void TestNoteBox::init()
{
    m_folder.reset();
    std::vector<TestParagraph> rows = numberedParagraphs(12, 1, 4);
    // This is paragraph 1, the row shown at the start; the other rows are left without a note.
    rows[0].note = QStringLiteral("Light of the world");
    QVERIFY(writeTestBook(book(), rows));
}

void TestNoteBox::cleanup()
{
    if (m_app)
        m_app->mainWindow()->close();
    m_app.reset();
    // Gives back the write permission that one test takes away, so that init() can write the book
    // again. It comes after the close, which in that test still meets a read-only book.
    QFile::setPermissions(book(), QFile::ReadOwner | QFile::WriteOwner);
}

void TestNoteBox::start()
{
    m_app = m_folder.start();
    QVERIFY(m_app);
    m_app->annotations()->noteBoxKeeper()->setWriteDelay(std::chrono::milliseconds(50));
    // A widget has the keyboard focus only in an active window, and the tests move the focus
    // about.
    QVERIFY(QTest::qWaitForWindowActive(m_app->mainWindow()));
}

QPlainTextEdit *TestNoteBox::note() const
{
    return m_app->mainWindow()->findChild<QPlainTextEdit *>(QStringLiteral("txtNote"));
}

void TestNoteBox::typeInto(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

void TestNoteBox::typedNoteReachesTheBookAfterAPause()
{
    start();
    // Keys go in at the cursor, so it is put behind the existing note first.
    note()->moveCursor(QTextCursor::End);
    typeInto(note(), QStringLiteral(" and salt"));
    QTRY_COMPARE(readNote(book(), 1).toString(), QStringLiteral("Light of the world and salt"));
    // Still on the first row, so the write came from the pause and not from a move.
    QCOMPARE(m_app->mainWindow()->dataMain().position(), 0);
    QVERIFY(!m_app->mainWindow()->dataMain().hasPendingNote());
    QVERIFY(m_folder.prompts.messages.isEmpty());
}

void TestNoteBox::emptiedNoteBecomesOneBlank_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("clear and leave the box") << false;
    QTest::newRow("clear and move the mouse over the box") << true;
}

void TestNoteBox::emptiedNoteBecomesOneBlank()
{
    QFETCH(bool, byMouse);
    start();
    // Overrides the 50 ms of start(), so the write seen at the end can only come from the move to
    // the next row.
    m_app->annotations()->noteBoxKeeper()->setWriteDelay(std::chrono::hours(1));
    note()->setFocus();
    note()->selectAll();
    QTest::keyClick(note(), Qt::Key_Delete);
    QCOMPARE(note()->toPlainText(), QString());
    // Either way alone has to bring the blank: the mouse moves while the box keeps the focus, or
    // the focus leaves and the mouse stays still.
    if (byMouse)
        QTest::mouseMove(note()->viewport(), QPoint(10, 10));
    else
        m_app->mainWindow()->findChild<QLineEdit *>(QStringLiteral("txtFind"))->setFocus();
    // The blank is in the box before the row is left, and the move then writes it.
    QCOMPARE(note()->toPlainText(), QStringLiteral(" "));
    m_app->mainWindow()->findChild<QToolButton *>(QStringLiteral("datMainNext"))->click();
    QCOMPARE(m_app->mainWindow()->dataMain().position(), 1);
    QCOMPARE(readNote(book(), 1).toString(), QStringLiteral(" "));
}

void TestNoteBox::blankOfTheRuleOnARowWithoutNoteIsNotWritten()
{
    start();
    m_app->mainWindow()->findChild<QToolButton *>(QStringLiteral("datMainNext"))->click();
    note()->setFocus();
    QCOMPARE(note()->toPlainText(), QString());
    QTest::mouseMove(note()->viewport(), QPoint(20, 15));
    QCOMPARE(note()->toPlainText(), QStringLiteral(" "));
    // The write while typing comes and leaves the row without a note.
    QVERIFY(keeper()->writePending());
    QTRY_VERIFY(!keeper()->writePending());
    // Null tells a row without a note from one where the blank was stored.
    QVERIFY(readNote(book(), 2).isNull());
    m_app->mainWindow()->findChild<QToolButton *>(QStringLiteral("datMainNext"))->click();
    note()->setFocus();
    QTest::mouseMove(note()->viewport(), QPoint(25, 12));
    // Puts the cursor behind the blank: if the blank stayed, the box would read " New".
    note()->moveCursor(QTextCursor::End);
    QTest::keyClicks(note(), QStringLiteral("New")); // the blank gives way to the text
    QCOMPARE(note()->toPlainText(), QStringLiteral("New"));
    m_app->mainWindow()->close();
    // The program is ended here so that the book is read after its last write. cleanup() then
    // finds m_app empty and skips the close.
    m_app.reset();
    QVERIFY(readNote(book(), 2).isNull());
    QCOMPARE(readNote(book(), 3).toString(), QStringLiteral("New"));
    QVERIFY(m_folder.prompts.messages.isEmpty());
}

void TestNoteBox::failedWriteWhileTypingIsToldOnce()
{
    QVERIFY(QFile::setPermissions(book(), QFile::ReadOwner | QFile::ReadGroup));
    start();
    note()->moveCursor(QTextCursor::End);
    for (const char *piece : { "!", "?", "." }) {
        typeInto(note(), QString::fromLatin1(piece));
        QVERIFY(keeper()->writePending());
        // The flag also falls after a write that failed, and the next character sets it again. The
        // loop thus makes three failed writes.
        QTRY_VERIFY(!keeper()->writePending()); // the write was tried
    }
    // Three failures give one message, and the text typed so far stays in the box.
    QCOMPARE(m_folder.prompts.messages.size(), 1);
    QVERIFY(m_folder.prompts.messages[0].text.startsWith(
        QStringLiteral("Your note could not be saved in ")));
    QCOMPARE(note()->toPlainText(), QStringLiteral("Light of the world!?."));
    // Set for the close in cleanup(), which comes while the book still cannot be written.
    m_folder.prompts.answers = { true };
}

QTEST_MAIN(TestNoteBox)
#include "tst_notebox.moc"
