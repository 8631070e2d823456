/*
 * Finds the books, reads their settings into a table and tells which file stands behind each
 * entry. FindBooks() fills the table from the first place with a 95*.mdb file and puts the
 * reader's added books at the end. ReadBookSettings() then checks the files, fills in the counts
 * and drops what it cannot read, so positions may shift until it is done. bookPath() gives the
 * file to open; prepareBook() has to run before an installed book is opened, as it puts the user's
 * copy in that path's place. The functions at the end word the messages.
 */
#include "books/booklibrary.h"

#include "books/bookchecksahead.h"
#include "books/fileexists.h"
#include "program/supportcontact.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

BookPlaces BookPlaces::standard()
{
    // Call this only once the QCoreApplication exists, as applicationDirPath() depends on it.
    BookPlaces places;
    places.userDataFolder
        = userDataFolderOf(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
    places.workingFolder = QDir::currentPath();
    places.systemFolders
        = { QStringLiteral("/usr/local/share/orvalis"), QStringLiteral("/usr/share/orvalis") };
    places.prefixFolder = prefixFolderOf(QCoreApplication::applicationDirPath());
    places.copiesFolder = places.userDataFolder + QStringLiteral("/copies");
    places.addedFolder = places.userDataFolder + QStringLiteral("/added");
    return places;
}

QString BookPlaces::userDataFolderOf(const QString &xdgDataHome, const QString &home)
{
    // The XDG base directory rules: a relative path is to be ignored.
    if (!xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome))
        return QDir::cleanPath(xdgDataHome) + QStringLiteral("/orvalis");
    return home + QStringLiteral("/.local/share/orvalis");
}

QString BookPlaces::prefixFolderOf(const QString &programFolder)
{
    // Without this an empty folder would be joined as a path from the root.
    if (programFolder.isEmpty())
        return QString();
    // The build supplies the way from the program to its books. cleanPath() folds any ".." in it,
    // so the result can be compared as text with the system folders.
    return QDir::cleanPath(programFolder + u'/' + QStringLiteral(ORVALIS_BOOKS_FROM_PROGRAM));
}

namespace {

QStringList listBooks(const QString &folder, const QString &pattern)
{
    // QDir takes an empty name for the current folder, so callers test for that first. Name
    // filters ignore case unless told otherwise, so "95KJV.MDB" is found too. Sorting by name
    // gives the books a steady order, on which their indexes rest.
    QDir dir(folder);
    // Files that may not be read are listed too: they are reported when
    // their settings cannot be read, not dropped without a word.
    return dir.entryList({ pattern }, QDir::Files | QDir::Hidden, QDir::Name);
}

bool isWritableFolder(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

bool hasProbeFile(const QString &folder)
{
    // The shortest name that counts is "95.mdb".
    const QStringList names = listBooks(folder, QStringLiteral("95*.mdb"));
    return std::any_of(names.begin(), names.end(), [](const QString &n) { return n.size() >= 6; });
}

// "/usr/share/orvalis", "/usr/bin/../share/orvalis/" and a symbolic link
// to it are the same folder.
bool isSameFolder(const QString &a, const QString &b)
{
    const QFileInfo first(a), second(b);
    // canonicalFilePath() is empty for a folder that does not exist. Two missing folders would
    // then count as the same, so their cleaned absolute paths are compared instead.
    if (first.canonicalFilePath().isEmpty() || second.canonicalFilePath().isEmpty())
        return QDir::cleanPath(first.absoluteFilePath())
            == QDir::cleanPath(second.absoluteFilePath());
    return first.canonicalFilePath() == second.canonicalFilePath();
}

} // namespace

namespace {
QStringList installedFolders(const BookPlaces &places)
{
    QStringList installed = places.systemFolders;
    // The comparison is by exact text: a program in "/usr/bin" yields "/usr/share/orvalis", which
    // is already a system folder, so nothing is appended.
    if (!places.prefixFolder.isEmpty() && !installed.contains(places.prefixFolder))
        installed.append(places.prefixFolder);
    return installed;
}
} // namespace

QStringList BookPlaces::searchOrder() const
{
    QStringList folders;
    for (const QString &folder : { userDataFolder, workingFolder }) {
        if (!folder.isEmpty())
            folders.append(folder);
    }
    return folders + installedFolders(*this);
}

bool BookLibrary::FindBooks(const BookPlaces &places)
{
    // A new search starts from nothing. Clearing m_copies also gives up the leases held there, and
    // prepareBook() has to be called again for books read through a copy.
    CurrentBook = 0;
    m_books.clear();
    m_folder.clear();
    m_installed = false;
    m_copies.clear();
    m_copiesFolder = places.copiesFolder;
    m_addedFolder = places.addedFolder;

    const QStringList installed = installedFolders(places);

    QString pattern = QStringLiteral("95*.mdb");
    if (!places.userDataFolder.isEmpty() && hasProbeFile(places.userDataFolder)) {
        m_folder = places.userDataFolder;
    } else if (!places.workingFolder.isEmpty() && hasProbeFile(places.workingFolder)) {
        m_folder = places.workingFolder;
        pattern = QStringLiteral("*.mdb");
        // Started from inside an installed folder ("cd /usr/share/orvalis"):
        // the books are still every user's, not this user's to write.
        m_installed = std::any_of(installed.begin(), installed.end(),
            [&](const QString &folder) { return isSameFolder(folder, places.workingFolder); });
    } else {
        for (const QString &folder : installed) {
            if (hasProbeFile(folder)) {
                m_folder = folder;
                m_installed = true;
                break;
            }
        }
    }
    if (!m_folder.isEmpty()) {
        for (const QString &name : listBooks(m_folder, pattern)) {
            // In the working folder "*.mdb" also matches a file called just ".mdb", four
            // characters long, which is no book name. Files past the fiftieth are passed over.
            if (name.size() < 5 || count() == MaximumBooks)
                continue;
            BookEntry entry;
            entry.DatabaseFile = name;
            m_books.push_back(entry);
        }
        // bookPath() appends the file name directly, so the folder has to end in a slash.
        m_folder = QDir(m_folder).absolutePath() + u'/';
    }
    // Comes after m_folder is settled, since the added folder is compared with it. Added books
    // alone are enough for a true result.
    listAddedBooks();
    return !m_books.empty();
}

// The added books come after the others, so adding one never hides a book
// the rule above finds; hidden files there are books still being made.
void BookLibrary::listAddedBooks()
{
    // If the added folder is the very place just listed, its books are in the table already and
    // would appear twice.
    if (m_addedFolder.isEmpty() || (!m_folder.isEmpty() && isSameFolder(m_addedFolder, m_folder)))
        return;
    const QDir folder(m_addedFolder);
    for (const QString &name :
        folder.entryList({ QStringLiteral("*.mdb") }, QDir::Files, QDir::Name)) {
        if (count() == MaximumBooks)
            break;
        BookEntry entry;
        entry.DatabaseFile = name;
        entry.AddedPath = folder.absoluteFilePath(name);
        m_books.push_back(entry);
    }
}

bool BookLibrary::isAdded(int index) const
{
    // An index out of range simply gives false, which is why markRemoved() needs no range check of
    // its own.
    return index >= 0 && index < count() && !book(index).AddedPath.isEmpty();
}

std::optional<BookLibrary::ReadFailure> BookLibrary::addBook(const QString &path, int *index)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    BookInfo info;
    // Checked before the table is touched, so a file that cannot be read leaves the library as it
    // was and *index unset.
    if (auto failure = checkBook(absolute, &info))
        return failure;
    int at = 0;
    // The search comes before the limit: in a library of 50, a book already at position 49 is read
    // again, while a new one stops at 50 and is refused.
    while (at < count() && book(at).AddedPath != absolute)
        ++at;
    if (at == count()) {
        if (count() == MaximumBooks)
            return ReadFailure { at, absolute, BookFile::Problem::CannotOpen,
                QStringLiteral("the library holds %1 books, as many as it can").arg(MaximumBooks) };
        BookEntry entry;
        entry.DatabaseFile = QFileInfo(absolute).fileName();
        entry.AddedPath = absolute;
        m_books.push_back(entry);
    }
    // An entry found again is refreshed in place and keeps its index, and clearing Removed offers
    // it once more.
    BookEntry &entry = m_books[size_t(at)];
    entry.Removed = false;
    entry.BookName = info.name;
    entry.NumberofParagraphs = info.numberOfParagraphs;
    entry.NumberofPages = info.numberOfPages;
    entry.NumberofSections = info.numberOfSections;
    entry.StartingPage = info.startingPage;
    entry.SectionsToShow = info.sectionsToShow;
    *index = at;
    return std::nullopt;
}

void BookLibrary::markRemoved(int index)
{
    // The entry is only flagged, because erasing it would shift the index of every book after it.
    if (isAdded(index))
        m_books[size_t(index)].Removed = true;
}

QString BookLibrary::bookPath(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    const BookEntry &entry = book(index);
    // The order decides. A twin stands in for its Access file, then comes an added book's own
    // path. The copies are looked up after that because they are keyed by bare file name, which an
    // added book may share with a listed one.
    if (!entry.OpenedFile.isEmpty())
        return entry.OpenedFile;
    if (!entry.AddedPath.isEmpty())
        return entry.AddedPath;
    // When no copy could be made, the entry is here all the same and its path is the installed
    // file.
    const auto copy = m_copies.find(entry.DatabaseFile);
    if (copy != m_copies.end())
        return copy->second.path;
    return m_folder + entry.DatabaseFile.trimmed();
}

bool BookLibrary::readThroughCopy(int index) const
{
    if (m_copiesFolder.isEmpty() || index < 0 || index >= count())
        return false;
    // Asked before the folder is tested, so once a book has its copy the answer stays yes, even if
    // the folder becomes writable later.
    if (m_copies.count(book(index).DatabaseFile))
        return true;
    // A folder the user cannot write holds books they cannot keep notes in
    // (the book engine writes its journal beside the book): they are read
    // through a copy, as installed books are.
    if (!m_installed && isWritableFolder(m_folder))
        return false;
    // An Access book is read through its twin, and an added book where it
    // is: both are already the user's own.
    return book(index).OpenedFile.isEmpty() && !isAdded(index);
}

QString BookLibrary::prepareBook(int index)
{
    // A second call for the same book ends here, so a notice is given once per search and the copy
    // is not looked for again.
    if (!readThroughCopy(index) || m_copies.count(book(index).DatabaseFile))
        return QString();
    const bool unwritableFolder = !m_installed;
    // Has to be read before the copy is entered below, since from then on bookPath() gives the
    // copy.
    const QString installed = bookPath(index);
    // A book that has gone is told as such when it is opened.
    if (!FileExists(installed))
        return QString();
    InstalledBookCopies::Copy copy = InstalledBookCopies(m_copiesFolder, m_clock).copyOf(installed);
    QString notice = copy.notice;
    // Said once: when the copy is first made.
    if (unwritableFolder && copy.made && notice.isEmpty())
        notice = LibraryMessages::copyForUnwritableFolder(
            book(index).DatabaseFile.trimmed(), m_folder, copy.path);
    // Entered even when the copy could not be made, so the attempt is not repeated until
    // FindBooks() runs again. The entry also holds the lease for as long as it stays in the map.
    m_copies.emplace(book(index).DatabaseFile, std::move(copy));
    return notice;
}

std::optional<BookLibrary::ReadFailure> BookLibrary::checkBook(const QString &path, BookInfo *info)
{
    // open() keeps only a weak pointer, so the book closes after the check unless someone else
    // holds it.
    return checkOpenedBook(BookFile::open(path), path, info);
}

std::optional<BookLibrary::ReadFailure> BookLibrary::checkOpenedBook(
    const BookFile::OpenResult &opened, const QString &path, BookInfo *info)
{
    // The check knows no position in the listing; ReadBookSettings() replaces the -1 with its own
    // index.
    if (!opened.book)
        return ReadFailure { -1, path, opened.problem, opened.error };
    BookInfo read;
    QString error;
    if (!opened.book->readInfo(&read, &error))
        return ReadFailure { -1, path, BookFile::Problem::MissingTables, error };
    // A damaged page is told as such, not as a book without paragraphs.
    if (!opened.book->hasParagraphs(&error))
        return ReadFailure { -1, path,
            error.isEmpty() ? BookFile::Problem::NoParagraphs : BookFile::Problem::CannotOpen,
            error };
    // Written only when both checks have passed, so a caller's BookInfo is unchanged after a
    // failure.
    if (info)
        *info = read;
    return std::nullopt;
}

std::vector<BookLibrary::ReadFailure> BookLibrary::ReadBookSettings(const ReadListener &listener)
{
    std::vector<ReadFailure> failures;
    // Collected apart because bookPath(i) and the failure indexes refer to m_books, which must not
    // shift during the loop.
    std::vector<BookEntry> readable;
    for (int i = 0; i < count(); ++i) {
        BookEntry entry = book(i);
        const QString path = bookPath(i);
        // Kept with its default counts of 1 and an empty name, and neither listener is called.
        // Dropping it would move the next book to position 0 and hide that the first is missing.
        if (i == 0 && !FileExists(path)) {
            readable.push_back(entry);
            continue;
        }
        BookInfo info;
        std::optional<ReadFailure> failure;
        // Without an opener an Access file goes on to checkBook(), whose header test fails it as
        // AccessDatabase.
        if (m_accessBookOpener && BookFile::isAccessFile(path)) {
            QString error;
            if (const auto twin = m_accessBookOpener(path, &error)) {
                // Set on the local entry, so bookPath() gives the twin only after the table is
                // replaced at the end.
                entry.OpenedFile = *twin;
                failure = checkBook(*twin, &info);
            } else {
                failure = ReadFailure { i, path, BookFile::Problem::AccessDatabase, error };
            }
            // The reader is told about the original, never about its twin.
            if (failure)
                failure->path = path;
        } else if (auto checked = m_checksAhead ? m_checksAhead->take(path) : std::nullopt) {
            // A result taken here spares opening the file again; when take() gives nothing, the
            // book is checked in the branch below.
            info = *checked;
        } else {
            failure = checkBook(path, &info);
        }
        if (failure) {
            // The position in the listing before unreadable books are dropped: if the second of
            // three fails, its index is 1, yet afterwards the third book holds position 1.
            failure->index = i;
            failures.push_back(*failure);
            if (listener.bookFailed)
                listener.bookFailed(*failure);
            continue;
        }
        entry.BookName = info.name;
        entry.NumberofParagraphs = info.numberOfParagraphs;
        entry.NumberofPages = info.numberOfPages;
        entry.NumberofSections = info.numberOfSections;
        entry.StartingPage = info.startingPage;
        entry.SectionsToShow = info.sectionsToShow;
        if (listener.bookRead)
            listener.bookRead(entry.BookName);
        readable.push_back(entry);
    }
    m_books = std::move(readable);
    return failures;
}

QString BookLibrary::ReadFailure::fileAndReason() const
{
    QString reason;
    // Three problems have a fixed wording and ignore the error text; the others show the text they
    // came with.
    switch (problem) {
    case BookFile::Problem::Missing:
        reason = QStringLiteral("file not found");
        break;
    case BookFile::Problem::NotABook:
        reason = QStringLiteral("file is not a database");
        break;
    case BookFile::Problem::NoParagraphs:
        reason = QStringLiteral("tblMain has no paragraphs");
        break;
    default:
        reason = error;
        // One closing full stop is cut, because the reason ends a line or stands inside a longer
        // message: "it has to be imported before it can be read." loses its stop.
        if (reason.endsWith(u'.'))
            reason.chop(1);
        break;
    }
    return QFileInfo(path).fileName() + QStringLiteral(": ") + reason;
}

namespace LibraryMessages {

QString noBookFound(const QStringList &searched)
{
    QString text = QStringLiteral("Error: Unable to find any *.MDB file in the SAME directory as "
                                  "orvalis.exe. Contact ")
        + supportContact() + QStringLiteral(" and I'll help you.");
    if (searched.isEmpty())
        return text;
    QStringList folders;
    for (const QString &folder : searched)
        folders.append(QDir::toNativeSeparators(folder));
    return text + QStringLiteral("\r\nFolders searched: ") + folders.join(QStringLiteral(", "));
}

QString copyForUnwritableFolder(
    const QString &bookFile, const QString &folder, const QString &copyPath)
{
    // The three values go in through one arg() call, so a "%2" inside a file name is left as it
    // is; chained calls would replace it. cleanPath() drops the slash m_folder ends in, giving
    // "/srv/books" for "/srv/books/".
    return QStringLiteral("%1 is in a folder you cannot write (%2), so your notes on it could not "
                          "be saved there. It is read from a copy of your own from now on, where "
                          "your notes are kept: %3.\r\n\r\nWhen the book in that folder "
                          "changes, your notes are carried over into a new copy.")
        .arg(bookFile, QDir::toNativeSeparators(QDir::cleanPath(folder)),
            QDir::toNativeSeparators(copyPath));
}

QString infoDatabaseError()
{
    return QStringLiteral("Error in assigning info databases. Please contact ") + supportContact();
}

QString bookZeroMissing(const QString &path)
{
    return QStringLiteral("Unable to find: ") + QDir::toNativeSeparators(path)
        + QStringLiteral("\r\n\r\nPlease make sure it is in the same directory as this program.");
}

QString mainDatabaseError()
{
    return QStringLiteral("Error in assigning mian databases. Please contact ") + supportContact();
}

QString assignNewDatabaseError()
{
    return QStringLiteral("Error Assigning New DataBase in AssignBookData(). Contact ")
        + supportContact();
}

QString assignGetInfoError()
{
    return QStringLiteral("Error Assigning GetInfo DataBase in AssignBookData(). Contact ")
        + supportContact();
}

QString doBookChangeError()
{
    return QStringLiteral("Error in DoBookChange(). Contact ") + supportContact();
}

QString withReason(const QString &message, const BookLibrary::ReadFailure &failure)
{
    return message + QStringLiteral("\r\n") + failure.fileAndReason();
}

} // namespace LibraryMessages
