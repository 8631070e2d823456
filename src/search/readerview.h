#pragma once

#include "books/datasource.h"
#include "text/markfolding.h"

#include <functional>

class Prompts;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

// What the search tools see of the main window: its data source, the find
// box and its "Whole Word" option, the page text with its selection, the
// reader's busy flags, the prompts and the window itself. The main window
// hands this out; the search windows reach nothing else of it.
struct ReaderView {
    DataSource &dataSource;
    QLineEdit &findBox;
    QRadioButton &wholeWord;
    QPlainTextEdit &pageText;
    bool &pageBusy;
    bool &sectionListBusy;
    Prompts &prompts;
    QWidget &window;
    // Composes the page from the current row (ShowPage).
    std::function<void()> showPage;
    // Tools, "&Options...": "Ignore accents and vowel marks when finding".
    std::function<bool()> ignoreAccents;

    Marks marks() const { return ignoreAccents && ignoreAccents() ? Marks::Ignore : Marks::Keep; }

    // Query mode: the data source holds a query, not the whole book.
    bool queryMode() const { return !dataSource.isWholeBook(); }
};

// Selects `length` characters of the page text from `start` and gives the
// page text the focus.
void selectInPage(QPlainTextEdit &pageText, qsizetype start, qsizetype length);
