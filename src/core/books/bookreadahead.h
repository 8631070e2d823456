#pragma once

#include "books/bookfile.h"

#include <QString>

#include <future>
#include <memory>

// The book that opens first, opened and read on a thread of its own while
// the windows are built. BookFile::open() of the same file takes it from
// there, waiting for the thread if it is not done yet, so the paragraphs are
// read once and the first page is shown without waiting for the whole book
// to be read after the windows. The thread owns the book and its connection
// until open() takes them; nothing else touches them meanwhile.
//
// A book that could not be opened or read through there is dropped, and
// open() opens it as it always does: what the reader is told about a book
// that cannot be read is the same, word for word. A book changed since it
// was read (a note written by another copy of the program) is read again by
// BookFile::contents(), and a file replaced since is opened anew by
// open(), as for any book held open.
//
// Made, taken and destroyed on one thread, the one that calls open().
class BookReadAhead {
public:
    explicit BookReadAhead(const QString &path);
    // Waits for the thread. A book taken stays open while a data source holds it.
    ~BookReadAhead();
    BookReadAhead(const BookReadAhead &) = delete;
    BookReadAhead &operator=(const BookReadAhead &) = delete;

    // Waits until the thread is done with the book.
    void wait() const;

    // For BookFile::open(): the book read ahead for this absolute path, open
    // and read, or null when there is none or it could not be read. Taken
    // once: later opens find it among the open books.
    static std::shared_ptr<BookFile> take(const QString &key);

private:
    QString m_key;
    std::future<BookFile::OpenResult> m_read;
    // Holds the book taken until the data source bound to it holds it too.
    std::shared_ptr<BookFile> m_taken;
};
