#include "annotations.h"

#include "addbookmarkdialog.h"
#include "annotationhost.h"
#include "bookmarkeditor.h"
#include "books/bookcontents.h"
#include "books/bookfile.h"
#include "books/booklibrary.h"
#include "books/datasource.h"
#include "deactivationwatch.h"
#include "noteboxkeeper.h"
#include "notes/noterules.h"
#include "notesearchwindow.h"
#include "program/prompts.h"
#include "reading/paragraphreference.h"
#include "settings/appsettings.h"
#include "settings/bookmarkrules.h"
#include "settings/settingsstore.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWidget>

namespace {
const char *const SlotProperty = "bookmarkSlot";
}

Annotations::Annotations(
    AnnotationHost &host, BookmarkTable &bookmarks, SettingsStore &store, Prompts &prompts)
    : QObject(host.frame())
    , m_host(host)
    , m_bookmarks(bookmarks)
    , m_lastStored(bookmarks)
    , m_store(store)
    , m_prompts(prompts)
{
    m_keeper = new NoteBoxKeeper(*host.noteBox(), host.dataMain());
    connect(host.findNoteCommand(), &QAction::triggered, this, &Annotations::openNoteSearch);
    connect(host.addBookmarkCommand(), &QAction::triggered, this, &Annotations::openAddBookmark);
    connect(
        host.editBookmarksCommand(), &QAction::triggered, this, &Annotations::openBookmarkEditor);
    host.frame()->installEventFilter(this);
    connect(&host.dataMain(), &DataSource::noteChangedElsewhere, this,
        [this](const QString &inBook, const QString &typedHere) {
            m_prompts.message(
                noteChangedElsewhereMessage(inBook, typedHere), MessageIcon::Exclamation);
            // The box holds LF; the main window hands its text back as the
            // pending note, so the next write keeps both.
            QString both = bothNotes(inBook, typedHere);
            m_host.noteBox()->setPlainText(
                both.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        });
    RefreshBookmarkMenu();
}

void Annotations::openNoteSearch()
{
    m_host.showNotePane();
    auto *window = m_host.frame()->findChild<NoteSearchWindow *>();
    if (!window)
        window = new NoteSearchWindow(m_host, m_prompts, m_host.frame());
    window->show();
    window->raise();
    window->activateWindow();
}

void Annotations::openAddBookmark()
{
    // Open already: it comes forward with the description typed so far.
    const QList<AddBookmarkDialog *> dialogs = m_host.frame()->findChildren<AddBookmarkDialog *>();
    for (AddBookmarkDialog *open : dialogs) {
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    auto *dialog = new AddBookmarkDialog(addCaptionOfCurrentRow(), m_host.frame());
    // Ok bookmarks the row shown when it is pressed, so the caption follows
    // the page while the dialog is open: it always names that row.
    connect(&m_host.dataMain(), &DataSource::repositioned, dialog,
        [this, dialog] { dialog->setCaption(addCaptionOfCurrentRow()); });
    connect(dialog, &AddBookmarkDialog::addRequested, this, [this, dialog](const QString &text) {
        if (addBookmark(text))
            dialog->close();
    });
    dialog->show();
}

QString Annotations::addCaptionOfCurrentRow()
{
    const DataSource &source = m_host.dataMain();
    const std::optional<qint32> rowPage = source.pageAt(source.position());
    const QString page = rowPage ? QString::number(*rowPage) : QString();
    return Bookmarks::addCaption(source.textAt(source.position(), TextField::Roman), page);
}

bool Annotations::addBookmark(const QString &description)
{
    readStoredBookmarks();
    const BookLibrary &library = m_host.library();
    const BookEntry &book = library.book(library.CurrentBook);
    // The current row is read now, when Ok is pressed.
    const DataSource &source = m_host.dataMain();
    Bookmarks::AddRequest request;
    request.description = description;
    request.id = source.idAt(source.position());
    request.page = source.pageAt(source.position());
    request.bookName = book.BookName;
    request.databaseName = book.DatabaseFile;
    const Bookmarks::AddResult result = Bookmarks::add(m_bookmarks, request);
    if (const std::optional<QString> refusal = Bookmarks::refusalMessage(result.outcome)) {
        m_prompts.message(*refusal, MessageIcon::Information);
        return false;
    }
    storeBookmarks();
    RefreshBookmarkMenu();
    return true;
}

void Annotations::openBookmarkEditor()
{
    if (auto *open = m_host.frame()->findChild<BookmarkEditor *>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    m_atEditorOpen = m_bookmarks;
    auto *editor = new BookmarkEditor(m_bookmarks, m_prompts, m_host.frame());
    editor->setReferences(bookmarkReferences());
    connect(editor, &BookmarkEditor::accepted, this, [this](const BookmarkTable &bookmarks) {
        takeBackFromEditor(bookmarks);
        RefreshBookmarkMenu();
    });
    connect(editor, &BookmarkEditor::goToRequested, this,
        [this, editor](const BookmarkTable &bookmarks, int slot) {
            goToFromEditor(*editor, bookmarks, slot);
        });
    editor->show();
}

std::array<QString, BookmarkTable::SlotCount> Annotations::bookmarkReferences() const
{
    // Each book is read once, the open one not at all; a book that cannot
    // be read lists its bookmarks without a reference.
    std::array<QString, BookmarkTable::SlotCount> references;
    BookLibrary &library = m_host.library();
    QStringList names;
    for (int i = 0; i < library.count(); ++i)
        names.append(library.book(i).BookName);
    QHash<int, std::shared_ptr<const BookContents>> read;
    for (size_t s = 0; s < references.size(); ++s) {
        const BookmarkSlot &bookmark = m_bookmarks.slot[s];
        if (bookmark.isFree())
            continue;
        // The book a Go to would open.
        const std::optional<int> found = Bookmarks::bookIndex(names, bookmark.bookName);
        if (!found)
            continue;
        const int book = *found;
        if (!read.contains(book)) {
            std::shared_ptr<const BookContents> contents;
            if (book == library.CurrentBook) {
                // Not owned here: the open book's contents outlive this call.
                contents = std::shared_ptr<const BookContents>(
                    std::shared_ptr<const BookContents>(), m_host.dataMain().contents());
            } else if (!BookLibrary::checkBook(library.bookPath(book))) {
                const BookFile::OpenResult opened = BookFile::open(library.bookPath(book));
                QString error;
                if (opened.book)
                    contents = opened.book->contents(&error);
            }
            read.insert(book, contents);
        }
        if (const std::shared_ptr<const BookContents> &contents = read[book])
            references[s] = verseReferenceOfId(*contents, bookmark.id);
    }
    return references;
}

void Annotations::goToFromEditor(BookmarkEditor &editor, const BookmarkTable &bookmarks, int slot)
{
    takeBackFromEditor(bookmarks); // keeps every Update and Delete made so far
    DataSource &data = m_host.dataMain();
    editor.watch().whilePrompting([&] {
        if (findBookmarkedParagraph(slot) && data.noMatch()) {
            m_prompts.message(
                QStringLiteral("Unable to find your bookmark. Returning you to page 1."),
                MessageIcon::Critical);
            data.moveFirst();
        }
    });
    RefreshBookmarkMenu();
    m_host.frame()->activateWindow();
    if (QLineEdit *find = m_host.findBox())
        find->setFocus();
    m_host.ShowPage();
}

void Annotations::takeBackFromEditor(const BookmarkTable &edited)
{
    // The editor worked on the table as it was when it opened; what was
    // added or deleted since, here or by another copy, is in the store.
    readStoredBookmarks();
    const Bookmarks::MergedBookmarks merged
        = Bookmarks::keepingOthersChanges(edited, m_atEditorOpen, m_bookmarks);
    m_bookmarks = merged.table;
    storeBookmarks();
    if (!merged.notKept.empty())
        m_prompts.message(Bookmarks::notKeptMessage(merged.notKept), MessageIcon::Exclamation);
}

void Annotations::RefreshBookmarkMenu()
{
    QMenu *menu = m_host.bookmarkMenu();
    const QList<QAction *> entries = menu->actions();
    for (QAction *entry : entries) {
        if (entry->property(SlotProperty).isValid()) {
            menu->removeAction(entry);
            entry->deleteLater();
        }
    }
    int line = 3; // after "&Add Bookmark", "&Edit/Remove BookMarks" and the separator
    for (int slot : Bookmarks::usedSlots(m_bookmarks)) {
        // The description is shown as typed: an ampersand is not an access key.
        QString caption = m_bookmarks.slot[size_t(slot)].text;
        caption.replace(u'&', QStringLiteral("&&"));
        QAction *entry = menu->addAction(caption);
        entry->setObjectName(QStringLiteral("mnuBookMark(%1)").arg(line++));
        entry->setProperty(SlotProperty, slot);
        connect(entry, &QAction::triggered, this, [this, slot] { GoToBookmark(slot); });
    }
}

bool Annotations::GoToBookmark(int slot)
{
    return findBookmarkedParagraph(slot) && !m_host.dataMain().noMatch();
}

bool Annotations::findBookmarkedParagraph(int slot)
{
    const BookmarkSlot bookmark = m_bookmarks.slot[size_t(slot)];
    const BookLibrary &library = m_host.library();
    QStringList names;
    for (int i = 0; i < library.count(); ++i)
        names.append(library.book(i).BookName);
    // The same ID in another book is another paragraph: without its own
    // book the bookmark leads nowhere, and the reader stays where they are.
    // (A book removed during this run keeps its entry, so it is found here
    // and its book change tells that its file has gone.)
    const std::optional<int> book = Bookmarks::bookIndex(names, bookmark.bookName);
    if (!book) {
        m_prompts.message(Bookmarks::bookNotInLibrary(bookmark.bookName), MessageIcon::Critical);
        return false;
    }
    m_host.DoBookChange(*book);
    // A book that could not be opened has said so.
    if (library.CurrentBook != *book)
        return false;
    return m_host.dataMain().find(DataSource::Find::First, Criterion::idEquals(bookmark.id));
}

void Annotations::readStoredBookmarks()
{
    m_store.sync();
    LoadBookmarks(m_store, m_bookmarks);
    m_lastStored = m_bookmarks;
}

void Annotations::storeBookmarks()
{
    if (!SaveBookmarks(m_store, m_bookmarks)) {
        m_prompts.message(
            QStringLiteral("Your bookmarks could not be saved:\r\n\r\n") + m_store.errorText(),
            MessageIcon::Exclamation);
        return;
    }
    m_lastStored = m_bookmarks;
}

bool Annotations::eventFilter(QObject *watched, QEvent *event)
{
    // Before the main window saves every setting on its way out: a table this
    // copy has not changed is taken as it is stored now, so bookmarks that
    // another copy added since are written back, not wiped out.
    if (watched == m_host.frame() && event->type() == QEvent::Close && m_bookmarks == m_lastStored)
        readStoredBookmarks();
    return QObject::eventFilter(watched, event);
}
