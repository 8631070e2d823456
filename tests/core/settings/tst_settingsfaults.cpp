#include "settings/appsettings.h"
#include "settings/settingsstore.h"
#include "settingsfile.h"
#include "testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The disk fills up while the settings are saved: the save says it failed,
// the settings file from before is still there byte for byte (the new one is
// written beside it and only then put in its place), and the next save, with
// room again, writes the new settings.
class TestSettingsFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fullDiskLeavesOldSettingsWhole_data();
    void fullDiskLeavesOldSettingsWhole();
    void sameStoreSavesAgainOnceThereIsRoom();
    void namesLeftByAKilledCopyAreRemoved();
};

namespace {

// Files this process writes may not grow past `bytes` while it lives: a
// full disk as the program sees it (a write fails with "File too large").
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old {};
};

AppSettings someSettings(int variant)
{
    AppSettings settings;
    settings.display.FontSize = qint16(10 + variant);
    settings.CommunityName = QStringLiteral("Community %1").arg(variant);
    for (int n = 0; n < BookmarkTable::SlotCount; ++n)
        settings.bookmarks.slot[size_t(n)]
            = { QStringLiteral("Mark %1 of %2").arg(n).arg(variant), qint16(n + variant),
                  QStringLiteral("King James Bible"), QStringLiteral("95kjv.mdb"), qint16(n) };
    return settings;
}

bool save(const QString &path, const AppSettings &settings, QString *error)
{
    QSettings qsettings(path, QSettings::IniFormat);
    SettingsStore store(qsettings);
    const bool saved = SaveSettings(store, settings);
    *error = store.errorText();
    return saved;
}

} // namespace

void TestSettingsFaults::initTestCase()
{
    // Past the limit the system sends SIGXFSZ, which would end the test.
    std::signal(SIGXFSZ, SIG_IGN);
}

void TestSettingsFaults::fullDiskLeavesOldSettingsWhole_data()
{
    QTest::addColumn<int>("room"); // bytes a file may hold while the disk is "full"

    // The settings file is some 6 KB: no room at all, room for a few lines,
    // for half of it, and for all but its last bytes.
    for (int room : { 0, 1, 100, 1000, 3000, 5000 })
        QTest::addRow("room for %d bytes", room) << room;
}

void TestSettingsFaults::fullDiskLeavesOldSettingsWhole()
{
    QFETCH(int, room);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("orvalis.conf"));
    QString error;
    QVERIFY2(save(path, someSettings(1), &error), qPrintable(error));
    const QByteArray before = contentOf(path);
    QVERIFY(before.size() > 5000);

    {
        const FileSizeLimit full { rlim_t(room) };
        QVERIFY(!save(path, someSettings(2), &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(contentOf(path), before);
    QVERIFY(loadSettingsFile(path) == someSettings(1));
    // No half-written copy is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList { "orvalis.conf" });

    QVERIFY2(save(path, someSettings(2), &error), qPrintable(error));
    QVERIFY(loadSettingsFile(path) == someSettings(2));
}

// The program keeps one store open for its whole run: a save that failed on a
// full disk must not make every later save fail, nor put the old file back
// over the good one a later save wrote.
void TestSettingsFaults::sameStoreSavesAgainOnceThereIsRoom()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("orvalis.conf"));
    QSettings qsettings(path, QSettings::IniFormat);
    SettingsStore store(qsettings);
    QVERIFY2(SaveSettings(store, someSettings(1)), qPrintable(store.errorText()));
    {
        const FileSizeLimit full { rlim_t(0) };
        QVERIFY(!SaveSettings(store, someSettings(2)));
    }
    QVERIFY(loadSettingsFile(path) == someSettings(1));

    QVERIFY2(SaveSettings(store, someSettings(3)), qPrintable(store.errorText()));
    QVERIFY(store.errorText().isEmpty());
    QVERIFY(loadSettingsFile(path) == someSettings(3));
}

// A copy killed between keeping the old file and dropping its second name
// leaves that name behind, and QSettings' name for the new file when killed
// as it is put in place: the next start removes them (without putting them
// back), but not the names of a copy that still runs, nor an older file of
// the user's.
void TestSettingsFaults::namesLeftByAKilledCopyAreRemoved()
{
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("orvalis.conf"));
    QString error;
    QVERIFY2(save(path, someSettings(1), &error), qPrintable(error));
    const QString running = QStringLiteral("orvalis.conf.previous-%1-1").arg(getppid());
    // A file of the user's, from before the killed save: it stays.
    const QString usersOwn = QStringLiteral("orvalis.conf.backup");
    QVERIFY(QFile::copy(path, folder.filePath(usersOwn)));
    QFile older(folder.filePath(usersOwn));
    QVERIFY(older.open(QIODevice::ReadWrite));
    QVERIFY(older.setFileTime(
        QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    older.close();
    // QSettings' name for the new file, which the kill left as it was put in place.
    for (const QString &name : { QStringLiteral("orvalis.conf.previous-%1-1").arg(ended),
             QStringLiteral("orvalis.conf.check-%1-2").arg(ended), running,
             QStringLiteral("orvalis.conf.mBrTVH") })
        QVERIFY(QFile::copy(path, folder.filePath(name)));

    QVERIFY2(save(path, someSettings(2), &error), qPrintable(error));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
        (QStringList { QStringLiteral("orvalis.conf"), usersOwn, running }));
    QVERIFY(loadSettingsFile(path) == someSettings(2));
}

QTEST_GUILESS_MAIN(TestSettingsFaults)
#include "tst_settingsfaults.moc"
