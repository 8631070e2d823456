#pragma once

class BookLibrary;
class QWidget;

// The main window as adding and removing books sees it.
class LibraryHost {
public:
    virtual ~LibraryHost() = default;

    virtual QWidget *frame() = 0;
    virtual BookLibrary &library() = 0;
    // Writes the note being typed into its book; false when it cannot.
    virtual bool commitNote() = 0;
    virtual void DoBookChange(int index) = 0;
    // The Change Book menu follows the library: new books get an entry,
    // removed ones lose theirs.
    virtual void RefreshBookMenu() = 0;
};
