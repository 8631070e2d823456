/*
 * Keeps at most one search window: the window deletes itself on closing, which clears the guarded
 * pointer, and the next open() makes a new one.
 */
#include "searchallbooks.h"

#include "searchallwindow.h"
#include "studyhost.h"

#include <QAction>

SearchAllBooks::SearchAllBooks(StudyHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    connect(host.searchAllBooksCommand(), &QAction::triggered, this, &SearchAllBooks::open);
}

SearchAllWindow *SearchAllBooks::open()
{
    if (!m_window)
        m_window = new SearchAllWindow(m_host, m_host.frame());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return m_window;
}
