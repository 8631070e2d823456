#pragma once

#include <functional>
#include <optional>

class BookLibrary;
class DataSource;
class PageNavigation;
class Prompts;
class QAction;
class QPlainTextEdit;
class QWidget;
struct AppSettings;

// What the study tools (Back and Forward, where I left off, Copy with
// Reference, Search All Books) need of the main window, and no more. The
// program hands one out (MainWindowStudyHost); tests may give a fake.
class StudyHost {
public:
    virtual ~StudyHost() = default;

    virtual QWidget *frame() = 0;
    virtual BookLibrary &library() = 0;
    virtual DataSource &dataMain() = 0;
    virtual PageNavigation &navigation() = 0;
    virtual AppSettings &settings() = 0;
    virtual Prompts &prompts() = 0;
    virtual QPlainTextEdit &pageText() = 0;
    virtual void DoBookChange(int index) = 0;
    // Calls `shown` after every page the window composes.
    virtual void whenPageShown(std::function<void()> shown) = 0;

    // View, "&Back" and "&Forward"; Edit, "Copy &with Reference"; Tools,
    // "Search &All Books...".
    virtual QAction *backCommand() = 0;
    virtual QAction *forwardCommand() = 0;
    virtual QAction *copyWithReferenceCommand() = 0;
    virtual QAction *searchAllBooksCommand() = 0;
};
