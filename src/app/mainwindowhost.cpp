/*
 * Gives the annotation features access to the main window by forwarding their requests to it,
 * keeping a reference without owning it.
 */
#include "mainwindowhost.h"

#include "mainwindow.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>

MainWindowHost::MainWindowHost(MainWindow &window, BookLibrary &library)
    : m_window(window)
    , m_library(library)
{
}

QWidget *MainWindowHost::frame()
{
    return &m_window;
}

DataSource &MainWindowHost::dataMain()
{
    return m_window.dataMain();
}

QPlainTextEdit *MainWindowHost::noteBox()
{
    // Looked up by object name at each call, so renaming the control would still compile but give
    // null here.
    return m_window.findChild<QPlainTextEdit *>(QStringLiteral("txtNote"));
}

QLineEdit *MainWindowHost::findBox()
{
    return m_window.findChild<QLineEdit *>(QStringLiteral("txtFind"));
}

void MainWindowHost::showNotePane()
{
    // Triggering a checkable action toggles it, so without this test a pane already shown would be
    // hidden.
    if (!m_window.menu().noteWindow->isChecked())
        m_window.menu().noteWindow->trigger();
}

void MainWindowHost::DoBookChange(int index)
{
    m_window.DoBookChange(index);
}

bool MainWindowHost::ignoreAccents() const
{
    // Read from the settings at each call, so a change applies from the next search.
    return m_window.settings().IgnoreAccents;
}

void MainWindowHost::ShowPage()
{
    m_window.ShowPage();
}

QAction *MainWindowHost::findNoteCommand()
{
    return m_window.menu().findNote;
}

QAction *MainWindowHost::addBookmarkCommand()
{
    return m_window.menu().addBookmark;
}

QAction *MainWindowHost::editBookmarksCommand()
{
    return m_window.menu().editBookmarks;
}

QMenu *MainWindowHost::bookmarkMenu()
{
    return m_window.menu().bookmark;
}
