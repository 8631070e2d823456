#pragma once

#include "books/booklibrary.h"
#include "books/datasource.h"
#include "mainmenu.h"
#include "reading/mainlayout.h"
#include "reading/pagenavigation.h"
#include "settings/appsettings.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class BookChange;
class PageBox;
struct ComposedPage;
class Prompts;
class RecordButtons;
class SettingsStore;
class SplashWindow;

// frmMain: the page text, the note under it, the three tool frames along the
// bottom and the menu bar. The rules live in the core; this window holds the
// controls and the reader's flags and forwards to them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(BookLibrary &library, AppSettings &settings, SettingsStore &store, Prompts &prompts,
        QWidget *parent = nullptr);
    ~MainWindow() override;

    // The Load event. False when the program has to end (no readable book,
    // book 0 missing); the messages have been shown.
    // startBook, when given, names the book to open in place of book 0.
    bool Load(SplashWindow *splash, const std::function<int()> &startBook = {});

    // False when the book could not be opened: the reader has been told, and
    // the open book stays.
    bool DoBookChange(int index);
    // One Change Book entry per book of the library, captioned with its name;
    // a book added since start-up gets one, a removed book's is hidden.
    void RefreshBookMenu();
    // False when datMain could not be bound to the current book.
    bool AssignBookData();
    void ShowPage();
    void ApplyDisplaySettings();
    void ArrangeMainWindow();

    // "&Go!" of the go-to-page dialog: a silent page search.
    void goToPage(double page);

    DataSource &dataMain() { return m_datMain; }
    // The reposition handling and the page search, with their flags.
    PageNavigation &navigation() { return m_navigation; }
    const MainMenu &menu() const { return m_menu; }
    bool QueryMode() const { return !m_datMain.isWholeBook(); }
    const AppSettings &settings() const { return m_settings; }
    bool PageBusy = false;
    bool SectionListBusy = false;
    // True once the settings were saved on the way out.
    bool settingsSaved() const { return m_settingsSaved; }

signals:
    // After every page composed (ShowPage), its caption and selection set.
    void pageShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void buildControls();
    void fitStartUpSize();
    void connectControls();
    void applyFonts();
    void onRepositioned();
    void showNoteOfCurrentRow();
    void onNoteEdited();
    void onScrollChanged(int value);
    void onScrollDragged(int value);
    void onSectionChosen(int index);
    void chooseSectionBeyondList(const QString &typed);
    void followPage(const ComposedPage &page);
    void openGotoDialog();
    void openOptions();
    void openAbout();
    void setScrollRange(int minimum, int maximum);
    DisplaySettings &display() { return m_settings.display; }

    BookLibrary &m_library;
    AppSettings &m_settings;
    SettingsStore &m_store;
    Prompts &m_prompts;
    DataSource m_datMain;
    PageNavigation m_navigation;
    MainMenu m_menu;
    MainLayout m_layout;
    std::unique_ptr<BookChange> m_bookChange;
    bool m_settingsSaved = false;
    bool m_showingNote = false;
    // The paragraphs the page shown holds whole: Page Down goes on after them.
    int m_pageRowsShown = 0;
    std::optional<int> m_scrollValueBefore; // hsbMain's, before the move of the slider
    // Until the window manager has told the frame's size, the start-up size
    // is fitted again whenever it does.
    bool m_fittingStartUpSize = false;

    QWidget *m_client = nullptr;
    QGroupBox *famTextToLookFor = nullptr;
    QLineEdit *txtFind = nullptr;
    QPushButton *cmdFind[4] = {};
    QRadioButton *optFind[2] = {};
    QGroupBox *famMove = nullptr;
    RecordButtons *datMain = nullptr;
    QScrollBar *hsbMain = nullptr;
    QGroupBox *famGoTo = nullptr;
    QComboBox *cmbGoto = nullptr;
    QPushButton *cmdQuery[2] = {};
    QPushButton *cmdGoTo = nullptr;
    QWidget *famHidden = nullptr;
    PageBox *txtMain = nullptr;
    QPushButton *cmdBar = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QPushButton *cmdLocate = nullptr;
};
