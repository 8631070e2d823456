/*
 * Follows the pages shown and turns them into a history that Back and Forward step through. Each
 * page shown reaches onPageShown, which remembers the place for its book and opens a pending
 * command; endCommand, run from the event loop, then records at most one jump for the whole
 * command. Back and Forward settle any pending command first, and m_travelling keeps their own
 * page changes out of the history.
 */
#include "readingtrail.h"

#include "books/booklibrary.h"
#include "books/datasource.h"
#include "reading/pagenavigation.h"
#include "settings/appsettings.h"
#include "studyhost.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace {
// Gives the row within the rows the source now holds, or -1. In query mode a paragraph outside the
// result is therefore not found, even though the book contains it.
int positionOfId(const DataSource &source, qint32 id)
{
    for (int i = 0; i < source.recordCount(); ++i) {
        if (source.idAt(i) == id)
            return i;
    }
    return -1;
}
} // namespace

ReadingTrail::ReadingTrail(StudyHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    // The starting place is taken before any page is reported, so the first command has a place to
    // compare with.
    m_shown = currentPlace();
    host.whenPageShown([this] { onPageShown(); });
    connect(host.backCommand(), &QAction::triggered, this, &ReadingTrail::Back);
    connect(host.forwardCommand(), &QAction::triggered, this, &ReadingTrail::Forward);
    // The mouse's back and forward buttons, anywhere in the program's windows.
    qApp->installEventFilter(this);
    refreshCommands();
}

int ReadingTrail::startBook(const StudyHost &constHost)
{
    auto &host = const_cast<StudyHost &>(constHost);
    return startBook(host.library(), host.settings());
}

// Index 0 is also the answer when the remembered book is missing or marked as removed.
int ReadingTrail::startBook(const BookLibrary &library, const AppSettings &settings)
{
    if (!settings.OpenWhereLeftOff || settings.readingPlaces.lastBook.isEmpty())
        return 0;
    for (int i = 0; i < library.count(); ++i) {
        if (library.book(i).DatabaseFile == settings.readingPlaces.lastBook
            && !library.book(i).Removed)
            return i;
    }
    return 0;
}

void ReadingTrail::resume()
{
    const AppSettings &settings = m_host.settings();
    if (settings.OpenWhereLeftOff) {
        const BookLibrary &library = m_host.library();
        const QString file = library.book(library.CurrentBook).DatabaseFile;
        if (const std::optional<qint32> id = settings.readingPlaces.idOf(file)) {
            DataSource &source = m_host.dataMain();
            const int at = positionOfId(source, *id);
            // A paragraph that has gone leaves the book at its starting page.
            if (at >= 0 && at != source.position())
                source.setBookmark(source.contents()->rowid(source.contentsIndexAt(at)));
        }
    }
    // Any pages shown so far are dropped, not recorded. A timer still queued for them finds
    // m_commandPending false and does nothing.
    m_commandPending = false;
    m_jumped = false;
    m_before.reset();
    m_shown = currentPlace();
}

// Empty when the source has no current row or CurrentBook is out of range; callers then record
// nothing and do not travel.
std::optional<ReadingPlace> ReadingTrail::currentPlace() const
{
    const BookLibrary &library = m_host.library();
    const DataSource &source = m_host.dataMain();
    const std::optional<qint32> id = source.idAt(source.position());
    if (!id || library.CurrentBook < 0 || library.CurrentBook >= library.count())
        return std::nullopt;
    return ReadingPlace { library.book(library.CurrentBook).DatabaseFile, *id };
}

void ReadingTrail::onPageShown()
{
    const std::optional<ReadingPlace> now = currentPlace();
    if (!now)
        return;
    // Done before the m_travelling test, so that pages reached by Back and Forward also become the
    // place their book is left at.
    m_host.settings().readingPlaces.remember(now->bookFile, now->id);
    if (m_travelling)
        return;
    // Only the first page of a command sets m_before. If a command goes from book A, ID 40,
    // through the first page of book B to ID 75 there, m_before stays at A, 40, and that is the
    // one place recorded.
    if (!m_commandPending) {
        m_commandPending = true;
        m_before = m_shown;
        m_jumped = false;
        // The moves of one command end when control returns to the event loop.
        QTimer::singleShot(0, this, &ReadingTrail::endCommand);
    }
    // One move that is not paging marks the whole command as a jump; later paging within the same
    // command does not clear the mark.
    if (!m_host.navigation().Reading)
        m_jumped = true;
}

// Runs from the timer, or earlier from Back and Forward; the pending flag makes a second run
// harmless. A command that ends where it began records nothing.
void ReadingTrail::endCommand()
{
    if (!m_commandPending)
        return;
    m_commandPending = false;
    const std::optional<ReadingPlace> now = currentPlace();
    if (m_jumped && m_before && now && *m_before != *now)
        m_history.jump(*m_before);
    m_shown = now;
    m_before.reset();
    refreshCommands();
}

int ReadingTrail::bookIndexOf(const QString &bookFile) const
{
    const BookLibrary &library = m_host.library();
    for (int i = 0; i < library.count(); ++i) {
        if (library.book(i).DatabaseFile == bookFile && !library.book(i).Removed)
            return i;
    }
    return -1;
}

// The history uses this to test a place before travelling there. The current book is judged by the
// rows now shown, another book by opening its file and scanning its IDs, which costs more.
bool ReadingTrail::exists(const ReadingPlace &place) const
{
    const int index = bookIndexOf(place.bookFile);
    if (index < 0)
        return false;
    BookLibrary &library = m_host.library();
    if (index == library.CurrentBook)
        return positionOfId(m_host.dataMain(), place.id) >= 0;
    if (BookLibrary::checkBook(library.bookPath(index)))
        return false;
    const BookFile::OpenResult opened = BookFile::open(library.bookPath(index));
    QString error;
    const std::shared_ptr<BookContents> contents
        = opened.book ? opened.book->contents(&error) : nullptr;
    if (!contents)
        return false;
    for (int i = 0; i < contents->size(); ++i) {
        if (contents->id(i) == place.id)
            return true;
    }
    return false;
}

bool ReadingTrail::goTo(const ReadingPlace &place)
{
    // Set for the whole trip and restored on every return, so neither the book change nor the move
    // to the paragraph counts as a jump.
    const QScopedValueRollback travelling(m_travelling, true);
    BookLibrary &library = m_host.library();
    const int index = bookIndexOf(place.bookFile);
    if (index != library.CurrentBook)
        m_host.DoBookChange(index);
    // An unchanged CurrentBook means that the book change did not take place.
    if (library.CurrentBook != index)
        return false;
    DataSource &source = m_host.dataMain();
    const int at = positionOfId(source, place.id);
    if (at < 0)
        return false;
    if (at != source.position())
        source.setBookmark(source.contents()->rowid(source.contentsIndexAt(at)));
    return true;
}

bool ReadingTrail::Back()
{
    // A jump still waiting for its timer has to enter the history before the history is stepped,
    // or it would be recorded after the trip.
    endCommand();
    const std::optional<ReadingPlace> here = currentPlace();
    if (!here)
        return false;
    const auto place = m_history.back(*here, [this](const ReadingPlace &p) { return exists(p); });
    const bool went = place && goTo(*place);
    // onPageShown leaves m_shown alone while travelling, so it is brought up to date here, whether
    // or not the trip succeeded.
    m_shown = currentPlace();
    refreshCommands();
    return went;
}

bool ReadingTrail::Forward()
{
    endCommand();
    const std::optional<ReadingPlace> here = currentPlace();
    if (!here)
        return false;
    const auto place
        = m_history.forward(*here, [this](const ReadingPlace &p) { return exists(p); });
    const bool went = place && goTo(*place);
    m_shown = currentPlace();
    refreshCommands();
    return went;
}

void ReadingTrail::refreshCommands()
{
    m_host.backCommand()->setEnabled(m_history.canGoBack());
    m_host.forwardCommand()->setEnabled(m_history.canGoForward());
}

// Installed on the application, so it sees events for objects of every kind; only widgets whose
// top-level window is the main frame count. Returning true keeps the release from the widget under
// the mouse.
bool ReadingTrail::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        const bool ours = widget && widget->window() == m_host.frame();
        if (ours && mouse->button() == Qt::BackButton) {
            Back();
            return true;
        }
        if (ours && mouse->button() == Qt::ForwardButton) {
            Forward();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
