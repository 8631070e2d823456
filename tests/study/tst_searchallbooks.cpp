/*
 * Searches a whole library through the search window and checks the list, the caption, the opening
 * of a result, the line limit, stopping and the names of the controls. init() writes three books
 * and starts the program before each test, and openAndSearch() carries a search through to its
 * end. The expected counts are taken from the book files by sqliteCount(), independently of the
 * program's own search, and compared with the sizes the books were built with.
 */
#include "application.h"
#include "books/booklibrary.h"
#include "books/datasource.h"
#include "mainwindow.h"
#include "searchallbooks.h"
#include "searchallwindow.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

// Tools, "Search &All Books..." in the whole program, over a library of
// three books of different sizes in which "light" stands in every third,
// fifth and seventh paragraph, sometimes as "Light" or "lighten".
class TestSearchAllBooks : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void countsEveryBookAsSqliteDoes();
    void opensAResultInAnotherBook();
    void listsAtMost5000Lines();
    void stopEndsTheSearch();
    void namesItsControls();

private:
    MainWindow *main() const { return m_app->mainWindow(); }
    // Opens the window from the menu, searches for text and returns once the search is over; null
    // when no window came up.
    SearchAllWindow *openAndSearch(const QString &text);
    static int sqliteCount(const QString &path, const char *like);

    TestProgramFolder m_folder;
    std::unique_ptr<Application> m_app;
};

namespace {
// The four arrays run in parallel: index b gives the file, name, number of paragraphs and spacing
// of the hits of one book, and is also the book's index in the library.
const char *const Files[] = { "95a.mdb", "95b.mdb", "95c.mdb" };
const char *const Names[] = { "Book A", "Book B", "Book C" };
constexpr int Sizes[] = { 60, 100, 140 };
// 60 / 3, 100 / 5 and 140 / 7 all give 20 hits, so the books differ in size and spacing but not in
// count.
constexpr int Every[] = { 3, 5, 7 };

QListWidget *results(SearchAllWindow *window)
{
    return window->findChild<QListWidget *>(QStringLiteral("lstSearchAllResults"));
}
} // namespace

void TestSearchAllBooks::init()
{
    m_folder.reset();
    for (int b = 0; b < 3; ++b) {
        std::vector<TestParagraph> rows;
        for (int k = 1; k <= Sizes[b]; ++k) {
            // The leading number serves as the verse number in the references.
            QString body = QStringLiteral("%1 Paragraph %2 of %3").arg(k).arg(k).arg(Names[b]);
            // Odd hits end in "Light" and even ones in "lighten": in Book C paragraph 7 gets the
            // first and 14 the second. Both stand at the very end of the body, which the
            // whole-word search relies on.
            if (k % Every[b] == 0)
                body += k % 2 ? QStringLiteral(" with Light") : QStringLiteral(" to lighten");
            // Three paragraphs share a printed page, so 1 to 3 are on page 1 and 28 is on page 10.
            // A title stands at 1, 11, 21 and so on; the paragraphs between have none, which puts
            // 28 under "Chapter 3", begun at 21.
            rows.push_back({ (k + 2) / 3,
                k % 10 == 1 ? QStringLiteral("Chapter %1").arg(k / 10 + 1) : QString(), body, {} });
        }
        TestBookSettings settings;
        settings.name = QString::fromUtf8(Names[b]);
        QVERIFY(writeTestBook(m_folder.bookPath(QString::fromUtf8(Files[b])), rows, settings));
    }
    m_app = m_folder.start();
    QVERIFY(m_app);
}

void TestSearchAllBooks::cleanup()
{
    if (m_app)
        main()->close();
    m_app.reset();
}

int TestSearchAllBooks::sqliteCount(const QString &path, const char *like)
{
    sqlite3 *db = nullptr;
    // Read-only and without the create flag, so a wrong path cannot leave an empty database
    // behind.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    // LIKE ignores the case of ASCII letters by default, so "%light%" counts "Light" and "lighten"
    // too.
    sqlite3_prepare_v2(
        db, "SELECT count(*) FROM tblMain WHERE body LIKE ?1", -1, &statement, nullptr);
    // SQLITE_STATIC makes no copy, so the text must stay valid until the statement is finalized;
    // the callers pass literals.
    sqlite3_bind_text(statement, 1, like, -1, SQLITE_STATIC);
    // If a call above failed, the step yields no row and -1 comes back, which matches no expected
    // count.
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

SearchAllWindow *TestSearchAllBooks::openAndSearch(const QString &text)
{
    main()->menu().searchAllBooks->trigger();
    SearchAllWindow *window = m_app->searchAllBooks()->window();
    if (!window)
        return nullptr;
    window->findChild<QLineEdit *>(QStringLiteral("txtSearchAll"))->setText(text);
    window->findChild<QPushButton *>(QStringLiteral("cmdSearchAll"))->click();
    // The callers read the list straight after this returns, so the search has to be over by then.
    window->engine().waitForDone();
    return window;
}

void TestSearchAllBooks::countsEveryBookAsSqliteDoes()
{
    SearchAllWindow *window = openAndSearch(QStringLiteral("light"));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Search All Books"));
    QListWidget *list = results(window);
    int total = 0;
    // Row of the current book's heading. Its hits follow it, so the headings are at 0, 21 and 42
    // and the list ends at 63 rows.
    int row = 0;
    for (int b = 0; b < 3; ++b) {
        const int expected = sqliteCount(m_folder.bookPath(QString::fromUtf8(Files[b])), "%light%");
        QCOMPARE(expected, Sizes[b] / Every[b]); // the fixture is what it says
        QCOMPARE(list->item(row)->text(),
            QStringLiteral("%1 — %2 paragraphs").arg(QString::fromUtf8(Names[b])).arg(expected));
        for (int line = 1; line <= expected; ++line)
            QVERIFY(list->item(row + line)
                        ->text()
                        .startsWith(QString::fromUtf8(Names[b]) + QStringLiteral(" — ")));
        row += expected + 1;
        total += expected;
    }
    QCOMPARE(list->count(), row);
    // A line names the book, the reference with its verse, the printed page and the text.
    QCOMPARE(list->item(1)->text(),
        QStringLiteral("Book A — Chapter 1:3 — p. 1 — 3 Paragraph 3 of Book A with Light"));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblSearchAllCaption"))->text(),
        QStringLiteral("%1 paragraphs found in 3 books.").arg(total));

    // Whole Word: a blank on each side, as in the find box, so "light" at
    // the end of a paragraph and "lighten" are not found.
    window->findChild<QRadioButton *>(QStringLiteral("optSearchAll(0)"))->setChecked(true);
    // The search text is still "light" from the first search; only the option has changed.
    window->findChild<QPushButton *>(QStringLiteral("cmdSearchAll"))->click();
    window->engine().waitForDone();
    for (const char *file : Files)
        QCOMPARE(sqliteCount(m_folder.bookPath(QString::fromUtf8(file)), "% light %"), 0);
    // The 63 rows of the first search must be gone, not merely left without additions.
    QCOMPARE(results(window)->count(), 0);
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblSearchAllCaption"))->text(),
        QStringLiteral("0 paragraphs found in 0 books."));
}

void TestSearchAllBooks::opensAResultInAnotherBook()
{
    SearchAllWindow *window = openAndSearch(QStringLiteral("lighten"));
    QListWidget *list = results(window);
    // Row 0 is a book heading, so a result that was found is always above 0 and -1 means none was.
    int row = -1;
    for (int i = 0; i < list->count(); ++i) {
        // Paragraph 28 is a multiple of 7 and even, so it ends in "lighten".
        if (list->item(i)->text().startsWith(QStringLiteral("Book C — Chapter 3:28")))
            row = i;
    }
    QVERIFY(row > 0);
    list->setCurrentRow(row);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(m_app->library().CurrentBook, 2);
    // The paragraphs were written in order, so the ID equals the number in the text.
    QCOMPARE(*main()->dataMain().current()->id, 28);
    auto *page = main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    // Opening a result also selects the word that was found.
    QCOMPARE(page->textCursor().selectedText(), QStringLiteral("lighten"));
    QVERIFY(m_folder.prompts.messages.isEmpty());
    // The jump is recorded for View, "&Back".
    QCoreApplication::processEvents();
    main()->menu().back->trigger();
    // Book A is where the program opened, before the jump to Book C.
    QCOMPARE(m_app->library().CurrentBook, 0);
}

void TestSearchAllBooks::listsAtMost5000Lines()
{
    // init() has already started the program on the three small books; it has to end before the
    // folder is emptied and filled with one large book.
    main()->close();
    m_app.reset();
    m_folder.reset();
    TestBookSettings settings;
    settings.name = QStringLiteral("Big Book");
    std::vector<TestParagraph> rows;
    for (int k = 1; k <= 6000; ++k)
        rows.push_back({ k / 30 + 1, {}, QStringLiteral("grace %1").arg(k), {} });
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95big.mdb")), rows, settings));
    m_app = m_folder.start();
    QVERIFY(m_app);
    SearchAllWindow *window = openAndSearch(QStringLiteral("grace"));
    // The limit counts result lines only; the heading comes on top of the 5,000.
    QCOMPARE(results(window)->count(), 1 + 5000);
    // The heading and the caption give the full number found, not the number listed.
    QCOMPARE(results(window)->item(0)->text(), QStringLiteral("Big Book — 6,000 paragraphs"));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblSearchAllCaption"))->text(),
        QStringLiteral("6,000 paragraphs found in 1 book; only the first 5,000 are listed."));
}

void TestSearchAllBooks::stopEndsTheSearch()
{
    // Done by hand, as openAndSearch() would wait until the search was over and leave nothing to
    // stop.
    main()->menu().searchAllBooks->trigger();
    SearchAllWindow *window = m_app->searchAllBooks()->window();
    auto *stop = window->findChild<QPushButton *>(QStringLiteral("cmdStopSearchAll"));
    QVERIFY(!stop->isEnabled());
    window->findChild<QLineEdit *>(QStringLiteral("txtSearchAll"))
        ->setText(QStringLiteral("light"));
    // Set up before the click, so that no signal can be missed.
    QSignalSpy finished(&window->engine(), &LibrarySearch::finished);
    window->findChild<QPushButton *>(QStringLiteral("cmdSearchAll"))->click();
    QVERIFY(stop->isEnabled());
    stop->click();
    // No events are processed between the click and this check, so the signal must be emitted
    // while stop->click() is still running.
    QCOMPARE(finished.size(), 1);
    // The signal's first argument is true for a search that was stopped.
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!window->engine().isRunning());
    QVERIFY(!stop->isEnabled());
    QCoreApplication::processEvents(); // results queued before the stop are dropped
    QCOMPARE(results(window)->count(), 0);
    // Only the end is compared, because how many paragraphs were found before the stop depends on
    // timing.
    QVERIFY(window->findChild<QLabel *>(QStringLiteral("lblSearchAllCaption"))
                ->text()
                .endsWith(QStringLiteral("before the search was stopped.")));
}

void TestSearchAllBooks::namesItsControls()
{
    main()->menu().searchAllBooks->trigger();
    SearchAllWindow *window = m_app->searchAllBooks()->window();
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("txtSearchAll"))->accessibleName(),
        QStringLiteral("Search all books for"));
    QCOMPARE(results(window)->accessibleName(), QStringLiteral("Results"));
    // Looked up by type alone, so this takes the first check box found in the window.
    QCOMPARE(window->findChild<QCheckBox *>()->accessibleName(), QStringLiteral("Ignore accents"));
    QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("cmdSearchAll"))->accessibleName(),
        QStringLiteral("Search"));
    QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("cmdStopSearchAll"))->accessibleName(),
        QStringLiteral("Stop"));
    QCOMPARE(
        main()->menu().searchAllBooks->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
}

QTEST_MAIN(TestSearchAllBooks)
#include "tst_searchallbooks.moc"
