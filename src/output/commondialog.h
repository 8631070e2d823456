#pragma once

#include "program/prompts.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;

// cdlPrint: the one print and save dialog the program's features share (the
// page print and export, the Feast print and the Feast document's save). It
// remembers, from one use to the next and whichever feature chose them, the
// file name chosen last and the printer with its number of copies.
class CommonDialog {
public:
    explicit CommonDialog(Prompts &prompts);
    ~CommonDialog();
    CommonDialog(const CommonDialog &) = delete;
    CommonDialog &operator=(const CommonDialog &) = delete;

    // The print dialog (ShowPrinter): false when the user cancels. The
    // printer and Copies keep what was chosen.
    bool ShowPrinter();

    // The save dialog (ShowSave) for text files, titled `dialogTitle`, with
    // the one filter "Text File (*.txt)". It offers FileName, or the user's
    // documents folder before any file was chosen. The path comes back
    // exactly as the user typed it (no extension is added) and becomes
    // FileName; nothing when the user cancels.
    std::optional<QString> ShowSave(const QString &dialogTitle);
    // The same dialog offering the file types `filters`, the first selected
    // at first: the path as typed (it becomes FileName) and the type left
    // selected.
    std::optional<SaveChoice> ShowSave(const QString &dialogTitle, const QStringList &filters);

    // The folder a save dialog starts in before any file was chosen: the
    // user's documents folder, or the home folder when there is none.
    static QString initialFolder();

    QString FileName;
    int Copies = 1;

    // The printer, made when it is first needed (the first print), not at
    // start-up: making it loads the printing system.
    QPrinter &printer();
    Prompts &prompts() { return m_prompts; }

private:
    Prompts &m_prompts;
    std::unique_ptr<QPrinter> m_printer;
};
