#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a file as they are on the disk; empty when it cannot be read.
QByteArray contentOf(const QString &path);
