/*
 * Sends the shown page to the printer, a text file, the clipboard or a separate window. Each
 * action reads the page afresh through PageView, so it works on what the boxes hold at that
 * moment, and printing and export share one CommonDialog and its remembered choices.
 */
#include "pageoutput.h"

#include "clipboardtext.h"
#include "commondialog.h"
#include "output/pageoutputtext.h"
#include "pageview.h"
#include "printtext.h"
#include "tempwindow.h"
#include "textfilesave.h"

PageOutput::PageOutput(PageView &page, CommonDialog &cdlPrint, Prompts &prompts)
    : m_page(page)
    , m_cdlPrint(cdlPrint)
    , m_prompts(prompts)
{
}

void PageOutput::printPage()
{
    if (!m_cdlPrint.ShowPrinter())
        return;
    PrintText(m_cdlPrint, printedPageText(withCrLf(m_page.pageText()), m_page.currentRowPage()));
}

void PageOutput::ExportPage()
{
    saveTextFile(m_cdlPrint, QStringLiteral("Save current page as text"),
        exportedPageText(
            m_page.caption(), withCrLf(m_page.pageText()), withCrLf(m_page.noteText())),
        QStringLiteral("The page could not be saved"));
}

void PageOutput::copySelection()
{
    copyToClipboard(
        m_page.pageSelection(), m_prompts, QStringLiteral("Please highlight some text first"));
}

void PageOutput::openTextWindow()
{
    if (m_textWindow)
        m_textWindow->close();
    // close() need not destroy the window at once, so it is deleted here before the next one is
    // made. If it is already gone the QPointer is null, and deleting null does nothing.
    delete m_textWindow;
    m_textWindow = new TempWindow(m_page.pageText(), m_page.display(), m_prompts, m_page.window());
    m_textWindow->show();
    m_textWindow->activateWindow();
}

TempWindow *PageOutput::textWindow() const
{
    return m_textWindow;
}
