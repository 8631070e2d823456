/*
 * Checks that text wraps to a width counted in code points and that a paragraph gets the number of
 * the page its first line falls on. Rows of sample text feed wrappedLineCount, two tests drive a
 * small PageLayout of 10 characters by 3 lines, and the last runs layOutPages over a whole book.
 * Calls to place and breakPage build on the lines placed before them, so their order decides the
 * page numbers expected.
 */
#include "pagelayout.h"
#include "sourcebook.h"

#include <QTest>

class TestPageLayout : public QObject {
    Q_OBJECT
private slots:
    void wrapsGreedilyByCodePoint_data();
    void wrapsGreedilyByCodePoint();
    void paragraphsBeginOnTheirPage();
    void aPageBreakStartsTheNextPage();
    void aBookIsLaidOutOnTheBookPage();
};

void TestPageLayout::wrapsGreedilyByCodePoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty takes its line") << QString() << 10 << 1;
    QTest::newRow("fits exactly") << QStringLiteral("1234567890") << 10 << 1;
    // "1 In the" takes 8 of the 10 characters and " beginning" would make it 18, so the last word
    // goes to a second line.
    QTest::newRow("breaks between words") << QStringLiteral("1 In the beginning") << 10 << 2;
    QTest::newRow("long word cut") << QStringLiteral("abcdefghijklmnopqrstuvwxy") << 10 << 3;
    // The text is 13 characters as written, but 9 once the five blanks count as one.
    QTest::newRow("runs of blanks are one break") << QStringLiteral("abcd     efgh") << 10 << 1;
    // Ten Gothic letters, each a surrogate pair: one line, not two.
    QTest::newRow("surrogate pairs count once")
        << QString::fromUtf8("\xF0\x90\x8C\xB0\xF0\x90\x8C\xB0\xF0\x90\x8C\xB0\xF0\x90\x8C\xB0"
                             "\xF0\x90\x8C\xB0\xF0\x90\x8C\xB0\xF0\x90\x8C\xB0\xF0\x90\x8C\xB0"
                             "\xF0\x90\x8C\xB0\xF0\x90\x8C\xB0")
        << 10 << 1;
    // Vowel points count as code points: the first word has 6 letters and 5 points, which fills
    // the 11. Counting letters alone, both words would fit on one line (6 + 1 + 3 = 10).
    QTest::newRow("Hebrew words") << QString::fromUtf8("בְּרֵאשִׁית בָּרָא") << 11 << 2;
}

void TestPageLayout::wrapsGreedilyByCodePoint()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, lines);
    QCOMPARE(wrappedLineCount(text, width), lines);
}

void TestPageLayout::paragraphsBeginOnTheirPage()
{
    PageLayout layout(10, 3);
    QCOMPARE(layout.pageCount(), 1);
    QCOMPARE(layout.place(QStringLiteral("two lines of text")), 1); // lines 1-2
    QCOMPARE(layout.place(QStringLiteral("one")), 1); // line 3
    QCOMPARE(layout.place(QStringLiteral("next")), 2); // line 4
    QCOMPARE(layout.pageCount(), 2);
}

void TestPageLayout::aPageBreakStartsTheNextPage()
{
    PageLayout layout(10, 3);
    layout.breakPage(); // nothing on page 1 yet: stays there
    QCOMPARE(layout.place(QStringLiteral("a")), 1);
    layout.breakPage();
    QCOMPARE(layout.place(QStringLiteral("b")), 2);
    QCOMPARE(layout.place(QStringLiteral("c")), 2);
    QCOMPARE(layout.place(QStringLiteral("d")), 2);
    layout.breakPage(); // page 2 is full: the next line is on page 3 anyway
    QCOMPARE(layout.place(QStringLiteral("e")), 3);
}

void TestPageLayout::aBookIsLaidOutOnTheBookPage()
{
    // 45 lines of 70 characters: 44 one-line paragraphs, one of 3 lines
    // (141 characters) that begins on line 45, and one after it on page 2.
    SourceBook book;
    book.pagesFromSource = true;
    for (int i = 0; i < 44; ++i)
        book.paragraphs.push_back({ 7, {}, QStringLiteral("line") });
    book.paragraphs.push_back({ 7, {}, QString(141, u'x') });
    book.paragraphs.push_back({ 7, {}, QStringLiteral("after") });
    layOutPages(&book);
    QVERIFY(!book.pagesFromSource);
    QCOMPARE(book.paragraphs[0].page, 1);
    // The long paragraph keeps page 1, where it begins, though its second and third lines fall on
    // page 2.
    QCOMPARE(book.paragraphs[44].page, 1);
    QCOMPARE(book.paragraphs[45].page, 2);
}

QTEST_GUILESS_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
