#pragma once

#include <QObject>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class QWidget;
struct DisplaySettings;
struct MainLayout;

// cmdBar, the bar between the page text and the note: dragging it with the
// left button sets the note's height, which the window's layout applies when
// the button is released. Lives as a child of the window.
class NoteSplitter : public QObject {
public:
    NoteSplitter(QWidget &window, QPushButton &bar, QPlainTextEdit &pageText, QPlainTextEdit &note,
        const MainLayout &layout, DisplaySettings &display, std::function<void()> arrange);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drag(int y);
    void release();

    QWidget &m_window;
    QPushButton &m_bar;
    QPlainTextEdit &m_pageText;
    QPlainTextEdit &m_note;
    const MainLayout &m_layout;
    DisplaySettings &m_display;
    std::function<void()> m_arrange;
    bool m_dragging = false;
};
