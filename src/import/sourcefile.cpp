#include "sourcefile.h"

#include <QFile>
#include <QFileInfo>

bool readSourceFile(const QString &path, QByteArray *bytes, QString *error)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = QStringLiteral("is a folder, not a file");
        return false;
    }
    if (!info.exists()) {
        *error = QStringLiteral("cannot be read: no such file");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.error() == QFileDevice::OpenError && !info.isReadable()
            ? QStringLiteral("cannot be read (permission denied)")
            : QStringLiteral("cannot be read (%1)").arg(file.errorString());
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot be read (%1)").arg(file.errorString());
        return false;
    }
    if (bytes->isEmpty()) {
        *error = QStringLiteral("is empty");
        return false;
    }
    return true;
}

QString nameFromFileName(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.completeBaseName();
    return name.isEmpty() ? info.fileName() : name;
}
