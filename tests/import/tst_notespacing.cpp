/*
 * Checks two functions that edit OSIS markup in place so that words do not run together once the
 * tags are gone. One puts blanks before paragraph and line-break tags and removes emphasis tags;
 * the other puts a blank before a note that stands between two words. Each has a table of markup
 * before and after, and a test that turns a row into UTF-8, calls the function and compares the
 * whole string. Rows whose two texts are equal prove that the markup is left alone.
 */
#include "notespacing.h"

#include <QTest>

class TestNoteSpacing : public QObject {
    Q_OBJECT
private slots:
    void partsWordsOnlyWhereANoteJoinsThem_data();
    void partsWordsOnlyWhereANoteJoinsThem();
    void partsParagraphsAndUnwrapsEmphasis_data();
    void partsParagraphsAndUnwrapsEmphasis();
};

void TestNoteSpacing::partsParagraphsAndUnwrapsEmphasis_data()
{
    QTest::addColumn<QString>("osis");
    QTest::addColumn<QString>("loose");
    // A blank goes before opening and closing tags alike, even at the very start of the text.
    QTest::newRow("paragraphs in a row") << "<p>On light.</p><p>A second</p>"
                                         << " <p>On light. </p> <p>A second </p>";
    QTest::newRow("a paragraph with attributes") << "end.<p type=\"x\">Next"
                                                 << "end. <p type=\"x\">Next";
    QTest::newRow("a line break") << "one<lb/>two"
                                  << "one <lb/>two";
    // Here paragraphs are marked by pairs of empty div tags, so both the end and the start marker
    // get a blank.
    QTest::newRow("paragraph milestones, as osis2mod writes <p>")
        << "On light.<div eID=\"g6\" type=\"x-p\"/><div sID=\"g7\" type=\"x-p\"/>A second"
        << "On light. <div eID=\"g6\" type=\"x-p\"/> <div sID=\"g7\" type=\"x-p\"/>A second";
    // The tags go without leaving a blank, or one would appear before the full stop.
    QTest::newRow("emphasis") << "the <hi type=\"italic\">beginning</hi>."
                              << "the beginning.";
    // Guards against matching by prefix: lg and list begin like lb, and highlight like hi.
    QTest::newRow("other tags beginning with the same letters")
        << "<lg><list><highlight>x</highlight></list></lg>"
        << "<lg><list><highlight>x</highlight></list></lg>";
    QTest::newRow("no tags") << "plain words"
                             << "plain words";
}

void TestNoteSpacing::partsParagraphsAndUnwrapsEmphasis()
{
    QFETCH(QString, osis);
    QFETCH(QString, loose);
    std::string text = osis.toStdString();
    loosenParagraphsAndEmphasis(text);
    QCOMPARE(QString::fromStdString(text), loose);
}

void TestNoteSpacing::partsWordsOnlyWhereANoteJoinsThem_data()
{
    QTest::addColumn<QString>("osis");
    QTest::addColumn<QString>("spaced");
    // The letters beside the note are looked for beyond the closing and opening w tags; the blank
    // itself goes directly before the note.
    QTest::newRow("between two words, past their tags")
        << "<w>God</w><note placement=\"foot\">x</note><w>created</w>"
        << "<w>God</w> <note placement=\"foot\">x</note><w>created</w>";
    QTest::newRow("bare words") << "God<note>x</note>created"
                                << "God <note>x</note>created";
    // A blank here would part the full stop from its word.
    QTest::newRow("before punctuation") << "earth<note>x</note>."
                                        << "earth<note>x</note>.";
    QTest::newRow("after a blank") << "God <note>x</note>created"
                                   << "God <note>x</note>created";
    QTest::newRow("before a blank") << "God<note>x</note> created"
                                    << "God<note>x</note> created";
    QTest::newRow("an empty note") << "God<note n=\"a\"/>created"
                                   << "God<note n=\"a\"/>created";
    // Both notes get a blank, so the edit must go on correctly after the text has grown by the
    // first one.
    QTest::newRow("two notes in a row") << "God<note>a</note><note>b</note>created"
                                        << "God <note>a</note> <note>b</note>created";
    // The letters beside this note take two bytes each in UTF-8, so a test for ASCII letters would
    // miss them.
    QTest::newRow("Hebrew, ending in a cantillation mark") << QString::fromUtf8(
        "בָּרָ֣א<note>x</note><w>אֱלֹהִ֑ים</w>") << QString::fromUtf8("בָּרָ֣א <note>x</note><w>אֱלֹהִ֑ים</w>");
    // Without an end tag there is no telling what follows the note, and the text stays as it was.
    QTest::newRow("a note that is never closed") << "God<note>x created"
                                                 << "God<note>x created";
    QTest::newRow("a tag that only begins with note") << "God<notes>x</notes>created"
                                                      << "God<notes>x</notes>created";
}

void TestNoteSpacing::partsWordsOnlyWhereANoteJoinsThem()
{
    QFETCH(QString, osis);
    QFETCH(QString, spaced);
    std::string text = osis.toStdString();
    spaceAroundNotes(text);
    QCOMPARE(QString::fromStdString(text), spaced);
}

QTEST_GUILESS_MAIN(TestNoteSpacing)
#include "tst_notespacing.moc"
