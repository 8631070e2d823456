#include "mainwindow.h"

#include "aboutbox.h"
#include "bookchange.h"
#include "books/fileexists.h"
#include "busycursor.h"
#include "clientarea.h"
#include "dialogcontrols.h"
#include "displaylook.h"
#include "gotodialog.h"
#include "optionsdialog.h"
#include "pagebox.h"
#include "program/prompts.h"
#include "reading/pagecomposer.h"
#include "reading/paragraphreference.h"
#include "recordbuttons.h"
#include "sectiontypeahead.h"
#include "settings/settingsstore.h"
#include "splashwindow.h"
#include "viewmenu.h"
#include "windowgeometry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

namespace {

constexpr double NoteHeightAtStart = 700;
// A page of more characters than this shows the hourglass while it is laid out.
constexpr qsizetype LongPageCharacters = 10000;

// Composed text and messages use CR LF; the text boxes hold LF.
QString toBoxText(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
QString fromBoxText(QString text)
{
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

MainWindow::MainWindow(BookLibrary &library, AppSettings &settings, SettingsStore &store,
    Prompts &prompts, QWidget *parent)
    : QMainWindow(parent)
    , m_library(library)
    , m_settings(settings)
    , m_store(store)
    , m_prompts(prompts)
    , m_navigation(m_datMain, prompts)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Orvalis Product"));
    m_menu = MainMenu::build(menuBar());
    buildControls();
    leaveSharedAccessKeysToTheMenus(*menuBar(), *m_client);
    pressFocusedButtonOnEnter(*this);
    m_bookChange = std::make_unique<BookChange>(m_library, m_datMain, display(), m_menu, prompts,
        BookChange::Window { *cmbGoto, SectionListBusy,
            [this](int minimum, int maximum) { setScrollRange(minimum, maximum); },
            [this] { ShowPage(); } });
    connectControls();
    resize(toPixels(*this, 9285), toPixels(*this, 3600));
}

MainWindow::~MainWindow()
{
    // The widgets outlive the members: a note box changed as the window
    // closes (the empty-note rule on losing the focus) must not reach a data
    // source that is already gone.
    txtNote->blockSignals(true);
}

void MainWindow::connectControls()
{
    connect(&m_datMain, &DataSource::repositioned, this, &MainWindow::onRepositioned);
    connect(&m_datMain, &DataSource::noteWriteFailed, this,
        [this](const QString &message) { m_prompts.message(message, MessageIcon::Exclamation); });
    connect(txtNote, &QPlainTextEdit::textChanged, this, &MainWindow::onNoteEdited);
    // An arrow, a click in the track, a key or the end of a drag: the value
    // before it, which a refused move goes back to.
    connect(hsbMain, &QAbstractSlider::actionTriggered, this,
        [this] { m_scrollValueBefore = hsbMain->value(); });
    connect(hsbMain, &QScrollBar::valueChanged, this, &MainWindow::onScrollChanged);
    connect(hsbMain, &QScrollBar::sliderMoved, this, &MainWindow::onScrollDragged);
    // A drag released where it began brings no Change; the label goes anyway.
    connect(hsbMain, &QScrollBar::sliderReleased, cmdLocate, &QWidget::hide);
    connect(cmbGoto, &QComboBox::activated, this, &MainWindow::onSectionChosen);
    new SectionTypeAhead(*cmbGoto,
        SectionTypeAhead::Actions { SectionListBusy, [this](int index) { onSectionChosen(index); },
            [this](const QString &typed) { chooseSectionBeyondList(typed); } });
    // The record buttons never leave the record set before its first or
    // after its last row.
    // Paging by the record buttons is reading, not a jump.
    connect(datMain, &RecordButtons::firstClicked, this, [this] {
        const QScopedValueRollback reading(m_navigation.Reading, true);
        m_datMain.moveFirst();
    });
    connect(datMain, &RecordButtons::lastClicked, this, [this] {
        const QScopedValueRollback reading(m_navigation.Reading, true);
        m_datMain.moveLast();
    });
    connect(datMain, &RecordButtons::previousClicked, this, [this] {
        const QScopedValueRollback reading(m_navigation.Reading, true);
        if (m_datMain.position() > 0)
            m_datMain.movePrevious();
    });
    connect(datMain, &RecordButtons::nextClicked, this, [this] {
        const QScopedValueRollback reading(m_navigation.Reading, true);
        if (m_datMain.position() < m_datMain.recordCount() - 1)
            m_datMain.moveNext();
    });

    connect(m_menu.exit, &QAction::triggered, this, &QWidget::close);
    new ViewMenu(m_menu, display(),
        ViewMenu::Window {
            SectionListBusy, [this] { ApplyDisplaySettings(); }, [this] { ArrangeMainWindow(); } },
        this);
    connect(m_menu.gotoPage, &QAction::triggered, this, &MainWindow::openGotoDialog);
    connect(m_menu.options, &QAction::triggered, this, &MainWindow::openOptions);
    connect(m_menu.about, &QAction::triggered, this, &MainWindow::openAbout);
    connect(m_menu.otherSoftware, &QAction::triggered, this, [this] {
        m_prompts.message(QStringLiteral("Also from the makers of The Orvalis:\r\n"
                                         "The Orvalis Study Tool\r\n"
                                         "The Orvalis Feast Companion"),
            MessageIcon::Information);
    });
}

bool MainWindow::Load(SplashWindow *splash, const std::function<int()> &startBook)
{
    // Each file that is not a readable book is reported and left out; the
    // splash window names each book while it is read.
    BookLibrary::ReadListener listener;
    listener.bookRead = [splash](const QString &name) {
        if (splash)
            splash->setTitle(QStringLiteral("Loading: ") + name);
    };
    listener.bookFailed = [this](const BookLibrary::ReadFailure &failure) {
        m_prompts.message(
            LibraryMessages::withReason(LibraryMessages::infoDatabaseError(), failure),
            MessageIcon::None);
    };
    m_library.ReadBookSettings(listener);
    if (m_library.count() == 0) {
        m_prompts.message(LibraryMessages::noBookFound(), MessageIcon::Exclamation);
        return false;
    }
    RefreshBookMenu();
    if (splash)
        splash->setTitle(QStringLiteral("Done."));
    // Book 0, or the book the reader left off in when it can be opened.
    int first = startBook ? startBook() : 0;
    if (first < 0 || first >= m_library.count()
        || (first != 0 && BookLibrary::checkBook(m_library.bookPath(first))))
        first = 0;
    m_menu.books[first]->setChecked(true);
    m_bookChange->prepareBook(first);
    const QString firstBook = m_library.bookPath(first);
    if (!FileExists(firstBook)) {
        m_prompts.message(LibraryMessages::bookZeroMissing(firstBook), MessageIcon::Critical);
        return false;
    }
    m_datMain.setDatabaseFile(firstBook);
    if (!BookFile::open(firstBook).book)
        m_prompts.message(LibraryMessages::mainDatabaseError(), MessageIcon::None);

    // A book that passed the check but cannot be read through (a damaged
    // page far into it) has been reported; the next book that loads opens.
    bool opened = DoBookChange(first);
    for (int next = 0; !opened && next < m_library.count(); ++next)
        opened = next != first && !m_library.book(next).Removed && DoBookChange(next);
    if (!opened) {
        m_prompts.message(LibraryMessages::noBookFound(), MessageIcon::Exclamation);
        return false;
    }
    display().NoteHeight = qint16(NoteHeightAtStart);
    m_menu.noteWindow->setChecked(display().ViewNote);
    // The bookmark entries of the BookMark menu are listed by the bookmark commands.

    // A window manager frames the window after it is shown and moves it
    // into its frame; a few seconds on, nothing of the start-up is refitted.
    m_fittingStartUpSize = true;
    fitStartUpSize();
    QTimer::singleShot(3000, this, [this] { m_fittingStartUpSize = false; });
    applyFonts();
    if (splash)
        splash->close();
    ArrangeMainWindow();
    return true;
}

void MainWindow::fitStartUpSize()
{
    // The outer size, frame included, is 98 % by 95 % of the screen; the
    // frame is known only once the window manager has framed the window.
    const QRect screen
        = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    const QRect outer = frameGeometry();
    const QMargins frame(geometry().left() - outer.left(), geometry().top() - outer.top(),
        outer.right() - geometry().right(), outer.bottom() - geometry().bottom());
    if (!frame.isNull())
        m_fittingStartUpSize = false;
    const QSize client = startUpClientSize(screen.size(), frame);
    if (size() != client)
        resize(client);
    if (outer.topLeft() != screen.topLeft())
        move(screen.topLeft());
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (m_fittingStartUpSize)
        fitStartUpSize();
}

void MainWindow::RefreshBookMenu()
{
    for (int i = 0; i < m_library.count(); ++i) {
        const BookEntry &book = m_library.book(i);
        if (i == m_menu.books.size()) {
            QAction *item = m_menu.addBook(book.BookName);
            connect(item, &QAction::triggered, this, [this, i] { DoBookChange(i); });
        } else {
            m_menu.renameBook(i, book.BookName);
        }
        // A book the reader removed keeps its place, so bookmarks still find it.
        m_menu.books[i]->setVisible(!book.Removed);
    }
    m_menu.checkBook(m_library.CurrentBook);
}

bool MainWindow::DoBookChange(int index)
{
    return m_bookChange->DoBookChange(index);
}

bool MainWindow::AssignBookData()
{
    return m_bookChange->AssignBookData();
}

void MainWindow::setScrollRange(int minimum, int maximum)
{
    const int before = hsbMain->value();
    {
        const QSignalBlocker quiet(hsbMain);
        hsbMain->setRange(minimum, std::max(minimum, maximum));
        if (minimum >= 0)
            hsbMain->setValue(minimum);
    }
    if (hsbMain->value() != before)
        onScrollChanged(hsbMain->value());
}

void MainWindow::ShowPage()
{
    if (PageBusy)
        return;
    PageBusy = true;
    const ComposedPage page = composePage(m_datMain, display().ParagraphsPerPage);
    m_pageRowsShown = page.rowsShown;
    const QString text = toBoxText(page.text);
    // The hourglass for a page long enough to take a while to lay out; an
    // ordinary page is on the screen before the pointer could change.
    std::optional<BusyCursor> busy;
    if (text.size() > LongPageCharacters)
        busy.emplace();
    txtMain->showPage(text);
    if (m_datMain.hasRowAt(m_datMain.position()))
        setWindowTitle(
            sectionCaption(m_library.book(m_library.CurrentBook).BookName, page, QueryMode()));
    PageBusy = false;
    followPage(page);

    qsizetype length = 0;
    const qsizetype at = highlightPosition(
        text, txtFind->text(), m_settings.IgnoreAccents ? Marks::Ignore : Marks::Keep, &length);
    if (at > 0) {
        txtMain->setFocus();
        QTextCursor cursor(txtMain->document());
        cursor.setPosition(int(at));
        cursor.setPosition(int(at + length), QTextCursor::KeepAnchor);
        txtMain->setTextCursor(cursor);
    }
    emit pageShown();
}

// The section list names the section the page is in, and the scroll bar
// stands at its printed page, neither of them raising its own event.
void MainWindow::followPage(const ComposedPage &page)
{
    if (!m_datMain.hasRowAt(m_datMain.position()))
        return;
    int item = m_bookChange->sectionItemAt(m_datMain.position());
    // A section past the list's 499 is not shown as the last one listed.
    if (const BookContents *contents = m_datMain.contents(); contents && item >= 0) {
        const int start
            = sectionStartAtOrBefore(*contents, m_datMain.contentsIndexAt(m_datMain.position()));
        if (start != m_datMain.contentsIndexAt(m_bookChange->sectionPosition(item)))
            item = -1;
    }
    if (item != cmbGoto->currentIndex()) {
        const QScopedValueRollback busy(SectionListBusy, true);
        cmbGoto->setCurrentIndex(item);
    }
    if (page.firstPage) {
        const QSignalBlocker quiet(hsbMain);
        hsbMain->setValue(std::clamp(*page.firstPage, hsbMain->minimum(), hsbMain->maximum()));
    }
}

void MainWindow::chooseSectionBeyondList(const QString &typed)
{
    if (QueryMode()) {
        m_prompts.message(PageNavigation::notInQueryMessage(), MessageIcon::Exclamation);
        return;
    }
    const QString wanted = typed.trimmed();
    QString prefixed;
    for (int i = 0; i < m_datMain.recordCount(); ++i) {
        const QString label = m_datMain.textAt(i, TextField::Roman).trimmed();
        if (label.isEmpty())
            continue;
        if (label.compare(wanted, Qt::CaseInsensitive) == 0) {
            prefixed = label;
            break;
        }
        if (prefixed.isEmpty() && label.startsWith(wanted, Qt::CaseInsensitive))
            prefixed = label;
    }
    if (!prefixed.isEmpty())
        m_datMain.find(DataSource::Find::First, Criterion::romanEquals(prefixed));
}

void MainWindow::applyFonts()
{
    applyDisplayLook(*txtMain, display());
    applyDisplayLook(*txtNote, display());
}

void MainWindow::ApplyDisplaySettings()
{
    applyFonts();
    ShowPage();
}

void MainWindow::onRepositioned()
{
    m_bookChange->followRecordSource();
    showNoteOfCurrentRow();
    if (m_navigation.reposition(PageBusy) == PageNavigation::Step::ShowPage)
        ShowPage();
}

void MainWindow::showNoteOfCurrentRow()
{
    if (m_datMain.hasPendingNote())
        return;
    const QString note = m_datMain.hasRowAt(m_datMain.position())
        ? toBoxText(m_datMain.textAt(m_datMain.position(), TextField::Note))
        : QString();
    // The box already showing this note as set, untouched since, stays as
    // it is: most rows have no note, and every turn of the page would
    // otherwise lay out and paint an empty box again.
    const QTextDocument *shown = txtNote->document();
    const QTextCursor cursor = txtNote->textCursor();
    if (!shown->isUndoAvailable() && !shown->isRedoAvailable() && cursor.position() == 0
        && !cursor.hasSelection() && txtNote->verticalScrollBar()->value() == 0
        && txtNote->horizontalScrollBar()->value() == 0
        && shown->characterCount() == note.size() + 1 && txtNote->toPlainText() == note)
        return;
    m_showingNote = true;
    txtNote->setPlainText(note);
    m_showingNote = false;
}

void MainWindow::onNoteEdited()
{
    if (!m_showingNote)
        m_datMain.editNote(fromBoxText(txtNote->toPlainText()));
}

void MainWindow::goToPage(double page)
{
    BusyCursor busy;
    m_navigation.goToPage(page);
}

void MainWindow::onScrollChanged(int value)
{
    cmdLocate->hide();
    const std::optional<int> before = std::exchange(m_scrollValueBefore, std::nullopt);
    if (QueryMode() && before) {
        // The move is refused with a message, once for the press: the
        // message box takes the mouse release that would end the slider's
        // repeat, which would otherwise go on bringing one box after
        // another. The press ends here, and the slider goes back.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(hsbMain, &release);
        const QSignalBlocker quiet(hsbMain);
        hsbMain->setValue(*before);
    }
    m_navigation.scrollTo(value);
    // A page search that found nothing leaves the page: the bar returns to it.
    if (const std::optional<qint32> page = m_datMain.pageAt(m_datMain.position())) {
        const QSignalBlocker quiet(hsbMain);
        hsbMain->setValue(std::clamp(*page, hsbMain->minimum(), hsbMain->maximum()));
    }
}

void MainWindow::onScrollDragged(int value)
{
    cmdLocate->setVisible(true);
    const QPointF at = locateLabelPosition(m_layout.famMove.left, m_layout.famMove.top, 735,
        LocateLabelWidth, LocateLabelHeight, value, hsbMain->maximum());
    cmdLocate->move(toPixels(*this, at.x()), toPixels(*this, at.y()));
    cmdLocate->setText(locateLabelCaption(value));
    cmdLocate->setAccessibleName(cmdLocate->text());
    cmdLocate->raise();
}

void MainWindow::onSectionChosen(int index)
{
    if (SectionListBusy || index < 0)
        return;
    if (QueryMode()) {
        m_prompts.message(PageNavigation::notInQueryMessage(), MessageIcon::Exclamation);
        return;
    }
    m_datMain.find(
        DataSource::Find::First, Criterion::romanEquals(cmbGoto->itemText(index).trimmed()));
}

void MainWindow::openGotoDialog()
{
    // The list is rebuilt at each opening, so it shows the current book's range.
    if (auto *open = findChild<GotoDialog *>())
        open->close();
    const BookEntry &book = m_library.book(m_library.CurrentBook);
    auto *dialog = new GotoDialog(m_prompts, book.StartingPage, book.NumberofPages, this);
    connect(dialog, &GotoDialog::goRequested, this, &MainWindow::goToPage);
    dialog->show();
}

void MainWindow::openOptions()
{
    if (auto *open = findChild<OptionsDialog *>())
        open->close();
    auto *dialog = new OptionsDialog(m_prompts, display(), this, m_settings.feastDates);
    dialog->setReadingOptions(m_settings.OpenWhereLeftOff, m_settings.IgnoreAccents);
    connect(dialog, &OptionsDialog::readingOptionsAccepted, this,
        [this](bool openWhereLeftOff, bool ignoreAccents) {
            m_settings.OpenWhereLeftOff = openWhereLeftOff;
            m_settings.IgnoreAccents = ignoreAccents;
        });
    connect(dialog, &OptionsDialog::feastDatesAccepted, this,
        [this](FeastDates dates) { m_settings.feastDates = dates; });
    connect(dialog, &OptionsDialog::accepted, this, [this](const DisplaySettings &chosen) {
        display() = chosen;
        ApplyDisplaySettings();
        m_menu.checkParagraphs(chosen.ParagraphsPerPage);
    });
    dialog->show();
}

void MainWindow::openAbout()
{
    if (auto *open = findChild<AboutBox *>())
        open->close();
    (new AboutBox(this))->show();
}

void MainWindow::ArrangeMainWindow()
{
    if (isMinimized())
        return;
    MainLayoutInput input;
    input.clientWidth = toTwips(*this, m_client->width());
    input.clientHeight = toTwips(*this, m_client->height());
    input.noteHeight = display().NoteHeight;
    input.viewNote = display().ViewNote;
    m_layout = ::ArrangeMainWindow(input, m_layout);
    auto apply = [this](QWidget *w, const LayoutRect &r) {
        if (r.valid)
            w->setGeometry(toPixels(*this, r.left), toPixels(*this, r.top),
                toPixels(*this, r.width), toPixels(*this, r.height));
    };
    apply(famTextToLookFor, m_layout.famTextToLookFor);
    apply(famMove, m_layout.famMove);
    apply(famGoTo, m_layout.famGoTo);
    apply(famHidden, m_layout.famHidden);
    apply(txtMain, m_layout.txtMain);
    apply(cmdBar, m_layout.cmdBar);
    apply(txtNote, m_layout.txtNote);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A screen reader announces the window by its caption: book, section, page.
    if (event->type() == QEvent::WindowTitleChange)
        setAccessibleName(windowTitle());
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized())
        return;
    const QSize outer = frameGeometry().size();
    const QSizeF least
        = enforceMinimumSize(toTwips(*this, outer.width()), toTwips(*this, outer.height()));
    const QSize wanted(toPixels(*this, least.width()), toPixels(*this, least.height()));
    if (wanted.width() > outer.width() || wanted.height() > outer.height()) {
        resize(size() + (wanted - outer).expandedTo(QSize(0, 0)));
        return;
    }
    ArrangeMainWindow();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_datMain.commitNote()) {
        if (!m_prompts.askDefaultNo(
                QStringLiteral("Close The Orvalis anyway? The note that could not be saved "
                               "will be lost."))) {
            event->ignore();
            return;
        }
        m_datMain.discardNote();
    }
    if (!m_settingsSaved) {
        m_settingsSaved = true;
        if (!SaveSettings(m_store, m_settings))
            m_prompts.message(
                QStringLiteral("Your settings and bookmarks could not be saved:\r\n\r\n")
                    + m_store.errorText(),
                MessageIcon::Exclamation);
        QCoreApplication::processEvents();
    }
    event->accept();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
}
