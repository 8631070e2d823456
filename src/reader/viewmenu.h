#pragma once

#include <QObject>

#include <functional>

struct DisplaySettings;
struct MainMenu;

// The View menu's own entries: paragraphs per page (mnuPara), the font size
// (mnuFont) and the note window. Each sets the display settings and its check
// marks, then has the window show the change. Lives as a child of the window.
class ViewMenu : public QObject {
public:
    struct Window {
        bool &SectionListBusy;
        std::function<void()> ApplyDisplaySettings;
        std::function<void()> ArrangeMainWindow;
    };

    ViewMenu(const MainMenu &menu, DisplaySettings &display, Window window, QObject *parent);

private:
    void onParagraphsPerPage(int count);
    void onFontSize(int entry);
    void toggleNoteWindow();

    const MainMenu &m_menu;
    DisplaySettings &m_display;
    Window m_window;
};
