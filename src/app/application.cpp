#include "application.h"

#include "annotations.h"
#include "bookadder.h"
#include "books/bookchecksahead.h"
#include "books/bookcopies.h"
#include "books/bookreadahead.h"
#include "commondialog.h"
#include "feastpreparation.h"
#include "importprogress.h"
#include "mainwindow.h"
#include "mainwindowfeasthost.h"
#include "mainwindowhost.h"
#include "mainwindowlibraryhost.h"
#include "mainwindowpage.h"
#include "mainwindowstudyhost.h"
#include "pageoutput.h"
#include "program/prompts.h"
#include "programidentity.h"
#include "readingtrail.h"
#include "referencedcopycommand.h"
#include "searchallbooks.h"
#include "searchtools.h"
#include "splashwindow.h"
#include "textdirection.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// A control of the main window by its object name; the window builds them all.
template <typename Control> Control &controlOf(QWidget &window, const char *name)
{
    return *window.findChild<Control *>(QLatin1String(name));
}
} // namespace

Application::Application(BookPlaces places, SettingsStore &store, Prompts &prompts)
    : m_places(std::move(places))
    , m_store(store)
    , m_prompts(prompts)
    , m_cdlPrint(std::make_unique<CommonDialog>(prompts))
{
}

Application::~Application()
{
    // Its windows are children of the main window: they go first.
    m_bookAdder.reset();
}

bool Application::StartApplication()
{
    m_library.setClock(m_clock);
    if (!m_library.FindBooks(m_places)) {
        showProgramIcon();
        m_prompts.message(
            LibraryMessages::noBookFound(m_places.searchOrder()), MessageIcon::Exclamation);
        return false;
    }
    LoadSettings(m_store, m_settings, m_library.book(0).SectionsToShow);
    openAccessBooksThroughTwins();
    // The book that opens first is read on a thread of its own while the
    // windows are built; the main window's load takes it when it opens it.
    // One read through the user's copy is not: the copy is made later.
    const int first = ReadingTrail::startBook(m_library, m_settings);
    if (!m_library.readThroughCopy(first))
        m_readAhead = std::make_unique<BookReadAhead>(m_library.bookPath(first));
    // The other books' checks, which the load reads every book's settings
    // with, are made on another thread meanwhile.
    QStringList others;
    for (int i = 0; i < m_library.count(); ++i)
        if (i != first)
            others.append(m_library.bookPath(i));
    m_checksAhead = std::make_unique<BookChecksAhead>(others);
    m_library.setChecksAhead(m_checksAhead.get());

    m_splash = std::make_unique<SplashWindow>();
    m_splash->show();
    QCoreApplication::processEvents();
    // Every window from here on carries the program's icon.
    showProgramIcon();

    m_main = std::make_unique<MainWindow>(m_library, m_settings, m_store, m_prompts);
    m_studyHost = std::make_unique<MainWindowStudyHost>(*m_main, m_library, m_settings, m_prompts);
    const bool loaded
        = m_main->Load(m_splash.get(), [this] { return ReadingTrail::startBook(*m_studyHost); });
    m_splash.reset();
    m_readAhead.reset();
    m_library.setChecksAhead(nullptr);
    m_checksAhead.reset();
    if (!loaded)
        return false;
    joinFeatures();
    m_main->show();
    return true;
}

// An Access file among the books is read through its twin in the user's
// data folder, imported by orvalis-import in a child process.
void Application::openAccessBooksThroughTwins()
{
    if (m_places.userDataFolder.isEmpty())
        return;
    m_importedBooks = std::make_unique<ImportedBooks>(
        m_places.userDataFolder + QStringLiteral("/imported"), m_importCommand);
    m_importedBooks->setClock(m_clock);
    m_importedBooks->progress.slow = [this](const QString &accessPath) {
        if (!m_importProgress)
            m_importProgress = std::make_unique<ImportProgress>();
        m_importProgress->showFor(accessPath);
    };
    m_importedBooks->progress.ended = [this] {
        if (m_importProgress)
            m_importProgress->finish();
    };
    m_library.setAccessBookOpener(
        [this](const QString &accessPath, QString *error) -> std::optional<QString> {
            const TwinOutcome twin = m_importedBooks->prepare(accessPath);
            if (!twin.usable()) {
                *error = twin.error;
                return std::nullopt;
            }
            if (twin.kind == TwinOutcome::Kind::KeptAfterFailure)
                m_prompts.message(
                    LibraryMessages::earlierTwinKept(QFileInfo(accessPath).fileName(), twin.error),
                    MessageIcon::Information);
            tellAboutCarriedNotes(accessPath, twin);
            return twin.twinPath;
        });
}

// The find frame's buttons, Query, UnQuery, Headers and View, "&Headers
// Index..." reach the search tools, which see the window through ReaderView.
void Application::joinSearch()
{
    MainWindow &main = *m_main;
    m_search = new SearchTools(
        ReaderView { main.dataMain(), controlOf<QLineEdit>(main, "txtFind"),
            controlOf<QRadioButton>(main, "optFind(0)"), controlOf<QPlainTextEdit>(main, "txtMain"),
            main.PageBusy, main.SectionListBusy, m_prompts, main, [&main] { main.ShowPage(); },
            [this] { return m_settings.IgnoreAccents; } },
        &main);
    SearchTools *search = m_search;
    const char *findButtons[] = { "cmdFind(0)", "cmdFind(1)", "cmdFind(2)", "cmdFind(3)" };
    for (int i = 0; i < 4; ++i)
        QObject::connect(&controlOf<QPushButton>(main, findButtons[i]), &QPushButton::clicked,
            search, [search, i] { search->find(i); });
    QObject::connect(&controlOf<QPushButton>(main, "cmdQuery(0)"), &QPushButton::clicked, search,
        &SearchTools::openQuery);
    QObject::connect(&controlOf<QPushButton>(main, "cmdQuery(1)"), &QPushButton::clicked, search,
        &SearchTools::UnQuery);
    QObject::connect(&controlOf<QPushButton>(main, "cmdGoTo"), &QPushButton::clicked, search,
        &SearchTools::openHeaders);
    QObject::connect(
        main.menu().headersIndex, &QAction::triggered, search, &SearchTools::openHeaders);
}

void Application::tellAboutCarriedNotes(const QString &accessPath, const TwinOutcome &twin)
{
    if (twin.notesChangedInBoth == 0 && twin.notesWithoutParagraph == 0)
        return;
    QString text = QStringLiteral("%1 has changed since it was imported, so it has been imported "
                                  "again, and the notes written here have been carried over.")
                       .arg(QFileInfo(accessPath).fileName());
    if (twin.notesChangedInBoth > 0)
        text += QStringLiteral("\r\n\r\n%1 of these notes had been changed in the book as well; "
                               "the notes written here have been kept.")
                    .arg(twin.notesChangedInBoth);
    if (twin.notesWithoutParagraph > 0)
        text += QStringLiteral("\r\n\r\n%1 notes belong to paragraphs that are no longer in the "
                               "book; they are kept, with the others set aside before, in:\r\n%2")
                    .arg(twin.notesWithoutParagraph)
                    .arg(QDir::toNativeSeparators(twin.setAsidePath));
    m_prompts.message(text, MessageIcon::Information);
}

void Application::joinFeatures()
{
    joinSearch();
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
    joinBookAdder();
    // Hebrew, Arabic and Persian pages and notes stand against the right edge.
    followTextDirection(controlOf<QPlainTextEdit>(*m_main, "txtMain"));
    followTextDirection(controlOf<QPlainTextEdit>(*m_main, "txtNote"));
    joinStudy();
}

// View, "&Back" and "&Forward", where the reader left off, Edit, "Copy
// &with Reference" and Tools, "Search &All Books...".
void Application::joinStudy()
{
    m_trail = new ReadingTrail(*m_studyHost, m_main.get());
    m_trail->resume();
    m_referencedCopy = new ReferencedCopyCommand(*m_studyHost, m_main.get());
    m_searchAll = new SearchAllBooks(*m_studyHost, m_main.get());
}

// File, "Add a &Book..." and "Remove This Book...", above "E&xit".
void Application::joinBookAdder()
{
    m_libraryHost = std::make_unique<MainWindowLibraryHost>(*m_main, m_library);
    m_bookAdder = std::make_unique<BookAdder>(*m_libraryHost, m_prompts, m_importCommand);
    m_bookAdder->attach(*m_main->menu().file, m_main->menu().exit);
}
