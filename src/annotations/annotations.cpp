#include "annotations.h"

#include "annotationhost.h"
#include "noteboxkeeper.h"
#include "notesearchwindow.h"

#include <QAction>

#include <QWidget>

Annotations::Annotations(
    AnnotationHost &host, BookmarkTable &bookmarks, SettingsStore &store, Prompts &prompts)
    : QObject(host.frame())
    , m_host(host)
    , m_bookmarks(bookmarks)
    , m_store(store)
    , m_prompts(prompts)
{
    m_keeper = new NoteBoxKeeper(*host.noteBox(), host.dataMain());
    connect(host.findNoteCommand(), &QAction::triggered, this, &Annotations::openNoteSearch);
}

void Annotations::openNoteSearch()
{
    m_host.showNotePane();
    auto *window = m_host.frame()->findChild<NoteSearchWindow *>();
    if (!window)
        window = new NoteSearchWindow(m_host, m_prompts, m_host.frame());
    window->show();
    window->raise();
    window->activateWindow();
}
