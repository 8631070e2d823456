/*
 * Lets the code behind AnnotationHost work on the main window without knowing MainWindow itself.
 * It holds references to the window and the library and owns neither, so both must outlive it.
 */
#pragma once

#include "annotationhost.h"

class MainWindow;

// The main window as the notes and bookmarks see it.
class MainWindowHost final : public AnnotationHost {
public:
    MainWindowHost(MainWindow &window, BookLibrary &library);

    QWidget *frame() override;
    DataSource &dataMain() override;
    BookLibrary &library() override { return m_library; }
    QPlainTextEdit *noteBox() override;
    QLineEdit *findBox() override;
    void showNotePane() override;
    void DoBookChange(int index) override;
    void ShowPage() override;
    bool ignoreAccents() const override;
    QAction *findNoteCommand() override;
    QAction *addBookmarkCommand() override;
    QAction *editBookmarksCommand() override;
    QMenu *bookmarkMenu() override;

private:
    // Only forward-declared above, so members that need the window's definition cannot be defined
    // inline here.
    MainWindow &m_window;
    BookLibrary &m_library;
};
