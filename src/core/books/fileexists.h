#pragma once

#include <QString>

// Whether a file is there for the program to use: true when it opens for
// reading, and also when it is present but may not be read (access denied);
// false when it is missing, its folder is missing, the path is empty or names
// a folder. Never reports an error; the file is closed again at once.
bool FileExists(const QString &path);
