#pragma once

#include <QString>

#include <optional>

class CommonDialog;

// Saves a text file through cdlPrint's save dialog, titled `dialogTitle`:
// asks "File Exists. Overwrite it?" before an existing file is replaced (No
// leaves it byte for byte), then writes `text` whole (see wholefilewriter.h)
// in the program's file encoding (see textfileencoding.h). The path of the
// file written; nothing when the user cancelled or declined, or the file
// could not be written. Shows no message of its own beyond the question.
std::optional<QString> saveTextFile(
    CommonDialog &cdlPrint, const QString &dialogTitle, const QString &text);
