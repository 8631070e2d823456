#pragma once

#include "settings/appsettings.h"

#include <QString>

// The settings as the program reads them from an INI file. Read under a new
// name each time: QSettings keeps what it last wrote for a path and would show
// that instead of what is in the file.
AppSettings loadSettingsFile(const QString &path);
