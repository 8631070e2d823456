/*
 * Checks two readers of program output: the one that takes progress from a percent line, and the
 * one that turns a tab-separated listing into module records. Both get literal bytes or text and
 * are judged on what they return, so nothing is started or read from disk.
 */
#include "bookimportrun.h"
#include "swordmodules.h"

#include <QTest>

// What the program reads from orvalis-import's output.
class TestImportOutput : public QObject {
    Q_OBJECT

private slots:
    void percentLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("percent"); // -1: not a percent line
        QTest::newRow("none done") << QByteArray("0%") << 0;
        // The trailing carriage return is tolerated, so "37%\r" gives 37.
        QTest::newRow("part") << QByteArray("37%\r") << 37;
        QTest::newRow("all") << QByteArray("100%") << 100;
        QTest::newRow("past all") << QByteArray("101%") << -1;
        QTest::newRow("negative") << QByteArray("-5%") << -1;
        QTest::newRow("no sign") << QByteArray("37") << -1;
        QTest::newRow("the report")
            << QByteArray("312 paragraphs, 24 sections, printed pages 1-188 from the document")
            << -1;
        // A percent sign at the end is not enough: the number and its sign must be the whole line.
        QTest::newRow("a remark ending in a percent") << QByteArray("read 5 %") << -1;
    }
    void percentLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, percent);
        // An empty optional becomes -1, the table's mark for a refused line.
        QCOMPARE(BookImportRun::percentOf(line).value_or(-1), percent);
    }

    void swordListing()
    {
        const std::vector<SwordModule> modules
            = parseSwordModules("KJV\tKing James Version (1769)\ten\tBible\t0\n"
                                "\n"
                                "WLC\tכתבי הקודש\the\tBible\t1\r\n"
                                "Short\tOnly a description\n");
        // Four lines give three modules, because the blank one is skipped.
        QCOMPARE(modules.size(), size_t(3));
        QCOMPARE(modules[0].name, QStringLiteral("KJV"));
        QCOMPARE(modules[0].description, QStringLiteral("King James Version (1769)"));
        QCOMPARE(modules[0].language, QStringLiteral("en"));
        QCOMPARE(modules[0].type, QStringLiteral("Bible"));
        QVERIFY(!modules[0].locked);
        QCOMPARE(modules[1].description, QStringLiteral("כתבי הקודש"));
        // This line ends in CR LF, and its last field must still read as 1.
        QVERIFY(modules[1].locked);
        QCOMPARE(modules[2].description, QStringLiteral("Only a description"));
        // A line that stops after the description is kept, with the later fields left empty.
        QVERIFY(modules[2].language.isEmpty());
        QVERIFY(parseSwordModules("").empty());
    }
};

QTEST_GUILESS_MAIN(TestImportOutput)
#include "tst_importoutput.moc"
