/*
 * Opens the query dialog and the headers index on demand and passes find clicks to FindCommands.
 * Each window is held in a guarded pointer, which turns null once the window is deleted, and a
 * visible one is raised rather than made twice.
 */
#include "searchtools.h"

#include "findcommands.h"
#include "headerswindow.h"
#include "querydialog.h"

SearchTools::SearchTools(ReaderView view, QObject *parent)
    : QObject(parent)
    , m_view(std::move(view))
    , m_find(new FindCommands(m_view, this))
{
}

void SearchTools::find(int index)
{
    m_find->find(index);
}

void SearchTools::openQuery()
{
    // A dialog that has closed but is not yet deleted still has a non-null pointer, hence the
    // visibility test as well.
    if (m_query && m_query->isVisible()) {
        m_query->raise();
        m_query->activateWindow();
        return;
    }
    m_query = new QueryDialog(m_view, m_queryTerms, &m_view.window);
    // Queued, because the dialog emits this from inside its own handler; the new dialog is made
    // after that handler returns, with the terms that done() has saved.
    connect(m_query, &QueryDialog::reloadRequested, this, &SearchTools::openQuery,
        Qt::QueuedConnection);
    connect(m_query, &QueryDialog::headersRequested, this, &SearchTools::openHeaders);
    connect(m_query, &QDialog::finished, this, [this] {
        // The index that the query opened takes the front once the dialog
        // has gone.
        if (m_headers && m_headers->isVisible()) {
            m_headers->raise();
            m_headers->activateWindow();
        }
    });
    m_query->show();
    m_query->activateWindow();
}

void SearchTools::UnQuery()
{
    m_view.dataSource.setRecordSource(std::nullopt);
    m_view.dataSource.refresh();
}

void SearchTools::openHeaders()
{
    if (m_headers && m_headers->isVisible()) {
        m_headers->raise();
        m_headers->activateWindow();
        return;
    }
    m_headers = new HeadersWindow(m_view, &m_view.window);
    m_headers->show();
    m_headers->activateWindow();
}

QueryDialog *SearchTools::queryDialog() const
{
    return m_query;
}

HeadersWindow *SearchTools::headersWindow() const
{
    return m_headers;
}
