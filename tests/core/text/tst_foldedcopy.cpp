/*
 * Compares a FoldedCopy of a list of paragraphs, and the searches over it, with LikePattern run on
 * one paragraph after another. Plain texts go through FoldedNeedle to nextContaining and
 * previousContaining, and patterns go through PatternScan; engineNext and enginePrevious give the
 * expected index, or -1. The random tests keep the paragraphs twice, as Texts for the engine and
 * as the copy, so a change to one must be made to the other before the next comparison. Fixed
 * seeds give the same books in each run, so a failure comes back.
 */
#include "text/foldedcopy.h"
#include "text/likepattern.h"
#include "text/patternscan.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

// The folded copy of a field and the scans over it, checked against the
// pattern engine run on each paragraph's own text.
class TestFoldedCopy : public QObject {
    Q_OBJECT

private slots:
    void findsEachTextInItsParagraph_data();
    void findsEachTextInItsParagraph();
    void agreesWithTheEngineOnPlainTexts_data();
    void agreesWithTheEngineOnPlainTexts();
    void agreesWithTheEngineOnPatterns_data();
    void agreesWithTheEngineOnPatterns();
    void agreesWithTheEngineWhereTheScanGivesWay_data();
    void agreesWithTheEngineWhereTheScanGivesWay();
};

namespace {

using Texts = std::vector<QString>;

// Hands the paragraphs to the copy through a callback that appends paragraph i to the buffer. Its
// result tells NULL from empty: a null QString gives false, while an empty but non-null one gives
// true and stays a paragraph that "*" matches.
FoldedCopy copyOf(const Texts &texts, Marks marks = Marks::Keep)
{
    return FoldedCopy(
        int(texts.size()),
        [&](int i, QString *into) {
            into->append(texts[size_t(i)]);
            return !texts[size_t(i)].isNull();
        },
        marks);
}

// The reference: the engine on one paragraph, as a query term reads it.
bool engineMatches(const QString &pattern, const QString &text, Marks marks)
{
    // NULL matches no pattern, not even "*", as in a query. Without this line a null QString would
    // be read as empty text and "*" would match it.
    if (text.isNull())
        return false;
    // Marks come off both sides, since a pattern that kept its accents could not match a text
    // without them. The result of compile is used unchecked here and below, so callers must pass a
    // well-formed pattern.
    if (marks == Marks::Ignore)
        return LikePattern::compile(foldWithoutMarks(pattern))->matches(foldWithoutMarks(text));
    return LikePattern::compile(pattern)->matches(text);
}

int engineNext(const QString &pattern, const Texts &texts, int from, Marks marks)
{
    // A start before the first paragraph counts as 0, so from = -1 searches the whole book.
    for (int i = std::max(from, 0); i < int(texts.size()); ++i) {
        if (engineMatches(pattern, texts[size_t(i)], marks))
            return i;
    }
    return -1;
}

int enginePrevious(const QString &pattern, const Texts &texts, int from, Marks marks)
{
    // Going backwards, -1 leaves nothing to search and gives -1, while a start past the end is
    // drawn back to the last paragraph.
    for (int i = std::min(from, int(texts.size()) - 1); i >= 0; --i) {
        if (engineMatches(pattern, texts[size_t(i)], marks))
            return i;
    }
    return -1;
}

FoldedNeedle needleOf(const QString &text, Marks marks)
{
    // FoldedNeedle is given text that is already folded, and it must be folded as the copy was:
    // marks removed first when the copy ignores them, then letter case.
    return FoldedNeedle(LikePattern::fold(marks == Marks::Ignore ? foldWithoutMarks(text) : text));
}

// The length counts draws, not code units: a drawn high surrogate adds two. The alphabet must not
// be empty. A low surrogate drawn by itself stays unpaired, because a high one already has its own
// low half behind it.
QString randomText(QRandomGenerator &random, const QString &alphabet, int length)
{
    QString text;
    for (int i = 0; i < length; ++i) {
        const QChar c = alphabet[random.bounded(int(alphabet.size()))];
        text += c;
        // A high surrogate in the alphabet stands for its whole pair.
        if (c.isHighSurrogate())
            text += QChar(0xDD1E);
    }
    return text;
}

// Paragraphs of up to maxLength characters, one in eight NULL and one in
// eight empty.
Texts randomBook(QRandomGenerator &random, const QString &alphabet, int count, int maxLength)
{
    Texts texts;
    for (int i = 0; i < count; ++i) {
        const int kind = random.bounded(8);
        // Kinds 2 to 7 give random text of 0 to maxLength draws. With 0 draws randomText returns
        // its default-built string, which is null, so that paragraph counts as NULL too.
        texts.push_back(kind == 0 ? QString()
                : kind == 1       ? QStringLiteral("")
                                  : randomText(random, alphabet, random.bounded(maxLength + 1)));
    }
    return texts;
}

} // namespace

void TestFoldedCopy::findsEachTextInItsParagraph_data()
{
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("withoutMarks");
    QTest::addColumn<int>("next"); // from the first paragraph
    QTest::addColumn<int>("previous"); // from the last

    const QStringList greek
        = { QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma") };
    QTest::newRow("in the first paragraph") << greek << QStringLiteral("ALPHA") << false << 0 << 0;
    QTest::newRow("in the last paragraph") << greek << QStringLiteral("mma") << false << 2 << 2;
    // "alpha" ends in "ha" and "beta" begins with "be", so paragraphs laid end to end with no
    // break between them would give a false hit. The next row tries the last border the same way,
    // with "ta" and "g".
    QTest::newRow("across two paragraphs") << greek << QStringLiteral("habe") << false << -1 << -1;
    QTest::newRow("across the last two") << greek << QStringLiteral("tag") << false << -1 << -1;
    QTest::newRow("in every paragraph") << greek << QStringLiteral("a") << false << 0 << 2;

    const QStringList latin
        = { QStringLiteral("El CORAZÓN"), QStringLiteral("naïve"), QStringLiteral("corazón") };
    QTest::newRow("Latin-1 letters, folded")
        << latin << QStringLiteral("corazÓn") << false << 0 << 2;
    QTest::newRow("Latin-1 letter missing")
        << latin << QStringLiteral("naive") << false << -1 << -1;

    // µ folds to Greek μ and İ stays past Latin-1: these books are UTF-8.
    const QStringList wide = { QStringLiteral("שָׁלוֹם עולם"), QStringLiteral("Ἐν ἀρχῇ ἦν"),
        QStringLiteral("Straße"), QStringLiteral("5 µm"), QStringLiteral("İstanbul"),
        QStringLiteral("music \U0001D11E!") };
    QTest::newRow("Hebrew") << wide << QStringLiteral("עולם") << false << 0 << 0;
    QTest::newRow("Greek, capital") << wide << QStringLiteral("ἈΡΧῇ") << false << 1 << 1;
    // The capital sharp s of the needle lies past Latin-1 and the small one of the text within it,
    // so both have to fold to one form.
    QTest::newRow("sharp s, capital") << wide << QStringLiteral("STRAẞE") << false << 2 << 2;
    QTest::newRow("micro sign as mu") << wide << QStringLiteral("Μm") << false << 3 << 3;
    QTest::newRow("dotted capital I") << wide << QStringLiteral("İSTANBUL") << false << 4 << 4;
    QTest::newRow("outside the Basic Multilingual Plane")
        << wide << QStringLiteral("\U0001D11E!") << false << 5 << 5;
    // The micro sign and the needle's capital mu both fold to U+03BC. That one character near the
    // start is all that takes this book past Latin-1, so looking only at later text, or only at
    // the unfolded letters, would miss it.
    QTest::newRow("past Latin-1 only early in a long paragraph")
        << QStringList { QStringLiteral("5 \u00B5m of thread, and no more"), QStringLiteral("x") }
        << QStringLiteral("\u039Cm of") << false << 0 << 0;
    // The first paragraph ends with the needle's Hebrew letter and the second begins with its
    // Greek one, so this tries the border between paragraphs with letters of several bytes.
    QTest::newRow("Hebrew across paragraphs") << wide << QStringLiteral("םἘ") << false << -1 << -1;

    const QStringList marked
        = { QStringLiteral("O Jehová!"), QStringLiteral("בְּרֵאשִׁית בָּרָא"), QStringLiteral("jehova") };
    // Ignoring marks finds "Jehová" in paragraph 0 and "jehova" in 2; with marks kept, the next
    // row finds only paragraph 2 from either end.
    QTest::newRow("accents ignored") << marked << QStringLiteral("JEHOVA") << true << 0 << 2;
    QTest::newRow("accents kept") << marked << QStringLiteral("JEHOVA") << false << 2 << 2;
    QTest::newRow("vowel points ignored") << marked << QStringLiteral("בראשית") << true << 1 << 1;
    QTest::newRow("accents ignored in the needle too")
        << marked << QStringLiteral("jéhóva") << true << 0 << 2;
}

void TestFoldedCopy::findsEachTextInItsParagraph()
{
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, needle);
    QFETCH(bool, withoutMarks);
    QFETCH(int, next);
    QFETCH(int, previous);
    const Marks marks = withoutMarks ? Marks::Ignore : Marks::Keep;
    const Texts texts(paragraphs.cbegin(), paragraphs.cend());
    const FoldedCopy copy = copyOf(texts, marks);
    const FoldedNeedle folded = needleOf(needle, marks);
    QCOMPARE(copy.nextContaining(folded, 0), next);
    QCOMPARE(copy.previousContaining(folded, copy.size() - 1), previous);
    // The engine agrees, paragraph by paragraph.
    const QString pattern = u'*' + needle + u'*';
    // The expected indexes are checked against the engine as well, so a row with a mistaken number
    // cannot pass. The needles hold no wildcard, so the stars around them make a plain contains
    // search.
    QCOMPARE(engineNext(pattern, texts, 0, marks), next);
    QCOMPARE(enginePrevious(pattern, texts, int(texts.size()) - 1, marks), previous);
}

void TestFoldedCopy::agreesWithTheEngineOnPlainTexts_data()
{
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<bool>("withoutMarks");
    // Small alphabets, so that near misses are frequent.
    QTest::newRow("Latin-1") << QStringLiteral("abAB \u00E4\u00C4") << false;
    // With a half of a surrogate pair on its own in the texts (never in a
    // needle: a pattern reads it as U+FFFD).
    QTest::newRow("UTF-8") << QStringLiteral("ab \u00B5\u03BC\u05D0\u05D1\u0130i\xD834\xDD38")
                           << false;
    // The accent comes both built into a letter and as a combining mark, which may be drawn first
    // or alone.
    QTest::newRow("accents ignored") << QStringLiteral("aeAE \u00E9\u00C9\u0301") << true;
}

void TestFoldedCopy::agreesWithTheEngineOnPlainTexts()
{
    QFETCH(QString, alphabet);
    QFETCH(bool, withoutMarks);
    const Marks marks = withoutMarks ? Marks::Ignore : Marks::Keep;
    QString needleAlphabet = alphabet;
    // The texts keep the lone low half, so the copy still has to store and skip it.
    needleAlphabet.remove(QChar(0xDD38));
    // A draw added or removed anywhere below shifts those that follow, and so changes the books
    // and needles tried.
    QRandomGenerator random(11);
    for (int book = 0; book < 30; ++book) {
        Texts texts = randomBook(random, alphabet, 1 + random.bounded(40), 12);
        FoldedCopy copy = copyOf(texts, marks);
        for (int round = 0; round < 60; ++round) {
            // Halfway through, some paragraphs change, as notes written do.
            if (round == 30) {
                for (int k = 0; k < 4; ++k) {
                    const int index = random.bounded(int(texts.size()));
                    // One change in four sets the paragraph to NULL; the others give it a new text
                    // of 0 to 9 draws, so it may grow, shrink or come back from NULL.
                    texts[size_t(index)] = random.bounded(4) == 0
                        ? QString()
                        : randomText(random, alphabet, random.bounded(10));
                    // Rounds 30 to 59 search this edited copy, not a rebuilt one, so replace has
                    // to leave the neighbouring paragraphs findable at their old indexes.
                    copy.replace(index, texts[size_t(index)]);
                }
            }
            const QString needle = randomText(random, needleAlphabet, 1 + random.bounded(4));
            const QString pattern = u'*' + needle + u'*';
            // Gives -1 up to the last index. From -1, next searches the whole book and previous
            // finds nothing.
            const int from = random.bounded(int(texts.size()) + 1) - 1;
            const FoldedNeedle folded = needleOf(needle, marks);
            const QString what = needle + QStringLiteral(" from ") + QString::number(from);
            QVERIFY2(copy.nextContaining(folded, from) == engineNext(pattern, texts, from, marks),
                qPrintable(what));
            QVERIFY2(copy.previousContaining(folded, from)
                    == enginePrevious(pattern, texts, from, marks),
                qPrintable(what));
        }
    }
}

void TestFoldedCopy::agreesWithTheEngineOnPatterns_data()
{
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<QStringList>("pieces");
    // Common letters and rare digits, so that each way of narrowing the
    // paragraphs is taken: a rare plain run, a rare class, the window scan
    // over runs of classes that take most letters, and none at all.
    const QString letters = QStringLiteral("abcabcabcabc  .z1");
    // The alphabet has 17 characters, 12 of them a, b or c and just one a digit, so "#" fits about
    // one character in 17 and "[a-c]" about 12 in 17.
    QTest::newRow("rare digit") << letters
                                << QStringList { "?", "?", "?", "#", "[!#]", "a", "*", "[a-c]" };
    QTest::newRow("runs of classes")
        << letters << QStringList { "[a-c]", "[a-c]", "[a-c]", "[!z]", "?", "*", "[ab]", "b" };
    QTest::newRow("rare letter") << letters
                                 << QStringList { "z", "z", "a", "b", "?", "*", "[a-c]", "." };
    QTest::newRow("UTF-8") << QStringLiteral("ab \u00B5\u05D0\u05D1\u05D01\xD834\xDD38")
                           << QStringList { "\u05D0", "\u00B5", "?", "#", "[a-\u05D1]", "*", "b",
                                  "\U0001D11E" };
    QTest::newRow("Latin-1 with marks ignored")
        << QStringLiteral("aeAE \u00E9\u00C9\u03011")
        << QStringList { "e", "\u00C9", "?", "#", "[a-e]", "*", "[!a]", "\u00E9" };
}

void TestFoldedCopy::agreesWithTheEngineOnPatterns()
{
    QFETCH(QString, alphabet);
    QFETCH(QStringList, pieces);
    QRandomGenerator random(5);
    for (int book = 0; book < 20; ++book) {
        // A row is run both ways, whatever its name: ten books keep their marks and ten ignore
        // them.
        const Marks marks = book % 2 ? Marks::Ignore : Marks::Keep;
        Texts texts = randomBook(random, alphabet, 1 + random.bounded(60), 40);
        FoldedCopy copy = copyOf(texts, marks);
        for (int round = 0; round < 60; ++round) {
            if (round == 30) {
                const int index = random.bounded(int(texts.size()));
                texts[size_t(index)] = randomText(random, alphabet, random.bounded(30));
                copy.replace(index, texts[size_t(index)]);
            }
            // Two patterns in three get a star in front, and separately two in three get one at
            // the end. The rest are tied to the start or end of the paragraph, unless a star is
            // drawn there as a piece.
            QString pattern = random.bounded(3) ? QStringLiteral("*") : QString();
            const int length = 1 + random.bounded(8);
            for (int k = 0; k < length; ++k)
                pattern += pieces[random.bounded(int(pieces.size()))];
            if (random.bounded(3))
                pattern += u'*';
            // PatternScan takes a compiled pattern, so the marks have to come off here to suit a
            // copy without them. The engine helpers remove them on their own and are given the
            // pattern as drawn.
            const QString used = marks == Marks::Ignore ? foldWithoutMarks(pattern) : pattern;
            const std::optional<LikePattern> compiled = LikePattern::compile(used);
            // Lists are drawn whole, so any row of pieces should compile. This must hold before
            // engineNext runs, which uses its compiled pattern unchecked.
            QVERIFY(compiled);
            // Made anew in each round, after any replace, so no scan outlives a change to the copy
            // it reads.
            const PatternScan scan(*compiled, copy);
            const int from = random.bounded(int(texts.size()) + 1) - 1;
            const QString what = pattern + QStringLiteral(" from ") + QString::number(from);
            QVERIFY2(scan.next(from) == engineNext(pattern, texts, from, marks), qPrintable(what));
            QVERIFY2(scan.previous(from) == enginePrevious(pattern, texts, from, marks),
                qPrintable(what));
            // next and previous stop at the first hit, so the paragraphs beyond it are tried one
            // at a time, NULL ones included.
            for (int index = 0; index < int(texts.size()); ++index) {
                QVERIFY2(PatternScan::matches(*compiled, copy, index)
                        == engineMatches(pattern, texts[size_t(index)], marks),
                    qPrintable(what + QStringLiteral(" at ") + QString::number(index)));
            }
        }
    }
}

void TestFoldedCopy::agreesWithTheEngineWhereTheScanGivesWay_data()
{
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("next"); // from the first paragraph

    // A digit, one byte in five, is the class looked for, but a long
    // paragraph of digits makes every one of them fail late, at the "a".
    QStringList digits(40, QStringLiteral("ab ").repeated(100));
    // Paragraph 40. The pattern needs 61 characters before its digit: 40 of any kind, the "a" and
    // 20 more. So the 2,939 digits from place 61 on all have room enough and fail only at the "a".
    digits.append(QString(3000, u'1'));
    // Paragraph 41, the only match: the 5 stands at place 61, the first place where the pattern
    // can end.
    digits.append(QString(40, u'x') + u'a' + QString(20, u'y') + u'5');
    QTest::newRow("rare class, failing late")
        << digits << u'*' + QString(40, u'?') + u'a' + QString(20, u'?') + QStringLiteral("#*")
        << 41;
    // A run of classes that many bytes fail, but one long paragraph that
    // keeps the window scan reading nearly every window to its start.
    QStringList letters(40, QStringLiteral("zzc ").repeated(50));
    // Paragraph 40: 12,000 letters that all suit "[ab]", with no "c" to end the run. The forty
    // paragraphs before it have the "c" but no a or b.
    letters.append(QStringLiteral("ab").repeated(6000));
    // Eight letters from the list and then the "c", just what the pattern asks for.
    letters.append(QStringLiteral("zz ababababc zz"));
    QTest::newRow("window scan, reading much")
        << letters << u'*' + QStringLiteral("[ab]").repeated(8) + QStringLiteral("c*") << 41;
}

// Only the answer is compared, not the way it was found. The lengths and proportions in the rows
// are what lead the scan to the costly cases, so they should be changed with care.
void TestFoldedCopy::agreesWithTheEngineWhereTheScanGivesWay()
{
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, pattern);
    QFETCH(int, next);
    const Texts texts(paragraphs.cbegin(), paragraphs.cend());
    const FoldedCopy copy = copyOf(texts);
    const std::optional<LikePattern> compiled = LikePattern::compile(pattern);
    QVERIFY(compiled);
    QCOMPARE(PatternScan(*compiled, copy).next(0), next);
    QCOMPARE(engineNext(pattern, texts, 0, Marks::Keep), next);
}

QTEST_APPLESS_MAIN(TestFoldedCopy)
#include "tst_foldedcopy.moc"
