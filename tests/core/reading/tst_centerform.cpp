/*
 * Checks two placements by plain arithmetic, without opening a window: one size centred in
 * another, and a message box set below or above the splash picture. Each table row gives the
 * rectangles or sizes and the exact position expected.
 */
#include "reading/centerform.h"

#include <QTest>

class TestCenterForm : public QObject {
    Q_OBJECT

private slots:
    void windowIsPlacedInTheMiddle_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QPointF>("expected");
        // Half of what is left over on each side: (19200 - 4635) / 2 = 7282.5 and (14400 - 1815) /
        // 2 = 6292.5.
        QTest::newRow("smaller") << QSizeF(19200, 14400) << QSizeF(4635, 1815)
                                 << QPointF(7282.5, 6292.5);
        QTest::newRow("same size") << QSizeF(800, 600) << QSizeF(800, 600) << QPointF(0, 0);
        // A window larger than the screen is still centred, so its corner goes negative: (800 -
        // 1000) / 2 = -100.
        QTest::newRow("larger") << QSizeF(800, 600) << QSizeF(1000, 601) << QPointF(-100, -0.5);
    }
    void windowIsPlacedInTheMiddle()
    {
        QFETCH(QSizeF, screen);
        QFETCH(QSizeF, window);
        QFETCH(QPointF, expected);
        QCOMPARE(centeredPosition(screen, window), expected);
    }

    void messageBoxStaysClearOfTheSplash_data()
    {
        QTest::addColumn<QRect>("splash");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QPoint>("expected");
        QTest::addColumn<bool>("clear");
        const QRect middle(312, 293, 400, 182);
        // The splash ends at 293 + 182 = 475 and the box starts 10 below it; across, 312 + (400 -
        // 300) / 2 = 362.
        QTest::newRow("below") << middle << QSize(300, 100) << QPoint(362, 485) << true;
        // Below, the box would reach 692 + 300 = 992 on a screen 768 high, so it goes above: 500 -
        // 10 - 300 = 190.
        QTest::newRow("above") << QRect(312, 500, 400, 182) << QSize(300, 300) << QPoint(362, 190)
                               << true;
        // Below it would end at 785, above it would start at -17. The box goes to the top edge and
        // covers part of the splash.
        QTest::newRow("no room on either side")
            << middle << QSize(300, 300) << QPoint(362, 0) << false;
    }
    void messageBoxStaysClearOfTheSplash()
    {
        QFETCH(QRect, splash);
        QFETCH(QSize, box);
        QFETCH(QPoint, expected);
        QFETCH(bool, clear);
        const QPoint at = clearOfSplash(QRect(0, 0, 1024, 768), splash, box);
        QCOMPARE(at, expected);
        QCOMPARE(!QRect(at, box).intersects(splash), clear);
    }
};

QTEST_GUILESS_MAIN(TestCenterForm)
#include "tst_centerform.moc"
