#include "notespacing.h"

#include <QTest>

class TestNoteSpacing : public QObject {
    Q_OBJECT
private slots:
    void partsWordsOnlyWhereANoteJoinsThem_data();
    void partsWordsOnlyWhereANoteJoinsThem();
};

void TestNoteSpacing::partsWordsOnlyWhereANoteJoinsThem_data()
{
    QTest::addColumn<QString>("osis");
    QTest::addColumn<QString>("spaced");
    QTest::newRow("between two words, past their tags")
        << "<w>God</w><note placement=\"foot\">x</note><w>created</w>"
        << "<w>God</w> <note placement=\"foot\">x</note><w>created</w>";
    QTest::newRow("bare words") << "God<note>x</note>created"
                                << "God <note>x</note>created";
    QTest::newRow("before punctuation") << "earth<note>x</note>."
                                        << "earth<note>x</note>.";
    QTest::newRow("after a blank") << "God <note>x</note>created"
                                   << "God <note>x</note>created";
    QTest::newRow("before a blank") << "God<note>x</note> created"
                                    << "God<note>x</note> created";
    QTest::newRow("an empty note") << "God<note n=\"a\"/>created"
                                   << "God<note n=\"a\"/>created";
    QTest::newRow("two notes in a row") << "God<note>a</note><note>b</note>created"
                                        << "God <note>a</note> <note>b</note>created";
    QTest::newRow("Hebrew, ending in a cantillation mark") << QString::fromUtf8(
        "בָּרָ֣א<note>x</note><w>אֱלֹהִ֑ים</w>") << QString::fromUtf8("בָּרָ֣א <note>x</note><w>אֱלֹהִ֑ים</w>");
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
