/*
 * Tests searching in the book through the find frame of the real main window. init() writes a
 * small book, starts the program and waits for the window; a test then fills the find box, presses
 * find buttons and reads back the first paragraph on the page, the selection and the messages.
 * Next goes on inside the page from an occurrence selected there and turns to the book when the
 * page has no more. The expected numbers are counted from the strings in Bodies, so a change to
 * one of those changes the rows that rest on it.
 */
#include "application.h"
#include "books/datasource.h"
#include "mainwindow.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// A search that finds nothing tells two messages, this one and then NoMoreParagraphs.
const QString NoMoreText = QStringLiteral("No more text found with your attributes.");
const QString NoMoreParagraphs
    = QStringLiteral("There were no more paragraphs found containing your search text.");
const QString EmptyFindText = QStringLiteral("Please enter some text to first look for.");

// Two paragraphs a page.
const QStringList Bodies = {
    QStringLiteral("Alpha paragraph opens the book."), // 1
    QStringLiteral("The love of God and the love of man."), // 2
    QStringLiteral("Beloved, let us love one another."), // 3
    QStringLiteral("Nothing aXb here but 512."), // 4
    QStringLiteral("love stands first here."), // 5
    QStringLiteral("A word that ends with love."), // 6
    QStringLiteral("Wildcards: 5*2, a?b, #1 and [x] in text."), // 7
    QStringLiteral("Unicode: \u00C4RGER and \u03A3\u039F\u03A6\u039F\u03A3."), // 8
    QStringLiteral("Last love paragraph."), // 9
    QStringLiteral("Closing words."), // 10
};

} // namespace

// The frame "Text to look for" of the real main window, on a small book.
class TestFind : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void findsAndSelects_data();
    void findsAndSelects();
    void missKeepsThePage_data();
    void missKeepsThePage();
    void blankFindTextIsRefused_data();
    void blankFindTextIsRefused();
    void enterInTheFindBoxPressesNext();
    void everyKeyInTheFindBoxDropsTheHighlight();
    void findInQueryModeSearchesTheResultOnly();
    void laterPagesSelectTheFindText();

private:
    MainWindow *main() const { return m_app->mainWindow(); }
    QLineEdit *findBox() const { return main()->findChild<QLineEdit *>(QStringLiteral("txtFind")); }
    QPlainTextEdit *page() const
    {
        return main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    }
    // The place of the letter in NPFL is the number of the button: N is 0, P 1, F 2 and L 3.
    // Another letter gives -1, so only these four may be passed.
    void press(QChar button) const
    {
        const int index = QStringLiteral("NPFL").indexOf(button);
        main()->findChild<QPushButton *>(QStringLiteral("cmdFind(%1)").arg(index))->click();
    }
    void chooseWholeWord(bool wholeWord) const
    {
        main()
            ->findChild<QRadioButton *>(QStringLiteral("optFind(%1)").arg(wholeWord ? 0 : 1))
            ->setChecked(true);
    }
    QString firstParagraph() const { return page()->toPlainText().section(u'\n', 0, 0); }
    int selectionStart() const { return page()->textCursor().selectionStart(); }
    QString selected() const { return page()->textCursor().selectedText(); }

    TestProgramFolder m_folder;
    ScriptedPrompts &m_prompts = m_folder.prompts;
    // Declared last, so it is destroyed first, while the folder and the prompts it uses still
    // exist.
    std::unique_ptr<Application> m_app;
};

void TestFind::init()
{
    std::vector<TestParagraph> rows;
    for (int i = 0; i < Bodies.size(); ++i)
        rows.push_back({ 1 + i / 2, QString(), Bodies[i], QString() });
    TestBookSettings settings;
    settings.name = QStringLiteral("Finds");
    // Two paragraphs on a page let a test tell a step within the page from one that turns it.
    settings.sectionsToShow = 2;
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95finds.mdb")), rows, settings));
    m_app = m_folder.start();
    QVERIFY(m_app);
    // Focus follows only in the active window.
    main()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main()));
    QCOMPARE(firstParagraph(), Bodies[0]);
    const auto *anyPart = main()->findChild<QRadioButton *>(QStringLiteral("optFind(1)"));
    QVERIFY(anyPart->isChecked());
    QCOMPARE(anyPart->text(), QStringLiteral("Any Part"));
}

void TestFind::cleanup()
{
    // The program has to go before the folder is cleared, since it works on the books, store and
    // prompts in there.
    m_app.reset();
    m_folder.reset();
}

void TestFind::findsAndSelects_data()
{
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("presses"); // N Next, P Previous, F First, L Last
    QTest::addColumn<int>("firstRow"); // 1-based paragraph that begins the page
    QTest::addColumn<int>("start"); // selection start in the page text, -1: none
    QTest::addColumn<QString>("box"); // what the find box shows afterwards

    const QString love = QStringLiteral("love");
    QTest::newRow("next from the book") << false << love << "N" << 2 << 4 << love;
    QTest::newRow("next again, in the page") << false << love << "NN" << 2 << 24 << love;
    // Paragraph 2 is 36 characters long and two line ends follow, so "Beloved" starts at 38. The
    // word inside it is at 38 + 2 = 40, and the one after "let us" at 38 + 16 = 54.
    QTest::newRow("in the page, second paragraph, any part finds beloved")
        << false << love << "NNN" << 2 << 40 << love;
    QTest::newRow("in the page, last occurrence") << false << love << "NNNN" << 2 << 54 << love;
    // The page showed paragraphs 2 and 3. The search goes on after 2, not after 3, so paragraph 3
    // comes to the top and its first occurrence is found anew.
    QTest::newRow("page exhausted: the next paragraph after the first begins the page")
        << false << love << "NNNNN" << 3 << 2 << love;
    QTest::newRow("occurrence at the first character is not selected")
        << false << love << "NNNNNNN" << 5 << -1 << love;
    // Paragraph 6 is already on the page, but after an occurrence that was not selected the search
    // goes to the book and brings it to the top, where the word is at 22 instead of 47.
    QTest::newRow("after it, next searches the book")
        << false << love << "NNNNNNNN" << 6 << 22 << love;
    QTest::newRow("first") << false << QStringLiteral("  love ") << "LF" << 2 << 4 << love;
    QTest::newRow("last") << false << love << "L" << 9 << 5 << love;
    QTest::newRow("previous") << false << love << "LP" << 6 << 22 << love;
    // Whole word puts one blank on either side, so the match starts at the blank, 3 rather than 4.
    // A word at the start of a paragraph or before a full stop lacks one of the blanks and is not
    // found.
    QTest::newRow("whole word first") << true << love << "F" << 2 << 3 << QStringLiteral(" love ");
    QTest::newRow("whole word, two in a paragraph, then the book")
        << true << love << "FNNN" << 3 << 15 << QStringLiteral(" love ");
    QTest::newRow("whole word skips beloved, first and last words")
        << true << love << "FNNNN" << 9 << 4 << QStringLiteral(" love ");
    QTest::newRow("whole word last")
        << true << QStringLiteral(" love") << "L" << 9 << 4 << QStringLiteral(" love ");
    QTest::newRow("letter case, accented")
        << false << QStringLiteral("\u00E4rger") << "F" << 8 << 9 << QStringLiteral("\u00E4rger");
    // The typed word ends in the final form of sigma and the book has the capital, so both must be
    // folded to one form to match.
    QTest::newRow("letter case, Greek final sigma")
        << false << QStringLiteral("\u03C3\u03BF\u03C6\u03BF\u03C2") << "F" << 8 << 19
        << QStringLiteral("\u03C3\u03BF\u03C6\u03BF\u03C2");
    QTest::newRow("upper case finds lower")
        << false << QStringLiteral("BELOVED") << "F" << 3 << -1 << QStringLiteral("BELOVED");
    // Read as wildcards, these four would already stop at paragraph 4: 512 fits 5*2, aXb fits a?b,
    // 51 fits #1 with # for a digit, and the X fits [x].
    QTest::newRow("asterisk literally")
        << false << QStringLiteral("5*2") << "F" << 7 << 11 << QStringLiteral("5*2");
    QTest::newRow("question mark literally")
        << false << QStringLiteral("a?b") << "F" << 7 << 16 << QStringLiteral("a?b");
    QTest::newRow("hash literally")
        << false << QStringLiteral("#1") << "F" << 7 << 21 << QStringLiteral("#1");
    QTest::newRow("bracket literally")
        << false << QStringLiteral("[x]") << "F" << 7 << 28 << QStringLiteral("[x]");
}

void TestFind::findsAndSelects()
{
    QFETCH(bool, wholeWord);
    QFETCH(QString, typed);
    QFETCH(QString, presses);
    QFETCH(int, firstRow);
    QFETCH(int, start);
    QFETCH(QString, box);

    chooseWholeWord(wholeWord);
    findBox()->setText(typed);
    for (QChar button : presses)
        press(button);
    QCOMPARE(m_prompts.texts(), QStringList());
    QCOMPARE(findBox()->text(), box);
    QCOMPARE(firstParagraph(), Bodies[firstRow - 1]);
    QCOMPARE(main()->dataMain().position(), firstRow - 1);
    if (start < 0) {
        QCOMPARE(selected(), QString());
        QCOMPARE(selectionStart(), 0);
    } else {
        QCOMPARE(selectionStart(), start);
        // The selection has the letter case of the book, the box that of the typed text, so both
        // are folded first.
        QCOMPARE(selected().toCaseFolded(), box.toCaseFolded());
        QVERIFY(page()->hasFocus());
    }
}

void TestFind::missKeepsThePage_data()
{
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<int>("firstRow");

    QTest::newRow("any part, nowhere") << false << QStringLiteral("zebra") << "N" << 1;
    QTest::newRow("whole word, only at a sentence end")
        << true << QStringLiteral("another") << "F" << 1;
    QTest::newRow("next after the last") << true << QStringLiteral("love") << "LN" << 9;
    QTest::newRow("previous before the first") << false << QStringLiteral("love") << "FP" << 2;
    QTest::newRow("a pattern is not a pattern") << false << QStringLiteral("5?2") << "F" << 1;
}

void TestFind::missKeepsThePage()
{
    QFETCH(bool, wholeWord);
    QFETCH(QString, typed);
    QFETCH(QString, presses);
    QFETCH(int, firstRow);

    chooseWholeWord(wholeWord);
    findBox()->setText(typed);
    for (QChar button : presses)
        press(button);
    QCOMPARE(m_prompts.texts(), (QStringList { NoMoreText, NoMoreParagraphs }));
    QCOMPARE(m_prompts.messages[1].icon, MessageIcon::Information);
    QCOMPARE(firstParagraph(), Bodies[firstRow - 1]);
    QCOMPARE(main()->dataMain().position(), firstRow - 1);
}

void TestFind::blankFindTextIsRefused_data()
{
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << false << QString();
    QTest::newRow("blanks") << false << QStringLiteral("   ");
    // With the blanks added for whole word the text would no longer be empty, so what counts is
    // what is left after trimming.
    QTest::newRow("blanks, whole word") << true << QStringLiteral("   ");
}

void TestFind::blankFindTextIsRefused()
{
    QFETCH(bool, wholeWord);
    QFETCH(QString, typed);
    chooseWholeWord(wholeWord);
    findBox()->setText(typed);
    press(u'F');
    QCOMPARE(m_prompts.texts(), QStringList { EmptyFindText });
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Information);
    QCOMPARE(firstParagraph(), Bodies[0]);
}

void TestFind::enterInTheFindBoxPressesNext()
{
    findBox()->setFocus();
    QTest::keyClicks(findBox(), QStringLiteral("love"));
    QTest::keyClick(findBox(), Qt::Key_Return);
    QCOMPARE(firstParagraph(), Bodies[1]);
    // The key itself drops the highlight: the caret stays at the occurrence,
    // and the next "&Next" goes on from there.
    QCOMPARE(selectionStart(), 4);
    QCOMPARE(selected(), QString());
    // Key_Enter is the key on the number pad; it has to press Next just as Key_Return does.
    QTest::keyClick(findBox(), Qt::Key_Enter);
    QCOMPARE(selectionStart(), 24);
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestFind::everyKeyInTheFindBoxDropsTheHighlight()
{
    findBox()->setText(QStringLiteral("love"));
    press(u'N');
    QCOMPARE(selected(), QStringLiteral("love"));
    // End changes no text, which shows that the key itself, not an edit, clears the selection.
    QTest::keyClick(findBox(), Qt::Key_End);
    QCOMPARE(selected(), QString());
    QCOMPARE(selectionStart(), 4);
    press(u'N');
    QCOMPARE(selectionStart(), 24);
}

void TestFind::findInQueryModeSearchesTheResultOnly()
{
    DataSource &source = main()->dataMain();
    // The result holds paragraphs 2, 3, 5, 6 and 9. Of the two with the word "paragraph", 1 and 9,
    // only 9 is in it, so First and Last end at the same place.
    source.setRecordSource(Criterion::like(TextField::Body, QStringLiteral("*love*"), nullptr));
    QVERIFY(source.refresh());
    QVERIFY(main()->QueryMode());
    findBox()->setText(QStringLiteral("paragraph"));
    press(u'F');
    QCOMPARE(firstParagraph(), Bodies[8]); // "Alpha paragraph" is not in the result
    QCOMPARE(selectionStart(), 10);
    press(u'L');
    QCOMPARE(firstParagraph(), Bodies[8]);
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestFind::laterPagesSelectTheFindText()
{
    findBox()->setText(QStringLiteral("love"));
    press(u'F');
    // No find button is pressed for this step: a move through the data source alone has to select
    // the text on the new page, in "Beloved" at 2.
    main()->dataMain().moveNext(); // a record button
    QCOMPARE(firstParagraph(), Bodies[2]);
    QCOMPARE(selectionStart(), 2);
    QCOMPARE(selected(), QStringLiteral("love"));
}

QTEST_MAIN(TestFind)
#include "tst_find.moc"
