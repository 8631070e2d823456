#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The bytes of a file as they are on the disk; empty when it cannot be read.
QByteArray contentOf(const QString &path);

// `count` bytes of every value, the same for the same seed, so that a damaged
// file a test writes is the same on every run.
QByteArray randomBytes(int count, quint32 seed);
