/*
 * Keeps one shared, open SQLite book per absolute path and holds its paragraphs in memory. open()
 * hands out the book already held, one read ahead, or a fresh one from openFile(), which checks
 * the header, the write permission and the tables in that order. contents() reads the paragraphs
 * on first use and again when SQLite's data_version has moved. Notes go to the file first and are
 * then mended in the held paragraphs, while reloadNote() fetches single notes committed through
 * other connections. Device and inode numbers tell when another file has taken the path.
 */
#include "books/bookfile.h"

#include "books/bookreadahead.h"
#include "books/paragraphrows.h"
#include "notes/notewrite.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

#include <sys/stat.h>

namespace {

// Which file a path names now; empty when there is none.
QByteArray identityOf(const QString &path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QByteArray();
    // Both numbers are needed, as an inode is unique only within its file system. A book renamed
    // into place brings a new pair, say "2049:131" becoming "2049:977"; a write into the same file
    // leaves the pair alone.
    return QByteArray::number(quint64(info.st_dev)) + ':'
        + QByteArray::number(quint64(info.st_ino));
}

// Keyed by absolute path. The weak pointers keep no book open: once the last user lets go, lock()
// gives null and open() reads the file anew. The table has no lock, so a checking thread goes
// through openAlone(), which does not touch it.
QHash<QString, std::weak_ptr<BookFile>> &openBooks()
{
    static QHash<QString, std::weak_ptr<BookFile>> books;
    return books;
}

BookFile::Problem classifyHeader(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return file.exists() ? BookFile::Problem::CannotOpen : BookFile::Problem::Missing;
    }
    // The SQLite mark is 16 bytes with its closing NUL; the Access name is 15 characters from
    // offset 4. A file too short for either, even an empty one, matches neither and ends as
    // NotABook.
    const QByteArray header = file.read(32);
    if (header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return BookFile::Problem::None;
    const QByteArray jetSignature = header.mid(4, 15);
    if (jetSignature == "Standard Jet DB" || jetSignature == "Standard ACE DB") {
        *error = QStringLiteral(
            "This is an Access database; it has to be imported before it can be read.");
        return BookFile::Problem::AccessDatabase;
    }
    *error = QStringLiteral("This file is not a book database.");
    return BookFile::Problem::NotABook;
}

// A file the user has marked read-only stays unwritten even for root, for
// whom the system would otherwise allow the write.
bool mayWrite(const QString &path)
{
    const QFileInfo info(path);
    const auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

bool toInt16(qint64 value, qint16 *out)
{
    if (value < -32768 || value > 32767)
        return false;
    *out = qint16(value);
    return true;
}

} // namespace

BookFile::BookFile(const QString &path)
    : m_path(path)
{
}

bool BookFile::isAccessFile(const QString &path)
{
    QString error;
    return classifyHeader(path, &error) == Problem::AccessDatabase;
}

BookFile::OpenResult BookFile::open(const QString &path)
{
    OpenResult result;
    const QString key = QFileInfo(path).absoluteFilePath();
    // The exists() test is needed because replacedOnDisk() answers false when the file has
    // vanished; without it a deleted book would be handed out as if still there.
    if (auto existing = openBooks().value(key).lock();
        existing && QFileInfo::exists(path) && !existing->replacedOnDisk()) {
        result.book = existing;
        return result;
    }
    if (auto readAhead = BookReadAhead::take(key))
        result.book = std::move(readAhead);
    else
        result = openFile(key, path);
    // This overwrites the entry of a replaced book. Whoever still holds the old BookFile goes on
    // reading the old file through it.
    if (result.book)
        openBooks().insert(key, result.book);
    return result;
}

BookFile::OpenResult BookFile::openAlone(const QString &path)
{
    return openFile(QFileInfo(path).absoluteFilePath(), path);
}

bool BookFile::paragraphsInMemory(const QString &path)
{
    const auto held = openBooks().value(QFileInfo(path).absoluteFilePath()).lock();
    return held && held->m_contents && QFileInfo::exists(path) && !held->replacedOnDisk()
        && held->dataVersion() == held->m_loadedVersion;
}

BookFile::OpenResult BookFile::openFile(const QString &key, const QString &path)
{
    OpenResult result;
    result.problem = classifyHeader(path, &result.error);
    if (result.problem != Problem::None)
        return result;

    std::shared_ptr<BookFile> book(new BookFile(key));
    // Taken before the file is opened: if another file slips in between, the identity kept is the
    // older one, so replacedOnDisk() reports a change and the book is opened again.
    book->m_identity = identityOf(key);
    const auto mode
        = mayWrite(path) ? SqliteConnection::Mode::ReadWrite : SqliteConnection::Mode::ReadOnly;
    if (!book->m_connection.open(path, mode, &result.error)) {
        result.problem = Problem::CannotOpen;
        return result;
    }
    // SQLite resolves table and column names while preparing, so a missing one makes the statement
    // invalid without a row being read.
    SqliteStatement probe(
        book->m_connection, "SELECT ID, page, roman, body, note FROM tblMain LIMIT 0");
    SqliteStatement settingsProbe(book->m_connection,
        "SELECT ApplicationName, ApplicationNumberofParagraphs,"
        " ApplicationNumberofPages, ApplicationNumberofSections,"
        " ApplicationStartingPage, ApplicationSectionsToShow"
        " FROM tblSettings LIMIT 0");
    if (!probe.isValid() || !settingsProbe.isValid()) {
        result.problem = Problem::MissingTables;
        result.error = probe.isValid() ? settingsProbe.error() : probe.error();
        return result;
    }
    result.book = std::move(book);
    return result;
}

bool BookFile::readInfo(BookInfo *info, QString *error) const
{
    SqliteStatement row(m_connection,
        "SELECT ApplicationName, ApplicationNumberofParagraphs,"
        " ApplicationNumberofPages, ApplicationNumberofSections,"
        " ApplicationStartingPage, ApplicationSectionsToShow"
        " FROM tblSettings ORDER BY rowid LIMIT 1");
    if (!row.step()) {
        *error = row.error().isEmpty() ? QStringLiteral("tblSettings has no row.") : row.error();
        return false;
    }
    BookInfo read;
    read.name = row.text(0);
    // Same order as the SELECT: column 0 is the name, so counts[i] comes from column i + 1. One
    // value out of range, say 40000 paragraphs, refuses the whole row and leaves *info as it was.
    qint16 *counts[] = { &read.numberOfParagraphs, &read.numberOfPages, &read.numberOfSections,
        &read.startingPage, &read.sectionsToShow };
    for (int i = 0; i < 5; ++i) {
        if (!toInt16(row.integer(i + 1), counts[i])) {
            *error = QStringLiteral("A count in tblSettings does not fit a 16-bit integer.");
            return false;
        }
    }
    *info = read;
    return true;
}

bool BookFile::hasParagraphs(QString *error) const
{
    SqliteStatement row(m_connection, "SELECT 1 FROM tblMain LIMIT 1");
    if (row.step())
        return true;
    // No row can mean an empty table or a failed read. The text passed on is what lets
    // checkOpenedBook() tell them apart.
    if (error)
        *error = row.error();
    return false;
}

qint64 BookFile::dataVersion() const
{
    if (!m_dataVersion)
        m_dataVersion = std::make_unique<SqliteStatement>(m_connection, "PRAGMA data_version");
    const qint64 version = m_dataVersion->step() ? m_dataVersion->integer(0) : -1;
    m_dataVersion->reset();
    return version;
}

bool BookFile::loadContents(QString *error)
{
    // Taken before the rows are read. If another connection commits during the read, moving 4 to
    // 5, the 4 kept here makes the next contents() read again; taken afterwards, the 5 would hide
    // that commit.
    const qint64 version = dataVersion();
    // Filled apart and swapped in at the end, so a failed read leaves the earlier paragraphs in
    // place, and callers holding the old set keep it intact.
    auto contents = std::make_shared<BookContents>();
    if (!readParagraphs(m_connection, ParagraphNotes::Read, contents.get(), error))
        return false;
    // The pages read stay in SQLite's cache, a few MB the paragraphs now hold.
    sqlite3_db_release_memory(m_connection.handle());
    // The folded copies for the find are made by the first find, not here:
    // the first page is shown sooner, and a reader who never searches never
    // holds them.
    m_contents = std::move(contents);
    m_loadedVersion = version;
    m_notesVersion = version;
    m_noteCurrent.assign(size_t(m_contents->size()), true);
    return true;
}

std::shared_ptr<BookContents> BookFile::contents(QString *error)
{
    // reloadNote() does not move m_loadedVersion, so a commit it has already seen still brings a
    // full reload here.
    if (!m_contents || dataVersion() != m_loadedVersion) {
        if (!loadContents(error))
            return nullptr;
    }
    return m_contents;
}

bool BookFile::writeNote(qint64 rowid, const QString &note, QString *error)
{
    if (!writeNoteToBook(m_connection, rowid, note, error))
        return false;
    // Our own commit bumps no data_version for this connection, so the
    // cached paragraphs are mended in place instead of being reloaded.
    if (m_contents) {
        // The file is already written, so a row missing from the held paragraphs is no failure.
        const int index = m_contents->indexOfRowid(rowid);
        if (index >= 0)
            m_contents->setNote(index, note);
    }
    return true;
}

NoteWrite BookFile::writeNoteOverLastRead(
    qint64 rowid, const QString &note, const QString &lastRead, QString *inBook, QString *error)
{
    // The :: reaches the free function, which the member of the same name would otherwise hide.
    const NoteWrite written
        = ::writeNoteOverLastRead(m_connection, rowid, note, lastRead, inBook, error);
    if (written != NoteWrite::Failed && m_contents) {
        const int index = m_contents->indexOfRowid(rowid);
        if (index >= 0)
            m_contents->setNote(index, written == NoteWrite::Written ? note : *inBook);
    }
    return written;
}

bool BookFile::reloadNote(BookContents &contents, qint64 rowid)
{
    const int index = contents.indexOfRowid(rowid);
    if (index < 0)
        return false;
    // The flags belong to the set held now. For a set that loadContents() has since replaced, the
    // row is read from the file each time.
    const bool ours = &contents == m_contents.get();
    if (ours) {
        // A version of -1 (the pragma failed) never counts as unchanged.
        const qint64 version = dataVersion();
        // When the version goes from 5 to 6, all flags drop; row 12 is then read once and flagged,
        // and asking for it again at version 6 reads nothing.
        if (version != m_notesVersion || version < 0) {
            m_notesVersion = version;
            m_noteCurrent.assign(size_t(contents.size()), false);
        }
        if (m_noteCurrent[size_t(index)])
            return true;
    }
    QString note;
    QString error;
    if (!readNoteFromBook(m_connection, rowid, &note, &error))
        return false;
    const QString held = contents.text(index, TextField::Note);
    // Qt compares a null and an empty string as equal, so a change between the two needs the
    // isNull() test.
    if (note != held || note.isNull() != held.isNull())
        contents.setNote(index, note);
    // With no valid version there is nothing to tie the flag to, so the row is read again next
    // time.
    if (ours && m_notesVersion >= 0)
        m_noteCurrent[size_t(index)] = true;
    return true;
}

bool BookFile::replacedOnDisk() const
{
    const QByteArray now = identityOf(m_path);
    return !now.isEmpty() && now != m_identity;
}
