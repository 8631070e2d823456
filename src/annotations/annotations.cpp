#include "annotations.h"

#include "annotationhost.h"
#include "noteboxkeeper.h"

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
}
