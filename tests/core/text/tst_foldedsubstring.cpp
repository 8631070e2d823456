/*
 * Checks FoldedSubstring, a plain search that must answer as LikePattern does for the same text
 * between two stars. Chosen rows and 3,000 random pairs run both and compare them. The needle is
 * passed as typed, but occursIn must be given text already folded with LikePattern::fold. The last
 * test covers plainContainsText, which tells whether a pattern is such a plain search and gives
 * the text between its stars.
 */
#include "text/foldedsubstring.h"
#include "text/likepattern.h"

#include <QRandomGenerator>
#include <QTest>

class TestFoldedSubstring : public QObject {
    Q_OBJECT

private slots:
    void findsAsTheLikePatternWould_data();
    void findsAsTheLikePatternWould();
    void agreesWithTheMatcherOnManyTexts();
    void recognisesPlainContainsPatterns_data();
    void recognisesPlainContainsPatterns();
};

void TestFoldedSubstring::findsAsTheLikePatternWould_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    QTest::newRow("letter case") << QStringLiteral("Love") << QStringLiteral("BELOVED") << true;
    // Capital and final sigma fold to the same letter, so comparing lower-case forms would not do.
    QTest::newRow("Greek final sigma")
        << QStringLiteral("\u03A3") << QStringLiteral("\u03C2") << true;
    QTest::newRow("one character at the end")
        << QStringLiteral("z") << QStringLiteral("abcdefghijklmnopqrstuvwxyz") << true;
    // The needle takes places 6 to 9, across the border between the first eight places and the
    // next.
    QTest::newRow("across the eight-place steps")
        << QStringLiteral("ghij") << QStringLiteral("abcdefghijklmnop") << true;
    QTest::newRow("in the tail") << QStringLiteral("nop") << QStringLiteral("abcdefghijklmnop")
                                 << true;
    // The ends agree at each of the four words, so the places between them have to be compared
    // too.
    QTest::newRow("first and last match, middle not")
        << QStringLiteral("axxb") << QStringLiteral("ayyb ayyb ayyb ayyb") << false;
    // The search must stop before it reads past a text shorter than the needle.
    QTest::newRow("longer than the text")
        << QStringLiteral("abcdef") << QStringLiteral("abc") << false;
    QTest::newRow("empty needle") << QString() << QStringLiteral("abc") << true;
    QTest::newRow("outside the Basic Multilingual Plane")
        << QStringLiteral("\U0001D11E!") << QStringLiteral("music \U0001D11E!") << true;
}

void TestFoldedSubstring::findsAsTheLikePatternWould()
{
    QFETCH(QString, needle);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QCOMPARE(FoldedSubstring(needle).occursIn(LikePattern::fold(text)), found);
    QCOMPARE(LikePattern::compile(u'*' + needle + u'*')->matches(text), found);
}

void TestFoldedSubstring::agreesWithTheMatcherOnManyTexts()
{
    // Texts from a small alphabet, so that near misses are frequent.
    QRandomGenerator random(7);
    const QString alphabet = QStringLiteral("abAB \u00E4\u00C4");
    auto make = [&](int length) {
        QString s;
        for (int i = 0; i < length; ++i)
            s += alphabet[random.bounded(int(alphabet.size()))];
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        // Needles have 1 to 6 characters and texts 0 to 39, so empty texts and texts shorter than
        // the needle are drawn as well.
        const QString needle = make(1 + random.bounded(6));
        const QString text = make(random.bounded(40));
        const bool expected = LikePattern::compile(u'*' + needle + u'*')->matches(text);
        QVERIFY2(FoldedSubstring(needle).occursIn(LikePattern::fold(text)) == expected,
            qPrintable(needle + QStringLiteral(" in ") + text));
    }
}

void TestFoldedSubstring::recognisesPlainContainsPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    // An invalid QVariant means the pattern is not plain. That differs from "**", which is plain
    // with an empty text and so has a valid QVariant.
    QTest::addColumn<QVariant>("text");
    QTest::newRow("plain") << QStringLiteral("*grace*") << QVariant(QStringLiteral("grace"));
    QTest::newRow("empty") << QStringLiteral("**") << QVariant(QString());
    QTest::newRow("quote and bang are plain")
        << QStringLiteral("*it's!*") << QVariant(QStringLiteral("it's!"));
    QTest::newRow("question mark") << QStringLiteral("*a?b*") << QVariant();
    QTest::newRow("hash") << QStringLiteral("*#*") << QVariant();
    // The list stands for a literal star, but a pattern with brackets is still left to the engine.
    QTest::newRow("list") << QStringLiteral("*[*]*") << QVariant();
    QTest::newRow("inner star") << QStringLiteral("*a*b*") << QVariant();
    QTest::newRow("anchored") << QStringLiteral("grace*") << QVariant();
    // One star cannot serve as both the opening and the closing one.
    QTest::newRow("one star") << QStringLiteral("*") << QVariant();
}

void TestFoldedSubstring::recognisesPlainContainsPatterns()
{
    QFETCH(QString, pattern);
    QFETCH(QVariant, text);
    const std::optional<QString> plain = FoldedSubstring::plainContainsText(pattern);
    QCOMPARE(plain.has_value(), text.isValid());
    if (plain)
        QCOMPARE(*plain, text.toString());
}

QTEST_APPLESS_MAIN(TestFoldedSubstring)
#include "tst_foldedsubstring.moc"
