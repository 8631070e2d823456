#pragma once

#include <QObject>
#include <QPointer>

class CommonDialog;
class PageView;
class Prompts;
class TempWindow;

// The shown page going out of the program: File "&Print" and "&Export to
// Text File", Edit "&Copy" and View "&This text in new window...".
class PageOutput : public QObject {
    Q_OBJECT
public:
    PageOutput(PageView &page, CommonDialog &cdlPrint, Prompts &prompts);

    // The print dialog, then the page text and its source line to the
    // printer; a cancel or a printer failure ends silently.
    void printPage();
    // The page, its caption and note into a text file the user names;
    // every failure ends silently.
    void ExportPage();
    // The selection of the page text to the clipboard, wherever the focus is.
    void copySelection();
    // Closes an open text window and opens a new one on the page as it is.
    void openTextWindow();

    // The open text window, or null.
    TempWindow *textWindow() const;

private:
    PageView &m_page;
    CommonDialog &m_cdlPrint;
    Prompts &m_prompts;
    QPointer<TempWindow> m_textWindow;
};
