/*
 * Prints one or more texts as a single job on the shared printer. The job settings go in first,
 * then the painter opens the job, and the texts are laid out against that printer before any sheet
 * is drawn. The finished layouts are reused for each copy.
 */
#include "printtext.h"

#include "commondialog.h"
#include "printlayout.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <memory>
#include <vector>

void SetUpPrinter(CommonDialog &cdlPrint)
{
    QPrinter &printer = cdlPrint.printer();
    printer.setCopyCount(cdlPrint.Copies);
    printer.setPageOrientation(QPageLayout::Portrait);
}

bool PrintText(CommonDialog &cdlPrint, const QString &text)
{
    return PrintTexts(cdlPrint, QStringList { text });
}

bool PrintTexts(CommonDialog &cdlPrint, const QStringList &texts)
{
    SetUpPrinter(cdlPrint);
    QPrinter &printer = cdlPrint.printer();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    std::vector<std::unique_ptr<PrintTextLayout>> layouts;
    for (const QString &text : texts)
        layouts.push_back(std::make_unique<PrintTextLayout>(text, printFont(), printer));
    // A printer that cannot make copies itself (a PDF file, a queue without
    // CUPS) gets the sheets once per copy, in order, still in the one job.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, cdlPrint.Copies);
    bool printed = true;
    bool first = true;
    for (int copy = 0; copy < copies && printed; ++copy) {
        for (const std::unique_ptr<PrintTextLayout> &layout : layouts) {
            for (int sheet = 0; sheet < layout->sheetCount() && printed; ++sheet) {
                // The job opens on its first sheet, so newPage comes only before the later ones:
                // texts of 2 and 1 sheets, run through twice, make 6 sheets with 5 calls.
                if (!first && !printer.newPage())
                    printed = false;
                else
                    layout->draw(painter, layout->area().topLeft(), sheet);
                first = false;
            }
        }
    }
    // end() stands first in the condition so that the job is closed even when a sheet has failed.
    printed = painter.end() && printed;
    return printed && printer.printerState() != QPrinter::Error;
}
