/*
 * Follows a theme search from the typed pattern to the finished writings, using small books
 * written into a temporary folder. A theme becomes a criterion, the criterion and a book file are
 * set on a DataSource, and refresh() runs the search; list lines and IDs are then filled from the
 * source, and chosen lines are turned into blocks. The remaining tests fix the wording of the
 * messages shown to the user.
 */
#include "books/datasource.h"
#include "feast/feastselection.h"
#include "testbook.h"

#include <QTemporaryDir>
#include <QTest>

class TestFeastSelection : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other tests, so the book is in place when the theme
    // searches open it.
    void initTestCase();

    void themeFindsTheBodiesThatContainIt_data();
    void themeFindsTheBodiesThatContainIt();
    void illFormedThemeIsRefusedWithTheReason();
    void listsEveryRowUpToFiveHundred_data();
    void listsEveryRowUpToFiveHundred();
    void writingsFollowTheListOrderNotTheClickOrder();
    void fewerFoundQuestionHasTwoBlanksBeforeTheNumber();
    void savedMessageNamesThePath();

private:
    QString bookPath() const { return m_dir.filePath(QStringLiteral("95feast.mdb")); }
    void runTheme(DataSource &source, const QString &theme);
    // Owns the folder for the books written by these tests and removes it with its contents when
    // the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestFeastSelection::initTestCase()
{
    // Paragraph IDs follow the position here, starting at 1, and the expected ID lists rely on
    // that. Add new rows at the end, and check that their bodies do not match an existing theme.
    const std::vector<TestParagraph> rows = {
        { 1, QStringLiteral("I"), QStringLiteral("Love one another"), {} },
        { 1, QString(), QStringLiteral("The earth is but one country"), {} },
        { 2, QStringLiteral("II"), QStringLiteral("Be ye LOVELY and kind"), {} },
        { 3, QString(), QStringLiteral("God's love is [great]"), {} },
        { {}, QString(), QStringLiteral("  Gloves are 50% off  "), {} },
        { 4, QStringLiteral("IV"), QStringLiteral("Unity of mankind"), {} },
        { 5, QString(), QStringLiteral("Page 12 is plain"), {} },
        { 6, QString(), QStringLiteral("He said: \"Arise\""), {} },
    };
    QVERIFY(writeTestBook(bookPath(), rows));
}

void TestFeastSelection::runTheme(DataSource &source, const QString &theme)
{
    // The file and the criterion have to be set before refresh(), which carries out the search and
    // leaves its reason in lastError() when it fails.
    source.setDatabaseFile(bookPath());
    source.setRecordSource(themeCriterion(theme, nullptr));
    QVERIFY2(source.refresh(), qPrintable(source.lastError()));
}

void TestFeastSelection::themeFindsTheBodiesThatContainIt_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QList<int>>("ids");

    // Matches LOVELY in row 3 and Gloves in row 5 as well as the plain word, so neither case nor
    // word limits count.
    QTest::newRow("any case, inside words") << "love" << QList<int> { 1, 3, 4, 5 };
    QTest::newRow("blanks around are dropped") << "  unity " << QList<int> { 6 };
    QTest::newRow("apostrophe is plain") << "God's" << QList<int> { 4 };
    QTest::newRow("double quote is plain") << "\"Arise\"" << QList<int> { 8 };
    // The star stands for any run of characters, so the words in between are skipped. The first
    // paragraph also has the word one, but no country after it.
    QTest::newRow("wildcards keep their meaning") << "one*country" << QList<int> { 2 };
    QTest::newRow("digit wildcard") << "page ##" << QList<int> { 7 };
    // A bracket opens a character set, so a literal one is written as a set that holds just the
    // bracket. The closing bracket needs no such care outside a set.
    QTest::newRow("bracket taken literally") << "[[]great]" << QList<int> { 4 };
    QTest::newRow("percent is plain") << "50%" << QList<int> { 5 };
    QTest::newRow("nothing") << "zqxj" << QList<int> {};
}

void TestFeastSelection::themeFindsTheBodiesThatContainIt()
{
    QFETCH(QString, theme);
    QFETCH(QList<int>, ids);
    DataSource source;
    runTheme(source, theme);
    QList<int> found;
    for (int i = 0; i < source.recordCount(); ++i)
        found.append(*source.paragraphAt(i)->id);
    // Compares order as well as content: the matches must come back in rising ID order.
    QCOMPARE(found, ids);
}

void TestFeastSelection::illFormedThemeIsRefusedWithTheReason()
{
    QString error;
    // The bracket is never closed, so no criterion comes back and the reason is put into the
    // string. Callers that don't need the reason pass a null pointer, as the other tests do.
    QVERIFY(!themeCriterion(QStringLiteral("[love"), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(FeastMessages::invalidTheme(error),
        QStringLiteral("The theme is not a valid search pattern: ") + error);
}

// The capped flag is already set at exactly 500 rows, where nothing has been left out. It means
// that the limit was reached, not that rows are missing.
void TestFeastSelection::listsEveryRowUpToFiveHundred_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("capped");

    QTest::newRow("three") << 3 << 3 << false;
    QTest::newRow("one short of the cap") << 499 << 499 << false;
    QTest::newRow("exactly five hundred") << 500 << 500 << true;
    QTest::newRow("seven hundred") << 700 << 500 << true;
}

void TestFeastSelection::listsEveryRowUpToFiveHundred()
{
    QFETCH(int, rows);
    QFETCH(int, listed);
    QFETCH(bool, capped);

    const QString path = m_dir.filePath(QStringLiteral("95many.mdb"));
    QVERIFY(writeTestBook(path, numberedParagraphs(rows)));
    DataSource source;
    source.setDatabaseFile(path);
    source.setRecordSource(themeCriterion(QStringLiteral("paragraph"), nullptr));
    QVERIFY(source.refresh());
    // The limit belongs to the list and not to the search: with 700 rows the source still counts
    // 700 while the list stops at 500.
    QCOMPARE(source.recordCount(), rows);

    const WritingsList list = FillWritingsList(source);
    QCOMPARE(list.lines.size(), listed);
    QCOMPARE(int(list.WritingIDs.size()), listed);
    QCOMPARE(list.capped, capped);
    QCOMPARE(list.lines.first(), QStringLiteral("Page: 1    Paragraph 1..."));
    // IDs and lines run in parallel, so the last ID equals the number of lines listed, 500 in the
    // case of 700 rows.
    QCOMPARE(list.WritingIDs.back(), std::optional<qint32>(listed));
}

void TestFeastSelection::writingsFollowTheListOrderNotTheClickOrder()
{
    const QString path = m_dir.filePath(QStringLiteral("95ten.mdb"));
    QVERIFY(writeTestBook(path, numberedParagraphs(10)));
    DataSource source;
    source.setDatabaseFile(path);
    source.setRecordSource(themeCriterion(QStringLiteral("paragraph"), nullptr));
    QVERIFY(source.refresh());
    const WritingsList list = FillWritingsList(source);

    const FeastHeading heading { QStringLiteral("LSA"), QStringLiteral("Words (July 13)") };
    // The numbers are list indices from 0, given out of order on purpose. Each one leads through
    // the list's IDs to a paragraph: index 2 holds ID 3. The result opens with an empty string,
    // the same shape that the document text is built from.
    const QStringList writings = buildFeastWritings(source, list, { 5, 2, 9 }, heading);
    // Lines 2, 5 and 9 are the paragraphs of IDs 3, 6 and 10, each on its own
    // page and in no section.
    QCOMPARE(writings,
        (QStringList { QString(),
            QStringLiteral("LSA  -  The Feast of Words (July 13)\r\n\r\n  Paragraph 3\r\n\r\n"
                           "The Orvalis p.3"),
            QStringLiteral("LSA  -  The Feast of Words (July 13)\r\n\r\n  Paragraph 6\r\n\r\n"
                           "The Orvalis p.6"),
            QStringLiteral("LSA  -  The Feast of Words (July 13)\r\n\r\n  Paragraph 10\r\n\r\n"
                           "The Orvalis p.10") }));
    // With nothing chosen the result still has the agreed empty shape, so callers can compare
    // against it.
    QCOMPARE(buildFeastWritings(source, list, {}, heading), emptyFeastWritings());
}

void TestFeastSelection::fewerFoundQuestionHasTwoBlanksBeforeTheNumber()
{
    // The number found comes first and the number requested second; swapping the arguments would
    // still compile.
    QCOMPARE(FeastMessages::fewerFound(3, 5),
        QStringLiteral("Only 3 Writtings were found, while you requested  5\r\n\r\nContinue on?"));
}

void TestFeastSelection::savedMessageNamesThePath()
{
    // The path is placed inside the sentence, after an empty line made of two CRLF pairs, and the
    // text goes on behind it.
    QCOMPARE(FeastMessages::documentSaved(QStringLiteral("/home/a/feast.txt")),
        QStringLiteral(
            "Done. Now exit this program and go to your copy of Microsoft Word, or Lotus "
            "Word Pro, or WordPerfect etc. and load the file: \r\n\r\n/home/a/feast.txt "
            "to edit it."));
}

// Supplies main() with a QCoreApplication and no GUI. The moc file is included after it because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFeastSelection)
#include "tst_feastselection.moc"
