#pragma once

#include "settings/bookmarktable.h"

#include <QObject>

class AnnotationHost;
class BookmarkEditor;
class NoteBoxKeeper;
class Prompts;
class SettingsStore;

// The notes and bookmarks of the main window: it takes the menu commands
// and the note box from the host and opens the windows. It lives as a child
// of the main window.
//
// The bookmark table is written to the settings store, and synced to disk,
// every time Add, the editor's Ok or its Go to change it, so a crash loses
// none. With two copies of the program open, Add first reads the stored
// table (the other copy may have added one), the editor's Ok and Go to keep
// what the other copy added while the editor was open, and closing writes
// back a table that this copy has not changed only as it is stored now.
class Annotations : public QObject {
    Q_OBJECT
public:
    Annotations(
        AnnotationHost &host, BookmarkTable &bookmarks, SettingsStore &store, Prompts &prompts);

    NoteBoxKeeper *noteBoxKeeper() const { return m_keeper; }
    // Tools, "&Find Your Note...": the note pane first, then frmNoteSearch.
    void openNoteSearch();

    void openAddBookmark();
    void openBookmarkEditor();
    // Lists the used slots below the BookMark menu's separator.
    void RefreshBookmarkMenu();
    // Switches to the slot's book (also when it is open) and finds its
    // paragraph; false when the paragraph was not found. A book that is not
    // in the library, or cannot be opened, is told and the page stays.
    bool GoToBookmark(int slot);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // "Add BookMark to Section: ..., page ..." for the first row of the page.
    QString addCaptionOfCurrentRow();
    // False when refused: the add dialog then stays open.
    bool addBookmark(const QString &description);
    void goToFromEditor(BookmarkEditor &editor, const BookmarkTable &bookmarks, int slot);
    // Each bookmark's paragraph reference, as the editor lists it.
    std::array<QString, BookmarkTable::SlotCount> bookmarkReferences() const;
    // False when no find ran (the book is not in the library or could not be
    // opened, or a note that cannot be saved keeps the row): the data
    // source's noMatch() then tells of some earlier find, not of this bookmark.
    bool findBookmarkedParagraph(int slot);
    // Ok and Go to of the editor: its table, with what another copy added
    // to the store meanwhile, goes into the table and the store.
    void takeBackFromEditor(const BookmarkTable &edited);
    void readStoredBookmarks();
    void storeBookmarks();

    AnnotationHost &m_host;
    BookmarkTable &m_bookmarks;
    BookmarkTable m_lastStored; // as last read from or written to the store
    BookmarkTable m_atEditorOpen; // the table the editor's working copy was taken from
    SettingsStore &m_store;
    Prompts &m_prompts;
    NoteBoxKeeper *m_keeper = nullptr;
};
