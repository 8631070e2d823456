#include "feastoutput.h"

#include "commondialog.h"
#include "feastdocument.h"
#include "feasthost.h"
#include "feastselection.h"
#include "prompts.h"
#include "textfilesave.h"

#include <QDir>
#include <QFileInfo>

void printFeastWritings(FeastHost &host, const QStringList &FeastWritings)
{
    if (!host.cdlPrint().ShowPrinter())
        return;
    for (qsizetype k = 1; k < FeastWritings.size(); ++k) {
        if (!host.PrintText(FeastWritings.at(k)))
            return;
    }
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
