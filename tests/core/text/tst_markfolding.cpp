/*
 * Searches text with accents and vowel marks ignored, and with them kept for comparison, in two
 * data-driven tests. One builds a Like criterion from a pattern and matches it against the body of
 * a one-paragraph book. The other asks for the position and length of the occurrence to select in
 * a page, where the length can exceed that of the typed text because marks count as characters.
 * Testing both settings on the same data also catches folding that leaks into ordinary searching.
 */
#include "books/bookcontents.h"
#include "text/criterion.h"
#include "text/findtext.h"
#include "text/markfolding.h"

#include <QTest>

// Finding with accents and vowel marks ignored: the condition a find, a
// query term, the note search and the Feast theme build, and the
// occurrence the page selects.
class TestMarkFolding : public QObject {
    Q_OBJECT

private slots:
    void matchesWithoutMarks_data();
    void matchesWithoutMarks();
    void selectsTheSameOccurrence_data();
    void selectsTheSameOccurrence();
};

void TestMarkFolding::matchesWithoutMarks_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact"); // matches with the option off
    QTest::addColumn<bool>("ignoring"); // with it on

    QTest::newRow("Spanish: jehova finds Jehová")
        << "*jehova*" << QString::fromUtf8("Dijo Jehová a Moisés") << false << true;
    // Here the accent is in the pattern and not in the text, so folding has to apply to both
    // sides.
    QTest::newRow("Spanish: an accent typed finds it too")
        << "*Moisés*" << QString::fromUtf8("Dijo Jehová a Moises") << false << true;
    QTest::newRow("Spanish: ñ as n") << "*nino*" << QString::fromUtf8("el Niño") << false << true;
    QTest::newRow("French: é, è, ê, ë and ç as their letters")
        << "*eleve fete noel garcon*" << QString::fromUtf8("Élève fête Noël garçon") << false
        << true;
    // Each accent is a separate combining character after its letter, so replacing precomposed
    // letters alone would not make this match.
    QTest::newRow("French: decomposed accents as well")
        << "*eleve*" << QString::fromUtf8("E\u0301le\u0300ve") << false << true;
    QTest::newRow("Arabic with harakat, shadda and tatweel")
        << QString::fromUtf8("*محمد رسول*") << QString::fromUtf8("مُحَمَّدٌ رَسُولُ اللّٰهِ") << false << true;
    QTest::newRow("Arabic: tanwin and sukun")
        << QString::fromUtf8("*كتابا*") << QString::fromUtf8("كِتَابًا مَكْتُوبًا") << false << true;
    QTest::newRow("Arabic: the tatweel is ignored")
        << QString::fromUtf8("*الله*") << QString::fromUtf8("الـلـه") << false << true;
    QTest::newRow("Persian with harakat")
        << QString::fromUtf8("*کتاب*") << QString::fromUtf8("کِتابِ مَن") << false << true;
    QTest::newRow("Hebrew with points")
        << QString::fromUtf8("*בראשית*") << QString::fromUtf8("בְּרֵאשִׁית בָּרָא") << false << true;
    QTest::newRow("Hebrew with cantillation")
        << QString::fromUtf8("*ברא*") << QString::fromUtf8("בָּרָ֣א") << false << true;
    // True in both columns: with marks kept, é itself counts as lying between a and f.
    QTest::newRow("a base letter inside a range holds its accented letter")
        << "*[a-f]l*" << QString::fromUtf8("él") << true << true;
    // The ? takes the o; it is the final á against a that makes this fail with marks kept.
    QTest::newRow("a pattern keeps its meaning: ? takes one letter")
        << "*jeh?va*" << QString::fromUtf8("Jehová") << false << true;
    QTest::newRow("a different letter is still different")
        << "*jehovi*" << QString::fromUtf8("Jehová") << false << false;
    QTest::newRow("case is ignored either way")
        << "*JEHOVA*" << QString::fromUtf8("jehova") << true << true;
}

void TestMarkFolding::matchesWithoutMarks()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, exact);
    QFETCH(bool, ignoring);
    const BookContents contents({ Paragraph { 1, 1, 1, QString(), text, QString() } });
    for (const auto &[marks, expected] :
        { std::pair { Marks::Keep, exact }, std::pair { Marks::Ignore, ignoring } }) {
        QString error;
        const std::optional<Criterion> like
            = Criterion::like(TextField::Body, pattern, &error, marks);
        // Leaves the test with the reason when no criterion was built, before the empty optional
        // would be dereferenced below.
        QVERIFY2(like, qPrintable(error));
        QCOMPARE(like->matches(contents, 0), expected);
    }
}

// Each page needs a word before the match, since the test demands a position above 0, and marks
// that the typed text lacks, since it demands no match with marks kept.
void TestMarkFolding::selectsTheSameOccurrence_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<QString>("selected");

    QTest::newRow("jehova selects Jehová")
        << QString::fromUtf8("Y dijo Jehová a Moisés") << "jehova" << QString::fromUtf8("Jehová");
    // Five typed letters select eight characters here, three of them combining marks, starting at
    // position 2.
    QTest::newRow("the marks after the last letter are selected too") << QString::fromUtf8(
        "x E\u0301le\u0300ve\u0301 y") << "eleve" << QString::fromUtf8("E\u0301le\u0300ve\u0301");
    QTest::newRow("Hebrew with points")
        << QString::fromUtf8("וַיֹּאמֶר בְּרֵאשִׁית") << QString::fromUtf8("בראשית")
        << QString::fromUtf8("בְּרֵאשִׁית");
}

void TestMarkFolding::selectsTheSameOccurrence()
{
    QFETCH(QString, page);
    QFETCH(QString, findText);
    QFETCH(QString, selected);
    qsizetype length = 0;
    const qsizetype at = occurrenceToSelect(page, findText, Marks::Ignore, &length);
    QVERIFY(at > 0);
    QCOMPARE(page.mid(at, length), selected);
    QCOMPARE(occurrenceToSelect(page, findText), -1); // the option off finds none
}

QTEST_MAIN(TestMarkFolding)
#include "tst_markfolding.moc"
