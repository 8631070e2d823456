/*
 * Reads whole files and makes repeatable bytes for tests.
 */
#include "testfiles.h"

#include <QFile>
#include <QRandomGenerator>

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray randomBytes(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    // Left uninitialized because the loop writes every byte, each from 0 to 255.
    QByteArray bytes(count, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}
