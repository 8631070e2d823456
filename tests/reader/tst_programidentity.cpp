/*
 * Checks the names and the icon the program gives itself: a window must carry 48 and 256 pixel
 * pictures, and the icon from programIcon() must match the resource files pixel for pixel.
 */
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

        // This window is given no icon of its own, so it reports the application-wide one, which
        // has to be set by then.
        QWidget window;
        const QList<QSize> sizes = window.windowIcon().availableSizes();
        QVERIFY2(sizes.contains(QSize(48, 48)) && sizes.contains(QSize(256, 256)),
            qPrintable(QStringLiteral("%1 sizes").arg(sizes.size())));
        QCOMPARE(window.windowIcon().pixmap(48, 48).size(), QSize(48, 48));
    }

    // At start-up the pictures are read on a thread while the splash window
    // is up: the icon made from them is the one made from the files.
    void iconReadAheadHoldsThePicturesOfTheFiles()
    {
        nameProgram(QStringLiteral("0.1"));
        const QIcon icon = programIcon();
        QCOMPARE(icon.availableSizes().size(), 2);
        for (const int size : { 48, 256 }) {
            QIcon fromFile;
            fromFile.addFile(QStringLiteral(":/icons/%1x%1/org.orvalis.Orvalis.png").arg(size),
                QSize(size, size));
            const QImage expected = fromFile.pixmap(size, size).toImage();
            // A picture that failed to load would be empty, and two empty images compare equal;
            // the size check rules that out.
            QCOMPARE(expected.size(), QSize(size, size));
            QCOMPARE(icon.pixmap(size, size).toImage(), expected);
        }
    }
};

QTEST_MAIN(TestProgramIdentity)
#include "tst_programidentity.moc"
