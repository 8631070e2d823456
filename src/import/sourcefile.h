#pragma once

#include <QByteArray>
#include <QString>

// Reads the whole file, opened read-only. False with *error one line for the
// user when it cannot: "is a folder, not a file", "no such file", "cannot be
// read (permission denied)", "is empty".
bool readSourceFile(const QString &path, QByteArray *bytes, QString *error);

// The book's name for a file that names no title of its own: its name
// without the folder and the last extension ("Hidden Words" for
// "/books/Hidden Words.txt").
QString nameFromFileName(const QString &path);
