/*
 * Bundles what the study tools need, namely the window, the library, the settings and the prompts,
 * behind the StudyHost interface. All four are held by reference.
 */
#pragma once

#include "studyhost.h"

class MainWindow;

// The main window as the study tools see it.
class MainWindowStudyHost final : public StudyHost {
public:
    MainWindowStudyHost(
        MainWindow &window, BookLibrary &library, AppSettings &settings, Prompts &prompts);

    QWidget *frame() override;
    BookLibrary &library() override { return m_library; }
    DataSource &dataMain() override;
    PageNavigation &navigation() override;
    AppSettings &settings() override { return m_settings; }
    Prompts &prompts() override { return m_prompts; }
    QPlainTextEdit &pageText() override;
    void DoBookChange(int index) override;
    void whenPageShown(std::function<void()> shown) override;
    QAction *backCommand() override;
    QAction *forwardCommand() override;
    QAction *copyWithReferenceCommand() override;
    QAction *searchAllBooksCommand() override;

private:
    // These references are handed out as non-const, so a change made through the host reaches the
    // objects the rest of the program uses. They must outlive the host.
    MainWindow &m_window;
    BookLibrary &m_library;
    AppSettings &m_settings;
    Prompts &m_prompts;
};
