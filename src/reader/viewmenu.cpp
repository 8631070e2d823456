/*
 * Turns menu clicks into changed display settings. Each handler updates the setting and the check
 * mark first and calls the window last, because the window's callback takes no arguments and must
 * find the new value in place.
 */
#include "viewmenu.h"

#include "mainmenu.h"
#include "settings/appsettings.h"

#include <QAction>

ViewMenu::ViewMenu(const MainMenu &menu, DisplaySettings &display, Window window, QObject *parent)
    : QObject(parent)
    , m_menu(menu)
    , m_display(display)
    , m_window(std::move(window))
{
    for (int n = 1; n <= 10; ++n)
        connect(menu.paragraphsEntry(n), &QAction::triggered, this,
            [this, n] { onParagraphsPerPage(n); });
    for (int i = 0; i < menu.fontSizes.size(); ++i)
        connect(menu.fontSizes[i], &QAction::triggered, this, [this, i] { onFontSize(i); });
    connect(menu.noteWindow, &QAction::triggered, this, &ViewMenu::toggleNoteWindow);
}

void ViewMenu::onParagraphsPerPage(int count)
{
    // Held up until the window has applied the new count, so code that looks at the flag can tell
    // this from the reader's own choice.
    m_window.SectionListBusy = true;
    m_menu.checkParagraphs(count);
    m_display.ParagraphsPerPage = qint16(count);
    m_window.ApplyDisplaySettings();
    m_window.SectionListBusy = false;
}

void ViewMenu::onFontSize(int entry)
{
    m_menu.checkFontSize(entry);
    m_display.FontSize = qint16(MainMenu::fontSizeOf(entry));
    m_window.ApplyDisplaySettings();
}

void ViewMenu::toggleNoteWindow()
{
    m_display.ViewNote = !m_display.ViewNote;
    // setChecked does not emit triggered, so this cannot call the handler again.
    m_menu.noteWindow->setChecked(m_display.ViewNote);
    m_window.ArrangeMainWindow();
}
