#pragma once

#include "books/booklibrary.h"
#include "importedbooks.h"
#include "program/clock.h"
#include "settings/appsettings.h"

#include <memory>

class Annotations;
class BookChecksAhead;
class BookReadAhead;
class BookAdder;
class FeastPreparation;
class ImportProgress;
class MainWindowFeastHost;
class CommonDialog;
class MainWindow;
class MainWindowHost;
class MainWindowLibraryHost;
class MainWindowPage;
class MainWindowStudyHost;
class ReadingTrail;
class ReferencedCopyCommand;
class SearchAllBooks;
class PageOutput;
class Prompts;
class SearchTools;
class SettingsStore;
class SplashWindow;

// Brings the program up: finds the books, loads the settings, shows the
// splash window and loads the main window. Tests build one with their own
// places, store and prompts.
class Application {
public:
    Application(BookPlaces places, SettingsStore &store, Prompts &prompts);
    ~Application();

    // False when the program has to end at once (no book, book 0 missing);
    // the user has been told why and no settings are saved.
    bool StartApplication();

    MainWindow *mainWindow() const { return m_main.get(); }
    Annotations *annotations() const { return m_annotations; }
    FeastPreparation *feast() const { return m_feast; }
    SearchTools *search() const { return m_search; }
    // View, "&Back" and "&Forward", and where the reader left off.
    ReadingTrail *readingTrail() const { return m_trail; }
    ReferencedCopyCommand *referencedCopy() const { return m_referencedCopy; }
    SearchAllBooks *searchAllBooks() const { return m_searchAll; }
    // File, "Add a &Book..." and "Remove This Book...".
    BookAdder *bookAdder() const { return m_bookAdder.get(); }
    // The print and save dialog every feature shares.
    CommonDialog &cdlPrint() { return *m_cdlPrint; }
    PageOutput *pageOutput() const { return m_pageOutput.get(); }
    BookLibrary &library() { return m_library; }
    // The orvalis-import the Access books of the library are imported with.
    void setImportCommand(const ImportCommand &command) { m_importCommand = command; }
    AppSettings &settings() { return m_settings; }

private:
    void joinFeatures();
    void joinSearch();
    void joinBookAdder();
    void joinStudy();
    void openAccessBooksThroughTwins();
    void tellAboutCarriedNotes(const QString &accessPath, const TwinOutcome &twin);

    BookPlaces m_places;
    SettingsStore &m_store;
    Prompts &m_prompts;
    BookLibrary m_library;
    AppSettings m_settings;
    std::unique_ptr<SplashWindow> m_splash;
    // The book that opens first, read while the splash and the main window are built.
    std::unique_ptr<BookReadAhead> m_readAhead;
    std::unique_ptr<BookChecksAhead> m_checksAhead;
    ImportCommand m_importCommand = ImportCommand::standard();
    std::unique_ptr<ImportedBooks> m_importedBooks; // holds the twins open
    std::unique_ptr<ImportProgress> m_importProgress;
    SystemClock m_clock;
    // Shared by the features, so it outlives them all.
    std::unique_ptr<CommonDialog> m_cdlPrint;
    std::unique_ptr<MainWindowHost> m_host; // outlives the window it stands for
    std::unique_ptr<MainWindowFeastHost> m_feastHost; // likewise
    std::unique_ptr<MainWindowLibraryHost> m_libraryHost; // likewise
    std::unique_ptr<MainWindowStudyHost> m_studyHost; // likewise
    std::unique_ptr<MainWindow> m_main;
    ReadingTrail *m_trail = nullptr; // a child of the main window
    ReferencedCopyCommand *m_referencedCopy = nullptr; // likewise
    SearchAllBooks *m_searchAll = nullptr; // likewise
    Annotations *m_annotations = nullptr; // a child of the main window
    FeastPreparation *m_feast = nullptr; // a child of the main window
    SearchTools *m_search = nullptr; // a child of the main window
    std::unique_ptr<MainWindowPage> m_page;
    std::unique_ptr<PageOutput> m_pageOutput;
    std::unique_ptr<BookAdder> m_bookAdder; // its windows are the main window's
};
