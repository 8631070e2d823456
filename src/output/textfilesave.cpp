#include "textfilesave.h"

#include "books/fileexists.h"
#include "commondialog.h"
#include "output/textfileencoding.h"
#include "output/wholefilewriter.h"
#include "program/prompts.h"

std::optional<QString> saveTextFile(
    CommonDialog &cdlPrint, const QString &dialogTitle, const QString &text)
{
    const std::optional<QString> path = cdlPrint.ShowSave(dialogTitle);
    if (!path)
        return std::nullopt;
    if (FileExists(*path) && !cdlPrint.prompts().ask(QStringLiteral("File Exists. Overwrite it?")))
        return std::nullopt;
    if (!writeWholeFile(*path, encodeTextFile(text)))
        return std::nullopt;
    return path;
}
