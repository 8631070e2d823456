#include "benchbook.h"

namespace {
QString &bookPath()
{
    static QString path;
    return path;
}
} // namespace

const QString &benchBookPath()
{
    return bookPath();
}

void setBenchBookPath(const QString &path)
{
    bookPath() = path;
}
