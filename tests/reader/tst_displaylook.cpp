#include "displaylook.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTest>

// The Windows faces the program names are drawn with their Liberation
// stand-ins where they are missing.
class TestDisplayLook : public QObject {
    Q_OBJECT

private slots:
    void missingFacesAreDrawnWithTheirStandIns_data();
    void missingFacesAreDrawnWithTheirStandIns();
    void otherFacesStayAsNamed();
};

void TestDisplayLook::missingFacesAreDrawnWithTheirStandIns_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("standIn");
    QTest::newRow("serif page") << "Times New Roman"
                                << "Liberation Serif";
    QTest::newRow("sans") << "Arial"
                          << "Liberation Sans";
    QTest::newRow("splash") << "MS Sans Serif"
                            << "Liberation Sans";
}

void TestDisplayLook::missingFacesAreDrawnWithTheirStandIns()
{
    QFETCH(QString, face);
    QFETCH(QString, standIn);
    if (QFontDatabase::hasFamily(face))
        QSKIP("The face itself is installed here.");
    if (!QFontDatabase::hasFamily(standIn))
        QSKIP("The Liberation fonts (fonts-liberation2) are not installed.");
    QCOMPARE(displayFace(face), standIn);

    DisplaySettings settings;
    settings.FontName = face;
    QPlainTextEdit page;
    applyDisplayLook(page, settings);
    // QFontInfo tells the family that font matching really picked, whereas QFont would only repeat
    // the one asked for.
    QCOMPARE(QFontInfo(page.font()).family(), standIn);
    QCOMPARE(QFontInfo(displayFont(face)).family(), standIn);
    // Only the drawing changes: the settings keep the name they were given.
    QCOMPARE(settings.FontName, face);

    // The chooser opens on the stand-in; kept, it reads back as the face.
    QCOMPARE(chosenFace(standIn, face), face);
    QCOMPARE(
        chosenFace(QStringLiteral("Some Other Face"), face), QStringLiteral("Some Other Face"));
}

void TestDisplayLook::otherFacesStayAsNamed()
{
    QCOMPARE(displayFace(QStringLiteral("Georgia")), QStringLiteral("Georgia"));
    QCOMPARE(chosenFace(QStringLiteral("Georgia"), QStringLiteral("Georgia")),
        QStringLiteral("Georgia"));
}

QTEST_MAIN(TestDisplayLook)
#include "tst_displaylook.moc"
