/*
 * Checks how a page of book text is put together from the paragraphs that begin at the current
 * row, and how its caption and highlight are worked out. Each book test writes a small database
 * into a temporary folder, opens it through a DataSource, steps to the starting row and composes
 * from there. The composed page carries the text, whether it was cut, and how many rows count as
 * shown; the caption is then built from that page. The source must be given its file before
 * refresh, and refresh must succeed before rows can be read.
 */
#include "reading/pagecomposer.h"
#include "testbook.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Four characters follow each paragraph, the last one included; the length sums in the tests below
// depend on this.
const QString Gap = QStringLiteral("\r\n\r\n");
// The page shown holds at most 31,500 characters of book text, as its warning says.
constexpr int ShownCharacters = 31500;
}

class TestPageComposer : public QObject {
    Q_OBJECT

private slots:
    void composesThePage_data();
    void composesThePage();
    void cutsAtTheCharacterLimit_data();
    void cutsAtTheCharacterLimit();
    void nextPageBeginsAfterTheParagraphsShown_data();
    void nextPageBeginsAfterTheParagraphsShown();
    void highlightsTheFindText_data();
    void highlightsTheFindText();

private:
    // Shared by all tests and removed with the test object, so each test has to choose file names
    // that do not collide.
    QTemporaryDir m_dir;
};

void TestPageComposer::composesThePage_data()
{
    QTest::addColumn<QVariantList>("pages");
    QTest::addColumn<QStringList>("romans");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("queryMode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");

    const QStringList noSections { QString(), QString(), QString(), QString(), QString() };
    // Starting at row index 3 leaves two of the three paragraphs asked for. With no row after
    // them, the end page comes from the last row shown, hence 2-3.
    QTest::newRow("end of the set: two paragraphs, last page")
        << QVariantList { 1, 1, 1, 2, 3 } << noSections << 3 << false
        << QStringLiteral("p4") + Gap + QStringLiteral("p5") + Gap
        << QStringLiteral("The Orvalis: Book  pp.2-3");
    QTest::newRow("row after the page on the same page")
        << QVariantList { 12, 12, 12, 12, 13 } << noSections << 0 << false
        << QStringLiteral("p1") + Gap + QStringLiteral("p2") + Gap + QStringLiteral("p3") + Gap
        << QStringLiteral("The Orvalis: Book  p.12");
    // All three paragraphs shown are on page 12; the 13 comes from the row after them, because the
    // end page is read there when such a row exists.
    QTest::newRow("row after the page on the next page")
        << QVariantList { 12, 12, 12, 13, 13 } << noSections << 0 << false
        << QStringLiteral("p1") + Gap + QStringLiteral("p2") + Gap + QStringLiteral("p3") + Gap
        << QStringLiteral("The Orvalis: Book  pp.12-13");
    // Same rows as above, but in query mode the caption names only the first paragraph's page.
    QTest::newRow("query mode shows one page")
        << QVariantList { 12, 12, 12, 13, 13 } << noSections << 0 << true
        << QStringLiteral("p1") + Gap + QStringLiteral("p2") + Gap + QStringLiteral("p3") + Gap
        << QStringLiteral("The Orvalis: Book  p.12");
    // The label comes from the first paragraph shown, here row index 1, and keeps its own blanks:
    // one before and one after II, next to those the caption adds.
    QTest::newRow("section of the first paragraph, untrimmed")
        << QVariantList { 1, 1, 1, 1, 1 }
        << QStringList { QString(), QStringLiteral(" II "), QString(), QString(), QString() } << 1
        << false
        << QStringLiteral("p2") + Gap + QStringLiteral("p3") + Gap + QStringLiteral("p4") + Gap
        << QStringLiteral("The Orvalis: Book - Section:  II   p.1");
    QTest::newRow("empty section label")
        << QVariantList { 1, 1, 1, 1, 1 }
        << QStringList { QStringLiteral(""), QString(), QString(), QString(), QString() } << 0
        << false
        << QStringLiteral("p1") + Gap + QStringLiteral("p2") + Gap + QStringLiteral("p3") + Gap
        << QStringLiteral("The Orvalis: Book  p.1");
    // Without a page on the first paragraph the caption names no page at all, although the later
    // rows have one.
    QTest::newRow("no page on the first paragraph")
        << QVariantList { QVariant(), 4, 4, 4, 4 } << noSections << 0 << false
        << QStringLiteral("p1") + Gap + QStringLiteral("p2") + Gap + QStringLiteral("p3") + Gap
        << QStringLiteral("The Orvalis: Book");
    // The row after the page has no number, so the caption falls back to 7 and does not look
    // further to the 8.
    QTest::newRow("no page after the page: end page is the first")
        << QVariantList { 7, 7, 7, QVariant(), 8 } << noSections << 0 << false
        << QStringLiteral("p1") + Gap + QStringLiteral("p2") + Gap + QStringLiteral("p3") + Gap
        << QStringLiteral("The Orvalis: Book  p.7");
}

void TestPageComposer::composesThePage()
{
    QFETCH(QVariantList, pages);
    QFETCH(QStringList, romans);
    QFETCH(int, start);
    QFETCH(bool, queryMode);
    QFETCH(QString, text);
    QFETCH(QString, caption);

    std::vector<TestParagraph> rows;
    for (int i = 0; i < pages.size(); ++i)
        rows.push_back({ pages[i], romans[i], QStringLiteral("p%1").arg(i + 1), QString() });
    // The data tag keeps the file names of the table's rows apart.
    const QString path = m_dir.filePath(QStringLiteral("%1.mdb").arg(QTest::currentDataTag()));
    QVERIFY(writeTestBook(path, rows));
    DataSource source;
    source.setDatabaseFile(path);
    QVERIFY(source.refresh());
    // After refresh the first row is current, so this many steps reach the row index in start.
    for (int i = 0; i < start; ++i)
        source.moveNext();

    const ComposedPage page = composePage(source, 3);
    QCOMPARE(page.text, text);
    QCOMPARE(sectionCaption(QStringLiteral("Book"), page, queryMode), caption);
    QCOMPARE(source.position(), start); // composing never moves the current row
}

void TestPageComposer::cutsAtTheCharacterLimit_data()
{
    QTest::addColumn<int>("bodyLength");
    QTest::addColumn<bool>("truncated");

    // Two paragraphs, each followed by its four-character gap.
    QTest::newRow("31,500 shown whole") << (ShownCharacters - 8) / 2 << false;
    // One more character in each of the two bodies makes 31,502 in all.
    QTest::newRow("31,501 is cut") << (ShownCharacters - 8) / 2 + 1 << true;
}

void TestPageComposer::cutsAtTheCharacterLimit()
{
    QFETCH(int, bodyLength);
    QFETCH(bool, truncated);
    const QString body(bodyLength, u'x');
    const QString path = m_dir.filePath(QStringLiteral("long%1.mdb").arg(bodyLength));
    QVERIFY(writeTestBook(
        path, { { 1, QString(), body, QString() }, { 1, QString(), body, QString() } }));
    DataSource source;
    source.setDatabaseFile(path);
    QVERIFY(source.refresh());

    const ComposedPage page = composePage(source, 2);
    const QString whole = body + Gap + body + Gap;
    QCOMPARE(page.truncated, truncated);
    if (!truncated) {
        QCOMPARE(page.text, whole);
        QCOMPARE(page.text.size(), qsizetype(ShownCharacters));
    } else {
        QCOMPARE(whole.size(), ShownCharacters + 2);
        // The notice is added after the cut, so a cut page is longer than the limit. Here the cut
        // drops only the last two characters, half of the final gap.
        QCOMPARE(page.text,
            whole.left(ShownCharacters) + Gap + QStringLiteral("-----------------\r\n")
                + QStringLiteral(
                    "WARNING: You requested more than 32,000 characters, which is more than "
                    "can be displayed. This output has been truncated to 31500 characters."));
    }
}

void TestPageComposer::nextPageBeginsAfterTheParagraphsShown_data()
{
    QTest::addColumn<QList<int>>("bodyLengths"); // of a page of five paragraphs at most
    QTest::addColumn<int>("rowsShown");

    QTest::newRow("page shown whole") << QList<int> { 100, 100, 100 } << 3;
    // Three paragraphs with their gaps take 30,012 characters, so the fourth is cut after 1,488.
    // It does not count as shown and the next page begins with it.
    QTest::newRow("cut inside the fourth") << QList<int> { 10000, 10000, 10000, 2000, 10 } << 3;
    // The first body fills the limit exactly and only its gap is lost, so it counts as shown.
    QTest::newRow("cut just after the first's text") << QList<int> { ShownCharacters, 10, 10 } << 1;
    // 15747 + 4 + 15747 = 31,498: both bodies fit and the cut falls inside the last gap, which
    // does not matter for the count.
    QTest::newRow("cut in the gap after the second")
        << QList<int> { (ShownCharacters - 8) / 2 + 1, (ShownCharacters - 8) / 2 + 1 } << 2;
    // Not even the first paragraph fits, yet it counts as one. With 0 the next page would begin at
    // the same row and paging would never get past it.
    QTest::newRow("first paragraph longer than the cut") << QList<int> { 40000, 10 } << 1;
}

void TestPageComposer::nextPageBeginsAfterTheParagraphsShown()
{
    QFETCH(QList<int>, bodyLengths);
    QFETCH(int, rowsShown);
    std::vector<TestParagraph> rows;
    for (int length : bodyLengths)
        rows.push_back({ 1, QString(), QString(length, u'x'), QString() });
    const QString path = m_dir.filePath(QStringLiteral("shown%1.mdb").arg(QTest::currentDataTag()));
    QVERIFY(writeTestBook(path, rows));
    DataSource source;
    source.setDatabaseFile(path);
    QVERIFY(source.refresh());
    // Five is the most that may be taken, so the shorter books simply end earlier.
    QCOMPARE(composePage(source, 5).rowsShown, rowsShown);
}

void TestPageComposer::highlightsTheFindText_data()
{
    QTest::addColumn<QString>("findText");
    QTest::addColumn<int>("position");

    // Positions count from 0, and the l of light is at 13.
    QTest::newRow("found, letter case ignored") << QStringLiteral("LIGHT") << 13;
    QTest::newRow("one character is not highlighted") << QStringLiteral("L") << -1;
    // The text does begin with these letters, but a match at position 0 is reported as -1, just
    // like no match.
    QTest::newRow("at the very start is not highlighted") << QStringLiteral("let") << -1;
    QTest::newRow("absent") << QStringLiteral("darkness") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestPageComposer::highlightsTheFindText()
{
    QFETCH(QString, findText);
    QFETCH(int, position);
    QCOMPARE(
        highlightPosition(QStringLiteral("Let there be light"), findText), qsizetype(position));
}

QTEST_GUILESS_MAIN(TestPageComposer)
#include "tst_pagecomposer.moc"
