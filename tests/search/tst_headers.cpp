/*
 * Drives the headers index through the running program and compares its lines with window
 * captions, page text, recorded messages and beeps. init() writes the book before it starts the
 * program, and cleanup() ends the program before it resets the folder. openFromButton() and
 * runQuery() are the ways in; list() and pageText() read the outcome. The expected numbers follow
 * from the book: paragraph n is on printed page (n - 1) / 3 + 1, rounded down, and a list from
 * paragraph n to the end has 41 - n lines. Closed windows are deleted later, so a check that one
 * is gone calls runDeferredDeletes() first.
 */
#include "application.h"
#include "books/datasource.h"
#include "headerswindow.h"
#include "mainwindow.h"
#include "querydialog.h"
#include "searchtools.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <sqlite3.h>

// The headers index in the real program, on a book of 40 paragraphs, three
// to a printed page, "Paragraph 1" to "Paragraph 40".
class TestHeaders : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsFromThePageShownAndKeepsIt();
    void goesToALine_data();
    void goesToALine();
    void enterReleasedWithoutAPressInTheListStaysOpen();
    void queryWithTheHeaderOption();
    void emptyQueryWithTheHeaderOptionListsTheBook();
    void activatingAnotherWindowBeepsAndBringsItBack();
    void queryDialogAndIndexLeaveEachOtherInFront();
    void idAbove32767EndsTheListAndStaysOnThePage();
    void changeOfBookClosesTheIndex();

private:
    MainWindow *main() const { return m_app->mainWindow(); }
    SearchTools &search() const { return *m_app->search(); }
    // Clicks the main window's button and lets the posted events run, so that the index is in
    // place when its pointer is read. The pointer is asked for afresh because the index may be a
    // new window after a close.
    HeadersWindow *openFromButton()
    {
        main()->findChild<QPushButton *>(QStringLiteral("cmdGoTo"))->click();
        QCoreApplication::processEvents();
        return search().headersWindow();
    }
    // Looks the list up at each call, so it follows the index that is open now. An index has to be
    // open, as the pointer to it is used without a check.
    QListWidget *list() const
    {
        return search().headersWindow()->findChild<QListWidget *>(QStringLiteral("lstAll"));
    }
    QString pageText() const
    {
        return main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"))->toPlainText();
    }
    // Fills only the first term box and the header option, then presses the dialog's own OK. Both
    // windows have a button named "cmdQuery(0)": the main window's opens the dialog, the dialog's
    // runs the query.
    void runQuery(const QString &term, bool headers)
    {
        main()->findChild<QPushButton *>(QStringLiteral("cmdQuery(0)"))->click();
        QueryDialog *dialog = search().queryDialog();
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("txtQuery(0)"))->setText(term);
        dialog->findChild<QCheckBox *>(QStringLiteral("chkHeader"))->setChecked(headers);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdQuery(0)"))->click();
        QCoreApplication::processEvents();
    }
    // A null receiver means the pending deletions of objects in general. They are delivered by
    // hand because a test function does not return to an event loop that would do it between two
    // checks.
    static void runDeferredDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are destroyed in reverse order, so m_app goes first, while the folder and the
    // prompts still exist.
    TestProgramFolder m_folder;
    ScriptedPrompts &m_prompts = m_folder.prompts;
    std::unique_ptr<Application> m_app;
};

// Qt Test calls this before each test function and again for each data row, so no test sees the
// page, query or windows of another.
void TestHeaders::init()
{
    TestBookSettings settings;
    settings.name = QStringLiteral("Forty");
    settings.sectionsToShow = 3;
    // The book has to be on disk before start(), since the tests expect the program to come up
    // with it open.
    QVERIFY(writeTestBook(
        m_folder.bookPath(QStringLiteral("95forty.mdb")), numberedParagraphs(40, 3), settings));
    m_app = m_folder.start();
    QVERIFY(m_app);
    main()->show();
    // The tests on activation and focus need a window that is really on the screen; show() alone
    // only asks for one.
    QVERIFY(QTest::qWaitForWindowExposed(main()));
}

void TestHeaders::cleanup()
{
    // The program is ended before its folder is reset. The exact message and beep counts in the
    // tests hold only if each one begins with none recorded.
    m_app.reset();
    m_folder.reset();
}

void TestHeaders::listsFromThePageShownAndKeepsIt()
{
    // Paragraph 4 begins printed page 2, and 41 - 4 gives the 37 lines expected below. Caption and
    // text are kept before the index opens, to show that filling it leaves the main window as it
    // was.
    main()->dataMain().find(DataSource::Find::First, Criterion::idEquals(4));
    const QString shown = pageText();
    const QString caption = main()->windowTitle();
    QVERIFY(openFromButton());
    QCOMPARE(search().headersWindow()->windowTitle(),
        QStringLiteral("All headers from current page onward (37 displayed)"));
    QCOMPARE(list()->count(), 37);
    QCOMPARE(list()->item(0)->text(), QStringLiteral(" Page: 2  Paragraph 4..."));
    QCOMPARE(list()->item(36)->text(), QStringLiteral(" Page: 14  Paragraph 40..."));
    QCOMPARE(list()->currentRow(), 0);
    QVERIFY(list()->item(0)->isSelected());
    QCOMPARE(list()->accessibleName(), QStringLiteral("Headers"));
    QCOMPARE(pageText(), shown);
    QCOMPARE(main()->windowTitle(), caption);
    // Positions count from 0, so ID 4 is at position 3: the current row has not moved either.
    QCOMPARE(main()->dataMain().position(), 3);
    QVERIFY(!main()->PageBusy && !main()->SectionListBusy);

    // Showing it again only brings it to the front; View, "&Headers Index..."
    // is the same command.
    HeadersWindow *open = search().headersWindow();
    QVERIFY(main()->menu().headersIndex->isEnabled());
    // From the first paragraph a newly filled list would have 40 lines. The count of 37 below
    // shows that the open list is kept, not filled again.
    main()->dataMain().moveFirst();
    main()->menu().headersIndex->trigger();
    QCOMPARE(search().headersWindow(), open);
    QCOMPARE(list()->count(), 37);
}

void TestHeaders::goesToALine_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("line");
    QTest::newRow("releasing Enter goes to line 0") << QStringLiteral("enter") << 0;
    QTest::newRow("double-click") << QStringLiteral("double") << 5;
    QTest::newRow("Go to this text") << QStringLiteral("button") << 7;
}

void TestHeaders::goesToALine()
{
    QFETCH(QString, how);
    QFETCH(int, line);
    auto *scrollBar = main()->findChild<QScrollBar *>(QStringLiteral("hsbMain"));
    // Opening at paragraph 10 gives 41 - 10 = 31 lines, and line n then names paragraph 10 + n.
    main()->dataMain().find(DataSource::Find::First, Criterion::idEquals(10));
    QPointer<HeadersWindow> window = openFromButton();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(),
        QStringLiteral("All headers from current page onward (31 displayed)"));
    if (how == u"enter") {
        list()->setFocus();
        // keyClick() sends a press and a release, both to the list; the next test shows that the
        // release alone does nothing.
        QTest::keyClick(list(), Qt::Key_Return);
    } else if (how == u"double") {
        list()->setCurrentRow(line);
        // The signal is emitted directly, so the test does not depend on where the item is drawn
        // or on scrolling to it.
        emit list()->itemDoubleClicked(list()->item(line));
    } else {
        list()->setCurrentRow(line);
        window->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    }
    QCOMPARE(pageText().section(u'\n', 0, 0), QStringLiteral("Paragraph %1").arg(10 + line));
    // The scroll bar stands at the page shown.
    QCOMPARE(scrollBar->value(), *main()->dataMain().current()->page);
    QVERIFY(m_prompts.messages.isEmpty());
    runDeferredDeletes();
    QVERIFY(window.isNull());
}

void TestHeaders::enterReleasedWithoutAPressInTheListStaysOpen()
{
    // The Enter that pressed the query dialog's OK (or chose the menu entry)
    // is released after the index has taken the focus.
    QPointer<HeadersWindow> window = openFromButton();
    QVERIFY(window);
    const QString shown = pageText();
    list()->setCurrentRow(4);
    // Sends a release without a press. Row 4 is selected first, so a wrong jump would show as
    // "Paragraph 5" at the top of the page.
    QTest::keyRelease(list(), Qt::Key_Return);
    runDeferredDeletes();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(pageText(), shown);

    QTest::keyClick(list(), Qt::Key_Return);
    QCOMPARE(pageText().section(u'\n', 0, 0), QStringLiteral("Paragraph 5"));
}

void TestHeaders::queryWithTheHeaderOption()
{
    // Starts from the last paragraph, so that a list and a page beginning at paragraph 2 prove
    // that the query went to its first row.
    main()->dataMain().moveLast();
    runQuery(QStringLiteral("Paragraph 2"), true); // 2 and 20 to 29
    QVERIFY(m_prompts.messages.isEmpty()); // no count report
    HeadersWindow *window = search().headersWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Headers from your 'Query' (11 displayed)"));
    QCOMPARE(list()->item(0)->text(), QStringLiteral(" Page: 1  Paragraph 2..."));
    QCOMPARE(pageText().section(u'\n', 0, 0), QStringLiteral("Paragraph 2"));
    runDeferredDeletes();
    QVERIFY(!search().queryDialog());
    QTRY_COMPARE(QApplication::activeWindow(), window);

    // Going to a line finds it within the result.
    list()->setCurrentRow(3);
    window->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    QCOMPARE(pageText(), QStringLiteral("Paragraph 22\n\nParagraph 23\n\nParagraph 24\n\n"));
    QVERIFY(main()->QueryMode());
}

void TestHeaders::emptyQueryWithTheHeaderOptionListsTheBook()
{
    runQuery(QStringLiteral("nowhere"), true);
    QCOMPARE(m_prompts.texts(),
        QStringList { QStringLiteral("There were no paragraphs with the text you chose. Try "
                                     "other text, or less text.") });
    QVERIFY(!main()->QueryMode());
    // The index still opens after the message. Its 40 lines show that it lists the whole book from
    // the first paragraph.
    QVERIFY(search().headersWindow());
    QCOMPARE(search().headersWindow()->windowTitle(),
        QStringLiteral("All headers from current page onward (40 displayed)"));
}

void TestHeaders::activatingAnotherWindowBeepsAndBringsItBack()
{
    HeadersWindow *window = openFromButton();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    main()->activateWindow();
    QCoreApplication::processEvents();
    QCOMPARE(m_prompts.beeps, 1);
    QTRY_COMPARE(QApplication::activeWindow(), window);
    // Once this button has been clicked, activating the main window must no longer beep, so the
    // count stays at 1.
    window->findChild<QPushButton *>(QStringLiteral("cmdAll"))->click();
    QCoreApplication::processEvents();
    main()->activateWindow();
    QCoreApplication::processEvents();
    QCOMPARE(m_prompts.beeps, 1);
}

void TestHeaders::queryDialogAndIndexLeaveEachOtherInFront()
{
    HeadersWindow *window = openFromButton();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    main()->findChild<QPushButton *>(QStringLiteral("cmdQuery(0)"))->click();
    QPointer<QueryDialog> dialog = search().queryDialog();
    QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    // Several rounds of events give a delayed reaction of either window the time to happen, so
    // that the checks below would see it.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), window);
    QCOMPARE(search().queryDialog(), dialog.data()); // not reloaded
    QCOMPARE(m_prompts.beeps, 0);
}

void TestHeaders::idAbove32767EndsTheListAndStaysOnThePage()
{
    sqlite3 *db = nullptr;
    const QString path = m_folder.bookPath(QStringLiteral("95forty.mdb"));
    // The program is ended before its book is changed from outside, and started again afterwards
    // to read the changed row.
    m_app.reset();
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    QCOMPARE(
        sqlite3_exec(db, "UPDATE tblMain SET ID = 70000 WHERE ID = 25", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    m_app = m_folder.start();
    QVERIFY(m_app);

    runQuery(QStringLiteral("Paragraph 2"), false);
    QVERIFY(main()->QueryMode());
    // The main window stands on the last row, yet six lines are expected: in a query the index
    // lists from the first row of the result, not from the page shown.
    main()->dataMain().moveLast();
    const QString shown = pageText();
    // Drops the count report of runQuery(), so that the text compared below is the index's own
    // message.
    m_prompts.messages.clear();
    QVERIFY(openFromButton());
    QCOMPARE(m_prompts.texts(),
        QStringList { QStringLiteral(
            "Paragraphs after this one cannot be listed: their ID is above 32,767.") });
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Information);
    QCOMPARE(search().headersWindow()->windowTitle(),
        QStringLiteral("Headers from your 'Query' (6 displayed)"));
    // Paragraphs 26 to 29 match too but come after the changed row, so the list ends before them.
    QCOMPARE(list()->count(), 6); // 2 and 20 to 24, before the row of ID 70000
    QCOMPARE(list()->item(5)->text(), QStringLiteral(" Page: 8  Paragraph 24..."));
    // The main window stays on the page and in the query.
    QVERIFY(main()->QueryMode());
    QCOMPARE(pageText(), shown);
    QVERIFY(!main()->PageBusy && !main()->SectionListBusy);
    QCOMPARE(m_prompts.beeps, 0);
    // Row 2 of 2, 20, 21 is paragraph 21, so the shortened list still leads to the right place.
    list()->setCurrentRow(2);
    search().headersWindow()->GoToHeader();
    QCOMPARE(pageText().section(u'\n', 0, 0), QStringLiteral("Paragraph 21"));
}

void TestHeaders::changeOfBookClosesTheIndex()
{
    // Its lines name paragraphs of the book it was opened on, by ID.
    TestBookSettings settings;
    settings.name = QStringLiteral("Other");
    settings.sectionsToShow = 1;
    std::vector<TestParagraph> rows = numberedParagraphs(40, 3);
    for (TestParagraph &row : rows)
        row.body.replace(QStringLiteral("Paragraph"), QStringLiteral("Other"));
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95other.mdb")), rows, settings));
    // The new program is started before the assignment destroys the old one. Pointers into the old
    // main window are invalid from here on.
    m_app = m_folder.start();
    QVERIFY(m_app);
    main()->dataMain().find(DataSource::Find::First, Criterion::idEquals(10));
    QPointer<HeadersWindow> window = openFromButton();
    QVERIFY(window);

    main()->menu().books[1]->trigger();
    // The window may already be deleted or only hidden until its deletion is delivered; both count
    // as closed here.
    QVERIFY(!window || !window->isVisible());
    QCOMPARE(pageText(), QStringLiteral("Other 1\n\n"));
    runDeferredDeletes();
    QVERIFY(window.isNull());
    QVERIFY(!search().headersWindow());
    QCOMPARE(m_prompts.beeps, 0);

    // Opened again, it lists the new book; choosing the open book again
    // leaves it open.
    QVERIFY(openFromButton());
    QCOMPARE(list()->item(0)->text(), QStringLiteral(" Page: 1  Other 1..."));
    window = search().headersWindow();
    main()->menu().books[1]->trigger();
    QVERIFY(window && window->isVisible());
}

// The class with Q_OBJECT stands in a .cpp file, so the output of moc has to be included after it.
QTEST_MAIN(TestHeaders)
#include "tst_headers.moc"
