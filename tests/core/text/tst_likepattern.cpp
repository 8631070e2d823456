/*
 * Checks LikePattern: which texts a pattern matches, how its ranges sort, which patterns compile
 * refuses and with what message, and that long patterns on long texts still finish. A pattern goes
 * through compile, which gives a matcher or an error text, and then matches takes the text as it
 * is and matchesFolded takes it already folded. The range rows share the body of matchesLikeJet.
 * The worst-case rows measure no time; a matcher that tries one split after another would simply
 * not come to an end.
 */
#include "text/likepattern.h"

#include <QTest>

class TestLikePattern : public QObject {
    Q_OBJECT

private slots:
    void matchesLikeJet_data();
    void matchesLikeJet();
    void rangesFollowSortOrder_data();
    void rangesFollowSortOrder();
    void rejectsIllFormedPatternWithMessage_data();
    void rejectsIllFormedPatternWithMessage();
    void foldIsUnicodeCaseFolding();
    void finishesOnWorstCasePattern_data();
    void finishesOnWorstCasePattern();
};

void TestLikePattern::matchesLikeJet_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("whole text, any case") << "abc"
                                          << "ABC" << true;
    // Without stars the pattern has to cover the whole text, so the extra "d" is enough to fail.
    QTest::newRow("whole text, not a prefix") << "abc"
                                              << "abcd" << false;
    QTest::newRow("empty pattern, empty text") << ""
                                               << "" << true;
    QTest::newRow("empty pattern, some text") << ""
                                              << "a" << false;
    QTest::newRow("star alone, empty text") << "*"
                                            << "" << true;
    QTest::newRow("star alone, any text") << "*"
                                          << "anything at all" << true;
    QTest::newRow("contains") << "*grace*"
                              << "Amazing Grace!" << true;
    QTest::newRow("contains, absent") << "*grace*"
                                      << "Amazing Gace!" << false;
    QTest::newRow("star, none between") << "a*c"
                                        << "ac" << true;
    QTest::newRow("star, run between") << "a*c"
                                       << "abbbc" << true;
    QTest::newRow("star, end anchored") << "a*c"
                                        << "acb" << false;
    QTest::newRow("stars, in order") << "*a*b*"
                                     << "xaybz" << true;
    QTest::newRow("stars, out of order") << "*a*b*"
                                         << "xbya" << false;
    // The head "ab" and the tail "ba" need four characters between them, and "aba" has three.
    // Checking only how the text starts and ends would use its "b" twice and match.
    QTest::newRow("head and tail may not overlap") << "ab*ba"
                                                   << "aba" << false;
    QTest::newRow("head and tail side by side") << "ab*ba"
                                                << "abba" << true;
    QTest::newRow("two stars, one letter") << "*a*a*"
                                           << "a" << false;
    QTest::newRow("question mark, one") << "b?t"
                                        << "bat" << true;
    QTest::newRow("question mark, none") << "b?t"
                                         << "bt" << false;
    QTest::newRow("question mark, two") << "b?t"
                                        << "boat" << false;
    QTest::newRow("question mark, empty text") << "?"
                                               << "" << false;
    // The character is two code units in a QString, but "?" counts it as one.
    QTest::newRow("question mark, outside BMP") << "?" << QString::fromUtf8("\U0001D538") << true;
    QTest::newRow("hash, digit") << "page #"
                                 << "Page 7" << true;
    QTest::newRow("hash, letter") << "page #"
                                  << "page x" << false;
    QTest::newRow("list") << "[bc]at"
                          << "Cat" << true;
    QTest::newRow("list, not listed") << "[bc]at"
                                      << "hat" << false;
    QTest::newRow("range") << "[a-c]#"
                           << "B4" << true;
    QTest::newRow("range, outside") << "[a-c]#"
                                    << "d4" << false;
    QTest::newRow("two ranges") << "[a-cx-z]"
                                << "Y" << true;
    QTest::newRow("negated range") << "[!0-9]*"
                                   << "x12" << true;
    QTest::newRow("negated range, listed") << "[!0-9]*"
                                           << "12" << false;
    // A negated list still takes one character, so it cannot match where there is none.
    QTest::newRow("negated list, empty text") << "[!a-c]"
                                              << "" << false;
    // Letter case is folded before the list is asked, so "!a" shuts out "A" as well.
    QTest::newRow("negated list, any case") << "[!a]"
                                            << "A" << false;
    QTest::newRow("bracketed star") << "5[*]"
                                    << "5*" << true;
    QTest::newRow("bracketed star, not a wildcard") << "5[*]"
                                                    << "55" << false;
    QTest::newRow("bracketed question mark") << "[?]"
                                             << "?" << true;
    QTest::newRow("bracketed question mark, not a wildcard") << "[?]"
                                                             << "a" << false;
    QTest::newRow("bracketed hash") << "[#]"
                                    << "#" << true;
    QTest::newRow("bracketed hash, not a wildcard") << "[#]"
                                                    << "1" << false;
    // The list is "[[]" and holds only the opening bracket, since the first "]" closes it. The
    // "1]" after it is plain text, so "[1]" is found.
    QTest::newRow("bracketed opening bracket") << "*[[]1]*"
                                               << "see [1]" << true;
    QTest::newRow("closing bracket outside a list") << "a]"
                                                    << "a]" << true;
    QTest::newRow("exclamation mark outside a list") << "a!"
                                                     << "a!" << true;
    // With nothing after it, "!" is a member of the list and not a negation.
    QTest::newRow("exclamation mark alone in a list") << "[!]"
                                                      << "!" << true;
    QTest::newRow("hyphen first") << "[-a]"
                                  << "-" << true;
    QTest::newRow("hyphen last") << "[a-]"
                                 << "-" << true;
    // After the "!" the hyphen still counts as first in the list, so it stands for itself and is
    // what the negation shuts out.
    QTest::newRow("hyphen first after negation") << "[!-]"
                                                 << "-" << false;
    QTest::newRow("hyphen negated, other character") << "[!-]"
                                                     << "x" << true;
    // An empty list matches the empty text and uses up no character, so the pattern works as "ab".
    // The next row shows that it does not stand for some character between the two.
    QTest::newRow("empty list matches nothing") << "a[]b"
                                                << "ab" << true;
    QTest::newRow("empty list takes no character") << "a[]b"
                                                   << "axb" << false;
    QTest::newRow("percent is ordinary") << "100%"
                                         << "100%" << true;
    QTest::newRow("percent is no wildcard") << "100%"
                                            << "100 percent" << false;
    QTest::newRow("underscore is no wildcard") << "a_b"
                                               << "axb" << false;
    QTest::newRow("quote") << "*o'brien's*"
                           << "Ask O'Brien's son" << true;
    QTest::newRow("accents and case") << "CORAZÓN"
                                      << "corazón" << true;
    QTest::newRow("accents and case, contains") << "*bahá'í*"
                                                << "The BAHÁ'Í writings" << true;
    QTest::newRow("accent is not its base letter") << "corazon"
                                                   << "corazón" << false;
    QTest::newRow("accented range, any case") << "[à-ý]"
                                              << "É" << true;
    QTest::newRow("outside the BMP, contains") << "*\U0001D538b*"
                                               << "a\U0001D538B" << true;
    // The text's character is U+D835 followed by U+DD38. Compared by code units, the pattern would
    // match its first half and leave the second to the star.
    QTest::newRow("lone high surrogate is not half a pair")
        << QString(QChar(0xD835)) + u'*' << QString::fromUtf8("\U0001D538") << false;
    // Half of a pair in the pattern is U+FFFD: it matches that character only.
    const QString lowHalf(QChar(0xDD38));
    QTest::newRow("lone high surrogate is read as U+FFFD")
        << QString(QChar(0xD835)) + u'*' << QString(QChar(0xFFFD)) + u'x' << true;
    QTest::newRow("lone high surrogate is not the text's lone half")
        << QString(QChar(0xD835)) + u'*' << QString(QChar(0xD835)) + u'x' << false;
    QTest::newRow("lone low surrogate, contains, not half a pair")
        << u'*' + lowHalf + u'*' << QString::fromUtf8("x𝔸y") << false;
    QTest::newRow("lone low surrogate, at the end, not half a pair")
        << u'*' + lowHalf << QString::fromUtf8("x𝔸") << false;
    QTest::newRow("lone low surrogate in a list is U+FFFD")
        << "*[" + lowHalf + "a]" << QString::fromUtf8("x�") << true;
    QTest::newRow("lone low surrogate in a list, not half a pair")
        << "*[" + lowHalf + "a]" << QString::fromUtf8("x𝔸") << false;
    // Unlike in a pattern, a lone half in the text is kept as a character of its own, and "?"
    // takes it.
    QTest::newRow("a text's lone half is one character") << "x?y"
                                                         << "x" + lowHalf + "y" << true;
    QTest::newRow("list of pieces outside the BMP") << "[\U0001D538-\U0001D540]"
                                                    << "\U0001D539" << true;
    QTest::newRow("run of stars is one star") << "a***b"
                                              << "ab" << true;
    QTest::newRow("run of stars alone, empty text") << "***"
                                                    << "" << true;
    QTest::newRow("star then any, empty text") << "*?"
                                               << "" << false;
    QTest::newRow("stars around wildcards, too short") << "*?*?*?*"
                                                       << "ab" << false;
    // The four characters take six code units, so a "?" that took one unit would need four of them
    // here.
    QTest::newRow("question marks, one each outside the BMP")
        << "a??b" << QString::fromUtf8("a\U0001D538\U0001F600b") << true;
    QTest::newRow("two question marks, one character outside the BMP")
        << "??" << QString::fromUtf8("\U0001D538") << false;
    // U+0663 is a digit of the Arabic script, so asking Unicode whether a character is a digit
    // would be too wide a test for "#".
    QTest::newRow("hash is no other digit") << "#"
                                            << "\u0663" << false;
    QTest::newRow("hash after stars, last character") << "*#"
                                                      << "abc7" << true;
    QTest::newRow("negated list outside the BMP") << "[!a]"
                                                  << "\U0001D538" << true;
    // "[]" closes at once as an empty list, and the second "]" is plain text that has to be in the
    // text.
    QTest::newRow("closing bracket after an empty list") << "[]]"
                                                         << "]" << true;
    QTest::newRow("negated range, any case") << "[!A-C]"
                                             << "b" << false;
    // Inside "..Yq9.." the range takes Y by its folded form, "?" takes q and "#" takes 9, while
    // the stars take the dots.
    QTest::newRow("range and wildcards between stars") << "*[x-z]?#*"
                                                       << "..Yq9.." << true;
}

// Ranges hold what sorts between their ends: a letter with diacritics right
// after its base letter, everything else by its folded code point.
void TestLikePattern::rangesFollowSortOrder_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("accented letter inside a-z") << "[a-z]"
                                                << "é" << true;
    QTest::newRow("accented capital inside a-z") << "[a-z]"
                                                 << "É" << true;
    // à sorts right after a and so before b, although its code point is far above e.
    QTest::newRow("à after A, inside A-E") << "[A-E]"
                                           << "à" << true;
    // Ê sorts right after e, the upper end, and so just falls outside. ź in the next row falls
    // outside a-z for the same reason.
    QTest::newRow("Ê after E, outside A-E") << "[A-E]"
                                            << "Ê" << false;
    QTest::newRow("ź after z, outside a-z") << "[a-z]"
                                            << "ź" << false;
    QTest::newRow("range from an accented letter") << "[é-z]"
                                                   << "f" << true;
    QTest::newRow("base letter before its accented form") << "[é-z]"
                                                          << "e" << false;
    // Letters with the same base go by code point: ê is U+00EA, above é at U+00E9, while è in the
    // next-but-one place is U+00E8 and comes before it.
    QTest::newRow("accented forms by code point") << "[é-z]"
                                                  << "ê" << true;
    QTest::newRow("accented forms by code point, before") << "[é-z]"
                                                          << "è" << false;
    QTest::newRow("one letter is not its accented forms") << "[e-e]"
                                                          << "é" << false;
    QTest::newRow("negated, accented letter") << "[!a-z]"
                                              << "é" << false;
    // Ǖ comes apart into Ü and a macron, and Ü into U and a diaeresis. One step would stop at Ü,
    // so the base letter u, between t and v, is reached only by going on.
    QTest::newRow("letter decomposed twice") << "[t-v]"
                                             << "Ǖ" << true;
    QTest::newRow("Vietnamese letter with two marks") << "[d-f]"
                                                      << "Ệ" << true;
    QTest::newRow("Greek with tonos after its base") << "[α-β]"
                                                     << "Ά" << true;
    // ≠ comes apart into "=" and a mark, but "=" is no letter. It therefore keeps its own place at
    // U+2260, past ">".
    QTest::newRow("no letter under the mark sorts by code point") << "[=->]"
                                                                  << "≠" << false;
    // ª is tied to a only by a compatibility mapping, not as a letter with a mark, so it sorts at
    // U+00AA, past z.
    QTest::newRow("ordinal indicator is no accented letter") << "[a-z]"
                                                             << "ª" << false;
    QTest::newRow("brace after z") << "[a-z]"
                                   << "{" << false;
    QTest::newRow("sharp s by code point") << "[a-z]"
                                           << "ß" << false;
    // The range ends at ÿ, which sorts right after y. ß has no base letter and sorts at U+00DF,
    // past z, so it is beyond the upper end.
    QTest::newRow("sharp s inside Latin-1 letters") << "[à-ÿ]"
                                                    << "ß" << false;
    QTest::newRow("thirty letters in a row")
        << QString(QStringLiteral("[a-zà-ÿ]")).repeated(30) << QString(30, u'é') << true;
    // Thirty lists need thirty characters, and the last one here is a digit that neither range
    // holds.
    QTest::newRow("thirty letters, one a digit")
        << QString(QStringLiteral("[a-zà-ÿ]")).repeated(30) << QString(29, u'é') + u'1' << false;
}

void TestLikePattern::rangesFollowSortOrder()
{
    // QFETCH reads the row of the test now running, so the shared body works as long as both _data
    // slots declare the same three columns with the same types.
    matchesLikeJet();
}

void TestLikePattern::matchesLikeJet()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, expected);

    QString error;
    const std::optional<LikePattern> like = LikePattern::compile(pattern, &error);
    QVERIFY2(like, qPrintable(error));
    // The compiled object must give back the pattern as it was typed, not its folded form.
    QCOMPARE(like->pattern(), pattern);
    QCOMPARE(like->matches(text), expected);
    // Both ways in must agree. matchesFolded relies on the caller having folded the text with
    // LikePattern::fold.
    QCOMPARE(like->matchesFolded(LikePattern::fold(text)), expected);
}

void TestLikePattern::rejectsIllFormedPatternWithMessage_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expectedError");

    QTest::newRow("unclosed list") << "abc[de"
                                   << "The search text has a \"[\" that is never closed: abc[de";
    QTest::newRow("bracket alone") << "["
                                   << "The search text has a \"[\" that is never closed: [";
    QTest::newRow("negation never closed")
        << "*[!"
        << "The search text has a \"[\" that is never closed: *[!";
    QTest::newRow("reversed range")
        << "*[z-a]*"
        << "The search text has a range \"z-a\" whose first character comes after its last: "
           "*[z-a]*";
    // The message names the range at fault, "9-0", and not the sound "a-c" before it, and then
    // quotes the whole pattern.
    QTest::newRow("reversed range after others")
        << "x[!a-c9-0]"
        << "The search text has a range \"9-0\" whose first character comes after its last: "
           "x[!a-c9-0]";
    // Ends are compared in sort order, not by code point: à comes right after a and so before c,
    // although U+00E0 is greater than U+0063.
    QTest::newRow("reversed across an accented letter")
        << "[c-à]"
        << "The search text has a range \"c-à\" whose first character comes after its last: "
           "[c-à]";
    // Ê sorts after e, so the range runs backwards. The message shows the capital as typed,
    // although the comparison uses folded letters.
    QTest::newRow("accented capital after its base")
        << "[Ê-e]"
        << "The search text has a range \"Ê-e\" whose first character comes after its last: "
           "[Ê-e]";
    QTest::newRow("hyphen after a range")
        << "*[a-c-e]*"
        << "The search text has a \"-\" right after the range \"a-c\"; to look for a hyphen, "
           "put it first in the brackets: *[a-c-e]*";
    // The first hyphen stands for itself by its place, so it cannot open a range to 9, and the
    // second is left with no meaning.
    QTest::newRow("hyphen after a leading hyphen")
        << "[--9]"
        << "The search text has a \"-\" inside brackets that is not part of a range; to look "
           "for a hyphen, put it first in the brackets: [--9]";
    QTest::newRow("hyphen after a leading hyphen, one last")
        << "*[--S-]*"
        << "The search text has a \"-\" inside brackets that is not part of a range; to look "
           "for a hyphen, put it first in the brackets: *[--S-]*";
    QTest::newRow("hyphen after a leading hyphen, negated")
        << "[!--9]"
        << "The search text has a \"-\" inside brackets that is not part of a range; to look "
           "for a hyphen, put it first in the brackets: [!--9]";
    QTest::newRow("hyphen between two ranges")
        << "[a-c-x-z]"
        << "The search text has a \"-\" right after the range \"a-c\"; to look for a hyphen, "
           "put it first in the brackets: [a-c-x-z]";
    // A last hyphen is accepted after a single character, as "[a-]" shows above, but not straight
    // after a range.
    QTest::newRow("hyphen last after a range")
        << "[!0-9-]"
        << "The search text has a \"-\" right after the range \"0-9\"; to look for a hyphen, "
           "put it first in the brackets: [!0-9-]";
}

void TestLikePattern::rejectsIllFormedPatternWithMessage()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expectedError);

    QString error;
    QVERIFY(!LikePattern::compile(pattern, &error));
    QCOMPARE(error, expectedError);
    QVERIFY(!LikePattern::compile(pattern)); // no error text asked for
}

void TestLikePattern::foldIsUnicodeCaseFolding()
{
    // The samples include both forms that sigma takes here, the sharp s, a character outside the
    // BMP without letter case and, last, one that has it, U+10400. Folding by single code units
    // would leave that last one unchanged.
    const QString text = QString::fromUtf8("CORAZÓN Bahá'Í ΣΑΣ Straße \U0001D538 \U00010400");
    QCOMPARE(LikePattern::fold(text), text.toCaseFolded());
}

void TestLikePattern::finishesOnWorstCasePattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    const QString run(200000, u'a');
    const QString digits(200000, u'7');
    const QString questionMarks(30, u'?');
    const QString notDigits = QStringLiteral("[!#]").repeated(30);
    const QString letters = QStringLiteral("[a-zà-ÿ]").repeated(30);
    // With five stars between letters and no "b", trying every way to share out 200,000 letters
    // would never end in practice.
    QTest::newRow("last letter absent") << "*a*a*a*a*a*b" << run << false;
    QTest::newRow("middle letter absent") << "*a*a*a*a*a*b*" << run << false;
    QTest::newRow("wildcards before an absent letter") << "*?a*?a*?a*?a*?b*" << run << false;
    QTest::newRow("last letter present") << "*a*a*a*a*a*b" << run + u'b' << true;
    // Each of the 200,000 places could start the thirty "?", and only the missing digit rules it
    // out.
    QTest::newRow("thirty any, then a digit") << "*" + questionMarks + "#*" << run << false;
    QTest::newRow("thirty any, then a digit, found")
        << "*" + questionMarks + "#*" << run + u'1' << true;
    QTest::newRow("thirty non-digits, then a digit") << "*" + notDigits + "#*" << run << false;
    QTest::newRow("many stars and letters")
        << QStringLiteral("*a").repeated(100) + "*zq*" << run << false;
    QTest::newRow("thirty letters among digits") << "*" + letters + "*" << digits << false;
    // The run has 101 places, more than a 64-bit word has bits, so its state has to carry over
    // from one word to the next.
    QTest::newRow("longer than one word") << "*" + QString(100, u'?') + "#*" << run << false;
    QTest::newRow("longer than one word, found")
        << "*" + QString(100, u'?') + "#*" << run + u'1' << true;
    QTest::newRow("longer than the mask table")
        << "*" + QString(1500, u'a') + "b*" << QString(20000, u'a') << false;
    QTest::newRow("longer than the mask table, found")
        << "*" + QString(1500, u'a') + "b*" << QString(20000, u'a') + u'b' << true;
    // The text is 160,000 characters past Latin-1, so nothing here can rest on one-byte letters.
    QTest::newRow("non-Latin text")
        << "*" + QString(40, u'?') + "#*" << QString::fromUtf8("ΣΑΣ σας ").repeated(20000) << false;
    QTest::newRow("a 10 MB paragraph")
        << "*" + notDigits + "#*" << QString(10 << 20, u'e') << false;

    // The longest patterns the boxes take (32,767 characters), and runs
    // between stars of more than one word and more than 1,024 characters.
    const QString any1024(1024, u'?');
    // The digit needs 1,024 characters before it and has 1,023. The next row adds the one that is
    // lacking and matches, which pins down the length exactly.
    QTest::newRow("1,024 any, then a digit, in a short text")
        << "*" + any1024 + "#*" << QString(1023, u'a') + u'1' << false;
    QTest::newRow("1,024 any, then a digit, just fits")
        << "*" + any1024 + "#*" << QString(1024, u'a') + u'1' << true;
    QTest::newRow("1,024 any, then a digit, absent")
        << "*" + any1024 + "#*" << QString(200000, u'a') << false;
    QTest::newRow("1,024 any, then a digit, at the end")
        << "*" + any1024 + "#*" << QString(200000, u'a') + u'1' << true;
    // The digit is the first character, so nothing stands before it for the "?" to take.
    QTest::newRow("1,024 any, then a digit, too near the start")
        << "*" + any1024 + "#*" << u'1' + QString(1023, u'a') << false;
    // Two stars, the "#" and 32,764 question marks make up 32,767 characters.
    const QString any32764(32764, u'?');
    QTest::newRow("32,767 characters, just fits")
        << "*" + any32764 + "#*" << QString(32764, u'x') + u'5' << true;
    QTest::newRow("32,767 characters, one short")
        << "*" + any32764 + "#*" << QString(32763, u'x') + u'5' << false;
    QTest::newRow("32,767 characters, digit too early")
        << "*" + any32764 + "#*" << u'5' + QString(40000, u'x') << false;
    // Each "*a" needs a letter of its own: 16,383 of them, and the text has one less. The next row
    // has just enough.
    QTest::newRow("32,767 stars and letters, too short")
        << QStringLiteral("*a").repeated(16383) + u'*' << QString(16382, u'a') << false;
    QTest::newRow("32,767 stars and letters, enough")
        << QStringLiteral("*a").repeated(16383) + u'*' << QString(16383, u'a') << true;
    QTest::newRow("32,767 stars and any, in a long text")
        << QStringLiteral("*?").repeated(16383) + u'*' << QString(200000, u'b') << true;

    // The number differs from phrase to phrase, so the passage does not repeat itself and can only
    // fit the text at one place. Cutting it to 1,100 characters makes the run longer than 1,024.
    QString passage;
    for (int i = 0; passage.size() < 1100; ++i)
        passage += QStringLiteral("and the earth was without form %1, ").arg(i);
    passage.truncate(1100);
    QString passageWithOne = passage;
    // Only the pattern gets the "?". The first text differs from the passage at this same place,
    // 550, so it matches; the other differs at 900, where the pattern still asks for the passage's
    // own character.
    passageWithOne[550] = u'?';
    QString otherAtOne = passage;
    otherAtOne[550] = u'#';
    QString otherElsewhere = passage;
    otherElsewhere[900] = u'#';
    // The dots put the passage 5,000 characters into the text, so the match neither starts nor
    // ends at an edge.
    const QString around = QString(5000, u'.');
    QTest::newRow("pasted passage with one ?, found")
        << "*" + passageWithOne + "*" << around + otherAtOne + around << true;
    QTest::newRow("pasted passage with one ?, another character elsewhere")
        << "*" + passageWithOne + "*" << around + otherElsewhere + around << false;
    QTest::newRow("pasted passage, plain, found")
        << "*" + passage + "*" << around + passage.toUpper() + around << true;

    // Each run has 71 places and the text 142 characters, so the two runs have to fit side by side
    // with nothing to spare.
    QTest::newRow("two runs of two words, in order")
        << "*" + QString(70, u'?') + "1*" + QString(70, u'?') + "2*"
        << QString(70, u'a') + u'1' + QString(70, u'b') + u'2' << true;
    // The first run can only end at the "1", which is now the last character, and nothing is left
    // for the second run.
    QTest::newRow("two runs of two words, out of order")
        << "*" + QString(70, u'?') + "1*" + QString(70, u'?') + "2*"
        << QString(70, u'a') + u'2' + QString(70, u'b') + u'1' << false;
    // The "z" stands at 300 and the digit at 401, just 100 characters between them. The next row
    // has 99, and no other "z" to start from.
    QTest::newRow("a run of two words that begins with a letter")
        << "*z" + QString(100, u'?') + "#*" << QString(300, u'a') + u'z' + QString(100, u'a') + u'1'
        << true;
    QTest::newRow("a run of two words that begins with a letter, one short")
        << "*z" + QString(100, u'?') + "#*" << QString(300, u'a') + u'z' + QString(99, u'a') + u'1'
        << false;
    // Without a star at the end the run is tied to the end of the text. It needs 301 of the 302
    // characters, and the star takes the first.
    QTest::newRow("a long tail") << "*" + QString(300, u'?') + u'#' << QString(301, u'a') + u'7'
                                 << true;
    const QString greek = QString::fromUtf8("αβγδεζηθικλμνξοπρστυφχψω");
    const QString greekLetters = QStringLiteral("[α-ω]").repeated(200);
    // The alphabet has 24 letters, so ten times over gives 240, enough for 200 in a row. Capitals
    // are used so that they have to be folded first.
    QTest::newRow("200 Greek letters in a Greek text")
        << "*" + greekLetters + "*" << greek.repeated(10).toUpper() << true;
    QString greekWithDigits = greek.repeated(50);
    // Zeros at 150, 300 and so on up to 1,050 break the 1,200 letters into stretches of at most
    // 150, so 200 letters in a row never occur.
    for (qsizetype at = 150; at < greekWithDigits.size(); at += 150)
        greekWithDigits[at] = u'0';
    QTest::newRow("200 Greek letters, a digit every 150")
        << "*" + greekLetters + "*" << greekWithDigits << false;
    // 2,400 letters stand before the digit, so the 1,500 the pattern asks for fit. Without the
    // digit, in the next row, nothing can end the run.
    QTest::newRow("1,500 non-digits, then a digit, in Greek")
        << "*" + QStringLiteral("[!#]").repeated(1500) + "#*" << greek.repeated(100) + u'4' << true;
    QTest::newRow("1,500 non-digits, then a digit, in Greek, no digit")
        << "*" + QStringLiteral("[!#]").repeated(1500) + "#*" << greek.repeated(100) << false;
}

void TestLikePattern::finishesOnWorstCasePattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, expected);

    // compile is not checked here, so the rows must hold well-formed patterns only.
    QCOMPARE(LikePattern::compile(pattern)->matches(text), expected);
}

// Runs the slots with a QCoreApplication but no GUI. The moc output is included after it because
// the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestLikePattern)
#include "tst_likepattern.moc"
