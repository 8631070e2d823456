#include "books/fileexists.h"

#include <QFile>
#include <QFileInfo>

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return true;
    // The open failed; a file that is nevertheless there was refused to us.
    return info.exists();
}
