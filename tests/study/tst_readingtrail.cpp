/*
 * Walks the running program through a reader's commands and checks which book and paragraph the
 * page then begins with. Tests hand commands as text to run(), which turns them into clicks, menu
 * actions or direct calls, and read the outcome from place() as text such as "second:12". init()
 * prepares the books and one bookmark but starts nothing; a test calls start() itself. restart()
 * ends one program and starts another over the same folder, which is how the saved place is
 * tested.
 */
#include "annotations.h"
#include "application.h"
#include "books/booklibrary.h"
#include "books/datasource.h"
#include "mainwindow.h"
#include "readingtrail.h"
#include "settings/settingsstore.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

// View, "&Back" and "&Forward" and "Open where I left off", in the whole
// program, over two books of 30 paragraphs "Paragraph 1".."Paragraph 30",
// three a printed page and three a reader's page.
class TestReadingTrail : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void backAndForward_data();
    void backAndForward();
    void mouseButtonsGoBackAndForward();
    void resumesInTheSecondBookAfterARestart();
    void aGoneParagraphOpensTheBookAtItsStart();
    void theOptionOffOpensTheFirstBook();

private:
    MainWindow *main() const { return m_app->mainWindow(); }
    void start();
    void restart();
    void run(const QString &step);
    QString place() const;

    TestProgramFolder m_folder;
    std::unique_ptr<Application> m_app;
};

void TestReadingTrail::init()
{
    m_folder.reset();
    for (const auto &[file, name] : { std::pair { "95first.mdb", "First Book" },
             std::pair { "95second.mdb", "Second Book" } }) {
        TestBookSettings settings;
        settings.name = QString::fromUtf8(name);
        QVERIFY(writeTestBook(
            m_folder.bookPath(QString::fromUtf8(file)), numberedParagraphs(30, 3, 6), settings));
    }
    // The bookmark of slot 0 leads to paragraph 12 of the second book.
    m_folder.store().setText(QStringLiteral("BookMarkText0"), QStringLiteral("Twelve"));
    m_folder.store().setText(QStringLiteral("BookMarkBook0"), QStringLiteral("Second Book"));
    m_folder.store().setText(QStringLiteral("BookMarkID0"), QStringLiteral("12"));
    // With three paragraphs a printed page, paragraph 12 is on page (12 + 2) / 3 = 4.
    m_folder.store().setText(QStringLiteral("BookMarkPage0"), QStringLiteral("4"));
    // Written out now, because the program that start() creates later has to find the bookmark in
    // storage.
    QVERIFY(m_folder.store().sync());
}

void TestReadingTrail::cleanup()
{
    if (m_app)
        main()->close();
    m_app.reset();
}

void TestReadingTrail::start()
{
    m_app = m_folder.start();
    QVERIFY(m_app);
}

void TestReadingTrail::restart()
{
    // The old program is closed and destroyed before start() runs. Without the reset, the
    // assignment in start() would create the new program while the old one still existed.
    main()->close();
    m_app.reset();
    start();
}

// "first:20": the book (first or second) and the ID of the page's first paragraph.
QString TestReadingTrail::place() const
{
    const int book = m_app->library().CurrentBook;
    // Needs a current paragraph with an ID, as both are dereferenced unchecked.
    return (book == 0 ? QStringLiteral("first:") : QStringLiteral("second:"))
        + QString::number(*main()->dataMain().current()->id);
}

// One command of the reader, then the event loop's turn, as between two
// commands of a real reader.
void TestReadingTrail::run(const QString &step)
{
    // The first word is the command and the remainder its argument: "find Paragraph 20" gives
    // "find" and "Paragraph 20", while "back" leaves the remainder empty.
    const QString what = step.section(u' ', 0, 0);
    const QString rest = step.section(u' ', 1);
    if (what == u"find") {
        main()->findChild<QLineEdit *>(QStringLiteral("txtFind"))->setText(rest);
        main()->findChild<QPushButton *>(QStringLiteral("cmdFind(2)"))->click();
    } else if (what == u"bookmark") {
        // Slot 0 is the one that init() filled.
        m_app->annotations()->GoToBookmark(0);
    } else if (what == u"page") {
        main()->goToPage(rest.toInt());
    } else if (what == u"next") {
        main()->findChild<QToolButton *>(QStringLiteral("datMainNext"))->click();
    } else if (what == u"pagedown") {
        // Three paragraphs make a reader's page here, so a page that begins with 11 moves on to
        // 14.
        main()->navigation().pageDown(3);
    } else if (what == u"back") {
        main()->menu().back->trigger();
    } else if (what == u"forward") {
        main()->menu().forward->trigger();
    } else if (what == u"remove") {
        QVERIFY(QFile::remove(m_folder.bookPath(QStringLiteral("95first.mdb"))));
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
    QCoreApplication::processEvents();
}

void TestReadingTrail::backAndForward_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("places"); // after each step

    QTest::newRow("find, Back, Forward") << QStringList { "find Paragraph 20", "back", "forward" }
                                         << QStringList { "first:20", "first:1", "first:20" };
    // Back leads to first:1, where the program opened, so the starting place counts as part of the
    // trail although no jump led there.
    QTest::newRow("bookmark into another book, Back, Forward") << QStringList { "bookmark", "back",
        "forward" } << QStringList { "second:12", "first:1", "second:12" };
    // After the two Backs and one Forward the reader is at second:12 with second:13 still ahead.
    // The new find drops that place, so the next Forward stays at 25 and Back returns to 12. Page
    // 5 begins with paragraph 13, as four pages of three come before it.
    QTest::newRow("find, bookmark, go to page, Back, Back, Forward, a new jump clears Forward")
        << QStringList { "find Paragraph 20", "bookmark", "page 5", "back", "back", "forward",
               "find Paragraph 25", "forward", "back" }
        << QStringList { "first:20", "second:12", "second:13", "second:12", "first:20", "second:12",
               "second:25", "second:25", "second:12" };
    // Back goes straight from 14 to 1, past 11 and 10. Forward then returns to 14, where the
    // reader stood when choosing Back, not to 10, where the find had led.
    QTest::newRow("paging is reading: record buttons and Page Down record nothing")
        << QStringList { "find Paragraph 10", "next", "pagedown", "back", "forward" }
        << QStringList { "first:10", "first:11", "first:14", "first:1", "first:14" };
    // The first Back stays within the second book. The second finds only places in the removed
    // first book, 20 and 1, and so leaves the reader at second:12.
    QTest::newRow("a place whose book has gone is passed over")
        << QStringList { "find Paragraph 20", "bookmark", "find Paragraph 25", "remove", "back",
               "back" }
        << QStringList { "first:20", "second:12", "second:25", "second:25", "second:12",
               "second:12" };
}

void TestReadingTrail::backAndForward()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, places);
    start();
    QCOMPARE(place(), QStringLiteral("first:1"));
    for (int i = 0; i < steps.size(); ++i) {
        run(steps[i]);
        // QVERIFY2 instead of QCOMPARE, so that a failure names the step as well as both places.
        QVERIFY2(place() == places[i],
            qPrintable(steps[i] + QStringLiteral(" gave ") + place() + QStringLiteral(", not ")
                + places[i]));
    }
    QVERIFY(m_folder.prompts.messages.isEmpty());
}

void TestReadingTrail::mouseButtonsGoBackAndForward()
{
    start();
    run(QStringLiteral("find Paragraph 20"));
    // A scroll area gets its mouse events through the viewport, so the event has to be sent there
    // and not to the text edit.
    QWidget *page = main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"))->viewport();
    for (const auto &[button, expected] :
        { std::pair { Qt::BackButton, "first:1" }, std::pair { Qt::ForwardButton, "first:20" } }) {
        // The released button is given as the cause but not among the buttons still held, as in a
        // real release.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
            page->mapToGlobal(QPointF(5, 5)), button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &release);
        QCOMPARE(place(), QString::fromUtf8(expected));
    }
}

void TestReadingTrail::resumesInTheSecondBookAfterARestart()
{
    start();
    run(QStringLiteral("bookmark"));
    // Moves one paragraph past the bookmark, so that resuming at 13 shows the place last read was
    // kept and not the last jump, which led to 12.
    run(QStringLiteral("next"));
    QCOMPARE(place(), QStringLiteral("second:13"));
    restart();
    QCOMPARE(place(), QStringLiteral("second:13"));
    QVERIFY(main()->menu().books[1]->isChecked());
    QVERIFY(main()->windowTitle().contains(QStringLiteral("Second Book")));

    // Each book keeps its own place; query mode is never resumed.
    main()->DoBookChange(0);
    run(QStringLiteral("find Paragraph 7"));
    QString error;
    // The pattern matches paragraph 2 and paragraphs 20 to 29, so the query leaves 11 of the 30.
    main()->dataMain().setRecordSource(
        Criterion::like(TextField::Body, QStringLiteral("*Paragraph 2*"), &error));
    QVERIFY(main()->dataMain().refresh());
    QVERIFY(main()->QueryMode());
    // Closes the program while the query is still in force, the state that must not come back.
    restart();
    QVERIFY(!main()->QueryMode());
    QCOMPARE(m_app->library().CurrentBook, 0);
    main()->DoBookChange(1);
    QCOMPARE(place(), QStringLiteral("second:1")); // a book change opens at its start
    QVERIFY(m_folder.prompts.messages.isEmpty());
}

void TestReadingTrail::aGoneParagraphOpensTheBookAtItsStart()
{
    start();
    run(QStringLiteral("bookmark"));
    // Closing at paragraph 12 leaves it as the place to resume; the program must be gone before
    // the row is deleted behind its back.
    main()->close();
    m_app.reset();
    sqlite3 *db = nullptr;
    // Despite the ending .mdb, the test books are SQLite databases and can be edited directly.
    QCOMPARE(
        sqlite3_open(
            QFile::encodeName(m_folder.bookPath(QStringLiteral("95second.mdb"))).constData(), &db),
        SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "DELETE FROM tblMain WHERE ID = 12", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Closed before start(), so that this connection holds no lock when the program opens the
    // book.
    sqlite3_close(db);
    start();
    QCOMPARE(place(), QStringLiteral("second:1"));
    QVERIFY(m_folder.prompts.messages.isEmpty());
}

void TestReadingTrail::theOptionOffOpensTheFirstBook()
{
    start();
    // Leaves the program in the second book, so that opening at first:1 after the restart can only
    // come from the option.
    run(QStringLiteral("bookmark"));
    m_app->settings().OpenWhereLeftOff = false;
    restart();
    QCOMPARE(place(), QStringLiteral("first:1"));
    // The option itself has to survive the restart, or the place would be resumed the next time.
    QVERIFY(!m_app->settings().OpenWhereLeftOff);
}

QTEST_MAIN(TestReadingTrail)
#include "tst_readingtrail.moc"
