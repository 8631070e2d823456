/*
 * Gives the study tools access to the main window by forwarding to its data source, navigation,
 * menu actions and pageShown signal. Nothing is kept between calls beyond the references received
 * at construction.
 */
#include "mainwindowstudyhost.h"

#include "mainwindow.h"

#include <QPlainTextEdit>

MainWindowStudyHost::MainWindowStudyHost(
    MainWindow &window, BookLibrary &library, AppSettings &settings, Prompts &prompts)
    : m_window(window)
    , m_library(library)
    , m_settings(settings)
    , m_prompts(prompts)
{
}

QWidget *MainWindowStudyHost::frame()
{
    return &m_window;
}

DataSource &MainWindowStudyHost::dataMain()
{
    return m_window.dataMain();
}

PageNavigation &MainWindowStudyHost::navigation()
{
    return m_window.navigation();
}

QPlainTextEdit &MainWindowStudyHost::pageText()
{
    // Looked up by object name on each call and dereferenced at once, so a box named txtMain must
    // exist by then.
    return *m_window.findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
}

void MainWindowStudyHost::DoBookChange(int index)
{
    m_window.DoBookChange(index);
}

void MainWindowStudyHost::whenPageShown(std::function<void()> shown)
{
    // The window is the context object, so the connection lasts as long as the window, not this
    // host. Each call adds another connection.
    QObject::connect(&m_window, &MainWindow::pageShown, &m_window, std::move(shown));
}

QAction *MainWindowStudyHost::backCommand()
{
    return m_window.menu().back;
}

QAction *MainWindowStudyHost::forwardCommand()
{
    return m_window.menu().forward;
}

QAction *MainWindowStudyHost::copyWithReferenceCommand()
{
    return m_window.menu().copyWithReference;
}

QAction *MainWindowStudyHost::searchAllBooksCommand()
{
    return m_window.menu().searchAllBooks;
}
