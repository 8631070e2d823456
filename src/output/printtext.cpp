#include "printtext.h"

#include "commondialog.h"
#include "printlayout.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

void SetUpPrinter(CommonDialog &cdlPrint)
{
    QPrinter &printer = cdlPrint.printer();
    printer.setCopyCount(cdlPrint.Copies);
    printer.setPageOrientation(QPageLayout::Portrait);
}

bool PrintText(CommonDialog &cdlPrint, const QString &text)
{
    SetUpPrinter(cdlPrint);
    QPrinter &printer = cdlPrint.printer();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const PrintTextLayout layout(text, printFont(), printer);
    // A printer that cannot make copies itself (a PDF file, a queue without
    // CUPS) gets the sheets once per copy, in order, still in the one job.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, cdlPrint.Copies);
    bool printed = true;
    for (int copy = 0; copy < copies && printed; ++copy) {
        for (int sheet = 0; sheet < layout.sheetCount(); ++sheet) {
            if ((copy > 0 || sheet > 0) && !printer.newPage()) {
                printed = false;
                break;
            }
            layout.draw(painter, layout.area().topLeft(), sheet);
        }
    }
    printed = painter.end() && printed;
    return printed && printer.printerState() != QPrinter::Error;
}
