#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` by exactly `bytes`, or leaves it as it was.
// The bytes go to a temporary file beside the target, which takes the
// target's place only once it is complete, so a write that fails half-way
// (a full disk, a file size limit) never leaves a cut-off file in place of
// the old one. A folder that allows no temporary file but lets the target
// itself be written gets the bytes written straight into the target.
// False when nothing could be written, with the system's reason in *error
// when one is given ("Permission denied"); the path is used exactly as given.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
