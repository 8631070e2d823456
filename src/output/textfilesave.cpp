/*
 * Takes a text from the save dialog to the disk and returns the path only when the whole file was
 * written.
 */
#include "textfilesave.h"

#include "books/fileexists.h"
#include "commondialog.h"
#include "output/textfileencoding.h"
#include "output/wholefilewriter.h"
#include "program/prompts.h"

#include <QDir>

QString fileNotSavedMessage(const QString &notSaved, const QString &path, const QString &reason)
{
    return notSaved + QStringLiteral(" as ") + QDir::toNativeSeparators(path)
        + QStringLiteral(":\r\n\r\n") + reason;
}

std::optional<QString> saveTextFile(CommonDialog &cdlPrint, const QString &dialogTitle,
    const QString &text, const QString &notSaved)
{
    const std::optional<QString> path = cdlPrint.ShowSave(dialogTitle);
    if (!path)
        return std::nullopt;
    // Declining looks the same to the caller as cancelling or a failed write. ShowSave has already
    // kept the path as FileName, so the next dialog offers it again.
    if (FileExists(*path) && !cdlPrint.prompts().ask(QStringLiteral("File Exists. Overwrite it?")))
        return std::nullopt;
    QString reason;
    if (!writeWholeFile(*path, encodeTextFile(text), &reason)) {
        cdlPrint.prompts().message(
            fileNotSavedMessage(notSaved, *path, reason), MessageIcon::Exclamation);
        return std::nullopt;
    }
    return path;
}
