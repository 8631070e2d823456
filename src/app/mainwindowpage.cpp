/*
 * Reads the page, its selection and the note straight from the window's text boxes on each call,
 * so callers get the current text and nothing is cached.
 */
#include "mainwindowpage.h"

#include "boxtext.h"
#include "mainwindow.h"
#include "settings/appsettings.h"

#include <QPlainTextEdit>

MainWindowPage::MainWindowPage(MainWindow &window, const AppSettings &settings)
    : m_window(window)
    , m_settings(settings)
    , m_txtMain(window.findChild<QPlainTextEdit *>(QStringLiteral("txtMain")))
    , m_txtNote(window.findChild<QPlainTextEdit *>(QStringLiteral("txtNote")))
{
    // The boxes are looked up once by object name, so the window's widgets must exist before this
    // object is constructed.
    Q_ASSERT(m_txtMain && m_txtNote);
}

QString MainWindowPage::caption() const
{
    return m_window.windowTitle();
}

QString MainWindowPage::pageText() const
{
    return boxText(*m_txtMain);
}

QString MainWindowPage::pageSelection() const
{
    return selectedBoxText(*m_txtMain);
}

QString MainWindowPage::noteText() const
{
    return boxText(*m_txtNote);
}

std::optional<qint32> MainWindowPage::currentRowPage() const
{
    const DataSource &source = m_window.dataMain();
    // Empty when pageAt() has no page for the current position.
    return source.pageAt(source.position());
}

const DisplaySettings &MainWindowPage::display() const
{
    return m_settings.display;
}

QWidget *MainWindowPage::window() const
{
    return &m_window;
}
