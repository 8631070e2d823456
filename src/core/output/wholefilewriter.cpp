#include "output/wholefilewriter.h"

#include <QSaveFile>

bool writeWholeFile(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write leaves the temporary file, which the destructor removes.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}
