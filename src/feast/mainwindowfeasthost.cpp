#include "mainwindowfeasthost.h"

#include "mainwindow.h"
#include "printtext.h"
#include "settings/appsettings.h"
#include "settings/settingsstore.h"

MainWindowFeastHost::MainWindowFeastHost(MainWindow &mainWindow, AppSettings &settings,
    SettingsStore &store, Prompts &prompts, const Clock &clock, CommonDialog &cdlPrint)
    : m_mainWindow(mainWindow)
    , m_settings(settings)
    , m_store(store)
    , m_prompts(prompts)
    , m_clock(clock)
    , m_cdlPrint(cdlPrint)
{
}

bool MainWindowFeastHost::PrintTexts(const QStringList &texts)
{
    return ::PrintTexts(m_cdlPrint, texts);
}

QWidget *MainWindowFeastHost::ownerWindow()
{
    return &m_mainWindow;
}

QString MainWindowFeastHost::currentBookFile() const
{
    return m_mainWindow.dataMain().databaseFile();
}

bool MainWindowFeastHost::ignoreAccents() const
{
    return m_settings.IgnoreAccents;
}

FeastDates MainWindowFeastHost::feastDates() const
{
    return m_settings.feastDates;
}

QFont MainWindowFeastHost::readerFont() const
{
    QFont font(m_settings.display.FontName);
    font.setPointSize(m_settings.display.FontSize);
    return font;
}

QString MainWindowFeastHost::communityName() const
{
    return m_settings.CommunityName;
}

void MainWindowFeastHost::storeCommunityName(const QString &name)
{
    m_settings.CommunityName = name;
    // Written under the spelling the exit writes; the start reads "CommunityName".
    m_store.setText(QStringLiteral("Communityname"), name);
    m_store.sync();
}
