#include "feastoutput.h"

#include "books/fileexists.h"
#include "commondialog.h"
#include "feast/feastdocument.h"
#include "feast/feastselection.h"
#include "feasthost.h"
#include "program/prompts.h"
#include "textfilesave.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

void printFeastWritings(FeastHost &host, const QStringList &FeastWritings)
{
    CommonDialog &cdlPrint = host.cdlPrint();
    if (!cdlPrint.ShowPrinter())
        return;
    // The dialog offers the file printed to last: it is replaced only when
    // the user says so.
    const QString file = cdlPrint.printer().outputFileName();
    if (!file.isEmpty() && FileExists(file)
        && !host.prompts().ask(QStringLiteral("File Exists. Overwrite it?")))
        return;
    host.PrintTexts(FeastWritings.mid(1));
}

void SaveFeastDocument(FeastHost &host, const QStringList &FeastWritings)
{
    const std::optional<QString> path = saveTextFile(
        host.cdlPrint(), QStringLiteral("Save Feast Writings"), feastDocumentText(FeastWritings));
    if (!path)
        return;
    host.prompts().message(
        FeastMessages::documentSaved(QDir::toNativeSeparators(QFileInfo(*path).absoluteFilePath())),
        MessageIcon::Information);
}
