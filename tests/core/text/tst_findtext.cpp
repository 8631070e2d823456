/*
 * Checks three helpers that turn what is typed into a find box into a search. findBoxText trims
 * and pads the typed text, literalContainsPattern makes a pattern that LikePattern compiles and
 * matches, and nextInPage gives the index of the next hit in a page, or -1. A slot ending in _data
 * fills a table of rows, and the slot of the same name without _data runs once for each row,
 * reading the columns with QFETCH.
 */
#include "text/findtext.h"
#include "text/likepattern.h"

#include <QTest>

class TestFindText : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name, so a test and its _data slot have to be renamed together.
    void findBoxTextTrimsAndPadsWholeWords_data();
    void findBoxTextTrimsAndPadsWholeWords();
    void patternTakesEveryCharacterLiterally_data();
    void patternTakesEveryCharacterLiterally();
    void nextInPageGoesOnFromTheLastCharacter_data();
    void nextInPageGoesOnFromTheLastCharacter();
};

void TestFindText::findBoxTextTrimsAndPadsWholeWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("blank");

    QTest::newRow("any part") << QStringLiteral("  love ") << false << QStringLiteral("love")
                              << false;
    QTest::newRow("whole word") << QStringLiteral("  love ") << true << QStringLiteral(" love ")
                                << false;
    QTest::newRow("inner blanks stay")
        << QStringLiteral(" a  b ") << false << QStringLiteral("a  b") << false;
    // Only blanks are trimmed, as the find box's own text is.
    QTest::newRow("a tab is text")
        << QStringLiteral("\tx") << false << QStringLiteral("\tx") << false;
    QTest::newRow("blanks") << QStringLiteral("   ") << false << QString() << true;
    // With nothing left after trimming, the two pad blanks still remain, so the box text is not
    // empty. isBlankFindText has to see through them, or a search for two blanks would start.
    QTest::newRow("blanks, whole word")
        << QStringLiteral("   ") << true << QStringLiteral("  ") << true;
}

void TestFindText::findBoxTextTrimsAndPadsWholeWords()
{
    QFETCH(QString, typed);
    QFETCH(bool, wholeWord);
    QFETCH(QString, box);
    QFETCH(bool, blank);
    QCOMPARE(findBoxText(typed, wholeWord), box);
    QCOMPARE(isBlankFindText(findBoxText(typed, wholeWord)), blank);
}

void TestFindText::patternTakesEveryCharacterLiterally_data()
{
    QTest::addColumn<QString>("findText");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("found");

    QTest::newRow("asterisk") << QStringLiteral("5*2") << QStringLiteral("is 5*2 so") << true;
    // As a wildcard the star would take the 1 of "512" and the text would be found.
    QTest::newRow("asterisk is no wildcard")
        << QStringLiteral("5*2") << QStringLiteral("512") << false;
    QTest::newRow("question mark") << QStringLiteral("a?") << QStringLiteral("ab") << false;
    QTest::newRow("hash") << QStringLiteral("#") << QStringLiteral("7") << false;
    QTest::newRow("hash itself") << QStringLiteral("no. #7") << QStringLiteral("See no. #7.")
                                 << true;
    QTest::newRow("open bracket") << QStringLiteral("[ab]") << QStringLiteral("a") << false;
    QTest::newRow("brackets themselves")
        << QStringLiteral("[ab]") << QStringLiteral("x [AB] y") << true;
    // Passed on as it stands, a lone "[" would not compile at all, and QVERIFY(pattern) would fail
    // before matching.
    QTest::newRow("unclosed bracket") << QStringLiteral("[") << QStringLiteral("a [ b") << true;
    QTest::newRow("bang and hyphen") << QStringLiteral("!-]") << QStringLiteral("x!-]") << true;
    QTest::newRow("quote") << QStringLiteral("Gideon's") << QStringLiteral("GIDEON'S band") << true;
}

void TestFindText::patternTakesEveryCharacterLiterally()
{
    QFETCH(QString, findText);
    QFETCH(QString, body);
    QFETCH(bool, found);
    const auto pattern = LikePattern::compile(literalContainsPattern(findText));
    QVERIFY(pattern);
    QCOMPARE(pattern->matches(body), found);
}

void TestFindText::nextInPageGoesOnFromTheLastCharacter_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<int>("next");

    // A start of 0 counts as no selection and gives -1, although a second "love" stands at 5.
    QTest::newRow("nothing selected yet")
        << QStringLiteral("love love") << 0 << QStringLiteral("love") << -1;
    QTest::newRow("the next one") << QStringLiteral("a love love") << 2 << QStringLiteral("love")
                                  << 7;
    // The hit at 1 is six characters long, so its last blank stands at 6. The search goes on from
    // that blank, not from 7, and finds the second " love " at 6.
    QTest::newRow("whole words share their blank")
        << QStringLiteral("x love love y") << 1 << QStringLiteral(" love ") << 6;
    QTest::newRow("letter case, Greek") << QStringLiteral("a \u03C3\u03BF\u03C6\u03CC\u03C2 \u03A3")
                                        << 2 << QStringLiteral("\u03C3") << 6;
    // The last character of this hit is also its first, so the search must step past it or it
    // would give 1 again.
    QTest::newRow("one character goes on")
        << QStringLiteral("a-b-c") << 1 << QStringLiteral("-") << 3;
    QTest::newRow("none further") << QStringLiteral("a love") << 2 << QStringLiteral("love") << -1;
    QTest::newRow("past the end") << QStringLiteral("ab") << 5 << QStringLiteral("ab") << -1;
}

void TestFindText::nextInPageGoesOnFromTheLastCharacter()
{
    QFETCH(QString, page);
    QFETCH(int, selectionStart);
    QFETCH(QString, findText);
    QFETCH(int, next);
    QCOMPARE(nextInPage(page, selectionStart, findText), next);
}

QTEST_APPLESS_MAIN(TestFindText)
#include "tst_findtext.moc"
