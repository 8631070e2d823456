/*
 * Loads the settings from a numbered copy of the file, which is removed again afterwards.
 */
#include "settingsfile.h"

#include "settings/settingsstore.h"

#include <QFile>
#include <QSettings>

AppSettings loadSettingsFile(const QString &path)
{
    static int reads = 0;
    // The second call, for a.conf, reads a.conf.read2.
    const QString copy = path + QStringLiteral(".read%1").arg(++reads);
    QFile::copy(path, copy);
    QSettings settings(copy, QSettings::IniFormat);
    SettingsStore store(settings);
    AppSettings loaded;
    LoadSettings(store, loaded, 3);
    QFile::remove(copy);
    return loaded;
}
