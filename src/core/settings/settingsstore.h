#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

// The program's per-user settings: text values under keys of the group
// "Settings". Key names are compared without regard to letter case, as the
// program writes "ForeColor" but reads "Forecolor": whichever spelling is in
// the file is found, and writing a key drops every other spelling of it, so
// one key never survives twice in the file.
//
// The store lists the group's keys when it is made and again after each
// sync(), which also reads what another copy of the program has written
// since: between two syncs it assumes it is the only writer of the group.
class SettingsStore {
public:
    // The QSettings is the caller's and must outlive the store. Making the
    // store removes what copies killed during a save left beside the file.
    explicit SettingsStore(QSettings &settings);

    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The program's own store: ~/.config/orvalis.conf on Linux.
    static std::unique_ptr<QSettings> openUserSettings();

    QString text(const QString &key, const QString &fallback) const;
    void setText(const QString &key, const QString &value);
    bool contains(const QString &key) const;

    // Writes pending changes and reads the file again. False when the store could not be read or
    // written; errorText() then says which file. A file that was malformed
    // when read is simply written over and does not count as a failure.
    bool sync();
    QString errorText() const { return m_errorText; }

private:
    static QString fullKey(const QString &spelling);
    void listSpellings();
    // The file at path holds every key written since the last sync as this store holds it;
    // qsettingsWord when the file cannot be read back at all.
    bool writtenWhole(const QString &path, bool qsettingsWord) const;

    QSettings &m_settings;
    // Folded key -> the spellings present in the file; the first is read.
    QHash<QString, QStringList> m_spellings;
    QString m_errorText;
    QSet<QString> m_written; // full keys set since the last sync
};
