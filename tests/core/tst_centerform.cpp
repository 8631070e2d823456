/*
 * Checks that a window's position is half the difference between screen and window size in each
 * direction, with fractions kept.
 */
#include "centerform.h"

#include <QTest>

class TestCenterForm : public QObject {
    Q_OBJECT

private slots:
    void windowIsPlacedInTheMiddle_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("smaller") << QSizeF(19200, 14400) << QSizeF(4635, 1815)
                                 << QPointF(7282.5, 6292.5);
        QTest::newRow("same size") << QSizeF(800, 600) << QSizeF(800, 600) << QPointF(0, 0);
        // The position is not held at zero: (800 - 1000) / 2 gives -100 and (600 - 601) / 2 gives
        // -0.5.
        QTest::newRow("larger") << QSizeF(800, 600) << QSizeF(1000, 601) << QPointF(-100, -0.5);
    }
    void windowIsPlacedInTheMiddle()
    {
        QFETCH(QSizeF, screen);
        QFETCH(QSizeF, window);
        QFETCH(QPointF, expected);
        QCOMPARE(centeredPosition(screen, window), expected);
    }
};

QTEST_GUILESS_MAIN(TestCenterForm)
#include "tst_centerform.moc"
