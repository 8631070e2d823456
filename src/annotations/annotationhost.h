#pragma once

class BookLibrary;
class DataSource;
class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QWidget;

// What the notes and bookmarks need of the main window, and no more. The
// reader hands one out; tests may give a small fake.
class AnnotationHost {
public:
    virtual ~AnnotationHost() = default;

    // The window the dialogs belong to.
    virtual QWidget *frame() = 0;
    virtual DataSource &dataMain() = 0;
    virtual BookLibrary &library() = 0;
    virtual QPlainTextEdit *noteBox() = 0;
    virtual QLineEdit *findBox() = 0;
    // Switches the note pane on if it is off.
    virtual void showNotePane() = 0;
    virtual void DoBookChange(int index) = 0;
    virtual void ShowPage() = 0;
    // Tools, "&Options...": "Ignore accents and vowel marks when finding".
    virtual bool ignoreAccents() const { return false; }

    // Tools, "&Find Your Note..."; BookMark, "&Add Bookmark" and
    // "&Edit/Remove BookMarks"; the BookMark menu, whose entries below its
    // separator are the bookmarks.
    virtual QAction *findNoteCommand() = 0;
    virtual QAction *addBookmarkCommand() = 0;
    virtual QAction *editBookmarksCommand() = 0;
    virtual QMenu *bookmarkMenu() = 0;
};
