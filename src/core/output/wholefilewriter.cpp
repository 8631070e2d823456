/*
 * Hands the bytes to QSaveFile and returns each failure through one lambda, which tolerates a null
 * error.
 */
#include "output/wholefilewriter.h"

#include <QSaveFile>

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("No file name was given."));
    QSaveFile file(path);
    // Must be set before open(), which otherwise fails where no temporary file can be created.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // A short write leaves the temporary file, which the destructor removes.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(file.errorString());
    return true;
}
