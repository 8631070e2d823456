#include "programidentity.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

class TestProgramIdentity : public QObject {
    Q_OBJECT

private slots:
    void everyWindowCarriesTheProgramsIcon()
    {
        describeProgram(QStringLiteral("0.1"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("orvalis"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.orvalis.Orvalis"));

        QWidget window;
        const QList<QSize> sizes = window.windowIcon().availableSizes();
        QVERIFY2(sizes.contains(QSize(48, 48)) && sizes.contains(QSize(256, 256)),
            qPrintable(QStringLiteral("%1 sizes").arg(sizes.size())));
        QCOMPARE(window.windowIcon().pixmap(48, 48).size(), QSize(48, 48));
    }
};

QTEST_MAIN(TestProgramIdentity)
#include "tst_programidentity.moc"
