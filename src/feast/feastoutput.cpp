/*
 * Takes the finished writings from the host's shared dialog to the printer or to a file. On both
 * routes the user can back out at the dialog and again before an existing file is replaced. The
 * save reports how it ended, with the reason when it failed; the outcome of a print job is not
 * looked at.
 */
#include "feastoutput.h"

#include "books/fileexists.h"
#include "commondialog.h"
#include "feast/feastdocument.h"
#include "feast/feastfiletype.h"
#include "feast/feastselection.h"
#include "feasthost.h"
#include "feastodt.h"
#include "output/textfileencoding.h"
#include "output/wholefilewriter.h"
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
    // The output file name is empty when the job goes to a real printer, and then there is nothing
    // to ask.
    if (!file.isEmpty() && FileExists(file)
        && !host.prompts().ask(QStringLiteral("File Exists. Overwrite it?")))
        return;
    // Entry 0 is the empty placeholder; printed, it would cost a blank sheet.
    host.PrintTexts(FeastWritings.mid(1));
}

void SaveFeastDocument(FeastHost &host, const QStringList &FeastWritings)
{
    CommonDialog &cdlPrint = host.cdlPrint();
    const QStringList filters = feastFileFilters();
    const std::optional<SaveChoice> chosen
        = cdlPrint.ShowSave(QStringLiteral("Save Feast Writings"), filters);
    if (!chosen)
        return;
    const auto selected = chosen->type == qsizetype(FeastFileType::OpenDocument)
        ? FeastFileType::OpenDocument
        : FeastFileType::PlainText;
    // The name is completed before the existence test, so that the question is about the file that
    // will really be written.
    const QString path = feastFilePath(chosen->path, selected);
    cdlPrint.FileName = path;
    if (FileExists(path) && !host.prompts().ask(QStringLiteral("File Exists. Overwrite it?")))
        return;
    QString reason;
    // The type is settled from the finished path, since a name typed with ".odt" overrules the
    // type picked in the dialog.
    const bool written = feastFileType(path, selected) == FeastFileType::OpenDocument
        ? writeFeastOdt(path, FeastWritings, host.readerFont(), &reason)
        : writeWholeFile(path, encodeTextFile(feastDocumentText(FeastWritings)), &reason);
    if (!written) {
        host.prompts().message(
            fileNotSavedMessage(
                QStringLiteral("The Feast writings could not be saved"), path, reason),
            MessageIcon::Exclamation);
        return;
    }
    host.prompts().message(
        FeastMessages::documentSaved(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())),
        MessageIcon::Information);
}
