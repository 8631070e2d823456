#pragma once

#include "libraryhost.h"

class MainWindow;

// The main window as adding and removing books sees it.
class MainWindowLibraryHost final : public LibraryHost {
public:
    MainWindowLibraryHost(MainWindow &window, BookLibrary &library);

    QWidget *frame() override;
    BookLibrary &library() override { return m_library; }
    bool commitNote() override;
    void DoBookChange(int index) override;
    void RefreshBookMenu() override;

private:
    MainWindow &m_window;
    BookLibrary &m_library;
};
