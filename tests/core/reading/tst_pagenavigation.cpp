/*
 * Checks how moves through a book lead to a page being shown, searched for or refused. A move in
 * the DataSource emits repositioned, the handler set up in bind passes it to PageNavigation, and
 * the answer ShowPage counts as one composed page. A page search may cause several such rounds,
 * and an empty query result leads back to the whole book from inside the handler. The tests
 * therefore compare the two counters, the current paragraph and the recorded prompts.
 */
#include "books/datasource.h"
#include "reading/pagenavigation.h"
#include "scriptedprompts.h"
#include "testbook.h"

#include <QTemporaryDir>
#include <QTest>

// The reposition handling and the page search over a book whose printed
// pages 3 to 7 and 9 to 29 have no paragraph of their own.
class TestPageNavigation : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again before each data row, so every run
    // starts with a fresh book, source and counters.
    void init();

    void pageSearchTriesUpToTenFurtherPages_data();
    void pageSearchTriesUpToTenFurtherPages();
    void findThatMissesIsReportedOutsideAPageSearch();
    void pageBusyComposesNothing();
    void scrollBarIsRefusedInAQuery();
    void goToPageWorksWithinAQuery();
    void emptyQueryResultFallsBackToTheWholeBookOnce();
    void emptyBookFallsBackAtMostOnce();

private:
    // Binds the source and forwards every reposition, counting the pages
    // the window would compose.
    void bind(const QString &path);
    QString bookPath() const { return m_dir.filePath(QStringLiteral("95gaps.mdb")); }
    // An empty set of rows has no current paragraph; the null check turns that into an empty
    // string.
    QString body() const { return m_data->current() ? m_data->current()->body : QString(); }

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    // The navigation is built on the source, so it is declared after it and destroyed before it.
    std::unique_ptr<DataSource> m_data;
    std::unique_ptr<PageNavigation> m_navigation;
    int m_pagesShown = 0;
    int m_repositions = 0;
};

void TestPageNavigation::init()
{
    // Pages 1, 2, 8 and 30 exist. The gap from 3 to 7 can be crossed by one search, while the gap
    // from 9 to 29 is longer than a search reaches unless it starts at 20 or later.
    const std::vector<TestParagraph> rows = {
        { 1, QStringLiteral("I"), QStringLiteral("one"), QString() },
        { 1, QString(), QStringLiteral("two"), QString() },
        { 2, QString(), QStringLiteral("three"), QString() },
        { 8, QString(), QStringLiteral("five light"), QString() },
        { 30, QString(), QStringLiteral("seven light"), QString() },
    };
    QVERIFY(writeTestBook(bookPath(), rows));
    // The prompts are emptied before bind, because binding already repositions and could add
    // messages.
    m_prompts = ScriptedPrompts();
    bind(bookPath());
}

void TestPageNavigation::bind(const QString &path)
{
    m_data = std::make_unique<DataSource>();
    m_navigation = std::make_unique<PageNavigation>(*m_data, m_prompts);
    m_pagesShown = 0;
    m_repositions = 0;
    // Connected before the refresh below, so that the first positioning is counted too; the tests
    // rely on one page being shown after bind.
    connect(m_data.get(), &DataSource::repositioned, this, [this] {
        ++m_repositions;
        // Handling a reposition can reposition the source again and re-enter this lambda. The
        // limit turns an endless round into a failed test instead of a stack overflow.
        QVERIFY2(m_repositions < 100, "the reposition handling does not end");
        if (m_repositions >= 100)
            return;
        if (m_navigation->reposition(false) == PageNavigation::Step::ShowPage)
            ++m_pagesShown;
    });
    m_data->setDatabaseFile(path);
    QVERIFY(m_data->refresh());
}

void TestPageNavigation::pageSearchTriesUpToTenFurtherPages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("finds");

    QTest::newRow("a page with paragraphs") << 2 << QStringLiteral("three") << 1;
    QTest::newRow("one page further") << 7 << QStringLiteral("five light") << 2;
    // Pages 3, 4, 5, 6 and 7 miss and 8 is found, which makes six finds.
    QTest::newRow("five pages further") << 3 << QStringLiteral("five light") << 6;
    // The first try and ten further ones cover 20 to 30, so the last permitted find succeeds.
    QTest::newRow("ten pages further") << 20 << QStringLiteral("seven light") << 11;
    // Starting one page earlier, the same eleven tries end at 29 and the current row stays where
    // it was.
    QTest::newRow("eleven misses change nothing") << 19 << QStringLiteral("one") << 11;
    QTest::newRow("past the last page") << 31 << QStringLiteral("one") << 11;
}

void TestPageNavigation::pageSearchTriesUpToTenFurtherPages()
{
    QFETCH(int, page);
    QFETCH(QString, first);
    QFETCH(int, finds);
    // Binding has already repositioned once, so only the difference belongs to the search.
    const int before = m_repositions;
    m_navigation->scrollTo(page);
    QCOMPARE(m_repositions - before, finds);
    QCOMPARE(body(), first);
    // One page was shown by bind. Misses inside the search add none, and a hit adds exactly one.
    QCOMPARE(m_pagesShown, first == QStringLiteral("one") ? 1 : 2);
    QVERIFY(m_prompts.messages.isEmpty());
    // The silent flag must be down again after a failed search as well, or later misses would go
    // unreported.
    QVERIFY(!m_navigation->PageSearchSilent);
}

void TestPageNavigation::findThatMissesIsReportedOutsideAPageSearch()
{
    m_data->moveNext();
    // Outside a page search the first miss is told, and ends the search.
    m_navigation->searchPage(19);
    QCOMPARE(m_prompts.messages.size(), 1);
    QCOMPARE(m_prompts.messages[0].text, PageNavigation::noMoreTextMessage());
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Information);
    QCOMPARE(body(), QStringLiteral("two"));
    // The page is composed again from the row that stayed current.
    QCOMPARE(m_pagesShown, 3);
}

void TestPageNavigation::pageBusyComposesNothing()
{
    m_data->moveNext();
    // These calls go straight to the navigation without a signal, so the returned step is checked
    // and not the counter.
    QCOMPARE(m_navigation->reposition(true), PageNavigation::Step::Nothing);
    QCOMPARE(m_navigation->reposition(false), PageNavigation::Step::ShowPage);
}

void TestPageNavigation::scrollBarIsRefusedInAQuery()
{
    QString error;
    m_data->setRecordSource(Criterion::like(TextField::Body, QStringLiteral("*light*"), &error));
    QVERIFY(m_data->refresh());
    // Page 30 is in the query result, so the refusal is due to the query and not to a missing
    // page.
    m_navigation->scrollTo(30);
    QCOMPARE(m_prompts.texts(), QStringList { PageNavigation::unQueryFirstMessage() });
    QCOMPARE(body(), QStringLiteral("five light"));
    QVERIFY(!m_navigation->PageSearchSilent);
}

void TestPageNavigation::goToPageWorksWithinAQuery()
{
    QString error;
    m_data->setRecordSource(Criterion::like(TextField::Body, QStringLiteral("*light*"), &error));
    QVERIFY(m_data->refresh());
    // Unlike the scroll bar this is allowed in a query: it tries 25 to 30 and finds the paragraph
    // on 30.
    m_navigation->goToPage(25);
    QCOMPARE(body(), QStringLiteral("seven light"));
    QVERIFY(m_prompts.messages.isEmpty());
    QVERIFY(!m_navigation->PageSearchSilent);
}

void TestPageNavigation::emptyQueryResultFallsBackToTheWholeBookOnce()
{
    m_data->moveNext();
    QString error;
    m_data->setRecordSource(Criterion::like(TextField::Body, QStringLiteral("*dark*"), &error));
    QVERIFY(m_data->refresh());
    QCOMPARE(m_prompts.texts(), QStringList { PageNavigation::noParagraphsMessage() });
    QVERIFY(m_data->isWholeBook());
    QCOMPARE(body(), QStringLiteral("one"));
    // Bind and moveNext showed one page each. The empty result shows none, and the return to the
    // whole book shows the third.
    QCOMPARE(m_pagesShown, 3);
}

void TestPageNavigation::emptyBookFallsBackAtMostOnce()
{
    const QString empty = m_dir.filePath(QStringLiteral("95empty.mdb"));
    QVERIFY(writeTestBook(empty, {}));
    bind(empty);
    // The whole book holds nothing: nothing to show and nothing to say; the
    // book is reported by whoever bound it.
    QVERIFY(m_prompts.messages.isEmpty());
    QCOMPARE(m_pagesShown, 0);

    // A query on it finds nothing: told once, and back on the empty book.
    QString error;
    m_data->setRecordSource(Criterion::like(TextField::Body, QStringLiteral("*x*"), &error));
    QVERIFY(m_data->refresh());
    QCOMPARE(m_prompts.texts(), QStringList { PageNavigation::noParagraphsMessage() });
    QVERIFY(m_data->isWholeBook());
    // One reposition from bind, one from the empty query result and one from the return to the
    // book. The book is empty too, but that must not start another fallback.
    QCOMPARE(m_repositions, 3);
    QCOMPARE(m_pagesShown, 0);
}

QTEST_GUILESS_MAIN(TestPageNavigation)
#include "tst_pagenavigation.moc"
