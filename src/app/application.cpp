#include "application.h"

#include "annotations.h"
#include "commondialog.h"
#include "feastpreparation.h"
#include "mainwindow.h"
#include "mainwindowfeasthost.h"
#include "mainwindowhost.h"
#include "mainwindowpage.h"
#include "pageoutput.h"
#include "prompts.h"
#include "splashwindow.h"

#include <QAction>
#include <QCoreApplication>

Application::Application(BookPlaces places, SettingsStore &store, Prompts &prompts)
    : m_places(std::move(places))
    , m_store(store)
    , m_prompts(prompts)
    , m_cdlPrint(std::make_unique<CommonDialog>(prompts))
{
}

Application::~Application() = default;

bool Application::StartApplication()
{
    if (!m_library.FindBooks(m_places)) {
        m_prompts.message(LibraryMessages::noBookFound(), MessageIcon::Exclamation);
        return false;
    }
    LoadSettings(m_store, m_settings, m_library.book(0).SectionsToShow);

    m_splash = std::make_unique<SplashWindow>();
    m_splash->show();
    QCoreApplication::processEvents();

    m_main = std::make_unique<MainWindow>(m_library, m_settings, m_store, m_prompts);
    const bool loaded = m_main->Load(m_splash.get());
    m_splash.reset();
    if (!loaded)
        return false;
    joinFeatures();
    m_main->show();
    return true;
}

void Application::joinFeatures()
{
    m_host = std::make_unique<MainWindowHost>(*m_main, m_library);
    m_annotations = new Annotations(*m_host, m_settings.bookmarks, m_store, m_prompts);
    m_feastHost = std::make_unique<MainWindowFeastHost>(
        *m_main, m_settings, m_store, m_prompts, m_clock, *m_cdlPrint);
    m_feast = new FeastPreparation(*m_feastHost, m_main.get());
    m_feast->attach(*m_main->menu().feastWizard);

    const MainMenu &menu = m_main->menu();
    m_page = std::make_unique<MainWindowPage>(*m_main, m_settings);
    m_pageOutput = std::make_unique<PageOutput>(*m_page, *m_cdlPrint, m_prompts);
    PageOutput *output = m_pageOutput.get();
    QObject::connect(menu.print, &QAction::triggered, output, &PageOutput::printPage);
    QObject::connect(menu.exportText, &QAction::triggered, output, &PageOutput::ExportPage);
    QObject::connect(menu.copy, &QAction::triggered, output, &PageOutput::copySelection);
    QObject::connect(menu.textWindow, &QAction::triggered, output, &PageOutput::openTextWindow);
}
