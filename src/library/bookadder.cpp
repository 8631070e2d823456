/*
 * Runs the adding and removing of library books. A source from the window or the file dialog goes
 * through addSource(), which settles the target path, and startImport(), which has the importer
 * write a staging file; onImportFinished() then asks for a password and tries again, reports a
 * failure, or lets putBookInPlace() move the file to its target and open it. m_source, m_target,
 * m_replaces and m_password describe the one import under way and must stay unchanged until it
 * ends, which is why addSource() does nothing while m_run is running.
 */
#include "bookadder.h"

#include "addbookprogress.h"
#include "addbookwindow.h"
#include "books/addedbooks.h"
#include "books/booklibrary.h"
#include "books/notecarry.h"
#include "libraryhost.h"
#include "program/prompts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>

namespace {

const QString FileKinds = QStringLiteral(
    "Books and documents (*.txt *.md *.markdown *.html *.htm *.xhtml *.pdf *.epub *.odt *.docx "
    "*.mdb *.accdb);;Text files (*.txt);;Markdown files (*.md *.markdown);;"
    "HTML files (*.html *.htm *.xhtml);;All files (*)");

} // namespace

BookAdder::BookAdder(LibraryHost &host, Prompts &prompts, ImportCommand command, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_prompts(prompts)
    , m_command(command)
    , m_run(command)
{
    // m_progress is empty until the first import creates the dialog, and again if the main window
    // deletes it as its child.
    connect(&m_run, &BookImportRun::progressed, this, [this](int percent) {
        if (m_progress)
            m_progress->setPercent(percent);
    });
    connect(&m_run, &BookImportRun::finished, this, &BookAdder::onImportFinished);
}

BookAdder::~BookAdder()
{
    // The listing runs in a child process; it is killed and given up to two seconds to end, so
    // that it does not outlive this object.
    if (m_listing) {
        m_listing->kill();
        m_listing->waitForFinished(2000);
    }
    // Both belong to the main window's frame, not to this object, so they are deleted here. If the
    // frame has already deleted them, the QPointers are null and delete does nothing.
    delete m_window;
    delete m_progress;
}

// Null before openWindow() and again once the window has been closed, since closing deletes it.
AddBookWindow *BookAdder::window() const
{
    return m_window;
}

AddBookProgress *BookAdder::progress() const
{
    return m_progress;
}

void BookAdder::attach(QMenu &file, QAction *before)
{
    m_addCommand = new QAction(QStringLiteral("Add a &Book..."), &file);
    m_addCommand->setObjectName(QStringLiteral("mnuAddBook"));
    m_removeCommand = new QAction(QStringLiteral("Remove This Book..."), &file);
    m_removeCommand->setObjectName(QStringLiteral("mnuRemoveBook"));
    // Each insertion lands directly before `before`, so the order in the menu is Add, Remove,
    // separator, `before`.
    file.insertAction(before, m_addCommand);
    file.insertAction(before, m_removeCommand);
    file.insertSeparator(before);
    connect(m_addCommand, &QAction::triggered, this, &BookAdder::openWindow);
    connect(m_removeCommand, &QAction::triggered, this, &BookAdder::removeCurrentBook);
    // Only a book the reader added can be removed.
    connect(&file, &QMenu::aboutToShow, this, [this] {
        // Worked out each time the menu opens, because the current book may have changed since.
        const BookLibrary &library = m_host.library();
        m_removeCommand->setEnabled(library.isAdded(library.CurrentBook));
    });
}

void BookAdder::openWindow()
{
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    m_window = new AddBookWindow(m_host.frame());
    // The prefix tells a module from a file path; sourceName() takes its six characters off again
    // for messages.
    connect(m_window, &AddBookWindow::moduleChosen, this,
        [this](const QString &name) { addSource(QStringLiteral("sword:") + name); });
    connect(m_window, &AddBookWindow::fileRequested, this, &BookAdder::chooseFile);
    // An import goes on when the window is closed, so a newly opened window may have to start out
    // busy.
    m_window->setBusy(m_run.isRunning());
    m_window->show();
    m_window->activateWindow();
    listModules();
}

void BookAdder::listModules()
{
    // One listing at a time. If the window is closed and opened again meanwhile, the running
    // listing fills the new window, because its handler looks at m_window only when it ends.
    if (m_listing)
        return;
    if (m_command.program.isEmpty()) {
        m_window->showNoModules(QStringLiteral("the importer orvalis-import is not installed"));
        return;
    }
    m_listing = new QProcess(this);
    // Ends the listing on either path. The output has to be read before m_listing is cleared, and
    // the window may have been closed by now.
    auto done = [this](const QString &why) {
        if (m_window) {
            if (why.isEmpty())
                m_window->showModules(parseSwordModules(m_listing->readAllStandardOutput()));
            else
                m_window->showNoModules(why);
        }
        // This runs inside a signal of the process itself, so the process must not be deleted at
        // once. Clearing the pointer lets the next listModules() start.
        m_listing->deleteLater();
        m_listing = nullptr;
    };
    connect(
        m_listing, &QProcess::finished, this, [this, done](int code, QProcess::ExitStatus status) {
            if (status == QProcess::NormalExit && code == 0)
                done(QString());
            else
                done(QString::fromUtf8(m_listing->readAllStandardError())
                         .section(u'\n', 0, 0)
                         .trimmed());
        });
    // A process that fails to start never emits finished, so it is ended here. Other errors are
    // left alone: after a crash finished follows, and done would run twice, the second time with
    // m_listing null.
    connect(m_listing, &QProcess::errorOccurred, this, [this, done](QProcess::ProcessError kind) {
        if (kind == QProcess::FailedToStart)
            done(QStringLiteral("the importer cannot be started: ") + m_listing->errorString());
    });
    m_listing->start(m_command.program, { QStringLiteral("--list-sword") });
}

void BookAdder::chooseFile()
{
    const std::optional<QString> file
        = m_prompts.openFileName(QStringLiteral("Choose a File"), FileKinds);
    // An empty optional means that no file was chosen; nothing has been started then, so there is
    // nothing to undo.
    if (file)
        addSource(*file);
}

// The short name for messages: "sword:NAME" gives "NAME", "/books/psalms.epub" gives
// "psalms.epub".
QString BookAdder::sourceName() const
{
    return m_source.startsWith(QStringLiteral("sword:")) ? m_source.mid(6)
                                                         : QFileInfo(m_source).fileName();
}

void BookAdder::addSource(const QString &source)
{
    if (m_run.isRunning())
        return;
    BookLibrary &library = m_host.library();
    if (library.addedFolder().isEmpty())
        return;
    m_source = source;
    // A password left from an earlier source would make the first question about this one say that
    // the password is not right.
    m_password.reset();
    const AddedBooks::Target target = AddedBooks(library.addedFolder()).targetFor(source);
    m_target = target.path;
    m_replaces = target.replaces;
    // A replacement needs the reader's consent but is not held to the limit on books; only a new
    // book is checked against it.
    if (m_replaces) {
        if (!m_prompts.ask(QStringLiteral("%1 has been added as a book before.\r\n\r\nReplace that "
                                          "book with a new import? The notes written in it are "
                                          "carried over.")
                               .arg(sourceName()))) {
            emit addingEnded();
            return;
        }
    } else if (library.count() >= BookLibrary::MaximumBooks) {
        m_prompts.message(QStringLiteral("The library holds %1 books, as many as it can. Remove an "
                                         "added book before adding another.")
                              .arg(BookLibrary::MaximumBooks),
            MessageIcon::Information);
        emit addingEnded();
        return;
    }
    QDir().mkpath(library.addedFolder());
    // The main window's, not the Add a Book window's: that one may be closed
    // while the import goes on.
    if (!m_progress) {
        m_progress = new AddBookProgress(m_host.frame());
        // Connected only when the dialog is created; doing it for each import would make one click
        // call cancel() several times.
        connect(m_progress, &AddBookProgress::cancelRequested, &m_run, &BookImportRun::cancel);
    }
    startImport(std::nullopt);
}

// Called for the first try and again for each password typed. The importer writes to the staging
// path, so an earlier book at m_target stays untouched while it runs.
void BookAdder::startImport(const std::optional<QString> &password)
{
    const QString staging = AddedBooks::stagingPath(m_target);
    AddedBooks::removeLeftovers(staging); // of an import a crash stopped
    if (m_window)
        m_window->setBusy(true);
    m_progress->showFor(sourceName());
    m_run.start(m_source, staging, password);
}

// Done and a new try with a password return early, since the adding is not over or
// putBookInPlace() ends it. The other outcomes reach the end and emit addingEnded.
void BookAdder::onImportFinished(const BookImportRun::Result &result)
{
    switch (result.outcome) {
    case BookImportRun::Outcome::Done:
        putBookInPlace(result.report);
        return;
    case BookImportRun::Outcome::Cancelled:
        break;
    case BookImportRun::Outcome::PasswordNeeded: {
        // Hides the progress dialog before the question comes up; startImport() shows it again.
        endAdding();
        // m_password still holds what was just tried. On the first request it is empty, so the
        // text says the source is protected; on the next it is set, so the text says the password
        // was wrong.
        const QString question = m_password
            ? QStringLiteral("The password is not right.\r\n\r\nType the password of %1:")
            : QStringLiteral("%1 is protected by a password.\r\n\r\nType its password:");
        m_password = m_prompts.password(question.arg(sourceName()));
        if (m_password) {
            startImport(m_password);
            return;
        }
        // The reader gave no password, so this ends like a cancelled import, without a message.
        break;
    }
    case BookImportRun::Outcome::Failed:
        endAdding();
        m_prompts.message(
            QStringLiteral("%1 cannot be added as a book:\r\n%2").arg(sourceName(), result.error),
            MessageIcon::Information);
        break;
    }
    // The failure and password cases have called this already; a second call changes nothing.
    endAdding();
    emit addingEnded();
}

// Only resets what is on screen and may be called repeatedly. Emitting addingEnded is left to the
// callers, because a successful import comes through here too.
void BookAdder::endAdding()
{
    if (m_progress)
        m_progress->hide();
    if (m_window)
        m_window->setBusy(false);
}

// The order matters: notes are copied into the staging file while the earlier book is still in
// place, then that book becomes the backup, then the staging file takes its name. The library
// hears of the book only after that.
void BookAdder::putBookInPlace(const QString &report)
{
    const QString staging = AddedBooks::stagingPath(m_target);
    auto fail = [&](const QString &why) {
        AddedBooks::removeLeftovers(staging);
        endAdding();
        m_prompts.message(
            QStringLiteral("%1 cannot be added as a book:\r\n%2").arg(sourceName(), why),
            MessageIcon::Information);
        emit addingEnded();
    };
    NotesCarried carried;
    const QString backup = AddedBooks::backupPath(m_target);
    // A replaced book whose file is gone has no notes to carry and nothing to set aside.
    if (m_replaces && QFileInfo::exists(m_target)) {
        // The note being typed goes into the old book first, then across.
        m_host.commitNote();
        QString error;
        // Nothing has been moved yet, so if this fails the earlier book is still at its path and
        // only the staging file is removed.
        if (!carryNotesByID(m_target, staging, &carried, &error)) {
            fail(QStringLiteral("the notes written in it cannot be carried over: ") + error);
            return;
        }
        // QFile::rename refuses a name that exists, so the backup of an earlier replacement has to
        // go first. One earlier copy is kept per book.
        QFile::remove(backup);
        if (!QFile::rename(m_target, backup)) {
            fail(QStringLiteral("the earlier book cannot be set aside"));
            return;
        }
    }
    // Never over a book: a file that took the name meanwhile stays.
    if (!QFile::rename(staging, m_target)) {
        if (m_replaces)
            QFile::rename(backup, m_target);
        fail(QStringLiteral("a file named %1 is in the way").arg(QFileInfo(m_target).fileName()));
        return;
    }
    AddedBooks::recordSource(m_target, m_source);

    BookLibrary &library = m_host.library();
    int index = -1;
    // A value returned here is the failure; index is used only when there is none.
    if (const auto failure = library.addBook(m_target, &index)) {
        fail(failure->fileAndReason());
        return;
    }
    endAdding();
    m_host.RefreshBookMenu();
    if (m_window)
        m_window->close();
    m_host.DoBookChange(index);

    QString text = report;
    // Notes that all went across without trouble are not mentioned. With 40 carried, none changed
    // in both and 3 without a paragraph, both texts appear; with 2 changed in both and none
    // without a paragraph, only this one does.
    if (carried.changedInBoth > 0 || carried.withoutParagraph > 0)
        text += QStringLiteral(
            "\r\n\r\n%1 notes written in the earlier book have been carried over.")
                    .arg(carried.carried);
    if (carried.withoutParagraph > 0)
        text += QStringLiteral("\r\n\r\n%1 notes belong to paragraphs that are no longer in the "
                               "book; they are kept in the earlier copy:\r\n%2")
                    .arg(carried.withoutParagraph)
                    .arg(QDir::toNativeSeparators(backup));
    // An empty report and no trouble with notes means no message box at all.
    if (!text.isEmpty())
        m_prompts.message(text, MessageIcon::Information);
    emit bookAdded(index);
}

void BookAdder::removeCurrentBook()
{
    BookLibrary &library = m_host.library();
    const int index = library.CurrentBook;
    // Checked here as well, since the menu entry's state dates from when the menu was last opened.
    if (!library.isAdded(index))
        return;
    const QString name = library.book(index).BookName;
    if (!m_prompts.ask(QStringLiteral("Remove the book \"%1\" from the library?\r\n\r\nIts file, "
                                      "with the notes written in it, is moved to the trash.")
                           .arg(name)))
        return;
    // Finds the lowest index that is neither this book nor a removed one: with book 0 current and
    // book 1 removed, that is 2. It stays -1 when no other book is left.
    int other = -1;
    for (int i = 0; i < library.count() && other < 0; ++i)
        if (i != index && !library.book(i).Removed)
            other = i;
    if (other < 0) {
        m_prompts.message(
            QStringLiteral("\"%1\" is the only book of the library, so it cannot be removed.")
                .arg(name),
            MessageIcon::Information);
        return;
    }
    // Another book is opened first, so no note is left unsaved in this one.
    m_host.DoBookChange(other);
    // The change did not take place and the book is still open, so its file must not be moved.
    if (library.CurrentBook == index)
        return;
    const QString path = library.bookPath(index);
    if (!QFile::moveToTrash(path)) {
        m_prompts.message(QStringLiteral("\"%1\" cannot be moved to the trash:\r\n%2")
                              .arg(name, QDir::toNativeSeparators(path)),
            MessageIcon::Information);
        // The file is still where it was, so the reader is taken back to the book.
        m_host.DoBookChange(index);
        return;
    }
    const QString backup = AddedBooks::backupPath(path);
    if (QFileInfo::exists(backup))
        QFile::moveToTrash(backup);
    QFile::remove(AddedBooks::sourceRecordPath(path));
    // Reached only once the file is in the trash. The entry is marked, not taken out, which is why
    // the search above has to skip removed books.
    library.markRemoved(index);
    m_host.RefreshBookMenu();
}
