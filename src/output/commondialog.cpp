/*
 * Keeps the choices made in the print and save dialogs and offers them again the next time. The
 * dialogs themselves are opened through Prompts; this class fills in the last values beforehand
 * and takes over the new ones only when the user accepts.
 */
#include "commondialog.h"

#include "program/prompts.h"

#include <QDir>
#include <QPrinter>
#include <QStandardPaths>

namespace {
const QString TextFileFilter = QStringLiteral("Text File (*.txt)");
}

CommonDialog::CommonDialog(Prompts &prompts)
    : m_prompts(prompts)
{
}

CommonDialog::~CommonDialog() = default;

QPrinter &CommonDialog::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool CommonDialog::ShowPrinter()
{
    QPrinter &chosen = printer();
    chosen.setCopyCount(Copies);
    if (!m_prompts.choosePrinter(chosen))
        return false;
    // Read back only after the dialog is accepted, so cancelling leaves Copies as it was.
    Copies = chosen.copyCount();
    return true;
}

std::optional<QString> CommonDialog::ShowSave(const QString &dialogTitle)
{
    const QString offered = FileName.isEmpty() ? initialFolder() : FileName;
    std::optional<QString> chosen = m_prompts.saveFileName(dialogTitle, offered, TextFileFilter);
    // An empty name counts as a cancel: FileName keeps its old value, and a path that is returned
    // is never empty.
    if (chosen && !chosen->isEmpty())
        FileName = *chosen;
    else
        chosen.reset();
    return chosen;
}

std::optional<SaveChoice> CommonDialog::ShowSave(
    const QString &dialogTitle, const QStringList &filters)
{
    const QString offered = FileName.isEmpty() ? initialFolder() : FileName;
    std::optional<SaveChoice> chosen = m_prompts.saveFileOfType(dialogTitle, offered, filters);
    if (chosen && !chosen->path.isEmpty())
        FileName = chosen->path;
    else
        chosen.reset();
    return chosen;
}

QString CommonDialog::initialFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may name a documents folder that does not exist on disk, hence the second test.
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}
