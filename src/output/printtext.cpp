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
    // CUPS) gets the page once per copy, still in the one job.
    const int pages = printer.supportsMultipleCopies() ? 1 : std::max(1, cdlPrint.Copies);
    bool printed = true;
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage()) {
            printed = false;
            break;
        }
        layout.draw(painter, layout.area().topLeft());
    }
    printed = painter.end() && printed;
    return printed && printer.printerState() != QPrinter::Error;
}
