#include "settingsstore.h"

#include <QSettings>

namespace {
const QString group = QStringLiteral("Settings");

QString folded(const QString &key)
{
    return key.toCaseFolded();
}
}

SettingsStore::SettingsStore(QSettings &settings)
    : m_settings(settings)
{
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
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void SettingsStore::setText(const QString &key, const QString &value)
{
    QStringList &spellings = m_spellings[folded(key)];
    for (const QString &other : std::as_const(spellings)) {
        if (other != key)
            m_settings.remove(fullKey(other));
    }
    spellings = QStringList { key };
    m_settings.setValue(fullKey(key), value);
}

bool SettingsStore::contains(const QString &key) const
{
    return m_spellings.contains(folded(key));
}

bool SettingsStore::sync()
{
    m_settings.sync();
    listSpellings();
    // The status keeps the first error met, so a malformed file read at the
    // start still shows as FormatError after a successful write.
    if (m_settings.status() == QSettings::AccessError) {
        m_errorText
            = QStringLiteral("The settings could not be written to %1.").arg(m_settings.fileName());
        return false;
    }
    m_errorText.clear();
    return true;
}
