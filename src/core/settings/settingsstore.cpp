#include "settings/settingsstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>

#include <atomic>
#include <cerrno>
#include <optional>

#include <signal.h>
#include <unistd.h>

namespace {
const QString group = QStringLiteral("Settings");

QString folded(const QString &key)
{
    return key.toCaseFolded();
}

// The file is UTF-8, which cannot hold half of a surrogate pair (an escape
// such as "\xdf73" in a hand-edited file gives one): such a character is
// read as U+FFFD, as the file would give it back after the next save, so
// that what is read is always what is written.
QString storable(const QString &text)
{
    for (QChar c : text) {
        if (c.isSurrogate())
            return QString::fromUtf8(text.toUtf8());
    }
    return text;
}
}

static void removeNamesLeftByEndedCopies(const QString &path);

SettingsStore::SettingsStore(QSettings &settings)
    : m_settings(settings)
{
    removeNamesLeftByEndedCopies(m_settings.fileName());
    listSpellings();
}

void SettingsStore::listSpellings()
{
    m_settings.beginGroup(group);
    const QStringList keys = m_settings.childKeys();
    m_settings.endGroup();
    m_spellings.clear();
    for (const QString &spelling : keys)
        m_spellings[folded(spelling)].append(spelling);
}

std::unique_ptr<QSettings> SettingsStore::openUserSettings()
{
    // No application name: the organization alone names the file.
    return std::make_unique<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("orvalis"));
}

QString SettingsStore::fullKey(const QString &spelling)
{
    return group + u'/' + spelling;
}

QString SettingsStore::text(const QString &key, const QString &fallback) const
{
    const auto found = m_spellings.constFind(folded(key));
    if (found == m_spellings.cend())
        return fallback;
    const QVariant value = m_settings.value(fullKey(found->first()));
    // An unquoted comma in a hand-edited file makes QSettings split the text.
    if (value.typeId() == QMetaType::QStringList)
        return storable(value.toStringList().join(QStringLiteral(", ")));
    return storable(value.toString());
}

void SettingsStore::setText(const QString &key, const QString &value)
{
    QStringList &spellings = m_spellings[folded(key)];
    for (const QString &other : std::as_const(spellings)) {
        if (other != key)
            m_settings.remove(fullKey(other));
    }
    spellings = QStringList { key };
    m_settings.setValue(fullKey(key), storable(value));
    m_written.insert(fullKey(key));
}

bool SettingsStore::contains(const QString &key) const
{
    return m_spellings.contains(folded(key));
}

// A second name for the same file, which costs no room on the disk: the
// old settings stay reachable while the new ones are written, and the new
// ones can be read back under a name QSettings has never cached.
static bool hardLink(const QString &from, const QString &to)
{
    QFile::remove(to);
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

static QString uniqueName(const QString &path, const char *what)
{
    static std::atomic<int> counter = 0;
    return path
        + QStringLiteral(".%1-%2-%3")
              .arg(QLatin1String(what))
              .arg(QCoreApplication::applicationPid())
              .arg(++counter);
}

// A copy of the program killed in the middle of a save leaves its second
// names behind ("orvalis.conf.previous-4711-3"), and, killed as the new file
// is put in place, QSettings' own name for it ("orvalis.conf.mBrTVH": six
// letters). They are removed once that process is gone, never put back: the
// file in place may be newer. QSettings' name tells no process, so it goes
// only beside a killed copy's second name and no older than it (a file of
// the user's, "orvalis.conf.backup", is older), and only while no copy
// writes the file: QSettings holds "orvalis.conf.lock" while it does.
static void removeNamesLeftByEndedCopies(const QString &path)
{
    const QFileInfo file(path);
    static const QRegularExpression leftName(QStringLiteral("^\\.(?:previous|check)-(\\d+)-\\d+$"));
    static const QRegularExpression savingName(QStringLiteral("^\\.[A-Za-z]{6}$"));
    const QDir folder = file.dir();
    std::optional<QDateTime> killedSaveBegan;
    QStringList savingNames;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(file.fileName()))
            continue;
        const QStringView rest = QStringView(name).sliced(file.fileName().size());
        if (savingName.match(rest).hasMatch()) {
            savingNames.append(name);
            continue;
        }
        const QRegularExpressionMatch match = leftName.match(rest);
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        if (pid != QCoreApplication::applicationPid() && ::kill(pid_t(pid), 0) != 0
            && errno == ESRCH) {
            const QFileInfo left(folder.filePath(name));
            if (match.captured(0).startsWith(QLatin1String(".previous"))) {
                // Made just before the killed save began.
                const QDateTime made = left.metadataChangeTime();
                if (!killedSaveBegan || made < *killedSaveBegan)
                    killedSaveBegan = made;
            }
            QFile::remove(left.filePath());
        }
    }
    if (!killedSaveBegan || savingNames.isEmpty())
        return;
    QLockFile writing(path + QStringLiteral(".lock"));
    if (!writing.tryLock(1000))
        return;
    // A second's leeway for file systems that keep times in whole seconds.
    const QDateTime since = killedSaveBegan->addSecs(-1);
    for (const QString &name : std::as_const(savingNames)) {
        const QFileInfo saving(folder.filePath(name));
        if (saving.lastModified() >= since)
            QFile::remove(saving.filePath());
    }
}

bool SettingsStore::sync()
{
    // QSettings writes a new file and renames it over the old one, but the
    // Qt of Debian 12 renames it even when a full disk cut the write short,
    // and reports success: the old settings would be lost for a torn file.
    // So the old file is kept under a second name until the new one has been
    // read back whole, and put back if it is not.
    const QString path = m_settings.fileName();
    const QString previous = uniqueName(path, "previous");
    const bool kept = QFile::exists(path) && hardLink(path, previous);
    // The status keeps the first error met for the life of the QSettings (a
    // malformed file read at the start still shows as FormatError after a
    // successful write): only an AccessError new in this sync is its word
    // that this write failed, and after one the read-back alone decides.
    const bool failedBefore = m_settings.status() == QSettings::AccessError;
    m_settings.sync();
    listSpellings();
    const bool failedNow = !failedBefore && m_settings.status() == QSettings::AccessError;
    bool written = !failedNow && writtenWhole(path, m_settings.status() != QSettings::AccessError);
    m_written.clear();
    if (!written && kept)
        ::rename(QFile::encodeName(previous).constData(), QFile::encodeName(path).constData());
    if (kept)
        QFile::remove(previous);
    if (!written) {
        m_errorText
            = QStringLiteral("The settings could not be written to %1.").arg(m_settings.fileName());
        return false;
    }
    m_errorText.clear();
    return true;
}

bool SettingsStore::writtenWhole(const QString &path, bool qsettingsWord) const
{
    const QString check = uniqueName(path, "check");
    // Without hard links (some file systems) a copy is read back instead.
    if (!hardLink(path, check) && !QFile::copy(path, check))
        return qsettingsWord; // nothing to read it back by
    bool whole = true;
    {
        // Only what the program wrote: a strange key of a hand-edited file
        // may not read back as QSettings parsed it, and must not make every
        // later save fail.
        QSettings reread(check, m_settings.format());
        for (const QString &key : m_written) {
            if (reread.value(key) != m_settings.value(key))
                whole = false;
        }
    }
    QFile::remove(check);
    return whole;
}
