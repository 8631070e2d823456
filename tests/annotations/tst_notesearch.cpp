/*
 * Runs note searches in the whole program and checks where the reader ends up: the current
 * paragraph, the text selected in the note box and the messages shown. init() writes the book and
 * starts the program, so a test begins on paragraph 1. open() triggers the menu command and
 * fetches the search window; cmdNoteSearchClick() then takes a button number: 0 first, 1 close, 2
 * next, 3 previous. Messages are read from m_folder.prompts, which init() resets along with the
 * folder.
 */
#include "annotations.h"
#include "application.h"
#include "books/datasource.h"
#include "dialogcontrols.h"
#include "mainwindow.h"
#include "notesearchwindow.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// The note search window in the whole program, on a book of twelve
// paragraphs with notes on five of them.
class TestNoteSearch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAtTheTopRightWithTheNotePaneOn();
    void findsAndSelects_data();
    void findsAndSelects();
    void emptySearchTextIsRefused();
    void unclosedListEndsTheSearchWithItsReason();
    void queryModeSearchesOnlyTheResult();
    void enterFindsFirstAndEscCloses();
    void everyCaptionFitsItsControl();

private:
    QString book() const { return m_folder.bookPath(QStringLiteral("95notes.mdb")); }
    MainWindow *main() const { return m_app->mainWindow(); }
    NoteSearchWindow *open();
    void goToId(int id);
    // Needs a current record that has an id; both are used without a check.
    int currentId() const { return *main()->dataMain().current()->id; }

    TestProgramFolder m_folder;
    std::unique_ptr<Application> m_app;
};

void TestNoteSearch::init()
{
    m_folder.reset();
    std::vector<TestParagraph> rows = numberedParagraphs(12, 1, 4);
    // Row index n is paragraph n + 1, so the notes lie on ids 1, 3, 5, 7 and 9. "light" is in four
    // of them, 5 being the exception.
    rows[0].note = QStringLiteral("Light of the world");
    rows[2].note = QStringLiteral("the light shines");
    rows[4].note = QStringLiteral("Gideon's band");
    rows[6].note = QStringLiteral("chapter 5 of light");
    rows[8].note = QStringLiteral("light again");
    QVERIFY(writeTestBook(book(), rows));
    // The book must be complete by now, since the program opens it as it starts.
    m_app = m_folder.start();
    QVERIFY(m_app);
}

void TestNoteSearch::cleanup()
{
    main()->close();
    m_app.reset();
}

NoteSearchWindow *TestNoteSearch::open()
{
    main()->menu().findNote->trigger();
    // Null when no such window is there, for instance after it has closed.
    return main()->findChild<NoteSearchWindow *>(QStringLiteral("frmNoteSearch"));
}

void TestNoteSearch::goToId(int id)
{
    // Searches from the first record, so the page shown before does not matter.
    main()->dataMain().find(DataSource::Find::First, Criterion::idEquals(id));
    QCOMPARE(currentId(), id);
}

void TestNoteSearch::opensAtTheTopRightWithTheNotePaneOn()
{
    // Switches the note pane off, so that the check after open() shows the search window switching
    // it on again.
    main()->menu().noteWindow->trigger();
    QVERIFY(!main()->menu().noteWindow->isChecked());
    QCOMPARE(main()->menu().findNote->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    NoteSearchWindow *window = open();
    QVERIFY(window);
    QVERIFY(main()->menu().noteWindow->isChecked());
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Search Notes"));
    QVERIFY(!window->isModal());
    const QRect screen = main()->screen()->geometry();
    // QRect::right() is the last column inside the rectangle, hence the + 1. On a screen 800 wide
    // from 0 it is 799, and the window has to end at 800.
    QCOMPARE(window->x() + window->width(), screen.right() + 1);
    QCOMPARE(window->y(), screen.top());
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("txtNoteSearch"))->accessibleName(),
        QStringLiteral("Find what:"));
    QStringList captions;
    for (int i = 0; i < 4; ++i)
        captions
            << window->findChild<QPushButton *>(QStringLiteral("cmdNoteSearch(%1)").arg(i))->text();
    // The order fixes which number stands for which button, and the other tests pass these numbers
    // on. An & marks the letter used as access key.
    QCOMPARE(captions, QStringList({ "Find &First", "&Close", "Find &Next", "Find &Previous" }));
    // Enter in the text box presses the default button, which enterFindsFirstAndEscCloses() relies
    // on.
    QVERIFY(window->findChild<QPushButton *>(QStringLiteral("cmdNoteSearch(0)"))->isDefault());
}

void TestNoteSearch::findsAndSelects_data()
{
    QTest::addColumn<int>("startId");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("foundId");
    // Position of the match in the note, counted from 0; -1 marks a row where nothing is found.
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    // Starting from 6, "first" still goes back to paragraph 1, and the match ignores case: "light"
    // finds "Light" at position 0.
    QTest::newRow("first, lower case finds the capitalised note at its first character")
        << 6 << 0 << "light" << 1 << 0 << none;
    // In "the light shines" the match comes after "the" and a blank, so it starts at 4.
    QTest::newRow("next, exact text selected") << 1 << 2 << "light" << 3 << 4 << none;
    QTest::newRow("previous") << 7 << 3 << "light" << 3 << 4 << none;
    QTest::newRow("an apostrophe") << 1 << 0 << "Gideon's" << 5 << 0 << none;
    // The # stands for one digit and matches the 5 in "chapter 5 of light".
    QTest::newRow("a pattern character") << 1 << 0 << "chapter # of" << 7 << 0 << none;
    // The leading blank is part of the search. "Gideon's" fills positions 0 to 7, so " band"
    // starts at 8; a trimmed text would start at 9.
    QTest::newRow("blanks are kept") << 1 << 0 << " band" << 5 << 8 << none;
    // Paragraph 9 has the last note, so the reader stays there and gets both messages.
    QTest::newRow("a miss at the last note")
        << 9 << 2 << "light" << 9 << -1
        << QStringList({ "No more text found with your attributes.",
               "No more notes contain the text: \n\nlight" });
}

void TestNoteSearch::findsAndSelects()
{
    QFETCH(int, startId);
    QFETCH(int, button);
    QFETCH(QString, text);
    QFETCH(int, foundId);
    QFETCH(int, selectionStart);
    QFETCH(QStringList, messages);

    goToId(startId);
    NoteSearchWindow *window = open();
    window->findChild<QLineEdit *>(QStringLiteral("txtNoteSearch"))->setText(text);
    // Kept for the miss, where the page must look the same afterwards.
    const QString pageBefore
        = main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"))->toPlainText();
    window->cmdNoteSearchClick(button);

    // Compared before the position, so an unexpected message is what a failure reports first.
    QCOMPARE(m_folder.prompts.texts(), messages);
    QCOMPARE(currentId(), foundId);
    auto *note = main()->findChild<QPlainTextEdit *>(QStringLiteral("txtNote"));
    auto *page = main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    QVERIFY(page->toPlainText().startsWith(QStringLiteral("Paragraph %1").arg(foundId)));
    if (selectionStart < 0) {
        QCOMPARE(page->toPlainText(), pageBefore);
        return;
    }
    QCOMPARE(note->textCursor().selectionStart(), selectionStart);
    // The selection is as long as the search text. This holds for the pattern row too, because #
    // matches exactly one character: 12 typed, 12 selected.
    QCOMPARE(note->textCursor().selectionEnd(), selectionStart + text.size());
    QCOMPARE(m_folder.prompts.messages.size(), 0);
}

void TestNoteSearch::emptySearchTextIsRefused()
{
    NoteSearchWindow *window = open();
    window->cmdNoteSearchClick(2);
    QCOMPARE(m_folder.prompts.texts(), QStringList { "Please enter text to search for." });
    QCOMPARE(m_folder.prompts.messages[0].icon, MessageIcon::Information);
    // The refusal leaves the reader on the first paragraph, and the window stays open for another
    // try.
    QCOMPARE(currentId(), 1);
    QVERIFY(window->isVisible());
}

void TestNoteSearch::unclosedListEndsTheSearchWithItsReason()
{
    QPointer<NoteSearchWindow> window = open();
    // The [ opens a list of characters that is never closed, so the text is not a valid pattern.
    window->findChild<QLineEdit *>(QStringLiteral("txtNoteSearch"))->setText(QStringLiteral("a[b"));
    window->cmdNoteSearchClick(0);
    QCOMPARE(m_folder.prompts.messages.size(), 1);
    QVERIFY(
        m_folder.prompts.messages[0].text.startsWith(QStringLiteral("Error in Note Search: \n\n")));
    // The fixed opening is 24 characters long with its two line ends; anything beyond it is the
    // reason.
    QVERIFY(m_folder.prompts.messages[0].text.size() > 24);
    QCOMPARE(m_folder.prompts.messages[0].icon, MessageIcon::None);
    // Unlike an empty text, this error closes the window. The QPointer turns null once it is
    // deleted.
    QTRY_VERIFY(!window);
}

void TestNoteSearch::queryModeSearchesOnlyTheResult()
{
    DataSource &data = main()->dataMain();
    QString error;
    data.setRecordSource(Criterion::like(TextField::Body, QStringLiteral("Paragraph 1*"), &error));
    QVERIFY(data.refresh()); // paragraphs 1, 10, 11, 12: only the first has a "light" note
    QVERIFY(main()->QueryMode());
    NoteSearchWindow *window = open();
    window->findChild<QLineEdit *>(QStringLiteral("txtNoteSearch"))
        ->setText(QStringLiteral("light"));
    window->cmdNoteSearchClick(0);
    QCOMPARE(currentId(), 1);
    // In the whole book the next "light" after 1 would be on 3. That paragraph is outside the
    // result, so the reader stays on 1.
    window->cmdNoteSearchClick(2);
    QCOMPARE(currentId(), 1);
    // The first search found its text without a message; the two come from the miss, as in the
    // last row of findsAndSelects_data().
    QCOMPARE(m_folder.prompts.messages.size(), 2);
}

void TestNoteSearch::enterFindsFirstAndEscCloses()
{
    // From paragraph 4 the three searches differ: "next" would lead to 7 and "previous" to 3, so
    // arriving on 1 shows that Enter ran "first".
    goToId(4);
    QPointer<NoteSearchWindow> window = open();
    auto *box = window->findChild<QLineEdit *>(QStringLiteral("txtNoteSearch"));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("light"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(currentId(), 1);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!window);
}

// The test defined below still runs, since it is found through its slot in the class.
QTEST_MAIN(TestNoteSearch)

void TestNoteSearch::everyCaptionFitsItsControl()
{
    NoteSearchWindow *window = open();
    QVERIFY(window);
    QList<QWidget *> captioned { window->findChild<QLabel *>(QStringLiteral("lblNoteSearch")) };
    for (QPushButton *button : window->findChildren<QPushButton *>())
        captioned << button;
    // The label and the four buttons. The count keeps the loop from passing just because a button
    // was not found.
    QCOMPARE(captioned.size(), 5);
    for (QWidget *control : captioned)
        QVERIFY2(captionWidth(*control) <= control->width(),
            qPrintable(control->objectName()
                + QStringLiteral(" needs %1 pixels, has %2")
                      .arg(captionWidth(*control))
                      .arg(control->width())));
}
#include "tst_notesearch.moc"
