#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>

class PageNavigation;
class QPlainTextEdit;
class QScrollBar;
class QWidget;
struct DisplaySettings;

// The main window's keys that no control handles as the reader expects:
// the menu's shortcuts come before the text boxes' own, but for the editing
// keys (Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+A, Ctrl+Z) in a box the reader types
// into; the page scroll bar's arrow keys go the way its arrows point; and
// Page Up and Page Down turn the page at either end of the page text. Lives
// as a child of the window.
class PageKeys : public QObject {
public:
    // rowsShown: the paragraphs the page shows whole, where Page Down goes
    // on from (fewer than a page's when the page was cut).
    PageKeys(QWidget &window, PageNavigation &navigation, const DisplaySettings &display,
        QPlainTextEdit &pageText, QScrollBar &pageBar, std::function<int()> rowsShown);

    // The controls whose keys are looked at (the page text and the page
    // scroll bar among them).
    void watch(std::initializer_list<QWidget *> controls);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool scrollBarKey(int key);
    bool pageTextKey(int key, Qt::KeyboardModifiers modifiers);

    QWidget &m_window;
    PageNavigation &m_navigation;
    const DisplaySettings &m_display;
    QPlainTextEdit &m_pageText;
    QScrollBar &m_pageBar;
    std::function<int()> m_rowsShown;
};
