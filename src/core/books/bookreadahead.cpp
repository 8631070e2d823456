/*
 * Each reader registers itself under its absolute path in one shared table, and take() removes the
 * entry before collecting the result, so a book is handed over at most once. The table has no lock
 * and is touched only by the constructor, the destructor and take(); the worker uses just its own
 * copies of the key and path.
 */
#include "books/bookreadahead.h"

#include <QFileInfo>
#include <QHash>

#include <system_error>

namespace {

QHash<QString, BookReadAhead *> &pendingReads()
{
    static QHash<QString, BookReadAhead *> reads;
    return reads;
}

} // namespace

BookReadAhead::BookReadAhead(const QString &path)
    : m_key(QFileInfo(path).absoluteFilePath())
{
    try {
        m_read = std::async(std::launch::async, [key = m_key, path] {
            BookFile::OpenResult opened = BookFile::openFile(key, path);
            QString error;
            if (opened.book && !opened.book->contents(&error))
                opened.book.reset();
            return opened;
        });
    } catch (const std::system_error &) {
        return; // no thread to be had: the book is read when it is opened
    }
    pendingReads().insert(m_key, this);
}

BookReadAhead::~BookReadAhead()
{
    const auto pending = pendingReads().constFind(m_key);
    // A later reader of the same path replaces this entry, so only an entry still pointing here is
    // removed.
    if (pending != pendingReads().cend() && *pending == this)
        pendingReads().erase(pending);
    wait();
}

void BookReadAhead::wait() const
{
    if (m_read.valid())
        m_read.wait();
}

std::shared_ptr<BookFile> BookReadAhead::take(const QString &key)
{
    BookReadAhead *ahead = pendingReads().take(key);
    if (!ahead || !ahead->m_read.valid())
        return nullptr;
    // get() waits for the thread and leaves m_read invalid, so wait() returns at once from then
    // on.
    std::shared_ptr<BookFile> book = ahead->m_read.get().book;
    if (!book || !QFileInfo::exists(key) || book->replacedOnDisk())
        return nullptr;
    ahead->m_taken = book;
    return book;
}
