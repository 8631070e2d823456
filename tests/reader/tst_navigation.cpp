/*
 * Runs the application's main window on a small book written for the test and checks how
 * navigation moves through it. Tests work the scroll bar, record buttons, section list and page
 * keys, found by object name, or call the window directly, then compare what follows: page text,
 * title, scroll bar value, record position and recorded messages. The book is written before the
 * application starts, because books are read at start-up, and the application is dropped before
 * its folder is reset. Tests that need another book add it to the same folder and start the
 * application again.
 */
#include "application.h"
#include "mainwindow.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Moving through a book whose printed pages 3 to 7 and 9 to 29 have no
// paragraph of their own: pages 1, 2, 8 and 30 do.
class TestNavigation : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function and each data row, and cleanup() after it, so
    // no test sees a position or query left by another.
    void init();
    void cleanup();

    // A slot ending in _data supplies the rows for the slot of the same name without that ending;
    // the two names must be changed together.
    void pageSearchFindsTheNextPageWithAParagraph_data();
    void pageSearchFindsTheNextPageWithAParagraph();
    void recordButtonsMoveByParagraphAndStopAtTheEnds();
    void sectionWithAnApostropheIsFound();
    void toolsRefuseInQueryMode();
    void onePressOnTheScrollBarInQueryModeGivesOneMessage_data();
    void onePressOnTheScrollBarInQueryModeGivesOneMessage();
    void recordButtonsWorkWithinAQueryResult();
    void emptyQueryResultBringsTheWholeBookBack();
    void scrollDragShowsTheFloatingPageLabel();
    void bookWithAnotherStartingPageOpensThere();
    void floatingLabelHidesWhenADragEndsWhereItBegan();
    void scrollBarKeysGoTheWayTheArrowsShow_data();
    void scrollBarKeysGoTheWayTheArrowsShow();
    void pageKeysInThePageTextTurnThePage_data();
    void pageKeysInThePageTextTurnThePage();
    void pageKeysScrollALongPageFirst();
    void pageKeysPageThroughAQueryResult();
    void pageTextTakesNoTypingButKeepsItsCaret();
    void pageDownAfterACutPageGoesOnFromTheFirstParagraphNotShown();

private:
    // Asks m_app each time instead of keeping a pointer, so the helpers below still reach the
    // right window after a test has started the application again.
    MainWindow *main() const { return m_app->mainWindow(); }
    QString pageText() const
    {
        // The object name must match the one set in the window, since findChild() gives null for
        // an unknown name. The same holds for the other lookups.
        return main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"))->toPlainText();
    }
    QScrollBar *scrollBar() const
    {
        return main()->findChild<QScrollBar *>(QStringLiteral("hsbMain"));
    }
    QComboBox *sections() const
    {
        return main()->findChild<QComboBox *>(QStringLiteral("cmbGoto"));
    }
    void click(const char *button) const
    {
        main()->findChild<QToolButton *>(QLatin1String(button))->click();
    }

    // Must stay the first member: m_prompts refers into it, and members are destroyed in reverse
    // order, so m_app goes before the folder.
    TestProgramFolder m_folder;
    ScriptedPrompts &m_prompts = m_folder.prompts;
    std::unique_ptr<Application> m_app;
};

void TestNavigation::init()
{
    // Each row gives page, section label and text, with a fourth field left empty here. Positions
    // count from 0, so "one" is 0 and "seven light" is 6; many tests below depend on this order.
    const std::vector<TestParagraph> rows = {
        { 1, QStringLiteral("I"), QStringLiteral("one"), QString() },
        { 1, QString(), QStringLiteral("two"), QString() },
        { 2, QStringLiteral("Gideon's Band"), QStringLiteral("three"), QString() },
        { 2, QString(), QStringLiteral("four"), QString() },
        { 8, QStringLiteral("  III  "), QStringLiteral("five light"), QString() },
        { 8, QString(), QStringLiteral("six"), QString() },
        { 30, QString(), QStringLiteral("seven light"), QString() },
    };
    TestBookSettings settings;
    settings.name = QStringLiteral("Gaps");
    settings.pages = 40;
    // Two paragraphs are shown at a time, starting from the current one. Position 0 therefore
    // shows "one" and "two", and position 6 shows "seven light" alone.
    settings.sectionsToShow = 2;
    // If a check in init() fails, Qt Test skips the test function that was to follow.
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95gaps.mdb")), rows, settings));
    m_app = m_folder.start();
    QVERIFY(m_app);
    QCOMPARE(pageText(), QStringLiteral("one\n\ntwo\n\n"));
}

void TestNavigation::cleanup()
{
    // The application goes first, so that it is no longer running on the folder when that is
    // reset. Resetting an empty m_app is harmless, as after an init() that failed early.
    m_app.reset();
    m_folder.reset();
}

void TestNavigation::pageSearchFindsTheNextPageWithAParagraph_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("shown");

    // The pages the search tries are tst_pagenavigation's table; here, the
    // scroll bar's page search shown in the window.
    QTest::newRow("one page further") << 7 << QStringLiteral("five light\n\nsix\n\n");
}

void TestNavigation::pageSearchFindsTheNextPageWithAParagraph()
{
    QFETCH(int, page);
    QFETCH(QString, shown);
    // The bar stands at 1 after init(), so this is a real change and the bar emits valueChanged;
    // setting the value it already had would start no search. Page 7 has no paragraph, so the page
    // shown is 8.
    scrollBar()->setValue(page);
    QCOMPARE(pageText(), shown);
    QVERIFY(m_prompts.messages.isEmpty());
    QVERIFY(!main()->navigation().PageSearchSilent);
    // The scroll bar stands at the page shown (the first, where nothing moved).
    QCOMPARE(scrollBar()->value(), main()->dataMain().current()->page.value_or(-1));
}

void TestNavigation::recordButtonsMoveByParagraphAndStopAtTheEnds()
{
    // The step is one paragraph, not one page: position 0 becomes 1, and "two" moves to the top.
    click("datMainNext");
    QCOMPARE(pageText(), QStringLiteral("two\n\nthree\n\n"));
    click("datMainLast");
    QCOMPARE(pageText(), QStringLiteral("seven light\n\n"));
    click("datMainNext");
    QCOMPARE(pageText(), QStringLiteral("seven light\n\n"));
    QCOMPARE(main()->windowTitle(), QStringLiteral("The Orvalis: Gaps  p.30"));
    click("datMainFirst");
    click("datMainPrevious");
    QCOMPARE(pageText(), QStringLiteral("one\n\ntwo\n\n"));
    QCOMPARE(main()->dataMain().position(), 0);
    QCOMPARE(scrollBar()->value(), 1); // the scroll bar stands at the page shown
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestNavigation::sectionWithAnApostropheIsFound()
{
    // One entry for each labelled paragraph, in book order: "I", "Gideon's Band" and "  III  ".
    // Rows with an empty label add none.
    QCOMPARE(sections()->count(), 3);
    QCOMPARE(sections()->itemText(1), QStringLiteral("Gideon's Band"));
    // The signal is emitted by hand because a combo box sends activated only when the user chooses
    // an entry, not when code sets the index.
    emit sections()->activated(1);
    QCOMPARE(pageText(), QStringLiteral("three\n\nfour\n\n"));
    QCOMPARE(main()->windowTitle(),
        QStringLiteral("The Orvalis: Gaps - Section: Gideon's Band  pp.2-8"));
    // A label is looked up trimmed, so one stored with blanks is not found.
    emit sections()->activated(2);
    QCOMPARE(m_prompts.texts(),
        QStringList { QStringLiteral("No more text found with your attributes.") });
    // A failed lookup leaves the page as it was.
    QCOMPARE(pageText(), QStringLiteral("three\n\nfour\n\n"));
}

void TestNavigation::toolsRefuseInQueryMode()
{
    QString error;
    // Two bodies contain "light", on pages 8 and 30, so the result has two records and both fit on
    // one page. The new source is set first and then brought in by refresh().
    main()->dataMain().setRecordSource(
        Criterion::like(TextField::Body, QStringLiteral("*light*"), &error));
    QVERIFY(main()->dataMain().refresh());
    QVERIFY(main()->QueryMode());
    QCOMPARE(pageText(), QStringLiteral("five light\n\nseven light\n\n"));
    // The title shows the label with its stored blanks: two before and two after "III", on top of
    // the title's own spacing.
    QCOMPARE(main()->windowTitle(), QStringLiteral("The Orvalis: Gaps - Section:   III    p.8"));

    // Page 30 is in the result, yet the move is refused. Setting the bar back to 8 must not count
    // as a second move, hence exactly one message.
    scrollBar()->setValue(30);
    QCOMPARE(m_prompts.messages.size(), 1);
    QCOMPARE(m_prompts.messages[0].text,
        QStringLiteral("Please press the UnQuery button to return all the "
                       "paragraphs back before using this tool."));
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Information);
    QCOMPARE(scrollBar()->value(), 8); // back at the page shown

    emit sections()->activated(0);
    QCOMPARE(m_prompts.messages.size(), 2);
    QCOMPARE(m_prompts.messages[1].text,
        QStringLiteral("You can't use this tool in a query. Press the UnQuery button if need be."));
    QCOMPARE(m_prompts.messages[1].icon, MessageIcon::Exclamation);
    QCOMPARE(pageText(), QStringLiteral("five light\n\nseven light\n\n"));

    // The go-to-page dialog still moves, within the result.
    main()->goToPage(25);
    // Page 25 has no paragraph in the result, so the search goes on to page 30.
    QCOMPARE(pageText(), QStringLiteral("seven light\n\n"));
}

void TestNavigation::onePressOnTheScrollBarInQueryModeGivesOneMessage_data()
{
    QTest::addColumn<bool>("onTheArrow"); // else in the track
    QTest::newRow("the right arrow") << true;
    QTest::newRow("the track") << false;
}

void TestNavigation::onePressOnTheScrollBarInQueryModeGivesOneMessage()
{
    QFETCH(bool, onTheArrow);
    QString error;
    main()->dataMain().setRecordSource(
        Criterion::like(TextField::Body, QStringLiteral("*light*"), &error));
    QVERIFY(main()->dataMain().refresh());
    // The presses below are aimed by the bar's width and height, so the window must be on screen
    // and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(main()));
    QScrollBar *bar = scrollBar();
    const int before = bar->value();
    const QString shown = pageText();
    // The message stays open longer than the slider waits before it repeats.
    m_prompts.whileMessageOpen = [] { QTest::qWait(800); };

    // Three pixels from the right edge falls on the arrow; three quarters along falls in the
    // track, right of the handle at page 8. A bar 400 wide is pressed at x 397 or 300.
    const QPoint at(onTheArrow ? bar->width() - 3 : bar->width() * 3 / 4, bar->height() / 2);
    // The release is sent only once mousePress() has returned, so a message opened during the
    // press waits its 800 ms with the button still down. A repeated step would then show up as a
    // second text in the list.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(m_prompts.texts(),
        QStringList { QStringLiteral("Please press the UnQuery button to return all the "
                                     "paragraphs back before using this tool.") });
    QCOMPARE(bar->value(), before);
    QCOMPARE(pageText(), shown);
    QVERIFY(!main()->navigation().PageSearchSilent);
}

void TestNavigation::recordButtonsWorkWithinAQueryResult()
{
    // Keeps the rows that have a label: "one", "three" and "five light". Next goes from the first
    // to the second of these, passing over "two".
    main()->dataMain().setRecordSource(Criterion::romanNotEmpty());
    QVERIFY(main()->dataMain().refresh());
    click("datMainNext");
    QCOMPARE(pageText(), QStringLiteral("three\n\nfive light\n\n"));
}

void TestNavigation::emptyQueryResultBringsTheWholeBookBack()
{
    // Moves off the first paragraph, so that finding "one" on top at the end shows that the book
    // was reopened from its start.
    click("datMainNext");
    QString error;
    main()->dataMain().setRecordSource(
        Criterion::like(TextField::Body, QStringLiteral("*darkness*"), &error));
    // refresh() returns true even though nothing matches; the message and the return to tblMain
    // happen within it.
    QVERIFY(main()->dataMain().refresh());
    QCOMPARE(m_prompts.messages.size(), 1);
    QCOMPARE(m_prompts.messages[0].text,
        QStringLiteral(
            "There were no paragraphs with the text you chose. Try other text, or less text."));
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Information);
    QVERIFY(!main()->QueryMode());
    QCOMPARE(main()->dataMain().recordSourceText(), QStringLiteral("tblMain"));
    QCOMPARE(pageText(), QStringLiteral("one\n\ntwo\n\n"));
}

void TestNavigation::scrollDragShowsTheFloatingPageLabel()
{
    auto *label = main()->findChild<QPushButton *>(QStringLiteral("cmdLocate"));
    QVERIFY(!label->isVisible());
    // Emitting sliderMoved by hand imitates a drag without changing the bar's value, which stays
    // at 1 until setValue(30) below.
    emit scrollBar()->sliderMoved(10);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Page  10"));
    const int left = label->x();
    emit scrollBar()->sliderMoved(37);
    QCOMPARE(label->text(), QStringLiteral("Page  37"));
    // The label follows the handle, so page 37 puts it farther right than page 10.
    QVERIFY(label->x() > left);
    scrollBar()->setValue(30); // the end of the drag
    QVERIFY(!label->isVisible());
    QCOMPARE(pageText(), QStringLiteral("seven light\n\n"));
}

void TestNavigation::bookWithAnotherStartingPageOpensThere()
{
    // A second book whose pages begin at 8: binding it searches that page.
    std::vector<TestParagraph> rows = numberedParagraphs(12, 2);
    // Twelve paragraphs at two a page fill pages 1 to 6, which become 8 to 13. The starting page 9
    // then opens at paragraph 3, past the two on page 8.
    for (TestParagraph &row : rows)
        row.page = row.page.toInt() + 7;
    TestBookSettings settings;
    settings.name = QStringLiteral("Later");
    settings.startingPage = 9;
    settings.sectionsToShow = 1;
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95later.mdb")), rows, settings));
    // The old application is destroyed only when the new one is assigned, so any widget pointer
    // taken before this line is no longer valid after it.
    m_app = m_folder.start(); // the library is read at start-up
    QVERIFY(m_app);
    QCOMPARE(main()->menu().books.size(), 2);
    main()->menu().books[1]->trigger();
    QCOMPARE(scrollBar()->minimum(), 9);
    QCOMPARE(scrollBar()->maximum(), 13);
    QCOMPARE(scrollBar()->value(), 9);
    QCOMPARE(pageText(), QStringLiteral("Paragraph 3\n\n"));
    QCOMPARE(main()->windowTitle(), QStringLiteral("The Orvalis: Later  p.9"));
}

void TestNavigation::floatingLabelHidesWhenADragEndsWhereItBegan()
{
    auto *label = main()->findChild<QPushButton *>(QStringLiteral("cmdLocate"));
    emit scrollBar()->sliderMoved(10);
    // Page 1 is where the bar has stood all along, so no change of value can hide the label; only
    // the release can.
    emit scrollBar()->sliderMoved(1);
    QVERIFY(label->isVisible());
    emit scrollBar()->sliderReleased(); // back where it began: no Change
    QVERIFY(!label->isVisible());
    QCOMPARE(pageText(), QStringLiteral("one\n\ntwo\n\n"));
}

void TestNavigation::scrollBarKeysGoTheWayTheArrowsShow_data()
{
    // The values are the bar's first stop from 10: arrow keys step by 1, page keys by 5.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");
    QTest::newRow("Left goes back") << int(Qt::Key_Left) << 9;
    QTest::newRow("Right goes forward") << int(Qt::Key_Right) << 11;
    QTest::newRow("Page Up goes back") << int(Qt::Key_PageUp) << 5;
    QTest::newRow("Page Down goes forward") << int(Qt::Key_PageDown) << 15;
}

void TestNavigation::scrollBarKeysGoTheWayTheArrowsShow()
{
    QFETCH(int, key);
    QFETCH(int, value);
    {
        // With signals blocked, the bar reaches 10 without a page search, which would move it on
        // because page 10 has no paragraph. The block ends with the braces, before the key is
        // sent.
        const QSignalBlocker quiet(scrollBar());
        scrollBar()->setValue(10);
    }
    scrollBar()->setFocus();
    // The page search that follows may go elsewhere; the key's own step is
    // the first value the bar takes.
    QSignalSpy steps(scrollBar(), &QScrollBar::valueChanged);
    QTest::keyClick(scrollBar(), Qt::Key(key));
    // Right, for example, gives 11 first; page 11 has no paragraph either, so the search may then
    // set the bar again. Comparing the final value would test the search instead of the key.
    QVERIFY(!steps.isEmpty());
    QCOMPARE(steps.first().first().toInt(), value);
}

void TestNavigation::pageKeysInThePageTextTurnThePage_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("keypad");
    // The casts are needed because a row's value must have exactly the column's type, and a bare
    // Qt::NoModifier is an enum value, not Qt::KeyboardModifiers.
    QTest::newRow("page keys") << Qt::KeyboardModifiers(Qt::NoModifier);
    // With Num Lock off the keypad's keys arrive as Page Up and Page Down.
    QTest::newRow("keypad keys") << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestNavigation::pageKeysInThePageTextTurnThePage()
{
    QFETCH(Qt::KeyboardModifiers, keypad);
    auto *page = main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    page->setFocus();
    // Page Down moves on by the paragraphs shown, so these pages start at positions 0, 2, 4 and 6.
    const QStringList pages
        = { QStringLiteral("one\n\ntwo\n\n"), QStringLiteral("three\n\nfour\n\n"),
              QStringLiteral("five light\n\nsix\n\n"), QStringLiteral("seven light\n\n") };
    for (int i = 1; i < pages.size(); ++i) {
        QTest::keyClick(page, Qt::Key_PageDown, keypad);
        QCOMPARE(pageText(), pages[i]);
    }
    QTest::keyClick(page, Qt::Key_PageDown, keypad); // the last page: nothing happens
    QCOMPARE(pageText(), pages.last());
    QTest::keyClick(page, Qt::Key_PageUp, keypad);
    QCOMPARE(pageText(), pages[2]);
    // Near the start Page Up goes to the first paragraph.
    click("datMainFirst");
    // Position 1 has only one paragraph before it, fewer than the two of a full page back, so Page
    // Up must stop at 0.
    click("datMainNext");
    QTest::keyClick(page, Qt::Key_PageUp, keypad);
    QCOMPARE(pageText(), pages[0]);
    QCOMPARE(main()->dataMain().position(), 0);
    QCOMPARE(scrollBar()->value(), 1);
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestNavigation::pageKeysScrollALongPageFirst()
{
    auto *page = main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    // Only the widget's text is replaced, not the book, so the record position still tells whether
    // the key turned the page or just scrolled.
    page->setPlainText(QStringLiteral("a line\n").repeated(500));
    page->setFocus();
    QTest::keyClick(page, Qt::Key_PageDown);
    QVERIFY(page->verticalScrollBar()->value() > 0);
    QCOMPARE(main()->dataMain().position(), 0);
}

void TestNavigation::pageKeysPageThroughAQueryResult()
{
    QString error;
    // "*i*" matches "five light", "six" and "seven light": one full page of two and a third
    // paragraph for Page Down to reach.
    main()->dataMain().setRecordSource(
        Criterion::like(TextField::Body, QStringLiteral("*i*"), &error));
    QVERIFY(main()->dataMain().refresh());
    QCOMPARE(pageText(), QStringLiteral("five light\n\nsix\n\n"));
    auto *page = main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    page->setFocus();
    QTest::keyClick(page, Qt::Key_PageDown);
    QCOMPARE(pageText(), QStringLiteral("seven light\n\n"));
}

void TestNavigation::pageTextTakesNoTypingButKeepsItsCaret()
{
    auto *page = main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    page->setFocus();
    const QString shown = pageText();
    // Gives Ctrl+V below something to paste; with an empty clipboard the unchanged text would
    // prove nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("stray"));
    QTest::keyClicks(page, QStringLiteral("xyz"));
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete })
        QTest::keyClick(page, key);
    QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(pageText(), shown);

    // The caret still moves and selects, for find and copy.
    page->moveCursor(QTextCursor::Start);
    // Puts the caret after the "o" of "one"; two steps with Shift then select "ne".
    QTest::keyClick(page, Qt::Key_Right);
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(page, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(page->textCursor().selectedText(), QStringLiteral("ne"));
}

void TestNavigation::pageDownAfterACutPageGoesOnFromTheFirstParagraphNotShown()
{
    // Three paragraphs a page; the second is cut at 31,500 characters.
    const QString longText(20000, u'x');
    TestBookSettings settings;
    settings.name = QStringLiteral("Long");
    // Uncut, a page would hold positions 0 to 2 and Page Down would go to 3. Here the first
    // paragraph takes 20,004 characters and the second would pass 40,000, so the cut falls inside
    // "two" and "three" is not shown at all.
    settings.sectionsToShow = 3;
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95long.mdb")),
        { { 1, QString(), QStringLiteral("one ") + longText, QString() },
            { 1, QString(), QStringLiteral("two ") + longText, QString() },
            { 2, QString(), QStringLiteral("three"), QString() },
            { 2, QString(), QStringLiteral("four"), QString() } },
        settings));
    m_app = m_folder.start();
    QVERIFY(m_app);
    main()->menu().books[1]->trigger();
    QVERIFY(pageText().startsWith(QStringLiteral("one x")));
    QVERIFY(pageText().endsWith(QStringLiteral("truncated to 31500 characters.")));

    auto *page = main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    page->setFocus();
    // Page Down scrolls a long page before it turns it, so the text must already be at its end for
    // the key to move to another paragraph.
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    QTest::keyClick(page, Qt::Key_PageDown);
    // Only the first ten characters go into the failure message, as the page can hold over 31,000.
    QVERIFY2(pageText().startsWith(QStringLiteral("two x")), qPrintable(pageText().left(10)));
    // Position 1 is the paragraph that was cut, so its text is shown again from the beginning and
    // nothing is skipped.
    QCOMPARE(main()->dataMain().position(), 1);
}

// The Q_OBJECT class is declared in this .cpp, so the code moc makes for it has to be included
// below, after the class.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
