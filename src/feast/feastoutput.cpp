#include "feastoutput.h"

#include "commondialog.h"
#include "feast/feastdocument.h"
#include "feast/feastselection.h"
#include "feasthost.h"
#include "program/prompts.h"
#include "textfilesave.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace {

// A print to a file holds one job, so each writing after the first goes to a
// file of its own next to the chosen one instead of replacing it:
//   ("/tmp/feast.pdf", 2) -> "/tmp/feast-2.pdf"    ("/tmp/feast", 3) -> "/tmp/feast-3"
QString numberedOutputFile(const QString &chosen, qsizetype number)
{
    if (number == 1)
        return chosen;
    const QFileInfo file(chosen);
    const QString suffix = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
    return file.dir().filePath(file.completeBaseName() + u'-' + QString::number(number) + suffix);
}

}

void printFeastWritings(FeastHost &host, const QStringList &FeastWritings)
{
    if (!host.cdlPrint().ShowPrinter())
        return;
    QPrinter &printer = host.cdlPrint().printer();
    const QString chosenFile = printer.outputFileName();
    for (qsizetype k = 1; k < FeastWritings.size(); ++k) {
        if (!chosenFile.isEmpty())
            printer.setOutputFileName(numberedOutputFile(chosenFile, k));
        if (!host.PrintText(FeastWritings.at(k)))
            break;
    }
    if (!chosenFile.isEmpty())
        printer.setOutputFileName(chosenFile);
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
