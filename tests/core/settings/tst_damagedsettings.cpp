#include "settings/appsettings.h"
#include "settings/settingsstore.h"
#include "settingsfile.h"
#include "testfiles.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Settings files damaged by a crash, a disk or a hand edit. Each damaged
// value reads as its default and the good ones around it as written; the file
// is then written over whole, and what is written reads back the same.
class TestDamagedSettings : public QObject {
    Q_OBJECT

private slots:
    void damagedFileGivesDefaultsAndSavesWhole_data();
    void damagedFileGivesDefaultsAndSavesWhole();
};

namespace {

QByteArray numbersAsText()
{
    QByteArray lines;
    for (int n = 0; n < BookmarkTable::SlotCount; ++n) {
        const QByteArray slot = QByteArray::number(n);
        lines += "BookMarkText" + slot + "=Mark " + slot + "\n";
        lines += "BookMarkID" + slot + "=the first verse\n";
        lines += "BookMarkPage" + slot + "=page twelve\n";
    }
    return lines;
}

} // namespace

void TestDamagedSettings::damagedFileGivesDefaultsAndSavesWhole_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("fontSize"); // FontSize=14 is written after the damage
    QTest::addColumn<bool>("bookmarksNamed"); // the 41 slots have texts "Mark n"

    const QByteArray good = "[Settings]\nFontSize=14\n";
    QTest::newRow("binary garbage") << randomBytes(4096, 7) << 12 << false;
    QTest::newRow("binary garbage, then good keys")
        << randomBytes(4096, 8) + "\n" + good << 14 << false;
    QTest::newRow("a 10 MB line") << "[Settings]\n" + QByteArray(10 << 20, 'x') + "\nFontSize=14\n"
                                  << 14 << false;
    QTest::newRow("a 10 MB value")
        << "[Settings]\nFontName=" + QByteArray(10 << 20, 'x') + "\nFontSize=14\n"
        << 14 << false;
    QTest::newRow("bookmark numbers as text") << good + numbersAsText() << 14 << true;
    QTest::newRow("NUL bytes in a value")
        << QByteArray("[Settings]\nFontName=Ti\0mes\nFontSize=14\n", 38) << 14 << false;
    QTest::newRow("group never closed") << QByteArray("[Settings\nFontSize=14\n") << 14 << false;
    QTest::newRow("invalid UTF-8") << good + "CommunityName=\xff\xfe\xc3(\n" << 14 << false;
    QTest::newRow("bad escapes") << good + "FontName=\\x\\u12\\\n" << 14 << false;
    QTest::newRow("cut in the middle of a line") << good + "BookMarkText0=Genes" << 14 << false;
    QTest::newRow("carriage returns only")
        << QByteArray("[Settings]\rFontSize=14\r") << 14 << false;
    // Found by fuzzing: a key of bytes that are no text did not read back as it
    // was parsed, and a check of the written file then refused every save.
    QTest::newRow("a key that does not read back")
        << QByteArray::fromBase64("W1NldHRpbmdzXQpvRm50U2l6ZT1hYmMKQm9va01hcmtJRDO9dGV4dApCb29rTf//"
                                  "YGAABIoYPTEyLjUsYGAABIoYPTEyLjUsZm9pZVZOb3RlPTIK")
        << 12 << false;
    // Also found by fuzzing: an escape that gives half of a surrogate pair,
    // which the UTF-8 file cannot hold; it read back as U+FFFD, unlike what
    // had been read, and every save was refused.
    QTest::newRow("half a surrogate pair in an escape")
        << good + "CommunityName=Bah\\xe1'\\xedf73\\ ox Haifa\n"
        << 14 << false;
    // The same spelling twice: the later line holds, as the file format has it.
    QTest::newRow("a key twice") << good + "FontSize=16\nfontsize=9\n" << 16 << false;
}

void TestDamagedSettings::damagedFileGivesDefaultsAndSavesWhole()
{
    QFETCH(QByteArray, content);
    QFETCH(int, fontSize);
    QFETCH(bool, bookmarksNamed);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("orvalis.conf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }

    const AppSettings loaded = loadSettingsFile(path);
    QCOMPARE(loaded.display.FontSize, qint16(fontSize));
    for (int n = 0; n < BookmarkTable::SlotCount; ++n) {
        const BookmarkSlot &slot = loaded.bookmarks.slot[size_t(n)];
        QCOMPARE(slot.id, qint16(0));
        QCOMPARE(slot.page, qint16(0));
        if (bookmarksNamed)
            QCOMPARE(slot.text, QStringLiteral("Mark %1").arg(n));
    }

    {
        QSettings settings(path, QSettings::IniFormat);
        SettingsStore store(settings);
        QVERIFY2(SaveSettings(store, loaded), qPrintable(store.errorText()));
    }
    QVERIFY(loadSettingsFile(path) == loaded);
}

QTEST_GUILESS_MAIN(TestDamagedSettings)
#include "tst_damagedsettings.moc"
