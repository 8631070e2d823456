/*
 * Forwards each LibraryHost request to the main window, apart from the library, which is handed
 * out from the reference stored here; the result of a note commit is passed back unchanged.
 */
#include "mainwindowlibraryhost.h"

#include "mainwindow.h"

MainWindowLibraryHost::MainWindowLibraryHost(MainWindow &window, BookLibrary &library)
    : m_window(window)
    , m_library(library)
{
}

QWidget *MainWindowLibraryHost::frame()
{
    return &m_window;
}

bool MainWindowLibraryHost::commitNote()
{
    return m_window.dataMain().commitNote();
}

void MainWindowLibraryHost::DoBookChange(int index)
{
    m_window.DoBookChange(index);
}

void MainWindowLibraryHost::RefreshBookMenu()
{
    m_window.RefreshBookMenu();
}
