#pragma once

#include <QObject>

class AnnotationHost;
class NoteBoxKeeper;
class Prompts;
class SettingsStore;
struct BookmarkTable;

// The notes and bookmarks of the main window: it takes the menu commands
// and the note box from the host and opens the windows. It lives as a child
// of the main window.
class Annotations : public QObject {
    Q_OBJECT
public:
    Annotations(
        AnnotationHost &host, BookmarkTable &bookmarks, SettingsStore &store, Prompts &prompts);

    NoteBoxKeeper *noteBoxKeeper() const { return m_keeper; }
    // Tools, "&Find Your Note...": the note pane first, then frmNoteSearch.
    void openNoteSearch();

private:
    AnnotationHost &m_host;
    BookmarkTable &m_bookmarks;
    SettingsStore &m_store;
    Prompts &m_prompts;
    NoteBoxKeeper *m_keeper = nullptr;
};
