/*
 * Runs the whole program on a six-paragraph book and tests copying from the page and the separate
 * window that holds a copy of it. A test selects text through a cursor, triggers the menu action,
 * button or key, then looks at the clipboard and the recorded messages. The clipboard starts each
 * test with a known text, so a refused copy can be seen to have left it alone. The text window
 * belongs to the main window and is deleted on closing, so tests that count or close windows must
 * let pending deletions run.
 */
#include "application.h"
#include "books/datasource.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "pageoutput.h"
#include "settings/settingsstore.h"
#include "tempwindow.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTextDocumentFragment>

// Edit, "&Copy" and the text window of View, "&This text in new window...".
class TestTextWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copyTakesThePageSelection_data();
    void copyTakesThePageSelection();
    void copyTakesThePageSelectionWhereverTheFocusIs();
    void textWindowHoldsACopyOfThePage();
    void textWindowStaysAsItWasWhenThePageMoves();
    void openingAgainLeavesOneWindowWithTheNewPage();
    void textWindowCopy_data();
    void textWindowCopy();
    void selectAllSelectsTheWholeText();
    void selectAllInAnEmptyWindowSelectsNothing();
    void closeAndEscapeCloseTheWindow();

private:
    MainWindow *main() const { return m_app->mainWindow(); }
    QPlainTextEdit *box(const char *name) const
    {
        return main()->findChild<QPlainTextEdit *>(QLatin1String(name));
    }
    void select(QPlainTextEdit *text, int start, int length);
    TempWindow *openTextWindow();

    TestProgramFolder m_folder;
    // Refers into m_folder, which must therefore stay declared before it.
    ScriptedPrompts &m_prompts = m_folder.prompts;
    std::unique_ptr<Application> m_app;
};

void TestTextWindow::init()
{
    std::vector<TestParagraph> rows = numberedParagraphs(6);
    // The no-break space sits at position 23, between "the" and "book"; the copy tables count
    // their positions in this text.
    rows[0].body = QStringLiteral("The first \"page\" of the\u00A0book");
    rows[0].note = QStringLiteral("Note text");
    TestBookSettings settings;
    settings.sectionsToShow = 1;
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95copy.mdb")), rows, settings));
    // The font is stored before the program starts, and the text window is later expected to show
    // it. "-1" stands for italic switched on.
    m_folder.store().setText(QStringLiteral("FontName"), QStringLiteral("DejaVu Sans"));
    m_folder.store().setText(QStringLiteral("FontSize"), QStringLiteral("17"));
    m_folder.store().setText(QStringLiteral("FontItalic"), QStringLiteral("-1"));
    m_app = m_folder.start();
    QVERIFY(m_app);
    QVERIFY(QTest::qWaitForWindowActive(main()));
    // Set last, after the program is up, as the text that a refused copy must leave in place.
    QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
}

void TestTextWindow::cleanup()
{
    // Without a running program there is no window to close, and main() would go through a null
    // pointer.
    if (m_app)
        main()->close();
    m_app.reset();
    m_folder.reset();
}

// Puts the anchor at start and the cursor length characters further on. A length of 0 leaves only
// a cursor, which is the "nothing selected" case. The range has to lie inside the text.
void TestTextWindow::select(QPlainTextEdit *text, int start, int length)
{
    QTextCursor cursor(text->document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
}

// Gives null when the action opened no window or the window did not appear in time, so callers
// check the result before using it.
TempWindow *TestTextWindow::openTextWindow()
{
    main()->menu().textWindow->trigger();
    TempWindow *window = m_app->pageOutput()->textWindow();
    if (window && !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

void TestTextWindow::copyTakesThePageSelection_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("clipboard"); // empty: refused
    QTest::newRow("nothing selected") << 4 << 0 << QString();
    QTest::newRow("one character") << 4 << 1 << QString();
    QTest::newRow("two characters") << 4 << 2 << QStringLiteral("fi");
    // Position 28 is the first line break after "book". Selecting it alone is accepted where a
    // single letter is refused, because it counts as two characters.
    QTest::newRow("a line break counts as CR LF") << 28 << 1 << QStringLiteral("\n");
    QTest::newRow("quotes as they are") << 10 << 6 << QStringLiteral("\"page\"");
    // Five characters from position 20: "the", the no-break space and "b".
    QTest::newRow("a no-break space as it is") << 20 << 5 << QStringLiteral("the\u00A0b");
}

void TestTextWindow::copyTakesThePageSelection()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, clipboard);
    // toPlainText() turns the no-break space into an ordinary one, so it looks like a blank here.
    // The clipboard must still get the real character.
    QCOMPARE(box("txtMain")->toPlainText(), QStringLiteral("The first \"page\" of the book\n\n"));
    select(box("txtMain"), start, length);
    main()->menu().copy->trigger();
    if (clipboard.isEmpty()) {
        // Fewer than two characters are refused with a message, and the clipboard keeps its
        // earlier text.
        QCOMPARE(m_prompts.texts(), QStringList { "Please highlight some text first" });
        QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Information);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("held before"));
    } else {
        QVERIFY(m_prompts.messages.isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }
}

void TestTextWindow::copyTakesThePageSelectionWhereverTheFocusIs()
{
    // Both boxes get a selection and the note has the focus, so the clipboard shows which one the
    // menu action read.
    select(box("txtMain"), 0, 3);
    QPlainTextEdit *note = box("txtNote");
    note->setFocus();
    select(note, 0, 4);
    main()->menu().copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("The"));
    // Ctrl+C in the note copies from the note, as in every text box.
    QTest::keyClick(note, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Note"));
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestTextWindow::textWindowHoldsACopyOfThePage()
{
    TempWindow *window = openTextWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Temporary Window"));
    QCOMPARE(window->objectName(), QStringLiteral("frmTempWindow"));
    // Not modal, so the main window can still be used while the copy is open.
    QVERIFY(!window->isModal());
    QCOMPARE(window->txtTempWindow->toPlainText(), box("txtMain")->toPlainText());

    // The reading font, but the system's colours.
    const QFont font = window->txtTempWindow->font();
    QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(font.pointSize(), 17);
    QVERIFY(font.italic());
    QVERIFY(!font.bold());
    // Compared with the style's standard palette, not the page's, since only the font is taken
    // over from the reading settings.
    QCOMPARE(window->txtTempWindow->palette().color(QPalette::Base),
        window->style()->standardPalette().color(QPalette::Base));
    QCOMPARE(window->txtTempWindow->palette().color(QPalette::Text),
        window->style()->standardPalette().color(QPalette::Text));

    // Centred on the screen, give or take the frame, which is measured only
    // once the window is shown.
    const QPoint middle = window->screen()->geometry().center();
    QVERIFY(qAbs(window->frameGeometry().center().x() - middle.x()) <= 4);
    QVERIFY(qAbs(window->frameGeometry().center().y() - middle.y()) <= 4);

    QCOMPARE(window->txtTempWindow->accessibleName(), QStringLiteral("Page copy"));
    // The buttons go by index: 0 closes, 1 copies and 2 selects all. Other tests press them by
    // these numbers.
    QCOMPARE(window->cmdTemp[0]->accessibleName(), QStringLiteral("Close"));
    QCOMPARE(window->cmdTemp[1]->accessibleName(), QStringLiteral("Copy"));
    QCOMPARE(window->cmdTemp[2]->accessibleName(), QStringLiteral("Select All"));
    QCOMPARE(window->cmdTemp[1]->text(), QStringLiteral("&Copy"));
    QCOMPARE(window->cmdTemp[2]->text(), QStringLiteral("Select &All"));
    QCOMPARE(window->cmdTemp[0]->text(), QStringLiteral("Cl&ose"));
    // Being the default button is what lets Enter in the text box press Copy, as the rows of
    // textWindowCopy expect.
    QVERIFY(window->cmdTemp[1]->isDefault());
}

void TestTextWindow::textWindowStaysAsItWasWhenThePageMoves()
{
    TempWindow *window = openTextWindow();
    QVERIFY(window);
    const QString first = window->txtTempWindow->toPlainText();
    // The page goes on to paragraph 2 while the window must keep the text it was opened with.
    main()->dataMain().moveNext();
    QCOMPARE(box("txtMain")->toPlainText(), QStringLiteral("Paragraph 2\n\n"));
    QCOMPARE(window->txtTempWindow->toPlainText(), first);

    window->txtTempWindow->setFocus();
    // Typing into the window must not reach the page, which shows that the two do not share a
    // document.
    QTest::keyClicks(window->txtTempWindow, QStringLiteral("typed"));
    QCOMPARE(box("txtMain")->toPlainText(), QStringLiteral("Paragraph 2\n\n"));
}

void TestTextWindow::openingAgainLeavesOneWindowWithTheNewPage()
{
    QVERIFY(openTextWindow());
    main()->dataMain().moveNext();
    TempWindow *second = openTextWindow();
    QVERIFY(second);
    // A window deleted with deleteLater() remains a child until its deferred delete is handled.
    // Handling it here keeps the first window out of the count below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(main()->findChildren<TempWindow *>().size(), 1);
    QCOMPARE(second->txtTempWindow->toPlainText(), QStringLiteral("Paragraph 2\n\n"));
}

void TestTextWindow::textWindowCopy_data()
{
    QTest::addColumn<int>("length");
    // A key is sent to the text box, not to the button, so these rows go through the window's
    // handling of Enter.
    QTest::addColumn<int>("key"); // 0: the Copy button itself
    QTest::addColumn<QString>("clipboard"); // empty: refused
    QTest::newRow("nothing selected") << 0 << 0 << QString();
    QTest::newRow("one character") << 1 << 0 << QString();
    QTest::newRow("two characters") << 2 << 0 << QStringLiteral("Th");
    QTest::newRow("a no-break space as it is")
        << 25 << 0 << QStringLiteral("The first \"page\" of the\u00A0b");
    QTest::newRow("Enter presses Copy") << 3 << int(Qt::Key_Return) << QStringLiteral("The");
    QTest::newRow("Enter with too little") << 1 << int(Qt::Key_Return) << QString();
    QTest::newRow("the keypad's Enter presses Copy")
        << 3 << int(Qt::Key_Enter) << QStringLiteral("The");
}

void TestTextWindow::textWindowCopy()
{
    QFETCH(int, length);
    QFETCH(int, key);
    QFETCH(QString, clipboard);
    TempWindow *window = openTextWindow();
    QVERIFY(window);
    // Selections start at 0, so a length of 25 ends just after the "b" of "book" and takes in the
    // no-break space at 23.
    select(window->txtTempWindow, 0, length);
    if (key != 0) {
        window->txtTempWindow->setFocus();
        // The keypad's Enter is a key of its own and carries the keypad modifier, as a real key
        // press would.
        QTest::keyClick(window->txtTempWindow, Qt::Key(key),
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    } else {
        window->cmdTemp[1]->click();
    }
    if (clipboard.isEmpty()) {
        // The window's own wording, "test" and all.
        QCOMPARE(m_prompts.texts(), QStringList { "Please highlight some test first" });
        QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Information);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("held before"));
    } else {
        QVERIFY(m_prompts.messages.isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }
    // Enter must not have replaced the selection with a line break, nor Copy have changed the
    // text.
    QCOMPARE(window->txtTempWindow->toPlainText(), box("txtMain")->toPlainText());
}

void TestTextWindow::selectAllSelectsTheWholeText()
{
    TempWindow *window = openTextWindow();
    QVERIFY(window);
    // The focus is first moved to Close, so the check below proves that Select All brings it back
    // to the text.
    window->cmdTemp[0]->setFocus();
    window->cmdTemp[2]->click();
    QVERIFY(window->txtTempWindow->hasFocus());
    // Read through a fragment, because selectedText() would give paragraph separators in place of
    // line breaks.
    QCOMPARE(window->txtTempWindow->textCursor().selection().toPlainText(),
        box("txtMain")->toPlainText());
}

void TestTextWindow::selectAllInAnEmptyWindowSelectsNothing()
{
    // The window copies what the page box holds when it opens, so clearing the box gives an empty
    // window.
    box("txtMain")->clear();
    TempWindow *window = openTextWindow();
    QVERIFY(window);
    window->cmdTemp[2]->click();
    QVERIFY(window->txtTempWindow->hasFocus());
    // Even with nothing to select, the text box takes the focus.
    QVERIFY(!window->txtTempWindow->textCursor().hasSelection());
}

void TestTextWindow::closeAndEscapeCloseTheWindow()
{
    // A QPointer turns null when its window is deleted. QTRY_VERIFY keeps events running until
    // then, so it waits for the deletion and not just for the window to be hidden.
    QPointer<TempWindow> window = openTextWindow();
    QVERIFY(window);
    window->cmdTemp[0]->click();
    QTRY_VERIFY(!window);

    window = openTextWindow();
    QVERIFY(window);
    // Escape is sent to the text box, where the focus normally is, and must close only this
    // window, not the main one.
    QTest::keyClick(window->txtTempWindow, Qt::Key_Escape);
    QTRY_VERIFY(!window);
    QVERIFY(main()->isVisible());
}

QTEST_MAIN(TestTextWindow)
#include "tst_textwindow.moc"
