/*
 * Checks the conversion between twips, 1440 to the inch, and pixels at a given resolution,
 * together with a separate rounding function. Pixels come out as whole numbers with halves rounded
 * away from zero, twips keep their fraction, and roundHalfEven sends halves to the even neighbour.
 * The tables hold values that tell the two kinds of rounding apart.
 */
#include "reading/twips.h"

#include <QTest>

class TestTwips : public QObject {
    Q_OBJECT

private slots:
    void convertsTwipsToPixels_data();
    void convertsTwipsToPixels();
    void convertsPixelsToTwips_data();
    void convertsPixelsToTwips();
    void roundsHalfToEven_data();
    void roundsHalfToEven();
};

void TestTwips::convertsTwipsToPixels_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("pixels");

    QTest::newRow("one inch at 96 dpi") << 1440.0 << 96.0 << 96;
    QTest::newRow("frame height at 96 dpi") << 1095.0 << 96.0 << 73;
    // -20000 x 96 / 1440 is -1333.33, rounded to the nearest pixel.
    QTest::newRow("out of sight at 96 dpi") << -20000.0 << 96.0 << -1333;
    // 7.5 x 96 / 1440 is 0.5; rounding half to even would give 0 here.
    QTest::newRow("half pixel rounds away from zero") << 7.5 << 96.0 << 1;
    QTest::newRow("negative half pixel") << -7.5 << 96.0 << -1;
    QTest::newRow("frame height at 144 dpi") << 1095.0 << 144.0 << 110; // 109.5
    QTest::newRow("splitter bar at 120 dpi") << 195.0 << 120.0 << 16; // 16.25
}

void TestTwips::convertsTwipsToPixels()
{
    QFETCH(double, twips);
    QFETCH(double, dpi);
    QFETCH(int, pixels);
    QCOMPARE(twipsToPixels(twips, dpi), pixels);
}

void TestTwips::convertsPixelsToTwips_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("twips");

    QTest::newRow("one inch at 96 dpi") << 96 << 96.0 << 1440.0;
    QTest::newRow("frame height at 96 dpi") << 73 << 96.0 << 1095.0;
    QTest::newRow("one pixel at 144 dpi") << 1 << 144.0 << 10.0;
    QTest::newRow("not rounded") << 1 << 120.0 << 12.0;
    // 13.0909... twips; a result rounded to a whole twip would fail.
    QTest::newRow("fraction kept") << 1 << 110.0 << 1440.0 / 110.0;
}

void TestTwips::convertsPixelsToTwips()
{
    QFETCH(int, pixels);
    QFETCH(double, dpi);
    QFETCH(double, twips);
    QCOMPARE(pixelsToTwips(pixels, dpi), twips);
}

void TestTwips::roundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("10.5") << 10.5 << qint64(10);
    // Paired with 10.5: one half goes down and the other up, which neither plain rounding up nor
    // cutting off would give.
    QTest::newRow("11.5") << 11.5 << qint64(12);
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("-0.5") << -0.5 << qint64(0);
    // Evenness decides below zero too: -1.5 and -2.5 both become -2.
    QTest::newRow("-1.5") << -1.5 << qint64(-2);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    // Only exact halves go by evenness; a value just beside one goes to its nearest whole number.
    QTest::newRow("3.49") << 3.49 << qint64(3);
    QTest::newRow("3.51") << 3.51 << qint64(4);
    QTest::newRow("-3.51") << -3.51 << qint64(-4);
    QTest::newRow("whole") << 7.0 << qint64(7);
}

void TestTwips::roundsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(roundHalfEven(value), expected);
}

QTEST_GUILESS_MAIN(TestTwips)
#include "tst_twips.moc"
