#pragma once

#include <QString>

#include <optional>

class CommonDialog;

QString fileNotSavedMessage(const QString &notSaved, const QString &path, const QString &reason);

// Saves a text file through cdlPrint's save dialog, titled `dialogTitle`:
// asks "File Exists. Overwrite it?" before an existing file is replaced (No
// leaves it byte for byte), then writes `text` whole (see wholefilewriter.h)
// in the program's file encoding (see textfileencoding.h). The path of the
// file written; nothing when the user cancelled or declined, or the file
// could not be written, which is told as `notSaved` + " as " + the path,
// and the system's reason:
//   "The page could not be saved as /sys/page.txt:\r\n\r\nPermission denied"
std::optional<QString> saveTextFile(CommonDialog &cdlPrint, const QString &dialogTitle,
    const QString &text, const QString &notSaved);
